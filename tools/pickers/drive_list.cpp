/*
 * Fills a combo box with drive entries from a replaceable source, listDrives by default, and keeps
 * them in m_entries, index for index with the items. Refilling keeps the previously chosen drive
 * when it is still listed. Opening the popup always re-reads the drives. Programmatic selections
 * set m_quiet so that changed is not emitted; only user choices reach the drive check.
 */
#include "tools/pickers/drive_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace kova::tools {
namespace {

QIcon iconFor(const platform::DriveEntry& e, const QStyle* style) {
    if (e.isHome) return style->standardIcon(QStyle::SP_DirHomeIcon);
    const QString kind = platform::DriveKind(e);
    if (kind == QLatin1String("CD-ROM")) return style->standardIcon(QStyle::SP_DriveCDIcon);
    if (kind == QLatin1String("Network drive.")) return style->standardIcon(QStyle::SP_DriveNetIcon);
    if (kind == QLatin1String("FDD")) return style->standardIcon(QStyle::SP_DriveFDIcon);
    return style->standardIcon(QStyle::SP_DriveHDIcon);
}

// A root holds itself and paths below it followed by '/', so "/mnt/a" does not hold "/mnt/ab". The
// root "/" holds every absolute path.
bool holds(const QString& root, const QString& path) {
    if (root.isEmpty()) return false;
    if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent), m_source(&platform::listDrives) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // Programmatic changes made while m_quiet is set do not emit changed.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet) emit changed();
    });
    refreshDrives();
}

QString DriveList::drive() const {
    const platform::DriveEntry* e = currentEntry();
    return e ? e->driveText() : QString();
}

const platform::DriveEntry* DriveList::currentEntry() const {
    const int i = currentIndex();
    return i >= 0 && i < m_entries.size() ? &m_entries[i] : nullptr;
}

// An exact device match wins at once. Otherwise the longest root that holds the cleaned path, or
// its canonical form with symlinks resolved, wins. For example, with roots "/" and "/media/cd",
// the path "/media/cd/x" picks "/media/cd". A path that does not exist has an empty canonical
// form, which is skipped.
int DriveList::indexHolding(const QString& path) const {
    const QString clean = path.isEmpty() ? path : QDir::cleanPath(path);
    const QString canon = QFileInfo(clean).canonicalFilePath();
    int best = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        const platform::DriveEntry& e = m_entries[i];
        if (!e.device.isEmpty() && e.device == clean) return i;
        const bool h = holds(e.root, clean) || (!canon.isEmpty() && holds(e.root, canon));
        if (h && (best < 0 || e.root.size() > m_entries[best].root.size())) best = i;
    }
    return best;
}

bool DriveList::setDrive(const QString& path) {
    const int i = indexHolding(path);
    if (i < 0) return false;
    setCurrentIndex(i);
    return true;
}

// The flag is cleared again after setDrive, so later user choices emit as usual.
bool DriveList::selectQuietly(const QString& path) {
    m_quiet = true;
    const bool ok = setDrive(path);
    m_quiet = false;
    return ok;
}

void DriveList::fill(const QList<platform::DriveEntry>& entries) {
    // The current drive text is read before clear() empties the entries.
    const QString keep = drive();
    m_quiet = true;
    clear();
    m_entries = entries;
    for (const platform::DriveEntry& e : m_entries) addItem(iconFor(e, style()), e.displayText());
    int at = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].driveText() == keep) at = i;
    // If the old drive is gone, the first entry is chosen; an empty list leaves no selection at
    // all.
    setCurrentIndex(at >= 0 ? at : (m_entries.isEmpty() ? -1 : 0));
    m_quiet = false;
}

void DriveList::refreshDrives() {
    // With no source set, the list is emptied.
    fill(m_source ? m_source() : QList<platform::DriveEntry>());
}

void DriveList::setDriveSource(std::function<QList<platform::DriveEntry>()> source) {
    m_source = std::move(source);
    refreshDrives();
}

void DriveList::showPopup() {
    refreshDrives();
    QComboBox::showPopup();
}

}  // namespace kova::tools
