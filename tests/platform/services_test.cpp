// System shutdown (never the real request) and program start.

#include "platform/program_start.h"
#include "platform/system_shutdown.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kova::platform;

namespace {

// setSystemShutdown swaps the implementation that systemShutdown() returns, and null puts the real
// one back. That must happen before each pass's fake goes out of scope.
TEST(SystemShutdown, FakeRecordsCallsAndAnswers) {
    for (bool answer : {true, false}) {
        FakeShutdown fake;
        fake.result = answer;
        setSystemShutdown(&fake);
        EXPECT_EQ(systemShutdown().powerOff(), answer);
        EXPECT_EQ(systemShutdown().powerOff(), answer);
        EXPECT_EQ(fake.calls, 2);
        setSystemShutdown(nullptr);
    }
    // Restored to the real implementation (checked by type, not by calling it).
    EXPECT_NE(dynamic_cast<LogindShutdown*>(&systemShutdown()), nullptr);
}

TEST(SystemShutdown, RealOneRefusesUnderTheGuardVariable) {
    // main sets KOVA_NO_REAL_SHUTDOWN before anything runs, so the real implementation must report
    // that it is refused.
    ASSERT_TRUE(LogindShutdown::refusedByEnvironment());
    // Should the guard ever fail, PATH leads only to stand-ins that leave a mark.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString mark = bin.filePath("called");
    for (const char* tool : {"systemctl", "loginctl"}) {
        QFile script(bin.filePath(tool));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\ntouch '" + mark + "'\nexit 0\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    // PATH now holds only the two scripts, so had powerOff started either tool, the mark file
    // would exist.
    qputenv("PATH", bin.path().toUtf8());
    LogindShutdown real;
    const bool result = real.powerOff();
    qputenv("PATH", savedPath);
    EXPECT_FALSE(result);
    EXPECT_FALSE(QFileInfo::exists(mark));
}

// A name with blanks, a semicolon and $(...) yields exactly one file only if it reaches touch as a
// single argument with no shell in between. startProgram's true does not mean the file exists yet,
// so it is polled for up to 5000 ms.
TEST(ProgramStart, PassesArgumentsWithBlanksWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QString::fromUtf8("曲 with blanks; $(no shell).txt"));
    ASSERT_TRUE(startProgram("touch", {target}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 5000));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(ProgramStart, FailsForMissingPrograms) {
    // An empty name, a missing absolute path and a name found nowhere on PATH must each make
    // startProgram return false.
    for (const char* program : {"", "/no/such/program", "kova-no-such-program-anywhere"})
        EXPECT_FALSE(startProgram(program, {"x"})) << program;
}

}  // namespace
