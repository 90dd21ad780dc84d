// kova-ve-monitor: a receiver of the player's effect link. It listens where
// an effect program listens and prints every poke as "item<TAB>value" on a
// line of its own, in the order they arrive, until the player pokes
// "TxtEnd" = "1" (or the monitor is ended).
//
// Usage: kova-ve-monitor [/v] [--log FILE]
//   /v          accepted and ignored: the player starts its effect program so
//   --log FILE  also append each line to FILE (flushed at once); the
//               environment variable KOVA_VE_MONITOR_LOG does the same, which
//               lets it work when the player starts it as its effect program.
// A value's line breaks are printed as "\n" so that one poke stays one line.
#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>

#include "effect/ve_message.h"

namespace {

QFile g_log;

void print(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
    if (g_log.isOpen()) {
        g_log.write(bytes);
        g_log.flush();
    }
}

QString oneLine(QString value) {
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString logPath = qEnvironmentVariable("KOVA_VE_MONITOR_LOG");
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--log") && i + 1 < args.size()) {
            logPath = args[++i];
        } else if (args[i] == QLatin1String("--help")) {
            std::puts("usage: kova-ve-monitor [/v] [--log FILE]");
            return 0;
        } else if (args[i] != QLatin1String("/v")) {
            std::fprintf(stderr, "kova-ve-monitor: unknown argument: %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (!logPath.isEmpty()) {
        g_log.setFileName(logPath);
        if (!g_log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "kova-ve-monitor: cannot write %s\n", qPrintable(logPath));
            return 1;
        }
    }
    const QString path = kova::effect::effectSocketPath();
    if (path.isEmpty()) {
        std::fprintf(stderr, "kova-ve-monitor: no private runtime folder\n");
        return 1;
    }
    // Another receiver that answers keeps its place; a socket file nobody
    // answers on was left by one that died.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) {
            std::fprintf(stderr, "kova-ve-monitor: another receiver listens on %s\n", qPrintable(path));
            return 1;
        }
    }
    QLocalServer::removeServer(path);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(path)) {
        std::fprintf(stderr, "kova-ve-monitor: cannot listen on %s: %s\n", qPrintable(path),
                     qPrintable(server.errorString()));
        return 1;
    }
    std::fprintf(stderr, "kova-ve-monitor: listening on %s\n", qPrintable(path));

    QObject::connect(&server, &QLocalServer::newConnection, &app, [&server, &app] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A sender that connects and says nothing is not waited for.
            QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, &app] {
                buffer->append(socket->readAll());
                for (;;) {
                    kova::effect::Poke poke;
                    const kova::effect::TakeResult r = kova::effect::takePoke(*buffer, poke);
                    if (r == kova::effect::TakeResult::Incomplete) return;
                    if (r == kova::effect::TakeResult::Bad) {
                        std::fprintf(stderr, "kova-ve-monitor: a message that is none; connection dropped\n");
                        socket->abort();
                        return;
                    }
                    print(poke.item + QLatin1Char('\t') + oneLine(poke.value));
                    socket->putChar(kova::effect::kPokeAck);
                    socket->flush();
                    if (poke.item == QLatin1String("TxtEnd") && poke.value == QLatin1String("1")) {
                        socket->waitForBytesWritten(500);
                        QTimer::singleShot(0, &app, &QCoreApplication::quit);
                    }
                }
            });
        }
    });
    return app.exec();
}
