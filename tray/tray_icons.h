// The tray icon's three pictures (stopped, playing, paused), drawn for
// every size asked, so they are sharp in any tray. GUI thread only.
#pragma once

#include <QIcon>

#include "tray/tray_logic.h"

namespace kova::tray {

QIcon trayIcon(TrayPicture picture);

}  // namespace kova::tray
