// The settings window's arithmetic: what a box's text sends, which records
// the engine would refuse, the power-off presets and how a stored program
// text becomes a program and its arguments.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <variant>

#include "config/external_app.h"
#include "config/option_text.h"

namespace kova::config {
namespace {

// Each row pairs a box's text with the number it sends; nullopt marks text whose leading number
// does not fit in a qint32.
TEST(OptionText, LeadingWholeNumber) {
    struct Row {
        const char* text;
        std::optional<qint32> value;
    };
    // From the rows, leading blanks are skipped and anything after the number is ignored. Text
    // with no digits gives 0. A fraction is rounded half to even, so "2.5" gives 2, "3.5" gives 4
    // and "7.6x" gives 8. 2147483648 is one past the qint32 maximum and yields nullopt.
    const Row rows[] = {
        {"24000", 24000},
        {"  12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-5", -5},
        {"2.5", 2},
        {"3.5", 4},
        {"7.6x", 8},
        {".", 0},
        {"-", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-99999999999", std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(leadingWholeNumber(QString::fromUtf8(r.text)), r.value) << r.text;
}

TEST(OptionText, RecordsOutsideTheEnginesRangesAreNotBuilt) {
    // The default boxes must build. The effect-link boxes are then checked through to the engine
    // and decode records.
    EXPECT_TRUE(std::holds_alternative<OptionRecords>(buildOptionRecords(defaultSoundBoxes())));
    const auto built = buildOptionRecords(effectLinkSoundBoxes());
    const auto& r = std::get<OptionRecords>(built);
    EXPECT_EQ(r.engine.InFlame, 5);
    EXPECT_EQ(r.engine.OutFlame, 3);
    EXPECT_EQ(r.decode.OutRate, 24000);
    struct Row {
        QString SoundBoxes::*box;
        const char* text;
        bool accepted;
    };
    // Each row changes one box of the defaults, so a refusal comes from that box's range alone.
    // Both ends of a range are probed where the table allows, such as InFlame 500 accepted and 501
    // refused.
    const Row rows[] = {
        {&SoundBoxes::txtSam, "2", true},
        {&SoundBoxes::txtSam, "3", false},
        {&SoundBoxes::txtChan, "1", true},
        {&SoundBoxes::txtChan, "2", false},
        {&SoundBoxes::txtFre, "1023", false},
        {&SoundBoxes::txtFre, "1048576", true},
        {&SoundBoxes::txtInFlame, "500", true},
        {&SoundBoxes::txtInFlame, "501", false},
        {&SoundBoxes::txtOutFlame, "0", false},
        {&SoundBoxes::txtOutFlame, "100", true},
        {&SoundBoxes::txtInSleep, "101", false},
        {&SoundBoxes::txtOutSleep, "-1", false},
        {&SoundBoxes::txtOutSleep, "9999999999", false},
    };
    for (const Row& row : rows) {
        SoundBoxes b = defaultSoundBoxes();
        // A pointer to member lets one loop write whichever box the row names.
        b.*row.box = QString::fromUtf8(row.text);
        EXPECT_EQ(std::holds_alternative<OptionRecords>(buildOptionRecords(b)), row.accepted) << row.text;
    }
}

TEST(OptionText, PowerOffPresets) {
    struct Row {
        QTime now;
        int preset;
        QTime expected;
    };
    // Presets 0 to 5 add 10 min, 20 min, 30 min, 1 h, 2 h and 5 h, keeping the seconds and
    // wrapping past midnight. For example, 23:45:10 plus 30 min gives 00:15:10.
    const Row rows[] = {
        {QTime(23, 45, 10), 2, QTime(0, 15, 10)}, {QTime(21, 7, 3), 5, QTime(2, 7, 3)},
        {QTime(10, 55, 0), 0, QTime(11, 5, 0)},   {QTime(12, 0, 59), 1, QTime(12, 20, 59)},
        {QTime(23, 30, 0), 3, QTime(0, 30, 0)},   {QTime(22, 1, 2), 4, QTime(0, 1, 2)},
    };
    for (const Row& r : rows) EXPECT_EQ(powerOffPresetTime(r.now, r.preset), r.expected) << r.preset;
    EXPECT_EQ(powerOffPresetCaption(0), QStringLiteral("10分"));
    EXPECT_EQ(powerOffPresetCaption(5), QStringLiteral("5時間"));
    EXPECT_EQ(twoDigits(5), "05");
}

TEST(ExternalApp, TextBecomesAProgramAndArgumentsWithoutAShell) {
    QTemporaryDir dir;
    // An existing file whose name holds a space must come back whole as the program, not split at
    // the space.
    const QString spaced = dir.filePath("my tool");
    QFile f(spaced);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Row {
        QString text, file, program;
        QStringList arguments;
    };
    // Quotes group words, and a non-empty file is appended as the last argument. Shell syntax
    // stays literal words, since no shell runs.
    const Row rows[] = {
        {"audacity", "", "audacity", {}},
        {"audacity --foo \"a b\"", "/m/x y.mp3", "audacity", {"--foo", "a b", "/m/x y.mp3"}},
        {spaced, "/m/x y.mp3", spaced, {"/m/x y.mp3"}},
        {"echo $(rm -rf ~); ls", "", "echo", {"$(rm", "-rf", "~);", "ls"}},
    };
    for (const Row& r : rows) {
        const std::optional<Launch> l = launchFor(r.text, r.file);
        ASSERT_TRUE(l) << r.text.toStdString();
        EXPECT_EQ(l->program, r.program);
        EXPECT_EQ(l->arguments, r.arguments);
    }
    // Text of blanks only yields no launch.
    EXPECT_FALSE(launchFor("   ", "/x.mp3"));
}

}  // namespace
}  // namespace kova::config
