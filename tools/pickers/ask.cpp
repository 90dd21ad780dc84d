/*
 * Routes every message box through one process-wide handler. When a handler is set, ask() returns
 * its answer without showing anything. Otherwise it runs a modal QMessageBox parented to the
 * active modal widget, or else to the active window, and returns the button that exec() reports.
 */
#include "tools/pickers/ask.h"

#include <QApplication>

namespace kova::tools {
namespace {

// The handler is a function-local static, so it is built on first use whichever file calls it
// first.
AskHandler& handler() {
    static AskHandler h;
    return h;
}

}  // namespace

void setAskHandler(AskHandler h) {
    handler() = std::move(h);
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons) {
    if (handler()) return handler()(icon, title, text, buttons);
    // A box that is already modal is preferred as parent, so that the new box stacks above it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace kova::tools
