// Writes a 16-bit PCM WAVE file safely: the data goes to a temporary file in
// the destination's folder, and only a finished file (header complete,
// flushed to disk) is renamed over the destination.
#pragma once

#include <cstdint>
#include <string>

namespace kova::engine {

class WaveWriter {
public:
    ~WaveWriter();  // an unfinished file is removed

    bool open(const std::string& path, int rate, int channels);
    // False once a write failed (disk full, I/O error); later calls write
    // nothing and return false too.
    bool write(const std::int16_t* samples, std::size_t frames);
    // The errno of the first failed write, else 0.
    int failure() const { return m_errno; }
    // Completes the header, syncs and renames into place.
    bool finish();
    // Drops the temporary file.
    void abandon();

private:
    bool writeHeader(std::uint32_t dataBytes);

    int m_fd = -1;
    std::string m_path, m_tempPath;
    int m_rate = 0, m_channels = 0;
    std::uint64_t m_dataBytes = 0;
    bool m_failed = false;
    int m_errno = 0;
};

}  // namespace kova::engine
