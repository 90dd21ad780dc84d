// Form3, the file-selection window: a drive list, a folder list and a file
// list of audio files, OK/Cancel, the history menu of the last ten files
// and the file-menu button. It hands the chosen path to the main panel's
// NormalOpen.
//
// Made once by Form1::form3() and hidden and shown again, so its lists keep
// their folder between uses; it also holds the history from start-up to the
// exit save. User-interface thread only.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace kova::config {
class Settings;
}
namespace kova::tools {
class DriveList;
class FolderList;
class FileList;
}  // namespace kova::tools

namespace kova::player {

class Player;

class Form3 : public QDialog {
    Q_OBJECT

public:
    Form3(Player& player, config::Settings& settings, QWidget* parent = nullptr);
    ~Form3() override;
    // Escape and closing the window leave as Cancel does.
    void reject() override;

    static inline const QString kCaption = QStringLiteral("File Select(MPx or WAV Audio file)");
    static inline const QString kPattern = QStringLiteral("*.mp3;*.mp2;*.mp1;*.mpg;*.rmp;*.wav");
    static inline const QString kNone = QStringLiteral("None...");
    static constexpr int kHistoryCount = 10;

    // ---- controls
    tools::DriveList* Drive2;
    tools::FolderList* Dir2;
    tools::FileList* File2;
    QLabel* LbSysDir;       // target folder of FilePath2 (not shown)
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // Cancel
    QPushButton* Command3;  // History
    QPushButton* Command4;  // file menu ">"
    QMenu* PopUpHistory;
    std::array<QAction*, kHistoryCount> History{};  // History01 .. History10, newest first

    // Set when a history item was chosen, cleared by OK.
    bool FromHistory = false;

    // ---- operations
    // Points the lists at the folder of the current file (diswin). A folder
    // that cannot be opened leaves the lists where they were.
    void FilePath();
    // The same for the folder held in LbSysDir.
    void FilePath2();
    // The history: ten paths, "None..." for an unused item.
    QStringList history() const;
    // Loads the history; empty entries become "None...", missing ones too.
    void setHistory(const QStringList& paths);

    // ---- events
    void Command1_Click();          // OK (also a double click or Enter on a file)
    void Command2_Click();          // Cancel
    void Command3_Click();          // pops up the history menu at the button
    void Command4_Click();          // the file menu at the pointer
    void History_Click(int index);  // 0 = History01
    void File2_Click();

    // ---- hooks for windows that come later
    // The tag preview window: opened by the main panel's open button when
    // file tags are on, shown the clicked file, hidden with this window.
    // No-ops until that window exists.
    std::function<void()> tagPreviewOpen = [] {};
    std::function<void(const QString& path)> tagPreviewShowFile = [](const QString&) {};
    std::function<void()> tagPreviewHide = [] {};

    // How a warning reaches the user (a message box unless replaced).
    std::function<void(const QString& text)> showWarning;

    // Hides the window and the tag preview.
    void hideWithPreview();
    // Centres the window on the screen and shows it modal to the
    // application (the call returns at once).
    void showModal();

signals:
    // The right mouse button in the file list: the tray owner's file popup
    // ("送る(&T)", "削除(&D)") belongs here.
    void filePopupRequested(const QPoint& globalPos);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // Moves the lists to `folder`, the drive list first (the drive of the
    // folder), then the folder list. Nothing when the folder is not there.
    void pointListsAt(const QString& folder);

    Player& m_player;
    config::Settings& m_settings;
};

}  // namespace kova::player
