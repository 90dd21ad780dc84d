// Form8, the shade panel: a title-bar-sized strip that stands in for the main
// panel. Only one of the two panels is shown at a time and both share one
// screen position (panels/panel_pair.h moves between them); its buttons and
// keys trigger the same actions as the main panel's.
//
// Places and sizes are twips (15 per pixel). GUI thread only.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "panels/form1.h"

class QFrame;

namespace kova::panels {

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
    explicit Form8(const PanelCore& core);
    ~Form8() override;

    static constexpr int kWidthTwips = 4380;
    static constexpr int kHeightTwips = 345;

    // Keyboard: the panels' key table (W and F5 act on this panel).
    void KeyDown(int virtualKey);
    // Program mode shows the live previous/next buttons in place of the
    // inactive pictures.
    void setProgramButtons(bool programMode);
    // "StateModeS": true shows the state label, false the play time.
    void setStateMode(bool showState);
    bool stateMode() const;
    // The level lines LineL and LineR: their end X in twips, and whether
    // they are shown.
    void setLevelLines(int leftTwips, int rightTwips, bool visible);
    // A skin's background picture (see Form1::setSkinPicture).
    void setSkinPicture(const QPixmap& picture);
    const QPixmap& skinPicture() const { return m_skinPicture; }

    // ---- controls
    TitleArea* btTitleS;
    QLabel *Sdiswin, *lbStateS, *lbPlaytimeS;
    LevelMeter* SPicSpct;
    ImageButton *btnomS, *btendS, *btPlayS, *btstopS, *btpauseS, *btRetS, *btNextS, *btRetSX, *btNextSX;
    ImageButton *btejectS, *btPgmS, *btEQS, *btconfigS;
    QFrame *Line1, *Line2, *Line3, *Line4;

signals:
    void mainMenuRequested(const QPoint& globalPos);
    void filesDropped(const QStringList& paths);
    // The title drag has ended (the edge lock may apply).
    void dragFinished();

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

    PanelCore m_core;
    QTimer m_retClick;  // tells a click of btRetS from a double click
    QPixmap m_skinPicture;
};

}  // namespace kova::panels
