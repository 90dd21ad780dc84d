// Form1, the main panel: a borderless window with the player's controls, the
// shared panel state and the operations every other window calls.
//
// The operations are grouped by what they do, each group in its own source
// file: playback (player/form1_playback.cpp), the clocks
// (player/form1_clock.cpp), volume (sound/form1_volume.cpp), movement
// (panels/form1_move.cpp), loading and saving the settings
// (config/form1_settings.cpp) and start-up (app/form1_startup.cpp).
// Everything runs on the user-interface thread.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "config/panel_state.h"
#include "config/settings_file.h"
#include "config/player_flags.h"
#include "engine/vbmp3.h"
#include "panels/key_table.h"
#include "panels/menu_state.h"
#include "player/power_off.h"
#include "sound/wave_view.h"

class QCheckBox;
class QFrame;
class QListWidget;

namespace kova::platform {
class clsMemInfo;
}
namespace kova::player {
class Form3;
}

namespace kova::sound {
class WaveCanvas;
class frmGE;
}  // namespace kova::sound

namespace kova::panels {

class ImageButton;
class VolumeBar;
class TitleArea;
class Form8;

// What the shade panel shows of the player; the shade panel mirrors these.
struct ShadeTexts {
    QString Sdiswin;  // file label
    QString caption = QStringLiteral("KOVA PLAYER");
    QString titleTip = QStringLiteral("KOVA PLAYER");
    QString lbStateS = QStringLiteral("OFF");
    QString lbPlaytimeS;
};

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // ---- shared state
    config::PanelState st;
    config::PlayerFlags flags;
    MenuState menus;
    ShadeTexts shade;
    OpenInfo openInfo{};  // of the current file
    QString form3Caption = QStringLiteral("File Select(Audio file)");

    // ---- start-up and shutdown
    // Start-up steps 6 to 18 (the instance check, the early pass and the
    // startup screen ran before the window existed). False when the engine
    // could not start (the message has been shown; the caller ends).
    bool startUp(const QStringList& arguments, const QString& workingFolder);
    // Runs the forwarded command line of a second start.
    void receiveForwarded(const QStringList& arguments, const QString& workingFolder);
    // The end button's Click: save and end the process.
    void end_Click();
    // Stops playback, saves the file's volume and the settings. Each step
    // stands alone: a failing step never keeps the file from being written.
    void SavKOVAini();
    void KOVAini();
    // Replaced by tests: how the process ends after saving, and how a
    // message box is shown (modal by default).
    std::function<void()> quitApplication;
    // Whether the tray owner shows its icon (the panels may then hide into
    // it); unset means no tray icon.
    std::function<bool()> trayIconShown;
    std::function<void(QMessageBox::Icon, const QString& title, const QString& text)> showMessage;

    // ---- playback
    int getState();
    void Opendata();
    void NormalOpen(bool fromHistory = false);
    void EnPlay();
    void btplay_Click();
    void btstop_Click();
    void btPause_Click();
    void bteject_Click();
    void btRet_Click();
    void btRet_DblClick();
    void PreviousEntry();

    // ---- file selection and history (player/form3.cpp)
    // The file-selection window, made on first use and kept (hidden) while
    // the panel lives; its menu holds the file history.
    player::Form3& form3();
    // Records a file as the newest history entry.
    void recordHistory(const QString& path);
    // Sets the window's caption (kept in form3Caption too).
    void setForm3Caption(const QString& text);

    // ---- clocks
    void TimeNow_Timer();
    void Timer_Timer();

    // ---- volume
    void scVol_Change();
    void MainVol_Change();
    void MuteMode();
    void btmute_Click();
    void VolSave();
    void LoadVol();
    void setCommonVolume(bool on);

    // ---- movement
    void btScr_Click();
    void ChgMoveScr();
    void btMin_Click();
    void LockPanelsToWorkArea();
    void setAlwaysOnTop(bool on);
    void dropFiles(const QStringList& paths);

    // ---- fades, pitch, speed, repeat (sound/form1_sound_controls.cpp)
    void FadeInOn();
    void FadeInOff();
    void FadeOutOn();
    void FadeOutOff();
    void RepeatOn();
    void RepeatOff();
    void chkFadeIn_Click();
    void chkFadeOut_Click();
    void chrepeat_Click();
    void cmdFadeOutNow_Click();
    void hscPitch_Change();
    void txtPitch_Click();
    void setSpeedStep(int step);  // cmdNomal 1, cmdx2 2, cmdx3 3

    // ---- shade panel, keys, settings row (panels/form1_shade.cpp, form1_keys.cpp)
    struct Form8Deleter {
        void operator()(Form8* f) const;
    };
    std::unique_ptr<Form8, Form8Deleter> form8;  // made with the panel, hidden
    PanelActions keyActions;                     // what each key of the panels' key table does
    void btTitle_DblClick();                     // switch to the shade panel
    bool shadeShown() const;
    // Start-up's last loading step: the shade panel's label mode, then the
    // switch to it when a remembered file, "Window" and "Task" say so.
    bool startInShadePanel();
    void cmdPanelMode(bool shadePanel);  // "/w" (true) and "/n" (false)
    bool stateModeS() const;             // "StateModeS": the shade panel shows its state label
    void setStateModeS(bool showState);
    void KeyDown(int virtualKey);
    void btset_Click();
    void btConfig_Click();
    static constexpr int kTallHeightTwips = 3140;  // with the settings row open

    // ---- spectrum view (shared with the view code)
    // The shade panel's level lines LineL and LineR: their end X in twips,
    // set by each view tick while the shade panel is shown, and whether they
    // are shown at all. levelLinesChanged() follows every change.
    int levelLineL = 240, levelLineR = 240;
    bool levelLinesVisible = true;

    // ---- spectrum view and equalizer (sound/form1_view.cpp, sound/form1_equalizer.cpp)
    void Wave1_Click();  // to the oscilloscope
    void Wave2_Click();  // to the spectrum
    void btMem_Click();  // the memory meter over the running view
    void TimeView_Timer();
    // The view switch of the settings: off hides picWaveFrm, stops TimeView
    // and hides the shade panel's level lines; on shows and starts them.
    void setViewOff(bool off);
    sound::WaveCanvas* waveCanvas() const;  // picWave
    const sound::SpectrumBars& spectrumBars() const { return m_spectrumBars; }
    int WaveMode = 1;    // 1 oscilloscope, 4 spectrum
    void btgEQ_Click();  // shows the equalizer window, or closes it
    // A pattern of the equalizer's popup by its menu index (the command
    // line's "/eqN" through sound::eqMenuIndexOfOption), without showing it.
    void GeqCmdLine(int menuIndex);
    void GeqCmdReload();                    // "/eqd": the equalizer window's "OK"
    sound::frmGE* frmGEWindow();            // loads it (hidden) when needed
    sound::frmGE* frmGELoaded() const;      // null when unloaded
    std::array<std::int32_t, 10> EqGain{};  // engine gains = -(slider values)
    int EqPresetNo = 0;

    // ---- controls (named as the panel names them)
    TitleArea* btTitle;
    ImageButton *btPgmOpA, *btPgmOpB, *btset, *about, *btMin, *end;
    ImageButton *btplay, *btstop, *btPause, *bteject, *btinfo, *btPgm, *btUnPgm;
    ImageButton *Wave1, *Wave2, *btMem, *btmute, *btScr;
    ImageButton *cmdConvert, *btgEQ, *cmdFadeOutNow, *cmdNomal, *cmdx2, *cmdx3, *btConfig;
    ImageButton *btPicPgm, *btSel, *btPgmDel, *btAdd, *btRet, *btNext, *btup, *btdown, *btPgmOpC;
    QLabel *lbState, *jikan, *TimJikan, *lbPlaytime, *lbTotalSec, *lbArtistName, *lbTrackName;
    QLabel *lbSamplingRate, *lbBitRate, *lbChannels, *lbspd, *Label5, *txtPitch, *Label6, *LblUseRatio;
    QWidget *VolBox, *picWaveFrm, *picWave, *SeekBox;
    VolumeBar *scLVol, *scRVol, *MainVol, *scSeek, *hscPitch;
    QFrame* lineCenter;
    QFrame* Line4;  // hidden while the settings row is open
    QCheckBox *chrepeat, *chkFadeIn, *chkFadeOut;
    QListWidget *MP3List, *Mp3Folder;
    QTimer TimeNow, Timer, TimeView;

    // Panel height with the settings row closed (and open).
    static constexpr int kHeightTwips = 2250;
    static constexpr int kWidthTwips = 4380;

signals:
    // The tray owner refreshes its icon (state picture, tool tip).
    void trayRefreshRequested();
    // Right-click on the panel face: the tray owner's main popup menu.
    void mainMenuRequested(const QPoint& globalPos);
    // Controlled mode: the tray owner removes its icon for good.
    void trayIconRemovalRequested();
    // The shade panel should take over (double click on the title).
    void shadeRequested();
    // Asked for after the state labels changed; the shade panel repaints.
    void shadeTextsChanged();
    // The view tick moved the shade panel's level lines, or the view switch
    // showed or hid them (levelLineL, levelLineR, levelLinesVisible).
    void levelLinesChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void buildControls();
    void connectControls();
    void faceMousePress(Qt::MouseButton button, const QPoint& globalPos);
    void errorDisplay();
    void fillStreamLabels();
    void setCaptions(const QString& text);
    void applyVolumeToEngine(int left, int right);
    void setPlaytimeLabels(const QString& text);
    void onSeekChange(int value);
    void connectSoundControls();
    void setUpShade();
    void setUpKeys();
    void CommandLineSplit(const QStringList& options);
    void cmdTrayOnly();        // "/h"
    void cmdControlledMode();  // "/d"

    static config::StoredSettings defaultStoredSettings();

    // Values of keys whose windows are not part of the panel (equalizer
    // bars, history, tool options ...): loaded and saved unchanged.
    config::StoredSettings m_stored = defaultStoredSettings();
    std::unique_ptr<platform::clsMemInfo> m_memInfo;
    player::PowerOffTrigger m_powerOff;
    QString m_powerOffTarget;  // the lbTimer text the trigger is armed for
    bool m_seekFromPoll = false;
    bool m_cmdLineFile = false;
    bool m_volumeGuard = false;
    QTimer m_retClick;  // tells a click of btRet from a double click
    // ---- spectrum view and equalizer
    void setUpView();             // the view buttons, timer and frame; btgEQ
    void applySpectrumSetting();  // "Spectrum" through the matching button
    void resetView();             // play starts on a clear picture
    void loadEqualizer();         // start-up: gains from m_stored, chkUse's click
    void storeEqualizer(config::StoredSettings& s) const;
    sound::SpectrumBars m_spectrumBars;
    QPointer<sound::frmGE> m_frmGE;
    player::Form3* m_form3 = nullptr;  // child of the panel, see form3()
};

// Twips to pixels on this panel (15 twips per pixel).
inline int tw(double twips) {
    return qRound(twips / 15.0);
}

}  // namespace kova::panels
