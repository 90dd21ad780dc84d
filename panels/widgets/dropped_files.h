// The local files of a drag and drop (file: URLs); empty for anything else,
// so text or remote links dropped on a window are ignored.
#pragma once

#include <QStringList>

class QMimeData;

namespace kova::panels {

QStringList droppedFiles(const QMimeData* mime);

}  // namespace kova::panels
