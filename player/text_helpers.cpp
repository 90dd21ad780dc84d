/*
 * CleanText drops leading breaks before cutting at NUL, so a text that starts with NUL is not cut
 * down to empty.
 */
#include "player/text_helpers.h"

namespace kova::player {

QString CutAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString DropLeadingBreaks(const QString& text) {
    if (!text.contains(QChar(u'\0'))) return text;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QChar(u'\0') || text[i] == u'\r' || text[i] == u'\n')) ++i;
    return text.mid(i);
}

QString CleanText(const QString& text) {
    return CutAtNull(DropLeadingBreaks(text));
}

QString FileTitle(const QString& path) {
    const QString cut = CutAtNull(path);
    // Without a slash lastIndexOf gives -1, so the whole text is kept.
    return cut.mid(cut.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace kova::player
