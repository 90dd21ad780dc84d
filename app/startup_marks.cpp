/*
 * Installs an application-wide event filter, when KOVA_STARTUP_MARKS is set, that prints "window"
 * at the first paint of any top-level window and "panel" at the first paint of the widget named by
 * setStartupMarksPanel. Each mark prints once and is flushed at once; with the value "quit" the
 * program exits after the panel mark.
 */
#include "app/startup_marks.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace kova::app {
namespace {

class Marks : public QObject {
public:
    explicit Marks(bool quit) : QObject(qApp), m_quit(quit) {}
    void setPanel(QWidget* panel) { m_panel = panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events are never consumed; the filter only watches.
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        if (!m_window) {
            m_window = true;
            std::printf("window\n");
            std::fflush(stdout);
        }
        if (m_panel && w == m_panel && !m_panelShown) {
            m_panelShown = true;
            std::printf("panel\n");
            std::fflush(stdout);
            // The exit is queued with a zero timer so the current paint completes first.
            if (m_quit) QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        }
        return false;
    }

private:
    QWidget* m_panel = nullptr;
    bool m_quit;
    bool m_window = false, m_panelShown = false;
};

Marks* g_marks = nullptr;

}  // namespace

void installStartupMarks() {
    const QByteArray mode = qgetenv("KOVA_STARTUP_MARKS");
    // A second call is ignored once the filter exists.
    if (mode.isEmpty() || g_marks) return;
    g_marks = new Marks(mode == "quit");
    qApp->installEventFilter(g_marks);
}

void setStartupMarksPanel(QWidget* mainPanel) {
    if (g_marks) g_marks->setPanel(mainPanel);
}

}  // namespace kova::app
