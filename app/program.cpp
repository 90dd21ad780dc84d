#include "app/program.h"

#include <QFileDialog>

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>

#include "app/command_line.h"
#include "config/atomic_file.h"
#include "desktop/mpris.h"
#include "panels/win_move.h"
#include "platform/system_shutdown.h"
#include "player/form3.h"
#include "playlist/list_pickers.h"
#include "skin/frm_skin_chg.h"
#include "skin/panel_skinner.h"
#include "sound/frm_ge.h"
#include "tools/form2.h"
#include "tools/frm_help.h"

namespace kova::app {

using config::Key;
using panels::ActionId;

Program::Program() {
    quitApplication = [] { QApplication::exit(0); };
    showMessage = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, form1.isVisible() ? &form1 : nullptr);
        box.exec();
    };
    bindActions();
    bindTrayActions();
    bindTagActions();
    connectLyrics();
    chooseLyricsFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(nullptr, QStringLiteral("KOVA PLAYER"), suggested,
                                            QStringLiteral("Lyrics (*.lrc *.txt)"));
    };
    followState();
    followList();
    connect(&form1, &panels::Form1::filesDropped, this, &Program::dropFiles);
    connect(&form8, &panels::Form8::filesDropped, this, &Program::dropFiles);
    connect(&form1, &panels::Form1::mainMenuRequested, this, &Program::mainMenuRequested);
    // The program button and the list's removal button pop up the tray
    // owner's menus of the same actions.
    connect(this, &Program::programMenuRequested, &taskJ, &tray::TaskJ::PgmClick);
    connect(this, &Program::removalMenuRequested, &taskJ, &tray::TaskJ::DelClick);
    // The settings window's tray options reach the tray owner.
    connect(this, &Program::trayIconWanted, &taskJ, [this](bool shown) {
        if (shown)
            taskJ.TaskJStart();
        else
            taskJ.TaskJKill();
    });
    connect(this, &Program::openMainPanelEnabled, this,
            [this](bool on) { actions.action(ActionId::MainPanel)->setEnabled(on); });
    taskJ.settingsWindowOpen = [this] { return form6() != nullptr; };
    connect(&form8, &panels::Form8::mainMenuRequested, this, &Program::mainMenuRequested);
    connect(this, &Program::mainMenuRequested, &taskJ, &tray::TaskJ::MainF10);
    connect(this, &Program::trayIconRemovalRequested, &taskJ, &tray::TaskJ::TaskJKill);
    panels.trayIconShown = [this] { return taskJ.iconShown(); };
    connect(&form1, &panels::Form1::powerOffReached, this, &Program::powerOff);
    connectEffectLink();
    makeMpris();
    m_autosave.setSingleShot(true);
    m_autosave.setInterval(2000);
    connect(&m_autosave, &QTimer::timeout, this, &Program::saveIfChanged);
    connect(&settings, &config::Settings::changed, this, [this] { m_autosave.start(); });
}

void Program::saveIfChanged() {
    if (ended() || settings.st.TxtStartUp == QLatin1String("1")) return;
    panels.storeGeometry();
    const QString now = settings.snapshot(player.flags.ControlledMode);
    if (now == m_savedSnapshot) return;
    if (settings.saveFile(player.flags.ControlledMode)) m_savedSnapshot = now;
}

void Program::checkConfigFolder() {
    // Said once, at start: otherwise every change would be lost at the end
    // of the session without a word.
    const QString folder = config::IniPath();
    const QFileInfo dir(folder), file(config::iniFilePath());
    const bool writable =
        dir.isDir() ? dir.isWritable() && (!file.exists() || file.isWritable()) : QDir().mkpath(folder);
    if (writable) return;
    const QString text = QStringLiteral("設定を保存できません（書き込めないフォルダ）: ") + folder;
    std::fprintf(stderr, "kova: %s\n", qPrintable(text));
    showMessage(QMessageBox::Warning, QStringLiteral("KOVA PLAYER"), text);
}

Program::~Program() {
    player.release();
    // The about and readme windows stand alone (no panel owns them).
    delete m_form2;
    delete m_frmHelp;
}

void Program::bindActions() {
    panels::ActionRegistry& a = actions;
    a.bind(ActionId::Play, [this] { player.play(); });
    a.bind(ActionId::Stop, [this] { player.stop(); });
    a.bind(ActionId::Pause, [this] { player.pause(); });
    a.bind(ActionId::OpenFile, [this] { bteject_Click(); });
    a.bind(ActionId::Previous, [this] { list.btRet_Click(); });
    a.bind(ActionId::PreviousEntry, [this] { list.PreviousEntry(); });
    a.bind(ActionId::Mute, [this] { sound.toggleMute(); });
    a.bind(ActionId::Repeat, [this, &a] { sound.setRepeat(a.isChecked(ActionId::Repeat)); });
    a.bind(ActionId::FadeIn, [this, &a] { sound.setFadeIn(a.isChecked(ActionId::FadeIn)); });
    a.bind(ActionId::FadeOut, [this, &a] { sound.setFadeOut(a.isChecked(ActionId::FadeOut)); });
    a.bind(ActionId::FadeOutNow, [this] { sound.fadeOutNow(); });
    a.bind(ActionId::SpeedNormal, [this] { sound.setSpeedStep(1); });
    a.bind(ActionId::Speed2, [this] { sound.setSpeedStep(2); });
    a.bind(ActionId::Speed3, [this] { sound.setSpeedStep(3); });
    // Only a change of the bar reaches the engine: at 100 nothing is sent.
    a.bind(ActionId::PitchReset, [this] {
        if (sound.pitch() != 100) sound.setPitch(100);
    });
    a.bind(ActionId::Equalizer, [this] { btgEQ_Click(); });
    a.bind(ActionId::ViewOscilloscope, [this] { form1.Wave1_Click(); });
    a.bind(ActionId::ViewSpectrum, [this] { form1.Wave2_Click(); });
    a.bind(ActionId::ViewMemory, [this] { form1.btMem_Click(); });
    a.bind(ActionId::NextView, [this] { form1.nextView(); });
    a.bind(ActionId::TimeDisplay, [this] { form1.toggleTimeDisplay(); });
    a.bind(ActionId::SettingsRow, [this] { form1.btset_Click(); });
    a.bind(ActionId::ShadePanel, [this] { panels.switchPanels(); });
    a.bind(ActionId::ScreenPosition, [this] { panels.btScr_Click(); });
    a.bind(ActionId::Minimize, [this] { panels.btMin_Click(); });
    a.bind(ActionId::Quit, [this] { end_Click(); });
    a.bind(ActionId::AlwaysOnTop, [this, &a] { panels.setAlwaysOnTop(a.isChecked(ActionId::AlwaysOnTop)); });
    bindListActions();
    a.bind(ActionId::SettingsWindow, [this] { btConfig_Click(); });
    a.bind(ActionId::ExternalApplication, [this] { CmdApOpen_Click(); });
    a.bind(ActionId::AboutWindow, [this] { about_Click(); });
    // Left unbound, and so disabled, until their windows exist:
    // FileInformation, MpegInformation and the conversions
    // (tray::TaskJ::setConversionWindow).
}

void Program::followState() {
    // The check marks follow the state they stand for, whoever changed it.
    connect(&sound, &sound::SoundState::muteChanged, this, [this](bool on) { actions.setChecked(ActionId::Mute, on); });
    connect(&sound, &sound::SoundState::repeatChanged, this,
            [this](bool on) { actions.setChecked(ActionId::Repeat, on); });
    connect(&sound, &sound::SoundState::fadeInChanged, this,
            [this](bool on) { actions.setChecked(ActionId::FadeIn, on); });
    connect(&sound, &sound::SoundState::fadeOutChanged, this,
            [this](bool on) { actions.setChecked(ActionId::FadeOut, on); });
    // The mute action's own toggle is not the truth: the bars are.
    connect(actions.action(ActionId::Mute), &QAction::triggered, this,
            [this] { actions.setChecked(ActionId::Mute, sound.muted()); });
}

bool Program::startUp(const QStringList& arguments, const QString& workingFolder) {
    const CommandLine cmd = parseCommandLine(arguments, workingFolder);
    config::PlayerFlags& flags = player.flags;
    flags.ListChangeGuard = false;
    flags.ControlledMode = false;
    flags.PgmMode = false;
    flags.PlayOnOpen = false;
    form1.setWindowState(Qt::WindowNoState);

    if (!player.init()) {
        showMessage(QMessageBox::Critical, QStringLiteral("KOVA PLAYER"),
                    QStringLiteral("VBMP3.DLLを本プログラムと同じフォルダに置いてください！"));
        return false;
    }
    checkConfigFolder();
    // A save that a kill cut short leaves its temporary file behind.
    config::removeStaleTempFiles(config::iniFilePath());
    config::removeStaleTempFiles(volumes.filePath());
    volumes.load();
    KOVAini(!cmd.file.isEmpty());
    if (!cmd.file.isEmpty()) {
        settings.st.diswin = cmd.file;
        player.Opendata();
    }
    form1.TimeNow.start();
    form1.TimeNow_Timer();
    // The tray icon goes up before the panels are shown: tray-only mode
    // shows neither panel, but only while an icon can bring them back.
    taskJ.TaskJStart();
    const bool trayOnly = settings.st.TxtTask == QLatin1String("1") && taskJ.iconShown();
    if (!panels.startInShadePanel(!cmd.file.isEmpty()) && !trayOnly) form1.show();
    startLyrics();
    if (settings.st.LbFront == QLatin1String("1")) {
        actions.setChecked(ActionId::AlwaysOnTop, true);
        panels.setAlwaysOnTop(true);
    }
    m_savedSnapshot = settings.snapshot(player.flags.ControlledMode);
    // Changes that bypass the settings' signal (a panel moved, a field set
    // directly) are caught by a slower look.
    auto* sweep = new QTimer(this);
    sweep->setInterval(10000);
    connect(sweep, &QTimer::timeout, this, &Program::saveIfChanged);
    sweep->start();
    // The effect link comes back on when it was on at the last end.
    if (settings.st.TxtVE == QLatin1String("1")) effect.ChkVE_Click(true);
    CommandLineSplit(cmd.options);
    return true;
}

void Program::KOVAini(bool fileFromCommandLine) {
    config::IniFile ini;
    ini.load(config::iniFilePath());
    const bool versionOk = settings.load(ini);
    if (startupScreenSkipped)
        settings.st.TxtStUpTime = *startupScreenSkipped ? QStringLiteral("1") : QStringLiteral("0");
    if (!versionOk) {
        // No usable settings (a first start): the panel starts in the middle
        // of the screen rather than in a corner.
        const QRectF g = panels::geometryTwips(&form1);
        panels::moveTwips(&form1, panels::screenCycleStep(0, g.size(), panels::GetWorkArea(&form1),
                                                          panels::screenGeometryTwips(&form1))
                                      .topLeft);
        panels.LockPanelsToWorkArea();
    } else {
        const QPointF pos(settings.single(Key::Left), settings.single(Key::Top));
        panels::moveTwips(&form1, panels::keepOnSomeScreen(QRectF(pos, panels::geometryTwips(&form1).size())));
    }
    if (settings.st.LbM3uList.isEmpty()) settings.st.LbM3uList = config::IniPath() + QStringLiteral("KOVA.m3u");
    sound.applySettings();
    player.applySettings();
    form1.applySettings();
    actions.setChecked(ActionId::AlwaysOnTop, settings.st.LbFront == QLatin1String("1"));
    // The remembered skin. A "Skin" without its "SkinPath" (a file edited
    // by hand) takes the definition's own folder rather than being ignored.
    if (!settings.st.TxtSkin.isEmpty()) ApplySkin(settings.st.TxtSkin, settings.st.TxtSkinPath);

    // Reopen the last file, unless the command line named one.
    if (fileFromCommandLine || settings.st.diswin.isEmpty()) return;
    player.Opendata();
    if (!player.openFailedLast()) {
        const QString caption = settings.st.diswin + QStringLiteral("：KOVA");
        emit player.captionChanged(caption);
    }
    if (m_form3) m_form3->FilePath();
}

void Program::receiveForwarded(const QStringList& arguments, const QString& workingFolder) {
    const CommandLine cmd = parseCommandLine(arguments, workingFolder);
    settings.st.txtRECV = arguments.join(QLatin1Char(' '));
    if (!cmd.file.isEmpty() && hasAudioExtension(cmd.file)) player.openFile(cmd.file);
    CommandLineSplit(cmd.options);
}

void Program::end_Click() {
    taskJ.TaskJKill();
    if (!ended()) SavKOVAini();
    quitApplication();
}

void Program::SavKOVAini() {
    player.release();
    volumes.flush();
    // A link that fails now stays on in the settings: the next start tries again.
    effect.sendEnd(true);
    settings.st.SendEnd.clear();
    player.flags.ShutdownPhase = config::PlayerFlags::kShutdownSaving;
    if (settings.st.TxtStartUp == QLatin1String("1")) return;
    panels.storeGeometry();
    settings.saveFile(player.flags.ControlledMode);
}

void Program::powerOff(bool quitOnly) {
    if (quitOnly) {
        end_Click();
        return;
    }
    player.stop();
    SavKOVAini();
    if (!platform::systemShutdown().powerOff())
        showMessage(QMessageBox::Warning, QStringLiteral("KOVA PLAYER"),
                    QStringLiteral("システムを終了できませんでした。KOVA PLAYERを終了します。"));
    quitApplication();
}

void Program::dropFiles(const QStringList& paths) {
    list.dropOnPanel(paths);
}

player::Form3& Program::form3() {
    // Made on first use: most sessions never open it, and a window of lists
    // costs memory and start-up time.
    if (!m_form3) {
        m_form3 = new player::Form3(player, settings, &form1);
        m_form3->showWarning = [this](const QString& text) {
            showMessage(QMessageBox::Warning, QStringLiteral("KOVA PLAYER"), text);
        };
        m_form3->FilePath();
        hookTagPreview(*m_form3);
        connect(m_form3, &player::Form3::filePopupRequested, &taskJ, &tray::TaskJ::MainFile);
    }
    return *m_form3;
}

void Program::bteject_Click() {
    player::Form3& f = form3();
    f.setWindowTitle(player::Form3::kCaption);
    f.FilePath();
    if (settings.st.TxtFileTAG == QLatin1String("1")) f.tagPreviewOpen();
    f.showModal();
}

sound::frmGE* Program::frmGEWindow() {
    if (!m_frmGE) {
        m_frmGE = new sound::frmGE(sound, settings, &form1);
        // Closing unloads the window (it is deleted later); from then on the
        // next use makes a new one rather than showing the one going away.
        sound::frmGE* w = m_frmGE;
        connect(w, &sound::frmGE::unloading, this, [this, w] {
            if (m_frmGE == w) m_frmGE = nullptr;
        });
    }
    return m_frmGE;
}

sound::frmGE* Program::frmGELoaded() const {
    return m_frmGE;
}

void Program::btgEQ_Click() {
    if (m_frmGE && m_frmGE->isVisible()) {
        m_frmGE->close();
        return;
    }
    sound::frmGE* w = frmGEWindow();
    // Centred on the panel in use (on its screen when it is hidden).
    QWidget& panel = panels.current();
    QRect owner = panel.isVisible() ? panel.frameGeometry() : QRect();
    if (owner.isEmpty()) {
        QScreen* s = panel.screen() ? panel.screen() : QGuiApplication::primaryScreen();
        if (s) owner = s->availableGeometry();
    }
    QRect r(QPoint(), w->size());
    r.moveCenter(owner.center());
    w->move(r.topLeft());
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace kova::app
