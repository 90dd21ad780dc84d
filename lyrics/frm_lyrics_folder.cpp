/*
 * A modal folder picker: a tree over a file-system model that lists only folders, with just the
 * name column shown. The constructor builds the view, connects OK to accept and Cancel to reject,
 * then preselects the start folder, or the home folder when none is given. After the dialog closes
 * with OK, the caller reads chosenFolder(), which turns the tree's current row into a path ending
 * in a slash.
 */
#include "lyrics/frm_lyrics_folder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kova::lyrics {

frmLyricsFolder::frmLyricsFolder(const QString& start, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLyricsFolder"));
    setWindowTitle(QStringLiteral("Folder Select"));
    setModal(true);
    // Only folders are listed, and the "." and ".." entries are left out.
    m_model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model.setRootPath(QStringLiteral("/"));
    Dir2 = new QTreeView;
    Dir2->setObjectName(QStringLiteral("Dir2"));
    Dir2->setModel(&m_model);
    // Column 0 holds the name, so the model's other columns are hidden.
    for (int c = 1; c < m_model.columnCount(); ++c) Dir2->hideColumn(c);
    Command1 = new QPushButton(QStringLiteral("OK"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("開く"));
    Command2 = new QPushButton(QStringLiteral("Cancel"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Dir2);
    v->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    selectFolder(start.isEmpty() ? QDir::homePath() : start);
}

void frmLyricsFolder::selectFolder(const QString& path) {
    // When the model cannot resolve the path, the index is invalid and the selection stays as it
    // was.
    const QModelIndex i = m_model.index(QDir::cleanPath(path));
    if (i.isValid()) {
        Dir2->setCurrentIndex(i);
        Dir2->scrollTo(i);
    }
}

QString frmLyricsFolder::chosenFolder() const {
    QString p = m_model.filePath(Dir2->currentIndex());
    if (p.isEmpty()) return {};
    // For example, /home/u/lyrics becomes /home/u/lyrics/, while the root "/" is returned
    // unchanged.
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

}  // namespace kova::lyrics
