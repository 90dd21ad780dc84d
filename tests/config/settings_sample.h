// Shared by the settings file tests: a temporary program folder and a record
// in which every member differs from its default.
#pragma once

#include "config/ini.h"
#include "config/settings.h"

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

// A settings file in which every key holds a value other than its initial one.
inline QByteArray fullSampleIni() {
    QByteArray t =
        "[KOVA]\nVersion=201RSX\n"
        "[Position]\nTop=1500\nLeft=1234.5\n"
        "[Setting]\nOp=1\nFileName=/home/user/音楽/曲 1.mp3\nFileVolume=1\nVolumeType=1\n"
        "MainVolume=35\nLVolume=20\nRVolume=40\nPitch=150\nRepeat=1\nFadeIn=1\nFadeOut=1\n"
        "SetWin=3140\nWindow=1\nEQ0=-128\nEQ1=-64\nEQ2=-12\nEQ3=3\nEQ4=1\nEQ5=12\nEQ6=64\n"
        "EQ7=100\nEQ8=127\nEQ9=128\nEQUse=0\nAutoTag=1\nShoutCut=1\nPgmErrorCut=1\n"
        "TAG2AutoCut=1\nFileTAG=1\nTimeFlag=2\nSpectrum=3\nMainPanel=1\nAllFrame=1\nQuickSeek=0\n"
        "PanelRock=1\nSendName=1\nSoftVolume=1\nStateModeS=False\nProgramTagEdit=0\nSpectFFT=3\n"
        "FolderPgm=/home/user/音楽/\nM3uListPgm=/home/user/list.m3u\nSkin=blue.kvs\n"
        "SkinPath=/home/user/skins/\nNetPath=/mnt/share/\nVEMode=1\nOffTHH=23\nOffTNN=05\n"
        "OffTSS=01\n"
        "[Config]\nSampling=1\nFlame=22050\nChannel=1\nInFlame=31\nOutFlame=21\nInSleep=6\n"
        "OutSleep=2\nViewMode=1\nViewFlame=50\n"
        "[Lyrics]\nLyricsUse=1\nLyrics3Priority=1\nKaraokeTag=1\nLyricsFolder=1\n"
        "LyricsFilePlace=/home/user/歌詞/\nAtTag=1\nAutoOpenClose=1\nWinampTimer=1\nDocking=1\n"
        "[StartUp]\nTState=1\nTask=1\n"
        "[OutOption]\nApp1=/usr/bin/audacity\nEncodePlugin=/usr/bin/lame\n"
        "[History]\n";
    for (int i = 1; i <= kHistoryCount; ++i)
        t += QStringLiteral("%1=/music/履歴 %2.mp3\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
    return t;
}

}  // namespace kova::config::test
