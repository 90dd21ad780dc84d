/*
 * Draws the panels' button icons as vector shapes in one colour. paintGlyph fits a box of the
 * glyph's aspect ratio into the given rectangle, build describes the glyph on a Canvas in unit
 * coordinates, and Canvas::paint fills the united areas and then strokes the open lines over them.
 * Several glyphs change their drawing below 10 pixels high, where fine cuts and curves would blur.
 * glyphName and glyphAspect let other code name a glyph and size its button without drawing it.
 */
#include "panels/widgets/glyph.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace kova::panels {
namespace {

// Each glyph is described in unit coordinates (u across, v down, both 0..1)
// of a box whose shape is glyphAspect(). Axis-aligned parts are filled
// rectangles snapped to whole pixels, so that 1-pixel strokes stay crisp at
// the smallest sizes; slanted parts are antialiased polygons and strokes.
class Canvas {
public:
    // The stroke width is 18% of the box height, rounded, but never below 1.3: a 10 px box gives
    // 2, and a 5 px box gives round(0.9) = 1, which is raised to 1.3.
    explicit Canvas(const QRectF& box) : m_box(box), m_lineWidth(std::max(1.3, std::round(box.height() * 0.18))) {}

    // Maps unit to pixel coordinates: for a box at (10, 20) sized 30 x 10, at(0.5, 0.5) is (25,
    // 25).
    QPointF at(qreal u, qreal v) const { return {m_box.left() + u * m_box.width(), m_box.top() + v * m_box.height()}; }
    qreal lineWidth() const { return m_lineWidth; }
    const QRectF& box() const { return m_box; }

    // A filled rectangle snapped to the pixel grid, never thinner than 1 px.
    void rect(qreal u0, qreal v0, qreal u1, qreal v1) {
        QPainterPath p;
        p.addRect(snapped(u0, v0, u1, v1));
        path(p);
    }
    // Cuts a snapped rectangle out of what is filled so far.
    void cut(qreal u0, qreal v0, qreal u1, qreal v1) {
        // Only fills added before the cut lose area. Later rect or poly calls fill it again, which
        // Screen relies on, and strokes are never cut.
        QPainterPath p;
        p.addRect(snapped(u0, v0, u1, v1));
        m_fill = m_fill.subtracted(p);
    }
    QRectF snapped(qreal u0, qreal v0, qreal u1, qreal v1) const {
        // Each corner is rounded on its own, so neighbouring parts share whole-pixel edges.
        qreal x0 = std::round(at(u0, v0).x()), y0 = std::round(at(u0, v0).y());
        qreal x1 = std::round(at(u1, v1).x()), y1 = std::round(at(u1, v1).y());
        // A span that rounds to nothing still gets one pixel: in a 5 px box, v 0.0 to 0.2 rounds
        // to the same row and becomes one row thick.
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        return QRectF(QPointF(x0, y0), QPointF(x1, y1));
    }
    // Unit points are mapped through at and closed back to the first, so callers list each corner
    // once.
    void poly(std::initializer_list<QPointF> unitPoints) {
        QPolygonF polygon;
        for (const QPointF& q : unitPoints) polygon << at(q.x(), q.y());
        polygon << polygon.first();
        QPainterPath p;
        p.addPolygon(polygon);
        path(p);
    }
    void ellipse(qreal cu, qreal cv, qreal ru, qreal rv) {
        QPainterPath p;
        p.addEllipse(at(cu, cv), ru * m_box.width(), rv * m_box.height());
        path(p);
    }
    // Parts are united, so overlaps never cancel whatever their orientation.
    void path(const QPainterPath& p) { m_fill = m_fill.isEmpty() ? p : m_fill.united(p); }
    // An open polyline drawn with the glyph's line width.
    void stroke(std::initializer_list<QPointF> unitPoints) {
        // Each call starts a new subpath with moveTo, so separate strokes are never joined by a
        // line.
        bool first = true;
        for (const QPointF& q : unitPoints) {
            if (first)
                m_line.moveTo(at(q.x(), q.y()));
            else
                m_line.lineTo(at(q.x(), q.y()));
            first = false;
        }
    }
    void strokePath(const QPainterPath& p) { m_line.addPath(p); }
    // Text scaled to fill the box (or the given unit sub-box), centred.
    void text(const QString& s, QRectF unitBox = QRectF(0, 0, 1, 1)) {
        // The text is laid out large, at 100 px, and then scaled down, so its outline keeps its
        // detail; Qt falls back to another font where this one is missing.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(100);
        QPainterPath p;
        p.addText(0, 0, font, s);
        const QRectF src = p.boundingRect();
        const QRectF dst(at(unitBox.left(), unitBox.top()), at(unitBox.right(), unitBox.bottom()));
        // One factor for both axes keeps the letters' shape. Bounds of 120 x 70 into 14 x 10 give
        // min(0.117, 0.143) = 0.117, and the spare height is split evenly.
        const qreal scale = std::min(dst.width() / src.width(), dst.height() / src.height());
        // The steps apply to points last first: the text is centred on the origin, then scaled,
        // then moved to the target centre.
        QTransform t;
        t.translate(dst.center().x(), dst.center().y());
        t.scale(scale, scale);
        t.translate(-src.center().x(), -src.center().y());
        path(t.map(p));
    }

    // Fills go down first so strokes, such as Mute's cross, are drawn on top; clearing the brush
    // keeps drawPath from filling the open lines.
    void paint(QPainter& painter, const QColor& ink, Qt::PenCapStyle cap) const {
        if (!m_fill.isEmpty()) painter.fillPath(m_fill, ink);
        if (!m_line.isEmpty()) {
            painter.setPen(QPen(ink, m_lineWidth, Qt::SolidLine, cap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(m_line);
        }
    }

private:
    QRectF m_box;
    qreal m_lineWidth;
    // Union of all filled areas, minus the cuts.
    QPainterPath m_fill;
    // Open polylines drawn with the pen in paint, never filled.
    QPainterPath m_line;
};

// Three list rows across u0..u1.
void listRows(Canvas& c, qreal u0, qreal u1) {
    // Bars 0.2 high at the top, middle and bottom, with gaps of 0.2 between them.
    c.rect(u0, 0.0, u1, 0.2);
    c.rect(u0, 0.4, u1, 0.6);
    c.rect(u0, 0.8, u1, 1.0);
}

void cross(Canvas& c, qreal u0, qreal v0, qreal u1, qreal v1) {
    c.stroke({{u0, v0}, {u1, v1}});
    c.stroke({{u1, v0}, {u0, v1}});
}

void gear(Canvas& c) {
    // Fewer, bigger teeth when small, so the gear does not blur into a ring.
    const int teeth = c.box().height() < 10 ? 6 : 8;
    const QPointF centre = c.at(0.5, 0.5);
    const qreal rOuter = c.box().height() * 0.5;
    const qreal rInner = c.box().height() * 0.34;
    QPolygonF outline;
    // There are teeth * 4 outline points. With 8 teeth that is 32 points 11.25° apart, and the
    // half-step offset centres the first tooth's two outer points on angle 0.
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: two points on the outer circle, then two on the inner one.
        const qreal a = (i - 0.5) * std::numbers::pi * 2.0 / (teeth * 4);
        const qreal r = (i % 4 < 2) ? rOuter : rInner;
        outline << centre + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    outline << outline.first();
    QPainterPath p;
    p.addPolygon(outline);
    const qreal rHole = c.box().height() * 0.16;
    QPainterPath hole;
    hole.addEllipse(centre, rHole, rHole);
    c.path(p.subtracted(hole));
}

// A spanner lying from bottom-left (handle) to top-right (open jaw).
void wrench(Canvas& c) {
    const qreal h = c.box().height();
    const QPointF head = c.at(0.64, 0.36);
    const QPointF tail = c.at(0.16, 0.84);
    // along is the unit vector from handle to head and across is at right angles to it, so the
    // parts below are built in the spanner's own frame.
    const QPointF along = (head - tail) / std::hypot(head.x() - tail.x(), head.y() - tail.y());
    const QPointF across(-along.y(), along.x());

    QPainterPath headPath;
    headPath.addEllipse(head, h * 0.36, h * 0.36);
    const qreal jaw = h * 0.16;  // half width of the jaw opening
    QPolygonF slot;
    // The slot starts 0.02 h behind the head's centre and runs a full height outward, past the
    // 0.36 h radius, so the jaw opens through the disc's top-right edge.
    slot << head + across * jaw - along * (h * 0.02) << head - across * jaw - along * (h * 0.02)
         << head - across * jaw + along * h << head + across * jaw + along * h;
    QPainterPath slotPath;
    slotPath.addPolygon(slot);

    const qreal half = h * 0.12;  // half width of the handle
    QPolygonF bar;
    bar << tail + across * half << head + across * half << head - across * half << tail - across * half;
    QPainterPath handle;
    handle.addPolygon(bar);
    handle.addEllipse(tail, half, half);
    // The slot is cut from the head before the handle is united, so the handle is never cut; the
    // bar, which ends at the head's centre, covers the slot's first 0.02 h.
    c.path(headPath.subtracted(slotPath).united(handle));
}

void sine(Canvas& c) {
    QPainterPath p;
    constexpr int kSteps = 24;
    // 25 points over one full period, drawn across u 0.04 to 0.96 with amplitude 0.42 about the
    // middle.
    for (int i = 0; i <= kSteps; ++i) {
        const qreal u = qreal(i) / kSteps;
        const qreal v = 0.5 - 0.42 * std::sin(u * 2.0 * std::numbers::pi);
        const qreal lw = c.lineWidth() / c.box().height() / 2;
        // lw is half the line width in unit terms, and clamping keeps the stroke inside the box.
        // At height 8 the width is 1.3, so lw = 1.3 / 8 / 2 ≈ 0.081 and the crest at 0.08 moves to
        // 0.081.
        const QPointF q = c.at(0.04 + u * 0.92, std::clamp(v, lw, 1.0 - lw));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    c.strokePath(p);
}

void floppy(Canvas& c) {
    c.poly({{0, 0}, {0.8, 0}, {1, 0.2}, {1, 1}, {0, 1}});
    c.cut(0.2, 0.14, 0.66, 0.4);  // shutter window
    c.cut(0.2, 0.58, 0.8, 0.86);  // label
}

// aspect is width over height; cap is the pen cap, which only matters for stroked lines.
struct Shape {
    qreal aspect;
    Qt::PenCapStyle cap;
};

Shape shapeOf(Glyph g) {
    switch (g) {
        case Glyph::Play:
            return {0.9, Qt::FlatCap};
        case Glyph::Open:
            return {1.15, Qt::FlatCap};
        case Glyph::Program:
        case Glyph::ProgramEnd:
        case Glyph::ListShow:
        case Glyph::ListShown:
            return {1.5, Qt::FlatCap};
        case Glyph::Mute:
            return {1.3, Qt::RoundCap};
        case Glyph::Screen:
            return {1.35, Qt::FlatCap};
        case Glyph::Convert:
            return {1.3, Qt::FlatCap};
        case Glyph::Equalizer:
            return {1.4, Qt::FlatCap};
        case Glyph::FadeOutNow:
            return {1.6, Qt::FlatCap};
        case Glyph::Speed1:
        case Glyph::Speed2:
        case Glyph::Speed3:
            return {1.4, Qt::FlatCap};
        case Glyph::Oscilloscope:
            return {1.8, Qt::RoundCap};
        case Glyph::Spectrum:
            return {1.6, Qt::FlatCap};
        case Glyph::Memory:
            return {1.4, Qt::FlatCap};
        case Glyph::ListAdd:
        case Glyph::ListSelect:
        case Glyph::ListDelete:
            return {1.7, Qt::SquareCap};
        case Glyph::Previous:
        case Glyph::Next:
            return {1.3, Qt::FlatCap};
        case Glyph::ListHide:
            return {1.2, Qt::SquareCap};
        case Glyph::Close:
            return {1.0, Qt::SquareCap};
        case Glyph::Info:
            return {1.0, Qt::FlatCap};
        case Glyph::About:
            return {0.8, Qt::FlatCap};
        // Every glyph not named above, such as Stop, Settings or Up, is square.
        default:
            return {1.0, Qt::FlatCap};
    }
}

void build(Canvas& c, Glyph g) {
    switch (g) {
        case Glyph::None:
            break;
        case Glyph::Play:
            c.poly({{0, 0}, {1, 0.5}, {0, 1}});
            break;
        case Glyph::Stop:
            c.rect(0.05, 0.05, 0.95, 0.95);
            break;
        case Glyph::Pause:
            c.rect(0.1, 0, 0.4, 1);
            c.rect(0.6, 0, 0.9, 1);
            break;
        case Glyph::Open:
            c.poly({{0.5, 0}, {1, 0.58}, {0, 0.58}});
            c.rect(0, 0.76, 1, 1);
            break;
        case Glyph::Info:
            // From 10 px the glyph is a disc with an "i" cut out of it. Smaller, the cuts would
            // blur, so the dot and stem are drawn solid instead.
            if (c.box().height() >= 10) {
                c.ellipse(0.5, 0.5, 0.5, 0.5);
                c.cut(0.42, 0.18, 0.58, 0.32);  // dot
                c.cut(0.42, 0.42, 0.58, 0.82);  // stem
            } else {
                c.rect(0.34, 0, 0.66, 0.22);
                c.rect(0.34, 0.36, 0.66, 1);
            }
            break;
        case Glyph::Program:
            listRows(c, 0, 0.5);
            c.poly({{0.66, 0.05}, {1, 0.5}, {0.66, 0.95}});
            break;
        case Glyph::ProgramEnd:
            listRows(c, 0, 0.5);
            c.rect(0.64, 0.18, 1, 0.82);
            break;
        case Glyph::ListShow:
            listRows(c, 0, 0.5);
            c.poly({{0.68, 0.1}, {1, 0.5}, {0.68, 0.9}});
            break;
        case Glyph::ListShown:
            c.rect(0, 0, 0.56, 1);  // lit list: rows cut out of a filled box
            c.cut(0.12, 0.2, 0.44, 0.4);
            c.cut(0.12, 0.6, 0.44, 0.8);
            c.poly({{1, 0.1}, {0.68, 0.5}, {1, 0.9}});
            break;
        case Glyph::Settings:
            gear(c);
            break;
        case Glyph::About:
            c.text(QStringLiteral("?"));
            break;
        case Glyph::Minimize:
            c.rect(0.1, 0.72, 0.9, 1);
            break;
        case Glyph::Close:
            cross(c, 0.15, 0.15, 0.85, 0.85);
            break;
        case Glyph::Mute:
            c.rect(0, 0.32, 0.2, 0.68);
            c.poly({{0.18, 0.32}, {0.5, 0}, {0.5, 1}, {0.18, 0.68}});
            cross(c, 0.68, 0.3, 0.96, 0.7);
            break;
        case Glyph::Screen:
            c.rect(0, 0, 1, 0.78);
            c.cut(0.1, 0.14, 0.9, 0.64);   // screen glass
            // Drawn after the cut, so it refills part of the glass.
            c.rect(0.1, 0.14, 0.42, 0.4);  // a window sent to the corner
            c.rect(0.3, 0.88, 0.7, 1);     // stand
            break;
        case Glyph::Convert:
            c.rect(0, 0.16, 0.7, 0.3);
            c.poly({{0.62, 0}, {1, 0.23}, {0.62, 0.46}});
            c.rect(0.3, 0.7, 1, 0.84);
            c.poly({{0.38, 0.54}, {0, 0.77}, {0.38, 1}});
            break;
        case Glyph::Equalizer: {
            // Knob tops for the three sliders at u 0.1, 0.5 and 0.9. Each knob is 0.32 high, so
            // the 0.58 knob spans 0.58 to 0.90.
            const qreal knob[3] = {0.58, 0.08, 0.36};
            for (int i = 0; i < 3; ++i) {
                const qreal u = 0.1 + i * 0.4;
                c.rect(u - 0.03, 0, u + 0.03, 1);
                c.rect(u - 0.1, knob[i], u + 0.1, knob[i] + 0.32);
            }
            break;
        }
        case Glyph::FadeOutNow:
            // A wedge that is full height at the left and narrows to 0.18 at the right.
            c.poly({{0, 0}, {1, 0.82}, {1, 1}, {0, 1}});
            break;
        case Glyph::Speed1:
            c.text(QStringLiteral("x1"));
            break;
        case Glyph::Speed2:
            c.text(QStringLiteral("x2"));
            break;
        case Glyph::Speed3:
            c.text(QStringLiteral("x3"));
            break;
        case Glyph::Config:
            if (c.box().height() >= 10) {
                wrench(c);
            } else {
                // Hand-set on a 7 x 7 grid: an open jaw at the top right and a
                // two-pixel handle; the drawn spanner turns into a blob this small.
                static constexpr const char* kCells[7] = {
                    "....#.#", "....#.#", "....###", "...##..", "..##...", ".##....", "##.....",
                };
                // Each "#" fills one cell, 1/7 of the box across and down; snapping keeps every
                // cell to whole pixels.
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 7; ++col)
                        if (kCells[row][col] == '#') c.rect(col / 7.0, row / 7.0, (col + 1) / 7.0, (row + 1) / 7.0);
            }
            break;
        case Glyph::Oscilloscope:
            sine(c);
            break;
        case Glyph::Spectrum:
            c.rect(0.0, 0.45, 0.16, 1);
            c.rect(0.28, 0.0, 0.44, 1);
            c.rect(0.56, 0.25, 0.72, 1);
            c.rect(0.84, 0.62, 1.0, 1);
            break;
        case Glyph::Memory:
            if (c.box().height() >= 10) {
                c.text(QStringLiteral("%"));
            } else {
                // A font's "%" blurs below 10 pixels; two blocks and a slash stay sharp.
                c.rect(0.0, 0.0, 0.3, 0.36);
                c.rect(0.7, 0.64, 1.0, 1.0);
                // The slash is a stroke, so it is antialiased while the blocks stay pixel-sharp.
                c.stroke({{0.18, 1.0}, {0.82, 0.0}});
            }
            break;
        case Glyph::ListAdd:
            listRows(c, 0, 0.48);
            c.rect(0.6, 0.42, 1, 0.58);
            c.rect(0.72, 0.1, 0.88, 0.9);
            break;
        case Glyph::ListSelect:
            listRows(c, 0, 0.48);
            // A check mark drawn as one three-point stroke.
            c.stroke({{0.6, 0.5}, {0.74, 0.82}, {1, 0.12}});
            break;
        case Glyph::ListDelete:
            listRows(c, 0, 0.48);
            cross(c, 0.64, 0.18, 0.98, 0.82);
            break;
        case Glyph::ListSave:
            floppy(c);
            break;
        case Glyph::Previous:
            c.rect(0, 0, 0.14, 1);
            // The two triangles meet at u 0.57, each 0.43 wide, after a bar 0.14 wide.
            c.poly({{0.57, 0}, {0.14, 0.5}, {0.57, 1}});
            c.poly({{1, 0}, {0.57, 0.5}, {1, 1}});
            break;
        case Glyph::Next:
            c.rect(0.86, 0, 1, 1);
            c.poly({{0.43, 0}, {0.86, 0.5}, {0.43, 1}});
            c.poly({{0, 0}, {0.43, 0.5}, {0, 1}});
            break;
        case Glyph::Up:
            c.poly({{0.5, 0}, {1, 0.55}, {0, 0.55}});
            // The shaft starts at v 0.5, inside the arrowhead that ends at 0.55, so the two
            // overlap and leave no seam.
            c.rect(0.34, 0.5, 0.66, 1);
            break;
        case Glyph::Down:
            c.poly({{0.5, 1}, {1, 0.45}, {0, 0.45}});
            c.rect(0.34, 0, 0.66, 0.5);
            break;
        case Glyph::ListHide:
            // Two left-pointing chevrons; the square cap extends their ends by half the line
            // width.
            c.stroke({{0.45, 0.1}, {0.1, 0.5}, {0.45, 0.9}});
            c.stroke({{0.9, 0.1}, {0.55, 0.5}, {0.9, 0.9}});
            break;
    }
}

}  // namespace

const char* glyphName(Glyph glyph) {
    // Names are looked up by the enum's value, so their order must follow the enum's; the
    // static_assert checks the count against kAllGlyphs.
    static constexpr const char* kNames[] = {
        "None",       "Play",     "Stop",         "Pause",     "Open",       "Info",     "Program",
        "ProgramEnd", "ListShow", "ListShown",    "Settings",  "About",      "Minimize", "Close",
        "Mute",       "Screen",   "Convert",      "Equalizer", "FadeOutNow", "Speed1",   "Speed2",
        "Speed3",     "Config",   "Oscilloscope", "Spectrum",  "Memory",     "ListAdd",  "ListSelect",
        "ListDelete", "ListSave", "Previous",     "Next",      "Up",         "Down",     "ListHide"};
    static_assert(std::size(kNames) == kAllGlyphs.size());
    const auto i = static_cast<std::size_t>(glyph);
    return i < std::size(kNames) ? kNames[i] : "?";
}

qreal glyphAspect(Glyph glyph) {
    return shapeOf(glyph).aspect;
}

void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& ink) {
    // Nothing is drawn for None, or for a rectangle under one pixel in either direction.
    if (glyph == Glyph::None || rect.width() < 1 || rect.height() < 1) return;
    const Shape shape = shapeOf(glyph);
    // The box takes the full height and the aspect's width; if that is too wide, the width is
    // capped. Example: 20 x 12 with aspect 1.8 gives w = round(21.6) = 22, which is over 20, so w
    // = 20 and h = round(11.1) = 11.
    qreal h = std::floor(rect.height());
    qreal w = std::round(h * shape.aspect);
    if (w > std::floor(rect.width())) {
        w = std::floor(rect.width());
        h = std::max(1.0, std::round(w / shape.aspect));
    }
    // The box is centred on the rectangle and rounded to whole pixels, so the snapped parts line
    // up with the grid.
    const QRectF box(std::round(rect.center().x() - w / 2), std::round(rect.center().y() - h / 2), w, h);

    Canvas canvas(box);
    build(canvas, glyph);
    // save and restore keep the antialias hint, pen and brush set here from leaking into the
    // caller's painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    canvas.paint(painter, ink, shape.cap);
    painter.restore();
}

}  // namespace kova::panels
