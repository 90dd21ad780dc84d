// Reading KOVA.ini: the version gate, number conversion and the values that
// mean something else than they say.
#include "config/settings_file.h"
#include "settings_sample.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using namespace kova::config;
using kova::config::test::SettingsFolder;

namespace {

// The exact header the version gate accepts. AnotherVersionReadsNothing shows that any change to
// the value, even one of case, makes the whole file read as nothing, so every test that expects
// values starts its text with this.
const QByteArray kHeader = "[KOVA]\nVersion=201RSX\n";

// Each row pairs an input with what parseWholeNumber must give, and nullopt means rejected.
// Surrounding whitespace and a leading plus are allowed. Fractions round with ties to the even
// neighbour: 12.5 gives 12, 13.5 gives 14, -2.5 gives -2. Exponents are read, so 1e3 gives 1000.
// The result must fit in int: 2147483647 passes, while 2147483648 is rejected rather than wrapped.
// Hex, comma decimals, inner spaces and trailing letters all fail.
TEST(SettingsNumbers, WholeNumbersAreRoundedAndJunkIsRejected) {
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"12", 12},
        {"-5", -5},
        {" 7 ", 7},
        {"\t3", 3},
        {"+4", 4},
        {"12.6", 13},
        {"12.4", 12},
        {"-12.6", -13},
        {"12.5", 12},
        {"13.5", 14},
        {"-2.5", -2},
        {"0", 0},
        {"1e3", 1000},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        // Every row goes through the same EXPECT_EQ, so the trace is what names the failing input.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text)), c.expected);
    }
}

// singleText narrows to single precision and then picks the shortest text that reads back the
// same. 16777217 has no single-precision form and comes out as 16777216. 1/3 keeps eight
// significant digits. Whole values print without a decimal point, and negative zero prints as
// plain 0.
TEST(SettingsNumbers, SinglesInTheirShortestText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1500, "1500"}, {1234.5, "1234.5"}, {-150, "-150"},         {0, "0"},           {-0.0, "0"},
        {0.1, "0.1"},   {2250, "2250"},     {16777217, "16777216"}, {1e8, "100000000"}, {1.0 / 3.0, "0.33333334"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(singleText(c.value), QLatin1String(c.text));
    }
    // Non-finite values give the same text as zero.
    EXPECT_EQ(singleText(std::numeric_limits<double>::quiet_NaN()), QLatin1String("0"));
    EXPECT_EQ(singleText(std::numeric_limits<double>::infinity()), QLatin1String("0"));
}

using SettingsLoad = SettingsFolder;

// Each case breaks the gate in one way but keeps the same valid body. A pass therefore proves the
// body is dropped as a whole: versionOk is false and the result equals a default-constructed
// LoadedSettings. The gate compares the value case-sensitively, while section and key names match
// in any case.
TEST_F(SettingsLoad, AnotherVersionReadsNothing) {
    const QByteArray body = "[Setting]\nFileVolume=1\nFileName=/a.mp3\n[Position]\nTop=15\n";
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"lower case", "[KOVA]\nVersion=201rsx\n" + body},
        {"other version", "[KOVA]\nVersion=201RSX2\n" + body},
        {"empty version", "[KOVA]\nVersion=\n" + body},
        {"no version key", "[KOVA]\nOther=201RSX\n" + body},
        {"no KOVA section", body},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedSettings l = loadSettings(iniWith(c.file));
        EXPECT_FALSE(l.versionOk);
        EXPECT_EQ(l, LoadedSettings{});  // every member nullopt
    }

    // A load that found no file gives the same empty result as a wrong version. loadSettingsFile
    // does too, because the fixture points the program folder at an empty temporary directory.
    IniFile missing;
    EXPECT_EQ(missing.load(file("none.ini")), IniFile::LoadResult::Missing);
    EXPECT_EQ(loadSettings(missing), LoadedSettings{});
    EXPECT_EQ(loadSettingsFile(), LoadedSettings{});  // no KOVA.ini in the program folder
}

TEST_F(SettingsLoad, OnlyTheVersionReadsTextAndNothingNumeric) {
    const LoadedSettings l = loadSettings(iniWith(kHeader));
    EXPECT_TRUE(l.versionOk);
    // Numbers and positions are absent; texts read empty; StateModeS false.
    EXPECT_FALSE(l.Top);
    EXPECT_FALSE(l.Left);
    EXPECT_FALSE(l.FileVolume);
    EXPECT_FALSE(l.SetWin);
    EXPECT_FALSE(l.ViewFlame);
    for (const auto& band : l.EQ) EXPECT_FALSE(band);
    EXPECT_EQ(l.FileName, QString());
    EXPECT_EQ(l.Skin, QString());
    EXPECT_EQ(l.OffTHH, QString());
    EXPECT_EQ(l.App1, QString());
    // The history comes back as kHistoryCount empty strings rather than an empty list, so every
    // index below kHistoryCount exists.
    EXPECT_EQ(l.History, QStringList(kHistoryCount));
    EXPECT_EQ(l.StateModeS, false);
    // With no M3uListPgm key, the path defaults to KOVA.m3u in the folder IniPath names. An empty
    // value gets the same default.
    EXPECT_EQ(l.M3uListPgm, IniPath() + QStringLiteral("KOVA.m3u"));
}

// A missing or unreadable number stays absent; the key before it does not
// lend it its value.
TEST_F(SettingsLoad, BadNumbersAreAbsentNotCarriedOver) {
    // Each bad or missing value sits right after a good one. If a failed parse reused the previous
    // result, VolumeType would read 1, RVolume 30, FadeOut 1 and EQ1 5, and the checks below would
    // catch it.
    const LoadedSettings l =
        loadSettings(iniWith(kHeader + "[Setting]\nFileVolume=1\nVolumeType=abc\nLVolume=30\nRVolume=\nPitch=150\n"
                                       "FadeIn=1\nFadeOut=x\nSetWin=2800\n"
                                       "EQ0=5\nEQ1=x\nEQ3=-7\nEQUse=1\nAutoTag=\nShoutCut=1\n"
                                       "[StartUp]\nTask=1\n[Config]\nSampling=2\nFlame=oops\n"));
    ASSERT_TRUE(l.versionOk);
    EXPECT_EQ(l.FileVolume, 1);
    EXPECT_EQ(l.VolumeType, std::nullopt);
    EXPECT_EQ(l.MainVolume, std::nullopt);  // missing
    EXPECT_EQ(l.LVolume, 30);
    EXPECT_EQ(l.RVolume, std::nullopt);
    EXPECT_EQ(l.Pitch, 150);
    EXPECT_EQ(l.FadeIn, 1);
    EXPECT_EQ(l.FadeOut, std::nullopt);
    EXPECT_EQ(l.Window, std::nullopt);  // follows SetWin, still absent
    // EQ1 is unreadable and EQ2 and EQ4 are not in the file, so all three stay absent here.
    // Settings::load in settings_test.cpp differs: there an unusable band repeats the band before
    // it.
    EXPECT_EQ(l.EQ[0], 5);
    EXPECT_EQ(l.EQ[1], std::nullopt);
    EXPECT_EQ(l.EQ[2], std::nullopt);
    EXPECT_EQ(l.EQ[3], -7);
    EXPECT_EQ(l.EQ[4], std::nullopt);
    EXPECT_EQ(l.EQUse, 1);
    EXPECT_EQ(l.AutoTag, std::nullopt);
    EXPECT_EQ(l.ShoutCut, 1);
    EXPECT_EQ(l.Sampling, 2);
    EXPECT_EQ(l.Flame, std::nullopt);
    EXPECT_EQ(l.Task, 1);

    // Applying it keeps the caller's values where nothing usable was read.
    StoredSettings s;
    // Each field the file leaves absent or unreadable gets a non-default value, so it is visible
    // that applyLoaded leaves it alone. LVolume starts at 0 to show that a value which was read
    // does overwrite.
    s.VolumeType = 7;
    s.RVolume = 8;
    s.EQ[1] = 9;
    s.Flame = 24000;
    s.LVolume = 0;
    // applyLoaded copies only members that hold a value, so nullopt means keeping the caller's
    // value, not resetting it.
    applyLoaded(l, s);
    EXPECT_EQ(s.VolumeType, 7);
    EXPECT_EQ(s.RVolume, 8);
    EXPECT_EQ(s.EQ[1], 9);
    EXPECT_EQ(s.Flame, 24000);
    EXPECT_EQ(s.LVolume, 30);
    EXPECT_EQ(s.EQ[3], -7);
}

TEST_F(SettingsLoad, ValuesWithAMeaningOfTheirOwn) {
    using Check = std::function<void(const LoadedSettings&)>;
    // This is the expected default list path; the empty and missing M3uListPgm rows capture it by
    // reference.
    const QString defaultList = IniPath() + QStringLiteral("KOVA.m3u");
    const struct {
        const char* section;
        const char* key;
        const char* value;  // nullptr: the key is not in the file
        Check check;
    } cases[] = {
        {"Config", "ViewFlame", "0", [](auto& l) { EXPECT_EQ(l.ViewFlame, 20); }},
        {"Config", "ViewFlame", "15", [](auto& l) { EXPECT_EQ(l.ViewFlame, 15); }},
        {"Config", "ViewFlame", "0.4", [](auto& l) { EXPECT_EQ(l.ViewFlame, 20); }},
        {"Config", "ViewFlame", "x", [](auto& l) { EXPECT_EQ(l.ViewFlame, std::nullopt); }},
        {"Setting", "MainPanel", "20", [](auto& l) { EXPECT_EQ(l.MainPanel, 0); }},
        {"Setting", "MainPanel", "1", [](auto& l) { EXPECT_EQ(l.MainPanel, 1); }},
        {"Setting", "MainPanel", "21", [](auto& l) { EXPECT_EQ(l.MainPanel, 21); }},
        {"StartUp", "TState", "20", [](auto& l) { EXPECT_EQ(l.TState, 0); }},
        {"StartUp", "TState", "1", [](auto& l) { EXPECT_EQ(l.TState, 1); }},
        {"Setting", "SetWin", "2249", [](auto& l) { EXPECT_EQ(l.SetWin, std::nullopt); }},
        {"Setting", "SetWin", "2250", [](auto& l) { EXPECT_EQ(l.SetWin, 2250.0); }},
        {"Setting", "SetWin", "3140", [](auto& l) { EXPECT_EQ(l.SetWin, 3140.0); }},
        {"Setting", "SetWin", "3141", [](auto& l) { EXPECT_EQ(l.SetWin, std::nullopt); }},
        {"Setting", "SetWin", "2249.6", [](auto& l) { EXPECT_EQ(l.SetWin, 2250.0); }},
        {"Setting", "SetWin", "", [](auto& l) { EXPECT_EQ(l.SetWin, std::nullopt); }},
        {"Setting", "StateModeS", "True", [](auto& l) { EXPECT_EQ(l.StateModeS, true); }},
        {"Setting", "StateModeS", "False", [](auto& l) { EXPECT_EQ(l.StateModeS, false); }},
        {"Setting", "StateModeS", "true", [](auto& l) { EXPECT_EQ(l.StateModeS, false); }},
        {"Setting", "StateModeS", "1", [](auto& l) { EXPECT_EQ(l.StateModeS, false); }},
        {"Setting", "StateModeS", nullptr, [](auto& l) { EXPECT_EQ(l.StateModeS, false); }},
        {"Setting", "M3uListPgm", "", [&](auto& l) { EXPECT_EQ(l.M3uListPgm, defaultList); }},
        {"Setting", "M3uListPgm", nullptr, [&](auto& l) { EXPECT_EQ(l.M3uListPgm, defaultList); }},
        {"Setting", "M3uListPgm", "/x/list.m3u",
         [](auto& l) { EXPECT_EQ(l.M3uListPgm, QStringLiteral("/x/list.m3u")); }},
        {"Position", "Top", "1234.5", [](auto& l) { EXPECT_EQ(l.Top, 1234.5); }},
        {"Position", "Left", "-150", [](auto& l) { EXPECT_EQ(l.Left, -150.0); }},
        {"Position", "Top", "abc", [](auto& l) { EXPECT_EQ(l.Top, std::nullopt); }},
        {"Position", "Left", nullptr, [](auto& l) { EXPECT_EQ(l.Left, std::nullopt); }},
        {"Setting", "VEMode", "1", [](auto& l) { EXPECT_EQ(l.VEMode, QStringLiteral("1")); }},
        {"Lyrics", "AtTag", "x", [](auto& l) { EXPECT_EQ(l.AtTag, QStringLiteral("x")); }},
        {"Setting", "Op", "2", [](auto& l) { EXPECT_EQ(l.Op, 2); }},
        {"Setting", "OffTNN", "7", [](auto& l) { EXPECT_EQ(l.OffTNN, QStringLiteral("7")); }},
        {"History", "10", "/z.mp3", [](auto& l) { EXPECT_EQ(l.History->value(9), QStringLiteral("/z.mp3")); }},
    };
    for (const auto& c : cases) {
        // A missing value cannot be appended to std::string, so it is traced as "(missing)".
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "(missing)"));
        QByteArray text = kHeader;
        // Without a value no section line is written either, so the file holds only the header.
        if (c.value) text += QByteArray("[") + c.section + "]\n" + c.key + "=" + c.value + "\n";
        const LoadedSettings l = loadSettings(iniWith(text));
        ASSERT_TRUE(l.versionOk);
        c.check(l);
    }
}

// Values are decoded as code page 932, not UTF-8, in the History section too. The expected strings
// are the decoded forms.
TEST_F(SettingsLoad, ShiftJisValuesReadAsCp932) {
    // "/音楽/日本語.mp3" and "青.kvs" as the original program wrote them.
    const LoadedSettings l =
        loadSettings(iniWith(kHeader + "[Setting]\nFileName=/\x89\xb9\x8a\x79/\x93\xfa\x96\x7b\x8c\xea.mp3\n"
                                       "Skin=\x90\xc2.kvs\n[History]\n01=\xb1\xb2.mp3\n"));
    EXPECT_EQ(l.FileName, QStringLiteral("/音楽/日本語.mp3"));
    EXPECT_EQ(l.Skin, QStringLiteral("青.kvs"));
    // History key 01 maps to index 0.
    EXPECT_EQ(l.History->value(0), QStringLiteral("ｱｲ.mp3"));
}

// "[kova]", "version" and "[SETTING]" all resolve, so section and key names match in any case.
TEST_F(SettingsLoad, NamesMatchWithoutRegardToCase) {
    const LoadedSettings l = loadSettings(iniWith("[kova]\nversion=201RSX\n[SETTING]\nfilevolume=1\n"));
    EXPECT_TRUE(l.versionOk);
    EXPECT_EQ(l.FileVolume, 1);
}

// The read order is not the save order. Position comes first, and History sits between
// Config/ViewMode and Config/ViewFlame. The list is written by hand, so any change to the key
// table has to be repeated here.
TEST(SettingsReadOrder, FollowsTheKeyTable) {
    QStringList expected = {"Position/Top",       "Position/Left",      "Setting/FileName", "Setting/FileVolume",
                            "Setting/VolumeType", "Setting/MainVolume", "Setting/LVolume",  "Setting/RVolume",
                            "Setting/Pitch",      "Setting/Repeat",     "Setting/FadeIn",   "Setting/FadeOut",
                            "Setting/SetWin",     "Setting/Window"};
    for (int band = 0; band < kEqBandCount; ++band) expected << QStringLiteral("Setting/EQ%1").arg(band);
    expected << QStringList{"Setting/EQUse",       "Setting/AutoTag", "Setting/ShoutCut", "Setting/PgmErrorCut",
                            "Setting/TAG2AutoCut", "Setting/FileTAG", "Setting/TimeFlag", "Setting/Spectrum",
                            "Config/Sampling",     "Config/Flame",    "Config/Channel",   "Config/InFlame",
                            "Config/OutFlame",     "Config/InSleep",  "Config/OutSleep",  "Config/ViewMode"};
    // History keys are two-digit, zero-padded names, from 01 to kHistoryCount.
    for (int i = 1; i <= kHistoryCount; ++i) expected << QStringLiteral("History/%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << QStringList{
        "Config/ViewFlame",       "Setting/MainPanel",      "Setting/AllFrame",     "Setting/QuickSeek",
        "Setting/PanelRock",      "Setting/SendName",       "Setting/SoftVolume",   "Setting/StateModeS",
        "Setting/ProgramTagEdit", "Setting/SpectFFT",       "Setting/FolderPgm",    "Setting/M3uListPgm",
        "Lyrics/LyricsUse",       "Lyrics/Lyrics3Priority", "Lyrics/KaraokeTag",    "Lyrics/LyricsFolder",
        "Lyrics/LyricsFilePlace", "Lyrics/AtTag",           "Lyrics/AutoOpenClose", "Lyrics/WinampTimer",
        "Lyrics/Docking",         "StartUp/TState",         "StartUp/Task",         "Setting/Skin",
        "Setting/SkinPath",       "Setting/NetPath",        "Setting/VEMode",       "Setting/Op",
        "Setting/OffTHH",         "Setting/OffTNN",         "Setting/OffTSS",       "OutOption/App1",
        "OutOption/EncodePlugin"};

    QStringList actual;
    // Section and key are Latin-1 C strings; they are joined as Section/Key to compare with the
    // hand list.
    for (const SettingsKeyName& k : settingsReadOrder())
        actual << QString::fromLatin1(k.section) + u'/' + QString::fromLatin1(k.key);
    EXPECT_EQ(actual, expected);
}

}  // namespace
