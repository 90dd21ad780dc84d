/*
 * Implements the image button declared in the header. The setters store the glyph, label or skin
 * pictures and call invalidate, which empties the per-look pixmap cache and schedules a repaint.
 * paintEvent picks a look from the enabled, down and hovered flags, renders that look once at the
 * current device pixel ratio through renderLook, and from then on only blits the cached pixmap.
 * The mouse handlers keep m_pressedInside and m_down in step so that clicked fires only when both
 * the press and the release are inside, and the drag handlers pass local file paths from
 * droppedFiles on as filesDropped.
 */
#include "panels/widgets/image_button.h"

#include "panels/widgets/dropped_files.h"

#include "panels/widgets/panel_face.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace kova::panels {
namespace {

// Five colours for one look: the gradient top and bottom of the face, the 1-pixel rim, the bevel
// highlight line, and the ink for the glyph and label.
struct Palette {
    QColor top, bottom, rim, highlight, ink;
};

// Colours of the built-in face per look, tuned against the panel's
// RGB(64,64,64) background and its lavender label colour.
Palette paletteFor(int look) {
    // look is an ImageButton::Look converted to int (Normal 0, Hover 1, Pressed 2, Disabled 3).
    // Normal and any other value get the default face with the panel ink.
    switch (look) {
        case 1:  // hover
            return {QColor(118, 118, 128), QColor(74, 74, 82), QColor(24, 24, 28), QColor(160, 160, 176),
                    QColor(228, 228, 255)};
        case 2:  // pressed
            return {QColor(40, 40, 46), QColor(62, 62, 70), QColor(16, 16, 20), QColor(70, 70, 78),
                    QColor(176, 176, 240)};
        case 3:  // disabled
            return {QColor(72, 72, 72), QColor(60, 60, 60), QColor(44, 44, 44), QColor(82, 82, 82),
                    QColor(112, 112, 112)};
        default:
            return {QColor(100, 100, 108), QColor(58, 58, 64), QColor(24, 24, 28), QColor(136, 136, 150),
                    panelInkColor()};
    }
}

}  // namespace

// The button never takes focus, so clicking it leaves keyboard focus where it was.
ImageButton::ImageButton(Glyph glyph, QWidget* parent) : QWidget(parent), m_glyph(glyph) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::setGlyph(Glyph glyph) {
    // Returning on an unchanged glyph keeps the cached looks instead of re-rendering them.
    if (glyph == m_glyph) return;
    m_glyph = glyph;
    invalidate();
}

Glyph ImageButton::glyph() const {
    return m_glyph;
}

void ImageButton::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    invalidate();
}

QString ImageButton::text() const {
    return m_text;
}

// All three pictures replace the old ones together. A null normal picture brings back the built-in
// face, because hasPictures tests only normal.
void ImageButton::setPictures(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover) {
    m_normal = normal;
    m_pressed = pressed;
    m_hoverPicture = hover;
    invalidate();
}

bool ImageButton::hasPictures() const {
    return !m_normal.isNull();
}

void ImageButton::setAcceptFileDrops(bool on) {
    setAcceptDrops(on);
}

bool ImageButton::acceptsFileDrops() const {
    return acceptDrops();
}

QSize ImageButton::sizeHint() const {
    return {32, 17};
}  // 480 x 255 twips

// Disabled outranks pressed, and pressed outranks hover, so a button held down under the pointer
// shows Pressed.
ImageButton::Look ImageButton::currentLook() const {
    if (!isEnabled()) return Disabled;
    if (m_down) return Pressed;
    return m_hovered ? Hover : Normal;
}

// Every look is dropped, not only the current one, because glyph, text, pictures and size feed
// into all of them.
void ImageButton::invalidate() {
    for (QPixmap& p : m_cache) p = QPixmap();
    update();
}

// Changing down only repaints; the cache stays valid because each look has its own pixmap.
void ImageButton::setDown(bool down) {
    if (down != m_down) {
        m_down = down;
        update();
    }
}

void ImageButton::paintEvent(QPaintEvent*) {
    // A zero-sized widget would give an empty pixmap, so nothing is painted.
    if (width() <= 0 || height() <= 0) return;
    const Look look = currentLook();
    const qreal dpr = devicePixelRatioF();
    QPixmap& cached = m_cache[look];
    // Re-rendering when the ratio differs covers moving to a screen with another scale; at ratio 2
    // a 32 x 17 button is cached as a 64 x 34 pixmap.
    if (cached.isNull() || cached.devicePixelRatio() != dpr) cached = renderLook(look, dpr);
    QPainter painter(this);
    painter.drawPixmap(0, 0, cached);
}

QPixmap ImageButton::renderLook(Look look, qreal dpr) const {
    // The pixmap holds device pixels (size times dpr). With its ratio set it is painted in logical
    // pixels, so rect() covers it exactly. It starts transparent so the rounded corners show the
    // panel behind.
    QPixmap pixmap(size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (hasPictures()) {
        const QPixmap* picture = &m_normal;
        if (look == Pressed && !m_pressed.isNull())
            picture = &m_pressed;
        else if (look == Hover && !m_hoverPicture.isNull())
            picture = &m_hoverPicture;
        // Disabled has no picture of its own: normal is drawn at 45% opacity.
        if (look == Disabled) painter.setOpacity(0.45);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Drawing into rect() scales the picture to the button, smoothly because of the hint
        // above.
        painter.drawPixmap(rect(), *picture);
    } else {
        paintBuiltIn(painter, look);
    }
    return pixmap;
}

void ImageButton::paintBuiltIn(QPainter& painter, Look look) const {
    const Palette pal = paletteFor(look);
    // Insetting by half a pixel puts the 1-pixel rim on pixel centres, so it stays sharp with
    // antialiasing.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius is capped at 3 and shrinks with height: a 10-pixel button gets 2.
    const qreal radius = std::min(3.0, height() / 5.0);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0.0, pal.top);
    if (look != Pressed) {
        // Brushed-metal break across the middle; a pressed button is a plain hollow.
        face.setColorAt(0.45, pal.top.darker(112));
        face.setColorAt(0.55, pal.bottom.lighter(108));
    }
    face.setColorAt(1.0, pal.bottom);
    painter.setPen(QPen(pal.rim, 1.0));
    painter.setBrush(face);
    painter.drawRoundedRect(r, radius, radius);

    // A one-pixel light edge along the top gives the metal its bevel.
    if (height() >= 8) {
        painter.setPen(QPen(pal.highlight, 1.0));
        painter.drawLine(QPointF(r.left() + radius, r.top() + 1.0), QPointF(r.right() - radius, r.top() + 1.0));
    }

    const qreal shift = look == Pressed ? 1.0 : 0.0;
    // At height 17, padY is round(3.06) = 3 and padX is round(3.74) = 4, so a 32 x 17 button has a
    // 24 x 11 content area. At height 10 both pads are 2 and padBottom is 1.
    const qreal padY = std::max(2.0, std::round(height() * 0.18));
    // Small buttons (the 10-pixel view and list buttons) give the glyph the
    // bottom row too: every row counts at that size.
    const qreal padBottom = height() <= 12 ? 1.0 : padY;
    const qreal padX = std::max(2.0, std::round(height() * 0.22));
    // A pressed button moves its content one pixel right and down, which together with the darker
    // palette reads as pushed in.
    QRectF content = QRectF(rect()).adjusted(padX, padY, -padX, -padBottom).translated(shift, shift);
    if (content.isEmpty()) return;

    if (!m_text.isEmpty()) {
        QFont font = panelFont("ＭＳ Ｐゴシック", 7.5, true);
        // The label size follows the button: height 17 gives round(8.84) = 9 pixels, and it is
        // never under 7.
        font.setPixelSize(std::max(7, int(std::round(height() * 0.52))));
        const QFontMetricsF metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(m_text);
        qreal glyphWidth = m_glyph == Glyph::None ? 0.0 : std::round(content.height() * glyphAspect(m_glyph));
        qreal gap = glyphWidth > 0 ? std::round(content.height() * 0.45) : 0.0;
        // If the label, glyph and gap don't fit together, the glyph is dropped first.
        if (textWidth + glyphWidth + gap > content.width()) {
            glyphWidth = gap = 0.0;  // too narrow for both: the label alone
        }
        // A label wider than the content even on its own is not drawn; control falls through to
        // painting the glyph alone.
        if (textWidth <= content.width()) {
            // The glyph and label are centred as one block, with its left edge rounded to a whole
            // pixel.
            const qreal left = std::round(content.center().x() - (textWidth + glyphWidth + gap) / 2);
            if (glyphWidth > 0)
                paintGlyph(painter, QRectF(left, content.top(), glyphWidth, content.height()), m_glyph, pal.ink);
            painter.setFont(font);
            painter.setPen(pal.ink);
            // The text box spans the full button height, padding included, so AlignVCenter centres
            // on the button rather than the content. The extra pixel of width keeps a fractional
            // advance from clipping the last letter.
            const QRectF textRect(left + glyphWidth + gap, content.top() - padY, textWidth + 1,
                                  content.height() + padY + padBottom);
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_text);
            return;
        }
    }
    paintGlyph(painter, content, m_glyph, pal.ink);
}

void ImageButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidate();
}

void ImageButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling drops any press in progress, so the button does not come back shown down or
        // click on a later release.
        if (!isEnabled()) {
            m_pressedInside = false;
            m_down = false;
        }
        update();
    }
}

void ImageButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void ImageButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();  // lets the panel see right clicks (its popup menu)
        return;
    }
    m_pressedInside = true;
    setDown(true);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    // Only a press that began on the button tracks the pointer: dragging off shows it up, and
    // coming back on shows it down again.
    if (m_pressedInside) setDown(rect().contains(event->position().toPoint()));
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool wasPressed = m_pressedInside;
    m_pressedInside = false;
    setDown(false);
    // Both the press and the release must be inside; a release after dragging off gives no click.
    if (wasPressed && rect().contains(event->position().toPoint())) emit clicked();
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Shows pressed until the release, which then gives no second click.
    m_pressedInside = false;
    setDown(true);
    emit doubleClicked();
}

void ImageButton::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only when droppedFiles finds local paths lets the cursor show that text or remote
    // URLs are refused.
    if (acceptDrops() && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageButton::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptDrops() && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageButton::dropEvent(QDropEvent* event) {
    // acceptDrops is checked again because file drops can be switched off while a drag is under
    // way.
    const QStringList paths = acceptDrops() ? droppedFiles(event->mimeData()) : QStringList();
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

}  // namespace kova::panels
