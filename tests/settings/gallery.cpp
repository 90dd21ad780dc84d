// Pictures of the settings window for looking at them (not a test):
//   settings_gallery OUTDIR
// Opens the window in a fresh program folder and saves each of its five
// pages as form6_page<N>.png.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

#include "app/program.h"
#include "config/ini.h"
#include "engine/engine_control.h"
#include "settings/form6.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: settings_gallery OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir folder;
    kova::config::setIniFolderOverride(folder.path());
    kova::engine::setOutputMode(kova::engine::OutputMode::NullTimed);
    kova::app::Program program;
    program.quitApplication = [] {};
    if (!program.startUp({}, folder.path())) return 1;
    program.btConfig_Click();
    kova::settings::Form6* w = program.form6();
    if (!w) return 1;
    for (int page = 0; page < kova::settings::Form6::kPageCount; ++page) {
        w->showPage(page);
        QApplication::processEvents();
        const QString path = out.filePath(QStringLiteral("form6_page%1.png").arg(page + 1));
        if (!w->grab().save(path)) return 1;
        std::printf("%s %dx%d\n", qPrintable(path), w->width(), w->height());
    }
    w->close();
    return 0;
}
