// The main panel's side of the shade panel: it owns the one Form8, hands
// over to it on a title double click and, at start-up, starts in it when the
// settings say so.
#include "panels/form1.h"
#include "panels/form8.h"

namespace kova::panels {

void Form1::Form8Deleter::operator()(Form8* f) const {
    delete f;
}

void Form1::setUpShade() {
    form8.reset(new Form8(*this));
}

void Form1::btTitle_DblClick() {
    form8->showInPlaceOfMain();
    emit shadeRequested();
}

bool Form1::shadeShown() const {
    return form8 && form8->isVisible();
}

bool Form1::stateModeS() const {
    return m_stored.StateModeS;
}

void Form1::setStateModeS(bool showState) {
    m_stored.StateModeS = showState;
}

bool Form1::startInShadePanel() {
    form8->setStateMode(m_stored.StateModeS);
    form8->refreshTexts();
    // Only with a remembered file: a file named on the command line, or none
    // at all, starts in the main panel; so does tray-only mode.
    const bool remembered = !m_cmdLineFile && !st.diswin.isEmpty();
    const int window = m_stored.Window;
    const int task = config::parseWholeNumber(st.TxtTask).value_or(0);
    if (!remembered || window == 0 || task == 1) return false;
    form8->showInPlaceOfMain();
    return true;
}

void Form1::cmdPanelMode(bool shadePanel) {
    if (flags.ControlledMode) return;
    if (shadePanel) {
        form8->move(pos());
        hide();
        form8->show();
    } else {
        move(form8->pos());
        form8->hide();
        show();
    }
    st.TxtWindow = shadePanel ? QStringLiteral("1") : QStringLiteral("0");
    menus.mnuhEnabled = true;
    st.TxtTask = QStringLiteral("0");
    menus.trayOnly = false;
    if (st.TxtTaskState != QLatin1String("1")) {
        st.TxtTaskState = QStringLiteral("0");
        menus.noTrayIcon = false;
    }
}

}  // namespace kova::panels
