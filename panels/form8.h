// Form8, the shade panel: a title-bar-sized strip that stands in for the main
// panel. Only one of the two panels is shown at a time and both share one
// screen position; the main panel (Form1) owns every operation and the shade
// panel's buttons, keys and drops call it.
//
// Places and sizes are twips (15 per pixel). GUI thread only.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

class QFrame;

namespace kova::panels {

class Form1;
class ImageButton;
class TitleArea;
class KeyPreview;

// The small level meter SPicSpct with its two lines LineL and LineR, which
// start at x = -1 and end where the view timer puts them.
class LevelMeter : public QWidget {
public:
    explicit LevelMeter(QWidget* parent);
    // End X of LineL and LineR in twips inside the meter (design: 240).
    void setEnds(int leftTwips, int rightTwips);
    int endL() const { return m_endL; }
    int endR() const { return m_endR; }
    void setLinesVisible(bool on);
    bool linesVisible() const { return m_visible; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_endL = 240, m_endR = 240;
    bool m_visible = true;
};

class Form8 : public QWidget {
    Q_OBJECT

public:
    explicit Form8(Form1& main);
    ~Form8() override;

    static constexpr int kWidthTwips = 4380;
    static constexpr int kHeightTwips = 345;

    // ---- operations
    // Back to the main panel (btnomS; also its title double click, the key
    // W and the tray's "open the main panel").
    void btnomS_Click();
    // Takes over from the main panel at its position (the main panel's title
    // double click, start-up, "/w").
    void showInPlaceOfMain();
    // One step of the shared screen-position cycle for this panel; the main
    // panel follows.
    void ScrMove();
    // The edge lock for this panel alone (only in the normal window state).
    void lockToWorkArea();
    // Keyboard: the main panel's key table with W and F5 acting here.
    void KeyDown(int virtualKey);
    // Program mode shows the live previous/next buttons in place of the
    // inactive pictures.
    void setProgramButtons(bool programMode);
    // "StateModeS": true shows the state label, false the play time.
    void setStateMode(bool showState);
    bool stateMode() const;
    // Copies the main panel's shade texts into the labels and caption.
    void refreshTexts();

    // ---- controls
    TitleArea* btTitleS;
    QLabel *Sdiswin, *lbStateS, *lbPlaytimeS;
    LevelMeter* SPicSpct;
    ImageButton *btnomS, *btendS, *btPlayS, *btstopS, *btpauseS, *btRetS, *btNextS, *btRetSX, *btNextSX;
    ImageButton *btejectS, *btPgmS, *btEQS, *btconfigS;
    QFrame *Line1, *Line2, *Line3, *Line4;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void buildControls();
    void connectControls();
    bool programMode() const;

    Form1& m_main;
    QTimer m_retClick;  // tells a click of btRetS from a double click
};

}  // namespace kova::panels
