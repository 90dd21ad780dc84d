// The main panel's side of the graphic equalizer: its button, the command
// line's patterns and "OK", and the gains loaded at start-up.
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include "panels/form1.h"
#include "sound/frm_ge.h"

namespace kova::panels {

sound::frmGE* Form1::frmGEWindow() {
    if (!m_frmGE) {
        m_frmGE = new sound::frmGE(*this);
        // Closing unloads the window; the next use loads it afresh from the
        // gains kept here.
        connect(m_frmGE, &sound::frmGE::unloading, this, [this] { m_frmGE = nullptr; });
    }
    return m_frmGE;
}

sound::frmGE* Form1::frmGELoaded() const {
    return m_frmGE;
}

void Form1::btgEQ_Click() {
    if (m_frmGE && m_frmGE->isVisible()) {
        m_frmGE->close();
        return;
    }
    sound::frmGE* w = frmGEWindow();
    // Centred on the main panel (on its screen when the panel is hidden).
    QRect owner = isVisible() ? frameGeometry() : QRect();
    if (owner.isEmpty()) {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) owner = s->availableGeometry();
    }
    QRect r(QPoint(), w->size());
    r.moveCenter(owner.center());
    w->move(r.topLeft());
    w->show();
    w->raise();
    w->activateWindow();
}

void Form1::GeqCmdLine(int menuIndex) {
    EqPresetNo = menuIndex;
    frmGEWindow()->ptGE_Click(EqPresetNo);
}

void Form1::GeqCmdReload() {
    frmGEWindow()->cmdReload_Click();
}

void Form1::loadEqualizer() {
    // The bars as stored, then the on/off box and its click, which hands the
    // gains (or "off") to the engine. The window stays hidden.
    // A bar value outside the sliders' range is not taken: that bar keeps
    // its initial value (0), like a missing or unreadable key.
    for (int i = 0; i < sound::kEqBands; ++i) {
        const int v = m_stored.EQ[std::size_t(i)];
        EqGain[std::size_t(i)] = v >= -128 && v <= 128 ? -v : 0;
    }
    if (m_frmGE) {
        m_frmGE->close();
        m_frmGE = nullptr;
    }
    // What the hidden window's "Use Equalizer" click would do. The window
    // itself is made when it is first shown, from EqGain and TxtSetGE: most
    // sessions never open it, and it costs memory.
    const bool on = st.TxtSetGE.trimmed().toInt() != 0;
    sound::sendEqualizer(on ? &EqGain : nullptr);
    st.TxtSetGE = on ? QStringLiteral("1") : QStringLiteral("0");
}

void Form1::storeEqualizer(config::StoredSettings& s) const {
    for (int i = 0; i < sound::kEqBands; ++i) s.EQ[std::size_t(i)] = -EqGain[std::size_t(i)];
}

}  // namespace kova::panels
