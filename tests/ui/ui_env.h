// A main panel in a fresh program folder, on the engine's null output.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include "config/ini.h"
#include "engine/engine_control.h"
#include "panels/form1.h"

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
        if (form) {
            vbmp3_stop();
            form.reset();
        }
        vbmp3_free();
        config::setIniFolderOverride(QString());
    }
    // Creates the panel and runs its start-up with these arguments.
    panels::Form1& start(const QStringList& args = {}) {
        form = std::make_unique<panels::Form1>();
        form->quitApplication = [this] { ++quits; };
        form->showMessage = [this](QMessageBox::Icon, const QString&, const QString& text) { messages << text; };
        EXPECT_TRUE(form->startUp(args, dir.path()));
        return *form;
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
    std::unique_ptr<panels::Form1> form;
    int quits = 0;
    QStringList messages;
};

}  // namespace kova::test
