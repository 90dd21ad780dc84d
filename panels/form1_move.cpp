// Moving the main panel: the screen-position cycle, minimising, the edge
// lock, always on top, and files dropped on the panel.
#include <QSystemTrayIcon>

#include "panels/form1.h"
#include "panels/win_move.h"

namespace kova::panels {

void Form1::btScr_Click() {
    const QRectF g = geometryTwips(this);
    const ScreenStep step = screenCycleStep(flags.ScrState, g.size(), GetWorkArea(this), screenSizeTwips(this));
    moveTwips(this, step.topLeft);
    flags.ScrState = step.nextState;
    // The shade panel shares the position; the docked lyrics window follows
    // once those windows exist.
}

void Form1::ChgMoveScr() {
    if (isVisible()) btScr_Click();
    // The shade panel's own cycle joins here when it exists.
}

void Form1::btMin_Click() {
    if (st.TxtTaskState == QLatin1String("0")) {
        // Reachable again through the tray icon; without a tray there would
        // be no way back, so minimise instead.
        if (QSystemTrayIcon::isSystemTrayAvailable())
            hide();
        else
            showMinimized();
    } else if (st.TxtTaskState == QLatin1String("1")) {
        showMinimized();
    }
}

void Form1::LockPanelsToWorkArea() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    moveTwips(this, lockToWorkArea(geometryTwips(this), GetWorkArea(this)));
    // The shade panel is locked the same way when it exists.
}

void Form1::setAlwaysOnTop(bool on) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();  // changing window flags hides a shown window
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
