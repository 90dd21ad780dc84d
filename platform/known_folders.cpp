/*
 * Maps three shell folder numbers to Qt's standard locations and normalizes folder texts to end in
 * one slash; neither function keeps any state.
 */
#include "platform/known_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace kova::platform {

QString SpecialFolder(int folderNumber) {
    QString path;
    switch (folderNumber) {
        case kFolderPersonal:
            path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            break;
        case kFolderDesktop:
            path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            break;
        case kFolderSendTo: {
            const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            // The send-to path is built from the generic data location and is neither checked nor
            // created; an unresolved data location leaves the result empty.
            if (!data.isEmpty()) path = data + QStringLiteral("/kova/SendTo");
            break;
        }
        default:
            return QString();
    }
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

}  // namespace kova::platform
