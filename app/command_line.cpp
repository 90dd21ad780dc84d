/*
 * Reads the argument list in the two passes a start makes: an early pass that answers help and
 * version and warns about unknown option-like words, and a full parse that sorts arguments into
 * known options, unknown options and one file path. isOption decides what counts as an option, and
 * isUnknownOption and parseCommandLine build on it. earlyCommandLine runs parseCommandLine again
 * only to collect the unknown words. becomeFirstOrHandOver then either lets this process go on as
 * the first instance or forwards the raw arguments and working folder to the running one. Failures
 * are written to stderr, and the cannot-start cases also go through the notice stored by
 * setCannotStartNotice.
 */
#include "app/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <functional>

#include "platform/instance_link.h"

namespace kova::app {
namespace {

// One usage row: the option as the help shows it, with its Japanese and English text; rows written
// as "/scr0../scr4" stand for the numbered ranges that isOption accepts.
struct OptionHelp {
    const char* option;
    const char* text;  // UTF-8: Japanese / English
};

// One line per row of the option table, in the table's order.
constexpr OptionHelp kOptionHelp[] = {
    {"/p", "再生 / play"},
    {"/s", "停止 / stop"},
    {"/m", "一時停止・再開 / pause or resume"},
    {"/f", "すぐにフェードアウト / fade out now"},
    {"/r1", "1曲リピート オン / repeat on"},
    {"/r0", "1曲リピート オフ / repeat off"},
    {"/i1", "フェードイン オン / fade-in on"},
    {"/i0", "フェードイン オフ / fade-in off"},
    {"/o1", "フェードアウト オン / fade-out on"},
    {"/o0", "フェードアウト オフ / fade-out off"},
    {"/n", "メインパネルで表示 / show the main panel"},
    {"/h", "タスクトレイのみ / tray icon only"},
    {"/w", "シェードパネルで表示 / show the shade panel"},
    {"/scr0../scr4",
     "中央・左上・右上・左下・右下へ移動 / move to centre, top left, top right, bottom left, bottom right"},
    {"/pch0../pch5", "ピッチ 50・100・150・200・250・300 / pitch 50, 100, 150, 200, 250, 300"},
    {"/pchu", "ピッチを10上げる / pitch up by 10"},
    {"/pchd", "ピッチを10下げる / pitch down by 10"},
    {"/d", "外部制御モード（パネル操作不可）/ controlled mode (panels disabled)"},
    {"/eq0../eq15", "イコライザのプリセット / equalizer preset"},
    {"/eqd", "イコライザを適用 / apply the equalizer"},
    {"/a", "終了時に設定を保存しない / do not save the settings at exit"},
    {"/x", "終了 / quit"},
    {"/u", "スタートアップ画面を出さない / no startup screen"},
};

// Built once on first call; arguments must equal a word exactly, so "-help" or "--HELP" do not
// match.
const QStringList& helpWords() {
    static const QStringList words = {QStringLiteral("--help"), QStringLiteral("-h")};
    return words;
}

const QStringList& versionWords() {
    static const QStringList words = {QStringLiteral("--version"), QStringLiteral("-v")};
    return words;
}

// Converted to the local 8-bit encoding, then flushed at once so the text is out before the
// process returns its exit code or a message box blocks.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void complain(const QString& text) {
    print(stderr, QStringLiteral("kova: ") + text + QLatin1Char('\n'));
}

// One process-wide slot, empty until setCannotStartNotice fills it; while empty, reportCannotStart
// writes only to stderr.
std::function<void(const QString&)>& cannotStartNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

// Said on stderr and, through the notice the windows install, in a message
// box: a player started from the desktop has no terminal.
void reportCannotStart(const QString& why) {
    const QString text = QStringLiteral("KOVA PLAYER を起動できません。/ KOVA PLAYER cannot start.\n") + why;
    complain(text);
    // The emptiness test is needed: calling an empty std::function throws bad_function_call.
    if (cannotStartNotice()) cannotStartNotice()(text);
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
    // Accepts the prefix followed by a plain decimal within 0..last. "/scr3" gives rest "3", which
    // parses to 3 and prints back as "3", so it passes. "/scr03" parses to 3 but prints as "3", so
    // the round-trip check rejects it. "/scr+3" is rejected the same way, and "/scr5" fails the
    // range.
    auto numbered = [&a](const char* prefix, int last) {
        const QString p = QLatin1String(prefix);
        if (!a.startsWith(p)) return false;
        const QString rest = a.mid(p.size());
        bool ok = false;
        const int n = rest.toInt(&ok);
        return ok && QString::number(n) == rest && n >= 0 && n <= last;
    };
    // "/pchu", "/pchd" and "/eqd" never get this far because the fixed set catches them; here
    // their tails ("u", "d") would not parse as numbers anyway.
    return numbered("/scr", 4) || numbered("/pch", 5) || numbered("/eq", 15);
}

bool isUnknownOption(const QString& a, const QString& workingFolder) {
    // "Option-like" means it starts with "-", or it is "/" plus a name with no further "/". So
    // "/P" and "/scr5" qualify, while "/home/me/a.mp3" and a bare "/" do not.
    const bool optionLike = a.startsWith(QLatin1Char('-')) ||
                            (a.size() > 1 && a.startsWith(QLatin1Char('/')) && a.indexOf(QLatin1Char('/'), 1) < 0);
    // An option-like word that names an existing entry is left to be taken as the file. A file
    // named "-x" in the working folder is one example; an absolute name such as "/zz" is checked
    // as given.
    return optionLike && !isOption(a) && !QFileInfo::exists(QDir(workingFolder).absoluteFilePath(a));
}

// Each argument goes to at most one place: options, unknown, or the file. Only the first non-blank
// remaining argument becomes the file, and later ones are dropped. Example: ["song.mp3", "/p",
// "/zz", "b.mp3"] in /home/u, with no entry "/zz", gives file "/home/u/song.mp3", options ["/p"],
// unknown ["/zz"].
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder) {
    CommandLine c;
    for (const QString& a : arguments) {
        if (isOption(a)) {
            c.options << a;
        } else if (isUnknownOption(a, workingFolder)) {
            c.unknown << a;
        } else if (c.file.isEmpty() && !a.trimmed().isEmpty()) {
            // cleanPath removes "." and ".." segments: "../a.mp3" from /home/u/music becomes
            // "/home/u/a.mp3".
            c.file = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(a));
        }
    }
    return c;
}

bool hasAudioExtension(const QString& path) {
    static const QStringList exts = {QStringLiteral(".MP3"), QStringLiteral(".MP2"), QStringLiteral(".MP1"),
                                     QStringLiteral(".RMP"), QStringLiteral(".MPG"), QStringLiteral(".WAV")};
    // Only the last four characters are compared, so only a dot and three letters can match.
    // "Song.mp3" gives ".MP3" and matches; "a.flac" gives "FLAC" and does not.
    const QString tail = path.right(4).toUpper();
    return exts.contains(tail);
}

QStringList userArguments(int argc, char** argv) {
    QStringList arguments;
    // Starts at 1 to skip the program name; each argument is decoded as a file name would be.
    for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
    return arguments;
}

EarlyCommandLine earlyCommandLine(const QStringList& arguments, const QString& workingFolder) {
    EarlyCommandLine early;
    for (const QString& a : arguments) {
        // Checked before each argument, so the first help or version word wins: ["-v", "-h"]
        // prints the version.
        if (early.action != EarlyAction::None) break;
        if (helpWords().contains(a)) early.action = EarlyAction::PrintHelp;
        if (versionWords().contains(a)) early.action = EarlyAction::PrintVersion;
    }
    // "--help", "-h", "--version" and "-v" are option-like and unknown to isOption, so the parse
    // lists them as unknown; they are filtered out here.
    for (const QString& a : parseCommandLine(arguments, workingFolder).unknown) {
        if (!helpWords().contains(a) && !versionWords().contains(a)) early.unknownOptions << a;
    }
    return early;
}

QString usageText() {
    QString text = QStringLiteral(
        "使い方 / Usage: kova [ファイル / FILE] [オプション / OPTION]...\n"
        "起動中の KOVA PLAYER があれば、ファイルとオプションはそちらへ渡されます。\n"
        "When KOVA PLAYER is running already, the file and the options go to it.\n"
        "\n"
        "  -h, --help     この説明 / show this help\n"
        "  -v, --version  バージョン / show the version\n");
    for (const OptionHelp& o : kOptionHelp) {
        // A field width of -14 left-aligns the option in 14 characters padded with spaces; the
        // count is in characters, not display columns.
        text += QStringLiteral("  %1 %2\n").arg(QString::fromUtf8(o.option), -14).arg(QString::fromUtf8(o.text));
    }
    return text;
}

QString versionText() {
    return QStringLiteral("KOVA PLAYER  MPEG/Audio PLAYER + Converter  Type 2.7 Phase 5 R1\n");
}

// When help or version is asked for, any unknown options go unreported and the start ends with 0.
// Otherwise the warnings are printed and the empty result tells the caller to go on.
std::optional<int> runEarlyCommandLine(const QStringList& arguments, const QString& workingFolder) {
    const EarlyCommandLine early = earlyCommandLine(arguments, workingFolder);
    switch (early.action) {
        case EarlyAction::PrintHelp:
            print(stdout, usageText());
            return 0;
        case EarlyAction::PrintVersion:
            print(stdout, versionText());
            return 0;
        case EarlyAction::None:
            break;
    }
    for (const QString& a : early.unknownOptions) {
        complain(QStringLiteral("不明なオプションを無視します / unknown option ignored: ") + a);
    }
    return std::nullopt;
}

// Replaces any notice stored before.
void setCannotStartNotice(std::function<void(const QString& text)> notice) {
    cannotStartNotice() = std::move(notice);
}

std::optional<int> becomeFirstOrHandOver(platform::InstanceLink& link, const QStringList& arguments,
                                         const QString& workingFolder) {
    using Link = platform::InstanceLink;
    // A running player that ends just now lets go of the lock: then this
    // start becomes the first one after all. Bounded, should that repeat.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Holding the lock means this process is the first instance; the empty result lets the
        // caller go on starting up.
        if (link.tryBecomePrimary()) return std::nullopt;
        if (link.lockOutcome() == Link::LockOutcome::Unusable) {
            reportCannotStart(link.lockProblem());
            return 1;
        }
        // A second start without arguments ends at once with 0 and never contacts the running
        // player.
        if (arguments.isEmpty()) return 0;  // a second start with nothing to hand over
        switch (Link::send(arguments, workingFolder)) {
            case Link::SendResult::Delivered:
                return 0;
            case Link::SendResult::NoPrimary:
                // The holder went away between the lock attempt and the send, so the loop tries to
                // take the lock again.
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
                // Unlike the other send failures, this one also goes through the cannot-start
                // notice.
                reportCannotStart(QStringLiteral("No private folder for the instance link."));
                return 1;
        }
    }
    // Reached only when all three attempts ended in NoPrimary.
    complain(QStringLiteral("起動中の KOVA PLAYER に届きません。/ The running KOVA PLAYER cannot be reached."));
    return 1;
}

}  // namespace kova::app
