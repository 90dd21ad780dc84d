// frmGE, the graphic equalizer window: ten band sliders, the curve monitor,
// the on/off check box, the pattern popup and "OK".
//
// The gains live on the main panel (Form1::EqGain) so that closing the window
// (which unloads it) keeps them; the window is created again from them. The
// on/off state is the panel-state field TxtSetGE. Every change reaches the
// engine at once through sound::sendEqualizer. GUI thread only.
#pragma once

#include <QWidget>

#include <array>

#include "sound/equalizer.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace kova::panels {
class Form1;
class VolumeBar;
}  // namespace kova::panels

namespace kova::sound {

// The curve monitor PicGE: nine segments between neighbouring bands over a
// white zero line, drawn from the sliders' positions.
class EqMonitor : public QWidget {
public:
    explicit EqMonitor(QWidget* parent = nullptr);
    void setSliderValues(const std::array<int, kEqBands>& values);
    const std::array<int, kEqBands>& sliderValues() const { return m_values; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, kEqBands> m_values{};
};

class frmGE : public QWidget {
    Q_OBJECT
public:
    // The window's load: sliders from owner.EqGain, chkUse from TxtSetGE.
    // Created hidden; the owner shows it.
    explicit frmGE(panels::Form1& owner);

    std::array<panels::VolumeBar*, kEqBands> vsGraphic{};
    EqMonitor* PicGE = nullptr;
    QCheckBox* chkUse = nullptr;
    QPushButton* btEmp = nullptr;
    QPushButton* cmdReload = nullptr;
    QMenu* GePopUp = nullptr;
    std::array<QAction*, kEqMenuItems> ptGE{};  // separators at 1, 8, 17
    // False while the load sets the sliders: their changes do not reach the
    // engine then.
    bool EqReady = false;

    void vsGraphic_Change(int band);
    void vsGraphic_Scroll(int band);
    void EqMt();
    void chkUse_Click();
    // Applies pattern n of the popup (separators and other indexes do nothing).
    void ptGE_Click(int menuIndex);
    // "OK": reloads the engine when the equalizer is on, then closes.
    void cmdReload_Click();
    void btEmp_Click();

    // Client size in twips.
    static constexpr int kWidthTwips = 4080;
    static constexpr int kHeightTwips = 2685;

signals:
    // Sent when the window is closed, before it is deleted (unloaded).
    void unloading();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool handleKey(int key);
    void setSlidersEnabled(bool on);

    panels::Form1& m_owner;
};

}  // namespace kova::sound
