// The player on the real engine (untimed null output), without any window:
// rows of events to the states and signals they must give.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "config/settings.h"
#include "engine/engine_control.h"
#include "player/player.h"
#include "sound/sound_state.h"
#include "sound/vol_data.h"

namespace kova::test {
namespace {

// Joins the fixture folder, given by the build as KOVA_FIXTURE_DIR, with a file name; it does not
// check that the file exists.
QString fixture(const char* name) {
    return QStringLiteral(KOVA_FIXTURE_DIR "/") + QLatin1String(name);
}

// done is tested before the deadline on each round, and each round lets queued signals reach the
// spies for up to 10 ms before a 2 ms sleep. With the default 10000 ms, false means done never
// held within about ten seconds.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

class PlayerTest : public ::testing::Test {
protected:
    // The ini override and the untimed null output are set before init, so the player starts with
    // settings in the temporary folder and an output that runs tracks through without real time.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        config::setIniFolderOverride(dir.path());
        engine::setOutputMode(engine::OutputMode::NullUntimed);
        ASSERT_TRUE(player.init());
    }
    void TearDown() override {
        // The player is released before the override is cleared, so the ini folder it was started
        // with stays in place until it is done.
        player.release();
        config::setIniFolderOverride(QString());
    }

    // Members are built in declaration order: dir must exist before volumes takes a path inside
    // it, and settings, sound and volumes before the player that is given all three.
    QTemporaryDir dir;
    config::Settings settings;
    sound::SoundState sound{settings};
    sound::VolData volumes{dir.filePath(QStringLiteral("KOVA.vol"))};
    player::Player player{settings, sound, volumes};
};

// What one row does to the player.
enum class Step {
    OpenGood,
    OpenMissing,
    OpenNotAudio,
    Play,
    Stop,
    RepeatOn,
    RepeatOff,
    WaitEnd,
    WaitSecondEnd,
    WaitStopped
};

struct Row {
    const char* name;
    std::vector<Step> steps;
    int endState;     // state after the last step; -1: either
    int tracksEnded;  // trackEnded() signals seen
    int failures;     // openFailed() signals seen
};

TEST_F(PlayerTest, EventsGiveTheirStatesAndSignals) {
    const Row rows[] = {
        {"open plays the file", {Step::OpenGood}, -1, -1, 0},
        {"a track ends by itself", {Step::OpenGood, Step::WaitEnd, Step::WaitStopped}, 0, 1, 0},
        {"stop is not an end", {Step::OpenGood, Step::Stop}, 0, 0, 0},
        // With the untimed output a replay ends at once too: repeat shows as
        // a second end of the same track.
        {"repeat plays it again",
         {Step::RepeatOn, Step::OpenGood, Step::WaitSecondEnd, Step::RepeatOff, Step::WaitStopped},
         0,
         -1,
         0},
        {"repeat off ends for good",
         {Step::RepeatOn, Step::RepeatOff, Step::OpenGood, Step::WaitEnd, Step::WaitStopped},
         0,
         1,
         0},
        {"a missing file fails", {Step::OpenMissing}, 0, 0, 1},
        {"a file of no audio fails", {Step::OpenNotAudio}, 0, 0, 1},
        {"play after a failure does not crash", {Step::OpenMissing, Step::Play}, 0, 0, 1},
    };
    // Repeat off and a stop come before the spies are made, so signals from ending the previous
    // row are not counted in this one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sound.setRepeat(false);
        player.stop();
        QSignalSpy ended(&player, &player::Player::trackEnded);
        QSignalSpy failed(&player, &player::Player::openFailed);
        QSignalSpy started(&player, &player::Player::playStarted);
        for (Step step : row.steps) {
            switch (step) {
                case Step::OpenGood:
                    EXPECT_TRUE(player.openFile(fixture("l3_44k_mono.mp3")));
                    break;
                case Step::OpenMissing:
                    EXPECT_FALSE(player.openFile(dir.filePath("nothing here.mp3")));
                    break;
                case Step::OpenNotAudio:
                    EXPECT_FALSE(player.openFile(fixture("text.mp3")));
                    break;
                case Step::Play:
                    player.play();
                    break;
                case Step::Stop:
                    player.stop();
                    break;
                case Step::RepeatOn:
                    sound.setRepeat(true);
                    break;
                case Step::RepeatOff:
                    sound.setRepeat(false);
                    break;
                case Step::WaitEnd:
                    // An ASSERT inside the loop ends the whole test on a timeout, not only the
                    // row.
                    ASSERT_TRUE(waitFor([&] { return ended.count() > 0; }));
                    break;
                case Step::WaitSecondEnd:
                    ASSERT_TRUE(waitFor([&] { return ended.count() > 1; }));
                    break;
                case Step::WaitStopped:
                    ASSERT_TRUE(waitFor([&] { return player.getState() == 0; }));
                    break;
            }
        }
        // Only stopped (0) against not stopped is compared, so playing and paused count alike; -1
        // skips the check, e.g. for "open plays the file", where the untimed output may already
        // have ended the track.
        if (row.endState >= 0) EXPECT_EQ(player.getState() != 0, row.endState != 0);
        if (row.tracksEnded >= 0) EXPECT_EQ(ended.count(), row.tracksEnded);
        EXPECT_EQ(failed.count(), row.failures);
        // Whatever opened also started to play.
        EXPECT_EQ(started.count() > 0, row.failures == 0);
    }
}

// A missing file and a file of no audio must each give a non-empty reason, and the two reasons
// must differ; openFile's result is not used here.
TEST_F(PlayerTest, AFailedOpenSaysWhy) {
    QSignalSpy failed(&player, &player::Player::openFailed);
    player.openFile(dir.filePath("gone.mp3"));
    player.openFile(fixture("text.mp3"));
    ASSERT_EQ(failed.count(), 2);
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
    EXPECT_NE(failed.at(0).at(0).toString(), failed.at(1).at(0).toString());
}

TEST_F(PlayerTest, OpeningShowsTheStreamAndRecordsHistory) {
    ASSERT_TRUE(player.openFile(fixture("l3_44k_joint_cbr128.mp3")));
    const player::StreamTexts t = player.streamTexts();
    EXPECT_EQ(t.samplingRate, QStringLiteral("44.1 kHz"));
    EXPECT_EQ(t.channels, QStringLiteral("STEREO"));
    // The fixture is ten seconds long, shown as minutes:seconds.
    EXPECT_EQ(t.total, QStringLiteral("00:10"));
    EXPECT_EQ(t.title, QStringLiteral("l3_44k_joint_cbr128.mp3"));
    // History keeps the newest file first, so opening the mono file pushes this one from index 0
    // to index 1.
    EXPECT_EQ(settings.history().value(0), fixture("l3_44k_joint_cbr128.mp3"));
    player.openFile(fixture("l3_44k_mono.mp3"));
    EXPECT_EQ(settings.history().value(1), fixture("l3_44k_joint_cbr128.mp3"));
}

// With TxtFileVol at "1", the bars are saved for the file being left and given back when that file
// is opened again. Trace: 30/40 is set on the mono file, the 22k file opens still at 30/40, 70/80
// is set on it, the mono file comes back with 30/40 and the 22k file with 70/80.
TEST_F(PlayerTest, VolumeIsRememberedPerFile) {
    settings.st.TxtFileVol = QStringLiteral("1");
    ASSERT_TRUE(player.openFile(fixture("l3_44k_mono.mp3")));
    sound.setBars(30, 40);
    ASSERT_TRUE(player.openFile(fixture("l3_22k_mono.mp3")));  // keeps the first file's volume
    sound.setBars(70, 80);
    ASSERT_TRUE(player.openFile(fixture("l3_44k_mono.mp3")));
    EXPECT_EQ(sound.leftBar(), 30);
    EXPECT_EQ(sound.rightBar(), 40);
    ASSERT_TRUE(player.openFile(fixture("l3_22k_mono.mp3")));
    EXPECT_EQ(sound.leftBar(), 70);
    EXPECT_EQ(sound.rightBar(), 80);
}

}  // namespace
}  // namespace kova::test

int main(int argc, char** argv) {
    // An event loop for the player's clock; no window system at all.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
