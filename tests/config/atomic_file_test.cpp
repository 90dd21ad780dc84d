/*
 * Checks that writeFileAtomically and IniFile::save replace a file only through a finished write.
 * A replaced file keeps its mode and its symlink, and any failure leaves the original bytes and no
 * temporary file. It also checks that removeStaleTempFiles deletes only leftovers of its own name
 * pattern. Failures are forced by a lowered file size limit, a read-only folder, a folder in the
 * target's place or a missing folder. HeldLock and makeOlder give leftovers the lock and age of a
 * running or abandoned save.
 */
#include "config/atomic_file.h"
#include "config/ini.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

using kova::config::removeStaleTempFiles;
using kova::config::writeFileAtomically;
using kova::config::test::readBytes;
using kova::config::test::runningAsRoot;
using kova::config::test::TempFolder;
using kova::config::test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Keeps only the permission and special bits, so 0100644 compares as 0644; a failed stat leaves
// the zeroed struct and gives 0.
int modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<int>(st.st_mode & 07777);
}

// Counts every entry, hidden ones included, so a temporary file left beside the target raises the
// count.
int entriesIn(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

// Limits the size of files this process may write, for one scope. Writing
// past it fails with EFBIG, even for root.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit drops, because by default a write past the limit ends
    // the process with that signal instead of failing. Only the soft limit changes, so the old one
    // can be set back.
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A new file gets 0666 minus the umask, and 0666 & ~022 is 0644. The old umask is restored before
// any assertion, so a failing one cannot leave the process with 022.
TEST(AtomicWrite, NewFileGetsTheUmaskMode) {
    TempFolder dir;
    const mode_t old = ::umask(022);
    const bool ok = writeFileAtomically(dir.file("new.ini"), "abc");
    ::umask(old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(readBytes(dir.file("new.ini")), "abc");
    EXPECT_EQ(modeOf(dir.file("new.ini")), 0644);
    EXPECT_EQ(entriesIn(dir.path()), 1) << "no temporary file left";
}

// The replaced file keeps 0640 instead of taking the mode a new file would get.
TEST(AtomicWrite, ExistingFileKeepsItsMode) {
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    writeBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(writeFileAtomically(path, "new content"));
    EXPECT_EQ(readBytes(path), "new content");
    EXPECT_EQ(modeOf(path), 0640);
}

// The write goes through the link: the link stays a link, the target gets the data, and nothing
// else remains in the target's folder.
TEST(AtomicWrite, SymlinkStaysAndItsTargetIsReplaced) {
    TempFolder dir;
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.file("real/KOVA.ini");
    const std::string link = dir.file("KOVA.ini");
    writeBytes(target, "old");
    fs::create_symlink(target, link);
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(entriesIn(dir.path() / "real"), 1);
}

TEST(AtomicWrite, FailuresLeaveTheOriginalAlone) {
    TempFolder dir;
    const std::string original = "[KOVA]\nVersion=201RSX\n";
    const std::string newContent(4096, 'x');

    enum class How { Plain, SizeLimit, ReadOnlyFolder };
    struct Case {
        const char* name;
        std::string path;
        How how;
        void (*prepare)(const TempFolder&);
    };
    const Case cases[] = {
        {"target is a folder", dir.file("folder.ini"), How::Plain,
         [](const TempFolder& d) { fs::create_directory(d.path() / "folder.ini"); }},
        {"folder does not exist", dir.file("missing/KOVA.ini"), How::Plain, [](const TempFolder&) {}},
        {"disk refuses the data", dir.file("full/KOVA.ini"), How::SizeLimit,
         [](const TempFolder& d) { fs::create_directory(d.path() / "full"); }},
        {"folder is read-only", dir.file("ro/KOVA.ini"), How::ReadOnlyFolder,
         [](const TempFolder& d) { fs::create_directory(d.path() / "ro"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.how == How::ReadOnlyFolder && runningAsRoot()) {
            // Root writes into read-only folders; the size limit case covers
            // a failing write for root.
            continue;
        }
        c.prepare(dir);
        const fs::path folder = fs::path(c.path).parent_path();
        // An original is written only when the folder exists and the target is not itself a
        // folder. The first case has a folder in the target's place and the second has no folder,
        // so both skip it.
        const bool hasOriginal = fs::is_directory(folder) && !fs::is_directory(c.path);
        if (hasOriginal) writeBytes(c.path, original);
        const int before = fs::is_directory(folder) ? entriesIn(folder) : -1;

        std::string error;
        bool ok = false;
        switch (c.how) {
            case How::Plain:
                ok = writeFileAtomically(c.path, newContent, &error);
                break;
            case How::SizeLimit: {
                // The limit lives only in this block, so it is lifted at break, before any
                // expectation runs.
                FileSizeLimit limit(1024);
                ok = writeFileAtomically(c.path, newContent, &error);
                break;
            }
            case How::ReadOnlyFolder:
                // The folder becomes read-and-enter for its owner only, and gets full owner rights
                // back right after the write so later steps can change it again.
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                ok = writeFileAtomically(c.path, newContent, &error);
                fs::permissions(folder, fs::perms::owner_all);
                break;
        }

        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        if (hasOriginal) {
            EXPECT_EQ(readBytes(c.path), original);
        }
        if (before >= 0) {
            EXPECT_EQ(entriesIn(folder), before) << "the temporary file is removed";
        }
    }
}

TEST(AtomicWrite, IniSaveFailureIsReportedAndHarmless) {
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    const std::string original = "[KOVA]\nVersion=201RSX\n";
    writeBytes(path, original);

    kova::config::IniFile ini;
    ASSERT_EQ(ini.load(QString::fromStdString(path)), kova::config::IniFile::LoadResult::Loaded);
    // A 2000-character value makes the saved file far larger than the 64-byte limit below, so the
    // save must fail on the write.
    ASSERT_TRUE(ini.setValue("Setting", "FileName", QString(2000, QChar(u'長'))));
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(ini.save());
    }
    EXPECT_FALSE(ini.errorString().isEmpty());
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(entriesIn(dir.path()), 1);

    // The limit ended with its block, so the same IniFile now saves and clears its error text.
    EXPECT_TRUE(ini.save()) << "works again once the disk takes the data";
    EXPECT_TRUE(ini.errorString().isEmpty());
}

TEST(AtomicWrite, UnreadableFileIsNeverOverwritten) {
    if (runningAsRoot()) GTEST_SKIP() << "root reads files whatever their mode";
    TempFolder dir;
    const std::string path = dir.file("KOVA.ini");
    writeBytes(path, "[KOVA]\nVersion=201RSX\nsecret=1\n");
    ::chmod(path.c_str(), 0200);
    kova::config::IniFile ini;
    EXPECT_EQ(ini.load(QString::fromStdString(path)), kova::config::IniFile::LoadResult::Failed);
    ini.setValue("KOVA", "Version", "201RSX");
    EXPECT_FALSE(ini.save());
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(readBytes(path), "[KOVA]\nVersion=201RSX\nsecret=1\n");
}

// Sets the modification time of `path` to `age` before now.
void makeOlder(const std::string& path, std::chrono::seconds age) {
    // Sets access and modification time alike, in whole seconds; flag 0 follows a symlink to its
    // target.
    const auto when = std::chrono::system_clock::now() - age;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::chrono::system_clock::to_time_t(when);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Holds a lock on a file the way a save in progress does.
class HeldLock {
public:
    // LOCK_NB makes a lock that cannot be taken fail the expectation at once instead of blocking.
    // The lock lasts while m_fd stays open, that is until the destructor, and copying is deleted
    // so the descriptor is closed once.
    explicit HeldLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_fd;
};

TEST(StaleTempFiles, OnlyOurLeftoversAreRemoved) {
    TempFolder dir;
    const std::string target = dir.file("KOVA.ini");
    writeBytes(target, "[KOVA]\n");

    struct {
        const char* name;
        bool locked;
        std::chrono::seconds age;
        bool removed;
    } cases[] = {
        {".KOVA.ini.tmp-4242-0", false, std::chrono::seconds(0), true},  // a save killed just now
        {".KOVA.ini.tmp-1-17", false, std::chrono::seconds(3600), true},
        {".KOVA.ini.tmp-99-3", true, std::chrono::seconds(0), false},   // a save still writing
        {".KOVA.ini.tmp-98-3", true, std::chrono::seconds(120), true},  // a save that hangs
        // Not our names: kept whatever their age.
        {".KOVA.ini.tmp-12", false, std::chrono::seconds(3600), false},
        {".KOVA.ini.tmp-1-2.bak", false, std::chrono::seconds(3600), false},
        {".KOVA.ini.tmp-a-2", false, std::chrono::seconds(3600), false},
        {".KOVA.ini.tmp--2", false, std::chrono::seconds(3600), false},
        {"KOVA.ini.tmp-1-2", false, std::chrono::seconds(3600), false},
        {".KOVA.ini.swp", false, std::chrono::seconds(3600), false},
        {".KOVA.vol.tmp-1-2", false, std::chrono::seconds(3600), false},  // another file's
        {".KOVA.ini2.tmp-1-2", false, std::chrono::seconds(3600), false},
    };
    // The locks are owned here so they are still held while removeStaleTempFiles runs.
    std::vector<std::unique_ptr<HeldLock>> locks;
    for (const auto& c : cases) {
        writeBytes(dir.file(c.name), "half a save");
        makeOlder(dir.file(c.name), c.age);
        if (c.locked) locks.push_back(std::make_unique<HeldLock>(dir.file(c.name)));
    }
    // Things of our name that are no regular file are not ours either.
    fs::create_directory(dir.path() / ".KOVA.ini.tmp-5-5");
    fs::create_symlink(target, dir.path() / ".KOVA.ini.tmp-6-6");

    // The 3 is the three cases marked removed: the two unlocked names of the form
    // .KOVA.ini.tmp-digits-digits, whatever their age, and the locked one that is 120 seconds old.
    // The locked one of age 0 is kept, and the folder and the link are not counted.
    EXPECT_EQ(removeStaleTempFiles(QString::fromStdString(target)), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed);
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / ".KOVA.ini.tmp-5-5"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / ".KOVA.ini.tmp-6-6"));
    EXPECT_EQ(readBytes(target), "[KOVA]\n");
}

TEST(StaleTempFiles, LeftoversOfALinkedFileAreBesideItsTarget) {
    TempFolder dir;
    fs::create_directory(dir.path() / "real");
    writeBytes(dir.file("real/KOVA.ini"), "x");
    fs::create_symlink(dir.file("real/KOVA.ini"), dir.file("KOVA.ini"));
    // The leftover sits in real/, beside the link's target rather than the link, and is still
    // found.
    writeBytes(dir.file("real/.KOVA.ini.tmp-7-0"), "half");
    EXPECT_EQ(removeStaleTempFiles(QString::fromStdString(dir.file("KOVA.ini"))), 1);
    EXPECT_FALSE(fs::exists(dir.file("real/.KOVA.ini.tmp-7-0")));
}

TEST(StaleTempFiles, NothingToDoAfterAGoodSaveOrWithoutAFolder) {
    TempFolder dir;
    const std::string target = dir.file("KOVA.ini");
    ASSERT_TRUE(writeFileAtomically(target, "saved"));
    EXPECT_EQ(entriesIn(dir.path()), 1) << "a finished save leaves nothing to clean";
    // A finished save leaves nothing to match, and a path whose folder does not exist gives 0.
    EXPECT_EQ(removeStaleTempFiles(QString::fromStdString(target)), 0);
    EXPECT_EQ(removeStaleTempFiles(QString::fromStdString(dir.file("missing/KOVA.ini"))), 0);
    EXPECT_EQ(readBytes(target), "saved");
}

}  // namespace
