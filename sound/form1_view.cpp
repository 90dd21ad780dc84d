// The main panel's view: the oscilloscope, the spectrum and the memory meter
// in picWave, the three buttons that cycle them, the view timer, and the
// level lines of the shade panel.
#include <QFrame>
#include <QRegion>

#include <array>

#include "panels/form1.h"
#include "panels/widgets/image_button.h"
#include "player/player.h"
#include "sound/wave_canvas.h"

namespace kova::panels {

namespace {

template <class T, std::size_t N>
bool allZero(const std::array<T, N>& values) {
    for (T v : values)
        if (v != 0) return false;
    return true;
}

}  // namespace

void Form1::setUpView() {
    // The frame's sunken border is 2 pixels (30 twips) on each side; the
    // picture sits in its inner area, 1290 x 555 twips, which the drawing
    // spans (the picture's own width, 1395, runs under the right border).
    if (auto* frame = qobject_cast<QFrame*>(picWaveFrm)) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(2);
        // Shades that sit on the dark panel face.
        QPalette p = frame->palette();
        p.setColor(QPalette::Dark, QColor(20, 20, 24));
        p.setColor(QPalette::Light, QColor(112, 112, 124));
        frame->setPalette(p);
    }
    const QRect inner = picWaveFrm->contentsRect();
    picWave->move(inner.topLeft());
    picWave->setMask(QRegion(0, 0, inner.width(), inner.height()));  // clipped to the frame's inside
    // The memory meter covers the picture and its centre line.
    LblUseRatio->raise();
    connect(&TimeView, &QTimer::timeout, this, &Form1::TimeView_Timer);
    // The view ticks while something moves: from the start of playback
    // until the picture has come to rest after it (TimeView_Timer stops it).
    connect(&m_core.player, &player::Player::stateChanged, this, [this](int state) {
        if (state == 1 && !picWaveFrm->isHidden() && !TimeView.isActive()) TimeView.start();
    });
}

void Form1::nextView() {
    // The button shown names the view that comes next.
    if (!btMem->isHidden())
        btMem_Click();
    else if (!Wave1->isHidden())
        Wave1_Click();
    else if (!Wave2->isHidden())
        Wave2_Click();
}

sound::WaveCanvas* Form1::waveCanvas() const {
    return static_cast<sound::WaveCanvas*>(picWave);
}

void Form1::Wave1_Click() {
    LblUseRatio->hide();
    WaveMode = 1;
    waveCanvas()->Cls();
    waveCanvas()->present();
    lineCenter->show();
    Wave1->hide();
    Wave2->show();
    btMem->hide();
    m_settings.st.LbSpectrum = QStringLiteral("1");
}

void Form1::Wave2_Click() {
    WaveMode = 4;
    waveCanvas()->Cls();
    waveCanvas()->present();
    lineCenter->hide();
    Wave1->hide();
    Wave2->hide();
    btMem->show();
    m_settings.st.LbSpectrum = QStringLiteral("2");
}

void Form1::btMem_Click() {
    // The drawing goes on under the label in the mode it had.
    LblUseRatio->show();
    showMemoryUse();
    btMem->hide();
    Wave1->show();
    Wave2->hide();
    m_settings.st.LbSpectrum = QStringLiteral("3");
}

void Form1::applySpectrumSetting() {
    const QString& kind = m_settings.st.LbSpectrum;
    if (kind == QLatin1String("1"))
        Wave1_Click();
    else if (kind == QLatin1String("2"))
        Wave2_Click();
    else if (kind == QLatin1String("3"))
        btMem_Click();
}

void Form1::setViewOff(bool off) {
    picWaveFrm->setVisible(!off);
    if (off)
        TimeView.stop();
    else if (!TimeView.isActive())
        TimeView.start();
    emit levelLinesChanged(240, 240, !off);
}

void Form1::resetView() {
    waveCanvas()->Cls();
    waveCanvas()->present();
}

void Form1::TimeView_Timer() {
    // One tick: at most two pairs of 256-value buffers on the stack, pixels
    // set in the persistent image, one repaint.
    sound::WaveCanvas* canvas = waveCanvas();
    const int H = canvas->heightTwips();
    std::array<std::int32_t, sound::kViewValues> a{}, b{};
    bool resting = true;  // this frame draws what the next would draw again
    if (WaveMode == 1) {
        m_core.player.wave(a.data(), b.data());
        canvas->Cls();
        sound::drawOscilloscope(canvas->image(), a.data(), b.data(), H, twipsOf(picWaveFrm->contentsRect().width()));
        resting = allZero(a) && allZero(b);  // a flat line
    } else if (WaveMode == 4) {
        m_core.player.spectrum(a.data(), b.data());
        canvas->Cls();
        m_spectrumBars.draw(canvas->image(), a.data(), b.data(), H);
        // Bars and peaks fall for a while after the sound ends.
        resting = allZero(m_spectrumBars.SpecBarLevel()) && allZero(m_spectrumBars.SpecPeakLevel());
    }
    canvas->present();
    // The shade panel's level lines, while it stands in for this panel.
    if (!isVisible()) {
        std::array<std::int32_t, sound::kViewValues> c{}, d{};
        m_core.player.spectrum(c.data(), d.data());
        emit levelLinesChanged(c[0] * 2, d[0] * 2, true);
        resting = resting && c[0] == 0 && d[0] == 0;
    }
    // Nothing plays and nothing moves: no more frames until playback starts
    // (or the view is switched on) again.
    if (resting && m_core.player.state() != 1) TimeView.stop();
}

}  // namespace kova::panels
