// Draws the icon's PNG pictures from its SVG at build time:
//   kova_iconrender <kova.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/apps/kova.png for each size, the
// hicolor theme's layout. Exit status 1 when the SVG cannot be read or a
// picture cannot be written.
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kova_iconrender ICON.svg OUTDIR SIZE...\n");
        return 1;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "kova_iconrender: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString& sizeText : args.mid(3)) {
        const int size = sizeText.toInt();
        if (size < 8 || size > 1024) return 1;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/kova.png"))) {
            std::fprintf(stderr, "kova_iconrender: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
