#include "app/command_line.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSet>

#include <cstdio>

#include "platform/instance_link.h"

namespace kova::app {
namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void complain(const QString& text) {
    print(stderr, QStringLiteral("kova: ") + text + QLatin1Char('\n'));
}

// Said on stderr and, where there is a screen to show it on, in a message box:
// a player started from the desktop has no terminal.
void reportCannotStart(const QString& why) {
    const QString text = QStringLiteral("KOVA PLAYER を起動できません。/ KOVA PLAYER cannot start.\n") + why;
    complain(text);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
    QMessageBox::critical(nullptr, QStringLiteral("KOVA PLAYER"), text);
}

}  // namespace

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

std::optional<int> becomeFirstOrHandOver(platform::InstanceLink& link, const QStringList& arguments,
                                         const QString& workingFolder) {
    using Link = platform::InstanceLink;
    // A running player that ends just now lets go of the lock: then this
    // start becomes the first one after all. Bounded, should that repeat.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (link.tryBecomePrimary()) return std::nullopt;
        if (link.lockOutcome() == Link::LockOutcome::Unusable) {
            reportCannotStart(link.lockProblem());
            return 1;
        }
        if (arguments.isEmpty()) return 0;  // a second start with nothing to hand over
        switch (Link::send(arguments, workingFolder)) {
            case Link::SendResult::Delivered:
                return 0;
            case Link::SendResult::NoPrimary:
                continue;
            case Link::SendResult::TooLarge:
                complain(QStringLiteral("コマンドラインが長すぎるため、起動中の KOVA PLAYER へ渡せません。/ "
                                        "The command line is too long to hand to the running KOVA PLAYER "
                                        "(at most %1 bytes).")
                             .arg(Link::kMaxMessageBytes));
                return 1;
            case Link::SendResult::NotAnswering:
                complain(
                    QStringLiteral("起動中の KOVA PLAYER が応答しません。コマンドラインは渡せませんでした。/ "
                                   "The running KOVA PLAYER does not answer; the command line was not handed over."));
                return 1;
            case Link::SendResult::Refused:
                complain(
                    QStringLiteral("起動中の KOVA PLAYER がコマンドラインを受け取りませんでした。/ "
                                   "The running KOVA PLAYER did not take the command line."));
                return 1;
            case Link::SendResult::NoFolder:
                reportCannotStart(QStringLiteral("No private folder for the instance link."));
                return 1;
        }
    }
    complain(QStringLiteral("起動中の KOVA PLAYER に届きません。/ The running KOVA PLAYER cannot be reached."));
    return 1;
}

}  // namespace kova::app
