// The main panel's view tick: the time one TimeView tick takes (engine data,
// drawing into the picture, painting the picture widget once) while the
// engine plays a file on the null output, for the spectrum and the
// oscilloscope.
//
//   view_bench FILE [TICKS]
//
// Prints "spectrum_median_ms X", "spectrum_p95_ms X", "oscilloscope_median_ms X"
// and "oscilloscope_p95_ms X". Runs offscreen unless QT_QPA_PLATFORM says
// otherwise; settings go to a temporary folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/program.h"
#include "config/ini.h"
#include "engine/engine_control.h"
#include "sound/wave_canvas.h"

namespace {

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size() - 1) + 0.5))];
}

// Runs `ticks` view ticks of the given kind, a few milliseconds apart so
// that each sees new audio; returns the time of each in milliseconds.
std::vector<double> measure(kova::panels::Form1& form, bool spectrum, int ticks) {
    if (spectrum)
        form.Wave2_Click();
    else
        form.Wave1_Click();
    std::vector<double> ms;
    ms.reserve(std::size_t(ticks));
    QElapsedTimer t;
    for (int i = 0; i < ticks; ++i) {
        QApplication::processEvents();
        QThread::usleep(2000);
        t.start();
        form.TimeView_Timer();
        form.picWave->repaint();  // the one paint of the tick, done now
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_bench FILE [TICKS]\n");
        return 2;
    }
    const int ticks = argc > 2 ? std::max(10, std::atoi(argv[2])) : 1000;
    QTemporaryDir dir;
    kova::config::setIniFolderOverride(dir.path());
    kova::engine::setOutputMode(kova::engine::OutputMode::NullTimed);
    int rc = 0;
    {
        kova::app::Program program;
        program.quitApplication = [] {};
        program.showMessage = [](QMessageBox::Icon, const QString&, const QString& text) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        };
        if (!program.startUp({}, dir.path())) return 1;  // the engine did not start
        kova::panels::Form1& form = program.form1;
        const bool playing = program.player.openFile(QString::fromLocal8Bit(argv[1]));
        // The bench runs the view ticks itself; the clock is not part of them.
        form.TimeView.stop();
        form.TimeNow.stop();
        if (!playing) {
            std::fprintf(stderr, "cannot play %s\n", argv[1]);
            rc = 1;
        } else {
            QElapsedTimer wait;
            wait.start();
            while (vbmp3_getState(nullptr) != 1 && wait.elapsed() < 5000) QThread::msleep(5);
            measure(form, true, 50);  // warm-up: first paints, caches
            const auto spectrum = measure(form, true, ticks);
            const auto scope = measure(form, false, ticks);
            std::printf("spectrum_median_ms %.4f\nspectrum_p95_ms %.4f\n", percentile(spectrum, 0.5),
                        percentile(spectrum, 0.95));
            std::printf("oscilloscope_median_ms %.4f\noscilloscope_p95_ms %.4f\n", percentile(scope, 0.5),
                        percentile(scope, 0.95));
        }
        // The program stops and frees the engine when it goes.
    }
    return rc;
}
