#include "tags/tag_service.h"

#include <cstring>

#include "config/settings.h"
#include "player/player.h"
#include "player/text_helpers.h"

namespace kova::tags {

TagService::TagService(config::Settings& settings, player::Player& player, QObject* parent)
    : QObject(parent), m_settings(settings), m_player(player) {
    m_mpegText = mpegInfoText(MpegInfo{}, false);
    // After every successful open; a failed one leaves the last file's texts.
    connect(&player, &player::Player::streamOpened, this, &TagService::refresh);
}

void TagService::refresh() {
    m_info = infoData(m_player.currentFile());
    MpegInfo m{};
    m_mpegText = mpegInfoText(m, vbmp3_getMpegInfo(&m) & 0xFFFF);
    emit infoChanged();
}

QString TagService::writeId3(const TagInfoRecord& record) {
    const QByteArray path = m_player.currentFile().trimmed().toUtf8();
    if (vbmp3_setTagInfo(path.constData(), &record, 1, 1) == 0) {
        int32_t field = -1;
        const int fault = vbmp3_getTagFault(&field);
        return writeFailureText(fault, field);
    }
    refresh();
    return {};
}

QString TagService::writeSi(ListInfoRecord record) {
    std::memset(record.text[9], 0, sizeof record.text[9]);
    std::strcpy(record.text[9], "KOVA PLAYER with VBMP3");
    const QByteArray path = m_player.currentFile().trimmed().toUtf8();
    if (vbmp3_setListInfoExVB(path.constData(), &record) == 0) {
        int32_t field = -1;
        const int fault = vbmp3_getTagFault(&field);
        return writeFailureText(fault, field);
    }
    refresh();
    return {};
}

void TagService::autoSteps() {
    // Each step stands alone: one that is off or failed never keeps the
    // other (or the rest of the tick) from running.
    if (m_settings.st.TxtAutoTag == QLatin1String("1")) autoTitle();
    if (m_settings.st.TxtID3TAG2 == QLatin1String("1")) cutId3v2();
}

void TagService::autoTitle() {
    const QString path = m_player.currentFile().trimmed();
    if (path.isEmpty() || m_player.openFailedLast() || path == m_autoTitleDone) return;
    if (m_info.kind != FileKind::StandardMpeg || m_info.fileName.trimmed() != path) return;
    const QString title = m_info.tags.track;
    if (!title.isEmpty() && title != QLatin1String(" ")) return;
    m_autoTitleDone = path;
    ++m_autoTitleRuns;
    // The title only: whatever else the tag holds stays.
    TagInfoRecord r{};
    if (!(vbmp3_getTagInfo(&r) & 0xFFFF)) {
        r = TagInfoRecord{};
        r.genre = 255;  // no genre rather than "Blues" (0)
    }
    const QByteArray t = player::FileTitle(path).chopped(qMin(4, player::FileTitle(path).size())).toUtf8();
    std::memset(r.title, 0, sizeof r.title);
    std::memcpy(r.title, t.constData(), std::min<std::size_t>(std::size_t(t.size()), sizeof r.title - 1));
    const QByteArray p8 = path.toUtf8();
    if (vbmp3_setTagInfo(p8.constData(), &r, 1, 1) == 0) return;
    refresh();
}

void TagService::cutId3v2() {
    const QString path = m_player.currentFile().trimmed();
    if (path.isEmpty() || m_player.openFailedLast() || path == m_id3CutDone) return;
    m_id3CutDone = path;
    const QByteArray p8 = path.toUtf8();
    // Only a standard MPEG file with an ID3v2 tag in front (type 4 alone).
    if (vbmp3_getFileType(p8.constData()) != 4) return;
    vbmp3_cutID3v2(p8.constData());
}

}  // namespace kova::tags
