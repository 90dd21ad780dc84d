/*
 * Lists the files of one folder that match ';'-separated wildcards, and keeps that listing in step
 * with the chosen file. setPath and setPattern store their value and call refresh. refresh reads
 * the folder again through matchingFiles and puts back the chosen file by its name. The overridden
 * mouse and key handlers turn right clicks and Enter into the picker's own signals.
 */
#include "tools/pickers/file_list.h"

#include <QStyle>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

#include "tools/pickers/folder_list.h"

namespace kova::tools {

QStringList matchingFiles(const QString& folder, const QString& pattern) {
    QStringList filters;
    // Example: "*.mp3; *.wav;" splits into "*.mp3" and "*.wav" after trimming, and the empty last
    // piece is skipped.
    for (const QString& p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        // "*.*" means every file, also those without a dot in the name.
        filters << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    // An empty pattern, or one made only of ';', lists every file rather than none.
    if (filters.isEmpty()) filters << QStringLiteral("*");
    QStringList names = QDir(folder).entryList(filters, QDir::Files);
    sortNames(names);
    return names;
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemClicked, this, [this] { emit fileClicked(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit fileDoubleClicked(); });
}

bool FileList::setPath(const QString& folder) {
    QString p = QDir::cleanPath(folder);
    // The emptiness check runs on the raw text. A folder that is not a directory leaves the path,
    // the items and the signals as they were.
    if (folder.trimmed().isEmpty() || !QFileInfo(p).isDir()) return false;
    const bool moved = p != m_path;
    m_path = p;
    refresh();
    // This is raised after refresh, so handlers already see the new folder's files. Setting the
    // same folder again only lists it again.
    if (moved) emit pathChanged();
    return true;
}

void FileList::setPattern(const QString& pattern) {
    m_pattern = pattern;
    refresh();
}

void FileList::refresh() {
    // The name is read before clear(), which drops the current item. A name that is gone after the
    // new listing leaves nothing chosen.
    const QString keep = fileName();
    clear();
    if (m_path.isEmpty()) return;
    const QIcon icon = style()->standardIcon(QStyle::SP_MediaVolume);
    for (const QString& name : matchingFiles(m_path, m_pattern)) addItem(new QListWidgetItem(icon, name));
    if (!keep.isEmpty()) setFileName(keep);
}

QString FileList::fileName() const {
    const QListWidgetItem* item = currentItem();
    // A current item that is not selected counts as no choice.
    return item && item->isSelected() ? item->text() : QString();
}

bool FileList::setFileName(const QString& name) {
    const QList<QListWidgetItem*> found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    setCurrentItem(found.first());
    return true;
}

void FileList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click moves the current item but never reaches the base handler. A click on
        // empty space keeps the current item and still raises contextRequested.
        if (QListWidgetItem* item = itemAt(event->position().toPoint())) setCurrentItem(item);
        emit contextRequested(event->globalPosition().toPoint());
        return;
    }
    QListWidget::mousePressEvent(event);
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit fileDoubleClicked();
        return;
    }
    const QListWidgetItem* before = currentItem();
    QListWidget::keyPressEvent(event);
    // fileClicked is raised only by keys that move the current item to another one. A key at the
    // end of the list moves nothing and raises nothing.
    if (currentItem() != before && currentItem()) emit fileClicked();
}

}  // namespace kova::tools
