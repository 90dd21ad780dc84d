// Send-to: the entries of the user's send-to folder and what sending a
// file to one of them does. An entry is a symbolic link (or a plain
// folder or program) or a ".desktop" file. Qt Core only; nothing here
// starts a shell: a program gets its arguments as a list.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kova::tray {

// The send-to folder ($XDG_DATA_HOME/kova/SendTo, with a trailing '/'),
// made on first use with one entry, "Documents", a link to the user's
// documents folder. Empty when it cannot be made.
QString sendToFolder();

// The entries of `folder`: links, folders, programs and ".desktop" files,
// hidden ones left out, sorted by name.
QStringList sendToEntries(const QString& folder);

struct SendTarget {
    enum Kind { Invalid, Folder, Program };
    Kind kind = Invalid;
    QString folder;         // Folder: where a copy goes, with a trailing '/'
    QString program;        // Program: what runs
    QStringList arguments;  // Program: its arguments, the file among them
    QString name;           // what the entry calls itself (".desktop" Name)
    QString iconName;       // ".desktop" Icon, for the list
    QString error;          // Invalid: why, for the user
    // What the entry stands for, as the send-to window shows it.
    QString describe() const;
};

// ResolveShortcut: what the entry at `entryPath` does with `file` (an
// absolute path; the argument list holds it as one argument whatever its
// characters). A link is followed to its end; a ".desktop" file of type
// Application runs its Exec line, one of type Link with a "file:" URL of a
// folder takes copies.
SendTarget ResolveShortcut(const QString& entryPath, const QString& file);

// The argument list of a ".desktop" Exec value (already unescaped as a
// string value) with its field codes expanded for one file: %f %u %F %U
// the file, %c the name, %k the entry file, %i "--icon" and the icon,
// %% a '%'; deprecated codes are dropped. Quoting follows the desktop
// entry rules ("…" with \" \` \$ \\ inside). The file is put in after the
// line is split, so its blanks, quotes and '%' never split or expand.
// Without a file code the file is added as the last argument. nullopt when
// the line is empty or a quote is not closed.
std::optional<QStringList> expandDesktopExec(const QString& exec, const QString& file, const QString& name = {},
                                             const QString& icon = {}, const QString& entryPath = {});

// A name in `folder` that no file has yet: `name` itself, else
// "stem (2).ext", "stem (3).ext", ...
QString freeName(const QString& folder, const QString& name);

enum class CopyOutcome { Copied, Exists, Failed };
// Copies `file` into `folder` under `name`. Never replaces anything: when
// that name is taken the answer is Exists and nothing is written.
CopyOutcome copyInto(const QString& file, const QString& folder, const QString& name);

}  // namespace kova::tray
