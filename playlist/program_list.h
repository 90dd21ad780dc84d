// The program list: the entries a program plays one after another, its two
// modes (normal: a list file or dropped files; folder: the audio files of
// one folder), the current entry and every step between entries. The
// panel's list boxes MP3List and Mp3Folder are views of this model.
//
// The player reports (a track ended, an open failed); the list steps. No
// step calls itself: a failing entry is removed and the next one tried in a
// loop, so a list of ten thousand missing files empties itself without
// growing the stack.
//
// The flags PgmMode, FolderPgmMode, PlayOnOpen, ListChangeGuard,
// ListWriting, FolderPath and LastIndex live in the player's flags
// (config/player_flags.h); LbM3uList, LbFolderPass and TxtPgmError in the
// settings. User-interface thread only.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <functional>

namespace kova::config {
class Settings;
struct PlayerFlags;
}  // namespace kova::config
namespace kova::player {
class Player;
}
namespace kova::sound {
class SoundState;
}

namespace kova::playlist {

class ProgramList : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Mode { Off, Normal, Folder };

    ProgramList(config::Settings& settings, player::Player& player, sound::SoundState& sound,
                QObject* parent = nullptr);

    // "*.mp3;*.mp2;*.mp1;*.mpg;*.rmp;*.wav", case ignored.
    static bool isAudioFile(const QString& name);
    // The audio files of `folder` (full paths), hidden ones left out, in
    // name order (case ignored first, then exact). Empty when the folder
    // cannot be read.
    static QStringList audioFilesIn(const QString& folder);
    // "KOVA.m3u" in the program folder.
    static QString defaultListFile();

    Mode mode() const;
    int count() const { return int(m_entries.size()); }
    QStringList entries() const { return m_entries; }
    QString entry(int row) const { return m_entries.value(row); }
    int current() const { return m_current; }  // -1: none

    // ---- the model (DisplayRole: the path in normal mode, the file name in
    // folder mode; ToolTipRole: the path; Qt::UserRole: the list file's title)
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // ---- starts and end
    // Loads LbM3uList (the default list file when it is empty or cannot be
    // read, created empty when missing) and plays from the first entry.
    // False when not even the default list could be read.
    bool Normalpgm();
    // Plays the audio files of LbFolderPass from the first. False, with a
    // warning, when the folder cannot be read (the mode is then on with an
    // empty list).
    bool FoldPgm();
    // Normal mode with an empty list, nothing playing; the caller appends.
    void DDNormalPgm();
    // Ends either mode. A normal program asks "List Save?" first (through
    // `confirm`) and saves on Yes; playback stops.
    void endProgram();
    // Leaves program mode without a word (a single file was opened).
    void leave();

    // ---- steps
    // The next entry, wrapping after the last; an empty list stops. Outside
    // program mode the current file is opened again.
    void NextEntry();
    // The previous entry, wrapping before the first.
    void PreviousEntry();
    // The previous button's click: the track from its start while playing,
    // else the previous entry.
    void btRet_Click();
    // A click on an entry: it becomes current and opens (plays when
    // PlayOnOpen is set); under ListChangeGuard it only becomes current.
    void select(int row);

    // ---- editing
    // Appends paths (folders add their audio files); nothing is opened.
    void append(const QStringList& paths);
    void removeSelected();  // "Single File"; continues with the following entry
    void removeAll();       // "All Files": stops, empties, the mode stays
    void moveUp();          // normal mode, selected entry other than the first
    void moveDown();        // normal mode, selected entry other than the last
    // Writes the list to LbM3uList (atomically; playback goes on). False,
    // with "保存に失敗しました" through `warn`, when it could not.
    bool ListAdd();
    // The file-drop rule of the panels: one file (not a folder) opens as
    // the single file, several start an empty normal program and are
    // appended, in drop order.
    void dropOnPanel(const QStringList& paths);

    // ---- how the list talks to the user (set by the program; tests
    // replace them). A Yes/No question; a warning.
    std::function<bool(const QString& question)> confirm = [](const QString&) { return false; };
    std::function<void(const QString& text)> warn = [](const QString&) {};
    // Whether the tag editor is open (stepping then stops when
    // TxtPrgtagipt is "1"); none until that window exists.
    std::function<bool()> tagEditorShown = [] { return false; };

    static inline const QString kSaveQuestion = QStringLiteral("List Save?(リストをセーブしますか？)");
    static inline const QString kSaveFailed = QStringLiteral("保存に失敗しました");
    static inline const QString kFolderMissing = QStringLiteral("パスが見つかりません。移動したか削除されています。");

signals:
    // The mode changed (the panel widens or narrows, buttons follow).
    void modeChanged(Mode mode);
    // The current entry changed (-1: none); the views select it.
    void currentChanged(int row);

private:
    config::PlayerFlags& flags() const;
    void setEntries(const QStringList& paths, const QStringList& titles = {});
    void setCurrent(int row);
    void setMode(Mode mode);
    void showTrackCaption();
    // Opens the current entry; a failing one is removed and the following
    // tried, in a loop, while TxtPgmError is "1".
    void openCurrentEntry();
    void step(int delta);
    void removeRow(int row);

    config::Settings& m_settings;
    player::Player& m_player;
    sound::SoundState& m_sound;
    QStringList m_entries;  // full paths
    QStringList m_titles;   // same length; "#EXTINF" titles or empty
    int m_current = -1;
};

}  // namespace kova::playlist
