// The lyrics window "KOVA-Lyrics": the whole text scrolling so the current
// line stays in the middle, the current line painted over it in white with
// a karaoke wipe. The wipe is interpolated between the 100 ms ticks from the
// play rate measured over the last ticks, so it moves continuously.
#pragma once

#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "lyrics/lyrics_service.h"

namespace kova::lyrics {

// `picLyricsView`: paints the text and the wipe.
class LyricsView : public QWidget {
    Q_OBJECT

public:
    explicit LyricsView(QWidget* parent = nullptr);
    void setLines(const QString& allText);
    void setFrame(const LyricsFrame& frame);
    // The wipe width in pixels at the moment `ms` of the play clock.
    int wipeWidthAt(double ms) const;
    int lineHeight() const;
    // Top of the text in pixels (the middle minus the current line).
    int textTop() const;
    // The interpolated play clock now (ms).
    double clockNow() const;
    const LyricsFrame& frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList m_lines;
    LyricsFrame m_frame;
    QElapsedTimer m_sinceTick;
    double m_rate = 1.0;  // play-clock ms per wall ms
    QTimer m_animation;
};

class frmLyrics2 : public QWidget {
    Q_OBJECT

public:
    explicit frmLyrics2(QWidget* parent = nullptr);

    LyricsView* picLyricsView;
    QMenu* LyrPopup;
    QAction *mnMainPanel, *mnBig, *mnNormal, *mnDocing;
    QTimer SizeTimer;

    // Whether the main panel item is offered (no tray-only mode).
    void setMainPanelAvailable(bool on) { m_mainPanelAvailable = on; }
    void showPopup(const QPoint& globalPos);

signals:
    void mainPanelRequested();
    void dockRequested();
    void maximisedChanged(bool maximised);
    void closed();

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool m_mainPanelAvailable = true;
};

}  // namespace kova::lyrics
