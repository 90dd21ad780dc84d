/*
 * Builds the about window: a black stage widget that paints whatever is in its QImage, a logo
 * image drawn once by makeLogo, and labels and buttons that are all created hidden on the stage. A
 * 1 ms timer redraws the stage on each tick. Each row of the logo is copied at an x offset that
 * logoRowX gives for the current step. Once the step count reaches kLogoSteps, the next tick stops
 * the timer, shows every control and focuses OK. An event filter on the stage, the icon and two
 * labels lights the readme label while the pointer is over it and opens the readme on release. The
 * desktop call goes through the replaceable openUrl member.
 */
#include "tools/form2.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "config/twips.h"
#include "panels/widgets/panel_face.h"
#include "tools/about_text.h"

namespace kova::tools {
namespace {

const QColor kLink(192, 192, 255);     // &H00FFC0C0&
const QColor kLinkHot(255, 255, 255);  // &H00FFFFFF&

void place(QWidget* w, int l, int t, int wd, int h) {
    w->setGeometry(l, t, wd, h);
}

}  // namespace

AboutStage::AboutStage(QWidget* parent) : QWidget(parent) {}

// The black fill also covers the stage while its image is still null.
void AboutStage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_image);
}

// The gradient runs top to bottom over the whole logo height. The text is built as a path so that
// its bounding box can be measured before anything is drawn.
QImage Form2::makeLogo() {
    QImage logo(kLogoWidth, kLogoRows, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kLogoRows);
    g.setColorAt(0.0, QColor(232, 232, 255));
    g.setColorAt(1.0, QColor(120, 120, 220));
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setBold(true);
    big.setPixelSize(30);
    QPainterPath path;
    path.addText(0, 0, big, QStringLiteral("KOVA"));
    const QRectF b = path.boundingRect();
    // This centres the text horizontally and puts its top 2 px down. For example, with a logo 140
    // px wide and text 100 px wide whose box starts at x = 1, the path shifts right by 20 - 1 =
    // 19.
    path.translate((kLogoWidth - b.width()) / 2 - b.left(), 2 - b.top());
    p.fillPath(path, g);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setBold(true);
    small.setPixelSize(11);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(small);
    p.setPen(QColor(192, 192, 255));
    // "PLAYER" is centred in a band 15 px high that starts at y = 35, under the large text.
    p.drawText(QRect(0, 35, kLogoWidth, 15), Qt::AlignCenter, QStringLiteral("PLAYER"));
    return logo;
}

// Because of WA_DeleteOnClose, the window deletes itself on close, so no pointer to it may be kept
// past that point.
Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("ABOUT..."));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    setCursor(Qt::PointingHandCursor);
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    Picture1 = new AboutStage(this);
    place(Picture1, tw(115), tw(120), tw(4330), tw(2055));
    // The image must be made after place(), because it takes its size from the stage; made
    // earlier, it would have the stage's default size and not match the placed stage.
    Picture1->image() = QImage(Picture1->size(), QImage::Format_RGB32);
    Picture1->image().fill(Qt::black);
    Picture2 = makeLogo();

    // Every label is a child of the stage, shows plain text only and starts hidden. Timer1_Timer
    // reveals them all once the animation ends.
    auto label = [this](const QString& text, int l, int t, int w, int h, qreal pt, bool bold) {
        auto* lb = new QLabel(text, Picture1);
        lb->setTextFormat(Qt::PlainText);
        place(lb, l, t, w, h);
        lb->setFont(panels::panelFont("ＭＳ Ｐゴシック", pt, bold));
        QPalette p = lb->palette();
        p.setColor(QPalette::WindowText, QColor(224, 224, 224));
        lb->setPalette(p);
        lb->hide();
        return lb;
    };
    // The logo ends at x = 70 on rows 40 to 89; the texts lie beside it.
    LogoIcon = new QLabel(Picture1);
    place(LogoIcon, 6, 6, 32, 32);
    // KeepAspectRatio fits the logo inside 32 x 32, so a logo wider than it is tall comes out less
    // than 32 px high.
    LogoIcon->setPixmap(QPixmap::fromImage(Picture2.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    LogoIcon->hide();
    Label3 = label(kNameLine, 44, 4, 240, 14, 9, true);
    Label2 = label(kVersionText, 44, 20, 120, 13, 8.25, false);
    LbMP3Ver = label(engineVersionLabel(), 164, 20, 120, 13, 8.25, false);
    LbMP3Ver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = label(QStringLiteral("readme.txt"), 212, 52, 74, 13, 8.25, true);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setToolTip(QStringLiteral("説明ファイルを開く"));
    Label4 = label(QStringLiteral("Linux 版"), 212, 70, 74, 13, 8.25, false);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This gives Label1 its resting link colour. It must come after Label1 exists, because
    // setLinkHot writes Label1's palette.
    setLinkHot(false);

    auto button = [this](const QString& text, const QString& tip, int l) {
        auto* b = new QPushButton(text, Picture1);
        b->setToolTip(tip);
        place(b, l, 106, 64, 24);
        b->hide();
        return b;
    };
    Command1 = button(QStringLiteral("OK"), QStringLiteral("このウインドゥを閉じる"), 220);
    Command1->setDefault(true);
    Command2 = button(QStringLiteral("Text"), QStringLiteral("説明ファイルを開く"), 80);
    Command3 = button(QStringLiteral("Help"), QStringLiteral("オンラインヘルプを開く"), 150);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);

    // The filter sees Label1 for hover and click. It sees the other three so that moving onto them
    // cools the link again.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label4, LogoIcon, Picture1}) w->installEventFilter(this);
    // Mouse tracking makes MouseMove arrive with no button held, which the hover colour needs.
    Label1->setMouseTracking(true);
    Picture1->setMouseTracking(true);
    setMouseTracking(true);

    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
    Timer1.start();

    // The window is centred on the primary screen's available area; with no screen it keeps its
    // default position.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

Form2::~Form2() = default;

// Each call draws frame m_n and then advances it. The call after the last frame is the one that
// stops the timer and reveals the controls.
void Form2::Timer1_Timer() {
    if (m_done) {
        Timer1.stop();
        for (QWidget* w : std::initializer_list<QWidget*>{LogoIcon, Label1, Label2, Label3, Label4, Command1, Command2,
                                                          Command3, LbMP3Ver})
            w->show();
        Command1->setFocus();
        return;
    }
    QImage& stage = Picture1->image();
    QPainter p(&stage);
    // A QRect built from two points includes both corners, so this clears 286 x 134 px.
    p.fillRect(QRect(QPoint(0, 0), QPoint(285, 133)), Qt::black);
    for (int i = 0; i < kLogoRows; ++i)
        p.drawImage(QPoint(logoRowX(i, m_n), i + 40), Picture2, QRect(0, i, kLogoWidth, 1));
    // The painter is ended before update() so that it is released from the stage image before the
    // stage paints it.
    p.end();
    if (++m_n >= kLogoSteps) m_done = true;
    Picture1->update();
}

// Only the text colour of Label1's palette changes; the rest of its palette is kept.
void Form2::setLinkHot(bool hot) {
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, hot ? kLinkHot : kLink);
    Label1->setPalette(p);
}

// The readme opens through openUrl, and its bool result is not used.
void Form2::Label1_Click() {
    openUrl(QUrl::fromLocalFile(readmePath()));
}

void Form2::Command1_Click() {
    close();
}

// The viewer is shown only when showReadme is set; the window closes either way.
void Form2::Command2_Click() {
    if (showReadme) showReadme();
    close();
}

void Form2::Command3_Click() {
    openUrl(QUrl::fromLocalFile(readmePath()));
}

// The card is filled dark grey. Light lines on the top and left edges and half-bright lines on the
// right and bottom edges make it look raised.
void Form2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(64, 64, 64));
    // The raised frame.
    p.fillRect(QRect(0, 0, width(), 1), QColor(224, 224, 224));
    p.fillRect(QRect(0, 0, 1, height()), QColor(192, 192, 192));
    p.fillRect(QRect(width() - 1, 0, 1, height()), QColor(64, 64, 64).darker(200));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(64, 64, 64).darker(200));
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    // A move or entry over any watched widget sets the link hot only when it is Label1, so moving
    // to the stage, the icon or Label4 cools it.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) setLinkHot(watched == Label1);
    // The release on Label1 is consumed so that no other handler acts on it.
    if (event->type() == QEvent::MouseButtonRelease && watched == Label1) {
        Label1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent* e) {
    // OK is the default button once it shows; Escape closes too.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_done && Command1->isVisible()) {
        // Before the reveal, m_done is false and OK is hidden, so Enter falls through to the base
        // handler.
        Command1_Click();
        return;
    }
    // Escape closes at any time, even while the logo is still assembling.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace kova::tools
