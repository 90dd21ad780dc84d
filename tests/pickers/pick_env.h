// Helpers of the picker tests: folders made on the fly, a message handler
// that records and answers, made-up drives.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

#include "../ui/ui_env.h"  // PrintTo for Qt strings, waitFor, PanelTest
#include "platform/drives.h"
#include "tools/pickers/ask.h"

namespace kova::test {

inline void touch(const QString& path, const QByteArray& data = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// Records every message box and answers from a queue (then with `fallback`).
struct Answers {
    struct Shown {
        QMessageBox::Icon icon;
        QString title, text;
        QMessageBox::StandardButtons buttons;
    };
    QList<Shown> shown;
    std::deque<QMessageBox::StandardButton> queue;
    QMessageBox::StandardButton fallback = QMessageBox::Cancel;

    Answers() {
        tools::setAskHandler(
            [this](QMessageBox::Icon i, const QString& t, const QString& x, QMessageBox::StandardButtons b) {
                shown.append({i, t, x, b});
                if (queue.empty()) return (b & fallback) ? fallback : QMessageBox::StandardButton(int(b) & -int(b));
                const auto a = queue.front();
                queue.pop_front();
                return a;
            });
    }
    ~Answers() { tools::setAskHandler({}); }
    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown) out << s.text;
        return out;
    }
};

// The machine's "/" and home plus made-up drives.
inline QList<platform::DriveEntry> withFakes(const QList<platform::DriveEntry>& fakes) {
    QList<platform::DriveEntry> list{{QStringLiteral("/"), QStringLiteral("/dev/root"), QStringLiteral("ext4"), false},
                                     {QDir::homePath(), {}, {}, true}};
    list += fakes;
    return list;
}

}  // namespace kova::test
