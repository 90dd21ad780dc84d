#pragma once

#include <QString>
#include <QStringList>

namespace kova::platform {

// Starts `program` detached with `arguments` as they are (no shell: a path with
// blanks stays one argument). `program` is a path or a name looked up in PATH.
// False when it could not be started.
bool startProgram(const QString& program, const QStringList& arguments);

}  // namespace kova::platform
