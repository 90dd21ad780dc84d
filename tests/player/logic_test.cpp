/*
 * Tests the plain helpers behind the player and panels: time and stream text, the large seek step,
 * the power-off countdown and trigger, panel placement on the work area, and command-line parsing.
 * Each case feeds plain values to a free function or a small object and compares the result.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "panels/work_area.h"
#include "player/display_format.h"
#include "player/power_off.h"

namespace {

using namespace kova;

// Minutes are not carried into hours (65 minutes gives 65:00), and sampling rates are shown in kHz
// without trailing zeros: 48000 gives 48 and 11025 gives 11.025.
TEST(DisplayFormat, TimesAndStreamValues) {
    EXPECT_EQ(player::formatMinSec(0), "00:00");
    EXPECT_EQ(player::formatMinSec(187), "03:07");
    EXPECT_EQ(player::formatMinSec(65 * 60), "65:00");
    EXPECT_EQ(player::formatMinSec(100 * 60), "100:00");
    EXPECT_EQ(player::formatSamplingRate(44100), "44.1 kHz");
    EXPECT_EQ(player::formatSamplingRate(48000), "48 kHz");
    EXPECT_EQ(player::formatSamplingRate(22050), "22.05 kHz");
    EXPECT_EQ(player::formatSamplingRate(11025), "11.025 kHz");
    EXPECT_EQ(player::formatBitRate(128), "128 kbit/s");
    EXPECT_EQ(player::formatClock(QTime(7, 5, 9)), "07:05:09");
}

TEST(DisplayFormat, SeekLargeStepRoundsHalvesToEven) {
    // The expected steps are a tenth of the total with halves rounded to even and a minimum of 1:
    // 15 gives 1.5 → 2, 25 gives 2.5 → 2, 35 gives 3.5 → 4, 3599 gives 359.9 → 360, and 0 gives 1.
    const std::pair<int, int> cases[] = {{0, 1},  {10, 1}, {14, 1},   {11, 1},    {15, 2},
                                         {25, 2}, {35, 4}, {180, 18}, {3599, 360}};
    for (auto [total, step] : cases) EXPECT_EQ(player::seekLargeStep(total), step) << total;
}

TEST(PowerOff, RemainingText) {
    // Parts are not zero-padded, and a target already passed counts to the next day: from 23:00:05
    // to 23:00:00 is 23:59:55.
    EXPECT_EQ(player::remainingText(QTime(22, 59, 30), 23, 0, 0), "R=0:0:30");
    EXPECT_EQ(player::remainingText(QTime(23, 0, 5), 23, 0, 0), "R=23:59:55");
    EXPECT_EQ(player::remainingText(QTime(10, 0, 0), 12, 30, 15), "R=2:30:15");
}

TEST(PowerOff, TargetTextWithOneDigitPartsIsTheSameTime) {
    // Parsing needs exactly three numeric parts that form a valid time; one-digit parts are
    // accepted.
    EXPECT_EQ(player::parseTargetTime("5:0:0"), QTime(5, 0, 0));
    EXPECT_EQ(player::parseTargetTime("05:00:00"), QTime(5, 0, 0));
    EXPECT_FALSE(player::parseTargetTime("25:00:00"));
    EXPECT_FALSE(player::parseTargetTime("12:00"));
    EXPECT_FALSE(player::parseTargetTime("aa:00:00"));
}

// Ticks every 100 ms: the matching second fires once, not ten times; a
// skipped second still fires; midnight wraps.
TEST(PowerOff, FiresExactlyOnce) {
    struct Case {
        QTime target;
        std::vector<QTime> ticks;
        int expectedFires;
    };
    // Expands each second into ten ticks 100 ms apart, so a trigger that matched on the second
    // alone would fire ten times.
    auto tenTicksEach = [](std::initializer_list<QTime> seconds) {
        std::vector<QTime> t;
        for (const QTime& s : seconds)
            for (int i = 0; i < 10; ++i) t.push_back(s.addMSecs(i * 100));
        return t;
    };
    // arm receives only the target. With a first tick of 10:00:00, a 9:00:00 target never fires,
    // while a 10:00:00 target fires in that same second. Going from 23:59:59 to 0:00:01 counts as
    // passing 0:00:00.
    const Case cases[] = {
        {QTime(23, 0, 0), tenTicksEach({QTime(22, 59, 59), QTime(23, 0, 0), QTime(23, 0, 1)}), 1},
        {QTime(23, 0, 0), {QTime(22, 59, 59), QTime(23, 0, 1), QTime(23, 0, 2)}, 1},  // a skipped second
        {QTime(0, 0, 0), {QTime(23, 59, 59), QTime(0, 0, 1)}, 1},                     // across midnight
        {QTime(23, 0, 0), tenTicksEach({QTime(10, 0, 0), QTime(10, 0, 1)}), 0},       // not yet
        {QTime(9, 0, 0), tenTicksEach({QTime(10, 0, 0), QTime(10, 0, 1)}), 0},        // already past at arming
        {QTime(10, 0, 0), tenTicksEach({QTime(10, 0, 0), QTime(10, 0, 1)}), 1},       // armed in that second
    };
    for (const Case& c : cases) {
        player::PowerOffTrigger t;
        t.arm(c.target);
        int fires = 0;
        for (const QTime& now : c.ticks) fires += t.check(now) ? 1 : 0;
        EXPECT_EQ(fires, c.expectedFires) << c.target.toString().toStdString();
    }
}

TEST(WinMove, EdgeLockSnapsWithinSixteenPixels) {
    // Work-area bounds are in pixels, while positions and sizes use 15 units per pixel, as
    // expectations such as 1920 * 15 show. So 150 units (10 px) from the left snaps to the edge,
    // and 300 units (20 px) stays.
    const panels::WorkArea w{0, 0, 1920, 1040};  // a taskbar of 40 px at the bottom
    const QSizeF size(4380, 2250);
    struct Case {
        QPointF at, expected;
    };
    // A panel reaching past the right and bottom edges is moved so its far edges meet the work
    // area: x becomes 28800 − 4380 = 24420.
    const Case cases[] = {
        {{10 * 15, 500 * 15}, {0, 500 * 15}},        // 10 px from the left edge snaps
        {{20 * 15, 500 * 15}, {20 * 15, 500 * 15}},  // 20 px stays
        {{-300, -300}, {0, 0}},                      // beyond the top-left
        {{1900 * 15, 1030 * 15}, {1920 * 15 - 4380, 1040 * 15 - 2250}},
    };
    for (const Case& c : cases) EXPECT_EQ(panels::lockToWorkArea(QRectF(c.at, size), w), c.expected);
}

TEST(WinMove, ScreenCycleVisitsCentreAndTheFourCorners) {
    const panels::WorkArea w{0, 0, 1920, 1040};
    const QSizeF panel(4380, 2250);
    const QRectF screen(0, 0, 1920 * 15, 1080 * 15);
    int state = 0;
    std::vector<QPointF> visited;
    // Six steps from state 0 pass through all five positions and wrap back to the centre.
    for (int i = 0; i < 6; ++i) {
        const auto step = panels::screenCycleStep(state, panel, w, screen);
        visited.push_back(step.topLeft);
        state = step.nextState;
    }
    const double r = 1920 * 15 - 4380, b = 1040 * 15 - 2250;
    // The centre is taken from the full screen rectangle, 1080 px high, while the corners use the
    // work area, whose bottom is at 1040 px.
    const QPointF centre((1920 * 15 - 4380) / 2.0, (1080 * 15 - 2250) / 2.0);
    const std::vector<QPointF> expected = {centre, {0, 0}, {r, 0}, {0, b}, {r, b}, centre};
    EXPECT_EQ(visited, expected);
    // "/scr3" sets the state to 4: bottom-left, then bottom-right.
    EXPECT_EQ(panels::screenCycleStep(4, panel, w, screen).topLeft, QPointF(0, b));
    // On a second screen to the right the centre is that screen's.
    const QRectF second(1920 * 15, 0, 1280 * 15, 1024 * 15);
    // The centre on the second screen is offset by that screen's left edge, 1920 * 15 units.
    const panels::WorkArea w2{1920, 0, 3200, 1024};
    EXPECT_EQ(panels::screenCycleStep(0, panel, w2, second).topLeft,
              QPointF(1920 * 15 + (1280 * 15 - 4380) / 2.0, (1024 * 15 - 2250) / 2.0));
}

TEST(WinMove, SubMenuStaysInside) {
    const panels::WorkArea w{0, 0, 1920, 1040};
    EXPECT_EQ(panels::fitSubMenu({-50, -50}, w), QPointF(0, 0));
    // A point near the bottom-right corner is pulled in by 1515 units horizontally and 375
    // vertically, measured from the work area's far edges.
    EXPECT_EQ(panels::fitSubMenu({1919 * 15, 1039 * 15}, w), QPointF(1920 * 15 - 1515, 1040 * 15 - 375));
}

TEST(CommandLine, OptionsAndTheFileArgument) {
    // A relative file is joined to the given folder, and only the first non-option argument
    // becomes the file. "/P" is not an option, and neither it nor "other.mp3" appears in the
    // result.
    const auto c = app::parseCommandLine({"music/曲 01.mp3", "/p", "/r1", "/P", "other.mp3"}, "/home/u");
    EXPECT_EQ(c.file, "/home/u/music/曲 01.mp3");
    EXPECT_EQ(c.options, QStringList({"/p", "/r1"}));
    // Options alone name no file.
    EXPECT_TRUE(app::parseCommandLine({"/h"}, "/tmp").file.isEmpty());
    EXPECT_EQ(app::parseCommandLine({"/abs/a.wav"}, "/tmp").file, "/abs/a.wav");
    // /scr4, /pch5 and /eq15 pass while /scr5, /pch6 and /eq16 are refused. A leading zero, as in
    // /eq01, is refused too, and /P shows that letters must match in case.
    for (const char* o : {"/scr0", "/scr4", "/pch5", "/eq15", "/eqd", "/pchu", "/u", "/x"})
        EXPECT_TRUE(app::isOption(o)) << o;
    for (const char* o : {"/scr5", "/pch6", "/eq16", "/eq01", "/P", "p", "/"}) EXPECT_FALSE(app::isOption(o)) << o;
}

TEST(CommandLine, ForwardedFilesNeedAnAudioExtension) {
    // Extensions match in any letter case. A bare "mp3" with no dot, an empty name and other
    // extensions such as mp4 do not count.
    for (const char* f : {"a.mp3", "a.Mp3", "B.WAV", "c.rmp", "d.mpg", "e.mp1", "f.mp2"})
        EXPECT_TRUE(app::hasAudioExtension(f)) << f;
    for (const char* f : {"a.txt", "mp3", "a.mp4", ""}) EXPECT_FALSE(app::hasAudioExtension(f)) << f;
}

}  // namespace
