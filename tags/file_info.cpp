/*
 * Turns the engine's fixed-size records into the texts the information windows show. infoData asks
 * the engine for the file's type by path and classifies it with fileKindOf. For standard MPEG it
 * reads the ID3 tag of the open file; for RIFF MPEG it reads the list record by path. Each kind
 * sets the format line, the caption and the conversion flags. The main panel's artist and track
 * labels come from a tag that was read, with the track falling back to the file title.
 */
#include "tags/file_info.h"

#include <QFileInfo>

#include <cstring>

#include "player/text_helpers.h"

namespace kova::tags {

QString fieldText(const char* field, std::size_t size) {
    // strnlen stops at the first NUL or at `size`, so a field filled to the end with no terminator
    // is still read within bounds.
    return QString::fromUtf8(field, qsizetype(strnlen(field, size)));
}

QString mpegInfoText(const MpegInfo& m, bool ok) {
    const QString nl = QStringLiteral("\r\n");
    // The empty template keeps every label with a blank value; the layer line keeps its "n"
    // placeholders.
    if (!ok) {
        return QStringLiteral(
            "FileSize = \r\nTotalTime = \r\nFrames = \r\nMPEG-n Layer n\r\nbitrate = \r\n"
            "SamplingRate = \r\nMode = \r\nCRCs = \r\nPrivate = \r\nOriginal = \r\n"
            "Copyright = \r\nEmphasis = \r\n");
    }
    auto yes = [](bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); };
    QString t;
    t += QStringLiteral("FileSize = %1 Byte").arg(m.fileSize) + nl;
    t += QStringLiteral("TotalTime = %1sec").arg(m.totalSec) + nl;
    t += QStringLiteral("Frames = %1").arg(m.frames) + nl;
    // Version 3 is shown as 2.5. Example: version 1 and layer 3 give "MPEG-1 Layer 3".
    t += QStringLiteral("MPEG-") + (m.version == 3 ? QStringLiteral("2.5") : QString::number(m.version)) +
         QStringLiteral(" Layer ") + QString::number(m.layer) + nl;
    t += QStringLiteral("bitrate = %1kbit/sec").arg(m.bitRate) + nl;
    t += QStringLiteral("SamplingRate = %1Hz").arg(m.samplingRate) + nl;
    static const char* const kModes[] = {"Stereo", "Joint stereo", "Dual channel", "Mono"};
    // A mode outside 0..3 drops the whole line rather than printing a blank value; emphasis is
    // treated the same way below.
    if (m.mode >= 0 && m.mode <= 3) t += QStringLiteral("Mode = ") + QLatin1String(kModes[m.mode]) + nl;
    t += QStringLiteral("CRCs = ") + yes(m.crc == 0) + nl;
    t += QStringLiteral("Private = ") + yes(m.privateBit == 1) + nl;
    t += QStringLiteral("Original = ") + yes(m.original == 1) + nl;
    t += QStringLiteral("Copyright = ") + yes(m.copyright == 1) + nl;
    static const char* const kEmphasis[] = {"None", "50/15ms", "Reserved", "CCITT j.17"};
    if (m.emphasis >= 0 && m.emphasis <= 3)
        t += QStringLiteral("Emphasis = ") + QLatin1String(kEmphasis[m.emphasis]) + nl;
    return t;
}

// The order of the tests matters: bit 8 wins over the PCM range. Examples: 72 gives MacBinary, 64
// and 65 give PcmWave, 2 gives RiffMpeg, and 0 or 4 give StandardMpeg.
FileKind fileKindOf(int type) {
    if (type == -1) return FileKind::None;
    if (type & 8) return FileKind::MacBinary;
    if (type >= 64) return FileKind::PcmWave;
    if (type & 3) return FileKind::RiffMpeg;
    return FileKind::StandardMpeg;
}

TagTexts tagTexts(const TagInfoRecord& r) {
    return {fieldText(r.title, sizeof r.title),     fieldText(r.artist, sizeof r.artist),
            fieldText(r.album, sizeof r.album),     fieldText(r.year, sizeof r.year),
            fieldText(r.comment, sizeof r.comment), fieldText(r.genreName, sizeof r.genreName)};
}

TagTexts listTexts(const ListInfoRecord& r) {
    auto f = [&](int i) { return fieldText(r.text[i], sizeof r.text[i]); };
    // The list record's slots are taken in a different order: slot 4 becomes the year and slot 3
    // the comment.
    return {f(0), f(1), f(2), f(4), f(3), f(5)};
}

InfoView infoData(const QString& path) {
    InfoView v;
    v.caption = QStringLiteral("KOVA INFO-ID3TAG");
    v.fileName = path;
    // The trimmed path is used for the file check and the engine calls, while fileName shows the
    // path as given.
    const QString p = path.trimmed();
    const QByteArray p8 = p.toUtf8();
    // For an empty path or anything that is not a regular file, the engine is never asked, and the
    // kind stays None.
    if (!p.isEmpty() && QFileInfo(p).isFile()) {
        v.kind = fileKindOf(vbmp3_getFileType(p8.constData()));
    }
    switch (v.kind) {
        case FileKind::None:
            break;
        case FileKind::MacBinary:
            v.format = QStringLiteral("MAC形式");
            v.cutMacBinary = true;
            v.editEnabled = true;
            break;
        case FileKind::StandardMpeg: {
            v.riffMp3 = v.riffWav = true;
            v.format = QStringLiteral("標準MP3形式");
            v.editEnabled = true;
            TagInfoRecord r{};
            // Only the low 16 bits of the engine's result decide whether the tag was read.
            if (vbmp3_getTagInfo(&r) & 0xFFFF) {
                v.tagRead = true;
                v.tags = tagTexts(r);
            }
            break;
        }
        case FileKind::RiffMpeg: {
            v.riffToMp3 = true;
            v.format = QStringLiteral("Riff MP3形式");
            // RIFF files get their caption, edit button and tip switched to the SI field.
            v.caption = QStringLiteral("KOVA INFO-SI Field");
            v.editCaption = QStringLiteral("Edit SI Field");
            v.editTip = QStringLiteral("SIﾌｨｰﾙﾄﾞの書き込み");
            v.editEnabled = true;
            ListInfoRecord r{};
            if (vbmp3_getListInfoExVB(p8.constData(), &r) & 0xFFFF) {
                v.tagRead = true;
                v.tags = listTexts(r);
            }
            break;
        }
        case FileKind::PcmWave: {
            v.format = QStringLiteral("リアルPCM形式");
            const QString pcm = QStringLiteral("WAVE_FORMAT_PCM");
            // PCM fills every field with the format name but leaves tagRead false, so the main
            // panel labels fall back to the file title.
            v.tags = {pcm, pcm, pcm, pcm, pcm, pcm};
            break;
        }
    }
    if (v.tagRead) {
        v.artistLabel = v.tags.artist;
        v.trackLabel = v.tags.track;
    }
    // A track label that is empty or a single blank is replaced by the title of the trimmed path.
    if (v.trackLabel.isEmpty() || v.trackLabel == QLatin1String(" ")) v.trackLabel = player::FileTitle(p);
    return v;
}

// An out-of-range field index leaves the field name empty inside the quotes, and an unknown fault
// code returns only the base line.
QString writeFailureText(int fault, int field) {
    const QString base = QStringLiteral("書き込みに失敗しました");
    static const char* const kFields[] = {"ﾄﾗｯｸ/ﾀｲﾄﾙ", "アーティスト", "アルバム", "年", "コメント"};
    switch (fault) {
        case kTagFaultReadOnly:
            return base + QStringLiteral("\n読み取り専用のファイルか、書き込めないフォルダです。");
        case kTagFaultUnreadable:
            return base + QStringLiteral("\nファイルが見つからないか、読めません。");
        case kTagFaultUnrepresentable:
            return base + QStringLiteral("\n「%1」にID3タグで使えない文字があります。")
                              .arg(field >= 0 && field < 5 ? QString::fromUtf8(kFields[field]) : QString());
        case kTagFaultDamaged:
            return base + QStringLiteral("\nファイルの構造が壊れています。");
        default:
            return base;
    }
}

}  // namespace kova::tags
