// Pictures of the main panel with its settings row open and of the shade
// panel, for looking at them: shade_shots <output folder> [audio file].
// Runs offscreen on the engine's null output in a temporary program folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/program.h"
#include "config/ini.h"
#include "engine/engine_control.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir folder;
    kova::config::setIniFolderOverride(folder.path());
    kova::engine::setOutputMode(kova::engine::OutputMode::NullTimed);

    kova::app::Program program;
    program.showMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
    program.quitApplication = [] {};
    QStringList args;
    if (argc > 2) args << QString::fromLocal8Bit(argv[2]);
    if (!program.startUp(args, QDir::currentPath())) return 1;
    kova::panels::Form1& f = program.form1;
    kova::panels::Form8& s = program.form8;
    f.hscPitch->setValue(120);
    emit f.cmdx2->clicked();
    program.sound.setFadeIn(true);
    // Let the clocks and the view run a little.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) app.processEvents(QEventLoop::AllEvents, 20);

    f.btset_Click();
    auto save = [&](QWidget* w, const QString& name) {
        const QPixmap p = w->grab();
        p.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
        // Three times as large, pixel for pixel, for a closer look.
        p.scaled(p.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)
            .save(out + QLatin1Char('/') + name + QStringLiteral("_x3.png"));
    };
    save(&f, QStringLiteral("main_settings_row"));
    program.panels.showShade();
    t.restart();
    while (t.elapsed() < 600) app.processEvents(QEventLoop::AllEvents, 20);
    save(&s, QStringLiteral("shade"));
    s.setStateMode(false);
    save(&s, QStringLiteral("shade_time"));
    program.SavKOVAini();
    return 0;
}
