// Pictures of the main panel with its settings row open and of the shade
// panel, for looking at them: shade_shots <output folder> [audio file].
// Runs offscreen on the engine's null output in a temporary program folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "config/ini.h"
#include "engine/engine_control.h"
#include "panels/form1.h"
#include "panels/form8.h"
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

    kova::panels::Form1 f;
    f.showMessage = [](QMessageBox::Icon, const QString&, const QString&) {};
    f.quitApplication = [] {};
    QStringList args;
    if (argc > 2) args << QString::fromLocal8Bit(argv[2]);
    if (!f.startUp(args, QDir::currentPath())) return 1;
    f.hscPitch->setValue(120);
    emit f.cmdx2->clicked();
    f.FadeInOn();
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
    f.btTitle_DblClick();
    t.restart();
    while (t.elapsed() < 600) app.processEvents(QEventLoop::AllEvents, 20);
    save(f.form8.get(), QStringLiteral("shade"));
    f.form8->setStateMode(false);
    save(f.form8.get(), QStringLiteral("shade_time"));
    f.SavKOVAini();
    return 0;
}
