#pragma once

// One running player per user: a lock file decides which start is the primary
// instance, and a local socket lets a later start hand over its argument list
// and working folder before it ends.
//
// Files live in $KOVA_RUNTIME_DIR (tests), else $XDG_RUNTIME_DIR, else the temp
// folder with the user id in the names:  <name>.lock  and  <name>.sock.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace kova::platform {

class InstanceLink : public QObject {
    Q_OBJECT
public:
    // Largest accepted message (payload bytes, after the length prefix).
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;

    explicit InstanceLink(const QString& name = QStringLiteral("kova-player"), QObject* parent = nullptr);
    ~InstanceLink() override;

    // Takes the per-user lock; true when this process is the first instance
    // (or already holds the lock). A lock left by a dead process is taken over.
    bool tryBecomePrimary();
    bool isPrimary() const;
    // Why tryBecomePrimary() failed: LockFailedError means another instance runs;
    // anything else means the runtime folder is unusable.
    QLockFile::LockError lockError() const;

    // Primary only: starts accepting messages. A socket file left behind by a dead
    // primary is removed first; that is safe only because we hold the lock.
    bool listen();
    bool isListening() const;

    // A client that has not delivered a whole message after this time is dropped.
    void setClientTimeoutMs(int ms);

    QString lockFilePath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

    // Sends one message to the primary of `name` and waits (at most timeoutMs in
    // total) for its acknowledgement. False when nobody answers or the message is
    // too big. Blocking; callable without an event loop (a second start uses it
    // before anything else runs).
    static bool send(const QStringList& arguments, const QString& workingFolder, int timeoutMs = 2000,
                     const QString& name = QStringLiteral("kova-player"));

    static QString runtimeFolder();
    static QString lockFilePathFor(const QString& name);
    static QString socketPathFor(const QString& name);

signals:
    // Emitted on this object's thread, from the event loop, once per message.
    void received(const QStringList& arguments, const QString& workingFolder);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    int m_clientTimeoutMs = 5000;
    int m_clients = 0;
};

}  // namespace kova::platform
