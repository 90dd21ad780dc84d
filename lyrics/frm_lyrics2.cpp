/*
 * Paints the lyrics on a dark background with the current line wiped in white, and hosts that view
 * in a tool window with a context menu. LyricsView receives the whole text through setLines and
 * timing through setFrame; between frames a 16 ms timer repaints, and clockNow extrapolates the
 * play clock from the time since the last frame times a measured rate. textTop scrolls so the
 * frame's line sits at mid-height, and wipeWidthAt turns the clock into a pixel width. frmLyrics2
 * keeps the view filling its window and reports its maximised state every 300 ms.
 */
#include "lyrics/frm_lyrics2.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "config/twips.h"

namespace kova::lyrics {

namespace {
// &H00400000& and &H00FF8080& are blue-green-red: dark blue, light blue.
const QColor kBackground(0x00, 0x00, 0x40);
const QColor kText(0x80, 0x80, 0xFF);

QFont lyricsFont() {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    return f;
}
}  // namespace

LyricsView::LyricsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picLyricsView"));
    setFont(lyricsFont());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    // About sixty repaints a second; the timer only runs while setFrame sees a segment with length
    // and a positive rate.
    m_animation.setInterval(16);
    connect(&m_animation, &QTimer::timeout, this, [this] { update(); });
}

void LyricsView::setLines(const QString& allText) {
    // Splits on CRLF only, so lines separated by a bare LF stay in one entry; the empty frame has
    // point 0, so no wipe is drawn and the text starts at the top.
    m_lines = allText.split(QStringLiteral("\r\n"));
    m_frame = LyricsFrame{};
    m_animation.stop();
    update();
}

void LyricsView::setFrame(const LyricsFrame& frame) {
    // The play rate (pitch and speed) from the last two ticks, so that the
    // wipe between ticks runs as fast as the music.
    if (m_sinceTick.isValid() && m_frame.point > 0) {
        const qint64 wall = m_sinceTick.elapsed();
        const int step = frame.nowMs - m_frame.nowMs;
        // For example, nowMs going from 1000 to 1100 over 100 wall ms gives rate 1.0, and 1000 to
        // 1200 gives 2.0; a backward step, a jump of 2000 ms or more, or ticks under 21 ms apart
        // keep the old rate.
        if (wall > 20 && step >= 0 && step < 2000) m_rate = std::clamp(step / double(wall), 0.0, 4.0);
    }
    m_frame = frame;
    m_sinceTick.restart();
    if (frame.segmentLengthMs > 0 && m_rate > 0.0) {
        if (!m_animation.isActive()) m_animation.start();
    } else {
        m_animation.stop();
    }
    update();
}

double LyricsView::clockNow() const {
    if (!m_sinceTick.isValid()) return m_frame.nowMs;
    // Never run more than a little past the next tick's value.
    const double ahead = std::min<double>(double(m_sinceTick.elapsed()), 200.0) * m_rate;
    return m_frame.nowMs + ahead;
}

int LyricsView::lineHeight() const {
    return QFontMetrics(font()).lineSpacing();
}

int LyricsView::textTop() const {
    const int h = lineHeight();
    const int middle = std::max(0, height() / 2 - h / 2);
    return m_frame.point > 0 ? middle - m_frame.line * h : 0;
}

int LyricsView::wipeWidthAt(double ms) const {
    if (m_frame.point <= 0) return 0;
    const QFontMetrics fm(font());
    const int w2 = fm.horizontalAdvance(m_frame.before);
    const int w1 = fm.horizontalAdvance(m_frame.through);
    // Interpolates between the width of the text before the segment and the width through it;
    // widths 40 and 100 at progress 0.5 give 70.
    return w2 + int(std::lround((w1 - w2) * m_frame.progressAt(ms)));
}

void LyricsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int h = lineHeight();
    const int top = textTop();
    const int x = 4;
    p.setPen(kText);
    for (int i = 0; i < m_lines.size(); ++i) {
        const int y = top + i * h;
        // Lines entirely above or below the widget are not drawn.
        if (y + h < 0 || y > height()) continue;
        p.drawText(x, y + fm.ascent(), m_lines[i]);
    }
    // The frame's line index is checked against the text, which setLines may have replaced.
    if (m_frame.point <= 0 || m_frame.line >= m_lines.size()) return;
    const int w = wipeWidthAt(clockNow());
    if (w <= 0) return;
    const int y = top + m_frame.line * h;
    // The clip limits the white redraw to the first w pixels, so the rest of the line keeps the
    // base colour.
    p.setClipRect(QRect(x, y, w, h));
    p.setPen(Qt::white);
    p.drawText(x, y + fm.ascent(), m_lines[m_frame.line]);
}

frmLyrics2::frmLyrics2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmLyrics2"));
    setWindowTitle(QStringLiteral("KOVA-Lyrics"));
    resize(kova::tw(4260), kova::tw(1695));
    picLyricsView = new LyricsView(this);
    // The view covers the whole client area; resizeEvent keeps it so.
    picLyricsView->setGeometry(rect());
    // With no menu of its own, the view's right-click goes to this window's contextMenuEvent and
    // its popup.
    picLyricsView->setContextMenuPolicy(Qt::NoContextMenu);

    LyrPopup = new QMenu(this);
    mnMainPanel = LyrPopup->addAction(QStringLiteral("メインパネルを表示(&P)"));
    LyrPopup->addSeparator();
    mnBig = LyrPopup->addAction(QStringLiteral("最大化表示(&B)"));
    mnNormal = LyrPopup->addAction(QStringLiteral("標準サイズ表示(&N)"));
    LyrPopup->addSeparator();
    mnDocing = LyrPopup->addAction(QStringLiteral("ドッキング(&D)"));
    connect(mnMainPanel, &QAction::triggered, this, &frmLyrics2::mainPanelRequested);
    connect(mnBig, &QAction::triggered, this, [this] { showMaximized(); });
    connect(mnNormal, &QAction::triggered, this, [this] {
        showNormal();
        // Restores and then resizes to a normal size that differs from the size set at
        // construction.
        resize(kova::tw(4380), kova::tw(2100));
    });
    connect(mnDocing, &QAction::triggered, this, &frmLyrics2::dockRequested);

    SizeTimer.setInterval(300);
    // Polls every 300 ms and emits whether or not the state changed.
    connect(&SizeTimer, &QTimer::timeout, this, [this] { emit maximisedChanged(isMaximized()); });
    SizeTimer.start();
}

void frmLyrics2::showPopup(const QPoint& globalPos) {
    // Only the main panel and maximise items are toggled; the other two stay enabled.
    mnMainPanel->setEnabled(m_mainPanelAvailable);
    mnBig->setEnabled(!isMaximized());
    LyrPopup->popup(globalPos);
}

void frmLyrics2::resizeEvent(QResizeEvent*) {
    picLyricsView->setGeometry(rect());
}

void frmLyrics2::closeEvent(QCloseEvent* e) {
    emit closed();
    // The event is accepted directly, without calling the base class.
    e->accept();
}

void frmLyrics2::contextMenuEvent(QContextMenuEvent* e) {
    showPopup(e->globalPos());
}

}  // namespace kova::lyrics
