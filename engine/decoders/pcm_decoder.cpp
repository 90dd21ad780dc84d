// PCM WAVE through libsndfile (8/16/24/32-bit integer, float, extensible).
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/decoders/decoder.h"

namespace kova::engine {
namespace {

// A WAVE file read through libsndfile with its RIFF size and its data size
// taken from the file's real length (for files whose data size is 0).
class PatchedWave {
public:
    PatchedWave(const std::string& path, std::int64_t dataSizeField)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), m_dataField(dataSizeField) {
        struct stat st {};
        if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) m_size = st.st_size;
        const std::int64_t data = m_size - (m_dataField + 4);
        putLe32(m_riffValue, std::uint32_t(std::clamp<std::int64_t>(m_size - 8, 0, 0xFFFFFFFF)));
        putLe32(m_dataValue, std::uint32_t(std::clamp<std::int64_t>(data, 0, 0xFFFFFFFF)));
    }
    ~PatchedWave() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0 && m_size > m_dataField + 4; }

    static SF_VIRTUAL_IO* io();

private:
    static void putLe32(unsigned char* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
    }
    sf_count_t read(void* buf, sf_count_t n) {
        const ssize_t got = ::pread(m_fd, buf, std::size_t(n), m_pos);
        if (got <= 0) return 0;
        overlay(static_cast<unsigned char*>(buf), got, 4, m_riffValue);
        overlay(static_cast<unsigned char*>(buf), got, m_dataField, m_dataValue);
        m_pos += got;
        return got;
    }
    // Replaces the bytes of a 4-byte field that fall into what was read.
    void overlay(unsigned char* buf, ssize_t got, std::int64_t field, const unsigned char* value) const {
        for (int i = 0; i < 4; ++i) {
            const std::int64_t at = field + i - m_pos;
            if (at >= 0 && at < got) buf[at] = value[i];
        }
    }

    int m_fd;
    std::int64_t m_dataField;
    std::int64_t m_size = 0;
    sf_count_t m_pos = 0;
    unsigned char m_riffValue[4] = {}, m_dataValue[4] = {};

    static sf_count_t length(void* self) { return static_cast<PatchedWave*>(self)->m_size; }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto* w = static_cast<PatchedWave*>(self);
        const sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? w->m_pos + offset : w->m_size + offset;
        if (to < 0) return -1;
        w->m_pos = to;
        return to;
    }
    static sf_count_t readAt(void* buf, sf_count_t n, void* self) {
        return static_cast<PatchedWave*>(self)->read(buf, n);
    }
    static sf_count_t tell(void* self) { return static_cast<PatchedWave*>(self)->m_pos; }
};

SF_VIRTUAL_IO* PatchedWave::io() {
    static SF_VIRTUAL_IO calls = {&PatchedWave::length, &PatchedWave::seek, &PatchedWave::readAt, nullptr,
                                  &PatchedWave::tell};
    return &calls;
}

class PcmDecoder final : public Decoder {
public:
    static constexpr int kMaxShift = 4;

    ~PcmDecoder() override {
        if (m_sf) sf_close(m_sf);
    }

    bool open(const std::string& path, const FileLayout& layout, const DecoderParams& p) {
        SF_INFO si{};
        if (layout.unsizedDataField >= 0) {
            // The sizes the recorder never wrote are read as if it had.
            m_patched = std::make_unique<PatchedWave>(path, layout.unsizedDataField);
            if (!m_patched->ok()) return false;
            m_sf = sf_open_virtual(PatchedWave::io(), SFM_READ, &si, m_patched.get());
        } else {
            m_sf = sf_open(path.c_str(), SFM_READ, &si);
        }
        if (!m_sf) return false;
        if ((si.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV && (si.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAVEX)
            return false;
        if (si.channels < 1 || si.samplerate < 1000) return false;
        m_fileChannels = si.channels;
        const int sub = si.format & SF_FORMAT_SUBMASK;
        m_floatFile = sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
        m_format = p.format;
        // Decimation by a box average: cheap, and only used when the user
        // asks for a lower output rate to lighten the load.
        m_shift = std::clamp(p.downShift, 0, 2);
        while (p.maxRate > 0 && (si.samplerate >> m_shift) > p.maxRate) {
            // 352.8 and 384 kHz studio files play at half their rate; the
            // box average drops what lies near the old Nyquist rate, and
            // what folds back lands far above hearing.
            if (++m_shift > kMaxShift) return false;
        }
        m_info.fileRate = si.samplerate;
        m_info.rate = si.samplerate >> m_shift;
        m_info.downShift = m_shift;
        m_info.channels = std::min(si.channels, 2);
        m_info.totalFrames = si.frames >> m_shift;
        m_info.samplesPerFrame = 1152;
        m_info.mpegFrames = (si.frames + 1151) / 1152;
        const int bits = bitsOf(si.format);
        m_info.bitrateKbps = int(std::int64_t(si.samplerate) * si.channels * bits / 1000);
        m_info.vbrKind = 0;
        (void)layout;
        return true;
    }

    const StreamInfo& info() const override { return m_info; }

    long read(void* out, std::size_t frames) override {
        const std::size_t factor = std::size_t(1) << m_shift;
        const std::size_t inFrames = frames * factor;
        // Integer samples go straight to 16 bits; float ones pass through
        // the check for NaN and infinity below.
        if (m_format == SampleFormat::S16 && m_shift == 0 && m_fileChannels <= 2 && !m_floatFile)
            return long(sf_readf_short(m_sf, static_cast<short*>(out), sf_count_t(frames)));
        m_buf.resize(inFrames * std::size_t(m_fileChannels));
        const sf_count_t got = sf_readf_float(m_sf, m_buf.data(), sf_count_t(inFrames));
        if (got < 0) return -1;
        if (m_floatFile) zeroNonFinite(m_buf.data(), std::size_t(got) * std::size_t(m_fileChannels));
        const std::size_t outFrames = std::size_t(got) / factor;
        const int ch = m_info.channels;
        const std::size_t fc = std::size_t(m_fileChannels);
        for (std::size_t i = 0; i < outFrames; ++i) {
            for (int c = 0; c < ch; ++c) {
                float acc = 0;
                for (std::size_t k = 0; k < factor; ++k)
                    acc += channelOf(&m_buf[(i * factor + k) * fc], std::size_t(c));
                acc /= float(factor);
                if (m_format == SampleFormat::Float) {
                    static_cast<float*>(out)[i * std::size_t(ch) + std::size_t(c)] = acc;
                } else {
                    const float s = std::clamp(acc * 32768.0f, -32768.0f, 32767.0f);
                    static_cast<short*>(out)[i * std::size_t(ch) + std::size_t(c)] = short(s);
                }
            }
        }
        return long(outFrames);
    }

    bool seek(std::int64_t frame) override { return sf_seek(m_sf, sf_count_t(frame) << m_shift, SEEK_SET) >= 0; }

    int currentBitrate() override { return m_info.bitrateKbps; }

private:
    // Left or right of one frame. More than two channels (WAVE_FORMAT_
    // EXTENSIBLE 5.1 and the like, in the usual order front L, R, centre,
    // LFE, back/side L, R) are mixed down: centre and surrounds at -3 dB, the
    // LFE left out, scaled so that nothing clips.
    float channelOf(const float* frame, std::size_t side) const {
        const std::size_t n = std::size_t(m_fileChannels);
        if (n <= 2) return frame[std::min(side, n - 1)];
        constexpr float k = 0.70710678f;
        float v = frame[side];
        float weight = 1.0f;
        v += k * frame[2];  // centre
        weight += k;
        if (n >= 6) {
            v += k * frame[4 + side];  // surround of this side
            weight += k;
        } else if (n >= 5) {
            v += k * frame[3 + side];
            weight += k;
        }
        return v / weight;
    }

    static int bitsOf(int format) {
        switch (format & SF_FORMAT_SUBMASK) {
            case SF_FORMAT_PCM_U8:
            case SF_FORMAT_PCM_S8:
                return 8;
            case SF_FORMAT_PCM_24:
                return 24;
            case SF_FORMAT_PCM_32:
            case SF_FORMAT_FLOAT:
                return 32;
            case SF_FORMAT_DOUBLE:
                return 64;
            default:
                return 16;
        }
    }

    std::unique_ptr<PatchedWave> m_patched;  // outlives m_sf (declared first)
    SNDFILE* m_sf = nullptr;
    int m_fileChannels = 0;
    bool m_floatFile = false;  // IEEE float samples (may hold NaN or infinity)
    int m_shift = 0;
    SampleFormat m_format = SampleFormat::Float;
    StreamInfo m_info;
    std::vector<float> m_buf;
};

}  // namespace

std::unique_ptr<Decoder> openMpegDecoder(const std::string& path, const FileLayout& layout,
                                         const DecoderParams& params);

std::unique_ptr<Decoder> openDecoder(const std::string& path, const FileLayout& layout, const DecoderParams& params) {
    if (layout.kind == FileLayout::Kind::Mpeg) return openMpegDecoder(path, layout, params);
    if (layout.kind != FileLayout::Kind::Pcm) return nullptr;
    auto d = std::make_unique<PcmDecoder>();
    if (!d->open(path, layout, params)) return nullptr;
    return d;
}

}  // namespace kova::engine
