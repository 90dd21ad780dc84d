/*
 * Builds the path entry dialog: a line edit with OK and Cancel. OK cuts the typed text back to its
 * folder, checks that the first visible picker's folder list accepts it, moves the drive list
 * quietly, and stores the folder in the caller's string. Escape and file drops on the text box
 * pass through an event filter. Escape elsewhere and drops on the dialog body go to the dialog's
 * own handlers. showModal centres the dialog and shows it without blocking.
 */
#include "tools/frm_network.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>

#include "panels/widgets/dropped_files.h"
#include "tools/pickers/ask.h"
#include "tools/pickers/drive_list.h"
#include "tools/pickers/folder_list.h"
#include "tools/pickers/picker_registry.h"

namespace kova::tools {
// m_netPath is bound to the caller's string, which is written on a successful OK.
frmNetwork::frmNetwork(QString& netPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_netPath(netPath) {
    setObjectName(QStringLiteral("frmNetwork"));
    setWindowTitle(QStringLiteral("KOVA-Direct/Network Open"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Drops on the dialog body, outside the text box, reach dropEvent.
    setAcceptDrops(true);
    Label1 = new QLabel(QStringLiteral("フォルダ/ネットワークフォルダ名："), this);
    // Where a network path starts on this system: at the root.
    TxtNetwork = new QLineEdit(this);
    TxtNetwork->setObjectName(QStringLiteral("TxtNetwork"));
    TxtNetwork->setToolTip(QStringLiteral("開きたいパスを入力します"));
    // The filter catches Escape and file drags on the text box before the line edit handles them
    // itself.
    TxtNetwork->installEventFilter(this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setToolTip(QStringLiteral("上の内容で開きます"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setToolTip(QStringLiteral("キャンセル"));
    // With auto-default off, focus on Cancel does not make it the button that Return presses.
    Command2->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(TxtNetwork, 1, 0);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Command2, 1, 2);
    grid->setColumnStretch(0, 1);
    // 3975 x 1035 twips, widened so the two buttons and a real path fit.
    setFixedSize(420, 69);

    connect(Command1, &QPushButton::clicked, this, &frmNetwork::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmNetwork::Command2_Click);
    // Return in the path box reaches OK as the dialog's default button.
}

void frmNetwork::Command1_Click() {
    const QString text = TxtNetwork->text();
    // Up to and including the last '/': a trailing file name drops out.
    const QString folder = text.left(text.lastIndexOf(QLatin1Char('/')) + 1);
    // With no visible picker, nothing is checked or stored, and the dialog simply closes.
    if (const auto picker = firstVisiblePicker()) {
        // On a warning the dialog stays open, so the user can correct the text.
        if (folder.isEmpty() || !picker->folder || !picker->folder->setPath(folder)) {
            ask(QMessageBox::Warning, kProgramTitle,
                QStringLiteral("入力されたパス ") + text + QStringLiteral(" は開けません"));
            return;
        }
        // The drive list follows quietly: the folder is there already.
        if (picker->drive) picker->drive->selectQuietly(folder);
        // The path is remembered only after the folder list has accepted it.
        m_netPath = folder;
    }
    close();
}

void frmNetwork::Command2_Click() {
    close();
}

// Escape works in two steps: the first clears the text, and the second, on empty text, closes the
// dialog.
void frmNetwork::TxtNetwork_Escape() {
    if (TxtNetwork->text().isEmpty())
        close();
    else
        TxtNetwork->clear();
}

void frmNetwork::dropPaths(const QStringList& paths) {
    // Only the first dropped path is used, and an empty list leaves the text as it is.
    if (!paths.isEmpty()) TxtNetwork->setText(paths.first());
}

// show() returns at once; the application-wide modality alone keeps other windows from taking
// input.
void frmNetwork::showModal() {
    setWindowModality(Qt::ApplicationModal);
    // The top-left corner is set so that the dialog's centre falls on the centre of the screen's
    // available area.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    show();
    TxtNetwork->setFocus();
    // With all the text selected, typing replaces the remembered path.
    TxtNetwork->selectAll();
}

bool frmNetwork::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtNetwork) {
        // Escape is consumed here, so it never reaches the dialog's keyPressEvent while the text
        // box has focus.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            TxtNetwork_Escape();
            return true;
        }
        if (event->type() == QEvent::DragEnter) {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // Only drags that carry files are taken over; other drags fall through to the line
            // edit's own handling.
            if (!panels::droppedFiles(e->mimeData()).isEmpty()) {
                e->acceptProposedAction();
                return true;
            }
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            const QStringList paths = panels::droppedFiles(e->mimeData());
            if (!paths.isEmpty()) {
                dropPaths(paths);
                e->acceptProposedAction();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNetwork::keyPressEvent(QKeyEvent* event) {
    // Escape outside the text box is Cancel; inside it the filter above rules.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmNetwork::dragEnterEvent(QDragEnterEvent* event) {
    if (!panels::droppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Only drags that dragEnterEvent accepted arrive here, and dropPaths ignores an empty list.
void frmNetwork::dropEvent(QDropEvent* event) {
    dropPaths(panels::droppedFiles(event->mimeData()));
    event->acceptProposedAction();
}

}  // namespace kova::tools
