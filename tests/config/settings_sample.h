// Shared by the settings file tests: a temporary program folder and a record
// in which every member differs from its default.
#pragma once

#include "config/ini.h"
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kova::config::test {

// Each test gets an empty program folder of its own.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        setIniFolderOverride(m_dir.path());
    }
    void TearDown() override { setIniFolderOverride({}); }

    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // An IniFile loaded from `bytes`, written to `name` first.
    IniFile iniWith(const QByteArray& bytes, const QString& name = QStringLiteral("case.ini")) {
        writeFile(file(name), bytes);
        IniFile ini;
        EXPECT_EQ(ini.load(file(name)), IniFile::LoadResult::Loaded);
        return ini;
    }

private:
    QTemporaryDir m_dir;
};

inline StoredSettings fullSample() {
    StoredSettings s;
    s.Top = 1500;
    s.Left = 1234.5;
    s.Op = 1;
    s.FileName = QStringLiteral("/home/user/音楽/曲 1.mp3");
    s.FileVolume = 1;
    s.VolumeType = 1;
    s.MainVolume = 35;
    s.LVolume = 20;
    s.RVolume = 40;
    s.Pitch = 150;
    s.Repeat = 1;
    s.FadeIn = 1;
    s.FadeOut = 1;
    s.SetWin = 2800;
    s.Window = 1;
    s.EQ = {-128, -64, -12, 0, 1, 12, 64, 100, 127, 128};
    s.EQUse = 1;
    s.AutoTag = 1;
    s.ShoutCut = 1;
    s.PgmErrorCut = 1;
    s.TAG2AutoCut = 1;
    s.FileTAG = 1;
    s.TimeFlag = 2;
    s.Spectrum = 3;
    s.MainPanel = 1;
    s.AllFrame = 1;
    s.QuickSeek = 1;
    s.PanelRock = 1;
    s.SendName = 1;
    s.SoftVolume = 1;
    s.StateModeS = true;
    s.ProgramTagEdit = 1;
    s.SpectFFT = 3;
    s.FolderPgm = QStringLiteral("/home/user/音楽/");
    s.M3uListPgm = QStringLiteral("/home/user/list.m3u");
    s.Skin = QStringLiteral("blue.kvs");
    s.SkinPath = QStringLiteral("/home/user/skins/");
    s.NetPath = QStringLiteral("/mnt/share/");
    s.VEMode = QStringLiteral("1");
    s.OffTHH = QStringLiteral("23");
    s.OffTNN = QStringLiteral("05");
    s.OffTSS = QStringLiteral("00");
    s.Sampling = 1;
    s.Flame = 24000;
    s.Channel = 1;
    s.InFlame = 30;
    s.OutFlame = 20;
    s.InSleep = 5;
    s.OutSleep = 2;
    s.ViewMode = 1;
    s.ViewFlame = 50;
    for (int i = 0; i < kHistoryCount; ++i) s.History << QStringLiteral("/music/履歴 %1.mp3").arg(i + 1);
    s.LyricsUse = 1;
    s.Lyrics3Priority = 1;
    s.KaraokeTag = 1;
    s.LyricsFolder = QStringLiteral("1");
    s.LyricsFilePlace = QStringLiteral("/home/user/歌詞/");
    s.AtTag = QStringLiteral("1");
    s.AutoOpenClose = 1;
    s.WinampTimer = 1;
    s.Docking = 1;
    s.TState = 1;
    s.Task = 1;
    s.App1 = QStringLiteral("/usr/bin/audacity");
    s.EncodePlugin = QStringLiteral("/usr/bin/lame");
    return s;
}

}  // namespace kova::config::test
