// Start-up, the command line, a second start's hand-over and quitting.
#include <QCheckBox>
#include <QListWidget>

#include "app/command_line.h"
#include "panels/form1.h"
#include "panels/title_area.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "panels/win_move.h"

namespace kova::panels {

// Returns false only when the engine fails to start. The command-line options run last, so they
// act on the loaded settings and the panel already shown.
bool Form1::startUp(const QStringList& arguments, const QString& workingFolder) {
    const app::CommandLine cmd = app::parseCommandLine(arguments, workingFolder);
    flags.ListChangeGuard = false;
    flags.ControlledMode = false;
    setWindowState(Qt::WindowNoState);

    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    flags.PgmMode = false;
    flags.PlayOnOpen = false;
    btTitle->show();
    menus.nextEnabled = menus.prevEnabled = menus.unProgramEnabled = false;
    menus.mnRepeat = menus.mnFadeIn = menus.mnFadeOut = false;

    if (!vbmp3_init()) {
        showMessage(QMessageBox::Critical, QStringLiteral("KOVA PLAYER"),
                    QStringLiteral("VBMP3.DLLを本プログラムと同じフォルダに置いてください！"));
        return false;
    }

    // The refresh flag is raised only for the duration of getState.
    flags.TrayRefresh = true;
    getState();
    flags.TrayRefresh = false;
    flags.UserStopped = true;
    TimeView.setInterval(20);
    MP3List->setFixedHeight(tw(1850));
    Mp3Folder->setFixedHeight(tw(1850));
    scLVol->setValue(0);
    scRVol->setValue(0);
    for (ImageButton* b : {btup, btdown, btNext, btRet, btPgmOpC}) b->move(b->x(), tw(1950));

    // Without wave-out support the two volume bars cannot be used, so they stay disabled.
    if (vbmp3_getWaveOutSupport() == 0) {
        scLVol->setEnabled(false);
        scRVol->setEnabled(false);
    }
    st.diswin.clear();
    btTitle->setToolTip(QStringLiteral("KOVA PLAYER"));
    shade.titleTip = QStringLiteral("KOVA PLAYER");
    m_cmdLineFile = false;
    // A file named on the command line replaces the remembered one, and m_cmdLineFile records that
    // it came from there.
    if (!cmd.file.isEmpty()) {
        st.diswin = cmd.file;
        m_cmdLineFile = true;
    }
    menus.riffMp3Enabled = menus.riffWavEnabled = menus.riffToMp3Enabled = menus.cutMacBinaryEnabled = false;

    KOVAini();
    TimeNow.start();
    TimeNow_Timer();
    // The last step of loading: the shade panel may take over. The tray is
    // not part of the program yet, so tray-only mode shows the main panel.
    if (!startInShadePanel()) show();
    if (st.LbFront == QLatin1String("1")) setAlwaysOnTop(true);
    CommandLineSplit(cmd.options);
    return true;
}

// txtRECV keeps the raw arguments joined by spaces. A forwarded file is opened only when it has an
// audio extension, and the options run even when no file was opened.
void Form1::receiveForwarded(const QStringList& arguments, const QString& workingFolder) {
    const app::CommandLine cmd = app::parseCommandLine(arguments, workingFolder);
    st.txtRECV = arguments.join(QLatin1Char(' '));
    if (!cmd.file.isEmpty() && app::hasAudioExtension(cmd.file)) {
        st.diswin = cmd.file;
        NormalOpen();
    }
    CommandLineSplit(cmd.options);
}

void Form1::end_Click() {
    // The tray owner removes its icon once it exists.
    if (flags.ShutdownPhase != config::PlayerFlags::kShutdownSaving) SavKOVAini();
    quitApplication();
}

}  // namespace kova::panels
