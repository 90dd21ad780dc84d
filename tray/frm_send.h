// FrmSend, the send-to window: the entries of the user's send-to folder
// with their icons, what the chosen one stands for, and the file to send
// (editable, or dropped on the box). "Send" copies the file into a folder
// entry or starts a program entry with the file; the window stays open.
// Messages go through tools::ask. GUI thread only.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kova::tray {

class FrmSend : public QDialog {
    Q_OBJECT

public:
    explicit FrmSend(QWidget* parent = nullptr);

    static inline const QString kCaption = QStringLiteral("KOVA-Send to system");

    // Lists the entries of `folder` (the send-to folder, trailing '/').
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    void setFile(const QString& path);
    // Centred on the screen, modal to the application; returns at once.
    void showModal();

    // ---- controls
    QLabel* Label1;
    QListWidget* SendFileList;
    QLabel* LbInfo;
    QPushButton* Command1;  // Send
    QPushButton* Command2;  // Cancel
    QLabel* Label2;
    QLineEdit* TxtSendFile;

    // ---- events
    void SendFileList_Click();
    void Command1_Click();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QString m_folder;
};

}  // namespace kova::tray
