// Test audio made on the spot: a 16-bit stereo PCM WAVE file of summed sine
// tones.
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

}  // namespace kova::test
