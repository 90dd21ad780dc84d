/*
 * Builds the graphic equalizer window and keeps it in step with SoundState. It has one vertical
 * bar per band, a monitor that draws the curve through the bars, an on/off check box, a pattern
 * popup and an OK button. The bars hold the negated engine gains. A click or the end of a drag
 * goes through vsGraphic_Change to SoundState::setEqGain, while a drag in progress only redraws
 * the monitor. Every equalizerChanged signal brings showSoundState, which copies the stored gains
 * and on/off state back into the bars and check box with their signals blocked, so nothing is sent
 * back. Closing emits unloading and deletes the window.
 */
#include "sound/frm_ge.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "config/settings.h"
#include "config/twips.h"
#include "sound/sound_state.h"
#include "panels/widgets/panel_face.h"
#include "panels/widgets/volume_bar.h"

namespace kova::sound {
namespace {

// Places in twips of the window's client area. Band k's slider is centred
// over the monitor's band position k.
constexpr int kSliderLeft = 540;
constexpr int kSliderWidth = 135;
constexpr int kSliderTop = 750;
constexpr int kSliderHeight = 1300;
// The monitor's left edge sits at the centre of slider 0, so the monitor's x of band k (k times
// kEqBandSpacingTwips) lies under slider k's centre; slider 0's centre is 540 + 67 = 607 twips.
constexpr int kMonitorLeft = kSliderLeft + kSliderWidth / 2;
constexpr int kMonitorTop = 105;
constexpr int kMonitorWidth = 3320;
constexpr int kMonitorHeight = 550;
constexpr int kBandLabelTop = kSliderTop + kSliderHeight + 5;
constexpr int kBottomRowTop = 2295;
constexpr int kBottomRowHeight = 300;

// Converts twips to pixels; width and height are kept at one pixel or more so a small twip size
// never gives a zero-sized widget.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(tw(left), tw(top), std::max(1, tw(width)), std::max(1, tw(height)));
}

QLabel* smallLabel(QWidget* parent, const QString& text, Qt::Alignment align, int l, int t, int w, int h) {
    auto* label = new QLabel(text, parent);
    place(label, l, t, w, h);
    label->setAlignment(align);
    label->setFont(panels::panelFont("ＭＳ Ｐゴシック", 7.5, false));
    return label;
}

// Segment colours from the ends inward (&H00008000&, &H0000C000&, &H0000FF00&,
// &H0080FF80&, and &H00C0FFC0& in the middle), as RGB.
const QColor kSegmentColours[5] = {QColor(0, 128, 0), QColor(0, 192, 0), QColor(0, 255, 0), QColor(128, 255, 128),
                                   QColor(192, 255, 192)};

}  // namespace

EqMonitor::EqMonitor(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EqMonitor::setSliderValues(const std::array<int, kEqBands>& values) {
    // An unchanged set of values causes no repaint.
    if (values == m_values) return;
    m_values = values;
    update();
}

void EqMonitor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(Qt::white);
    const int zero = tw(kEqMonitorZeroTwips);
    p.drawLine(0, zero, width(), zero);       // Line3
    for (int k = 0; k + 1 < kEqBands; ++k) {  // Li0 .. Li8
        // The index counts from whichever end is nearer, so the colours mirror about the middle;
        // with kEqBands of 10, segments 0..8 take colours 0,1,2,3,4,3,2,1,0.
        p.setPen(kSegmentColours[std::min(k, kEqBands - 2 - k)]);
        // Segment k joins band k's point to band k+1's point, with x at the band spacing and y
        // taken from the bar position through eqMonitorY.
        p.drawLine(tw(k * kEqBandSpacingTwips), tw(eqMonitorY(m_values[std::size_t(k)])),
                   tw((k + 1) * kEqBandSpacingTwips), tw(eqMonitorY(m_values[std::size_t(k + 1)])));
    }
}

frmGE::frmGE(SoundState& sound, const config::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_sound(sound),
      m_settings(settings) {
    setWindowTitle(QStringLiteral("KOVA-Graphic Equalizer"));
    setFixedSize(tw(kWidthTwips), tw(kHeightTwips));
    setFont(panels::panelFont("ＭＳ Ｐゴシック", 9, false));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, panels::panelBackColor());
    pal.setColor(QPalette::WindowText, panels::panelInkColor());
    setPalette(pal);
    setAutoFillBackground(true);

    PicGE = new EqMonitor(this);
    place(PicGE, kMonitorLeft, kMonitorTop, kMonitorWidth, kMonitorHeight);
    PicGE->setToolTip(QStringLiteral("イコライザモニタ"));

    for (int i = 0; i < kEqBands; ++i) {
        auto* bar = new panels::VolumeBar(Qt::Vertical, this);
        place(bar, kSliderLeft + i * kEqBandSpacingTwips, kSliderTop, kSliderWidth, kSliderHeight);
        // The bar holds the negated gain, so its top end (-128) is gain +128, in line with the
        // +12dB label, and its bottom is -128.
        bar->setRange(-128, 128);
        bar->setSingleStep(1);
        bar->setPageStep(16);
        vsGraphic[std::size_t(i)] = bar;
        // Each band label is 360 twips wide and starts 180 twips left of its slider's centre, so
        // the label is centred under the slider.
        const int centre = kSliderLeft + i * kEqBandSpacingTwips + kSliderWidth / 2;
        smallLabel(this, QString::fromLatin1(kEqBandLabels[std::size_t(i)]), Qt::AlignHCenter | Qt::AlignTop,
                   centre - 180, kBandLabelTop, 360, 180);
    }
    smallLabel(this, QStringLiteral("+12dB"), Qt::AlignRight | Qt::AlignTop, 0, kSliderTop, kSliderLeft - 45, 180);
    smallLabel(this, QStringLiteral("0dB"), Qt::AlignRight | Qt::AlignVCenter, 0, kSliderTop + kSliderHeight / 2 - 90,
               kSliderLeft - 45, 180);
    smallLabel(this, QStringLiteral("-12dB"), Qt::AlignRight | Qt::AlignBottom, 0, kSliderTop + kSliderHeight - 180,
               kSliderLeft - 45, 180);

    chkUse = new QCheckBox(QStringLiteral("Use Equalizer"), this);
    place(chkUse, 150, kBottomRowTop, 1950, kBottomRowHeight);
    chkUse->setToolTip(QStringLiteral("イコライザの使用"));
    chkUse->setChecked(true);
    btEmp = new QPushButton(QStringLiteral("▼"), this);
    place(btEmp, 2280, kBottomRowTop, 480, kBottomRowHeight);
    btEmp->setToolTip(QStringLiteral("パターンの表示"));
    cmdReload = new QPushButton(QStringLiteral("OK"), this);
    place(cmdReload, 2880, kBottomRowTop, 960, kBottomRowHeight);
    cmdReload->setToolTip(QStringLiteral("設定の即反映"));

    GePopUp = new QMenu(this);
    for (int n = 0; n < kEqMenuItems; ++n) {
        const EqPattern* pattern = eqPatternAt(n);
        // A null pattern becomes a separator; ptGE keeps the same index as the menu, so index n is
        // always passed to eqPatternAt(n).
        QAction* item = pattern ? GePopUp->addAction(QString::fromLatin1(pattern->caption)) : GePopUp->addSeparator();
        ptGE[std::size_t(n)] = item;
        // Only real patterns get a handler; separators are never triggered.
        if (pattern) connect(item, &QAction::triggered, this, [this, n] { ptGE_Click(n); });
    }

    // The window sees Escape and Enter before any of its controls.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    // Load: the sliders take the stored gains without reaching the engine.
    EqReady = false;
    // No bar signals are connected yet, so these setValue calls reach nothing; EqReady is false
    // here as well.
    const EqGains gains = m_sound.eqGains();
    for (int i = 0; i < kEqBands; ++i) vsGraphic[std::size_t(i)]->setValue(-gains[std::size_t(i)]);
    EqReady = true;
    // The monitor is drawn once the bars hold the stored gains.
    EqMt();
    const bool on = m_sound.equalizerOn();
    {
        const QSignalBlocker block(chkUse);
        chkUse->setChecked(on);
    }
    // With the equalizer off, the bars stay visible but cannot be moved.
    if (!on) setSlidersEnabled(false);

    for (int i = 0; i < kEqBands; ++i) {
        panels::VolumeBar* bar = vsGraphic[std::size_t(i)];
        // A drag only redraws the monitor; its end is a change like a click.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, i] {
            // While the handle is held, each step only redraws the curve; the release sends the
            // final value once through sliderReleased. Clicks, page steps and keys come here with
            // the slider not down and go to the engine at once.
            if (bar->isSliderDown())
                vsGraphic_Scroll(i);
            else
                vsGraphic_Change(i);
        });
        connect(bar, &QScrollBar::sliderReleased, this, [this, i] { vsGraphic_Change(i); });
    }
    connect(chkUse, &QCheckBox::toggled, this, &frmGE::chkUse_Click);
    connect(btEmp, &QPushButton::clicked, this, &frmGE::btEmp_Click);
    connect(cmdReload, &QPushButton::clicked, this, &frmGE::cmdReload_Click);
    // A pattern chosen elsewhere (the command line) shows here.
    connect(&m_sound, &SoundState::equalizerChanged, this, &frmGE::showSoundState);
}

// Reached from every equalizerChanged signal, including the one that follows this window's own
// setEqGain. Blocking each bar's signals keeps these setValue calls from reaching setEqGain again.
void frmGE::showSoundState() {
    const EqGains gains = m_sound.eqGains();
    EqReady = false;
    for (int i = 0; i < kEqBands; ++i) {
        const QSignalBlocker block(vsGraphic[std::size_t(i)]);
        vsGraphic[std::size_t(i)]->setValue(-gains[std::size_t(i)]);
    }
    EqReady = true;
    EqMt();
    const bool on = m_sound.equalizerOn();
    {
        const QSignalBlocker block(chkUse);
        chkUse->setChecked(on);
    }
    // Also re-enables the bars when the equalizer is turned on from elsewhere.
    setSlidersEnabled(on);
}

void frmGE::vsGraphic_Change(int band) {
    // The stored gain is the negated bar value, so a bar at -40 stores gain 40. setEqGain ignores
    // a gain that has not changed.
    if (EqReady) m_sound.setEqGain(band, -vsGraphic[std::size_t(band)]->value());
    EqMt();
}

// The band is not used: any drag redraws every segment.
void frmGE::vsGraphic_Scroll(int) {
    EqMt();
}

void frmGE::EqMt() {
    std::array<int, kEqBands> values{};
    // Uses sliderPosition, the handle's place, so the curve follows a drag in progress.
    for (int i = 0; i < kEqBands; ++i) values[std::size_t(i)] = vsGraphic[std::size_t(i)]->sliderPosition();
    PicGE->setSliderValues(values);
}

void frmGE::setSlidersEnabled(bool on) {
    for (panels::VolumeBar* bar : vsGraphic) bar->setEnabled(on);
}

void frmGE::chkUse_Click() {
    // SoundState answers with equalizerChanged, and showSoundState then enables or disables the
    // bars.
    m_sound.setEqualizerOn(chkUse->isChecked());
}

void frmGE::ptGE_Click(int menuIndex) {
    // SoundState ignores indexes with no pattern; for a real one it stores the gains and turns the
    // equalizer on, and the signal that follows refreshes the bars and the check box.
    m_sound.applyEqPattern(menuIndex);
}

void frmGE::cmdReload_Click() {
    // The engine is reloaded only when the equalizer is on; the window closes either way.
    m_sound.reloadEqualizer();
    close();
}

void frmGE::btEmp_Click() {
    GePopUp->popup(QCursor::pos());
}

bool frmGE::handleKey(int key) {
    // With TxtShoutCut set to "1", Escape and Enter get Qt's normal handling.
    if (m_settings.st.TxtShoutCut == QLatin1String("1")) return false;
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdReload_Click();
        return true;
    }
    return false;
}

void frmGE::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event->key())) QWidget::keyPressEvent(event);
}

bool frmGE::eventFilter(QObject* watched, QEvent* event) {
    // The popup is a child too, so it gets this filter; it is left out so that Escape and Enter
    // act on the open menu rather than the window.
    if (event->type() == QEvent::KeyPress && watched != GePopUp && handleKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmGE::closeEvent(QCloseEvent* event) {
    event->accept();
    // unloading is emitted before deleteLater, so receivers can drop their pointer while the
    // object still exists; deletion waits for the event loop.
    emit unloading();
    deleteLater();
}

}  // namespace kova::sound
