#pragma once

#include <QString>
#include <QStringList>

namespace kova::platform {

// Starts `program` detached with `arguments` as they are (no shell: a path with
// blanks stays one argument). `program` is a path or a name looked up in PATH.
// False when it could not be started.
bool startProgram(const QString& program, const QStringList& arguments);

// The desktop's sound settings: pavucontrol, pavucontrol-qt,
// "gnome-control-center sound", "systemsettings kcm_pulseaudio", the first
// that is installed. False when none could be started.
bool openSoundSettings();

}  // namespace kova::platform
