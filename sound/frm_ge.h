// frmGE, the graphic equalizer window: ten band sliders, the curve monitor,
// the on/off check box, the pattern popup and "OK".
//
// The gains and the on/off state live in the sound state, so closing the
// window (which unloads it) keeps them; the window is created again from
// them. Every change reaches the engine at once. GUI thread only.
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
class VolumeBar;
}  // namespace kova::panels
namespace kova::config {
class Settings;
}

namespace kova::sound {

class SoundState;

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
    // The window's load: sliders and chkUse from the sound state. Created
    // hidden; the caller shows it.
    frmGE(SoundState& sound, const config::Settings& settings, QWidget* parent = nullptr);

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
    void showSoundState();
    bool handleKey(int key);
    void setSlidersEnabled(bool on);

    SoundState& m_sound;
    const config::Settings& m_settings;
};

}  // namespace kova::sound
