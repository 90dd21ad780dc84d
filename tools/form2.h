// Form2, the about window: a borderless card on which the logo assembles
// itself from waving scan lines (80 ticks of Timer1), then the name line,
// the version texts, the links and the buttons appear.
//
// The links open only this program's own local files (the readme) through
// the desktop (QDesktopServices); no web address is handed anywhere.
// Closing unloads the window (it deletes itself). GUI thread only.
#pragma once

#include <QImage>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kova::tools {

// Picture1: the black stage the logo is drawn on, in pixels.
class AboutStage : public QWidget {
public:
    explicit AboutStage(QWidget* parent);
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_image;
};

class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    static constexpr int kWidthTwips = 4575;
    static constexpr int kHeightTwips = 2295;

    // ---- controls
    AboutStage* Picture1;
    QImage Picture2;  // the logo, 140 x 50 pixels, drawn by our own code
    QTimer Timer1;
    QLabel *Label1, *Label2, *Label3, *Label4, *LbMP3Ver, *LogoIcon;
    QPushButton *Command1, *Command2, *Command3;

    int step() const { return m_n; }
    bool done() const { return m_done; }

    // How an address reaches the desktop (replaced by tests).
    std::function<bool(const QUrl&)> openUrl;
    // "Text": how the readme viewer is shown (set by the program).
    std::function<void()> showReadme;

    void Timer1_Timer();
    void Label1_Click();    // the readme, opened by the desktop
    void Command1_Click();  // OK
    void Command2_Click();  // Text: the readme viewer, then close
    void Command3_Click();  // Help: the readme, opened by the desktop

    // The logo bitmap: "KOVA" over "PLAYER" in the panels' lavender.
    static QImage makeLogo();

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setLinkHot(bool hot);

    int m_n = 0;
    bool m_done = false;
};

}  // namespace kova::tools
