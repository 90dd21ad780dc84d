// Test audio made on the spot: a 16-bit stereo PCM WAVE file of summed sine
// tones, and the level of one frequency in what the engine rendered.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kova::test {

struct Tone {
    double hz;
    double peak;  // of full scale
};

// Writes `seconds` of the sum of `tones` at 44100 Hz, both channels equal.
inline bool writeToneWav(const QString& path, const std::vector<Tone>& tones, double seconds) {
    const int rate = 44100, channels = 2;
    const auto frames = static_cast<quint32>(seconds * rate);
    QByteArray data;
    data.resize(qsizetype(frames) * channels * 2);
    auto* out = reinterpret_cast<uchar*>(data.data());
    for (quint32 i = 0; i < frames; ++i) {
        double v = 0;
        for (const Tone& t : tones) v += t.peak * std::sin(2 * std::numbers::pi * t.hz * i / rate);
        const auto s = static_cast<qint16>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        for (int c = 0; c < channels; ++c, out += 2) qToLittleEndian(s, out);
    }
    QByteArray head;
    auto u32 = [&head](quint32 v) { head.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&head](quint16 v) { head.append(reinterpret_cast<const char*>(&v), 2); };
    head.append("RIFF");
    u32(quint32(36 + data.size()));
    head.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    head.append("data");
    u32(quint32(data.size()));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head + data) == head.size() + data.size();
}

// Level of one frequency in dBFS of a peak (Goertzel over a Hann window).
inline double toneLevelDb(const std::vector<float>& x, int rate, double hz) {
    const std::size_t n = x.size();
    if (n < 2) return -200;
    const double w = 2 * std::numbers::pi * hz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, windowSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
        windowSum += hann;
        const double s0 = x[i] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    const double amplitude = 2 * std::sqrt(std::max(power, 0.0)) / windowSum;
    return 20 * std::log10(amplitude + 1e-12);
}

}  // namespace kova::test
