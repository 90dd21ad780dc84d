// KOVA.ini through the one key table: the version gate, number conversion,
// values out of range, the values that mean something else than they say,
// the saving order and what stays of an existing file.
#include "config/settings.h"
#include "settings_sample.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

using namespace kova::config;
using kova::config::test::fullSampleIni;
using kova::config::test::SettingsFolder;

namespace {

// This is the same header as in the loader tests; Settings::load returns false unless the version
// matches it exactly.
const QByteArray kHeader = "[KOVA]\nVersion=201RSX\n";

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
        SCOPED_TRACE(c.text);
        // The empty C string becomes an empty QString, which must be rejected like whitespace.
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text)), c.expected);
    }
}

// singleText narrows to single precision before choosing the shortest text that reads back the
// same. 16777217 has no single-precision form and prints as 16777216. 0.1 prints as 0.1, not its
// long double expansion, and 1/3 keeps eight significant digits.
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
    // Both non-finite inputs give "0", the same text as zero.
    EXPECT_EQ(singleText(std::numeric_limits<double>::quiet_NaN()), QLatin1String("0"));
    EXPECT_EQ(singleText(std::numeric_limits<double>::infinity()), QLatin1String("0"));
}

// The exit save's order as "Section/Key", written out independently of the
// table in settings_file.cpp.
QStringList expectedSaveOrder(bool controlledMode) {
    // Version, Op, Top, Left and Task head the save. TState follows only outside controlled mode,
    // and the Setting block that comes next starts with FileName.
    QStringList keys = {"KOVA/Version", "Setting/Op", "Position/Top", "Position/Left", "StartUp/Task"};
    if (!controlledMode) keys << "StartUp/TState";
    for (const char* k :
         {"FileName",   "M3uListPgm",  "LVolume",        "RVolume",  "FileVolume", "MainVolume", "VolumeType",
          "Pitch",      "Repeat",      "FadeIn",         "FadeOut",  "TimeFlag",   "Window",     "Skin",
          "SkinPath",   "SetWin",      "MainPanel",      "OffTHH",   "OffTNN",     "OffTSS",     "AutoTag",
          "ShoutCut",   "PgmErrorCut", "TAG2AutoCut",    "FileTAG",  "AllFrame",   "QuickSeek",  "PanelRock",
          "SoftVolume", "SendName",    "ProgramTagEdit", "SpectFFT", "Spectrum",   "FolderPgm",  "NetPath",
          "VEMode",     "StateModeS"})
        keys << QStringLiteral("Setting/") + QLatin1String(k);
    // Ten history keys, 01 to 10, counted with a literal.
    for (int i = 1; i <= 10; ++i) keys << QStringLiteral("History/%1").arg(i, 2, 10, QLatin1Char('0'));
    // EQUse comes after OutOption, away from the other Setting keys, and right before the bands
    // EQ0 to EQ9.
    keys << "OutOption/App1"
         << "OutOption/EncodePlugin"
         << "Setting/EQUse";
    for (int band = 0; band <= 9; ++band) keys << QStringLiteral("Setting/EQ%1").arg(band);
    for (const char* k :
         {"Sampling", "Flame", "Channel", "InFlame", "OutFlame", "InSleep", "OutSleep", "ViewMode", "ViewFlame"})
        keys << QStringLiteral("Config/") + QLatin1String(k);
    for (const char* k : {"LyricsUse", "Lyrics3Priority", "KaraokeTag", "LyricsFolder", "LyricsFilePlace", "AtTag",
                          "AutoOpenClose", "WinampTimer", "Docking"})
        keys << QStringLiteral("Lyrics/") + QLatin1String(k);
    return keys;
}

// A file can hold each section once, so a new file lists the sections in the
// order of their first key and, inside each, the keys in saving order.
QStringList asFileLayout(const QStringList& order) {
    // The first pass collects each section once in order of first use. For the save order: KOVA,
    // Setting, Position, StartUp, History, OutOption, Config, Lyrics.
    QStringList sections;
    for (const QString& k : order) {
        const QString section = k.section(u'/', 0, 0);
        if (!sections.contains(section)) sections << section;
    }
    // The second pass puts all keys of a section together, so EQUse and the bands join the Setting
    // block after StateModeS.
    QStringList layout;
    for (const QString& section : sections)
        for (const QString& k : order)
            if (k.section(u'/', 0, 0) == section) layout << k;
    return layout;
}

// "Section/Key" of every key line of an INI text, in file order.
QStringList keysInFile(const QByteArray& text) {
    QStringList keys;
    QString section;
    // Trimming lets indented lines count. Lines with '=' that start with ';' are skipped as
    // comments, and a key before any header gets an empty section.
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(u'=') && !line.startsWith(u';'))
            keys << section + u'/' + line.section(u'=', 0, 0);
    }
    return keys;
}

// Turns a key table into Section/Key strings for comparison.
QStringList names(const std::vector<SettingsKeyName>& order) {
    QStringList list;
    for (const auto& k : order) list << QString::fromLatin1(k.section) + u'/' + QString::fromLatin1(k.key);
    return list;
}

using SettingsLoad = SettingsFolder;

// Every broken header must make load return false and leave the object exactly as constructed, so
// its normal-mode snapshot must equal that of a fresh Settings.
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
    // The reference is taken once. Each case builds its own Settings, so a failing case cannot
    // carry values into the next.
    const QString defaults = Settings().snapshot(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        EXPECT_FALSE(s.load(iniWith(c.file)));
        EXPECT_EQ(s.snapshot(false), defaults);
    }
}

// A missing or unreadable number, or one its control cannot take, leaves the
// value as it was: the key before it lends nothing, and nothing the program
// would not accept is kept (and so written back).
TEST_F(SettingsLoad, ValuesAreTakenOnlyWhenTheKeyAcceptsThem) {
    const QString defaultList = IniPath() + QStringLiteral("KOVA.m3u");
    // Each row loads one key and checks the text it then holds. Unlike loadSettings, a value the
    // key cannot take becomes the key's default rather than staying absent. LVolume 150 and
    // RVolume -1 give 0; Pitch 49 and 400 give 100; Repeat 2 gives 0. ViewFlame 0, 0.4, -5,
    // 999999999 and x all give 20, and SetWin outside 2250 to 3140 gives 2250. Fractions round
    // before the range check, so SetWin 3139.6 is taken as 3140.
    const struct {
        const char* section;
        const char* key;
        const char* value;  // nullptr: the key is not in the file
        Key which;
        const char* expected;
    } cases[] = {
        {"Setting", "FileVolume", "1", Key::FileVolume, "1"},
        {"Setting", "VolumeType", "abc", Key::VolumeType, "0"},
        {"Setting", "LVolume", "30", Key::LVolume, "30"},
        {"Setting", "LVolume", "150", Key::LVolume, "0"},
        {"Setting", "RVolume", "-1", Key::RVolume, "0"},
        {"Setting", "MainVolume", "", Key::MainVolume, "100"},
        {"Setting", "Pitch", "150", Key::Pitch, "150"},
        {"Setting", "Pitch", "400", Key::Pitch, "100"},
        {"Setting", "Pitch", "49", Key::Pitch, "100"},
        {"Setting", "Repeat", "1", Key::Repeat, "1"},
        {"Setting", "Repeat", "2", Key::Repeat, "0"},
        {"Setting", "FadeOut", "x", Key::FadeOut, "0"},
        {"Config", "ViewFlame", "0", Key::ViewFlame, "20"},
        {"Config", "ViewFlame", "0.4", Key::ViewFlame, "20"},
        {"Config", "ViewFlame", "150", Key::ViewFlame, "150"},
        {"Config", "ViewFlame", "-5", Key::ViewFlame, "20"},
        {"Config", "ViewFlame", "999999999", Key::ViewFlame, "20"},
        {"Config", "ViewFlame", "x", Key::ViewFlame, "20"},
        {"Setting", "MainPanel", "20", Key::MainPanel, "0"},
        {"Setting", "MainPanel", "1", Key::MainPanel, "1"},
        {"StartUp", "TState", "20", Key::TState, "0"},
        {"StartUp", "TState", "1", Key::TState, "1"},
        {"Setting", "SetWin", "2249", Key::SetWin, "2250"},
        {"Setting", "SetWin", "3140", Key::SetWin, "3140"},
        {"Setting", "SetWin", "3141", Key::SetWin, "2250"},
        {"Setting", "SetWin", "3139.6", Key::SetWin, "3140"},
        {"Setting", "StateModeS", "True", Key::StateModeS, "True"},
        {"Setting", "StateModeS", "true", Key::StateModeS, "False"},
        {"Setting", "StateModeS", nullptr, Key::StateModeS, "False"},
        {"Setting", "M3uListPgm", "/x/list.m3u", Key::M3uListPgm, "/x/list.m3u"},
        {"Position", "Top", "1234.5", Key::Top, "1234.5"},
        {"Position", "Left", "-150", Key::Left, "-150"},
        {"Position", "Top", "abc", Key::Top, "0"},
        // Far outside any screen: brought in, never overflowing.
        {"Position", "Top", "1e308", Key::Top, "10000000"},
        {"Position", "Left", "-1e308", Key::Left, "-10000000"},
        {"Setting", "VEMode", "1", Key::VEMode, "1"},
        {"Lyrics", "AtTag", "x", Key::AtTag, "x"},
        {"Setting", "Op", "2", Key::Op, "2"},
        {"Setting", "OffTNN", "7", Key::OffTNN, "7"},
        {"History", "10", "/z.mp3", Key::History10, "/z.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.value ? c.value : "(missing)"));
        QByteArray text = kHeader;
        if (c.value) text += QByteArray("[") + c.section + "]\n" + c.key + "=" + c.value + "\n";
        Settings s;
        // The header is valid, so load must return true even when the single key in the file is
        // unusable.
        ASSERT_TRUE(s.load(iniWith(text)));
        // text gives what a key holds in its written form, so one comparison covers numbers,
        // booleans, positions and paths.
        EXPECT_EQ(s.text(c.which), QString::fromUtf8(c.expected));
    }
    Settings s;
    ASSERT_TRUE(s.load(iniWith(kHeader)));
    // A file with no M3uListPgm key gives KOVA.m3u in the settings folder.
    EXPECT_EQ(s.text(Key::M3uListPgm), defaultList);
}

// A missing or unusable band copies the band before it. EQ0 is not in the file and reads 0, so
// EQ1=x also gives 0. EQ2 is 5, and EQ3 (empty) and EQ4 (missing) repeat it. EQ5 is -7; EQ6=200 is
// refused and, like the missing EQ7, repeats -7. EQ8=128 is taken, and EQ9 repeats it.
TEST_F(SettingsLoad, AnUnusableBandRepeatsTheBandBefore) {
    Settings s;
    ASSERT_TRUE(s.load(iniWith(kHeader + "[Setting]\nEQ1=x\nEQ2=5\nEQ3=\nEQ5=-7\nEQ6=200\nEQ8=128\n")));
    const int expected[kEqBandCount] = {0, 0, 5, 5, 5, -7, -7, -7, 128, 128};
    for (int band = 0; band < kEqBandCount; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(s.number(eqKey(band)), expected[band]);
    }
}

// The file holds three values out of range. After load and saveFile it must hold the defaults the
// load fell back to, so the bad numbers do not survive a save.
TEST_F(SettingsLoad, AValueOutOfRangeIsNeverWrittenBack) {
    writeFile(file("KOVA.ini"), kHeader + "[Setting]\nLVolume=150\nPitch=400\n[Config]\nViewFlame=-5\n");
    Settings s;
    IniFile ini;
    // The IniFile reads the same KOVA.ini in the temporary folder that saveFile later replaces.
    ini.load(iniFilePath());
    ASSERT_TRUE(s.load(ini));
    ASSERT_TRUE(s.saveFile(false));
    IniFile back;
    back.load(iniFilePath());
    EXPECT_EQ(back.value("Setting", "LVolume"), QStringLiteral("0"));
    EXPECT_EQ(back.value("Setting", "Pitch"), QStringLiteral("100"));
    EXPECT_EQ(back.value("Config", "ViewFlame"), QStringLiteral("20"));
}

// setNumber and set return false for a value the key cannot take and emit no changed signal. Pitch
// takes 300 but not 301. Setting a value equal to the current one returns true without a signal,
// so two sets of 300 leave the counter at 1.
TEST_F(SettingsLoad, SetRefusesWhatAControlCannotTake) {
    Settings s;
    int changes = 0;
    QObject::connect(&s, &Settings::changed, [&changes] { ++changes; });
    EXPECT_FALSE(s.setNumber(Key::Pitch, 301));
    EXPECT_FALSE(s.set(Key::LVolume, QStringLiteral("loud")));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(s.setNumber(Key::Pitch, 300));
    EXPECT_TRUE(s.setNumber(Key::Pitch, 300));  // no change, no signal
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.number(Key::Pitch), 300);
    // A key with a panel-state field lives in that field.
    s.setNumber(Key::FileVolume, 1);
    EXPECT_EQ(s.st.TxtFileVol, QStringLiteral("1"));
}

// Bytes are decoded as code page 932. FileName lands in st.diswin, Skin in st.TxtSkin, and
// History/01 as the first entry of history().
TEST_F(SettingsLoad, ShiftJisValuesReadAsCp932) {
    // "/音楽/日本語.mp3" and "青.kvs" as the original program wrote them.
    Settings s;
    ASSERT_TRUE(s.load(iniWith(kHeader + "[Setting]\nFileName=/\x89\xb9\x8a\x79/\x93\xfa\x96\x7b\x8c\xea.mp3\n"
                                         "Skin=\x90\xc2.kvs\n[History]\n01=\xb1\xb2.mp3\n")));
    EXPECT_EQ(s.st.diswin, QStringLiteral("/音楽/日本語.mp3"));
    EXPECT_EQ(s.st.TxtSkin, QStringLiteral("青.kvs"));
    EXPECT_EQ(s.history().value(0), QStringLiteral("ｱｲ.mp3"));
}

// Names match in any case, and the loaded FileVolume shows up in its panel-state field.
TEST_F(SettingsLoad, NamesMatchWithoutRegardToCase) {
    Settings s;
    EXPECT_TRUE(s.load(iniWith("[kova]\nversion=201RSX\n[SETTING]\nfilevolume=1\n")));
    EXPECT_EQ(s.st.TxtFileVol, QStringLiteral("1"));
}

// The read order differs from the save order: Position first, History between ViewMode and
// ViewFlame, OutOption last. The list is written by hand, so a change to the key table has to be
// repeated here.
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
    // Joins the Latin-1 section and key names as Section/Key.
    for (const SettingsKeyName& k : settingsReadOrder())
        actual << QString::fromLatin1(k.section) + u'/' + QString::fromLatin1(k.key);
    EXPECT_EQ(actual, expected);
}

using SettingsSave = SettingsFolder;

// Both orders are checked against the hand list. Then a default Settings is saved into a new file,
// whose keys must follow the normal-mode order grouped by section.
TEST_F(SettingsSave, ANewFileHasTheSavingOrderWithVersionFirst) {
    EXPECT_EQ(names(settingsSaveOrder(false)), expectedSaveOrder(false));
    EXPECT_EQ(names(settingsSaveOrder(true)), expectedSaveOrder(true));
    Settings s;
    IniFile ini;
    // The file does not exist yet; the load still gives the IniFile the path that save writes to.
    ini.load(file("new.ini"));
    ASSERT_TRUE(s.save(ini, false));
    EXPECT_EQ(keysInFile(readFile(file("new.ini"))), asFileLayout(expectedSaveOrder(false)));
}

// The sample is loaded from the full sample text, saved, loaded again and saved a second time. The
// snapshots must agree and the two files must match byte for byte. The last check rules out a load
// that dropped everything to defaults, which would also round-trip.
TEST_F(SettingsSave, RoundTripGivesTheSameText) {
    Settings sample;
    ASSERT_TRUE(sample.load(iniWith(fullSampleIni())));
    IniFile first;
    first.load(file("first.ini"));
    ASSERT_TRUE(sample.save(first, false));

    Settings again;
    ASSERT_TRUE(again.load(iniWith(readFile(file("first.ini")), QStringLiteral("copy.ini"))));
    EXPECT_EQ(again.snapshot(false), sample.snapshot(false));
    IniFile second;
    second.load(file("second.ini"));
    ASSERT_TRUE(again.save(second, false));
    EXPECT_EQ(readFile(file("second.ini")), readFile(file("first.ini")));
    // Every value of the sample differs from its default, so nothing was
    // dropped on the way.
    EXPECT_NE(sample.snapshot(false), Settings().snapshot(false));
}

// The save updates values in place. The comment and the first four keys keep their positions,
// Pitch 150 replaces 100 where it stood, and there is only one Version line. In controlled mode
// TState keeps its old 1, although st.TxtTaskState is "0".
TEST_F(SettingsSave, AnExistingFileKeepsItsOtherKeysAndItsOrder) {
    const QString path = file("old.ini");
    writeFile(path,
              "; written by hand\n"
              "[Tool]\nEncodeType=1\n"
              "[Setting]\nPitch=100\nMyOwnKey=kept\nFileName=/old.mp3\n"
              "[KOVA]\nVersion=100\n"
              "[StartUp]\nTState=1\n");
    IniFile ini;
    ASSERT_EQ(ini.load(path), IniFile::LoadResult::Loaded);
    Settings s;
    s.setNumber(Key::Pitch, 150);
    // TState is set through its panel-state field. Only the save outside controlled mode writes
    // it.
    s.st.TxtTaskState = QStringLiteral("0");
    ASSERT_TRUE(s.save(ini, true /*controlled: TState stays*/));

    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.startsWith("; written by hand\n")) << text.constData();
    const QStringList keys = keysInFile(text);
    EXPECT_EQ(keys.mid(0, 4),
              (QStringList{"Tool/EncodeType", "Setting/Pitch", "Setting/MyOwnKey", "Setting/FileName"}));
    IniFile back;
    back.load(path);
    EXPECT_EQ(back.value("KOVA", "Version"), QStringLiteral("201RSX"));
    EXPECT_EQ(back.value("Setting", "Pitch"), QStringLiteral("150"));
    EXPECT_EQ(back.value("Setting", "MyOwnKey"), QStringLiteral("kept"));
    EXPECT_EQ(back.value("StartUp", "TState"), QStringLiteral("1"));
    EXPECT_EQ(keys.count("KOVA/Version"), 1);

    // Outside controlled mode TState is written.
    ini.load(path);
    ASSERT_TRUE(s.save(ini, false));
    back.load(path);
    EXPECT_EQ(back.value("StartUp", "TState"), QStringLiteral("0"));
}

// A KOVA.ini whose Version differs is copied to KOVA.ini.bak before it is replaced, overwriting
// any older backup. A second save, over a file that now has the current version, leaves that
// backup as it was.
TEST_F(SettingsSave, AFileOfAnotherVersionIsKeptAsABackup) {
    const QByteArray old = "[KOVA]\nVersion=100\n[Setting]\nPitch=250\n";
    writeFile(file("KOVA.ini"), old);
    writeFile(file("KOVA.ini.bak"), "an older backup");
    Settings s;
    ASSERT_TRUE(s.saveFile(false));
    EXPECT_EQ(readFile(file("KOVA.ini.bak")), old);
    EXPECT_EQ(GetIni("KOVA", "Version"), QStringLiteral("201RSX"));
    // Our own version is not backed up.
    ASSERT_TRUE(s.saveFile(false));
    EXPECT_EQ(readFile(file("KOVA.ini.bak")), old);
}

// PutIni writes, between two saves, a key that no Settings key covers. saveFile must merge into
// the file on disk, so that key survives.
TEST_F(SettingsSave, AnotherWindowsKeySurvivesTheSave) {
    Settings s;
    ASSERT_TRUE(s.saveFile(false));
    ASSERT_TRUE(PutIni("Tool", "EncodeType", "1"));
    ASSERT_TRUE(s.saveFile(false));
    EXPECT_EQ(GetIni("Tool", "EncodeType"), QStringLiteral("1"));
}

TEST_F(SettingsSave, AFileThatCannotBeReadIsNotReplaced) {
    // A folder where the file should be: unreadable as a file, so no save.
    ASSERT_TRUE(QDir(folder()).mkdir("KOVA.ini"));
    Settings s;
    EXPECT_FALSE(s.saveFile(false));
    EXPECT_TRUE(QFileInfo(file("KOVA.ini")).isDir());
    // An IniFile never loaded has no path, so save fails.
    IniFile noPath;
    EXPECT_FALSE(s.save(noPath, false));
}

}  // namespace
