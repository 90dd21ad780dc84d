// The tags of the current file for the whole program: the information
// refreshed after every open (InfoData, MpegShow), the editor's writes with
// their checked results, and the two automatic steps of the wall clock (the
// tag title and the ID3v2 removal). The only caller of the engine's tag
// calls apart from the preview's own ID3v1 read.
//
// GUI thread only (the engine's calls are made from one thread).
#pragma once

#include <QObject>
#include <QString>

#include "engine/vbmp3.h"
#include "tags/file_info.h"

namespace kova::config {
class Settings;
}
namespace kova::player {
class Player;
}

namespace kova::tags {

class TagService : public QObject {
    Q_OBJECT

public:
    TagService(config::Settings& settings, player::Player& player, QObject* parent = nullptr);

    const InfoView& info() const { return m_info; }
    QString mpegText() const { return m_mpegText; }

    // InfoData and MpegShow for the current file; infoChanged() follows.
    void refresh();

    // The editor's writes into the current file. Empty on success (the
    // information is read again); otherwise what to tell the user.
    QString writeId3(const TagInfoRecord& record);
    // The software field (index 9) is always "KOVA PLAYER with VBMP3".
    QString writeSi(ListInfoRecord record);

    // The automatic steps of TimeNow (every 100 ms). Each runs at most once
    // per opened file, only for standard MPEG files, and a failure is not
    // tried again until another file is opened.
    void autoSteps();
    int autoTitleRuns() const { return m_autoTitleRuns; }

signals:
    // The information of the current file changed (after an open or a write).
    void infoChanged();

private:
    void autoTitle();
    void cutId3v2();

    config::Settings& m_settings;
    player::Player& m_player;
    InfoView m_info;
    QString m_mpegText;
    // The file the automatic steps were done for (whether they worked or not).
    QString m_autoTitleDone, m_id3CutDone;
    int m_autoTitleRuns = 0;
};

}  // namespace kova::tags
