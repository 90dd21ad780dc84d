// The one way a conversion writes its result: into a temporary file in the
// target's own folder, made visible under the target's name only by a rename
// after everything was written and synced. Until then the target (and any
// file of that name the user had) is untouched; an abandoned output leaves
// nothing behind.
#pragma once

#include <cstdint>
#include <string>

namespace kova::engine {

class SafeOutput {
public:
    SafeOutput() = default;
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;
    ~SafeOutput();  // an output not committed is removed

    // Creates the temporary file; false (errno set) when the folder does not
    // take new files.
    bool open(const std::string& target);
    bool write(const void* data, std::size_t bytes);
    // Overwrites bytes already written (a header completed at the end).
    bool writeAt(std::int64_t offset, const void* data, std::size_t bytes);
    std::uint64_t written() const { return m_written; }
    // The errno of the first failure, else 0.
    int failure() const { return m_errno; }
    // Syncs and renames over the target. A target that existed keeps its
    // permissions; a new one gets the usual ones of a new file.
    bool commit();
    void abandon();

private:
    bool fail();

    int m_fd = -1;
    std::string m_target, m_temp;
    std::uint64_t m_written = 0;
    int m_errno = 0;
};

// True when both paths name the same existing file (also through links).
bool sameFile(const std::string& a, const std::string& b);

// Reads a whole file; false when it cannot be read or exceeds maxBytes.
bool readWholeFile(const std::string& path, std::string& out, std::uint64_t maxBytes = (1ull << 31));

}  // namespace kova::engine
