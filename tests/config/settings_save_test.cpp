// Writing KOVA.ini: the saving order, the text of each kind of value, what
// stays of an existing file, and the trip through a load and a second save.
#include "config/settings_file.h"
#include "settings_sample.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace kova::config;
using kova::config::test::fullSample;
using kova::config::test::SettingsFolder;

namespace {

// The exit save's order as "Section/Key", written out independently of the
// table in settings_file.cpp.
QStringList expectedSaveOrder(bool controlledMode) {
    // The fixed head of the save order is Version, Op, both positions and Task. In controlled mode
    // TState is left out, so a TState line already in the file keeps its old value.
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
    // The save writes ten history keys, 01 to 10. The count is a literal here, where the
    // read-order test uses kHistoryCount.
    for (int i = 1; i <= 10; ++i) keys << QStringLiteral("History/%1").arg(i, 2, 10, QLatin1Char('0'));
    // EQUse is saved after OutOption, apart from the other Setting keys, and just before the ten
    // bands EQ0 to EQ9.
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
    // Sections are taken in order of first use. For the save order that gives KOVA, Setting,
    // Position, StartUp, History, OutOption, Config, Lyrics.
    QStringList sections;
    for (const QString& k : order) {
        const QString section = k.section(u'/', 0, 0);
        if (!sections.contains(section)) sections << section;
    }
    // Each section lists all its keys together. So Setting/EQUse, saved after
    // OutOption/EncodePlugin, lands in the Setting block after StateModeS and ahead of Position.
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
    // Only lines with '=' that do not start with ';' count as keys. A header sets the section for
    // the lines after it, and a key before any header gets an empty section, giving "/Key".
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(u'=') && !line.startsWith(u';'))
            keys << section + u'/' + line.section(u'=', 0, 0);
    }
    return keys;
}

// Joins each SettingsKeyName into Section/Key to compare a table with a hand-written order.
QStringList names(const std::vector<SettingsKeyName>& order) {
    QStringList list;
    for (const auto& k : order) list << QString::fromLatin1(k.section) + u'/' + QString::fromLatin1(k.key);
    return list;
}

using SettingsSave = SettingsFolder;

// Both modes are checked twice: the table against the hand-written order, then a save into a file
// that does not exist against the same order grouped by section. The load must report Missing
// first, so the save creates a file rather than merging into one.
TEST_F(SettingsSave, ANewFileHasTheSavingOrderWithVersionFirst) {
    for (bool controlled : {false, true}) {
        SCOPED_TRACE(controlled ? "controlled mode" : "normal mode");
        EXPECT_EQ(names(settingsSaveOrder(controlled)), expectedSaveOrder(controlled));

        const QString path = file(controlled ? "controlled.ini" : "normal.ini");
        IniFile ini;
        ASSERT_EQ(ini.load(path), IniFile::LoadResult::Missing);
        ASSERT_TRUE(saveSettings(ini, fullSample(), controlled));

        const QByteArray text = readFile(path);
        // Version must be the very first pair, not merely present. Only 40 bytes are printed on
        // failure.
        ASSERT_TRUE(text.startsWith("[KOVA]\nVersion=201RSX\n")) << text.left(40).constData();
        EXPECT_EQ(keysInFile(text), asFileLayout(expectedSaveOrder(controlled)));
    }
}

// One save, read back through IniFile, checks the text of each kind of value. Singles use the
// shortest form, whole numbers signed decimal and booleans True or False; paths are UTF-8 and
// history keys zero-padded. Top and SetWin are overridden to cover a negative single and a whole
// one.
TEST_F(SettingsSave, EachKindOfValueIsWrittenAsText) {
    StoredSettings s = fullSample();
    s.Top = -150;
    s.SetWin = 2250;
    IniFile ini;
    // The load result is ignored because the file does not exist yet. The IniFile still keeps the
    // path that saveSettings writes to.
    ini.load(file("kinds.ini"));
    ASSERT_TRUE(saveSettings(ini, s, false));

    IniFile back;
    ASSERT_EQ(back.load(file("kinds.ini")), IniFile::LoadResult::Loaded);
    const struct {
        const char* section;
        const char* key;
        QString text;
    } cases[] = {
        {"KOVA", "Version", "201RSX"},
        {"Position", "Top", "-150"},
        {"Position", "Left", "1234.5"},
        {"Setting", "SetWin", "2250"},
        {"Setting", "EQ0", "-128"},
        {"Setting", "EQ9", "128"},
        {"Setting", "Flame", ""},  // Flame lives in Config
        {"Config", "Flame", "24000"},
        {"Setting", "StateModeS", "True"},
        {"Setting", "FileName", QStringLiteral("/home/user/音楽/曲 1.mp3")},
        {"History", "01", QStringLiteral("/music/履歴 1.mp3")},
        {"History", "10", QStringLiteral("/music/履歴 10.mp3")},
        {"Setting", "OffTNN", "05"},
        {"OutOption", "EncodePlugin", "/usr/bin/lame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // A key that is not in the file reads back as an empty string, which is how the
        // Setting/Flame row proves Flame was not written under Setting.
        EXPECT_EQ(back.value(c.section, c.key), c.text);
    }
    // Texts are written as UTF-8.
    EXPECT_TRUE(readFile(file("kinds.ini")).contains("Skin=blue.kvs\n"));
    // The expected bytes are the UTF-8 encoding of the text, so a save in any other encoding would
    // not contain them.
    EXPECT_TRUE(readFile(file("kinds.ini")).contains(QStringLiteral("曲 1.mp3").toUtf8()));

    s.StateModeS = false;
    // A history shorter than the save count still fills every slot: 02 onward are written empty.
    // The entries from the previous save are overwritten, not left behind.
    s.History = {QStringLiteral("/only.mp3")};  // short list: the rest are empty
    // The same IniFile object is reloaded, so the second save merges into the file as last
    // written.
    ini.load(file("kinds.ini"));
    ASSERT_TRUE(saveSettings(ini, s, false));
    back.load(file("kinds.ini"));
    EXPECT_EQ(back.value("Setting", "StateModeS"), QStringLiteral("False"));
    EXPECT_EQ(back.value("History", "01"), QStringLiteral("/only.mp3"));
    EXPECT_TRUE(back.contains("History", "02"));
    EXPECT_EQ(back.value("History", "02"), QString());
}

// Save, load, apply into a default record, then save again. The applied record must equal the
// sample, and the second file must match the first byte for byte, so no value loses precision or
// changes form on the way.
TEST_F(SettingsSave, RoundTripGivesTheSameText) {
    const StoredSettings sample = fullSample();
    IniFile first;
    first.load(file("first.ini"));
    ASSERT_TRUE(saveSettings(first, sample, false));

    IniFile loadedFile;
    ASSERT_EQ(loadedFile.load(file("first.ini")), IniFile::LoadResult::Loaded);
    const LoadedSettings loaded = loadSettings(loadedFile);
    ASSERT_TRUE(loaded.versionOk);
    StoredSettings again;
    applyLoaded(loaded, again);
    EXPECT_EQ(again, sample);

    IniFile second;
    second.load(file("second.ini"));
    ASSERT_TRUE(saveSettings(second, again, false));
    EXPECT_EQ(readFile(file("second.ini")), readFile(file("first.ini")));
    EXPECT_EQ(keysInFile(readFile(file("second.ini"))), asFileLayout(expectedSaveOrder(false)));
}

// The old file has a comment, an unknown section, an unknown key and sections in a foreign order.
// The save must update values in place: the comment and the first four keys keep their positions,
// and Version is replaced, not added twice. In controlled mode TState keeps its old 1 even though
// s.TState is 0.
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
    StoredSettings s = fullSample();
    s.TState = 0;
    ASSERT_TRUE(saveSettings(ini, s, true /*controlled: TState stays*/));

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
    // Task was not in the old file, so this shows that a missing key is added.
    EXPECT_EQ(back.value("StartUp", "Task"), QStringLiteral("1"));
    EXPECT_EQ(keys.count("KOVA/Version"), 1);

    // Outside controlled mode TState is written.
    ini.load(path);
    ASSERT_TRUE(saveSettings(ini, s, false));
    back.load(path);
    EXPECT_EQ(back.value("StartUp", "TState"), QStringLiteral("0"));
}

// saveSettingsFile and loadSettingsFile work on KOVA.ini in the program folder set by the fixture.
TEST_F(SettingsSave, FileFunctionsUseTheProgramFolder) {
    ASSERT_TRUE(saveSettingsFile(fullSample(), false));
    EXPECT_TRUE(QFile::exists(file("KOVA.ini")));
    const LoadedSettings l = loadSettingsFile();
    ASSERT_TRUE(l.versionOk);
    StoredSettings s;
    applyLoaded(l, s);
    EXPECT_EQ(s, fullSample());

    // Another window's key written between load and save survives.
    ASSERT_TRUE(PutIni("Tool", "EncodeType", "1"));
    ASSERT_TRUE(saveSettingsFile(s, false));
    EXPECT_EQ(GetIni("Tool", "EncodeType"), QStringLiteral("1"));
}

TEST_F(SettingsSave, AFileThatCannotBeReadIsNotReplaced) {
    // A folder where the file should be: unreadable as a file, so no save.
    ASSERT_TRUE(QDir(folder()).mkdir("KOVA.ini"));
    EXPECT_FALSE(saveSettingsFile(fullSample(), false));
    EXPECT_TRUE(QFileInfo(file("KOVA.ini")).isDir());
    EXPECT_EQ(loadSettingsFile(), LoadedSettings{});

    // An IniFile that was never loaded has no path, so saving it fails rather than writing
    // anywhere.
    IniFile noPath;
    EXPECT_FALSE(saveSettings(noPath, fullSample(), false));
}

}  // namespace
