// The program's side of the lyrics: loading at every open, the display step
// on the transport tick, the lyrics window (automatic open and close,
// docking under whichever panel is shown, its popup menu), the tag viewer,
// and the settings window's lyrics hooks (folder picker, Lyrics3 editor, OK).
#include <QEvent>
#include <QFileDialog>
#include <QScreen>

#include "app/program.h"
#include "config/twips.h"
#include "lyrics/frm_lyrics.h"
#include "lyrics/frm_lyrics2.h"
#include "lyrics/frm_lyrics3_input.h"
#include "lyrics/frm_lyrics_folder.h"
#include "settings/form6.h"

namespace kova::app {

namespace {
// Only the exact text "1" counts as on; "", "0" or " 1" are all off.
bool one(const QString& flag) {
    return flag == QLatin1String("1");
}

// Moves the docked lyrics window whenever a panel moves, changes size or
// comes up.
class DockFollower : public QObject {
public:
    DockFollower(std::function<void()> dock, QObject* parent) : QObject(parent), m_dock(std::move(dock)) {}

protected:
    // The event always goes on to the base filter, so the panels still receive their own move,
    // resize and show events.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) m_dock();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_dock;
};
}  // namespace

// Connects the player and the lyrics service to the windows: each opened stream loads the current
// file's lyrics, and each position tick advances the display while TxtLyricsUse is "1".
void Program::connectLyrics() {
    connect(&player, &player::Player::streamOpened, this, [this] { lyrics.LoadLyrics(player.currentFile()); });
    connect(&player, &player::Player::positionChanged, this, [this] {
        if (one(settings.st.TxtLyricsUse)) lyrics.setLyrics();
    });
    // Acts only when both TxtLyricsUse and TxtAutoOpen are "1"; state 1 shows the window, state 0
    // hides it if it exists, and any other state changes nothing.
    connect(&player, &player::Player::stateChanged, this, [this](int state) {
        if (!one(settings.st.TxtLyricsUse) || !one(settings.st.TxtAutoOpen)) return;
        if (state == 1) showLyricsWindow();
        if (state == 0 && m_frmLyrics2) m_frmLyrics2->hide();
    });
    // The lyrics window is refreshed only when it exists, but the tag viewer is created (hidden)
    // if needed so that it always holds the latest texts.
    connect(&lyrics, &lyrics::LyricsService::lyricsLoaded, this, [this] {
        if (m_frmLyrics2) m_frmLyrics2->picLyricsView->setLines(lyrics.allText());
        frmLyricsWindow()->fill(lyrics::atTagTexts());
    });
    connect(&lyrics, &lyrics::LyricsService::karaokeCaptionChanged, this,
            [this](const QString& caption) { frmLyricsWindow()->lbKaraoke->setText(caption); });
    connect(&lyrics, &lyrics::LyricsService::frameChanged, this, [this](const lyrics::LyricsFrame& f) {
        if (m_frmLyrics2) m_frmLyrics2->picLyricsView->setFrame(f);
    });
    // One follower, owned by the program, watches both panels; followPanelDock docks only while
    // docking is on and the window is visible.
    auto* follower = new DockFollower([this] { followPanelDock(); }, this);
    form1.installEventFilter(follower);
    form8.installEventFilter(follower);
}

// With auto-open the window is still created and docked, then hidden at once, so that a later
// state-1 change just shows it.
void Program::startLyrics() {
    lyrics.applyOptions();
    if (one(settings.st.TxtLyricsUse)) {
        showLyricsWindow();
        if (one(settings.st.TxtAutoOpen)) m_frmLyrics2->hide();
    }
    frmLyricsWindow()->lbTime->setText(lyrics.timeCaption());
    if (one(settings.st.TxtAtTag)) frmLyricsWindow()->show();
}

lyrics::frmLyrics2* Program::frmLyrics2Loaded() const {
    return m_frmLyrics2;
}

// The window deletes itself on close and the QPointer then becomes null, so the next call builds a
// fresh one with fresh connections.
lyrics::frmLyrics2* Program::showLyricsWindow() {
    if (!m_frmLyrics2) {
        auto* w = new lyrics::frmLyrics2;
        w->setAttribute(Qt::WA_DeleteOnClose);
        m_frmLyrics2 = w;
        w->picLyricsView->setLines(lyrics.allText());
        // Closing the window switches TxtLyricsUse off.
        connect(w, &lyrics::frmLyrics2::closed, this, [this] {
            // Later files load no lyrics until the option is set again.
            settings.st.TxtLyricsUse = QStringLiteral("0");
        });
        connect(w, &lyrics::frmLyrics2::mainPanelRequested, this, [this] {
            // Shows form8 when it is visible, else form1, and restores form1 when it is minimized.
            QWidget* panel = form8.isVisible() ? static_cast<QWidget*>(&form8) : &form1;
            panel->show();
            if (form1.isMinimized()) form1.showNormal();
        });
        connect(w, &lyrics::frmLyrics2::dockRequested, this, [this] {
            settings.st.TxtDocing = QStringLiteral("1");
            dockLyrics();
        });
        connect(w, &lyrics::frmLyrics2::maximisedChanged, this, [this](bool maximised) {
            settings.st.TxtLyrScreen = maximised ? QStringLiteral("1") : QStringLiteral("0");
        });
        // The main-panel entry is offered unless TxtTask is "1".
        w->setMainPanelAvailable(settings.st.TxtTask != QLatin1String("1"));
        // A new window is docked once whatever TxtDocing says; after that it is docked on each
        // show only when docking is on.
        dockLyrics();
    }
    m_frmLyrics2->show();
    if (one(settings.st.TxtDocing)) dockLyrics();
    return m_frmLyrics2;
}

// Does nothing without a window or while it is maximized; otherwise it converts the panel frame to
// twips, lets dockPlacement choose the spot, and converts the result back with tw.
void Program::dockLyrics() {
    if (!m_frmLyrics2 || m_frmLyrics2->isMaximized()) return;
    QWidget& panel = panels.current();
    const QRect p = panel.frameGeometry();
    const QRect panelTwips(kova::twipsOf(p.left()), kova::twipsOf(p.top()), kova::twipsOf(p.width()),
                           kova::twipsOf(p.height()));
    const QScreen* screen = panel.screen();
    // Bottom plus one is the screen's height from its top, e.g. a bottom edge at pixel 1079 gives
    // 1080 pixels in twips; with no screen INT_MAX is passed.
    const int screenHeight = screen ? kova::twipsOf(screen->geometry().bottom() + 1) : INT_MAX;
    const QPoint at =
        lyrics::dockPlacement(panelTwips, kova::twipsOf(m_frmLyrics2->frameGeometry().height()), screenHeight);
    m_frmLyrics2->move(kova::tw(at.x()), kova::tw(at.y()));
}

void Program::followPanelDock() {
    if (one(settings.st.TxtDocing) && m_frmLyrics2 && m_frmLyrics2->isVisible()) dockLyrics();
}

// Created hidden and without WA_DeleteOnClose, so closing only hides it and the same window is
// reused.
lyrics::frmLyrics* Program::frmLyricsWindow() {
    if (!m_frmLyrics) {
        auto* w = new lyrics::frmLyrics;
        m_frmLyrics = w;
        w->lbTime->setText(lyrics.timeCaption());
        w->lbKaraoke->setText(lyrics.karaokeCaption());
        w->fill(lyrics::atTagTexts());
        // Closing the viewer turns TxtAtTag off and unticks the settings window's box when that
        // window is open.
        connect(w, &lyrics::frmLyrics::closed, this, [this] {
            settings.st.TxtAtTag = QStringLiteral("0");
            if (m_form6) m_form6->ChkAtTag->setChecked(false);
        });
        connect(w, &lyrics::frmLyrics::untaggedLinesToggled, this, [this](bool on) { lyrics.setUntaggedLines(on); });
        connect(w, &lyrics::frmLyrics::convertToWinamp, this, [this] { lyrics.convertTimes(true); });
        connect(w, &lyrics::frmLyrics::convertToEngine, this, [this] { lyrics.convertTimes(false); });
        connect(w, &lyrics::frmLyrics::saveRequested, this, [this] { saveLyricsAs(); });
    }
    return m_frmLyrics;
}

lyrics::frmLyrics* Program::frmLyricsLoaded() const {
    return m_frmLyrics;
}

// Suggests the current file's name without its last four characters plus ".lrc", e.g.
// "/m/song.mp3" becomes "/m/song.lrc"; a name shorter than four characters is emptied.
void Program::saveLyricsAs() {
    QString name = player.currentFile().trimmed();
    name.chop(std::min<qsizetype>(4, name.size()));
    const QString path = chooseLyricsFile ? chooseLyricsFile(name + QStringLiteral(".lrc")) : QString();
    // An empty path, from a cancelled dialog or an unset chooseLyricsFile, saves nothing.
    if (path.isEmpty()) return;
    // The dialog asked before replacing a file; the engine itself never
    // replaces one.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        // A file that cannot be removed stops the save with the same message as a failed write.
        showMessage(QMessageBox::Critical, QStringLiteral("KOVA PLAYER"), QStringLiteral("保存に失敗しました"));
        return;
    }
    if (!lyrics.saveLyrics(path))
        showMessage(QMessageBox::Critical, QStringLiteral("KOVA PLAYER"), QStringLiteral("保存に失敗しました"));
}

// The hooks parent their dialogs to m_form6; a folder is written back only when the dialog is
// accepted, the choice is non-empty and the settings window still exists.
void Program::setLyricsHooks(settings::Form6Hooks& h) {
    h.openLyricsFolder = [this] {
        lyrics::frmLyricsFolder picker(settings.st.TxtLyricsFord, m_form6);
        if (picker.exec() == QDialog::Accepted && m_form6) {
            const QString folder = picker.chosenFolder();
            if (!folder.isEmpty()) m_form6->TxtDifferentPath->setText(folder);
        }
    };
    h.openLyrics3Editor = [this] {
        lyrics::frmLyrics3Input editor(m_form6);
        editor.txtFile->setText(player.currentFile());
        editor.exec();
    };
    h.applyLyrics = [this] { applyLyricsSettings(); };
}

// The lyrics page's OK, after the page stored its fields.
void Program::applyLyricsSettings() {
    // The order matters: the options are applied first, and docking comes before maximizing,
    // because dockLyrics skips a window that is maximized.
    const config::PanelState& st = settings.st;
    lyrics.applyOptions();
    if (one(st.TxtLyricsUse)) {
        showLyricsWindow();
        // With auto-open the window stays up only while the player state is 1 or 2; lyrics are
        // then reloaded for the current file under the new options.
        if (one(st.TxtAutoOpen) && player.state() != 1 && player.state() != 2) m_frmLyrics2->hide();
        lyrics.LoadLyrics(player.currentFile());
    } else if (m_frmLyrics2) {
        m_frmLyrics2->hide();
    }
    frmLyricsWindow()->lbTime->setText(lyrics.timeCaption());
    // The viewer is created when it is wanted, but is hidden only if it already exists.
    if (one(st.TxtAtTag))
        frmLyricsWindow()->show();
    else if (m_frmLyrics)
        m_frmLyrics->hide();
    if (one(st.TxtDocing)) dockLyrics();
    if (m_frmLyrics2) {
        // TxtLyrScreen maximizes the window; otherwise a maximized window is restored, and a
        // normal one is left where it is.
        if (one(st.TxtLyrScreen))
            m_frmLyrics2->showMaximized();
        else if (m_frmLyrics2->isMaximized())
            m_frmLyrics2->showNormal();
    }
}

}  // namespace kova::app
