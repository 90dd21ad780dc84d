// The program: the core objects (settings, sound state, player, actions)
// and the windows, created and connected in one place. main() makes one and
// runs it; the tests make one in a temporary folder and drive it.
//
// GUI thread only.
#pragma once

#include <QDBusConnection>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "config/settings.h"
#include "effect/ve_link.h"
#include "lyrics/lyrics_service.h"
#include "panels/action_registry.h"
#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/panel_pair.h"
#include "player/player.h"
#include "playlist/program_list.h"
#include "sound/sound_state.h"
#include "sound/vol_data.h"
#include "tags/tag_service.h"
#include "tray/task_j.h"

namespace kova::player {
class Form3;
}
namespace kova::sound {
class frmGE;
}
namespace kova::playlist {
class ListPicker;
}
namespace kova::tray {
class FrmSend;
}
namespace kova::settings {
class Form6;
struct Form6Hooks;
}  // namespace kova::settings
namespace kova::lyrics {
class frmLyrics;
class frmLyrics2;
}  // namespace kova::lyrics
namespace kova::skin {
class frmSkinChg;
class PanelSkinner;
}  // namespace kova::skin
namespace kova::tags {
class Form4;
class Form5;
class frmTagInput;
class frmFileTag;
}  // namespace kova::tags
namespace kova::tools {
class Form2;
class frmHelp;
}  // namespace kova::tools
namespace kova::desktop {
class Mpris;
}

namespace kova::app {

class Program : public QObject {
    Q_OBJECT

public:
    Program();
    ~Program() override;

    config::Settings settings;
    sound::SoundState sound{settings};
    sound::VolData volumes;  // "KOVA.vol", loaded at start-up
    player::Player player{settings, sound, volumes};
    playlist::ProgramList list{settings, player, sound};
    panels::ActionRegistry actions;
    panels::Form1 form1{panels::PanelCore{settings, player, sound, actions, list}};
    panels::Form8 form8{panels::PanelCore{settings, player, sound, actions, list}};
    panels::PanelPair panels{form1, form8, settings, player.flags};
    // The tray icon and the popup menus.
    tray::TaskJ taskJ{tray::TrayParts{settings, player, actions, panels, form1, form8}};
    effect::VeLink effect{settings, player};
    // The current file's tags and information, and their automatic steps.
    tags::TagService tags{settings, player};
    lyrics::LyricsService lyrics{settings};

    // Replaced by tests: how the process ends after saving, and how a
    // message box is shown (modal by default).
    std::function<void()> quitApplication;
    std::function<void(QMessageBox::Icon, const QString& title, const QString& text)> showMessage;
    // Whether the panels may hide into the tray: the tray owner's icon is
    // up, unless a test says otherwise here.
    void setTrayIconShown(std::function<bool()> shown) { panels.trayIconShown = std::move(shown); }

    // Whether this start skipped the startup screen ("Op"); unset leaves
    // what the settings file says.
    std::optional<bool> startupScreenSkipped;

    // Start-up after the instance check and the startup screen: the engine,
    // the settings, the last file, the panel, then the command line. False
    // when the engine could not start (the message has been shown).
    bool startUp(const QStringList& arguments, const QString& workingFolder);
    // The command line a second start forwarded.
    void receiveForwarded(const QStringList& arguments, const QString& workingFolder);
    // The end button: save and end the process.
    void end_Click();
    // Stops playback, keeps the file's volume and saves the settings. Each
    // step stands alone: a failing step never keeps the file from being
    // written.
    void SavKOVAini();
    // The options of a command line, in order.
    void CommandLineSplit(const QStringList& options);
    // Files dropped on a panel: one plays, several start a program list.
    void dropFiles(const QStringList& paths);
    bool ended() const { return player.flags.ShutdownPhase == config::PlayerFlags::kShutdownSaving; }

    // ---- windows made when first wanted
    player::Form3& form3();
    sound::frmGE* frmGEWindow();        // loads it (hidden) when needed
    sound::frmGE* frmGELoaded() const;  // null when unloaded
    void btgEQ_Click();                 // shows the equalizer window, or closes it
    void bteject_Click();               // the file-selection window, modal
    // The program list's pickers (made hidden on first use).
    playlist::ListPicker& listpic();
    playlist::ListPicker& m3uPic();
    playlist::ListPicker& folderPicker();
    // The program button (btPgm, btPgmS, L): the program menu while no
    // program plays, else the end of the program.
    void programButton();
    tray::FrmSend* frmSendLoaded() const;  // null when not open

    // ---- the settings window
    // btConfig, the shade panel's config button, C and F1: shows Form6,
    // modal. Its skin page shows skinName() and its "Change" opens the skin
    // window.
    void btConfig_Click();
    settings::Form6* form6() const;  // null unless it is open
    // Replaced by tests: the file dialog of the settings window's program
    // boxes, and how the desktop's sound settings are opened.
    std::function<QString(const QString& caption)> chooseProgram;
    std::function<bool()> openSoundSettings;
    // Z: the external application ("App1").
    void CmdApOpen_Click();

    // ---- skins (app/program_skin.cpp)
    // `ApplySkin`: applies the definition `skinDataFile` with its bitmaps
    // from `skinDataPath` (the definition's own folder when empty). Nothing
    // for an empty file name. A file that is no skin shows the two failure
    // messages and empties "Skin"; otherwise whatever the skin provides is
    // applied, "Skin"/"SkinPath" name it and skinNameChanged() follows.
    // True when applied.
    bool ApplySkin(const QString& skinDataFile, const QString& skinDataPath);
    // Back to the built-in look; "Skin" and "SkinPath" are emptied.
    void restoreBuiltInSkin();
    // What the settings window's LbSkinName shows.
    QString skinName() const;
    // The settings window's "Change": the skin window, modal, holding the
    // applied skin's file when there is one.
    skin::frmSkinChg* showSkinWindow();
    skin::frmSkinChg* skinWindowLoaded() const;
    skin::PanelSkinner& skinner();
    // The folder of the skins shipped with the program (empty when none is
    // installed).
    static QString shippedSkinsFolder();

    // ---- about and readme (app/program_skin.cpp)
    void about_Click();  // shows the about window, or closes it
    tools::Form2* aboutWindowLoaded() const;
    tools::frmHelp* showReadme();
    tools::frmHelp* readmeLoaded() const;

    // ---- tags and file information (app/program_tags.cpp)
    // btinfo, I: hides the tag viewer when shown, else refreshes and shows it.
    void btinfo_Click();
    // mnProp and the viewer's btMpeg: shows the MPEG information window, or
    // closes it.
    void mnProp_Click();
    tags::Form4* form4Loaded() const;
    tags::Form5* form5Loaded() const;
    // The viewer's edit button: the editor for the current file, modal.
    tags::frmTagInput* showTagEditor();
    tags::frmTagInput* tagEditorLoaded() const;
    tags::frmFileTag& frmFileTagWindow();
    // ---- lyrics (app/program_lyrics.cpp)
    // The lyrics window, made and shown (docked when docking is on).
    lyrics::frmLyrics2* showLyricsWindow();
    lyrics::frmLyrics2* frmLyrics2Loaded() const;
    // The tag viewer, made hidden when needed.
    lyrics::frmLyrics* frmLyricsWindow();
    lyrics::frmLyrics* frmLyricsLoaded() const;
    // Puts the lyrics window under the panel in use (above it near the
    // screen's bottom).
    void dockLyrics();
    // The tag viewer's save: asks for a file (replaced by tests; empty when
    // cancelled) and writes the loaded lyrics there.
    std::function<QString(const QString& suggested)> chooseLyricsFile;
    void saveLyricsAs();
    // ---- the desktop's remote control (app/program_desktop.cpp)
    // Publishes the MPRIS2 object on `bus` (main: the session bus). False,
    // and the program runs on without it, when the bus is not there or
    // the name is taken.
    bool publishMpris(const QDBusConnection& bus);
    desktop::Mpris& mpris() { return *m_mpris; }

    // Saves the settings now when anything changed since the last save
    // (not while saving is switched off, nor after the exit save).
    void saveIfChanged();

signals:
    // Right-click on a panel face: the tray owner's main popup menu.
    void mainMenuRequested(const QPoint& globalPos);
    // Controlled mode: the tray owner removes its icon for good.
    void trayIconRemovalRequested();
    // The tray owner's program menu PopUpPgm ("Normal PROGRAM" triggers
    // ActionId::NormalProgram, "Folder PROGRAM" ActionId::FolderProgram)
    // and its removal menu PgmDel (ListRemoveSelected, ListRemoveAll), at
    // the pointer. While nothing is connected a plain menu of the same
    // actions stands in.
    void programMenuRequested(const QPoint& globalPos);
    void removalMenuRequested(const QPoint& globalPos);
    // The settings window: the tray owner puts its icon in place (true) or
    // removes it, and enables or disables "メインパネルを開く(&O)...".
    void trayIconWanted(bool shown);
    void openMainPanelEnabled(bool enabled);
    // A skin was applied or the built-in look came back: the name the
    // settings window shows.
    void skinNameChanged(const QString& name);

private:
    void bindActions();
    void bindListActions();
    void followList();
    void popUpMenu(void (Program::*signal)(const QPoint&), std::initializer_list<panels::ActionId> items);
    void bindTrayActions();
    void bindTagActions();
    void hookTagPreview(player::Form3& picker);
    // mnSendTo / mnSendTo1: the send-to window with `file`.
    void showSendTo(const QString& file);
    void mnSendTo_Click();
    void mnSendTo1_Click();
    void mnFDelete_Click();
    void checkConfigFolder();
    void followState();
    void KOVAini(bool fileFromCommandLine);
    void powerOff(bool quitOnly);
    void connectEffectLink();
    void applyTrayMode();
    void connectLyrics();
    void startLyrics();
    void followPanelDock();
    void setLyricsHooks(settings::Form6Hooks& h);
    void applyLyricsSettings();
    void makeMpris();
    // The remote control's Raise: the panel in use, out of the tray.
    void raisePanel();

    player::Form3* m_form3 = nullptr;
    // Changes are saved a moment after they are made, so that a session
    // that ends without a quit (the display gone, a kill) keeps them.
    QTimer m_autosave;
    QString m_savedSnapshot;
    QPointer<sound::frmGE> m_frmGE;
    playlist::ListPicker* m_listpic = nullptr;
    playlist::ListPicker* m_m3uPic = nullptr;
    playlist::ListPicker* m_folderPicker = nullptr;
    QPointer<tray::FrmSend> m_frmSend;
    QPointer<settings::Form6> m_form6;
    std::unique_ptr<skin::PanelSkinner> m_skinner;
    QPointer<skin::frmSkinChg> m_frmSkinChg;
    QPointer<tools::Form2> m_form2;
    QPointer<tools::frmHelp> m_frmHelp;
    QPointer<tags::Form4> m_form4;
    QPointer<tags::Form5> m_form5;
    QPointer<tags::frmTagInput> m_frmTagInput;
    QPointer<tags::frmFileTag> m_frmFileTag;
    QPointer<lyrics::frmLyrics2> m_frmLyrics2;
    QPointer<lyrics::frmLyrics> m_frmLyrics;
    std::unique_ptr<desktop::Mpris> m_mpris;
};

}  // namespace kova::app
