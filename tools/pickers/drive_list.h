// DriveList: the drive part of a picker. A drop-down of the mount points
// (see platform/drives.h) showing each one's kind.
//
// Like the drive lists the picker windows were designed around, it raises
// changed() whenever its current drive changes, by the user or by
// setDrive(); the window's handler then moves the folder list there (see
// drive_check.h). User-interface thread only.
#pragma once

#include <QComboBox>
#include <QList>

#include <functional>

#include "platform/drives.h"

namespace kova::tools {

class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The current drive's text: its folder, or the device of a drive that
    // has none (an optical drive without a disc). Empty when the list is.
    QString drive() const;
    // The current entry; nullptr when the list is empty.
    const platform::DriveEntry* currentEntry() const;

    // Selects the entry that holds `path` (the one with the longest folder
    // that is a prefix of it, or whose device is it). Raises changed() when
    // the selection moves. False when no entry holds it.
    bool setDrive(const QString& path);
    // The same without raising changed().
    bool selectQuietly(const QString& path);

    // Reads the drives again, keeping the current one when it is still there.
    // Runs by itself each time the list drops down.
    void refreshDrives();

    // Where the entries come from (tests add made-up drives); the machine's
    // own drives by default. Refreshes at once.
    void setDriveSource(std::function<QList<platform::DriveEntry>()> source);

signals:
    void changed();

protected:
    void showPopup() override;

private:
    int indexHolding(const QString& path) const;
    void fill(const QList<platform::DriveEntry>& entries);

    std::function<QList<platform::DriveEntry>()> m_source;
    QList<platform::DriveEntry> m_entries;
    bool m_quiet = false;
};

}  // namespace kova::tools
