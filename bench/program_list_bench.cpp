// The program list with ten thousand entries, from the start to the first
// entry playing (engine on the real-time null output):
//   program_list_bench FILE [RUNS]
// makes a folder of 10,000 hard links of FILE and a list file naming them,
// then prints the median time of a folder program start and of a normal
// program start (list file loaded) until the first entry plays.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "config/ini.h"
#include "config/settings.h"
#include "engine/engine_control.h"
#include "player/player.h"
#include "playlist/m3u_file.h"
#include "playlist/program_list.h"
#include "sound/sound_state.h"
#include "sound/vol_data.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: program_list_bench FILE [RUNS]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < 10000; ++i) {
        const QString p = folder + QStringLiteral("/track %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(p).constData()) != 0) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(p));
            return 1;
        }
        paths << p;
    }
    const QString m3u = dir.filePath(QStringLiteral("big.m3u"));
    kova::playlist::writeM3uFile(m3u, paths);

    kova::config::setIniFolderOverride(dir.path());
    kova::engine::setOutputMode(kova::engine::OutputMode::NullTimed);
    kova::config::Settings settings;
    kova::sound::SoundState sound{settings};
    kova::sound::VolData volumes{dir.filePath(QStringLiteral("KOVA.vol"))};
    kova::player::Player player{settings, sound, volumes};
    kova::playlist::ProgramList list{settings, player, sound};
    if (!player.init()) return 1;

    std::vector<double> folderMs, listMs;
    for (int r = 0; r < runs; ++r) {
        settings.st.LbFolderPass = folder;
        QElapsedTimer t;
        t.start();
        list.FoldPgm();
        const bool folderPlays = player.state() == 1 && list.count() == 10000;
        folderMs.push_back(t.nsecsElapsed() / 1e6);
        list.endProgram();

        settings.st.LbM3uList = m3u;
        t.restart();
        list.Normalpgm();
        const bool listPlays = player.state() == 1 && list.count() == 10000;
        listMs.push_back(t.nsecsElapsed() / 1e6);
        list.endProgram();
        if (!folderPlays || !listPlays) {
            std::fprintf(stderr, "the first entry did not play\n");
            return 1;
        }
    }
    std::printf("folder_10000_first_playing_ms %.1f\nlist_10000_first_playing_ms %.1f\n", median(folderMs),
                median(listMs));
    player.release();
    return 0;
}
