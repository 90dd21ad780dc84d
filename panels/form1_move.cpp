// Moving the main panel: the screen-position cycle, minimising, the edge
// lock, always on top, and files dropped on the panel.

#include "panels/form1.h"
#include "panels/form8.h"
#include "panels/win_move.h"

namespace kova::panels {

void Form1::btScr_Click() {
    const QRectF g = geometryTwips(this);
    const ScreenStep step = screenCycleStep(flags.ScrState, g.size(), GetWorkArea(this), screenSizeTwips(this));
    moveTwips(this, step.topLeft);
    flags.ScrState = step.nextState;
    // The shade panel shares the position; the docked lyrics window follows
    // once it exists.
    form8->move(pos());
}

void Form1::ChgMoveScr() {
    if (isVisible())
        btScr_Click();
    else if (form8->isVisible())
        form8->ScrMove();
}

void Form1::btMin_Click() {
    if (st.TxtTaskState == QLatin1String("0")) {
        // Reachable again through the tray icon; without one there would be
        // no way back, so minimise instead.
        if (trayIconShown && trayIconShown())
            hide();
        else
            showMinimized();
    } else if (st.TxtTaskState == QLatin1String("1")) {
        showMinimized();
    }
}

void Form1::LockPanelsToWorkArea() {
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        moveTwips(this, lockToWorkArea(geometryTwips(this), GetWorkArea(this)));
    if (form8) form8->lockToWorkArea();
}

void Form1::setAlwaysOnTop(bool on) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();  // changing window flags hides a shown window
    const bool shadeShownNow = form8->isVisible();
    form8->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shadeShownNow) form8->show();
    st.LbFrontState = QStringLiteral("1");
}

void Form1::dropFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    if (paths.size() == 1) {
        st.diswin = paths.first();
        NormalOpen();
        return;
    }
    // Several files start a program list, which comes with the list window;
    // until then the first of them plays.
    st.diswin = paths.first();
    NormalOpen();
}

}  // namespace kova::panels
