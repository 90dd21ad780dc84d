// Module VolData: the per-file volume store "KOVA.vol" in the program folder.
//
// The file is an INI profile: one section per audio file, named by the
// file's full path exactly as the main panel holds it, with the keys
// "LVolume" and "RVolume": volume bar positions 0 (loudest) .. 100 (silent)
// as decimal text. A path that an INI section name cannot hold as it is
// ("]", a line break, blanks at an end, a leading double quote) is written
// quoted and escaped (config::encodeIniSectionName) and reads back exactly.
// Files of older versions read as they are; their sections are matched by
// exact path from now on, so "Song.mp3" and "song.mp3" are two entries.
//
// VolData holds the store in memory: load() reads the file once, entry() and
// setEntry() never touch the disk, and a writer thread of the store saves
// the file after changes (atomically: temp file, fsync, rename).
#pragma once

#include "config/ini.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace kova::sound {

inline constexpr char kVolFileName[] = "KOVA.vol";
inline constexpr char kKeyLVolume[] = "LVolume";
inline constexpr char kKeyRVolume[] = "RVolume";

// The program folder with a trailing '/': the folder of "KOVA.ini".
QString ProgramFolder();

// ProgramFolder() + "KOVA.vol".
QString volFilePath();

struct VolPair {
    int LVolume = 0;  // bar positions, 0 (loudest) .. 100 (silent)
    int RVolume = 0;
    friend bool operator==(const VolPair&, const VolPair&) = default;
};

// How long the writer lets changes gather before it saves them: a burst of
// track switches costs one write. flush() does not wait for it.
inline constexpr std::chrono::milliseconds kVolWriteDelay{1000};

// Threads: every member function may be called from any thread (normally
// the window thread); they take one internal lock for O(1) work and never
// wait for the disk, except load(), flush() and the destructor. The store
// runs two threads of its own:
//  - the writer, which saves the file after changes and at flush(); the
//    destructor flushes and joins it;
//  - after load(), a checker that drops the entries of audio files that no
//    longer exist: an absolute path whose file is missing while its folder
//    is there (a folder that is missing may be a drive that is not mounted,
//    so its entries stay; so do relative paths). It stat()s every path, so
//    it runs on its own detached thread: a hanging network mount can
//    neither block the window nor keep the program from quitting. Entries
//    set after load() are never dropped by it.
class VolData {
public:
    using LoadResult = config::IniFile::LoadResult;

    explicit VolData(QString filePath = volFilePath(), std::chrono::milliseconds writeDelay = kVolWriteDelay);
    // Saves what is not saved yet (flush()), then ends the writer.
    ~VolData();
    VolData(const VolData&) = delete;
    VolData& operator=(const VolData&) = delete;

    const QString& filePath() const { return m_filePath; }

    // Replaces the content with the file (missing: empty store). Reads the
    // whole file on the calling thread, once; then starts the check for
    // entries of files that are gone. Failed: the file exists but cannot be
    // read; the store then works in memory and never writes over the file.
    // Until load() has been called the store does not write either.
    // Pending changes of the old content are flushed first.
    LoadResult load();

    // The entry for exactly `path`; nothing for an empty path. O(1).
    std::optional<VolPair> entry(const QString& path) const;
    // Sets the entry for exactly `path` (an empty path is ignored) and lets
    // the writer save it later. O(1); returns before anything is written.
    void setEntry(const QString& path, int lVolume, int rVolume);
    qsizetype size() const;

    // Waits until every change made before the call is on disk, without the
    // write delay; a save that failed before is tried again. True when the
    // file holds them (or nothing needed saving); false when a save failed,
    // when load() failed, or after `timeout`. Call it at quit.
    bool flush(std::chrono::milliseconds timeout = std::chrono::milliseconds::max());
    // Why the last save failed; empty after a good one.
    QString errorString() const;

    // Waits until the check started by load() has finished (tests).
    bool waitForPruning(std::chrono::milliseconds timeout) const;

private:
    struct Shared;
    struct Parsed;
    void runWriter();
    static void runPruner(std::shared_ptr<Shared> shared, QStringList paths, quint64 generation);

    QString m_filePath;
    std::chrono::milliseconds m_writeDelay;
    std::shared_ptr<Shared> m_shared;  // also held by the checker thread
    std::thread m_writer;
};

// The old per-key calls, kept for callers not yet on VolData. They use one
// process-wide VolData for volFilePath(), loaded on first use and reloaded
// when the program folder changes; it is flushed at process exit.
//
// `key` of the entry for `path` as decimal text; empty when missing.
QString ReadVolEntry(const QString& path, const QString& key);
// Sets both bar positions of `path`; false only for an empty path. The file
// is written later, by the store's writer.
bool writeVolPair(const QString& path, int lVolume, int rVolume);

}  // namespace kova::sound
