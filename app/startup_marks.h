// Start-up timing marks for the benchmarks: with KOVA_STARTUP_MARKS set, the
// program prints "window" when its first window is painted and "panel" when
// the main panel is painted after start-up; with the value "quit" it then
// ends (without saving). Does nothing otherwise.
#pragma once

class QWidget;

namespace kova::app {

// Call once before any window is shown, then name the main panel.
void installStartupMarks();
void setStartupMarksPanel(QWidget* mainPanel);

}  // namespace kova::app
