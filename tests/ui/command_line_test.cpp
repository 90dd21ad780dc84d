// Command-line options on a running program (the same pass runs at start-up
// and for every forwarded command line).
#include <QCheckBox>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "app/command_line.h"
#include "panels/form8.h"
#include "panels/widgets/volume_bar.h"
#include "ui_env.h"

namespace kova::test {
namespace {

using panels::ActionId;
// How an argument list splits into file, options and unknown options, and
// what the start does before anything else.
TEST(CommandLineArguments, FileOptionsUnknownAndEarlyAction) {
    // The folder holds real files named "song.mp3", "-dash.mp3" and "-h", so arguments that name
    // existing files can be told apart from options spelled the same.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"song.mp3", "-dash.mp3", "-h"})
        ASSERT_TRUE(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
    using app::EarlyAction;
    // Each case gives the raw arguments, the file the parse should pick, the options it accepts
    // and rejects, and what the start does first.
    struct Case {
        QStringList arguments;
        QString file;  // relative to dir unless absolute
        QStringList options, unknown;
        EarlyAction early;
    } cases[] = {
        {{"--help"}, "", {}, {"--help"}, EarlyAction::PrintHelp},
        {{"song.mp3", "/p", "-h"}, "song.mp3", {"/p"}, {}, EarlyAction::PrintHelp},  // help wins over a file "-h"
        {{"-v"}, "", {}, {"-v"}, EarlyAction::PrintVersion},
        {{"--version", "--help"}, "", {}, {"--version", "--help"}, EarlyAction::PrintVersion},
        {{"/h"}, "", {"/h"}, {}, EarlyAction::None},  // the tray option, not help
        {{"/P"}, "", {}, {"/P"}, EarlyAction::None},
        {{"/scr5", "song.mp3", "/p"}, "song.mp3", {"/p"}, {"/scr5"}, EarlyAction::None},
        {{"-x", "-reverse", "/r1"}, "", {"/r1"}, {"-x", "-reverse"}, EarlyAction::None},
        {{"--", "-"}, "", {}, {"--", "-"}, EarlyAction::None},
        {{"-dash.mp3", "/p"}, "-dash.mp3", {"/p"}, {}, EarlyAction::None},
        {{"/no/such/file.wav"}, "/no/such/file.wav", {}, {}, EarlyAction::None},  // a path, not an option
        {{"missing.mp3", "/P"}, "missing.mp3", {}, {"/P"}, EarlyAction::None},
        {{"/tmp", "/u"}, "/tmp", {"/u"}, {}, EarlyAction::None},  // names something that exists
        {{"", " ", "/x"}, "", {"/x"}, {}, EarlyAction::None},
    };
    // From the table: "/h" is a known option but "/P" is not, while "/p" is. "/no/such/file.wav"
    // and "missing.mp3" count as files though nothing is there, and "/tmp" counts as one because
    // it exists. Empty and blank arguments are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        const app::CommandLine parsed = app::parseCommandLine(c.arguments, dir.path());
        // An empty expected file means none. Otherwise the expectation is the absolute, cleaned
        // path, resolved against the folder.
        EXPECT_EQ(parsed.file,
                  c.file.isEmpty() ? QString() : QDir::cleanPath(QDir(dir.path()).absoluteFilePath(c.file)));
        EXPECT_EQ(parsed.options, c.options);
        EXPECT_EQ(parsed.unknown, c.unknown);
        // earlyCommandLine reports the parse's unknown options except the four help and version
        // spellings, which set the early action instead. For "--version --help" the action is
        // PrintVersion.
        const app::EarlyCommandLine early = app::earlyCommandLine(c.arguments, dir.path());
        EXPECT_EQ(early.action, c.early);
        QStringList reported = c.unknown;
        reported.removeIf([](const QString& a) { return a == "--help" || a == "-h" || a == "--version" || a == "-v"; });
        EXPECT_EQ(early.unknownOptions, reported);
    }
}

// Each option of the table must start exactly one trimmed line of usageText, followed by a space
// or by two dots. A second line starting with the same option fails the count just as a missing
// one does.
TEST(CommandLineArguments, UsageHasEveryOptionOfTheTableOnItsOwnLine) {
    const QStringList lines = app::usageText().split(QLatin1Char('\n'));
    for (const char* option :
         {"-h, --help", "-v, --version", "/p", "/s", "/m", "/f",    "/r1",   "/r0",   "/i1",   "/i0",
          "/o1",        "/o0",           "/n", "/h", "/w", "/scr0", "/pch0", "/pchu", "/pchd", "/d",
          "/eq0",       "/eqd",          "/a", "/x", "/u"}) {
        const QString o = QString::fromLatin1(option);
        const auto count = std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.trimmed().startsWith(o + QLatin1Char(' ')) ||
                   line.trimmed().startsWith(o + QLatin1String(".."));
        });
        EXPECT_EQ(count, 1) << option;
    }
}

// Arguments come from main()'s argv as file names are decoded, none taken by Qt.
TEST(CommandLineArguments, UserArgumentsAreArgvWithoutTheProgram) {
    // QByteArray buffers give the writable char pointers argv needs. argv[0] is dropped, the name
    // is decoded as UTF-8, and the empty argument is kept. With argc 1 nothing remains.
    QByteArray program = "kova", reverse = "-reverse", name = "曲 01.mp3", empty = "";
    char* argv[] = {program.data(), reverse.data(), name.data(), empty.data(), nullptr};
    EXPECT_EQ(app::userArguments(4, argv), QStringList({"-reverse", QString::fromUtf8("曲 01.mp3"), ""}));
    EXPECT_TRUE(app::userArguments(1, argv).isEmpty());
}

// From the table, /pchN sets 50 plus 50 per step: 0 gives 50, 3 gives 200 and 5 gives 300. /pchu
// adds 10 up to 300 (285 to 295, 295 to 300), and /pchd takes 10 off down to 50 (55 to 50).
TEST_F(PanelTest, PitchOptions) {
    auto& p = start();
    struct Case {
        int from;
        const char* option;
        int to;
    };
    // Steps outside 0..5 and options that only look alike change nothing.
    const Case cases[] = {{295, "/pchu", 300}, {100, "/pchu", 110}, {285, "/pchu", 295},  {55, "/pchd", 50},
                          {100, "/pchd", 90},  {100, "/pch0", 50},  {100, "/pch3", 200},  {100, "/pch5", 300},
                          {100, "/P", 100},    {100, "/pch6", 100}, {100, "/pch-1", 100}, {100, "/pch99999", 100}};
    // A forwarded line is parsed first; the option pass itself takes
    // whatever it is given.
    for (const bool parsed : {true, false}) {
        // Both ways in, the forwarded line that is parsed first and CommandLineSplit fed the raw
        // option, must end on the same pitch.
        for (const Case& c : cases) {
            p.form1.hscPitch->setValue(c.from);
            if (parsed)
                p.receiveForwarded({c.option}, dir.path());
            else
                p.CommandLineSplit({c.option});
            EXPECT_EQ(p.form1.hscPitch->value(), c.to) << c.option << " from " << c.from << " parsed " << parsed;
            // The engine's pitch must follow the slider, not only the widget.
            EXPECT_EQ(vbmp3_getPitch(), c.to) << c.option << " parsed " << parsed;
        }
    }
}

// One forwarded line may carry several switches, and /a in the second line sets TxtStartUp to "1".
TEST_F(PanelTest, SwitchOptions) {
    auto& p = start();
    p.receiveForwarded({"/r1", "/i1", "/o1"}, dir.path());
    EXPECT_TRUE(p.form1.chrepeat->isChecked());
    EXPECT_TRUE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_TRUE(p.form1.chkFadeIn->isChecked());
    EXPECT_TRUE(p.form1.chkFadeOut->isChecked());
    p.receiveForwarded({"/r0", "/i0", "/o0", "/a"}, dir.path());
    EXPECT_FALSE(p.form1.chrepeat->isChecked());
    EXPECT_FALSE(p.actions.isChecked(ActionId::Repeat));
    EXPECT_FALSE(p.form1.chkFadeIn->isChecked());
    EXPECT_FALSE(p.form1.chkFadeOut->isChecked());
    EXPECT_EQ(p.settings.st.TxtStartUp, "1");
}

TEST_F(PanelTest, EqualizerPresetOption) {
    auto& p = start();
    p.receiveForwarded({"/eq6", "/eqd"}, dir.path());  // "Telephone"
    EXPECT_EQ(p.settings.st.TxtSetGE, "1");
    // The preset leaves gains that differ from a default-built EqGains.
    EXPECT_NE(p.sound.eqGains(), sound::EqGains{});
}

TEST_F(PanelTest, ExitStopsTheRestOfTheLine) {
    auto& p = start();
    // A remembered file gives /p something to play, so a stopped engine afterwards shows that /p
    // never ran.
    p.settings.st.diswin = fixture("l2_44k_stereo.mp2");
    p.receiveForwarded({"/x", "/p"}, dir.path());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(vbmp3_getState(nullptr), 0);
}

TEST_F(PanelTest, ControlledModeIgnoresPanelOptions) {
    auto& p = start();
    auto& f = p.form1;
    // /d turns on ControlledMode and disables the main panel. The window, shade and tray options
    // after it then change none of visibility, shade, position or TxtTask.
    p.receiveForwarded({"/d"}, dir.path());
    EXPECT_TRUE(p.player.flags.ControlledMode);
    EXPECT_FALSE(f.isEnabled());
    const QPoint before = f.pos();
    p.receiveForwarded({"/w", "/scr1", "/h"}, dir.path());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(p.panels.shadeShown());
    EXPECT_EQ(f.pos(), before);
    EXPECT_EQ(p.settings.st.TxtTask, "0");
    // Everything else still works, driven from outside.
    p.receiveForwarded({fixture("l2_44k_stereo.mp2"), "/s"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "STOP");
    p.receiveForwarded({"/p"}, dir.path());
    EXPECT_EQ(f.lbState->text(), "PLAY");
    p.end_Click();
    EXPECT_FALSE(iniText().contains("TState=")) << "controlled mode does not save TState";
}

TEST_F(PanelTest, TrayOnlyKeepsAPanelWhileThereIsNoTrayIcon) {
    auto& p = start();
    auto& f = p.form1;
    // With no tray icon, /h records TxtTask as "1" but keeps the panel visible. Once
    // setTrayIconShown reports an icon, /h hides the panel and the shade, and /n shows the panel
    // again and clears TxtTask.
    p.receiveForwarded({"/h"}, dir.path());
    EXPECT_EQ(p.settings.st.TxtTask, "1");
    EXPECT_EQ(p.settings.st.TxtTaskState, "0");
    EXPECT_TRUE(f.isVisible());
    p.setTrayIconShown([] { return true; });
    p.receiveForwarded({"/h"}, dir.path());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(p.panels.shadeShown());
    p.receiveForwarded({"/n"}, dir.path());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(p.settings.st.TxtTask, "0");
}

TEST_F(PanelTest, WindowKeyOnlyDecidesWhereToStart) {
    // The settings ask for Window=1 and name a remembered file; the file given on the command line
    // overrides both.
    writeIni(("[KOVA]\nVersion=201RSX\n[Setting]\nWindow=1\nFileName=" + fixture("l2_44k_stereo.mp2") + "\n").toUtf8());
    // A file named on the command line starts in the main panel, and the
    // panel in use (not the key read) is what is saved.
    auto& p = start({fixture("l1_32k_mono.mp1")});
    EXPECT_TRUE(p.form1.isVisible());
    EXPECT_FALSE(p.panels.shadeShown());
    p.end_Click();
    EXPECT_TRUE(iniText().contains("Window=0"));
}

TEST_F(PanelTest, FileAndOptionsOnAFirstStart) {
    {
        // The first run plays the named file with repeat on, and quitting stores it as the
        // remembered file.
        auto& p = start({fixture("l2_44k_stereo.mp2"), "/p", "/r1"});
        EXPECT_EQ(p.settings.st.diswin, fixture("l2_44k_stereo.mp2"));
        EXPECT_EQ(p.form1.lbState->text(), "PLAY");
        EXPECT_TRUE(p.form1.chrepeat->isChecked());
        p.end_Click();
    }
    // Options alone name no file: the remembered file is reopened.
    auto& p = start({"/s"});
    EXPECT_EQ(p.settings.st.diswin, fixture("l2_44k_stereo.mp2"));
    EXPECT_NE(p.form1.lbTrackName->text(), "ERROR");
}

}  // namespace
}  // namespace kova::test
