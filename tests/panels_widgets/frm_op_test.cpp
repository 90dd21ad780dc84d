/*
 * Drives the startup screen frmOp one tick() at a time, checking its window flags and caption, the
 * strip's left position and moment label along the run and a single acceptance on the last tick;
 * showing it runs the same sequence by itself until it closes.
 */
#include "panels/frm_op.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kova::panels {
namespace {

TEST(FrmOp, WindowKind) {
    frmOp screen;
    const Qt::WindowFlags flags = screen.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    bool captionFound = false;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        captionFound |= label->text() == QStringLiteral("Mpeg-1 Audio Layer-3/Wave PLAYER +Converter");
    EXPECT_TRUE(captionFound);
}

// The strip starts at -4100 twips and moves 82 per tick, reaching 0 on tick 50: 31 ticks give
// -4100 + 2542 = -1558.
TEST(FrmOp, TickSequence) {
    frmOp screen;
    QSignalSpy accepted(&screen, &QDialog::accepted);
    EXPECT_EQ(screen.progressLeftTwips(), -4100);
    EXPECT_FALSE(screen.momentLabelVisible());

    // Tick 31 leaves the strip at -1558, tick 32 brings it to -1476.
    for (int i = 1; i <= 31; ++i) screen.tick();
    EXPECT_EQ(screen.progressLeftTwips(), -1558);
    EXPECT_FALSE(screen.momentLabelVisible());
    screen.tick();
    EXPECT_EQ(screen.progressLeftTwips(), -1476);
    EXPECT_TRUE(screen.momentLabelVisible());

    for (int i = 33; i <= 49; ++i) screen.tick();
    EXPECT_EQ(screen.progressLeftTwips(), -82);
    EXPECT_FALSE(screen.isFinished());
    EXPECT_EQ(accepted.count(), 0);

    screen.tick();
    EXPECT_EQ(screen.progressLeftTwips(), 0);
    EXPECT_TRUE(screen.isFinished());
    EXPECT_FALSE(screen.isTicking());
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(screen.result(), QDialog::Accepted);

    screen.tick();  // finished: stays put and does not accept again
    EXPECT_EQ(screen.progressLeftTwips(), 0);
    EXPECT_EQ(accepted.count(), 1);
}

// show() alone starts the ticks; finished must fire within 5 s, leaving the screen hidden.
TEST(FrmOp, RunsByItselfWhenShown) {
    frmOp screen;
    QSignalSpy finished(&screen, &QDialog::finished);
    screen.show();
    EXPECT_TRUE(screen.isTicking());
    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(screen.progressLeftTwips(), 0);
    EXPECT_TRUE(screen.momentLabelVisible());
    EXPECT_FALSE(screen.isVisible());
}

}  // namespace
}  // namespace kova::panels
