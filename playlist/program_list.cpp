/*
 * A flat list model of entry paths with parallel titles and a current row, shown by list views.
 * The mode lives in the player's flags and is read and written through mode() and setMode(). Each
 * start fills the entries, sets the mode and steps forward; steps wrap and open the new current
 * entry, and the player's trackEnded signal triggers the next step. Opening may remove entries
 * that fail, and the ListChangeGuard and ListWriting flags keep select() and saving from opening
 * anything in the middle of a step or a write.
 */
#include "playlist/program_list.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "config/ini.h"
#include "config/settings.h"
#include "player/player.h"
#include "playlist/m3u_file.h"
#include "sound/sound_state.h"

namespace kova::playlist {

using config::Key;

namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

ProgramList::ProgramList(config::Settings& settings, player::Player& player, sound::SoundState& sound, QObject* parent)
    : QAbstractListModel(parent), m_settings(settings), m_player(player), m_sound(sound) {
    // The player reports; the list steps. The end arrives queued from the
    // player's poll, so this never runs inside another step.
    connect(&m_player, &player::Player::trackEnded, this, [this] {
        // There is no step when the program is off, the track repeats or the user stopped
        // playback.
        if (mode() == Mode::Off || m_sound.repeat() || flags().UserStopped) return;
        NextEntry();
    });
    // Opening a file normally ends the program and empties the list.
    connect(&m_player, &player::Player::normalOpened, this, &ProgramList::leave);
}

config::PlayerFlags& ProgramList::flags() const {
    return m_player.flags;
}

bool ProgramList::isAudioFile(const QString& name) {
    static const char* const kExtensions[] = {".mp3", ".mp2", ".mp1", ".mpg", ".rmp", ".wav"};
    for (const char* e : kExtensions)
        if (name.endsWith(QLatin1String(e), Qt::CaseInsensitive) && name.size() > 4) return true;
    return false;
}

QStringList ProgramList::audioFilesIn(const QString& folder) {
    struct Named {
        QString folded, name;
    };
    std::vector<Named> names;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (isAudioFile(name)) names.push_back({name.toCaseFolded(), name});
    }
    // The order of the pickers' file lists: case ignored, then exact.
    std::sort(names.begin(), names.end(), [](const Named& a, const Named& b) {
        const int c = QString::compare(a.folded, b.folded);
        // Ties on folded names fall back to exact order, which gives A.mp3, a.mp3, b.mp3.
        return c != 0 ? c < 0 : QString::compare(a.name, b.name) < 0;
    });
    const QString prefix = withSlash(folder);
    QStringList out;
    out.reserve(qsizetype(names.size()));
    for (const Named& n : names) out.append(prefix + n.name);
    return out;
}

QString ProgramList::defaultListFile() {
    return withSlash(config::IniPath()) + QStringLiteral("KOVA.m3u");
}

ProgramList::Mode ProgramList::mode() const {
    if (flags().FolderPgmMode) return Mode::Folder;
    return flags().PgmMode ? Mode::Normal : Mode::Off;
}

// ---- the model

int ProgramList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ProgramList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const QString& path = m_entries[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            if (mode() == Mode::Folder) return QFileInfo(path).fileName();
            // Folder mode shows file names; normal mode shows the EXTINF title, or the path when
            // there is none.
            return m_titles[index.row()].isEmpty() ? path : m_titles[index.row()];
        case Qt::ToolTipRole:
            return path;
        case Qt::UserRole:
            return m_titles[index.row()];
        default:
            return {};
    }
}

void ProgramList::setEntries(const QStringList& paths, const QStringList& titles) {
    beginResetModel();
    m_entries = paths;
    m_titles = titles;
    // Titles are padded with empty strings, or cut, to match the entries, so data() can index both
    // by row.
    m_titles.resize(m_entries.size());
    m_current = -1;
    endResetModel();
    // Emitted even when the row was already -1, so the views clear their selection.
    emit currentChanged(-1);
}

void ProgramList::setCurrent(int row) {
    if (row == m_current) return;
    m_current = row;
    emit currentChanged(row);
}

void ProgramList::setMode(Mode mode) {
    config::PlayerFlags& f = flags();
    f.PgmMode = mode == Mode::Normal;
    f.FolderPgmMode = mode == Mode::Folder;
    // The folder view shows names, the list view paths.
    if (count() > 0) emit dataChanged(index(0), index(count() - 1), {Qt::DisplayRole});
    emit modeChanged(mode);
}

void ProgramList::showTrackCaption() {
    // Rows are 0-based and the caption is 1-based: row 0 shows Track 1.
    m_player.showCaption(QStringLiteral("Track ") + QString::number(m_current + 1) +
                         QStringLiteral("：KOVA PROGRAM MODE"));
}

// ---- starts and end

bool ProgramList::Normalpgm() {
    flags().PlayOnOpen = true;
    QString file = m_settings.st.LbM3uList.isEmpty() ? defaultListFile() : m_settings.st.LbM3uList;
    std::optional<QList<ListEntry>> read = readM3uFile(file);
    if (!read) {
        // The chosen list is gone: forget it and fall back on the default
        // list, made empty when there is none yet.
        file = defaultListFile();
        // An existing but unreadable default list is not overwritten; the second read then fails.
        if (!QFileInfo::exists(file)) writeM3uFile(file, {});
        read = readM3uFile(file);
    }
    if (!read) {
        flags().PlayOnOpen = false;
        return false;
    }
    // Stores the file actually read, which is the default list after a fallback.
    m_settings.set(Key::M3uListPgm, file);
    QStringList paths, titles;
    paths.reserve(read->size());
    titles.reserve(read->size());
    for (const ListEntry& e : *read) {
        paths.append(e.path);
        titles.append(e.title);
    }
    setEntries(paths, titles);
    setMode(Mode::Normal);
    // With the current row reset to -1, the step forward lands on row 0.
    NextEntry();
    return true;
}

bool ProgramList::FoldPgm() {
    flags().PlayOnOpen = true;
    const QString folder = m_settings.st.LbFolderPass;
    const QFileInfo info(folder);
    const bool readable = !folder.isEmpty() && info.isDir() && info.isReadable();
    // An unusable folder still enters folder mode, with an empty list, and the step then stops.
    if (!readable) warn(kFolderMissing);
    flags().FolderPath = withSlash(folder);
    setEntries(readable ? audioFilesIn(folder) : QStringList());
    setMode(Mode::Folder);
    NextEntry();
    return readable;
}

void ProgramList::DDNormalPgm() {
    flags().PlayOnOpen = true;
    setEntries({});
    setMode(Mode::Normal);
    // Finds the list empty and stops: the dropped files wait for a step.
    NextEntry();
}

void ProgramList::endProgram() {
    const Mode was = mode();
    m_player.stop();
    // The mode is read before stopping; when the program is Off, only the player is stopped.
    if (was == Mode::Off) return;
    if (was == Mode::Normal && confirm(kSaveQuestion)) ListAdd();
    setEntries({});
    setMode(Mode::Off);
    m_player.getState();
}

void ProgramList::leave() {
    if (count() > 0 || m_current >= 0) setEntries({});
    setMode(Mode::Off);
}

// ---- steps

void ProgramList::NextEntry() {
    // With this setting at "1" and the tag editor shown, the program stops instead of moving on.
    if (m_settings.st.TxtPrgtagipt == QLatin1String("1") && tagEditorShown()) {
        m_player.stop();
        return;
    }
    step(+1);
}

void ProgramList::PreviousEntry() {
    step(-1);
}

void ProgramList::btRet_Click() {
    // When PlayOnOpen is set, the current track restarts; when it is cleared, the previous entry
    // is chosen.
    if (flags().PlayOnOpen)
        m_player.restartTrack();
    else
        PreviousEntry();
}

void ProgramList::step(int delta) {
    config::PlayerFlags& f = flags();
    // While this flag is set, select() moves the row but leaves the opening to this step.
    f.ListChangeGuard = true;
    if (mode() != Mode::Off) {
        m_player.halt();
        f.LastIndex = count() - 1;
        // An empty list, or a step back with nothing chosen: stop.
        if (count() == 0 || (delta < 0 && m_current < 0)) {
            m_player.stop();
            f.ListChangeGuard = false;
            return;
        }
        int row;
        // Steps wrap: with 3 entries, forward from row 2 gives 0, back from 0 gives 2, and forward
        // from -1 gives 0.
        if (delta > 0)
            row = m_current < f.LastIndex ? m_current + 1 : 0;
        else
            row = m_current > 0 ? m_current - 1 : f.LastIndex;
        setCurrent(row);
        showTrackCaption();
        m_settings.st.diswin = m_entries[row];
    }
    // In Off mode no row is chosen, but openCurrentEntry still runs.
    openCurrentEntry();
    f.ListChangeGuard = false;
}

void ProgramList::select(int row) {
    if (row < 0 || row >= count()) return;
    m_player.halt();
    setCurrent(row);
    showTrackCaption();
    m_settings.st.diswin = m_entries[row];
    if (!flags().ListChangeGuard) openCurrentEntry();
}

void ProgramList::openCurrentEntry() {
    // A loop, not a recursion: each failing entry is removed and the one
    // that followed it (the first, after the last) is tried next.
    while (!flags().ListWriting) {
        m_player.Opendata();
        if (!m_player.openFailedLast()) return;
        // Failed entries are removed only in a program, with a current row, and when TxtPgmError
        // is "1"; otherwise the loop ends.
        if (mode() == Mode::Off || m_current < 0 || m_settings.st.TxtPgmError != QLatin1String("1")) return;
        const int gone = m_current;
        removeRow(gone);
        if (count() == 0) {
            setCurrent(-1);
            m_player.stop();
            return;
        }
        // With 3 entries and row 2 failing, 2 is not below the new count 2 after removal, so row 0
        // is next.
        setCurrent(gone < count() ? gone : 0);
        showTrackCaption();
        m_settings.st.diswin = m_entries[m_current];
    }
}

// ---- editing

void ProgramList::removeRow(int row) {
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    m_titles.removeAt(row);
    endRemoveRows();
    // Removing the current row leaves no row current; removing an earlier row shifts the current
    // row down by one.
    if (row == m_current)
        m_current = -1;
    else if (row < m_current)
        --m_current;
}

void ProgramList::append(const QStringList& paths) {
    QStringList add;
    for (const QString& p : paths) {
        if (p.isEmpty()) continue;
        // A folder adds its audio files in picker order; a file is added as given, audio or not.
        if (QFileInfo(p).isDir())
            add += audioFilesIn(p);
        else
            add.append(p);
    }
    if (add.isEmpty()) return;
    beginInsertRows({}, count(), count() + int(add.size()) - 1);
    m_entries += add;
    m_titles.resize(m_entries.size());
    endInsertRows();
}

void ProgramList::removeSelected() {
    if (!confirm(QStringLiteral("現在選択されているファイルをリストから削除しますか？"))) return;
    if (m_current < 0 || m_current >= count()) return;
    const int gone = m_current;
    removeRow(gone);
    // Setting the row before the removed one makes NextEntry land on the entry that moved into its
    // place.
    m_current = gone - 1;
    emit currentChanged(m_current);
    // Continues with the entry that followed (the first after the last).
    NextEntry();
}

void ProgramList::removeAll() {
    if (!confirm(QStringLiteral("現在表示されているファイル全てをリストから削除しますか？"))) return;
    m_player.halt();
    m_player.getState();
    setEntries({});
}

void ProgramList::moveUp() {
    // The moved entry stays current and goes on playing: moving is editing
    // the order, not choosing another track.
    const int i = m_current;
    if (mode() != Mode::Normal || i < 1 || i >= count()) return;
    beginMoveRows({}, i, i, {}, i - 1);
    m_entries.move(i, i - 1);
    m_titles.move(i, i - 1);
    endMoveRows();
    setCurrent(i - 1);
}

void ProgramList::moveDown() {
    const int i = m_current;
    if (mode() != Mode::Normal || i < 0 || i >= count() - 1) return;
    // Qt's destination counts rows before the move, so moving row 1 below row 2 names destination
    // 3.
    beginMoveRows({}, i, i, {}, i + 2);
    m_entries.move(i, i + 1);
    m_titles.move(i, i + 1);
    endMoveRows();
    setCurrent(i + 1);
}

bool ProgramList::ListAdd() {
    QString file = m_settings.st.LbM3uList;
    if (file.isEmpty()) {
        file = defaultListFile();
        // An empty setting is replaced by the default list file, which is saved before writing.
        m_settings.set(Key::M3uListPgm, file);
    }
    // While this flag is set, openCurrentEntry opens nothing.
    flags().ListWriting = true;
    const bool ok = writeM3uFile(file, m_entries);
    flags().ListWriting = false;
    // A failed save only warns; the entries stay in the list.
    if (!ok) warn(kSaveFailed);
    return ok;
}

void ProgramList::dropOnPanel(const QStringList& paths) {
    if (paths.isEmpty()) return;
    // A single file opens directly outside any program; several files or a folder start an empty
    // normal program and are appended to it.
    if (paths.size() == 1 && !QFileInfo(paths.first()).isDir()) {
        m_player.openFile(paths.first());
        return;
    }
    DDNormalPgm();
    append(paths);
}

}  // namespace kova::playlist
