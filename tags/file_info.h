// What the information windows show of the current file: the MPEG text of
// Form5 ("MPEG Info") and the tag viewer's fields, format line, edit button
// and the conversion items that fit the file's kind. Pure functions over the
// engine's records; no windows.
#pragma once

#include <QString>

#include "engine/vbmp3.h"

namespace kova::tags {

// `MpegShow`: the text of lbMpegInfo, each line ending CR LF; the empty
// template when `ok` is false.
QString mpegInfoText(const MpegInfo& info, bool ok);

struct TagTexts {
    QString track, artist, album, year, comment, genre;
};

enum class FileKind { None, MacBinary, StandardMpeg, RiffMpeg, PcmWave };
FileKind fileKindOf(int fileType);

struct InfoView {
    FileKind kind = FileKind::None;
    QString fileName;  // lbFileName: diswin
    QString format;    // LbSt
    QString caption;   // of the viewer
    QString editCaption = QStringLiteral("Edit ID3TAG");
    QString editTip = QStringLiteral("タグの書き込み");
    bool editEnabled = false;
    bool tagRead = false;
    TagTexts tags;
    // The main panel's labels: the tag's artist and title, or the file
    // title when the tag has none.
    QString artistLabel, trackLabel;
    // The tray's conversion items.
    bool riffMp3 = false, riffWav = false, riffToMp3 = false, cutMacBinary = false;
};

// `InfoData` for `path`, the file open in the engine (its ID3 tag is read
// from the open file).
InfoView infoData(const QString& path);

TagTexts tagTexts(const TagInfoRecord& r);
TagTexts listTexts(const ListInfoRecord& r);
QString fieldText(const char* field, std::size_t size);

// The user's words for a failed write (vbmp3_getTagFault).
QString writeFailureText(int fault, int field);

}  // namespace kova::tags
