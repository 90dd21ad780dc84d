#include "platform/program_start.h"

#include <QProcess>

namespace kova::platform {

bool startProgram(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

}  // namespace kova::platform
