// frmOp: the startup screen. A small borderless, always-on-top window with
// no task-bar entry, centred on the screen: the title picture, the caption,
// and a progress strip that slides in from the left. Late in the run it
// shows "jast a moment..." (spelt so on purpose); when the strip is fully in,
// the screen closes itself with accept(), which lets start-up go on.
//
// The strip's left edge is kept in twips like the rest of the panels:
// it starts at -4100 and moves 82 twips right per tick of a 1 ms precise
// timer (50 ticks). The timer starts when the window is shown; tick() is
// public so tests can step the run without real time.
//
// GUI thread only.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace kova::panels {

class frmOp : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStartLeftTwips = -4100;
    static constexpr int kStepTwips = 82;
    static constexpr int kMomentLeftTwips = -1500;  // "jast a moment..." from here on
    static constexpr int kStripWidthTwips = 4100;
    static constexpr int kTickIntervalMs = 1;

    explicit frmOp(QWidget* parent = nullptr);

    // One step of the run: moves the strip; shows the label at -1500 or
    // more; at 0 or more stops the timer and accepts. No-op once finished.
    void tick();

    int progressLeftTwips() const { return m_leftTwips; }
    bool momentLabelVisible() const;
    bool isFinished() const { return m_finished; }
    bool isTicking() const { return m_timer.isActive(); }

    // The timer's interval (default 1 ms). At 1 ms the whole run takes
    // about 50 ms on Linux; a caller that wants the screen to be seen for
    // longer can slow it down here.
    void setTickIntervalMs(int ms) { m_timer.setInterval(std::max(1, ms)); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeStrip();
    void centreOnScreen();

    QTimer m_timer;
    QWidget* m_stripFrame = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_moment = nullptr;
    int m_leftTwips = kStartLeftTwips;
    bool m_finished = false;
};

}  // namespace kova::panels
