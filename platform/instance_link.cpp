#include "platform/instance_link.h"

#include "platform/private_folder.h"

#include <QDataStream>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::platform {
namespace {

// Wire format, one message per connection:
//   quint32 payload length (big endian), then the payload written by QDataStream
//   (Qt_6_0): quint32 magic, quint16 version, quint32 argument count, the
//   arguments as QString, the working folder as QString.
// The primary answers with the single byte kAck once the message is accepted.
constexpr quint32 kMagic = 0x4B4F5641;  // "KOVA"
constexpr quint16 kVersion = 1;
constexpr char kAck = 0x06;
constexpr int kMaxClients = 16;
constexpr int kRetryMs = 50;
// A lock file whose holder cannot be read is half written while it is this young.
constexpr qint64 kUnreadableLockGraceMs = 5000;

struct Message {
    QStringList arguments;
    QString workingFolder;
};

QByteArray encodeFrame(const QStringList& arguments, const QString& workingFolder) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << quint32(arguments.size());
    for (const QString& argument : arguments) out << argument;
    out << workingFolder;
    if (payload.size() > InstanceLink::kMaxMessageBytes) return {};
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

std::optional<Message> decodePayload(const QByteArray& payload) {
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion) return std::nullopt;
    // Read the list by hand: QDataStream's own QStringList reader reserves the
    // announced count up front, which a hostile count turns into a huge allocation.
    if (count > quint32(payload.size() / 4)) return std::nullopt;
    Message message;
    message.arguments.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        QString argument;
        in >> argument;
        if (in.status() != QDataStream::Ok) return std::nullopt;
        message.arguments.append(argument);
    }
    in >> message.workingFolder;
    if (in.status() != QDataStream::Ok || !in.atEnd()) return std::nullopt;
    return message;
}

struct Paths {
    QStringList refusals;  // why candidate folders were passed over
    QString lock;          // both empty when no folder is private
    QString socket;
};

Paths pathsFor(const QString& name) {
    const FolderChoice choice = choosePrivateFolder(runtimeFolderCandidates());
    if (choice.folder.isEmpty()) return {choice.refusals, {}, {}};
    const QString stem = choice.folder + QLatin1Char('/') + name;
    return {choice.refusals, stem + QLatin1String(".lock"), stem + QLatin1String(".sock")};
}

// lstat() of `path`; false when nothing is there.
bool statOf(const QString& path, struct stat* info) {
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

bool isOwnFile(const QString& path, mode_t type) {
    struct stat info {};
    return statOf(path, &info) && (info.st_mode & S_IFMT) == type && info.st_uid == ::getuid();
}

// A primary holds the lock but may not be listening yet (it is still starting).
// Only a live process of this user can be our primary.
bool livePrimaryHoldsLock(const QString& lockPath) {
    if (!isOwnFile(lockPath, S_IFREG)) return false;
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, app;
    if (!probe.getLockInfo(&pid, &host, &app) || pid <= 0) return false;
    return ::kill(pid_t(pid), 0) == 0;
}

}  // namespace

InstanceLink::InstanceLink(const QString& name, QObject* parent) : QObject(parent) {
    Paths paths = pathsFor(name);
    m_folderRefusals = std::move(paths.refusals);
    m_lockPath = std::move(paths.lock);
    m_socketPath = std::move(paths.socket);
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The player runs for hours: the lock must never go stale by age, only when
    // its holder is gone (QLockFile checks the process id for that).
    m_lock->setStaleLockTime(0);
}

InstanceLink::~InstanceLink() {
    if (m_server) m_server->close();  // removes our socket file while we still hold the lock
}

QString InstanceLink::runtimeFolder() {
    return choosePrivateFolder(runtimeFolderCandidates()).folder;
}

QString InstanceLink::lockFilePathFor(const QString& name) {
    return pathsFor(name).lock;
}

QString InstanceLink::socketPathFor(const QString& name) {
    return pathsFor(name).socket;
}

bool InstanceLink::tryBecomePrimary() {
    if (m_lock->isLocked()) return true;
    m_problem.clear();
    m_outcome = takeLock()            ? LockOutcome::Primary
                : m_problem.isEmpty() ? LockOutcome::OtherInstance
                                      : LockOutcome::Unusable;
    return m_outcome == LockOutcome::Primary;
}

// False with m_problem empty: another instance holds the lock. False with
// m_problem set: no lock can be taken here.
bool InstanceLink::takeLock() {
    if (m_lockPath.isEmpty()) {
        m_problem =
            QStringLiteral("No private folder for the instance lock: ") + m_folderRefusals.join(QLatin1String("; "));
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The folder is ours, so whatever else is in the lock's place was put
        // there by somebody else (or is no lock at all): it goes.
        struct stat info {};
        const bool foreign = statOf(m_lockPath, &info) && !(S_ISREG(info.st_mode) && info.st_uid == ::getuid());
        if (foreign && ::unlink(QFile::encodeName(m_lockPath).constData()) != 0) {
            m_problem = m_lockPath + QStringLiteral(" is not this user's lock file and cannot be removed: ") +
                        QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (m_lock->tryLock(0)) return true;
        switch (m_lock->error()) {
            case QLockFile::LockFailedError: {
                if (!isOwnFile(m_lockPath, S_IFREG)) break;  // replaced meanwhile: look again
                qint64 pid = 0;
                QString host, app;
                if (m_lock->getLockInfo(&pid, &host, &app)) return false;  // a live holder: another instance
                // Nobody can be named in it: a lock left half written by a crash,
                // unless its writer is still at work.
                const QDateTime written = QFileInfo(m_lockPath).lastModified();
                if (written.isValid() && qAbs(written.msecsTo(QDateTime::currentDateTime())) < kUnreadableLockGraceMs)
                    return false;
                if (!m_lock->removeStaleLockFile()) {
                    m_problem = m_lockPath + QStringLiteral(" names no process and cannot be removed");
                    return false;
                }
                break;
            }
            case QLockFile::PermissionError:
                m_problem = QStringLiteral("No permission to make the lock file ") + m_lockPath;
                return false;
            default:
                m_problem = QStringLiteral("The lock file cannot be made: ") + m_lockPath;
                return false;
        }
    }
    m_problem = QStringLiteral("The lock file keeps changing: ") + m_lockPath;
    return false;
}

bool InstanceLink::isPrimary() const {
    return m_lock->isLocked();
}

QLockFile::LockError InstanceLink::lockError() const {
    return m_lock->error();
}

bool InstanceLink::listen() {
    if (!m_lock->isLocked()) return false;  // without the lock the socket may belong to a live primary
    if (m_server && m_server->isListening()) return true;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_server->setMaxPendingConnections(kMaxClients);
        connect(m_server, &QLocalServer::newConnection, this, &InstanceLink::acceptConnections);
    }
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

bool InstanceLink::isListening() const {
    return m_server && m_server->isListening();
}

void InstanceLink::setClientTimeoutMs(int ms) {
    m_clientTimeoutMs = ms;
}

void InstanceLink::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each client is served on its own, as its bytes arrive. A client
        // that never finishes must not keep the next one out: while too many
        // wait, the one waiting longest goes.
        if (m_clients.size() >= kMaxClients) {
            QLocalSocket* oldest = m_clients.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        m_clients.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_clients.removeOne(socket); });
        socket->setReadBufferSize(4 + kMaxMessageBytes);
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        timer->setObjectName(QStringLiteral("idle"));
        connect(timer, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timer->start(m_clientTimeoutMs);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0) readFrom(socket);
    }
}

void InstanceLink::readFrom(QLocalSocket* socket) {
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    const qint64 available = socket->bytesAvailable();
    if (available < 4) return;
    uchar header[4];
    if (socket->peek(reinterpret_cast<char*>(header), 4) != 4) return;
    const qint64 length = qFromBigEndian<quint32>(header);
    if (length == 0 || length > kMaxMessageBytes) return drop();
    if (available < 4 + length) return;         // wait for the rest
    if (available > 4 + length) return drop();  // one message per connection
    socket->skip(4);
    const std::optional<Message> message = decodePayload(socket->read(length));
    if (!message) return drop();

    if (auto* timer = socket->findChild<QTimer*>(QStringLiteral("idle"))) timer->stop();
    m_clients.removeOne(socket);  // done: only the acknowledgement is left to go out
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    // Emit from the event loop, not from inside the socket's signal: a receiver
    // may run a long operation or even end the program.
    QMetaObject::invokeMethod(
        this, [this, m = *message] { emit received(m.arguments, m.workingFolder); }, Qt::QueuedConnection);
}

InstanceLink::SendResult InstanceLink::send(const QStringList& arguments, const QString& workingFolder, int timeoutMs,
                                            const QString& name) {
    const QByteArray frame = encodeFrame(arguments, workingFolder);
    if (frame.isEmpty()) return SendResult::TooLarge;
    const Paths paths = pathsFor(name);
    if (paths.lock.isEmpty()) return SendResult::NoFolder;
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    const auto remaining = [&deadline] { return int(qMax<qint64>(deadline.remainingTime(), 0)); };
    // The connection ended or timed out without an acknowledgement.
    const auto unanswered = [&paths](const QLocalSocket& socket) {
        if (socket.state() == QLocalSocket::ConnectedState) return SendResult::NotAnswering;
        return livePrimaryHoldsLock(paths.lock) ? SendResult::Refused : SendResult::NoPrimary;
    };

    for (;;) {
        // Never talk to a socket somebody else planted under our name.
        if (isOwnFile(paths.socket, S_IFSOCK)) {
            QLocalSocket socket;
            socket.connectToServer(paths.socket);
            if (socket.waitForConnected(remaining())) {
                socket.write(frame);
                while (socket.bytesToWrite() > 0) {
                    if (!socket.waitForBytesWritten(remaining())) return unanswered(socket);
                }
                while (socket.bytesAvailable() < 1) {
                    if (!socket.waitForReadyRead(remaining())) return unanswered(socket);
                }
                char answer = 0;
                return socket.read(&answer, 1) == 1 && answer == kAck ? SendResult::Delivered : SendResult::Refused;
            }
        }
        // Nobody answered. Retry only while a live primary holds the lock: it may
        // be between taking the lock and listening.
        if (!livePrimaryHoldsLock(paths.lock)) return SendResult::NoPrimary;
        if (deadline.hasExpired()) return SendResult::NotAnswering;
        QThread::msleep(qMin(kRetryMs, remaining()));
    }
}

}  // namespace kova::platform
