#pragma once

// Folders that belong to this user alone. The instance lock and the link's
// socket must live in one: in a folder another user can write to, that user
// could plant a lock that keeps the player from starting, or a socket that
// receives its command lines.

#include <QList>
#include <QString>
#include <QStringList>

namespace kova::platform {

// Why `path` is not a private folder: a real directory (not a symbolic link)
// owned by this process's user, with access mode 0700. Empty when it is one.
QString privateFolderProblem(const QString& path);

struct FolderCandidate {
    QString path;
    bool mayCreate = false;  // made (mode 0700, parents as usual) when nothing is there
};

struct FolderChoice {
    QString folder;        // empty when no candidate was usable
    QStringList refusals;  // "<path>: <why>" for each candidate passed over, in order
};

// The first candidate that is, or could be made, a private folder. Never
// changes or removes anything that exists already.
FolderChoice choosePrivateFolder(const QList<FolderCandidate>& candidates);

// Where the instance link may live, best first:
//   $KOVA_RUNTIME_DIR when set (tests), and nothing else; otherwise
//   $XDG_RUNTIME_DIR (used as it is, never created),
//   <temp folder>/kova-player-<uid>, /tmp/kova-player-<uid>,
//   $XDG_CACHE_HOME/kova/run and <home of the uid>/.cache/kova/run.
// After su or sudo -u the environment may still name the first user's
// folders; the ownership test passes over them.
QList<FolderCandidate> runtimeFolderCandidates();

}  // namespace kova::platform
