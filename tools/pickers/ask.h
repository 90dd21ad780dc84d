// The one way the pickers and tool windows put a message box in front of
// the user. Tests replace the handler, so no test ever waits on a modal box.
// User-interface thread only.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace kova::tools {

// Questions carry this title; warnings and information the program's name.
inline const QString kCheckTitle = QStringLiteral("KOVA-CHECK");
inline const QString kProgramTitle = QStringLiteral("KOVA PLAYER");

using AskHandler = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons)>;

// Replaces the handler; an empty one brings back the modal message box.
void setAskHandler(AskHandler handler);

// Shows the box (modal, over the active window) and returns the button
// pressed; Escape counts as the last button of `buttons`' natural escape.
QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Ok);

}  // namespace kova::tools
