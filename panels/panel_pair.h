// The two panels as one: only one of the main panel and the shade panel is
// shown at a time, both share one screen position, and whatever moves one
// (the screen-position cycle, the edge lock, always on top, minimising)
// applies to the one in use. The windows themselves know nothing of each
// other. GUI thread only.
#pragma once

#include <QObject>

#include <functional>

namespace kova::config {
class Settings;
struct PlayerFlags;
}  // namespace kova::config

namespace kova::panels {

class Form1;
class Form8;

class PanelPair : public QObject {
    Q_OBJECT

public:
    PanelPair(Form1& main, Form8& shade, config::Settings& settings, config::PlayerFlags& flags,
              QObject* parent = nullptr);

    // Whether a tray icon is there to bring hidden panels back; unset
    // means none.
    std::function<bool()> trayIconShown;

    bool shadeShown() const;
    // The panel in use (shown, or hidden into the tray).
    QWidget& current() const;
    // The title's double click, W, the restore button: the other panel
    // takes over at the same place.
    void switchPanels();
    void showShade();
    void showMain();
    // Start-up's last loading step: the shade panel takes over when a
    // remembered file, "Window" and "Task" say so. True when it did.
    bool startInShadePanel(bool fileFromCommandLine);
    // "/w" (true) and "/n" (false).
    void cmdPanelMode(bool shadePanel);
    // "/h": tray only. Both panels hide when a tray icon can bring them back.
    void cmdTrayOnly();
    // "/d": neither panel takes input any more.
    void setControlled();
    void btScr_Click();            // one step of the screen-position cycle
    void ChgMoveScr();             // the command line's "/scrN" step
    void btMin_Click();            // minimise the panel in use
    void LockPanelsToWorkArea();   // both panels into the work area
    void setAlwaysOnTop(bool on);  // both panels
    // The main panel's place in the settings follows the panel in use.
    void storeGeometry();

private:
    void onDragFinished(QWidget* panel);

    Form1& m_main;
    Form8& m_shade;
    config::Settings& m_settings;
    config::PlayerFlags& m_flags;
};

}  // namespace kova::panels
