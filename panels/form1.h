// Form1, the main panel: a borderless window with the player's controls.
// It shows the state of the core (player, sound state, settings) and
// forwards the user's input to the core or to the actions of the registry;
// it owns no operation of its own beyond its looks.
//
// The controls and their events are here and in panels/form1.cpp; the view
// (oscilloscope, spectrum, memory meter) is in sound/form1_view.cpp, the
// sound controls in sound/form1_sound_controls.cpp and the clock in
// player/form1_clock.cpp. GUI thread only.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "config/settings.h"
#include "config/twips.h"
#include "player/power_off.h"
#include "sound/wave_view.h"

class QCheckBox;
class QFrame;
class QListView;

namespace kova::platform {
class clsMemInfo;
}
namespace kova::player {
class Player;
}
namespace kova::playlist {
class ProgramList;
}
namespace kova::sound {
class SoundState;
class WaveCanvas;
}  // namespace kova::sound

namespace kova::panels {

class ActionRegistry;
class ImageButton;
class VolumeBar;
class TitleArea;

// The core objects a panel shows and forwards to.
struct PanelCore {
    config::Settings& settings;
    player::Player& player;
    sound::SoundState& sound;
    ActionRegistry& actions;
    playlist::ProgramList& list;
};

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(const PanelCore& core, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up: the places, the view and the bars as the settings say.
    void applySettings();
    // Puts the panel's place and height into the settings ("Top", "Left",
    // "SetWin"), in twips.
    void storeGeometry();

    // ---- what the panel's own actions do
    void btset_Click();        // opens or closes the settings row
    void Wave1_Click();        // to the oscilloscope
    void Wave2_Click();        // to the spectrum
    void btMem_Click();        // the memory meter over the running view
    void nextView();           // the view after the one shown
    void toggleTimeDisplay();  // the clock or the power-off countdown
    // The view switch of the settings: off hides picWaveFrm, stops TimeView
    // and hides the shade panel's level lines; on shows and starts them.
    void setViewOff(bool off);
    void TimeNow_Timer();
    // The track and artist labels from the current file's tag (or its file
    // title), after each open and each tag write.
    void showTrackNames(const QString& artist, const QString& track);
    // One frame of the view; stops the view timer once nothing plays and
    // the picture has come to rest.
    void TimeView_Timer();
    // The memory meter's text, from /proc/meminfo (read only while shown).
    void showMemoryUse();
    sound::WaveCanvas* waveCanvas() const;  // picWave
    // A skin's background picture, drawn at its natural size from the
    // top-left corner over the window's background colour; a null picture
    // brings back the built-in face.
    void setSkinPicture(const QPixmap& picture);
    const QPixmap& skinPicture() const { return m_skinPicture; }
    const sound::SpectrumBars& spectrumBars() const { return m_spectrumBars; }
    int WaveMode = 1;  // 1 oscilloscope, 4 spectrum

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
    QListView *MP3List, *Mp3Folder;  // views of the program list
    QTimer TimeNow, TimeView;

    static constexpr int kHeightTwips = 2250;      // settings row closed
    static constexpr int kTallHeightTwips = 3140;  // settings row open
    static constexpr int kWidthTwips = 4380;
    static constexpr int kListWidthTwips = 7185;  // the list area shown

    // ---- the list area (playlist/form1_list_area.cpp)
    // Sizes the list and places its buttons for the panel's height.
    void PgmWindow();
    // Widens the panel to show the list area, kept on screen; or narrows
    // it, back to where it was before a move.
    void showListArea(bool shown);
    bool listAreaShown() const;

signals:
    // Right-click on the panel face: the main popup menu.
    void mainMenuRequested(const QPoint& globalPos);
    void filesDropped(const QStringList& paths);
    // The view tick moved the level lines (twips), or the view switch showed
    // or hid them.
    void levelLinesChanged(int leftTwips, int rightTwips, bool visible);
    // The power-off time has come: quit only, or shut the machine down.
    void powerOffReached(bool quitOnly);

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
    void connectPlayer();
    void connectSoundControls();
    void showVolume();
    void setUpView();
    void applySpectrumSetting();
    void resetView();
    void faceMousePress(Qt::MouseButton button, const QPoint& globalPos);
    void showStream();
    void showState(int state);
    void showPosition(int sec);
    void errorDisplay(const QString& reason);
    void connectListArea();
    void showProgramMode(int mode);  // a ProgramList::Mode
    void showCurrentEntry(int row);
    void onSeekChange(int value);

    PanelCore m_core;
    config::Settings& m_settings;
    std::unique_ptr<platform::clsMemInfo> m_memInfo;
    player::PowerOffTrigger m_powerOff;
    QString m_powerOffTarget;  // the lbTimer text the trigger is armed for
    bool m_seekFromPoll = false;
    bool m_volumeGuard = false;
    QTimer m_retClick;  // tells a click of btRet from a double click
    sound::SpectrumBars m_spectrumBars;
    QPixmap m_skinPicture;
};

}  // namespace kova::panels
