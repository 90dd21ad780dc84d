// The program list on the real engine (untimed null output), without any
// window: stepping, the end of a track, failing entries, drops, folders.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "config/ini.h"
#include "config/settings.h"
#include "engine/engine_control.h"
#include "player/player.h"
#include "playlist/m3u_file.h"
#include "playlist/program_list.h"
#include "sound/sound_state.h"
#include "sound/vol_data.h"

// Gives googletest a readable form for QString in failure messages: the text converted to UTF-8
// and put between double quotes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kova::test {
namespace {

using playlist::ProgramList;
using Mode = ProgramList::Mode;

// KOVA_FIXTURE_DIR is a string literal from the build. It is pasted together with "/" at compile
// time, and the file name is appended at run time.
QString fixture(const char* name) {
    return QStringLiteral(KOVA_FIXTURE_DIR "/") + QLatin1String(name);
}

// Checks `done` before the deadline, so a condition that is already true returns true at once.
// Otherwise it runs the event loop in 10 ms slices with a 1 ms sleep, so queued player signals
// such as a track's end get delivered. It returns false once `timeoutMs` passes without success.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Members are built in declaration order: dir, settings, sound, volumes, player, list. Each takes
// references to earlier ones, so reordering them hands out references to unbuilt objects.
class ProgramListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The ini override is set before player.init() so that every settings file the player
        // touches lands in the temporary folder.
        config::setIniFolderOverride(dir.path());
        // Untimed null output makes each opened track end at once, which lets the program run on
        // by itself in these tests.
        engine::setOutputMode(engine::OutputMode::NullUntimed);
        ASSERT_TRUE(player.init());
        // Every confirmation is recorded in `questions` and answered with the current value of
        // `answer`, which a test can flip midway.
        list.confirm = [this](const QString& q) {
            questions << q;
            return answer;
        };
        list.warn = [this](const QString& w) { warnings << w; };
    }
    void TearDown() override {
        // The player is released while the override still points at the temporary folder. After
        // that the override is cleared for the next test.
        player.release();
        config::setIniFolderOverride(QString());
    }
    // Copies of one short tune under the given names, in `folder`.
    QStringList tunes(const QStringList& names, const QString& folder = {}) {
        // An empty `folder` means the test's own temporary folder.
        const QString where = folder.isEmpty() ? dir.path() : folder;
        QDir().mkpath(where);
        QStringList out;
        for (const QString& n : names) {
            const QString p = where + '/' + n;
            // QFile::copy does not overwrite, so asking again for an existing name keeps the
            // earlier file.
            QFile::copy(fixture("l3_44k_mono.mp3"), p);
            out << p;
        }
        return out;
    }
    // A normal program of these entries, stopped: steps then open without
    // playing, and no track end comes in between.
    void stoppedProgram(const QStringList& entries) {
        // The order matters: the program mode is chosen, the entries are appended, and PlayOnOpen
        // is cleared last. Later NextEntry calls then open files without starting playback, so no
        // track end moves the current entry under the test.
        list.DDNormalPgm();
        list.append(entries);
        player.flags.PlayOnOpen = false;
    }

    // Shared by every row of a test: rows reuse the same list and player, so each row resets what
    // it needs itself.
    QTemporaryDir dir;
    config::Settings settings;
    sound::SoundState sound{settings};
    sound::VolData volumes{dir.filePath(QStringLiteral("KOVA.vol"))};
    player::Player player{settings, sound, volumes};
    ProgramList list{settings, player, sound};
    QStringList questions, warnings;
    bool answer = false;
};

TEST_F(ProgramListTest, NextAndPreviousWrapRound) {
    const QStringList three = tunes({"1.mp3", "2.mp3", "3.mp3"});
    struct Row {
        const char* name;
        QStringList entries;
        std::vector<int> steps;     // +1 next, -1 previous
        std::vector<int> currents;  // after each step
    };
    const Row rows[] = {
        {"empty: both stop", {}, {+1, -1}, {-1, -1}},
        {"one entry: next wraps to itself", {three[0]}, {+1, +1, -1}, {0, 0, 0}},
        {"three: next wraps after the last", three, {+1, +1, +1, +1}, {0, 1, 2, 0}},
        {"three: previous wraps before the first", three, {+1, -1, -1, -1}, {0, 2, 1, 0}},
        {"three: previous with nothing chosen stops", three, {-1}, {-1}},
    };
    // Worked row "previous wraps before the first": +1 gives 0, -1 wraps from 0 to 2, then 1, then
    // 0. With nothing chosen (-1), previous stays at -1.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stoppedProgram(row.entries);
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            if (row.steps[i] > 0)
                list.NextEntry();
            else
                list.PreviousEntry();
            EXPECT_EQ(list.current(), row.currents[i]) << "step " << i;
            // Whenever an entry is current, settings.st.diswin must hold exactly that entry's
            // path.
            if (list.current() >= 0) EXPECT_EQ(settings.st.diswin, row.entries[list.current()]);
        }
        // After stepping, the player must be stopped (state 0) and ListChangeGuard must no longer
        // be set.
        EXPECT_EQ(player.getState(), 0);
        EXPECT_FALSE(player.flags.ListChangeGuard);
    }
}

TEST_F(ProgramListTest, TheCaptionNamesTheTrackNumber) {
    stoppedProgram(tunes({"a.mp3", "b.mp3", "c.mp3"}));
    QSignalSpy captions(&player, &player::Player::captionChanged);
    // Three steps from nothing reach index 2, which the caption shows one-based as "Track 3", with
    // a full-width colon.
    list.NextEntry();
    list.NextEntry();
    list.NextEntry();
    ASSERT_GE(captions.count(), 1);
    EXPECT_EQ(captions.last().at(0).toString(), QStringLiteral("Track 3：KOVA PROGRAM MODE"));
}

TEST_F(ProgramListTest, TheEndOfATrackAdvancesUnlessRepeatIsOn) {
    const QStringList two = tunes({"a.mp3", "b.mp3"});
    struct Row {
        const char* name;
        bool repeat;
        int wantCurrentAfterEnd;
    };
    const Row rows[] = {{"advances", false, 1}, {"repeat stays", true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sound.setRepeat(row.repeat);
        list.DDNormalPgm();
        list.append(two);
        // The entry each start plays (the untimed output ends tracks at
        // once, so the program runs on by itself).
        std::vector<int> played;
        // Records list.current() at every playStarted. The second start shows where the end of the
        // first track led: 1 without repeat, 0 with repeat.
        const auto c =
            QObject::connect(&player, &player::Player::playStarted, [&] { played.push_back(list.current()); });
        player.flags.PlayOnOpen = true;
        list.NextEntry();  // plays the first
        // Two starts are enough: the first comes from NextEntry, and the second from the untimed
        // output ending that track.
        ASSERT_TRUE(waitFor([&] { return played.size() >= 2; }));
        // Disconnected inside the row because the lambda refers to `played`, which dies at the end
        // of this iteration.
        QObject::disconnect(c);
        EXPECT_EQ(played[0], 0);
        EXPECT_EQ(played[1], row.wantCurrentAfterEnd);
        EXPECT_EQ(list.mode(), Mode::Normal);
        player.stop();
        sound.setRepeat(false);
        // Delivers any queued signals from the stop before the next row changes the repeat
        // setting.
        QCoreApplication::processEvents();
    }
}

TEST_F(ProgramListTest, FailingEntriesAreDroppedInALoop) {
    // Ten thousand missing files: the list empties itself without
    // recursing and stops.
    settings.st.TxtPgmError = QStringLiteral("1");
    QStringList missing;
    for (int i = 0; i < 10000; ++i) missing << dir.filePath(QStringLiteral("gone%1.mp3").arg(i));
    list.DDNormalPgm();
    list.append(missing);
    player.flags.PlayOnOpen = true;
    // A single NextEntry must work through all ten thousand failures. Afterwards the list is
    // empty, nothing is chosen, playback is stopped and PlayOnOpen has been cleared.
    list.NextEntry();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.current(), -1);
    EXPECT_EQ(player.getState(), 0);
    EXPECT_FALSE(player.flags.PlayOnOpen);
    EXPECT_EQ(list.mode(), Mode::Normal);
}

TEST_F(ProgramListTest, AFailingEntryIsDroppedOrWaitedOn) {
    const QStringList good = tunes({"a.mp3", "c.mp3"});
    const QString gone = dir.filePath("b-gone.mp3");
    struct Row {
        const char* name;
        const char* pgmError;
        int wantCount;
        QString wantFile;
    };
    const Row rows[] = {
        {"dropped, the next one opens", "1", 2, good[1]},
        {"kept, the list waits on it", "0", 3, gone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.st.TxtPgmError = QLatin1String(row.pgmError);
        // The missing file sits between two good ones. The first NextEntry opens good[0], and the
        // second lands on the gone entry.
        stoppedProgram({good[0], gone, good[1]});
        list.NextEntry();
        list.NextEntry();
        EXPECT_EQ(list.count(), row.wantCount);
        EXPECT_EQ(settings.st.diswin, row.wantFile);
        // openFailedLast is expected only when the list stays on the missing file, which happens
        // with TxtPgmError "0".
        EXPECT_EQ(player.openFailedLast(), row.wantFile == gone);
    }
}

TEST_F(ProgramListTest, SeveralDroppedFilesStartAnEmptyProgramAndWait) {
    const QStringList three = tunes({"x.mp3", "y.wav", "z.mp3"});
    QSignalSpy started(&player, &player::Player::playStarted);
    // Several files dropped at once become a normal program with nothing chosen and nothing
    // played.
    list.dropOnPanel(three);
    EXPECT_EQ(list.mode(), Mode::Normal);
    EXPECT_EQ(list.entries(), three);
    EXPECT_EQ(list.current(), -1);
    EXPECT_EQ(player.getState(), 0);
    EXPECT_EQ(started.count(), 0);
    // One file opens as the single file and leaves the program.
    list.dropOnPanel({three[2]});
    EXPECT_EQ(list.mode(), Mode::Off);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(settings.st.diswin, three[2]);
    EXPECT_EQ(started.count(), 1);
}

TEST_F(ProgramListTest, AFolderProgramPlaysTheFolderAudioFilesInNameOrder) {
    const QString folder = dir.filePath("album");
    tunes({"b.MP3", "A.wav", "c.Mp2", "d.txt", "cover.jpg", ".hidden.mp3", "e.RMP"}, folder);
    // A folder named like an audio file must not become an entry.
    QDir().mkpath(folder + "/sub.mp3");  // a folder is no entry
    settings.st.LbFolderPass = folder;
    list.FoldPgm();
    EXPECT_EQ(list.mode(), Mode::Folder);
    // Expected order: A.wav, b.MP3, c.Mp2, e.RMP. Names sort without regard to case, extensions
    // match in any case, and d.txt, cover.jpg and the hidden .hidden.mp3 are left out.
    const QStringList want = {folder + "/A.wav", folder + "/b.MP3", folder + "/c.Mp2", folder + "/e.RMP"};
    EXPECT_EQ(list.entries(), want);
    // The model's display text for an entry is its bare file name, while entries() holds full
    // paths.
    EXPECT_EQ(list.data(list.index(1)).toString(), QStringLiteral("b.MP3"));
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(settings.st.diswin, want[0]);
    EXPECT_TRUE(warnings.isEmpty());
    // Ending a folder program asks nothing and keeps the folder.
    list.endProgram();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(list.mode(), Mode::Off);
    EXPECT_EQ(settings.st.LbFolderPass, folder);
    // A folder that is gone is said, and the program is empty.
    settings.st.LbFolderPass = dir.filePath("gone");
    list.FoldPgm();
    EXPECT_EQ(warnings, QStringList{ProgramList::kFolderMissing});
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ProgramListTest, ANormalProgramLoadsItsListAndSavesWithoutStopping) {
    const QStringList songs = tunes({"one.mp3", "two.mp3"});
    const QString m3u = dir.filePath("mine.m3u");
    ASSERT_TRUE(playlist::writeM3uFile(m3u, songs));
    settings.st.LbM3uList = m3u;
    QSignalSpy started(&player, &player::Player::playStarted);
    // Loading the saved list chooses the first entry and starts it once.
    ASSERT_TRUE(list.Normalpgm());
    EXPECT_EQ(list.entries(), songs);
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(started.count(), 1);
    // Saving rewrites the file and leaves playback alone.
    list.append({dir.filePath("three.mp3")});
    // ListAdd writes all three entries to the same file without a new playStarted and without
    // moving the current entry.
    ASSERT_TRUE(list.ListAdd());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(playlist::readM3uFile(m3u)->size(), 3);
    // The end asks, and Yes saves.
    list.removeAll();  // "No" to the question: nothing removed
    EXPECT_EQ(list.count(), 3);
    answer = true;
    // Moving the current first entry down swaps it with the second. The current index follows it
    // to 1.
    list.moveDown();
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(list.entry(1), songs[0]);
    list.endProgram();
    EXPECT_EQ(questions.last(), ProgramList::kSaveQuestion);
    // Answering Yes at the end saves the reordered list, so the file's second line is now
    // songs[0].
    EXPECT_EQ(playlist::readM3uFile(m3u)->at(1).path, songs[0]);
    EXPECT_EQ(list.mode(), Mode::Off);
    EXPECT_EQ(player.getState(), 0);
}

TEST_F(ProgramListTest, AMissingListFallsBackOnAnEmptyDefaultList) {
    // Normalpgm on a missing list must still succeed. It switches LbM3uList to the default list
    // file, creates that file and starts an empty, stopped normal program.
    settings.st.LbM3uList = dir.filePath("no such list.m3u");
    ASSERT_TRUE(list.Normalpgm());
    EXPECT_EQ(settings.st.LbM3uList, ProgramList::defaultListFile());
    EXPECT_TRUE(QFileInfo::exists(ProgramList::defaultListFile()));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.mode(), Mode::Normal);
    EXPECT_EQ(player.getState(), 0);
}

TEST_F(ProgramListTest, RemovingContinuesWithTheFollowingEntry) {
    const QStringList three = tunes({"1.mp3", "2.mp3", "3.mp3"});
    answer = true;
    stoppedProgram(three);
    list.NextEntry();
    list.NextEntry();  // on the second
    // Removing index 1 of three leaves two entries. The entry that followed (three[2]) becomes the
    // open file.
    list.removeSelected();
    EXPECT_EQ(list.entries(), (QStringList{three[0], three[2]}));
    EXPECT_EQ(settings.st.diswin, three[2]);
    // Removing the last entry wraps round, so the first entry becomes the open file.
    list.removeSelected();  // the last: the first follows
    EXPECT_EQ(settings.st.diswin, three[0]);
    list.removeSelected();
    EXPECT_EQ(list.count(), 0);
    // Removing every entry keeps the normal program running with an empty list.
    EXPECT_EQ(list.mode(), Mode::Normal);
    // Moving with nothing chosen does nothing.
    list.moveUp();
    list.moveDown();
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace kova::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Built after InitGoogleTest, which strips googletest's own flags from argc/argv. The
    // application object must exist while tests call processEvents and use signals.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
