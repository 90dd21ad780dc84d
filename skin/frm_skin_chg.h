// frmSkinChg, the skin selection window: drive, folder and file lists of
// skin definitions ("*.kvs"), the picked skin's name and description, OK
// (apply), Close, the file menu ">" and "Default" (the built-in look).
//
// Closing unloads the window (it deletes itself), so the next use starts
// with SkinDataFile and SkinDataPath empty. User-interface thread only.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace kova::tools {
class DriveList;
class FolderList;
class FileList;
}  // namespace kova::tools

namespace kova::skin {

class frmSkinChg : public QDialog {
    Q_OBJECT

public:
    // `netPath` is the panel-state field TxtNetPath the file menu's path
    // entry shares; it must outlive the window.
    frmSkinChg(QString& netPath, QWidget* parent = nullptr);
    ~frmSkinChg() override;

    static inline const QString kCaption = QStringLiteral("File Select(KOVA PanelDesign Data file [*.kvs])");

    // ---- controls
    QPushButton* Command4;  // ">": the file menu
    tools::DriveList* Drive2;
    tools::FolderList* Dir2;
    tools::FileList* File2;
    QLabel* Label1;
    QLabel* LbFSkinName;
    QLabel* LbFSkinPrep;
    QPushButton* Command1;    // OK
    QPushButton* Command2;    // Close
    QPushButton* cmdDefault;  // the built-in look
    // The hidden fields: the picked definition and its folder ('/' at the end).
    QString SkinDataFile;
    QString SkinDataPath;

    // What OK and "Default" do (set by the program). applySkin returns
    // true when the skin was applied; the window then closes.
    std::function<bool(const QString& file, const QString& folder)> applySkin;
    std::function<void()> restoreBuiltIn;

    // Points the lists at `folder` (nothing when it is not one).
    void pointListsAt(const QString& folder);
    // Centres the window on the screen and shows it modal to the
    // application; the call returns at once.
    void showModal();

    // ---- events
    void File2_Click();     // pick
    void Command1_Click();  // OK, also a double click on a file
    void Command2_Click();  // Close
    void cmdDefault_Click();
    void Command4_Click();  // the file menu at the pointer

private:
    void buildControls();
    QString& m_netPath;
};

}  // namespace kova::skin
