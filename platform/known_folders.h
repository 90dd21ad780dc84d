// SpecialFolder: the user's special folders by the shell's folder numbers,
// which the rest of the program passes around. Qt Core only.
#pragma once

#include <QString>

namespace kova::platform {

inline constexpr int kFolderPersonal = 5;  // documents
inline constexpr int kFolderSendTo = 9;    // send-to entries
inline constexpr int kFolderDesktop = 16;  // desktop

// The folder's path without a trailing slash; an empty text when the number
// is not one of the above or the folder cannot be resolved. The send-to
// folder is $XDG_DATA_HOME/kova/SendTo (it may not exist yet).
QString SpecialFolder(int folderNumber);

// `folder` with exactly one trailing '/' (an empty text stays empty).
QString withTrailingSlash(const QString& folder);

}  // namespace kova::platform
