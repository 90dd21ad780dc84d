// The whole program in a fresh program folder, on the engine's null output.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/program.h"
#include "config/ini.h"
#include "engine/engine_control.h"

// Readable test messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kova::test {

inline QString fixture(const char* name) {
    return QStringLiteral(KOVA_FIXTURE_DIR "/") + QLatin1String(name);
}

// Processes events until `done` or timeoutMs.
template <class F>
bool waitFor(F done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(2);
    }
    return true;
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        config::setIniFolderOverride(dir.path());
        engine::setOutputMode(engine::OutputMode::NullTimed);
    }
    void TearDown() override {
        // The program stops and frees the engine when it goes.
        program.reset();
        vbmp3_free();
        config::setIniFolderOverride(QString());
    }
    // Makes the program and runs its start-up with these arguments. Ending
    // counts in `quits`, message boxes land in `messages`.
    app::Program& start(const QStringList& args = {}) {
        program.reset();
        program = std::make_unique<app::Program>();
        program->quitApplication = [this] { ++quits; };
        program->showMessage = [this](QMessageBox::Icon, const QString&, const QString& text) { messages << text; };
        EXPECT_TRUE(program->startUp(args, dir.path()));
        return *program;
    }
    void writeIni(const QByteArray& text) {
        QFile f(dir.filePath("KOVA.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString iniText() {
        QFile f(dir.filePath("KOVA.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<app::Program> program;
    int quits = 0;
    QStringList messages;
};

}  // namespace kova::test
