#pragma once

// One running player per user: a lock file decides which start is the primary
// instance, and a local socket lets a later start hand over its argument list
// and working folder before it ends.
//
// Files:  <folder>/<name>.lock  and  <folder>/<name>.sock, where <folder> is the
// first private folder of runtimeFolderCandidates() (private_folder.h): the
// user's runtime folder when it really is theirs, else a 0700 folder of their
// own. A lock or socket that is not this user's is never taken for a player.

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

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

    enum class LockOutcome {
        NotTried,
        Primary,        // this process holds the lock
        OtherInstance,  // a live process of this user holds it
        Unusable,       // no lock can be taken here: see lockProblem()
    };

    // Takes the per-user lock; true when this process is the first instance
    // (or already holds the lock). A lock left by a dead process is taken over,
    // and so is a lock file that is not this user's (the folder is).
    bool tryBecomePrimary();
    bool isPrimary() const;
    // What the last tryBecomePrimary() found.
    LockOutcome lockOutcome() const { return m_outcome; }
    // Why the lock is unusable, for the user (English, names the paths);
    // empty unless lockOutcome() is Unusable.
    QString lockProblem() const { return m_problem; }
    QLockFile::LockError lockError() const;

    // Primary only: starts accepting messages. A socket file left behind by a dead
    // primary is removed first; that is safe only because we hold the lock.
    bool listen();
    bool isListening() const;

    // Clients are served side by side. One that has not delivered a whole
    // message after this time is dropped; while too many are waiting, the
    // oldest is dropped for a newcomer, so idle connections never shut out a
    // second start.
    void setClientTimeoutMs(int ms);

    QString lockFilePath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

    enum class SendResult {
        Delivered,     // the primary acknowledged the message
        TooLarge,      // over kMaxMessageBytes; nothing was sent
        NoFolder,      // no private folder: there can be no primary
        NoPrimary,     // nobody holds the lock (the primary may just have ended)
        NotAnswering,  // a live primary holds the lock but gave no answer in time
        Refused,       // the primary closed the connection without acknowledging
    };

    // Sends one message to the primary of `name` and waits (at most timeoutMs in
    // total) for its acknowledgement. Blocking; callable without an event loop
    // (a second start uses it before anything else runs).
    static SendResult send(const QStringList& arguments, const QString& workingFolder, int timeoutMs = 2000,
                           const QString& name = QStringLiteral("kova-player"));

    // The folder of the lock and socket; empty when no candidate is private.
    // Makes the folder when it is missing.
    static QString runtimeFolder();
    // Empty when runtimeFolder() is.
    static QString lockFilePathFor(const QString& name);
    static QString socketPathFor(const QString& name);

signals:
    // Emitted on this object's thread, from the event loop, once per message.
    void received(const QStringList& arguments, const QString& workingFolder);

private:
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    bool takeLock();

    QStringList m_folderRefusals;
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;  // on an empty path when there is no folder: never tried then
    LockOutcome m_outcome = LockOutcome::NotTried;
    QString m_problem;
    QLocalServer* m_server = nullptr;
    int m_clientTimeoutMs = 5000;
    QList<QLocalSocket*> m_clients;  // in order of arrival; each one's message is still incomplete
};

}  // namespace kova::platform
