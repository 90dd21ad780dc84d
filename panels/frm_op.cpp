/*
 * Shows the startup screen and runs its progress strip. The constructor lays out the caption, a
 * clipping frame that holds the strip, and the hidden moment label, then puts the strip at its
 * start position. Showing the window centres it and starts the precise timer. Each tick moves the
 * strip's twips position, converts it to pixels, reveals the label once past its threshold, and at
 * zero stops the timer and accepts the dialog. Painting draws the background, logo, groove, strip
 * well and bevel behind the child widgets.
 */
#include "panels/frm_op.h"

#include "panels/widgets/panel_face.h"

#include "config/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace kova::panels {
namespace {

// Pixel sizes of the fixed window; the strip row sits 122 pixels down and is 10 high, below the
// caption at 84 and the moment label at 104.
constexpr int kWidth = 300;   // 4500 twips
constexpr int kHeight = 150;  // 2250 twips
constexpr int kStripTop = 122;
constexpr int kStripHeight = 10;

// Rounds to the nearest pixel. At the 15 twips per pixel that kWidth's 4500 twips imply, the strip
// width 4100 becomes 273, and a left edge of -1476 becomes -98. tick() converts the running twips
// total each time, so rounding never accumulates across steps.
int px(int twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}

// The progress strip: a lavender bar of segments, fading in from its left.
class StripPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // One gradient spans the whole width, so every segment takes its colour from its own position.
    // Segments are 4 pixels wide with 2-pixel gaps, starting at x = 1 while a whole segment still
    // fits: at 273 pixels that gives 45 segments, the last at x = 265.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0.0, QColor(40, 40, 96));
        g.setColorAt(1.0, panelInkColor());
        const int segment = 6;
        for (int x = 1; x + segment - 2 <= width(); x += segment) p.fillRect(QRect(x, 1, segment - 2, height() - 2), g);
    }
};

// Draws an emblem and a two-line word mark centred together inside area, and restores the
// painter's state afterwards.
void paintLogo(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // Word mark: "KOVA" large, "PLAYER" spaced under it.
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setBold(true);
    big.setPixelSize(int(area.height() * 0.48));
    big.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath kova;
    kova.addText(0, 0, big, QStringLiteral("KOVA"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setBold(true);
    small.setPixelSize(int(area.height() * 0.2));
    small.setLetterSpacing(QFont::AbsoluteSpacing, area.height() * 0.12);
    QPainterPath player;
    player.addText(0, 0, small, QStringLiteral("PLAYER"));
    const QRectF kb = kova.boundingRect();
    const QRectF pb = player.boundingRect();

    // Emblem and word mark centred together in the area.
    const qreal d = area.height() * 0.78;
    const qreal gap = 12;
    // The total width uses the wider of the two word lines. PLAYER is drawn 2 pixels further
    // right, so its width counts 2 extra.
    const qreal total = d + gap + std::max(kb.width(), pb.width() + 2);
    const qreal left = std::round(area.center().x() - total / 2);

    // Emblem: a ring with a play triangle.
    const QRectF ring(left, area.center().y() - d / 2, d, d);
    QLinearGradient metal(ring.topLeft(), ring.bottomRight());
    metal.setColorAt(0.0, QColor(236, 236, 255));
    metal.setColorAt(1.0, QColor(120, 120, 200));
    p.setPen(QPen(QBrush(metal), 3.0));
    p.setBrush(QColor(34, 34, 48));
    p.drawEllipse(ring.adjusted(1.5, 1.5, -1.5, -1.5));
    QPainterPath triangle;
    // The triangle's half-height is 22% of the diameter. Its centre is moved right by a quarter of
    // that, and its tip reaches 1.1 times that beyond the centre.
    const qreal t = d * 0.22;
    const QPointF c = ring.center() + QPointF(t * 0.25, 0);
    triangle.moveTo(c + QPointF(-t * 0.8, -t));
    triangle.lineTo(c + QPointF(t * 1.1, 0));
    triangle.lineTo(c + QPointF(-t * 0.8, t));
    triangle.closeSubpath();
    p.fillPath(triangle, metal);

    const qreal textLeft = ring.right() + gap;
    const qreal top = area.top() + area.height() * 0.12;
    // addText places text on a baseline at y = 0, so each path is moved until its bounding box's
    // top-left lands on the text column. PLAYER sits 10% of the area height below KOVA's box.
    kova.translate(textLeft - kb.left(), top - kb.top());
    player.translate(textLeft + 2 - pb.left(), top + kb.height() + area.height() * 0.1 - pb.top());

    QLinearGradient ink(0, top, 0, top + kb.height());
    ink.setColorAt(0.0, QColor(244, 244, 255));
    ink.setColorAt(0.55, panelInkColor());
    ink.setColorAt(1.0, QColor(128, 128, 216));
    // A dark copy offset by 1.5 pixels is filled first, so the gradient-filled KOVA appears to
    // stand above a shadow.
    p.fillPath(kova.translated(1.5, 1.5), QColor(16, 16, 24));
    p.fillPath(kova, ink);
    p.fillPath(player, panelInkColor());
    p.restore();
}

}  // namespace

// A modal, frameless tool window kept above the others, at a fixed pixel size.
frmOp::frmOp(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setModal(true);
    setFixedSize(kWidth, kHeight);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_caption = new QLabel(QStringLiteral("Mpeg-1 Audio Layer-3/Wave PLAYER +Converter"), this);
    m_caption->setFont(panelFont("ＭＳ Ｐゴシック", 8.25, true));
    m_caption->setStyleSheet(QStringLiteral("color: rgb(192,192,255); background: transparent;"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setGeometry(0, 84, kWidth, 16);

    // The frame is centred and clips its child. While the strip's x is negative, only its right
    // part shows, so it appears to slide in from the left. At 273 pixels wide the frame starts at
    // x = 13.
    const int frameWidth = px(kStripWidthTwips);
    m_stripFrame = new QWidget(this);
    m_stripFrame->setGeometry((kWidth - frameWidth) / 2, kStripTop, frameWidth, kStripHeight);
    m_strip = new StripPicture(m_stripFrame);
    m_strip->resize(frameWidth, kStripHeight);

    m_moment = new QLabel(QStringLiteral("jast a moment..."), this);
    m_moment->setFont(panelFont("ＭＳ Ｐゴシック", 7.5, false));
    m_moment->setStyleSheet(QStringLiteral("color: rgb(192,192,255); background: transparent;"));
    m_moment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shares the frame's left edge and width and is right-aligned, so the text ends over the
    // strip's right end.
    m_moment->setGeometry(m_stripFrame->x(), 104, frameWidth, 14);
    m_moment->hide();

    // Puts the strip at its start position before the first show, so the first paint already shows
    // it off to the left.
    placeStrip();

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &frmOp::tick);
}

bool frmOp::momentLabelVisible() const {
    return m_moment->isVisibleTo(this);
}

// The finished check makes a timeout still queued after accept(), or an extra test call, leave
// everything unchanged.
void frmOp::tick() {
    if (m_finished) return;
    m_leftTwips += kStepTwips;
    placeStrip();
    // From -4100 in 82-twips steps, the first position at or past -1500 is -1476, reached on tick
    // 32; this is where the label appears. Tick 50 reaches exactly 0 and finishes the run.
    if (m_leftTwips >= kMomentLeftTwips && m_moment->isHidden()) m_moment->show();
    if (m_leftTwips >= 0) {
        m_timer.stop();
        m_finished = true;
        accept();
    }
}

void frmOp::placeStrip() {
    m_strip->move(px(m_leftTwips), 0);
}

// Centres on the whole screen geometry, not a work area. It falls back to the primary screen, and
// leaves the position unchanged when neither exists.
void frmOp::centreOnScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void frmOp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen();
    // Centring runs on every show, but the timer starts only once. A run that has finished, or is
    // still ticking, is not restarted when the window is shown again.
    if (!m_finished && !m_timer.isActive()) m_timer.start();
}

void frmOp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient base(0, 0, 0, height());
    base.setColorAt(0.0, QColor(78, 78, 86));
    base.setColorAt(0.6, panelBackColor());
    base.setColorAt(1.0, QColor(50, 50, 54));
    p.fillRect(rect(), base);

    paintLogo(p, QRectF(18, 10, kWidth - 36, 68));

    // Groove under the caption, well of the strip, outer bevel.
    p.fillRect(QRect(12, 80, kWidth - 24, 1), QColor(36, 36, 40));
    p.fillRect(QRect(12, 81, kWidth - 24, 1), QColor(92, 92, 100));
    // The dark well is one pixel larger than the frame on every side, with a light line just under
    // it.
    const QRect well = m_stripFrame->geometry().adjusted(-1, -1, 1, 1);
    p.fillRect(well, QColor(24, 24, 32));
    p.fillRect(QRect(well.left(), well.bottom() + 1, well.width(), 1), QColor(100, 100, 108));
    p.setPen(QColor(120, 120, 130));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(24, 24, 28));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

}  // namespace kova::panels
