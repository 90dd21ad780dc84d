// Renders the file-selection window and its tool windows to PNG files, for
// looking at them: pickers_gallery <output folder>. Uses a throw-away music
// folder and settings folder; nothing is played.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include "app/program.h"
#include "config/ini.h"
#include "player/form3.h"
#include "player/frm_cd.h"
#include "tools/frm_network.h"
#include "tools/frm_sub_menu.h"
#include "tools/pickers/file_list.h"
#include "tools/pickers/folder_list.h"

int main(int argc, char** argv) {
    // The offscreen platform lets the windows render to images with no display. A platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an output folder the program prints its usage and exits with code 2.
    if (argc < 2) {
        fprintf(stderr, "usage: pickers_gallery <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir home;
    // Settings go to the throw-away folder, so the user's own settings are neither read nor
    // written.
    kova::config::setIniFolderOverride(home.path());
    const QString music = home.path() + "/Music/アルバム";
    // Subfolders and files with non-ASCII names, mixed-case extensions, an ampersand and non-audio
    // files give the lists varied content. The files are created empty.
    for (const char* sub : {"Disc 1", "Disc 2", "ライブ"}) QDir().mkpath(music + "/" + sub);
    for (const char* name : {"01 - 始まりの歌.mp3", "02 - Blue Sky.MP3", "03 - 夜明け.wav", "04 - Rock & Roll.mp2",
                             "cover.jpg", "notes.txt"}) {
        QFile f(music + "/" + name);
        f.open(QIODevice::WriteOnly);
    }

    kova::app::Program program;
    // Message boxes are swallowed, so no dialog waits for an answer offscreen.
    program.showMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
    program.settings.st.diswin = music + "/01 - 始まりの歌.mp3";
    kova::player::Form3& w = program.form3();
    w.setHistory({music + "/02 - Blue Sky.MP3", music + "/04 - Rock & Roll.mp2", "/home/user/曲.mp3"});
    program.bteject_Click();
    w.File2->setFileName(QStringLiteral("02 - Blue Sky.MP3"));
    // processEvents lets layout and painting settle before grab.
    app.processEvents();
    w.grab().save(out + "/form3.png");

    // The popup menu is never shown, so adjustSize gives it a size before it is grabbed.
    w.PopUpHistory->adjustSize();
    w.PopUpHistory->grab().save(out + "/form3_history.png");

    auto* menu = new kova::tools::frmSubMenu(program.settings.st.TxtNetPath);
    // The unfolding timer is stopped and ticked by hand until both sides are done, so the menu is
    // captured fully open.
    menu->OTimer.stop();
    while (!(menu->heightDone && menu->widthDone)) menu->OTimer_Timer();
    menu->show();
    app.processEvents();
    menu->grab().save(out + "/frmSubMenu.png");

    auto* entry = new kova::tools::frmNetwork(program.settings.st.TxtNetPath);
    entry->TxtNetwork->setText(music + "/");
    entry->show();
    app.processEvents();
    entry->grab().save(out + "/frmNetwork.png");

    kova::player::frmCD cd;
    cd.show();
    app.processEvents();
    cd.grab().save(out + "/frmCD.png");
    printf("written to %s\n", qPrintable(out));
    return 0;
}
