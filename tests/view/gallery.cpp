// Pictures of the view and the equalizer window for looking at them:
//   view_gallery OUTDIR [AUDIOFILE]
// Plays the file (the demo tune by default) on the null output and saves the
// main panel in each view mode, the view enlarged, and the equalizer window.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "app/program.h"
#include "config/ini.h"
#include "engine/engine_control.h"
#include "sound/frm_ge.h"
#include "sound/wave_canvas.h"

namespace {

void runFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_gallery OUTDIR [AUDIOFILE]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const QString audio = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KOVA_DEMO_FILE);
    QTemporaryDir dir;
    kova::config::setIniFolderOverride(dir.path());
    kova::engine::setOutputMode(kova::engine::OutputMode::NullTimed);

    // Made after the temporary folder, so it goes (and frees the engine)
    // before the folder does.
    auto program = std::make_unique<kova::app::Program>();
    program->quitApplication = [] {};
    program->showMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
    if (!program->startUp({audio}, dir.path())) return 1;
    kova::panels::Form1& form = program->form1;
    program->player.play();
    runFor(1500);

    auto save = [&](QWidget* w, const char* name, int scale = 1) {
        QImage img = w->grab().toImage();
        if (scale > 1) img = img.scaled(img.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        img.save(out.filePath(QString::fromLatin1(name)));
    };
    form.Wave2_Click();
    runFor(600);
    save(&form, "panel_spectrum.png");
    save(form.picWaveFrm, "view_spectrum_x6.png", 6);
    form.Wave1_Click();
    runFor(300);
    save(&form, "panel_oscilloscope.png");
    save(form.picWaveFrm, "view_oscilloscope_x6.png", 6);
    form.btMem_Click();
    form.TimeNow_Timer();
    runFor(300);
    save(&form, "panel_memory.png");

    program->sound.applyEqPattern(kova::sound::eqMenuIndexOfOption(1));  // Rock
    program->btgEQ_Click();
    runFor(300);
    kova::sound::frmGE* ge = program->frmGELoaded();
    save(ge, "equalizer_rock.png", 2);
    ge->chkUse->setChecked(false);
    runFor(100);
    save(ge, "equalizer_off.png", 2);
    ge->GePopUp->popup(ge->mapToGlobal(QPoint(10, 10)));
    runFor(200);
    save(ge->GePopUp, "equalizer_patterns.png", 2);
    ge->GePopUp->close();

    program.reset();
    std::printf("pictures in %s\n", qPrintable(out.path()));
    return 0;
}
