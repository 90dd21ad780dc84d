// Writes enlarged pictures of the built-in widgets for looking at them:
//   glyphs.png  every glyph on buttons of 32 x 17 (normal, hover, pressed,
//               disabled), 18 x 10 and 21 x 17 pixels, and labelled wide buttons, 4x
//   glyphs_small.png  every glyph on an 18 x 10 button, 8x
//   face.png    the main panel's built-in face with its controls at their
//               design places, list open, 3x
//   frmop.png   the startup screen late in its run, 3x
// Usage: panels_widgets_gallery <output folder>   (any Qt platform; offscreen works)
#include "panels/frm_op.h"
#include "panels/widgets/glyph.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/panel_face.h"
#include "panels/widgets/volume_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

using namespace kova::panels;

namespace {

// FastTransformation copies each pixel into a factor by factor block without smoothing, so single
// pixels stay readable.
QImage enlarged(const QImage& image, int factor) {
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// state 0 is normal, 1 hover through a synthetic enter event, 2 pressed through a left-button
// press, 3 disabled; holder and button are destroyed on return, leaving only the image.
QImage buttonImage(Glyph glyph, QSize size, int state, const QString& text = {}) {
    QWidget holder;
    holder.resize(size);
    ImageButton button(glyph, &holder);
    button.resize(size);
    button.setText(text);
    if (state == 1) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&button, &enter);
    } else if (state == 2) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
    } else if (state == 3) {
        button.setEnabled(false);
    }
    // Rendered over the panel colour, as the button sits on the panel.
    QImage image(size, QImage::Format_RGB32);
    image.fill(panelBackColor());
    // DrawChildren without DrawWindowBackground, so the panel colour filled above shows wherever
    // the button paints nothing.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void writeSmallGlyphs(const QString& path) {
    constexpr int kFactor = 8;
    constexpr int kColumns = 6;
    const int cellW = 60, cellH = 14;
    // Rows round up: 20 glyphs in 6 columns give (20 + 5) / 6 = 4 rows.
    const int rows = (int(kAllGlyphs.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(panelBackColor());
    QPainter p(&sheet);
    for (std::size_t i = 0; i < kAllGlyphs.size(); ++i) {
        // Each button sits 38 pixels into its 60 by 14 cell, the left part kept for its name.
        const int x = int(i % kColumns) * cellW + 38, y = int(i / kColumns) * cellH + 2;
        p.drawImage(x, y, buttonImage(kAllGlyphs[i], {18, 10}, 0));
    }
    p.end();
    // Names are drawn after enlarging, so the text is sharp at 16 pixels instead of scaled up.
    QImage big = enlarged(sheet, kFactor);
    QPainter q(&big);
    q.setPen(QColor(230, 230, 230));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    q.setFont(font);
    for (std::size_t i = 0; i < kAllGlyphs.size(); ++i) {
        // Cell coordinates are multiplied by kFactor to land on the enlarged sheet.
        const int x = int(i % kColumns) * cellW * kFactor + 4, y = int(i / kColumns) * cellH * kFactor;
        q.drawText(QRect(x, y, 36 * kFactor, cellH * kFactor), Qt::AlignVCenter, glyphName(kAllGlyphs[i]));
    }
    q.end();
    big.save(path);
}

void writeGlyphs(const QString& path) {
    constexpr int kFactor = 4;
    constexpr int kColumns = 3;
    // A cell holds 60 pixels of name, four 36-pixel slots for the 32-wide states, then the 18-wide
    // button at 146 and the 21-wide one at 168, ending at 189; one extra row holds the labelled
    // buttons.
    const int cellW = 5 * 36 + 22 + 60, cellH = 24;
    const int rows = (int(kAllGlyphs.size()) + kColumns - 1) / kColumns + 1;
    QImage sheet(kColumns * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(panelBackColor());
    QPainter p(&sheet);
    for (std::size_t i = 0; i < kAllGlyphs.size(); ++i) {
        const int x = int(i % kColumns) * cellW + 60, y = int(i / kColumns) * cellH + 3;
        for (int state = 0; state < 4; ++state)
            p.drawImage(x + state * 36, y, buttonImage(kAllGlyphs[i], {32, 17}, state));
        p.drawImage(x + 4 * 36 + 2, y + 3, buttonImage(kAllGlyphs[i], {18, 10}, 0));
        p.drawImage(x + 4 * 36 + 24, y + 3, buttonImage(kAllGlyphs[i], {21, 17}, 0));
    }
    const int y = (rows - 1) * cellH + 3;
    // The captioned buttons show normal twice, then hover, pressed and disabled.
    p.drawImage(60, y, buttonImage(Glyph::Info, {64, 17}, 0, "INFO"));
    p.drawImage(130, y, buttonImage(Glyph::Program, {64, 17}, 0, "PROGRAM"));
    p.drawImage(200, y, buttonImage(Glyph::Convert, {64, 17}, 1, "CONVERT"));
    p.drawImage(270, y, buttonImage(Glyph::FadeOutNow, {64, 17}, 2, "FADE"));
    p.drawImage(340, y, buttonImage(Glyph::None, {64, 17}, 3, "EQ"));
    p.end();

    QImage big = enlarged(sheet, kFactor);
    QPainter q(&big);
    q.setPen(QColor(230, 230, 230));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    q.setFont(font);
    for (std::size_t i = 0; i < kAllGlyphs.size(); ++i) {
        const int x = int(i % kColumns) * cellW * kFactor + 4, y = int(i / kColumns) * cellH * kFactor;
        // The name box is the 60-pixel margin scaled up, less 8 pixels.
        q.drawText(QRect(x, y, 60 * kFactor - 8, cellH * kFactor), Qt::AlignVCenter, glyphName(kAllGlyphs[i]));
    }
    q.end();
    big.save(path);
}

class Face : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints the panel face first, underneath every child control.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintPanelFace(p, rect());
    }
};

// Twips to pixels at 15 per pixel (1440 per inch at 96 dpi), truncating: 110 becomes 7.
QRect tw(int l, int t, int w, int h) {
    return QRect(l / 15, t / 15, w / 15, h / 15);
}

void button(QWidget* face, Glyph g, QRect r, const QString& text = {}) {
    // Parented to face, so it is destroyed with it.
    auto* b = new ImageButton(g, face);
    b->setGeometry(r);
    b->setText(text);
}

// Returns the label so a caller can restyle or realign it.
QLabel* label(QWidget* face, const QString& text, QRect r, const QFont& font) {
    auto* l = new QLabel(text, face);
    l->setGeometry(r);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: rgb(192,192,255); background: transparent;"));
    return l;
}

void writeFace(const QString& path) {
    Face face;
    // 7185 by 3120 twips is 479 by 208 pixels.
    face.resize(7185 / 15, 3120 / 15);
    button(&face, Glyph::ListShown, tw(2400, 105, 315, 255));
    button(&face, Glyph::Settings, tw(2760, 110, 480, 255));
    button(&face, Glyph::About, tw(3240, 110, 480, 255));
    button(&face, Glyph::Minimize, tw(3720, 110, 255, 255));
    button(&face, Glyph::Close, tw(3975, 110, 255, 255));
    const QFont mono9 = panelFont("ＭＳ ゴシック", 9, true);
    const QFont p9 = panelFont("ＭＳ Ｐゴシック", 9, true);
    const QFont p8 = panelFont("ＭＳ Ｐゴシック", 8.25, true);
    label(&face, "STOP", tw(120, 410, 975, 230), mono9);
    button(&face, Glyph::Play, tw(120, 720, 480, 255));
    button(&face, Glyph::Stop, tw(600, 720, 480, 255));
    button(&face, Glyph::Pause, tw(120, 960, 480, 255));
    button(&face, Glyph::Open, tw(600, 960, 480, 255));
    button(&face, Glyph::Info, tw(120, 1200, 960, 255), "INFO");
    button(&face, Glyph::Program, tw(120, 1440, 960, 255), "PROGRAM");

    auto* volBox = new QWidget(&face);
    volBox->setGeometry(tw(1160, 360, 300, 1215));
    for (int left : {0, 120}) {
        auto* v = new VolumeBar(Qt::Vertical, volBox);
        v->setArrowSpace(16);
        v->setRange(0, 100);
        v->setValue(left ? 30 : 20);
        // Each bar is 109 pixels tall from 16 above the 81-pixel box, so the box clips both of its
        // ends.
        v->setGeometry(tw(left, -240, 135, 1640));
        v->move(left / 15, -16);
    }
    button(&face, Glyph::Spectrum, tw(1560, 405, 270, 150));
    auto* wave = new QWidget(&face);
    wave->setGeometry(tw(1530, 560, 1350, 615));
    wave->setStyleSheet(QStringLiteral("background: black;"));
    wave->setAttribute(Qt::WA_StyledBackground);
    label(&face, "00:01:23", tw(2880, 510, 1335, 165), p9);
    label(&face, "01:23", tw(2880, 750, 675, 165), p9);
    label(&face, "04:56", tw(3540, 750, 675, 165), p9);
    label(&face, "アーティスト", tw(2880, 990, 1335, 165), p9);
    label(&face, "曲名 Track title", tw(1560, 1230, 2655, 180), p9);
    label(&face, "44100Hz", tw(1560, 1480, 975, 180), p8);
    label(&face, "128kbps", tw(2520, 1480, 975, 180), p8);
    label(&face, "Stereo", tw(3490, 1480, 735, 180), p8);

    auto* seekBox = new QWidget(&face);
    seekBox->setGeometry(tw(120, 1890, 4095, 200));
    auto* seek = new VolumeBar(Qt::Horizontal, seekBox);
    seek->setArrowSpace(16);
    seek->setRange(0, 1000);
    seek->setValue(300);
    // 301 pixels wide from 16 left of a 273-pixel box, clipped at both ends.
    seek->setGeometry(-16, 0, 4520 / 15, 9);

    const char* checks[] = {"Repeat", "FadeIn", "FadeOut"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(checks[i], &face);
        c->setGeometry(tw(120 + i * 960, 2280, 975, 195));
        c->setFont(panelFont("ＭＳ Ｐゴシック", 7.5, false));
        c->setStyleSheet(QStringLiteral("color: rgb(192,192,255); background: rgb(64,64,64);"));
    }
    button(&face, Glyph::Mute, tw(3300, 2265, 525, 255));
    button(&face, Glyph::Screen, tw(3830, 2265, 525, 255));
    button(&face, Glyph::Convert, tw(120, 2520, 960, 255), "CONVERT");
    button(&face, Glyph::Equalizer, tw(1080, 2520, 960, 255), "EQ");
    button(&face, Glyph::FadeOutNow, tw(2040, 2520, 960, 255), "FADE OUT");
    button(&face, Glyph::Speed1, tw(3140, 2520, 315, 255));
    button(&face, Glyph::Speed2, tw(3450, 2520, 315, 255));
    button(&face, Glyph::Speed3, tw(3760, 2520, 315, 255));
    auto* spd = label(&face, "x1", tw(4080, 2520, 255, 255), p8);
    // Replaces the style label() set with a boxed one.
    spd->setStyleSheet(
        QStringLiteral("color: rgb(192,192,255); background: rgb(0,0,64); border: 1px solid rgb(128,128,128);"));
    button(&face, Glyph::Config, tw(120, 2880, 270, 150));
    // Overrides label()'s centring.
    label(&face, "Pitch      %", tw(450, 2880, 855, 180), panelFont("ＭＳ Ｐゴシック", 9, false))
        ->setAlignment(Qt::AlignLeft);
    label(&face, "100", tw(880, 2880, 375, 255), panelFont("ＭＳ Ｐゴシック", 9, false))->setAlignment(Qt::AlignLeft);
    auto* pitch = new VolumeBar(Qt::Horizontal, &face);
    pitch->setRange(50, 300);
    pitch->setValue(100);
    pitch->setGeometry(tw(1320, 2880, 3015, 135));

    label(&face, "PROGRAM LIST", tw(4440, 15, 1095, 255), panelFont("ＭＳ ゴシック", 9, false));
    button(&face, Glyph::ListAdd, tw(5640, 30, 270, 150));
    button(&face, Glyph::ListSelect, tw(6000, 30, 270, 150));
    button(&face, Glyph::ListDelete, tw(6480, 30, 270, 150));
    button(&face, Glyph::ListSave, tw(6840, 30, 270, 150));
    auto* list = new QListWidget(&face);
    list->setGeometry(tw(4440, 195, 2655, 1710));
    list->setFont(panelFont("ＭＳ Ｐゴシック", 8.25, false));
    list->setStyleSheet(QStringLiteral("color: rgb(192,192,255); background: rgb(0,0,64); border: none;"));
    list->addItems({"01 はじめの曲.mp3", "02 Second song.mp3", "03 Third.wav"});
    button(&face, Glyph::Previous, tw(4440, 1950, 480, 255));
    button(&face, Glyph::Next, tw(4920, 1950, 480, 255));
    button(&face, Glyph::Up, tw(5520, 1950, 480, 255));
    button(&face, Glyph::Down, tw(6000, 1950, 480, 255));
    button(&face, Glyph::ListHide, tw(6720, 1950, 315, 255));

    // grab() renders the face with all children before the 3x enlargement.
    enlarged(face.grab().toImage(), 3).save(path);
}

void writeFrmOp(const QString& path) {
    frmOp screen;
    // Forty ticks unshown leave the strip at -4100 + 40 * 82 = -820 twips, past the moment label's
    // tick 32.
    for (int i = 0; i < 40; ++i) screen.tick();
    enlarged(screen.grab().toImage(), 3).save(path);
}

}  // namespace

int main(int argc, char** argv) {
    // The QApplication must exist before any widget or font is made.
    QApplication app(argc, argv);
    if (argc < 2) {
        // Without a folder argument only usage is printed, with status 2; the folder itself is
        // never created here.
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // fromLocal8Bit reads the argument in the system's local encoding.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    writeGlyphs(out.filePath("glyphs.png"));
    writeSmallGlyphs(out.filePath("glyphs_small.png"));
    writeFace(out.filePath("face.png"));
    writeFrmOp(out.filePath("frmop.png"));
    std::printf("wrote glyphs.png, glyphs_small.png, face.png, frmop.png in %s\n", qPrintable(out.absolutePath()));
    return 0;
}
