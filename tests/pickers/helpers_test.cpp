// The shared text helpers.
#include <gtest/gtest.h>

#include "player/text_helpers.h"

using namespace kova::player;

namespace {

// One input and the text expected back.
struct Case {
    QString in, out;
};

const QChar NUL(u'\0');

}  // namespace

// CutAtNull keeps what comes before the first NUL. Text without a NUL stays as it is, a leading
// NUL leaves an empty string, and line breaks are kept.
TEST(TextHelpers, CutAtNull) {
    const Case cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QString(), QString()},
        {QStringLiteral("abc") + NUL + QStringLiteral("junk"), QStringLiteral("abc")},
        {QString(NUL) + QStringLiteral("abc"), QString()},
        {QStringLiteral("\r\nkeep"), QStringLiteral("\r\nkeep")},
        {QStringLiteral("日本語") + NUL + NUL, QStringLiteral("日本語")},
    };
    for (const Case& c : cases) EXPECT_EQ(CutAtNull(c.in), c.out) << c.in.toStdString();
}

// Leading NULs and line breaks, CR or LF in any mix, are removed only when a NUL is present.
// Breaks after other text stay, and a lone NUL becomes empty.
TEST(TextHelpers, DropLeadingBreaksOnlyWhenTheTextHoldsANul) {
    const Case cases[] = {
        {QStringLiteral("\r\nline"), QStringLiteral("\r\nline")},  // no NUL: unchanged
        {QStringLiteral("\n\nline"), QStringLiteral("\n\nline")},
        {QString(NUL) + QStringLiteral("\r\n\nline") + NUL, QStringLiteral("line") + NUL},
        {QStringLiteral("\r\nline") + NUL + QStringLiteral("x"), QStringLiteral("line") + NUL + QStringLiteral("x")},
        {QStringLiteral("a\r\n") + NUL, QStringLiteral("a\r\n") + NUL},  // only leading ones go
        {QString(NUL), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(DropLeadingBreaks(c.in), c.out) << c.in.toStdString();
}

TEST(TextHelpers, CleanTextAndFileTitle) {
    // CleanText drops the leading breaks and cuts at the NUL. Text without a NUL comes back
    // unchanged, breaks included.
    EXPECT_EQ(CleanText(QStringLiteral("\r\n歌詞") + NUL + QStringLiteral("rest")), QStringLiteral("歌詞"));
    EXPECT_EQ(CleanText(QStringLiteral("\r\n歌詞")), QStringLiteral("\r\n歌詞"));
    // FileTitle gives what follows the last slash, cut at a NUL. A path ending in a slash gives an
    // empty title.
    const Case titles[] = {
        {QStringLiteral("/music/a song.mp3"), QStringLiteral("a song.mp3")},
        {QStringLiteral("b.WAV"), QStringLiteral("b.WAV")},
        {QStringLiteral("/music/"), QString()},
        {QStringLiteral("/x/曲.mp3") + NUL + QStringLiteral("z"), QStringLiteral("曲.mp3")},
    };
    for (const Case& c : titles) EXPECT_EQ(FileTitle(c.in), c.out) << c.in.toStdString();
}
