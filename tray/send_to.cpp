/*
 * Turns the entries of the user's send-to folder into targets, and copies files without replacing
 * anything. ResolveShortcut classifies one entry. A desktop entry file is parsed by
 * readDesktopEntry; for an Application, splitExec splits its Exec line and expandDesktopExec
 * expands it into a program and arguments. Any other entry is followed to its final target and
 * taken as a folder or an executable. freeName and copyInto let a caller copy a file into a folder
 * target without replacing what is already there.
 */
#include "tray/send_to.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/known_folders.h"

namespace kova::tray {
namespace {

bool isDesktopFile(const QString& path) {
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

// The unescaped value of a string key (\s \n \t \r \\).
QString unescapeValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (v[i] != QLatin1Char('\\') || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        // Example: "a\sb" gives "a b", while "\$" stays "\$" for splitExec to handle.
        const QChar c = v[++i];
        if (c == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (c == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (c == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (c == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\'), out += c;  // left for the Exec quoting rules
    }
    return out;
}

// The keys of the "[Desktop Entry]" group (localised keys left out).
QHash<QString, QString> readDesktopEntry(const QString& path) {
    QHash<QString, QString> keys;
    QFile f(path);
    // A desktop file is a few lines; anything huge is not one.
    if (f.size() > 256 * 1024 || !f.open(QIODevice::ReadOnly)) return keys;
    bool inGroup = false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header stops keys from being taken, and a later "[Desktop Entry]"
            // header starts taking them again.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines outside the group, lines without '=', and lines starting with '=' are skipped.
        if (!inGroup || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // Localised keys such as Name[de] are skipped, and a repeated key keeps its first value.
        if (key.contains(QLatin1Char('[')) || keys.contains(key)) continue;
        keys.insert(key, unescapeValue(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

struct Token {
    QString text;
    // Set when any part of the token was in quotes. An empty "" then still counts as an argument,
    // and a quoted code is never treated as standing alone.
    bool quoted = false;
};

std::optional<QList<Token>> splitExec(const QString& exec) {
    QList<Token> tokens;
    Token cur;
    bool inToken = false, inQuote = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuote) {
            if (c == QLatin1Char('"')) {
                inQuote = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                cur.text += exec[++i];
            } else {
                cur.text += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote starts a token even when nothing follows it, so "" gives one empty argument.
            inQuote = inToken = cur.quoted = true;
        } else if (c.isSpace()) {
            // Example: app "a b" c gives the tokens app, a b (quoted) and c.
            if (inToken) tokens.append(cur);
            cur = Token{};
            inToken = false;
        } else {
            cur.text += c;
            inToken = true;
        }
    }
    // An unclosed quote makes the whole line invalid.
    if (inQuote) return std::nullopt;
    if (inToken) tokens.append(cur);
    return tokens;
}

}  // namespace

QString sendToFolder() {
    const QString folder = platform::SpecialFolder(platform::kFolderSendTo);
    if (folder.isEmpty()) return QString();
    // Only a folder created by this call gets the first entry; an existing empty folder does not.
    const bool fresh = !QFileInfo::exists(folder);
    if (fresh && !QDir().mkpath(folder)) return QString();
    if (fresh) {
        // First use: one entry, as the desktop's own send-to menu starts.
        const QString docs = platform::SpecialFolder(platform::kFolderPersonal);
        // A failed link is not reported, and the folder is still returned.
        if (!docs.isEmpty()) QFile::link(docs, folder + QStringLiteral("/Documents"));
    }
    return platform::withTrailingSlash(folder);
}

QStringList sendToEntries(const QString& folder) {
    QDir dir(folder);
    QStringList names =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name | QDir::IgnoreCase);
    // Names starting with '.' are never offered.
    names.removeIf([](const QString& n) { return n.startsWith(QLatin1Char('.')); });
    return names;
}

QString SendTarget::describe() const {
    switch (kind) {
        case Folder:
            return folder;
        case Program:
            // Example: program /usr/bin/app with arguments {"--x", "/f.mp3"} gives "/usr/bin/app
            // --x /f.mp3".
            return (QStringList{program} + arguments).join(QLatin1Char(' '));
        case Invalid:
            break;
    }
    // Invalid falls through to the error text.
    return error;
}

std::optional<QStringList> expandDesktopExec(const QString& exec, const QString& file, const QString& name,
                                             const QString& icon, const QString& entryPath) {
    const auto tokens = splitExec(exec);
    // An unclosed quote, or an Exec line with no tokens, gives no command.
    if (!tokens || tokens->isEmpty()) return std::nullopt;
    QStringList args;
    bool fileGiven = false;
    for (const Token& t : *tokens) {
        // A code that stands alone may become no argument or two.
        if (!t.quoted && t.text == QLatin1String("%i")) {
            if (!icon.isEmpty()) args << QStringLiteral("--icon") << icon;
            continue;
        }
        QString out;
        bool dropped = false;
        // Codes are expanded after splitting, so a file name with spaces stays one argument.
        for (qsizetype i = 0; i < t.text.size(); ++i) {
            const QChar c = t.text[i];
            // A '%' at the end of a token is kept literally.
            if (c != QLatin1Char('%') || i + 1 == t.text.size()) {
                out += c;
                continue;
            }
            const char code = t.text[++i].toLatin1();
            switch (code) {
                case 'f':
                case 'u':
                case 'F':
                case 'U':
                    out += file;
                    fileGiven = true;
                    break;
                case 'c':
                    out += name;
                    break;
                case 'k':
                    out += entryPath;
                    break;
                case '%':
                    out += QLatin1Char('%');
                    break;
                default:
                    // Deprecated or unknown codes are removed; a token that
                    // was nothing else goes with them.
                    dropped = true;
                    break;
            }
        }
        // Example: in "app %d" the %d token ends empty and is removed. "x%d" keeps "x", and a
        // quoted "%d" stays as an empty argument.
        if (dropped && out.isEmpty() && !t.quoted) continue;
        args << out;
    }
    // The program must be a non-empty first argument.
    if (args.isEmpty() || args.first().isEmpty()) return std::nullopt;
    // With no file code the file is appended, so every command gets it at least once. Example:
    // "app %U --x" gives app, then the file, then --x.
    if (!fileGiven) args << file;
    return args;
}

SendTarget ResolveShortcut(const QString& entryPath, const QString& file) {
    SendTarget t;
    const QFileInfo entry(entryPath);
    t.name = entry.fileName();
    if (!entry.exists()) {
        // exists() follows links, so a link whose target is gone lands here, and isSymLink tells
        // it apart from a missing entry.
        t.error = entry.isSymLink() ? QStringLiteral("リンク先がありません: ") + entry.symLinkTarget()
                                    : QStringLiteral("見つかりません: ") + entryPath;
        return t;
    }
    if (isDesktopFile(entryPath) && !entry.isDir()) {
        // Read through the canonical path, so a link to a desktop file is parsed as that file.
        const QHash<QString, QString> keys = readDesktopEntry(entry.canonicalFilePath());
        t.name = keys.value(QStringLiteral("Name"), t.name);
        t.iconName = keys.value(QStringLiteral("Icon"));
        // A missing Type key counts as Application.
        const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Application"));
        if (type == QLatin1String("Link")) {
            const QUrl url(keys.value(QStringLiteral("URL")));
            const QFileInfo target(url.toLocalFile());
            // Only a local file URL that names an existing folder makes a folder target.
            if (url.isLocalFile() && target.isDir()) {
                t.kind = SendTarget::Folder;
                t.folder = platform::withTrailingSlash(target.absoluteFilePath());
                return t;
            }
            t.error = QStringLiteral("フォルダへのリンクではありません");
            return t;
        }
        if (type != QLatin1String("Application")) {
            t.error = QStringLiteral("アプリケーションではありません");
            return t;
        }
        const auto args =
            expandDesktopExec(keys.value(QStringLiteral("Exec")), file, t.name, t.iconName, entry.absoluteFilePath());
        if (!args) {
            t.error = QStringLiteral("Exec の行が正しくありません");
            return t;
        }
        t.kind = SendTarget::Program;
        t.program = args->first();
        t.arguments = args->mid(1);
        return t;
    }
    // A link is followed to its end; a folder or a program may also sit in
    // the folder itself.
    const QFileInfo target(entry.canonicalFilePath());
    if (target.isDir()) {
        t.kind = SendTarget::Folder;
        t.folder = platform::withTrailingSlash(target.absoluteFilePath());
    } else if (target.isFile() && target.isExecutable()) {
        t.kind = SendTarget::Program;
        t.program = target.absoluteFilePath();
        // The file is the program's only argument.
        t.arguments = QStringList{file};
    } else {
        // Anything else is invalid, for example a plain data file that is not executable.
        t.error = QStringLiteral("フォルダでもプログラムでもありません: ") + target.absoluteFilePath();
    }
    return t;
}

QString freeName(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // A name is free only when nothing sits there, not even a link whose target is gone.
    if (!QFileInfo::exists(dir.filePath(name)) && !QFileInfo(dir.filePath(name)).isSymLink()) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Splits at the last dot, unless that dot is the first character. Example: "song.mp3" tries
    // "song (2).mp3", then "song (3).mp3". ".cfg" and "notes" get the number at the end, as in
    // ".cfg (2)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // Counts up from 2 with no upper bound until a name is free.
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + ext;
        const QFileInfo info(dir.filePath(candidate));
        if (!info.exists() && !info.isSymLink()) return candidate;
    }
}

CopyOutcome copyInto(const QString& file, const QString& folder, const QString& name) {
    const QString dest = QDir(folder).filePath(name);
    const QFileInfo destInfo(dest);
    // A link at the target counts as taken, even when its own target is gone.
    if (destInfo.exists() || destInfo.isSymLink()) return CopyOutcome::Exists;
    // Only a regular source file is copied.
    if (!QFileInfo(file).isFile()) return CopyOutcome::Failed;
    // QFile::copy writes a temporary file beside the target and renames it,
    // and refuses a target that exists: a failed or racing copy replaces
    // nothing.
    return QFile::copy(file, dest) ? CopyOutcome::Copied
                                   : (QFileInfo::exists(dest) ? CopyOutcome::Exists : CopyOutcome::Failed);
}

}  // namespace kova::tray
