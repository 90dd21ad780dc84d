// Form6, the settings window ("KOVA-Config Mode"): five pages shown one at a
// time, each with its own OK that applies exactly that page. The window
// edits the live state of the core (settings, player, sound state, effect
// link); what belongs to other windows (the panels, the tray, the skin and
// lyrics windows) it asks for through the hooks the program sets.
//
// Loaded afresh each time it opens: the status lines start over. Modal;
// deleted when closed. GUI thread only.
#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QMenu;

namespace kova::config {
class Settings;
}
namespace kova::player {
class Player;
}
namespace kova::sound {
class SoundState;
}
namespace kova::effect {
class VeLink;
}

namespace kova::settings {

struct Form6Core {
    config::Settings& settings;
    player::Player& player;
    sound::SoundState& sound;
    effect::VeLink& effect;
};

// What the window asks of the rest of the program. Unset hooks do nothing.
struct Form6Hooks {
    // A message box: a warning (true) or information (false).
    std::function<void(bool warning, const QString& text)> showMessage;
    // The tray: its icon put in place (true) or removed, and its entry
    // "メインパネルを開く(&O)..." enabled or disabled.
    std::function<void(bool shown)> setTrayIcon;
    std::function<void(bool enabled)> setOpenMainPanelEnabled;
    // Whether either panel is visible (closing puts the tray icon in place
    // when neither is).
    std::function<bool()> panelsVisible;
    // "TxtTask" took its new value: the panels hide into the tray or come back.
    std::function<void()> applyTrayMode;
    // The view: switched off or on, and its interval in milliseconds.
    std::function<void(bool off)> setViewOff;
    std::function<int()> viewInterval;
    std::function<void(int ms)> setViewInterval;
    std::function<void(bool on)> setAlwaysOnTop;
    // The main panel's clock place shows the power-off countdown (true) or
    // the clock.
    std::function<void(bool countdown)> showCountdown;
    // The main panel's channel label.
    std::function<void(const QString& text)> showChannels;
    // Page 3: the current skin's name, and "Change" (the skin window).
    std::function<QString()> skinName;
    std::function<void()> changeSkin;
    // Page 5: the lyrics folder window, the Lyrics3 editor, and what the
    // lyrics page's OK does to the lyrics windows.
    std::function<void()> openLyricsFolder;
    std::function<void()> openLyrics3Editor;
    std::function<void()> applyLyrics;
    // The file dialog of the extension frame; empty when cancelled.
    std::function<QString(const QString& caption)> chooseProgram;
    // The desktop's sound settings; false when none could be started.
    std::function<bool()> openSoundSettings;
};

class Form6 : public QDialog {
    Q_OBJECT

public:
    Form6(const Form6Core& core, Form6Hooks hooks, QWidget* parent = nullptr);
    ~Form6() override;

    static constexpr int kPageCount = 5;
    static const QStringList& pageNames();
    int page() const;  // 0..4
    void showPage(int index);

    // ---- page selection
    QComboBox* CbSelect;
    QPushButton *btUpPage, *btDownPage, *Command2;
    QStackedWidget* pages;
    QLabel *LbSound, *Lb1, *Lb2, *Lb3, *LbLyrics;

    // ---- page 1: sound quality (Frame1) and extensions (Frame3)
    QGroupBox *Frame1, *Frame3;
    QPushButton *btWav, *btMulti;
    QLineEdit *txtSam, *txtFre, *txtInFlame, *txtOutFlame, *txtInSleep, *txtOutSleep;
    QRadioButton *Option1, *Option2;
    QPushButton *btFlLow, *btFlNormal, *btFlHi, *Command1, *btNormal;
    QCheckBox* ChkVE;
    QLineEdit *LstApSel, *TxtEncPlugin;
    QPushButton *CmdApOpen, *CmdEncName, *CmdApChoose, *CmdEncChoose;
    QString txtChan;  // the channel choice: "0" Option1, "1" Option2

    // ---- page 2 (Frame2)
    QGroupBox* Frame2;
    QCheckBox *ChSave, *ChTask, *ChTaskState, *ChFront, *ChAutoTag, *ChShoutCut, *ChPgmError, *ChTagV2, *ChFileTag,
        *ChView, *ChPowOff, *ChNoSDown;
    QScrollBar* scTimeView;
    QLineEdit* TxtView;
    QLabel* LbTVDef;
    QLineEdit *TxtTimeHH, *TxtTimeNN, *TxtTimeSS;
    QPushButton *PulSleep, *Command3;
    QMenu* btSleepPul;

    // ---- page 3 (Frame4)
    QGroupBox* Frame4;
    QCheckBox *ChFrameLoad, *ChQuickSeek, *ChTagOutput, *ChSoftVol, *ChOFileName;
    QButtonGroup* OpWaveFFT;
    QLabel *LbSkinName, *lbDeviceInfo;
    QPushButton *Command5, *btMixerInfo, *Command4;
    int fftChoice = 1;

    // ---- page 4 (Frame6)
    QGroupBox* Frame6;
    QCheckBox *ChkFileVol, *ChkLRVol, *ChkPrgTagipt, *ChkStartUp;
    QRadioButton *OpTimeNormal, *OpTimeFlame, *OpTimeSample;
    QPushButton* Command7;

    // ---- page 5 (Frame5)
    QGroupBox* Frame5;
    QCheckBox *ChkUseLyrics, *ChkLyrics3, *ChkNoKaraoke, *ChkAutoOpen, *ChkWinamp, *ChkAtTag, *ChkDocing, *ChkScreen;
    QRadioButton *OpNormalFold, *OpDifferentFold;
    QLineEdit* TxtDifferentPath;
    QPushButton *btLyricsFolder, *btLyrics3input, *Command6;

    // ---- behaviour (what the buttons run)
    void Command1_Click();  // OK of page 1
    void Command3_Click();  // OK of page 2
    void Command4_Click();  // OK of page 3
    void Command7_Click();  // OK of page 4
    void Command6_Click();  // OK of page 5
    void ChkVE_Click();
    void ChPowOff_Click();
    void ChTaskState_Click();
    void ChkUseLyrics_Click();
    void powerOffPreset(int index);  // one entry of the preset menu
    void CmdApOpen_Click();
    void CmdEncName_Click();
    // Sets the sound page's boxes to the "default" values.
    void btNormal_Click();

    static const QString kNotChanged[5];
    static const QString kChanged[5];

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildSoundPage();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    void connectSoundPage();
    void connectPlayerPages();
    void connectLyricsPage();
    void loadSoundPage();
    void loadPlayerPages();
    void loadLyricsPage();
    void setTimeBoxesEnabled(bool on);
    void setFolderBoxEnabled(bool on);
    void warn(const QString& text);
    void inform(const QString& text);

    Form6Core m_core;
    Form6Hooks m_hooks;
    bool m_closing = false;
};

}  // namespace kova::settings
