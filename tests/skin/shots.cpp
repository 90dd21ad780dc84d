// Pictures of both panels in the built-in look and in each shipped skin,
// of the about window during and after its animation and of the readme
// viewer, for looking at them: skin_shots <output folder> [audio file].
// Offscreen unless QT_QPA_PLATFORM says otherwise (e.g. xcb under Xvfb).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "app/program.h"
#include "config/ini.h"
#include "engine/engine_control.h"
#include "tools/form2.h"
#include "tools/frm_help.h"

namespace {

// Runs the event loop for `ms` milliseconds, in slices of at most 10 ms, so timers, layout and
// painting catch up before a picture is taken.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is given, so a platform chosen outside, such as
    // xcb, is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir folder;
    // Settings go to a temporary folder that is removed at exit, so the user's own settings are
    // neither read nor changed.
    kova::config::setIniFolderOverride(folder.path());
    kova::engine::setOutputMode(kova::engine::OutputMode::NullTimed);

    kova::app::Program program;
    // Messages are printed to stderr instead of shown in a box, so the run needs no clicks.
    program.showMessage = [](QMessageBox::Icon, const QString&, const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    program.quitApplication = [] {};
    QStringList args;
    if (argc > 2) args << QString::fromLocal8Bit(argv[2]);
    if (!program.startUp(args, QDir::currentPath())) return 1;
    program.form1.show();
    settle(300);

    // For each look, takes one picture of the main panel and one of the shade panel. The shade
    // panel is shown only for its picture and hidden again.
    auto shoot = [&](const QString& name) {
        program.form1.grab().save(out + QStringLiteral("/main-%1.png").arg(name));
        program.form8.show();
        settle(100);
        program.form8.grab().save(out + QStringLiteral("/shade-%1.png").arg(name));
        program.form8.hide();
    };
    shoot(QStringLiteral("builtin"));
    const QString skins = QStringLiteral(KOVA_SKINS_DIR);
    for (const QString& s : {QStringLiteral("Midnight"), QStringLiteral("Paper")}) {
        // The skin folder is passed empty.
        program.ApplySkin(skins + QLatin1Char('/') + s + QLatin1Char('/') + s + QStringLiteral(".kvs"), QString());
        settle(200);
        shoot(s);
    }
    // The third set of pictures shows whether the built-in look returns after two skins.
    program.restoreBuiltInSkin();
    settle(100);
    shoot(QStringLiteral("restored"));

    program.about_Click();
    kova::tools::Form2* about = program.aboutWindowLoaded();
    // A picture taken only 15 ms after opening catches the animation while it is under way.
    settle(15);
    about->grab().save(out + QStringLiteral("/about-during.png"));
    while (!about->done() || about->Timer1.isActive()) settle(10);
    about->grab().save(out + QStringLiteral("/about-after.png"));
    kova::tools::frmHelp* help = program.showReadme();
    settle(100);
    help->grab().save(out + QStringLiteral("/readme.png"));
    return 0;
}
