// The shade panel's controls at their places, its buttons, labels, title
// drag, drops and keys. Moving between the two panels is in
// panels/form8_switch.cpp.
#include "panels/form8.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>

#include "panels/click_filter.h"
#include "panels/action_registry.h"
#include "player/player.h"
#include "panels/key_preview.h"
#include "panels/title_area.h"
#include "panels/twips_layout.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/panel_face.h"

namespace kova::panels {
namespace {

// Text colour of the two labels, colour of the level lines, and colour of the top line Line4.
const QColor kShadeText(192, 192, 255);  // &H00FFC0C0&
const QColor kLevelLine(128, 128, 255);  // &H00FF8080&
const QColor kGreyLine(128, 128, 128);   // &H00808080&

// The restore button's symbol: a window frame with its title bar, the sign
// for "back to the full panel". Drawn over the built-in button face.
class RestoreButton : public ImageButton {
public:
    // Built with no glyph, so the base class draws only the face; the symbol is painted on top of
    // it.
    explicit RestoreButton(QWidget* parent) : ImageButton(Glyph::None, parent) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        ImageButton::paintEvent(e);
        // When the button has pictures, only the base class painting is shown.
        if (hasPictures()) return;
        QPainter p(this);
        // The colour is chosen in order: disabled grey first, then the hover colour, then the
        // panel's ink.
        const QColor ink = !isEnabled() ? QColor(112, 112, 112) : isHovered() ? QColor(228, 228, 255) : panelInkColor();
        const int shift = isDown() ? 1 : 0;
        // 8 x 6 pixels in the middle of the 18 x 10 button.
        const int w = std::min(8, width() - 6), h = std::min(6, height() - 3);
        const int x = (width() - w) / 2 + shift, y = (height() - h) / 2 + shift;
        // Only the title bar is 2 rows thick; the sides and the bottom are single pixels.
        p.fillRect(x, y, w, 2, ink);          // title bar
        p.fillRect(x, y, 1, h, ink);          // left
        p.fillRect(x + w - 1, y, 1, h, ink);  // right
        p.fillRect(x, y + h - 1, w, 1, ink);  // bottom
    }
};

// Makes a label with a black strip background and the shade text colour. The arguments are twips,
// placed through place().
QLabel* makeLabel(QWidget* parent, double l, double t, double w, double h, const char* font) {
    auto* label = new QLabel(parent);
    place(label, l, t, w, h);
    // The design's 8.25 pt text is taller than these 9-pixel strips; a
    // smaller size keeps whole letters visible.
    QFont f = panelFont(font, 8.25, false);
    // The pixel size replaces the point size given to panelFont.
    f.setPixelSize(9);
    label->setFont(f);
    // Without auto-fill, the black Window colour set in the palette would not be painted behind
    // the text.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, kShadeText);
    label->setPalette(p);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

}  // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

// Repaints only when an end actually changes, so callers can set the same values repeatedly at no
// cost.
void LevelMeter::setEnds(int leftTwips, int rightTwips) {
    if (leftTwips == m_endL && rightTwips == m_endR) return;
    m_endL = leftTwips;
    m_endR = rightTwips;
    update();
}

void LevelMeter::setLinesVisible(bool on) {
    m_visible = on;
    update();
}

// With the lines off, only the black background from auto-fill remains.
void LevelMeter::paintEvent(QPaintEvent*) {
    if (!m_visible) return;
    QPainter p(this);
    // Lines 2 pixels wide from x = -1 twips, at 30 and 90 twips down.
    auto line = [&](int yTwips, int endTwips) {
        const int x1 = tw(endTwips);
        // An end at or left of the meter's left edge draws nothing for that line.
        if (x1 <= 0) return;
        // The 2-pixel band starts one row above the converted y, so it straddles that row.
        p.fillRect(QRect(0, tw(yTwips) - 1, x1, 2), kLevelLine);
    };
    line(30, m_endL);
    line(90, m_endR);
}

// A parentless, frameless top-level window. buildControls must run before connectControls, which
// uses the control pointers it sets. The KeyPreview is parented to this panel and goes away with
// it.
Form8::Form8(const PanelCore& core) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_core(core) {
    setWindowTitle(QStringLiteral("KOVA PLAYER"));
    setAcceptDrops(true);
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    QPalette p = palette();
    p.setColor(QPalette::Window, panelBackColor());
    setPalette(p);
    buildControls();
    connectControls();
    new KeyPreview(this, [this](int vk) { KeyDown(vk); });
    // Shown until the player first announces a state.
    lbStateS->setText(QStringLiteral("OFF"));
}

Form8::~Form8() = default;

void Form8::buildControls() {
    // Every image button here is 270 x 150 twips; only the left and top differ.
    auto button = [this](Glyph g, const QString& tip, double l, double t) {
        auto* b = new ImageButton(g, this);
        b->setToolTip(tip);
        place(b, l, t, 270, 150);
        return b;
    };
    // The 1000-twips title area matches Line1 at x = 1000 and the title strip that paintEvent
    // draws.
    btTitleS = new TitleArea(this);
    place(btTitleS, 0, 0, 1000, 375);
    Sdiswin = makeLabel(this, 1080, 30, 2220, 135, "ＭＳ Ｐゴシック");
    Sdiswin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SPicSpct = new LevelMeter(this);
    place(SPicSpct, 3360, 30, 390, 135);

    // A RestoreButton rather than a plain ImageButton, so it is made without the lambda, at the
    // same size.
    btnomS = new RestoreButton(this);
    btnomS->setToolTip(QStringLiteral("元の大きさに戻す"));
    place(btnomS, 3810, 10, 270, 150);
    btendS = button(Glyph::Close, QStringLiteral("終了"), 4080, 10);
    btPlayS = button(Glyph::Play, QStringLiteral("再生"), 1080, 180);
    btstopS = button(Glyph::Stop, QStringLiteral("停止"), 1360, 180);
    btpauseS = button(Glyph::Pause, QStringLiteral("一時停止"), 1650, 180);
    btRetS = button(Glyph::Previous, QStringLiteral("頭戻し/前曲へ"), 1930, 180);
    btNextS = button(Glyph::Next, QStringLiteral("次曲へ"), 2220, 180);
    // The inactive twins sit at (almost) the same places as btRetS and btNextS. They have no
    // tooltip and no connection, and setProgramButtons shows either the live pair or this pair.
    btRetSX = button(Glyph::Previous, QString(), 1935, 180);
    btNextSX = button(Glyph::Next, QString(), 2220, 180);
    btejectS = button(Glyph::Open, QStringLiteral("ファイルの読み込み"), 2640, 180);
    btPgmS = button(Glyph::Program, QStringLiteral("プログラム再生開始"), 2920, 180);
    btEQS = button(Glyph::Equalizer, QStringLiteral("グラフィックイコライザ"), 3810, 180);
    btconfigS = button(Glyph::Config, QStringLiteral("コンフィグモード"), 4080, 180);
    // Outside program mode the inactive pictures stand in for previous/next.
    btRetSX->setEnabled(false);
    btNextSX->setEnabled(false);
    // Start hidden; program mode shows them through setProgramButtons.
    btRetS->hide();
    btNextS->hide();

    // Both labels share one rectangle. lbPlaytimeS is hidden below, so the state label shows
    // first, and setStateMode swaps which one is visible.
    lbStateS = makeLabel(this, 3240, 180, 510, 135, "ＭＳ ゴシック");
    lbPlaytimeS = makeLabel(this, 3240, 180, 510, 135, "ＭＳ ゴシック");
    for (QLabel* l : {lbStateS, lbPlaytimeS}) {
        l->setAlignment(Qt::AlignCenter);
        l->setToolTip(QStringLiteral("ステータスの切り替え"));
    }
    lbPlaytimeS->hide();

    Line1 = makeLine(this, 1000, 0, 1000, 360, Qt::black);
    Line2 = makeLine(this, 4370, 0, 4370, 360, Qt::black);
    Line3 = makeLine(this, 1000, 330, 4370, 330, Qt::black);
    Line4 = makeLine(this, 1020, 0, 4320, 0, kGreyLine);

    // findChildren also returns the RestoreButton, since it derives from ImageButton. Drops on any
    // button are forwarded as filesDropped in connectControls.
    for (ImageButton* b : findChildren<ImageButton*>()) b->setAcceptFileDrops(true);
    // eventFilter watches these two children so that a right press on them opens the main menu.
    for (QWidget* w : std::initializer_list<QWidget*>{Sdiswin, SPicSpct}) w->installEventFilter(this);
}

void Form8::connectControls() {
    ActionRegistry& actions = m_core.actions;
    const std::pair<ImageButton*, ActionId> buttons[] = {
        {btnomS, ActionId::ShadePanel},    {btendS, ActionId::Quit},
        {btPlayS, ActionId::Play},         {btstopS, ActionId::Stop},
        {btpauseS, ActionId::Pause},       {btejectS, ActionId::OpenFile},
        {btEQS, ActionId::Equalizer},      {btconfigS, ActionId::SettingsWindow},
        {btPgmS, ActionId::ProgramButton},
    };
    for (const auto& [button, id] : buttons) {
        // The lambda holds a reference to the registry inside m_core, which lives as long as this
        // panel, the connection's context.
        connect(button, &ImageButton::clicked, this, [&actions, id] { actions.trigger(id); });
        // A button whose window does not exist yet shows that it is off.
        actions.follow(button, id);
    }
    // Acts only in program mode; outside it the click does nothing.
    connect(btNextS, &ImageButton::clicked, this, [this, &actions] {
        if (programMode()) actions.trigger(ActionId::NextEntry);
    });
    // A single click starts the timer, and Previous fires only after a full double-click interval
    // passes. A double click stops the pending timer and triggers PreviousEntry instead, so the
    // two actions never both come from the same double click.
    m_retClick.setSingleShot(true);
    m_retClick.setInterval(QApplication::doubleClickInterval());
    connect(&m_retClick, &QTimer::timeout, this, [this, &actions] {
        if (programMode()) actions.trigger(ActionId::Previous);
    });
    connect(btRetS, &ImageButton::clicked, this, [this] { m_retClick.start(); });
    connect(btRetS, &ImageButton::doubleClicked, this, [this, &actions] {
        m_retClick.stop();
        if (programMode()) actions.trigger(ActionId::PreviousEntry);
    });
    // Clicking the visible label shows the other one: the state label switches to play time, and
    // the play time switches back to state.
    new ClickFilter(lbStateS, [this] { setStateMode(false); });
    new ClickFilter(lbPlaytimeS, [this] { setStateMode(true); });

    for (ImageButton* b : findChildren<ImageButton*>())
        connect(b, &ImageButton::filesDropped, this, &Form8::filesDropped);
    connect(btTitleS, &TitleArea::filesDropped, this, &Form8::filesDropped);
    // The window follows the drag point directly. The end of the drag is passed on as
    // dragFinished.
    connect(btTitleS, &TitleArea::dragMoved, this, [this](const QPoint& p) { move(p); });
    connect(btTitleS, &TitleArea::dragFinished, this, &Form8::dragFinished);
    // The same action as the restore button.
    connect(btTitleS, &TitleArea::doubleClicked, this, [&actions] { actions.trigger(ActionId::ShadePanel); });

    // What the player announces, shown in the strip.
    player::Player& p = m_core.player;
    // 1 shows PLAY and 0 shows STOP; every other value shows PAUSE.
    connect(&p, &player::Player::stateChanged, this, [this](int state) {
        lbStateS->setText(state == 1   ? QStringLiteral("PLAY")
                          : state == 0 ? QStringLiteral("STOP")
                                       : QStringLiteral("PAUSE"));
    });
    connect(&p, &player::Player::positionChanged, this, [this, &p] {
        // The play time is updated only once the stream has a total-length text.
        if (p.streamTexts().total.isEmpty()) return;
        lbPlaytimeS->setText(p.playtimeText());
    });
    connect(&p, &player::Player::streamOpened, this, [this, &p] { Sdiswin->setText(p.streamTexts().title); });
    // A failed open shows ERROR with the reason as tooltip. A released file shows ERROR! and
    // clears the tooltip. Both clear the play time.
    connect(&p, &player::Player::openFailed, this, [this](const QString& reason) {
        Sdiswin->setText(QStringLiteral("ERROR"));
        Sdiswin->setToolTip(reason);
        lbPlaytimeS->clear();
    });
    connect(&p, &player::Player::fileReleased, this, [this] {
        Sdiswin->setText(QStringLiteral("ERROR!"));
        Sdiswin->setToolTip(QString());
        lbPlaytimeS->clear();
    });
    // The caption goes to both the window title and the title area's tooltip.
    connect(&p, &player::Player::captionChanged, this, [this](const QString& caption) {
        setWindowTitle(caption);
        btTitleS->setToolTip(caption);
    });
}

void Form8::setLevelLines(int leftTwips, int rightTwips, bool visible) {
    SPicSpct->setEnds(leftTwips, rightTwips);
    SPicSpct->setLinesVisible(visible);
}

// Either the program list or the folder program counts as program mode.
bool Form8::programMode() const {
    const config::PlayerFlags& f = m_core.player.flags;
    return f.PgmMode || f.FolderPgmMode;
}

void Form8::setProgramButtons(bool on) {
    btRetS->setVisible(on);
    btNextS->setVisible(on);
    btRetSX->setVisible(!on);
    btNextSX->setVisible(!on);
}

// Also stores the choice as StateModeS in the settings, so it persists.
void Form8::setStateMode(bool showState) {
    lbStateS->setVisible(showState);
    lbPlaytimeS->setVisible(!showState);
    m_core.settings.setBoolean(config::Key::StateModeS, showState);
}

// isHidden is used rather than isVisible so the answer stays correct while the whole panel is
// hidden.
bool Form8::stateMode() const {
    return !lbStateS->isHidden();
}

void Form8::KeyDown(int vk) {
    // With TxtShoutCut set to "1", this panel ignores keys. The focused control still receives
    // them through KeyPreview.
    if (m_core.settings.st.TxtShoutCut == QLatin1String("1")) return;
    m_core.actions.triggerKey(vk);
}

void Form8::setSkinPicture(const QPixmap& picture) {
    m_skinPicture = picture;
    update();
}

void Form8::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // A skin replaces all built-in drawing. The Window colour fills any part the picture does not
    // cover, and the picture is drawn at the top-left.
    if (!m_skinPicture.isNull()) {
        p.fillRect(r, palette().color(QPalette::Window));
        p.drawPixmap(0, 0, m_skinPicture);
        return;
    }
    QLinearGradient base(r.topLeft(), r.bottomLeft());
    base.setColorAt(0.0, QColor(72, 72, 76));
    base.setColorAt(1.0, QColor(56, 56, 60));
    p.fillRect(r, base);

    // Title area: the same strip as the main panel's, grip ridges and the
    // wordmark.
    const QRect title(0, 0, tw(1000), height());
    QLinearGradient g(title.topLeft(), title.bottomLeft());
    g.setColorAt(0.0, QColor(84, 84, 92));
    g.setColorAt(1.0, QColor(54, 54, 60));
    p.fillRect(title, g);
    // Three grip ridges at x = 4, 7 and 10, each a dark and a light column, inset 5 pixels at top
    // and bottom.
    for (int i = 0; i < 3; ++i) {
        const int x = 4 + i * 3;
        p.fillRect(QRect(x, 5, 1, title.height() - 10), QColor(40, 40, 44));
        p.fillRect(QRect(x + 1, 5, 1, title.height() - 10), QColor(120, 120, 132));
    }
    // The text starts 13 pixels in, just past the last ridge.
    const QRect text = title.adjusted(13, 0, -2, 0);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Tries 9, 8, 7 and then 6 pixels, stopping at the first size whose wordmark fits. If none
    // fits, the loop ends with 6 set.
    for (int px = 9; px >= 6; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(QStringLiteral("KOVA PLAYER")) <= text.width()) break;
    }
    p.setFont(font);
    // A dark copy one pixel down and right, then the text in ink over it.
    p.setPen(QColor(24, 24, 30));
    p.drawText(text.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KOVA PLAYER"));
    p.setPen(panelInkColor());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KOVA PLAYER"));

    // Outer bevel.
    p.fillRect(QRect(0, 0, width(), 1), QColor(112, 112, 120));
    // Light top and left edges, a dark bottom edge; the right edge is left as is.
    p.fillRect(QRect(0, 0, 1, height()), QColor(104, 104, 112));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(30, 30, 34));
}

void Form8::mousePressEvent(QMouseEvent* e) {
    // Presses that labels and lines pass on are not the panel's own.
    if (e->button() == Qt::RightButton && !childAt(e->position().toPoint()))
        emit mainMenuRequested(e->globalPosition().toPoint());
}

// Installed only on Sdiswin and SPicSpct; every other event goes on as usual.
bool Form8::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            emit mainMenuRequested(me->globalPosition().toPoint());
            return true;  // the window itself must not open it a second time
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form8::closeEvent(QCloseEvent* e) {
    // Closing by the window manager quits like the end button.
    e->ignore();
    m_core.actions.trigger(ActionId::Quit);
}

void Form8::dragEnterEvent(QDragEnterEvent* e) {
    // The drag is accepted only when at least one file path can be taken from it.
    if (!droppedFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void Form8::dropEvent(QDropEvent* e) {
    const QStringList files = droppedFiles(e->mimeData());
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    // Emits the same signal as drops on buttons and the title area, so every drop target here
    // leads to one handler.
    emit filesDropped(files);
}

}  // namespace kova::panels
