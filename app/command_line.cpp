#include "app/command_line.h"

#include <QDir>
#include <QSet>

namespace kova::app {

bool isOption(const QString& a) {
    static const QSet<QString> fixed = {
        QStringLiteral("/p"),   QStringLiteral("/s"),    QStringLiteral("/m"),    QStringLiteral("/f"),
        QStringLiteral("/r1"),  QStringLiteral("/r0"),   QStringLiteral("/i1"),   QStringLiteral("/i0"),
        QStringLiteral("/o1"),  QStringLiteral("/o0"),   QStringLiteral("/n"),    QStringLiteral("/h"),
        QStringLiteral("/w"),   QStringLiteral("/pchu"), QStringLiteral("/pchd"), QStringLiteral("/d"),
        QStringLiteral("/eqd"), QStringLiteral("/a"),    QStringLiteral("/x"),    QStringLiteral("/u")};
    if (fixed.contains(a)) return true;
    auto numbered = [&a](const char* prefix, int last) {
        const QString p = QLatin1String(prefix);
        if (!a.startsWith(p)) return false;
        const QString rest = a.mid(p.size());
        bool ok = false;
        const int n = rest.toInt(&ok);
        return ok && QString::number(n) == rest && n >= 0 && n <= last;
    };
    return numbered("/scr", 4) || numbered("/pch", 5) || numbered("/eq", 15);
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder) {
    CommandLine c;
    for (const QString& a : arguments) {
        if (isOption(a)) {
            c.options << a;
        } else if (c.file.isEmpty() && !a.trimmed().isEmpty()) {
            c.file = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(a));
        }
    }
    return c;
}

bool hasAudioExtension(const QString& path) {
    static const QStringList exts = {QStringLiteral(".MP3"), QStringLiteral(".MP2"), QStringLiteral(".MP1"),
                                     QStringLiteral(".RMP"), QStringLiteral(".MPG"), QStringLiteral(".WAV")};
    const QString tail = path.right(4).toUpper();
    return exts.contains(tail);
}

}  // namespace kova::app
