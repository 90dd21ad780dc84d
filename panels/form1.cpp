// The main panel's controls, their places and their events.
#include "panels/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFrame>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>

#include "panels/action_registry.h"
#include "panels/key_preview.h"
#include "panels/title_area.h"
#include "panels/twips_layout.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/panel_face.h"
#include "panels/widgets/volume_bar.h"
#include "platform/mem_info.h"
#include "player/player.h"
#include "sound/wave_canvas.h"

namespace kova::panels {
namespace {

// Colours of the panel (the original's BGR values, as RGB).
const QColor kText(192, 192, 255);      // &H00FFC0C0&
// The window background of the panel, which the constructor sets; the check boxes use it as their
// Window colour too.
const QColor kFace(64, 64, 64);         // &H00404040&
// The background shared by LblUseRatio, lbspd and the Base colour of both list views.
const QColor kDeepBlue(0, 0, 64);       // &H00400000&
// Used only for the three lighter edge lines drawn beside the black ones at the end of
// buildControls.
const QColor kGreyLine(128, 128, 128);  // &H00808080&

// Places the label with place() from twips (left, top, width, height), centres its text in kText
// with the given panel font, and makes its background translucent so the panel face shows through.
// A label that needs a filled background must turn translucency off and enable auto-fill
// afterwards, as LblUseRatio and lbspd do.
QLabel* makeLabel(QWidget* parent, const QString& text, double l, double t, double w, double h, const char* font,
                  qreal pt, bool bold) {
    auto* label = new QLabel(text, parent);
    place(label, l, t, w, h);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(panelFont(font, pt, bold));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kText);
    label->setPalette(p);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

// buildControls must run before connectControls and connectPlayer, because those connect to the
// control pointers it sets; until then the pointer fields hold no widgets.
Form1::Form1(const PanelCore& core, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_core(core), m_settings(core.settings) {
    setWindowTitle(QStringLiteral("KOVA PLAYER"));
    setAcceptDrops(true);
    // The starting size is the narrow panel with the settings row closed (kWidthTwips by
    // kHeightTwips). The list area and the settings row change this later.
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    QPalette p = palette();
    p.setColor(QPalette::Window, kFace);
    setPalette(p);
    buildControls();
    connectControls();
    connectPlayer();
}

// Defined here rather than in the header so that the unique_ptr member m_memInfo is destroyed
// where platform/mem_info.h makes its type complete.
Form1::~Form1() = default;

void Form1::buildControls() {
    const char* kGothic = "ＭＳ ゴシック";
    const char* kPGothic = "ＭＳ Ｐゴシック";
    // Every image button goes through this helper: glyph, tooltip and a twips rectangle. Its
    // position is set here and nowhere else in this function.
    auto button = [this](Glyph g, const QString& tip, double l, double t, double w, double h) {
        auto* b = new ImageButton(g, this);
        b->setToolTip(tip);
        place(b, l, t, w, h);
        return b;
    };

    btTitle = new TitleArea(this);
    place(btTitle, 0, 0, 2295, 345);
    btTitle->setToolTip(QStringLiteral("KOVA PLAYER"));
    btTitle->hide();  // start-up shows it

    // btPgmOpA and btPgmOpB share the slot at x 2400 (btPgmOpB is 5 twips higher), and only one of
    // them starts visible.
    btPgmOpA = button(Glyph::ListShow, QStringLiteral("リストの表示"), 2400, 110, 315, 255);
    btPgmOpA->hide();
    btPgmOpB = button(Glyph::ListShown, QStringLiteral("リストの表示"), 2400, 105, 315, 255);
    btset = button(Glyph::Settings, QStringLiteral("設定を開く/閉じる"), 2760, 110, 480, 255);
    about = button(Glyph::About, QStringLiteral("バージョン情報"), 3240, 110, 480, 255);
    btMin = button(Glyph::Minimize, QStringLiteral("最小化"), 3720, 110, 255, 255);
    end = button(Glyph::Close, QStringLiteral("終了"), 3975, 110, 255, 255);

    lbState = makeLabel(this, QStringLiteral("OFF"), 120, 410, 975, 230, kGothic, 9, true);
    btplay = button(Glyph::Play, QStringLiteral("再生"), 120, 720, 480, 255);
    btstop = button(Glyph::Stop, QStringLiteral("停止"), 600, 720, 480, 255);
    btPause = button(Glyph::Pause, QStringLiteral("一時停止"), 120, 960, 480, 255);
    bteject = button(Glyph::Open, QStringLiteral("ファイルの読み込み"), 600, 960, 480, 255);
    btinfo = button(Glyph::Info, QStringLiteral("ファイルインフォメーション"), 120, 1200, 960, 255);
    btinfo->setText(QStringLiteral("INFO"));
    // btPgm and btUnPgm have the same rectangle, and btUnPgm starts hidden, so only one program
    // button shows at a time.
    btPgm = button(Glyph::Program, QStringLiteral("プログラム再生開始"), 120, 1440, 960, 255);
    btPgm->setText(QStringLiteral("PROGRAM"));
    btUnPgm = button(Glyph::ProgramEnd, QStringLiteral("プログラム再生終了"), 120, 1440, 960, 255);
    btUnPgm->setText(QStringLiteral("UN PROGRAM"));
    btUnPgm->hide();

    VolBox = new QWidget(this);
    place(VolBox, 1160, 360, 300, 1215);
    VolBox->setToolTip(QStringLiteral("音量"));
    // The bars fill the box: our bars have no arrow buttons to hide.
    scLVol = new VolumeBar(Qt::Vertical, VolBox);
    place(scLVol, 0, 0, 135, 1215);
    scRVol = new VolumeBar(Qt::Vertical, VolBox);
    place(scRVol, 150, 0, 135, 1215);
    MainVol = new VolumeBar(Qt::Vertical, VolBox);
    place(MainVol, 0, 0, 285, 1215);
    MainVol->hide();
    // All three volume bars run from 0 to 100 in steps of 10 and start at full volume, 100.
    for (VolumeBar* bar : {scLVol, scRVol, MainVol}) {
        bar->setRange(0, 100);
        bar->setPageStep(10);
        bar->setValue(100);
    }

    // The three view buttons share one place, and only Wave2 starts visible. The visible one names
    // the next view: with WaveMode 1 (oscilloscope) the spectrum button shows.
    Wave1 = button(Glyph::Oscilloscope, QStringLiteral("オシロ"), 1560, 405, 270, 150);
    Wave2 = button(Glyph::Spectrum, QStringLiteral("スペアナ"), 1560, 405, 270, 150);
    btMem = button(Glyph::Memory, QStringLiteral("メモリ"), 1560, 405, 270, 150);
    Wave1->hide();
    btMem->hide();

    picWaveFrm = new QFrame(this);
    place(picWaveFrm, 1530, 560, 1350, 615);
    // The canvas (1395 twips wide) is a child of picWaveFrm (1350 wide), so the frame crops
    // whatever extends past its edge.
    picWave = new sound::WaveCanvas(picWaveFrm);
    place(picWave, 0, 0, 1395, 555);
    picWave->setAutoFillBackground(true);
    QPalette wp = picWave->palette();
    wp.setColor(QPalette::Window, Qt::black);
    wp.setColor(QPalette::WindowText, QColor(255, 255, 0));
    picWave->setPalette(wp);
    // A child of picWave that covers the whole view and starts hidden; it carries the memory
    // meter's text over the view.
    LblUseRatio = makeLabel(picWave, QString(), 0, 0, 1335, 615, kPGothic, 27.75, true);
    LblUseRatio->setAutoFillBackground(true);
    // A translucent label also had the system background switched off;
    // this one has a background of its own over the view.
    LblUseRatio->setAttribute(Qt::WA_TranslucentBackground, false);
    LblUseRatio->setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette up = LblUseRatio->palette();
    up.setColor(QPalette::Window, kDeepBlue);
    LblUseRatio->setPalette(up);
    LblUseRatio->hide();
    // A horizontal line at 277 twips, about half of picWave's 555 height. It runs from -120 to
    // 1560, so it passes both edges of the canvas.
    lineCenter = makeLine(picWave, -120, 277, 1560, 277, kText);

    // jikan and TimJikan have the same rectangle and TimJikan starts hidden. A left press on the
    // visible one triggers TimeDisplay (see eventFilter).
    jikan = makeLabel(this, QString(), 2880, 510, 1335, 165, kPGothic, 9, true);
    TimJikan = makeLabel(this, QStringLiteral("R=--:--:--"), 2880, 510, 1335, 165, kPGothic, 9, true);
    TimJikan->hide();
    for (QLabel* l : {jikan, TimJikan}) l->setToolTip(QStringLiteral("タイマー切り替え"));
    lbPlaytime = makeLabel(this, QString(), 2880, 750, 675, 165, kPGothic, 9, true);
    lbTotalSec = makeLabel(this, QString(), 3540, 750, 675, 165, kPGothic, 9, true);
    lbArtistName = makeLabel(this, QString(), 2880, 990, 1335, 165, kPGothic, 9, true);
    lbTrackName = makeLabel(this, QString(), 1560, 1230, 2655, 180, kPGothic, 9, true);
    lbSamplingRate = makeLabel(this, QString(), 1560, 1480, 975, 180, kPGothic, 8.25, true);
    lbBitRate = makeLabel(this, QString(), 2520, 1480, 975, 180, kPGothic, 8.25, true);
    lbChannels = makeLabel(this, QString(), 3490, 1480, 735, 180, kPGothic, 8.25, true);

    SeekBox = new QWidget(this);
    place(SeekBox, 120, 1890, 4095, 200);
    SeekBox->setToolTip(QStringLiteral("シーク"));
    scSeek = new VolumeBar(Qt::Horizontal, SeekBox);
    place(scSeek, 0, 30, 4095, 135);
    // An empty range keeps the thumb at 0 and stops any seek until the range is widened.
    scSeek->setRange(0, 0);

    // NoFocus: clicking a box does not take keyboard focus from the panel.
    auto check = [this](const QString& text, double l, double t, double w, double h) {
        auto* c = new QCheckBox(text, this);
        place(c, l, t, w, h);
        c->setFont(panelFont("ＭＳ Ｐゴシック", 8.25, false));
        c->setFocusPolicy(Qt::NoFocus);
        QPalette cp = c->palette();
        cp.setColor(QPalette::WindowText, kText);
        cp.setColor(QPalette::Window, kFace);
        c->setPalette(cp);
        return c;
    };
    chrepeat = check(QStringLiteral("Repeat"), 120, 2280, 855, 180);
    chkFadeIn = check(QStringLiteral("FadeIn"), 1080, 2280, 855, 195);
    chkFadeOut = check(QStringLiteral("FadeOut"), 2040, 2280, 975, 195);
    chrepeat->setToolTip(QStringLiteral("１曲リピート"));
    chkFadeIn->setToolTip(QStringLiteral("フェードイン"));
    chkFadeOut->setToolTip(QStringLiteral("フェードアウト"));
    btmute = button(Glyph::Mute, QStringLiteral("ミュート"), 3300, 2265, 525, 255);
    btScr = button(Glyph::Screen, QStringLiteral("スクリーン"), 3830, 2265, 525, 255);
    cmdConvert = button(Glyph::Convert, QStringLiteral("コンバート"), 120, 2520, 960, 255);
    btgEQ = button(Glyph::Equalizer, QStringLiteral("グラフィックイコライザ"), 1080, 2520, 960, 255);
    cmdFadeOutNow = button(Glyph::FadeOutNow, QStringLiteral("即フェードアウト"), 2040, 2520, 960, 255);
    cmdNomal = button(Glyph::Speed1, QStringLiteral("等速"), 3140, 2520, 315, 255);
    cmdx2 = button(Glyph::Speed2, QStringLiteral("２倍速"), 3450, 2520, 315, 255);
    cmdx3 = button(Glyph::Speed3, QStringLiteral("３倍速"), 3760, 2520, 315, 255);
    // The speed readout gets a box frame and its own deep blue fill. It needs the same two
    // attribute changes as LblUseRatio to undo makeLabel's translucency.
    lbspd = makeLabel(this, QStringLiteral("x1"), 4080, 2520, 255, 255, kPGothic, 8.25, true);
    lbspd->setFrameShape(QFrame::Box);
    lbspd->setAutoFillBackground(true);
    lbspd->setAttribute(Qt::WA_TranslucentBackground, false);
    lbspd->setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette sp = lbspd->palette();
    sp.setColor(QPalette::Window, kDeepBlue);
    lbspd->setPalette(sp);
    btConfig = button(Glyph::Config, QStringLiteral("コンフィグモード"), 120, 2880, 270, 150);
    // Label5 spans 450 to 1305 twips and txtPitch (880 to 1255) lies inside it. The spaces in
    // "Pitch      %" leave the gap where the number appears.
    Label5 = makeLabel(this, QStringLiteral("Pitch      %"), 450, 2880, 855, 180, kPGothic, 8.25, false);
    txtPitch = makeLabel(this, QStringLiteral("100"), 880, 2880, 375, 255, kPGothic, 8.25, false);
    for (QLabel* l : {Label5, txtPitch}) l->setToolTip(QStringLiteral("ピッチ調整"));
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtPitch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hscPitch = new VolumeBar(Qt::Horizontal, this);
    place(hscPitch, 1320, 2880, 3015, 135);
    // Pitch in percent, 50 to 300, in steps of 20. It starts at 100, matching the txtPitch text.
    hscPitch->setRange(50, 300);
    hscPitch->setPageStep(20);
    hscPitch->setValue(100);

    Label6 = makeLabel(this, QStringLiteral("PROGRAM LIST"), 4440, 15, 1095, 255, kGothic, 9, false);
    btPicPgm = button(Glyph::ListAdd, QStringLiteral("リストに追加"), 5640, 30, 270, 150);
    btSel = button(Glyph::ListSelect, QStringLiteral("プレイリスト選択"), 6000, 30, 270, 150);
    btPgmDel = button(Glyph::ListDelete, QStringLiteral("リストから削除"), 6480, 30, 270, 150);
    btAdd = button(Glyph::ListSave, QStringLiteral("リストの保存"), 6840, 30, 270, 150);
    // Both list views come from this helper: read-only, in the panel font, with deep blue rows and
    // kText text.
    auto list = [this](double l, double t, double w, double h) {
        auto* lw = new QListView(this);
        // Lists of ten thousand entries: one row height for all.
        lw->setUniformItemSizes(true);
        lw->setEditTriggers(QAbstractItemView::NoEditTriggers);
        place(lw, l, t, w, h);
        lw->setFont(panelFont("ＭＳ Ｐゴシック", 8.25, false));
        QPalette lp = lw->palette();
        lp.setColor(QPalette::Base, kDeepBlue);
        lp.setColor(QPalette::Text, kText);
        lw->setPalette(lp);
        return lw;
    };
    // Mp3Folder lies over MP3List (135 twips shorter) and starts hidden, so one list view shows at
    // a time.
    MP3List = list(4440, 195, 2655, 1710);
    Mp3Folder = list(4440, 195, 2655, 1575);
    Mp3Folder->hide();
    // These five buttons start at y 1950, the closed-row position; btset_Click moves them to 2800
    // and back.
    btRet = button(Glyph::Previous, QStringLiteral("頭戻し/前曲へ"), 4440, 1950, 480, 255);
    btNext = button(Glyph::Next, QStringLiteral("次曲へ"), 4920, 1950, 480, 255);
    btup = button(Glyph::Up, QStringLiteral("順番を上へ"), 5520, 1950, 480, 255);
    btdown = button(Glyph::Down, QStringLiteral("順番を下へ"), 6000, 1950, 480, 255);
    btPgmOpC = button(Glyph::ListHide, QStringLiteral("リストを隠す"), 6720, 1950, 315, 255);

    // The lines from x 4370 to 7200 lie beyond kWidthTwips (4380), so they show only once the
    // panel widens to the list area. Line4 at 2240 is hidden while the settings row is open.
    makeLine(this, 4370, 0, 4370, 3120, Qt::black);
    makeLine(this, 7170, 0, 7170, 3120, Qt::black);
    makeLine(this, 0, 3120, 7180, 3120, Qt::black);
    Line4 = makeLine(this, 4350, 2240, 7180, 2240, Qt::black);
    makeLine(this, 4370, 0, 7200, 0, kGreyLine);
    makeLine(this, 0, 2250, 0, 3130, kGreyLine);
    makeLine(this, 4380, 0, 4380, 3120, kGreyLine);

    // Every image button takes file drops like the panel itself.
    for (ImageButton* b : findChildren<ImageButton*>()) b->setAcceptFileDrops(true);
    // Right-click on the display elements opens the main menu.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbTrackName, lbArtistName, lbBitRate, lbSamplingRate, lbChannels, lbState,
                                         lbPlaytime, lbTotalSec, LblUseRatio, picWave, picWaveFrm, jikan, TimJikan})
        w->installEventFilter(this);
}

void Form1::connectControls() {
    ActionRegistry& actions = m_core.actions;
    // The button-to-action table. btRet is left out because it needs the click timer below.
    const std::pair<ImageButton*, ActionId> buttons[] = {
        {btplay, ActionId::Play},
        {btstop, ActionId::Stop},
        {btPause, ActionId::Pause},
        {bteject, ActionId::OpenFile},
        {end, ActionId::Quit},
        {btMin, ActionId::Minimize},
        {btScr, ActionId::ScreenPosition},
        {btmute, ActionId::Mute},
        {about, ActionId::AboutWindow},
        {btinfo, ActionId::FileInformation},
        {cmdConvert, ActionId::ConversionMenu},
        {btConfig, ActionId::SettingsWindow},
        {btset, ActionId::SettingsRow},
        {btgEQ, ActionId::Equalizer},
        {Wave1, ActionId::ViewOscilloscope},
        {Wave2, ActionId::ViewSpectrum},
        {btMem, ActionId::ViewMemory},
        {btPgm, ActionId::ProgramButton},
        {btUnPgm, ActionId::EndProgram},
        {btNext, ActionId::NextEntry},
        {btPicPgm, ActionId::ListAddFile},
        {btSel, ActionId::ListChoose},
        {btPgmDel, ActionId::ListRemoveMenu},
        {btAdd, ActionId::ListSave},
        {btup, ActionId::ListMoveUp},
        {btdown, ActionId::ListMoveDown},
        {btPgmOpA, ActionId::ListShow},
        {btPgmOpC, ActionId::ListHide},
        {cmdFadeOutNow, ActionId::FadeOutNow},
        {cmdNomal, ActionId::SpeedNormal},
        {cmdx2, ActionId::Speed2},
        {cmdx3, ActionId::Speed3},
    };
    for (const auto& [button, id] : buttons) {
        // The lambda captures the registry reference and each id by value, so every button
        // triggers its own action.
        connect(button, &ImageButton::clicked, this, [&actions, id] { actions.trigger(id); });
        // A button whose window does not exist yet shows that it is off.
        actions.follow(button, id);
    }
    // A single click waits for the double-click time, so a double click runs
    // only the previous-entry operation.
    m_retClick.setSingleShot(true);
    // Example: with a 400 ms double-click interval, a single click runs Previous 400 ms after the
    // click. A second click inside that time stops the timer, and only PreviousEntry runs.
    m_retClick.setInterval(QApplication::doubleClickInterval());
    connect(&m_retClick, &QTimer::timeout, this, [&actions] { actions.trigger(ActionId::Previous); });
    connect(btRet, &ImageButton::clicked, this, [this] { m_retClick.start(); });
    connect(btRet, &ImageButton::doubleClicked, this, [this, &actions] {
        m_retClick.stop();
        actions.trigger(ActionId::PreviousEntry);
    });

    for (ImageButton* b : findChildren<ImageButton*>())
        connect(b, &ImageButton::filesDropped, this, &Form1::filesDropped);
    connect(btTitle, &TitleArea::filesDropped, this, &Form1::filesDropped);
    // A double click on the title area shades the panel; drops on it go through the panel's
    // filesDropped like the buttons' drops.
    connect(btTitle, &TitleArea::doubleClicked, this, [&actions] { actions.trigger(ActionId::ShadePanel); });

    // Dragging the thumb seeks at every position; other changes follow the
    // large-step rule.
    connect(scSeek, &QScrollBar::sliderMoved, this, [this](int v) { m_core.player.seek(v); });
    // While the thumb is held, the value changes are skipped because sliderMoved has already
    // seeked. Page clicks and setValue calls still reach onSeekChange.
    connect(scSeek, &QScrollBar::valueChanged, this, [this](int v) {
        if (!scSeek->isSliderDown()) onSeekChange(v);
    });

    // These three run after the button table is wired, so they can rely on every control being
    // built.
    connectSoundControls();
    connectListArea();
    setUpView();

    // TimeNow ticks every 100 ms and TimeView every 20 ms (50 frames a second). Neither is started
    // here.
    TimeNow.setInterval(100);
    TimeView.setInterval(20);
    connect(&TimeNow, &QTimer::timeout, this, &Form1::TimeNow_Timer);
    // The shortcut setting is read at each key press, so a TxtShoutCut of "1" blocks all keys at
    // once without reconnecting.
    new KeyPreview(this, [this](int vk) {
        if (m_settings.st.TxtShoutCut != QLatin1String("1")) m_core.actions.triggerKey(vk);
    });
}

// With no skin, the built-in face covers the full 3120-twip height, the settings row included.
// With a skin, the window colour is filled first so any area the picture leaves uncovered is not
// left undrawn.
void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_skinPicture.isNull()) {
        paintPanelFace(p, QRect(0, 0, tw(kWidthTwips), tw(3120)));
        return;
    }
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawPixmap(0, 0, m_skinPicture);
}

void Form1::setSkinPicture(const QPixmap& picture) {
    m_skinPicture = picture;
    // Repaints at once, so a null picture brings the built-in face back immediately.
    update();
}

// Called both from the panel's own presses and from the filtered labels. The panel is normally
// visible then, so this mostly disables MainPanel.
void Form1::faceMousePress(Qt::MouseButton button, const QPoint& globalPos) {
    // Any press on the face: "back to the main panel" makes no sense while
    // the main panel is shown.
    m_core.actions.setEnabled(ActionId::MainPanel, !isVisible());
    if (button == Qt::RightButton) emit mainMenuRequested(globalPos);
}

void Form1::mousePressEvent(QMouseEvent* e) {
    faceMousePress(e->button(), e->globalPosition().toPoint());
}

// Every mouse press on a filtered widget is consumed here. A left press on a clock label swaps the
// clocks, and any other press on a clock does nothing. On the other labels and the view, any press
// goes to faceMousePress, so a right press on lbTrackName asks for the menu exactly once.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == jikan || watched == TimJikan) {
            if (me->button() == Qt::LeftButton) {
                m_core.actions.trigger(ActionId::TimeDisplay);
                return true;
            }
        }
        // The clock labels are not part of the face's menu area.
        if (watched != jikan && watched != TimJikan) faceMousePress(me->button(), me->globalPosition().toPoint());
        // Handled here: passed on, the press would reach the panel's face
        // and ask for the menu a second time.
        return true;
    }
    // Anything other than a press passes on untouched, so tooltips and painting still work on the
    // filtered labels.
    return QWidget::eventFilter(watched, event);
}

// Ignoring the event keeps the window open; the Quit action then decides how the program ends.
void Form1::closeEvent(QCloseEvent* e) {
    // Closing the window by the window manager quits the same way.
    e->ignore();
    m_core.actions.trigger(ActionId::Quit);
}

void Form1::dragEnterEvent(QDragEnterEvent* e) {
    // A drag is accepted only if it carries at least one usable file, so the cursor shows refusal
    // for anything else.
    if (!droppedFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* e) {
    // The files are taken again from the drop's own data; an empty list leaves the drop unaccepted
    // and emits nothing.
    const QStringList files = droppedFiles(e->mimeData());
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    emit filesDropped(files);
}

}  // namespace kova::panels
