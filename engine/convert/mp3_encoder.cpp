/*
 * Runs a WAVE-to-MP3 encode on one worker thread. open checks the source and records its format,
 * start launches run, and stop sets a flag that the loop polls and then joins. The worker
 * publishes progress and outcome through atomics, which state, error, bytesRead and bytesWritten
 * read from the calling thread. Output goes through SafeOutput and is committed only after the
 * LAME tag is written.
 */
#include "engine/convert/mp3_encoder.h"

#include <lame/lame.h>
#include <sndfile.h>

#include <memory>
#include <vector>

#include "engine/convert/safe_output.h"

namespace kova::engine {
namespace {

struct SndCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
struct LameCloser {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

// Bits of one source sample; 0 for containers and codings we do not encode
// (libsndfile could also open compressed files, which are not WAVE PCM).
int pcmBits(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64) return 0;
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        case SF_FORMAT_FLOAT:
            return 32;
        case SF_FORMAT_DOUBLE:
            // Doubles count 64 bits, so dataBytes in open counts 8 bytes per sample.
            return 64;
        default:
            return 0;
    }
}

constexpr int kBlockFrames = 8192;

}  // namespace

Mp3Encoder::~Mp3Encoder() {
    stop();
}

void Mp3Encoder::join() {
    if (m_worker.joinable()) m_worker.join();
}

bool Mp3Encoder::open(const std::string& path, EncodeSource* info) {
    // A running encode is stopped first, so m_source and m_info never change under the worker.
    stop();
    m_source.clear();
    SF_INFO si{};
    std::unique_ptr<SNDFILE, SndCloser> f(sf_open(path.c_str(), SFM_READ, &si));
    if (!f) return false;
    const int bits = pcmBits(si.format);
    // A rejected source leaves m_source empty, so a later start returns false.
    if (bits == 0 || si.channels < 1 || si.channels > 2 || si.samplerate < 8000 || si.samplerate > 48000) return false;
    m_info.channels = si.channels;
    m_info.bitsPerSample = bits;
    m_info.sampleRate = si.samplerate;
    m_info.frames = si.frames;
    // Example: 1000 stereo 16-bit frames give 4000 bytes.
    m_info.dataBytes = si.frames * si.channels * (bits / 8);
    m_source = path;
    if (info) *info = m_info;
    return true;
}

bool Mp3Encoder::start(const std::string& target, int kbps) {
    stop();
    m_error = kNoError;
    m_read = 0;
    m_written = 0;
    if (m_source.empty()) return false;
    // Equal strings are caught without asking sameFile, which is used for paths that differ as
    // text.
    if (target == m_source || sameFile(target, m_source)) {
        m_error = kTargetIsSource;
        m_state = State::Failed;
        return false;
    }
    m_stop = false;
    // The state is set before the thread starts, so a caller polling right after start sees
    // Encoding, not the previous run's outcome.
    m_state = State::Encoding;
    m_worker = std::thread(&Mp3Encoder::run, this, target, kbps);
    return true;
}

void Mp3Encoder::stop() {
    if (m_worker.joinable()) {
        m_stop = true;
        join();
    }
}

void Mp3Encoder::run(std::string target, int kbps) {
    // The error is stored before the state, so a caller who sees the final state also reads its
    // error.
    const auto finish = [this](State s, int error) {
        m_error = error;
        m_state = s;
    };
    SafeOutput out;
    if (!out.open(target)) return finish(State::Failed, kCannotCreate);
    SF_INFO si{};
    std::unique_ptr<SNDFILE, SndCloser> in(sf_open(m_source.c_str(), SFM_READ, &si));
    // The source is opened again and checked against what open recorded.
    if (!in || si.channels != m_info.channels || si.samplerate != m_info.sampleRate)
        return finish(State::Failed, kUnreadable);

    std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
    if (!gf) return finish(State::Failed, kInternal);
    lame_set_num_channels(gf.get(), si.channels);
    lame_set_in_samplerate(gf.get(), si.samplerate);
    lame_set_brate(gf.get(), kbps);
    lame_set_mode(gf.get(), si.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_bWriteVbrTag(gf.get(), 1);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) return finish(State::Failed, kInternal);

    // Samples go to LAME as floats: libsndfile scales every PCM and float
    // format to -1..1 the same way (its float-to-short reads do not).
    sf_command(in.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    const int frameBytes = si.channels * (m_info.bitsPerSample / 8);
    std::vector<float> pcm(std::size_t(kBlockFrames) * si.channels);
    // LAME's worst case for n input samples is 1.25 n + 7200 bytes, so one block never overflows
    // this buffer.
    std::vector<unsigned char> mp3(std::size_t(kBlockFrames) * 5 / 4 + 7200);
    std::int64_t readFrames = 0;
    for (;;) {
        if (m_stop) return finish(State::Stopped, kNoError);
        const sf_count_t n = sf_readf_float(in.get(), pcm.data(), kBlockFrames);
        if (n <= 0) break;
        readFrames += n;
        const int bytes =
            si.channels == 1
                ? lame_encode_buffer_ieee_float(gf.get(), pcm.data(), pcm.data(), int(n), mp3.data(), int(mp3.size()))
                : lame_encode_buffer_interleaved_ieee_float(gf.get(), pcm.data(), int(n), mp3.data(), int(mp3.size()));
        if (bytes < 0) return finish(State::Failed, kInternal);
        if (!out.write(mp3.data(), std::size_t(bytes))) return finish(State::Failed, kWriteFailed);
        // Progress counts source bytes in the source's own sample size, matching dataBytes from
        // open.
        m_read = readFrames * frameBytes;
        m_written = std::int64_t(out.written());
    }
    // A read that ends early, by error or by a short file, fails rather than producing a cut MP3.
    if (sf_error(in.get()) != SF_ERR_NO_ERROR || readFrames < si.frames) return finish(State::Failed, kUnreadable);
    const int tail = lame_encode_flush(gf.get(), mp3.data(), int(mp3.size()));
    if (tail < 0) return finish(State::Failed, kInternal);
    if (!out.write(mp3.data(), std::size_t(tail))) return finish(State::Failed, kWriteFailed);
    // The first frame was written as a placeholder; the LAME tag that replaces
    // it tells decoders the exact length, so the MP3 decodes to as many
    // samples as the WAVE file held.
    const std::size_t tagBytes = lame_get_lametag_frame(gf.get(), mp3.data(), mp3.size());
    if (tagBytes > 0 && tagBytes <= mp3.size() && !out.writeAt(0, mp3.data(), tagBytes))
        return finish(State::Failed, kWriteFailed);
    m_written = std::int64_t(out.written());
    // A stop that arrives during the flush still drops the output, because commit has not run.
    if (m_stop) return finish(State::Stopped, kNoError);
    if (!out.commit()) return finish(State::Failed, kWriteFailed);
    finish(State::Done, kNoError);
}

}  // namespace kova::engine
