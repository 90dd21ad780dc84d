#include "sound/vol_data.h"

#include "config/atomic_file.h"
#include "config/text_codec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace kova::sound {
namespace {

using Clock = std::chrono::steady_clock;

// Longest write delay we honour: keeps the writer's deadline arithmetic far
// from overflow.
constexpr std::chrono::milliseconds kMaxWriteDelay = std::chrono::hours(24);

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool sameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

std::optional<int> wholeNumber(std::string_view stored) {
    stored = trimmed(stored);
    QByteArray unquoted;
    if (stored.starts_with('"')) {
        unquoted = config::decodeIniText(QByteArrayView(stored.data(), qsizetype(stored.size())));
        stored = std::string_view(unquoted.constData(), size_t(unquoted.size()));
    }
    const std::string_view digits = trimmed(stored);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return value;
}

QByteArray serialize(const std::map<QString, VolPair>& entries) {
    QByteArray out;
    out.reserve(qsizetype(entries.size()) * 96);
    for (const auto& [path, pair] : entries) {
        if (!out.isEmpty()) out += '\n';
        out += '[';
        out += config::encodeIniSectionName(path.toUtf8());
        out += "]\n";
        out += kKeyLVolume;
        out += '=';
        out += QByteArray::number(pair.LVolume);
        out += '\n';
        out += kKeyRVolume;
        out += '=';
        out += QByteArray::number(pair.RVolume);
        out += '\n';
    }
    return out;
}

// True when the file at the absolute `path` is gone while its folder is
// there. `folders` caches the folder answers of one check.
bool fileIsGone(const QString& path, QHash<QString, bool>& folders) {
    if (!path.startsWith(u'/')) return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT) return false;
    const QString folder = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1));
    const auto cached = folders.constFind(folder);
    if (cached != folders.cend()) return *cached;
    const bool there = ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    folders.insert(folder, there);
    return there;
}

// An entry as the window sees it. `fromFile`: read by load() and not set
// since, so the checker may drop it.
struct Entry {
    VolPair pair;
    bool fromFile = false;
};

}  // namespace

// The state the window, the writer and the checker share; every member is
// guarded by `mutex`.
struct VolData::Shared {
    mutable std::mutex mutex;
    std::condition_variable wake;             // the writer waits on it
    mutable std::condition_variable settled;  // flush() and waitForPruning()

    QHash<QString, Entry> entries;
    // Changes the writer has not taken yet; nothing: drop the entry.
    QHash<QString, std::optional<VolPair>> changes;
    Clock::time_point firstChange;
    quint64 queued = 0;  // counts requests for a save
    quint64 saved = 0;   // the last request the writer has finished
    int flushers = 0;    // flush() calls waiting: no write delay

    // Content read by load(), for the writer to rebuild its copy from.
    std::optional<std::vector<std::pair<QString, VolPair>>> reloaded;
    // False until load() has read the file (or found none): a store that
    // never read the file must not replace it with its few entries.
    bool writable = false;
    bool lastSaveOk = true;
    QString error;

    quint64 generation = 0;  // counts load() calls; a checker of an older one stops
    bool pruning = false;
    bool closing = false;
};

struct VolData::Parsed {
    QHash<QString, Entry> entries;
    std::vector<std::pair<QString, VolPair>> inOrder;

    void add(const QString& path, std::optional<int> l, std::optional<int> r) {
        // A section needs both numbers; the first section of a path counts,
        // as with the profile reader.
        if (path.isEmpty() || !l || !r) return;
        const qsizetype before = entries.size();
        Entry& entry = entries[path];
        if (entries.size() == before) return;
        entry = Entry{{*l, *r}, true};
        inOrder.emplace_back(path, VolPair{*l, *r});
    }

    // Reads the profile the way the INI reader does (lines end in "\n",
    // "\r\n" or "\r"; blanks around names and values; keys in any case;
    // comments), but matches section names exactly.
    void parse(std::string_view data) {
        if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
        const auto sections = std::count(data.begin(), data.end(), '[');
        entries.reserve(qsizetype(sections));
        inOrder.reserve(size_t(sections));
        QString path;
        std::optional<int> l, r;
        size_t start = 0;
        while (start < data.size()) {
            size_t end = data.find_first_of("\r\n", start);
            if (end == std::string_view::npos) end = data.size();
            const std::string_view line = trimmed(data.substr(start, end - start));
            start = end + (data.substr(end).starts_with("\r\n") ? 2 : 1);
            if (line.empty() || line.front() == ';' || line.front() == '#') continue;
            // Control bytes: binary junk (we write them escaped).
            const bool junk = std::any_of(line.begin(), line.end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return (byte < 0x20 && c != '\t') || byte == 0x7F;
            });
            if (line.front() == '[') {
                add(path, l, r);
                path.clear();
                l.reset();
                r.reset();
                const size_t close = line.find(']');
                if (junk || close == std::string_view::npos) continue;  // a broken header: its keys are nobody's
                const std::string_view name = trimmed(line.substr(1, close - 1));
                path = config::decodeText(config::decodeIniText(QByteArrayView(name.data(), qsizetype(name.size()))));
                continue;
            }
            const size_t equals = line.find('=');
            if (junk || equals == std::string_view::npos) continue;
            const std::string_view key = trimmed(line.substr(0, equals));
            std::optional<int>* slot = sameAsciiNoCase(key, kKeyLVolume)   ? &l
                                       : sameAsciiNoCase(key, kKeyRVolume) ? &r
                                                                           : nullptr;
            if (slot && !*slot) *slot = wholeNumber(line.substr(equals + 1));
        }
        add(path, l, r);
    }
};

QString ProgramFolder() {
    return config::IniPath();
}

QString volFilePath() {
    return ProgramFolder() + QLatin1String(kVolFileName);
}

VolData::VolData(QString filePath, std::chrono::milliseconds writeDelay)
    : m_filePath(std::move(filePath)),
      m_writeDelay(std::clamp(writeDelay, std::chrono::milliseconds(0), kMaxWriteDelay)),
      m_shared(std::make_shared<Shared>()) {
    m_writer = std::thread([this] { runWriter(); });
}

VolData::~VolData() {
    flush();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->closing = true;
    }
    m_shared->wake.notify_all();
    m_writer.join();
}

VolData::LoadResult VolData::load() {
    flush();

    Parsed parsed;
    LoadResult result = LoadResult::Loaded;
    const QFileInfo info(m_filePath);
    if (!info.exists()) {
        result = LoadResult::Missing;
    } else {
        QFile file(m_filePath);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            result = LoadResult::Failed;
        } else {
            const QByteArray data = file.readAll();
            if (file.error() != QFileDevice::NoError)
                result = LoadResult::Failed;
            else
                parsed.parse(std::string_view(data.constData(), size_t(data.size())));
        }
    }

    QStringList paths;
    paths.reserve(qsizetype(parsed.inOrder.size()));
    for (const auto& entry : parsed.inOrder) paths.append(entry.first);

    quint64 generation = 0;
    {
        std::lock_guard lock(m_shared->mutex);
        Shared& s = *m_shared;
        s.entries = std::move(parsed.entries);
        s.changes.clear();
        s.reloaded = std::move(parsed.inOrder);
        s.writable = result != LoadResult::Failed;
        s.lastSaveOk = true;
        s.error = result == LoadResult::Failed ? m_filePath + QStringLiteral(": cannot be read") : QString();
        s.generation += 1;
        generation = s.generation;
        s.pruning = !paths.isEmpty();
    }
    m_shared->wake.notify_all();
    if (!paths.isEmpty()) std::thread(runPruner, m_shared, std::move(paths), generation).detach();
    return result;
}

std::optional<VolPair> VolData::entry(const QString& path) const {
    std::lock_guard lock(m_shared->mutex);
    const auto it = m_shared->entries.constFind(path);
    if (it == m_shared->entries.cend()) return std::nullopt;
    return it->pair;
}

void VolData::setEntry(const QString& path, int lVolume, int rVolume) {
    if (path.isEmpty()) return;
    const VolPair pair{lVolume, rVolume};
    {
        std::lock_guard lock(m_shared->mutex);
        Shared& s = *m_shared;
        const auto it = s.entries.find(path);
        if (it != s.entries.end() && it->pair == pair) {
            it->fromFile = false;  // in use: the check after load() keeps it
            return;                // the file has it, or a save is on its way
        }
        s.entries.insert(path, Entry{pair, false});
        if (s.changes.isEmpty()) s.firstChange = Clock::now();
        s.changes.insert(path, pair);
        s.queued += 1;
    }
    m_shared->wake.notify_all();
}

qsizetype VolData::size() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->entries.size();
}

bool VolData::flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_shared->mutex);
    Shared& s = *m_shared;
    if (!s.lastSaveOk && s.writable && s.saved == s.queued) {
        s.queued += 1;  // try the failed save again
        s.firstChange = Clock::now();
    }
    const quint64 target = s.queued;
    s.flushers += 1;
    s.wake.notify_all();
    const auto done = [&] { return s.saved >= target; };
    bool finished = true;
    if (timeout == std::chrono::milliseconds::max())
        s.settled.wait(lock, done);
    else
        finished = s.settled.wait_for(lock, timeout, done);
    s.flushers -= 1;
    return finished && s.lastSaveOk;
}

QString VolData::errorString() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->error;
}

bool VolData::waitForPruning(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_shared->mutex);
    return m_shared->settled.wait_for(lock, timeout, [&] { return !m_shared->pruning; });
}

// The writer keeps its own sorted copy of the file's content, so a save
// never holds the lock for longer than it takes to pick up the changes.
void VolData::runWriter() {
    Shared& s = *m_shared;
    std::map<QString, VolPair> onDisk;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.closing || s.reloaded || s.saved != s.queued; });
        if (s.reloaded) {
            auto content = std::move(*s.reloaded);
            s.reloaded.reset();
            lock.unlock();
            onDisk.clear();
            for (auto& [path, pair] : content) onDisk.emplace(std::move(path), pair);
            lock.lock();
            continue;
        }
        if (s.saved == s.queued) return;  // closing, nothing left
        // Let a burst of changes gather, unless someone waits for them.
        s.wake.wait_until(lock, s.firstChange + m_writeDelay, [&] { return s.closing || s.flushers > 0; });
        const quint64 request = s.queued;
        const auto changes = std::exchange(s.changes, {});
        const bool writable = s.writable;
        lock.unlock();

        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (it.value())
                onDisk.insert_or_assign(it.key(), *it.value());
            else
                onDisk.erase(it.key());
        }
        std::string error = "not saved: the file was not read (load() failed or was not called)";
        bool ok = false;
        if (writable) {
            const QByteArray bytes = serialize(onDisk);
            ok = config::writeFileAtomically(QFile::encodeName(m_filePath).toStdString(),
                                             std::string_view(bytes.constData(), size_t(bytes.size())), &error);
        }

        lock.lock();
        s.saved = request;
        s.lastSaveOk = ok;
        s.error = ok ? QString() : QString::fromStdString(error);
        s.settled.notify_all();
    }
}

void VolData::runPruner(std::shared_ptr<Shared> shared, QStringList paths, quint64 generation) {
    Shared& s = *shared;
    QHash<QString, bool> folders;
    QStringList gone;
    constexpr qsizetype kBatch = 256;
    // Drops the gathered entries that nobody has set since load(); false
    // when the store was reloaded or is closing.
    auto dropGone = [&] {
        std::lock_guard lock(s.mutex);
        if (s.closing || s.generation != generation) return false;
        bool dropped = false;
        for (const QString& path : std::as_const(gone)) {
            const auto it = s.entries.constFind(path);
            if (it == s.entries.cend() || !it->fromFile) continue;
            s.entries.erase(it);
            if (s.changes.isEmpty()) s.firstChange = Clock::now();
            s.changes.insert(path, std::nullopt);
            dropped = true;
        }
        if (dropped) {
            s.queued += 1;
            s.wake.notify_all();
        }
        gone.clear();
        return true;
    };

    bool going = true;
    for (qsizetype i = 0; going && i < paths.size(); ++i) {
        if (fileIsGone(paths[i], folders)) gone.append(paths[i]);
        if (gone.size() >= kBatch || (i % 4096) == 4095) going = dropGone();
    }
    if (going) dropGone();

    std::lock_guard lock(s.mutex);
    if (s.generation == generation) s.pruning = false;
    s.settled.notify_all();
}

// ---------------------------------------------------------------------------
// The old per-key calls

namespace {

std::mutex g_sharedStoreMutex;
std::unique_ptr<VolData> g_sharedStore;  // destroyed (so flushed) at exit

VolData& sharedStore() {
    const QString path = volFilePath();
    if (!g_sharedStore || g_sharedStore->filePath() != path) {
        g_sharedStore.reset();
        g_sharedStore = std::make_unique<VolData>(path);
        g_sharedStore->load();
    }
    return *g_sharedStore;
}

}  // namespace

QString ReadVolEntry(const QString& path, const QString& key) {
    std::lock_guard lock(g_sharedStoreMutex);
    const auto pair = sharedStore().entry(path);
    if (!pair) return {};
    if (key.compare(QLatin1String(kKeyLVolume), Qt::CaseInsensitive) == 0) return QString::number(pair->LVolume);
    if (key.compare(QLatin1String(kKeyRVolume), Qt::CaseInsensitive) == 0) return QString::number(pair->RVolume);
    return {};
}

bool writeVolPair(const QString& path, int lVolume, int rVolume) {
    if (path.isEmpty()) return false;
    std::lock_guard lock(g_sharedStoreMutex);
    sharedStore().setEntry(path, lVolume, rVolume);
    return true;
}

}  // namespace kova::sound
