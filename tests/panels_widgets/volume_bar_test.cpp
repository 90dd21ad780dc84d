/*
 * Checks that VolumeBar, a QScrollBar subclass used for the volume, seek and pitch bars, keeps the
 * scroll bar's wheel, page-step and track-click behaviour, and takes no keyboard focus. A last
 * test checks that it stores an arrow space clamped at zero. The wheel helper sends one vertical
 * wheel event at the widget's centre.
 */
#include "panels/widgets/volume_bar.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace kova::panels {
namespace {

void wheel(QWidget& target, int angleDelta) {
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    // 120 angle units are one wheel notch, and the pixel delta is left empty so only the angle
    // delta counts.
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&target, &event);
}

TEST(VolumeBar, KeepsScrollBarBehaviour) {
    struct Case {
        const char* name;
        Qt::Orientation orientation;
        QSize size;
        int min, max, value;
    };
    const Case cases[] = {
        {"volume", Qt::Vertical, {9, 109}, 0, 100, 50},
        {"seek", Qt::Horizontal, {301, 9}, 0, 1000, 500},
        {"pitch", Qt::Horizontal, {201, 9}, 50, 300, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VolumeBar bar(c.orientation);
        bar.resize(c.size);
        bar.setRange(c.min, c.max);
        bar.setValue(c.value);
        EXPECT_EQ(bar.orientation(), c.orientation);
        EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);

        QSignalSpy changed(&bar, &QScrollBar::valueChanged);
        QSignalSpy action(&bar, &QScrollBar::actionTriggered);
        wheel(bar, -120);
        // Only that the value moved is checked, not its direction or its size.
        EXPECT_NE(bar.value(), c.value);
        EXPECT_GE(changed.count(), 1);
        EXPECT_GE(action.count(), 1);

        const int before = bar.value();
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        // A page step stops at the maximum, hence the expected min(max, before + pageStep).
        EXPECT_EQ(bar.value(), std::min(c.max, before + bar.pageStep()));
    }
}

TEST(VolumeBar, ClickOnTrackPagesTowardsIt) {
    VolumeBar bar(Qt::Horizontal);
    bar.resize(201, 9);
    bar.setRange(50, 300);
    bar.setPageStep(20);
    bar.setValue(100);
    // x = 195 is near the right end of the 201-pixel track, beyond the handle for 100 in the
    // 50..300 range, so the click pages upward.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(195, 4));
    EXPECT_GT(bar.value(), 100);
}

TEST(VolumeBar, ArrowSpaceIsKept) {
    VolumeBar bar(Qt::Vertical);
    EXPECT_EQ(bar.arrowSpace(), 0);
    bar.setArrowSpace(16);
    EXPECT_EQ(bar.arrowSpace(), 16);
    bar.setArrowSpace(-3);
    // A negative space is stored as 0.
    EXPECT_EQ(bar.arrowSpace(), 0);
}

}  // namespace
}  // namespace kova::panels
