// frmNetwork, the path entry window: moves the first visible picker's
// folder list to a typed or dropped path (a file path goes to its folder)
// and remembers it in TxtNetPath. Enter is OK; Escape empties the text, or
// closes the window when it is empty already. User-interface thread only.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kova::tools {

class frmNetwork : public QDialog {
    Q_OBJECT

public:
    // `netPath` is the panel-state field TxtNetPath; it must outlive this
    // window.
    explicit frmNetwork(QString& netPath, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* TxtNetwork;
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel

    void Command1_Click();
    void Command2_Click();
    void TxtNetwork_Escape();
    // A drop of files: the text becomes the first one's path.
    void dropPaths(const QStringList& paths);

    // Centres the window and shows it modal to the application; the call
    // returns at once. The window deletes itself when closed.
    void showModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString& m_netPath;
};

}  // namespace kova::tools
