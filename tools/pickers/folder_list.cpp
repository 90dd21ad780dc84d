/*
 * Shows a folder as its chain of parents from the root, followed by its subfolders. Each line
 * stores, in item data roles, the folder it opens and its depth. setPath checks and stores the
 * path, then refresh rebuilds every line from m_path, and the delegate reads the depth role to
 * indent each line. Double click and Enter open a line's folder through openItem, and Backspace
 * goes to the parent.
 */
#include "tools/pickers/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kova::tools {
namespace {

// Item data roles: the full folder a line opens, and its indent level.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kDepthRole = Qt::UserRole + 2;
constexpr int kIndentPx = 12;

// Draws each line moved right by its depth, icon included, so the path
// reads as a tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem moved(option);
        // A line at depth 3 starts 36 pixels to the right, icon and text together.
        moved.rect.adjust(index.data(kDepthRole).toInt() * kIndentPx, 0, 0, 0);
        QStyledItemDelegate::paint(painter, moved, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The hint is widened by the same amount, so the list's scroll range covers the indent.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(index.data(kDepthRole).toInt() * kIndentPx, 0);
    }
};

QString normalised(const QString& folder) {
    QString p = QDir::cleanPath(folder);
    // After this, "/" itself is the only path that ends in '/'.
    if (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

QString joined(const QString& folder, const QString& name) {
    // Avoids a double slash at the root: ("/", "home") gives "/home", and ("/home", "me") gives
    // "/home/me".
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

void sortNames(QStringList& names) {
    // Example: {"b", "a", "A"} becomes {"A", "a", "b"}. "a" and "A" tie when case is ignored, and
    // the exact comparison then puts the upper case first.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

QStringList subfolderNames(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortNames(names);
    return names;
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::openItem);
}

bool FolderList::setPath(const QString& folder) {
    if (folder.trimmed().isEmpty()) return false;
    const QString p = normalised(folder);
    const QFileInfo info(p);
    // The folder must be both readable and executable, so it can be listed and entered. Otherwise
    // the path, the lines and the signals stay as they were.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
    const bool moved = p != m_path;
    m_path = p;
    refresh();
    if (moved) emit changed();
    return true;
}

void FolderList::refresh() {
    clear();
    if (m_path.isEmpty()) return;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    // The path from "/" down, one indented line per folder.
    QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    auto line = [this](const QIcon& icon, int depth, const QString& text, const QString& target) {
        auto* item = new QListWidgetItem(icon, text, this);
        item->setData(kPathRole, target);
        item->setData(kDepthRole, depth);
        item->setToolTip(target);
        return item;
    };
    // Example: "/home/me" gives "/" at depth 0, then "home" at depth 1 opening "/home", then "me"
    // at depth 2 opening "/home/me", and its subfolders at depth 3. For "/" the root line is the
    // current one, and subfolders sit at depth 1.
    QListWidgetItem* current = line(open, 0, QStringLiteral("/"), at);
    for (int i = 0; i < parts.size(); ++i) {
        at = joined(at, parts[i]);
        current = line(open, i + 1, parts[i], at);
    }
    // By this point current is the line of m_path itself, and it is marked bold.
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    for (const QString& name : subfolderNames(m_path)) line(closed, int(parts.size()) + 1, name, joined(m_path, name));
    // Puts the highlight back on the current folder after each rebuild, so selectedFolder()
    // returns path() until the user moves it.
    setCurrentItem(current);
    scrollToItem(current);
}

QString FolderList::selectedFolder() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->data(kPathRole).toString() : QString();
}

void FolderList::openItem(QListWidgetItem* item) {
    // A null item does nothing, for example Enter on an empty list.
    if (!item) return;
    // A folder that vanished or may not be read leaves the list where it is.
    if (!setPath(item->data(kPathRole).toString())) refresh();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    if (event->key() == Qt::Key_Backspace && m_path != QLatin1String("/")) {
        // QFileInfo("/home/me").path() is "/home". A parent that cannot be read leaves the list
        // unchanged.
        setPath(QFileInfo(m_path).path());
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace kova::tools
