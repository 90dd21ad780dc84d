/*
 * Lets a line edit take a dropped local file. Enter, move and drop all ask hasLocalFile, so a drag
 * is judged the same way throughout, and a drop replaces the text with the first URL's local path.
 */
#include "settings/program_box.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

namespace kova::settings {

namespace {
// Only the first URL is looked at, so a drag whose first URL is remote is refused even if later
// ones are local.
bool hasLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.first().isLocalFile();
}
}  // namespace

ProgramBox::ProgramBox(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(true);
}

void ProgramBox::dragEnterEvent(QDragEnterEvent* event) {
    if (hasLocalFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProgramBox::dragMoveEvent(QDragMoveEvent* event) {
    if (hasLocalFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProgramBox::dropEvent(QDropEvent* event) {
    if (!hasLocalFile(event->mimeData())) {
        event->ignore();
        return;
    }
    setText(event->mimeData()->urls().first().toLocalFile());
    event->acceptProposedAction();
}

}  // namespace kova::settings
