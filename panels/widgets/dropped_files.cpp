/*
 * Collects local file paths from drop data, skipping URLs that are not files and any whose local
 * path is empty.
 */
#include "panels/widgets/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace kova::panels {

QStringList droppedFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    return paths;
}

}  // namespace kova::panels
