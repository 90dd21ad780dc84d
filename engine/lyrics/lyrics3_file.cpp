/*
 * Finds, reads and rewrites the Lyrics3 block at the end of an audio file, which sits before a
 * 128-byte ID3v1 tag when the file has one. readLyrics3 works back from the end of the file and
 * reports where the block lies, or would go, through Lyrics3Place: it steps over the tag, reads
 * the nine-byte end marker, then uses the v2 size field or a bounded v1 search to find the start.
 * buildLyrics3v2 produces the bytes of a new block. replaceLyrics3 copies everything before the
 * old block into a temporary file, appends the new block and the ID3v1 tag, and hands the file to
 * finish, which renames it over the original. writeNewFile uses the same temporary file and
 * finish, but finish links instead of renaming, so an existing file is never replaced.
 */
#include "engine/lyrics/lyrics3_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kova::engine::lyrics {
namespace {

// A block starts with kBegin. A v2 block ends with a six-digit size followed by kEnd2, and a v1
// block ends with kEnd1; both end markers are nine bytes long, so readLyrics3 reads a single
// fixed-size marker.
constexpr std::string_view kBegin = "LYRICSBEGIN";
constexpr std::string_view kEnd2 = "LYRICS200";
constexpr std::string_view kEnd1 = "LYRICSEND";
// The largest v2 size the six-digit field allows, and for v1 how far back before the marker
// readLyrics3 searches for kBegin.
constexpr std::int64_t kMaxV2Size = 999999;
constexpr std::int64_t kMaxV1Size = 5100;

// Owns a descriptor, where a negative value means none, and closes it on destruction unless
// release() has handed it on. Copying is deleted, so a descriptor is never closed twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int f = m_fd;
        m_fd = -1;
        return f;
    }

private:
    int m_fd;
};

// Reads exactly `size` bytes at `offset` with pread, which leaves the descriptor's own position
// untouched. It retries on EINTR and loops on short reads, and returns false on an error or an
// early end of file (n == 0).
bool readAt(int fd, std::int64_t offset, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, off_t(offset + std::int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Writes every byte, resuming after short writes and after EINTR; returns false on an error or a
// zero-length write.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Requires at least one character and only ASCII digits, so number() never sees an empty string or
// a non-digit.
bool allDigits(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal value of a string that allDigits accepted; callers pass at most six digits.
std::int64_t number(std::string_view t) {
    std::int64_t v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

// After kBegin, each field is a three-letter uppercase id, a five-digit size and that many bytes.
// For "LYRICSBEGIN" + "LYR00005hello" + "INF00002ab" the map gets LYR=hello and INF=ab. Parsing
// stops at the first malformed header and keeps the fields read so far; only a missing kBegin
// yields no block.
std::optional<Lyrics3Block> parseV2(std::string_view block) {
    if (block.substr(0, kBegin.size()) != kBegin) return std::nullopt;
    Lyrics3Block b;
    std::size_t pos = kBegin.size();
    // A field header needs eight bytes, so fewer remaining ends the loop.
    while (pos + 8 <= block.size()) {
        const std::string_view id = block.substr(pos, 3);
        const std::string_view size = block.substr(pos + 3, 5);
        if (!std::all_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) || !allDigits(size)) break;
        const std::size_t n = std::size_t(number(size));
        if (pos + 8 + n > block.size()) break;  // a field running past the block: the rest is lost
        // A repeated id keeps its later value.
        b.fields[std::string(id)] = std::string(block.substr(pos + 8, n));
        pos += 8 + n;
    }
    return b;
}

// Folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // A file directly under the root gets "/" as its folder, so "/a.mp3" does not produce an empty
    // folder name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates ".<name>.<8 hex digits>.tmp" beside `target` with O_EXCL and mode 0600, so an existing
// file is never opened. It draws a new random suffix only when the name is taken, up to 20 times,
// and returns -1 at once on any other error.
int makeTemp(const std::string& target, std::string& tempPath) {
    const auto slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device rd;
    for (int attempt = 0; attempt < 20; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rd()));
        tempPath = folderOf(target) + "/." + name + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Finishes a temporary file: sync, close, rename over `target`, sync the folder.
bool finish(int fdRaw, const std::string& tempPath, const std::string& target, bool noReplace) {
    // Taking ownership here closes the descriptor on every path, including early exits.
    Fd fd(fdRaw);
    bool ok = ::fsync(fd.get()) == 0;
    // The close result is checked as well, because a failed close can mean data was not written;
    // it is combined with the fsync result.
    ok = ::close(fd.release()) == 0 && ok;
    if (ok) {
        if (noReplace) {
            // link() fails when the target exists: no file is ever replaced.
            ok = ::link(tempPath.c_str(), target.c_str()) == 0;
            ::unlink(tempPath.c_str());
        } else {
            // rename replaces the target in one step, so the path names either the old file or the
            // complete new one.
            ok = ::rename(tempPath.c_str(), target.c_str()) == 0;
        }
    }
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // Syncing the folder makes the new directory entry durable. A failure here is ignored, because
    // the file is already in place.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

// Steps back past a 128-byte tag whose first three bytes read "TAG", then reads the end marker.
// place is written at the start and again as more is learned, so a caller gets fileSize and
// blockEnd even when no block is found; blockStart == blockEnd then marks where a new block would
// go.
std::optional<Lyrics3Block> readLyrics3(const std::string& path, Lyrics3Place* placeOut) {
    Lyrics3Place place;
    if (placeOut) *placeOut = place;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    // Only regular files are read; a folder or a device yields nothing.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    place.fileSize = st.st_size;
    std::int64_t end = st.st_size;
    std::string tail;
    if (end >= 128 && readAt(fd.get(), end - 128, 3, tail) && tail == "TAG") {
        place.hasId3v1 = true;
        end -= 128;
    }
    place.blockStart = place.blockEnd = end;
    if (placeOut) *placeOut = place;

    std::string marker;
    if (end < 9 || !readAt(fd.get(), end - 9, 9, marker)) return std::nullopt;
    if (marker == kEnd2) {
        std::string size;
        // The six digits before LYRICS200 give the size from kBegin up to those digits. For a
        // 20-byte block ending at 1000, the digits are read at 985 and the block starts at 1000 -
        // 15 - 20 = 965.
        if (end < 15 || !readAt(fd.get(), end - 15, 6, size) || !allDigits(size)) return std::nullopt;
        const std::int64_t n = number(size);
        const std::int64_t start = end - 15 - n;
        // The size must at least cover kBegin, stay within the format's limit and start inside the
        // file; otherwise no block is reported.
        if (n < std::int64_t(kBegin.size()) || n > kMaxV2Size || start < 0) return std::nullopt;
        std::string block;
        if (!readAt(fd.get(), start, std::size_t(n), block)) return std::nullopt;
        auto parsed = parseV2(block);
        if (!parsed) return std::nullopt;
        place.blockStart = start;
        if (placeOut) *placeOut = place;
        return parsed;
    }
    if (marker == kEnd1) {
        // A v1 block has no size field, so the last kMaxV1Size + 11 bytes before the marker are
        // searched, starting no earlier than offset 0.
        const std::int64_t from = std::max<std::int64_t>(0, end - 9 - kMaxV1Size - std::int64_t(kBegin.size()));
        std::string area;
        if (!readAt(fd.get(), from, std::size_t(end - 9 - from), area)) return std::nullopt;
        // rfind takes the last kBegin in the area, so an earlier occurrence of the word does not
        // move the start.
        const std::size_t at = area.rfind(kBegin);
        if (at == std::string::npos) return std::nullopt;
        Lyrics3Block b;
        b.version = 1;
        b.fields["LYR"] = area.substr(at + kBegin.size());
        place.blockStart = from + std::int64_t(at);
        if (placeOut) *placeOut = place;
        return b;
    }
    return std::nullopt;
}

// Builds kBegin, then each non-empty field as id, five-digit size and bytes, then a six-digit
// total covering kBegin and the fields, then LYRICS200. IND=11 and LYR=abc give
// "LYRICSBEGININD0000211LYR00003abc" + "000032LYRICS200".
std::string buildLyrics3v2(const std::map<std::string, std::string>& fields) {
    std::string block(kBegin);
    // IND first, as readers expect; then the rest in a fixed order.
    static const char* const kOrder[] = {"IND", "LYR", "INF", "AUT", "EAL", "EAR", "ETT", "IMG"};
    // Ids that are not in kOrder come after the listed ones, in the map's sorted order.
    std::vector<std::string> names(std::begin(kOrder), std::end(kOrder));
    for (const auto& [id, value] : fields)
        if (std::find(names.begin(), names.end(), id) == names.end()) names.push_back(id);
    for (const std::string& id : names) {
        const auto it = fields.find(id);
        // Empty values are left out, so clearing a field removes it from the block.
        if (it == fields.end() || it->second.empty()) continue;
        // An id that is not three bytes long, or a value longer than five digits can express,
        // rejects the whole block with an empty string.
        if (id.size() != 3 || it->second.size() > 99999) return {};
        char size[8];
        std::snprintf(size, sizeof size, "%05u", unsigned(it->second.size()));
        block += id + size + it->second;
    }
    // The six-digit total caps the block at 999999 bytes.
    if (block.size() > std::size_t(kMaxV2Size)) return {};
    char size[8];
    std::snprintf(size, sizeof size, "%06u", unsigned(block.size()));
    return block + size + std::string(kEnd2);
}

// The result is the bytes before the old block (or before the ID3v1 tag, or the end of file when
// there is no block), then `block`, then the original ID3v1 tag. The original is read through `in`
// while the copy goes to the temporary file.
bool replaceLyrics3(const std::string& path, std::string_view block) {
    // Write through a link to the file it names, not over the link.
    char resolved[PATH_MAX];
    // realpath fails for a missing path, so this call never creates a file.
    if (!::realpath(path.c_str(), resolved)) return false;
    const std::string target = resolved;

    Lyrics3Place place;
    // Only place is used from this call; with no block, blockStart == blockEnd and the new block
    // goes at that position.
    readLyrics3(target, &place);
    Fd in(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The file changed between the two looks: better not touch it.
    if (st.st_size != place.fileSize) return false;
    // Removing a block from a file that has none changes nothing, so no rewrite happens.
    if (place.blockStart == place.blockEnd && block.empty()) return true;  // nothing to remove

    std::string tempPath;
    Fd out(makeTemp(target, tempPath));
    if (out.get() < 0) return false;
    const auto abandon = [&] {
        ::unlink(tempPath.c_str());
        return false;
    };
    // Ownership is copied only when it differs from the process's own. fchown can fail for an
    // ordinary user, and the rewrite continues regardless.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(out.get(), st.st_uid, st.st_gid);
    }
    // All permission bits are copied, including setuid, setgid and sticky; if that fails, the
    // rewrite is abandoned.
    if (::fchmod(out.get(), st.st_mode & 07777) != 0) return abandon();

    std::vector<char> buffer(1 << 16);
    std::int64_t copied = 0;
    // Copies [0, blockStart) in 64 KiB pieces by pread at the copied offset; an early end of file
    // (n == 0) abandons the rewrite.
    while (copied < place.blockStart) {
        const std::size_t want =
            std::size_t(std::min<std::int64_t>(std::int64_t(buffer.size()), place.blockStart - copied));
        const ssize_t n = ::pread(in.get(), buffer.data(), want, off_t(copied));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !writeAll(out.get(), buffer.data(), std::size_t(n))) return abandon();
        copied += n;
    }
    if (!writeAll(out.get(), block.data(), block.size())) return abandon();
    // The ID3v1 tag starts at blockEnd, and its 128 bytes are copied after the new block.
    if (place.hasId3v1) {
        std::string id3;
        if (!readAt(in.get(), place.blockEnd, 128, id3) || !writeAll(out.get(), id3.data(), id3.size()))
            return abandon();
    }
    // finish takes over the descriptor, so `out` no longer closes it.
    return finish(out.release(), tempPath, target, false);
}

// Refuses an empty path or one that already exists. Because finish then links rather than renames,
// a file that appears in the meantime is still not replaced.
bool writeNewFile(const std::string& path, std::string_view data) {
    if (path.empty() || ::access(path.c_str(), F_OK) == 0) return false;
    std::string tempPath;
    Fd out(makeTemp(path, tempPath));
    if (out.get() < 0) return false;
    ::fchmod(
        out.get(), 0644 & ~[] {
            // umask can only be read by setting it, so it is set to 0 and restored at once; the
            // file ends up 0644 minus the mask, as a normal create would give.
            const mode_t m = ::umask(0);
            ::umask(m);
            return m;
        }());
    if (!writeAll(out.get(), data.data(), data.size())) {
        ::unlink(tempPath.c_str());
        return false;
    }
    return finish(out.release(), tempPath, path, true);
}

}  // namespace kova::engine::lyrics
