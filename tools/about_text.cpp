/*
 * Builds the about window's engine version line and logo row positions, and finds and reads the
 * readme; readReadme returns nullopt on a missing, oversized or unopenable file and normalizes
 * line endings.
 */
#include "tools/about_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "config/ini.h"
#include "config/text_codec.h"
#include "engine/vbmp3.h"

namespace kova::tools {

QString engineVersionLabel(int versionTimes100) {
    return QStringLiteral("[VBMP3 Ver.") + QString::number(versionTimes100 / 100.0, 'g', 12) + QStringLiteral("]");
}

QString engineVersionLabel() {
    return engineVersionLabel(vbmp3_getVersion());
}

int logoRowX(int row, int step) {
    constexpr double kPi = 3.1415926535;
    const double deg = row % 2 == 0 ? 10.0 * row + 10.0 * step : -10.0 * row - 10.0 * step;
    // The swing narrows by half a pixel each step; row 1, step 0: 70 + 40·sin(-10°) ≈ 63.05, drawn
    // at 63.
    const double x = 70.0 + (40.0 - step / 2.0) * std::sin(deg * kPi / 180.0);
    return int(std::nearbyint(x));  // the default rounding mode: halves to even
}

QString readmePath() {
    const QString own = config::IniPath() + kReadmeName;
    if (QFileInfo(own).isFile()) return own;
    const QString exe = QCoreApplication::applicationDirPath();
    for (const QString& p :
         {exe + QLatin1Char('/') + kReadmeName, exe + QStringLiteral("/../share/doc/kova/") + kReadmeName})
        if (!exe.isEmpty() && QFileInfo(p).isFile()) return QFileInfo(p).canonicalFilePath();
    return own;
}

std::optional<QString> readReadme(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || f.size() > (4 << 20) || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    QString text = config::decodeText(bytes);
    // A byte-order mark left by decoding is dropped.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Runs after the CRLF pass so a Windows ending yields one newline, not two.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    return text;
}

}  // namespace kova::tools
