// Makes the skins shipped with the program: every bitmap is drawn here, from
// the panels' own built-in widgets rendered offscreen and then recoloured,
// and the definition file is written from the same controls' places.
//
//   kova_skingen <output folder> <Midnight|Paper>
//
// Run once at scale 1 (writes the bitmaps and the .kvs) and once under
// QT_SCALE_FACTOR=2 (writes only the "@2x" bitmaps for scaled screens).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <functional>

#include "app/program.h"
#include "config/twips.h"
#include "panels/widgets/panel_face.h"
#include "skin/panel_skinner.h"
#include "skin/skin_table.h"

namespace {

using namespace kova;

// Holds one skin's name, its description, the pixel recolouring and six colours packed as
// 0x00BBGGRR: text is every Label except LbMEMORY's, back is MAINPANEL's Back, well is every other
// Back, line is every Color, and memoryText and memoryBack belong to LbMEMORY.
struct Style {
    QString name, description;
    std::function<QRgb(QRgb)> recolour;
    int text, back, well, line, memoryText, memoryBack;  // 0x00BBGGRR, as a definition writes colours
};

// Red goes in the low byte, so bgr(176, 200, 255) = 255·65536 + 200·256 + 176 = 16763056.
int bgr(int r, int g, int b) {
    return (b << 16) | (g << 8) | r;
}

// Midnight: the built-in dark look, drawn a shade deeper and bluer.
QRgb midnight(QRgb c) {
    // Red and green shrink while blue shrinks less and gains 22, clamped at 255; alpha is kept.
    // Example: grey (100, 100, 100) becomes (78, 86, 117).
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return qRgba(r * 78 / 100, g * 86 / 100, std::min(255, b * 95 / 100 + 22), qAlpha(c));
}

// Paper: light and dark swapped, hues kept, a warm cast on the greys.
QRgb paper(QRgb c) {
    // Lightness is inverted while hue, saturation and alpha are kept, then red gains 6 and blue
    // loses 12, both clamped. Example: white (lightness 255) becomes black, then (6, 0, 0).
    QColor q = QColor::fromRgba(c).toHsl();
    const int l = 255 - q.lightness();
    QColor out = QColor::fromHsl(q.hslHue(), q.hslSaturation(), l, q.alpha()).toRgb();
    return qRgba(std::min(255, out.red() + 6), out.green(), std::max(0, out.blue() - 12), out.alpha());
}

QImage recoloured(QImage image, const Style& style) {
    // Converting to straight ARGB32 means each pixel is a plain QRgb whose channels the recolour
    // functions can read and rewrite directly.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = style.recolour(row[x]);
    }
    return image;
}

// Bitmaps carry no transparency: what is clear is drawn over `under`.
QImage flattened(const QImage& image, QColor under) {
    // The output has no alpha channel, so it is filled with `under` first and the image is drawn
    // over it. The copied device pixel ratio keeps the painter's logical coordinates matched to
    // the source.
    QImage out(image.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(under);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), image);
    return out;
}

QImage render(QWidget* w, double dpr, bool children) {
    // The buffer is sized in device pixels (size × dpr), and the ratio is set so the widget paints
    // in logical coordinates across the whole buffer. Without DrawChildren only the widget's own
    // background is drawn.
    QImage image(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(),
              children ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
                       : QWidget::RenderFlags(QWidget::DrawWindowBackground));
    return image;
}

QImage mainFace(double dpr) {
    // The main panel's face comes from paintPanelFace over the panel colour, at the size the twips
    // constants give, not from rendering the widget. deviceIndependentSize is the logical size
    // that the painter covers.
    QImage image(QSize(tw(skin::kMainAreaWidthTwips), tw(skin::kMainAreaHeightTwips)) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(panels::panelBackColor());
    QPainter p(&image);
    panels::paintPanelFace(p, QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()));
    return image;
}

// The view's background: a dark well with a faint grid every 10 pixels.
QImage viewPicture(QSize size, double dpr, QColor base, QColor grid) {
    // Pen width 0 is cosmetic, one device pixel at any ratio. For a width of 40, vertical lines
    // fall at x = 9, 19, 29, 39; horizontal lines start at y = 6.
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(base);
    QPainter p(&image);
    p.setPen(QPen(grid, 0));
    for (int x = 9; x < size.width(); x += 10) p.drawLine(x, 0, x, size.height());
    for (int y = 6; y < size.height(); y += 10) p.drawLine(0, y, size.width(), y);
    return image;
}

bool save(const QImage& image, const QString& path) {
    // The folder is created first and its result ignored; a failure then shows up as a failed
    // save. The ratio is reset on a copy because the BMP only stores pixels.
    QDir().mkpath(QFileInfo(path).path());
    QImage out = image;
    out.setDevicePixelRatio(1);
    if (out.save(path, "BMP")) return true;
    std::fprintf(stderr, "kova_skingen: cannot write %s\n", qPrintable(path));
    return false;
}

QString bitmapFile(const QString& folder, std::string_view name, bool sharp) {
    QString rel = QString::fromLatin1(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (sharp) rel.insert(rel.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return folder + rel;
}

// Turns a pixel offset into the integer twips that definition files hold.
QString twipsText(int pixels) {
    return QString::number(twipsOf(pixels));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Usage errors and an unknown skin exit with 2; write failures exit with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: kova_skingen <output folder> <Midnight|Paper>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString which = QString::fromLocal8Bit(argv[2]);
    Style style;
    if (which == QLatin1String("Midnight")) {
        style = {QStringLiteral("Midnight"),
                 QStringLiteral("The panel as it comes, a shade deeper and bluer"),
                 midnight,
                 bgr(176, 200, 255),
                 bgr(40, 44, 70),
                 bgr(8, 12, 48),
                 bgr(150, 180, 255),
                 bgr(176, 200, 255),
                 bgr(8, 12, 48)};
    } else if (which == QLatin1String("Paper")) {
        style = {QStringLiteral("Paper"),
                 QStringLiteral("A light panel: dark ink on warm paper"),
                 paper,
                 bgr(28, 36, 96),
                 bgr(198, 194, 182),
                 bgr(246, 242, 228),
                 bgr(64, 90, 200),
                 bgr(28, 36, 96),
                 bgr(236, 232, 216)};
    } else {
        std::fprintf(stderr, "kova_skingen: unknown skin %s\n", argv[2]);
        return 2;
    }
    // The ratio comes from QT_SCALE_FACTOR. A scaled run writes only the "@2x" bitmaps and returns
    // before the definition.
    const double dpr = app.devicePixelRatio();
    const bool sharp = dpr > 1.0;

    app::Program program;  // the panels with their built-in look; nothing is started
    // The panels are built only for their built-in geometry and look; the skinner maps the table's
    // target names to their widgets.
    skin::PanelSkinner targets(program.form1, program.form8);
    const QString folder = out + style.name + QLatin1Char('/');
    // Clear areas are flattened onto the panel colour put through the same recolouring, so they
    // match the recoloured face.
    const QColor face = QColor::fromRgb(style.recolour(panels::panelBackColor().rgb()));
    bool ok = true;
    for (const skin::SkinRow& row : skin::skinTable()) {
        // Each row's bitmaps and pictureTargets pair up by index.
        for (size_t i = 0; i < row.bitmaps.size(); ++i) {
            QWidget* w = targets.target(QString::fromLatin1(row.pictureTargets[i]));
            QImage picture;
            // form1 gets the painted face, form8 only its own background, and picWave a fresh grid
            // that is not recoloured. Every other target is rendered with its children and
            // recoloured.
            if (w == &program.form1) {
                picture = flattened(recoloured(mainFace(dpr), style), face);
            } else if (w == &program.form8) {
                picture = flattened(recoloured(render(w, dpr, false), style), face);
            } else if (w == program.form1.picWave) {
                picture = viewPicture(w->size(), dpr, QColor(0, 0, 0),
                                      style.name == QLatin1String("Paper") ? QColor(34, 40, 30) : QColor(14, 18, 52));
            } else {
                picture = flattened(recoloured(render(w, dpr, true), style), face);
            }
            // Calling save before `&& ok` means a failure does not short-circuit the later
            // bitmaps; all are still attempted.
            ok = save(picture, bitmapFile(folder, row.bitmaps[i], sharp)) && ok;
        }
    }
    if (sharp) return ok ? 0 : 1;

    // The definition: every control at its built-in place, the colours of
    // the style. The shade panel's own place on the screen ("BtSTITLE") is
    // left out, so that applying the skin does not move the panel.
    QByteArray kvs;
    // Each line is UTF-8 text ending in CRLF.
    auto line = [&kvs](const QString& s) { kvs += s.toUtf8() + "\r\n"; };
    line(QStringLiteral("; KOVA PLAYER panel design, made by resources/skins/skingen.cpp"));
    line(QStringLiteral("[Panelskin]"));
    line(QStringLiteral("Name=KOVA ") + style.name);
    line(QStringLiteral("Prep=") + style.description);
    for (const skin::SkinRow& row : skin::skinTable()) {
        // Rows without a section carry bitmaps only and get no definition entry.
        if (row.section.empty() || row.section == "BtSTITLE") continue;
        // Top, Left and Width are read from the row's first key target.
        QWidget* w = targets.target(QString::fromLatin1(row.keyTargets.front()));
        line(QString());
        line(QLatin1Char('[') + QString::fromLatin1(row.section) + QLatin1Char(']'));
        for (skin::SkinKey key : row.keys) {
            QString value;
            const std::string_view section = row.section;
            switch (key) {
                case skin::SkinKey::Top:
                    value = twipsText(w->y());
                    break;
                case skin::SkinKey::Left:
                    value = twipsText(w->x());
                    break;
                case skin::SkinKey::Width:
                    value = twipsText(w->width());
                    break;
                case skin::SkinKey::Color:
                    value = QString::number(style.line);
                    break;
                case skin::SkinKey::Label:
                    // Only LbMEMORY uses the memory colours; each Back is chosen by section name.
                    value = QString::number(section == "LbMEMORY" ? style.memoryText : style.text);
                    break;
                case skin::SkinKey::Back:
                    value = QString::number(section == "MAINPANEL"  ? style.back
                                            : section == "LbMEMORY" ? style.memoryBack
                                                                    : style.well);
                    break;
            }
            line(QString::fromLatin1(skin::skinKeyName(key)) + QLatin1Char('=') + value);
        }
    }
    QFile f(folder + style.name + QStringLiteral(".kvs"));
    // A short write counts as a failure, just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(kvs) != kvs.size()) {
        std::fprintf(stderr, "kova_skingen: cannot write %s\n", qPrintable(f.fileName()));
        return 1;
    }
    // A missing bitmap still gives exit status 1 even though the definition was written.
    return ok ? 0 : 1;
}
