// Moving between the main panel and the shade panel, and the shade panel's
// own movement. Both panels share one screen position: each switch puts the
// newly shown panel at the other's top-left.
#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/win_move.h"

namespace kova::panels {

void Form8::showInPlaceOfMain() {
    move(m_main.pos());
    m_main.st.TxtWindow = QStringLiteral("1");
    m_main.hide();
    show();
    // The docked lyrics window moves under this panel once it exists.
}

void Form8::btnomS_Click() {
    m_main.move(pos());
    // Always, whatever the edge-lock setting says.
    m_main.LockPanelsToWorkArea();
    m_main.st.TxtWindow = QStringLiteral("0");
    hide();
    m_main.show();
    // The docked lyrics window moves under the main panel once it exists.
}

void Form8::ScrMove() {
    const ScreenStep step =
        screenCycleStep(m_main.flags.ScrState, geometryTwips(this).size(), GetWorkArea(this), screenSizeTwips(this));
    moveTwips(this, step.topLeft);
    m_main.flags.ScrState = step.nextState;
    m_main.move(pos());
    // The docked lyrics window follows once it exists.
}

void Form8::lockToWorkArea() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    moveTwips(this, panels::lockToWorkArea(geometryTwips(this), GetWorkArea(this)));
}

}  // namespace kova::panels
