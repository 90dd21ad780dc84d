// MPEG audio through libmpg123, reading only the byte range the probe found,
// so wrappers in front and tags at the end never reach the decoder.
#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "engine/decoders/decoder.h"

namespace kova::engine {
namespace {

struct RangeReader {
    int fd = -1;
    off_t start = 0, end = 0, pos = 0;  // pos is relative to start
};

mpg123_ssize_t rangeRead(void* handle, void* buf, size_t n) {
    auto* r = static_cast<RangeReader*>(handle);
    const off_t left = r->end - r->start - r->pos;
    if (left <= 0) return 0;
    n = std::min<size_t>(n, size_t(left));
    ssize_t got;
    do {
        got = ::pread(r->fd, buf, n, r->start + r->pos);
    } while (got < 0 && errno == EINTR);
    if (got > 0) r->pos += got;
    return got;
}

off_t rangeSeek(void* handle, off_t offset, int whence) {
    auto* r = static_cast<RangeReader*>(handle);
    const off_t len = r->end - r->start;
    off_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? r->pos + offset : len + offset;
    if (target < 0 || target > len) return -1;
    r->pos = target;
    return target;
}

class MpegDecoder final : public Decoder {
public:
    ~MpegDecoder() override {
        closeHandle();
        if (m_reader.fd >= 0) ::close(m_reader.fd);
    }

    bool open(const std::string& path, const FileLayout& layout, const DecoderParams& p) {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        m_format = p.format;
        m_reader.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_reader.fd < 0) return false;
        m_reader.start = layout.audioStart;
        m_reader.end = layout.audioEnd;
        // libmpg123 only puts out its table of rates (8 kHz and up): an
        // MPEG-2.5 file at 8 or 11.025 kHz has no half or quarter rate. Such
        // a file plays at the nearest lower division that has one.
        // Divisions the table lacks are skipped without asking (libmpg123
        // would print an error for each).
        long rate = 0;
        int channels = 0;
        int shift = std::clamp(p.downShift, 0, 2);
        for (;; --shift) {
            if (shift < 0) return false;
            if (shift > 0 && !hasOutputRate(layout.firstHeader.sampleRate >> shift)) continue;
            if (openHandle(p, shift, &rate, &channels)) break;
        }
        m_info.downShift = shift;

        mpg123_frameinfo fi{};
        mpg123_info(m_mh, &fi);
        // libmpg123 reports a stream as constant unless a header frame says
        // otherwise; then the length is the file size over the first
        // frame's rate.
        const bool variableWithoutHeader =
            fi.vbr == MPG123_CBR && (p.scanAllFrames || p.scanVariable) && mpegBitRateVaries(path, layout);
        const bool scan = p.scanAllFrames || variableWithoutHeader;
        if (scan && mpg123_scan(m_mh) != MPG123_OK) return false;

        m_info.fileRate = int(fi.rate > 0 ? fi.rate : layout.firstHeader.sampleRate);
        m_info.rate = int(rate);
        m_info.channels = channels;
        const off_t len = mpg123_length(m_mh);
        m_info.totalFrames = len > 0 ? len : 0;
        const off_t frames = mpg123_framelength(m_mh);
        m_info.mpegFrames = frames > 0 ? frames : 0;
        m_info.samplesPerFrame = layout.firstHeader.samplesPerFrame;
        m_info.vbrKind = variableWithoutHeader ? 1 : fi.vbr == MPG123_CBR ? 0 : fi.vbr == MPG123_VBR ? 1 : 2;
        m_lastBitrate = fi.bitrate;
        // After the all-frames scan the length is exact, so the average is
        // right even for a variable-rate file without a VBR header.
        if (fi.vbr == MPG123_CBR && fi.bitrate > 0 && !scan) {
            m_info.bitrateKbps = fi.bitrate;
        } else {
            const double sec = double(m_info.totalFrames) / rate;
            const double bytes = double(layout.audioEnd - layout.audioStart);
            m_info.bitrateKbps = sec > 0 ? int(bytes * 8 / sec / 1000 + 0.5) : fi.bitrate;
            // A constant-rate stream whose header frame says otherwise comes
            // out a little above its rate (the header frame, padding): show
            // the rate of its frames then.
            const int header = layout.firstHeader.bitrateKbps;
            if (header > 0 && std::abs(m_info.bitrateKbps - header) <= std::max(2, header / 50))
                m_info.bitrateKbps = header;
        }
        return true;
    }

    const StreamInfo& info() const override { return m_info; }

    long read(void* out, std::size_t frames) override {
        const size_t frameBytes = size_t(m_info.channels) * (m_format == SampleFormat::Float ? sizeof(float) : 2);
        size_t done = 0;
        int errors = 0;
        auto* dst = static_cast<unsigned char*>(out);
        while (done < frames * frameBytes) {
            size_t got = 0;
            const int rc = mpg123_read(m_mh, dst + done, frames * frameBytes - done, &got);
            done += got;
            if (rc == MPG123_DONE) break;
            if (rc == MPG123_NEW_FORMAT) continue;  // same channels, locked at open
            if (rc != MPG123_OK && rc != MPG123_NEED_MORE) {
                // Damaged data: mpg123 resyncs on the next call; give up
                // only when it keeps failing without progress.
                if (got == 0 && ++errors > 64) {
                    if (done == 0) return -1;
                    break;
                }
                continue;
            }
            if (got == 0 && rc == MPG123_NEED_MORE) break;
        }
        if (m_format == SampleFormat::Float) zeroNonFinite(static_cast<float*>(out), done / sizeof(float));
        return long(done / frameBytes);
    }

    bool seek(std::int64_t frame) override { return mpg123_seek(m_mh, off_t(frame), SEEK_SET) >= 0; }

    int currentBitrate() override {
        mpg123_frameinfo fi{};
        if (mpg123_info(m_mh, &fi) == MPG123_OK && fi.bitrate > 0) m_lastBitrate = fi.bitrate;
        return m_lastBitrate;
    }

private:
    static bool hasOutputRate(long rate) {
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        return std::find(rates, rates + count, rate) != rates + count;
    }

    void closeHandle() {
        if (!m_mh) return;
        mpg123_close(m_mh);
        mpg123_delete(m_mh);
        m_mh = nullptr;
    }

    // Opens the stream from its start with the output rate divided by
    // 2^shift; false when libmpg123 has no output format for it.
    bool openHandle(const DecoderParams& p, int shift, long* rate, int* channels) {
        closeHandle();
        m_reader.pos = 0;
        int err = MPG123_OK;
        m_mh = mpg123_new(nullptr, &err);
        if (!m_mh) return false;
        long flags = MPG123_QUIET | MPG123_GAPLESS;
        if (p.quickSeek) flags |= MPG123_FUZZY;
        mpg123_param(m_mh, MPG123_FLAGS, flags, 0);
        // More pre-decoded frames after a seek: fewer wrong samples in low
        // bit rate VBR streams whose bit reservoir reaches far back.
        mpg123_param(m_mh, MPG123_PREFRAMES, 8, 0);
        mpg123_param(m_mh, MPG123_DOWN_SAMPLE, shift, 0);
        mpg123_param(m_mh, MPG123_RESYNC_LIMIT, 64 * 1024, 0);

        const int enc = m_format == SampleFormat::Float ? MPG123_ENC_FLOAT_32 : MPG123_ENC_SIGNED_16;
        mpg123_format_none(m_mh);
        const long* rates = nullptr;
        size_t nrates = 0;
        mpg123_rates(&rates, &nrates);
        for (size_t i = 0; i < nrates; ++i) mpg123_format(m_mh, rates[i], MPG123_MONO | MPG123_STEREO, enc);

        if (mpg123_replace_reader_handle(m_mh, rangeRead, rangeSeek, nullptr) != MPG123_OK) return false;
        if (mpg123_open_handle(m_mh, &m_reader) != MPG123_OK) return false;
        int encoding = 0;
        if (mpg123_getformat(m_mh, rate, channels, &encoding) != MPG123_OK) return false;
        if (*rate <= 0 || *channels < 1 || *channels > 2) return false;
        // Keep this channel count for the whole stream: frames that change it
        // later (joined files, radio rips) are mixed or doubled to it instead
        // of switching the sample layout under our feet. The rate stays free:
        // a stray header in damaged data must not end the decoding.
        mpg123_format_none(m_mh);
        for (size_t i = 0; i < nrates; ++i)
            mpg123_format(m_mh, rates[i], *channels == 1 ? MPG123_MONO : MPG123_STEREO, enc);
        return true;
    }

    mpg123_handle* m_mh = nullptr;
    RangeReader m_reader;
    SampleFormat m_format = SampleFormat::Float;
    StreamInfo m_info;
    int m_lastBitrate = 0;
};

}  // namespace

std::unique_ptr<Decoder> openMpegDecoder(const std::string& path, const FileLayout& layout,
                                         const DecoderParams& params) {
    auto d = std::make_unique<MpegDecoder>();
    if (!d->open(path, layout, params)) return nullptr;
    return d;
}

}  // namespace kova::engine
