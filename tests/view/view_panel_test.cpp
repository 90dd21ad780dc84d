// The view on the real main panel: the three buttons, the settings that
// restore it, the view timer's drawing while the engine plays, the picture
// cleared at play start, and the shade panel's level lines.
#include <QFrame>
#include <QSignalSpy>

#include "../ui/ui_env.h"
#include "panels/form8.h"
#include "panels/widgets/image_button.h"
#include "sound/wave_canvas.h"
#include "test_audio.h"

namespace kova::test {
namespace {

// Which of the three view buttons is shown, as one letter: O (Wave1, to the
// oscilloscope), S (Wave2, to the spectrum), M (btMem, to the memory meter).
QString shownButtons(const panels::Form1& f) {
    QString s;
    if (!f.Wave1->isHidden()) s += 'O';
    if (!f.Wave2->isHidden()) s += 'S';
    if (!f.btMem->isHidden()) s += 'M';
    return s;
}

struct ViewState {
    int waveMode;
    QString buttons;
    bool lineCenter, memoryLabel;
    QString LbSpectrum;
};

void expectView(const app::Program& p, const ViewState& v, const char* when) {
    const panels::Form1& f = p.form1;
    EXPECT_EQ(f.WaveMode, v.waveMode) << when;
    EXPECT_EQ(shownButtons(f), v.buttons) << when;
    EXPECT_EQ(!f.lineCenter->isHidden(), v.lineCenter) << when;
    EXPECT_EQ(!f.LblUseRatio->isHidden(), v.memoryLabel) << when;
    EXPECT_EQ(p.settings.st.LbSpectrum, v.LbSpectrum) << when;
}

int litPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != 0) ++n;
    return n;
}

void click(panels::ImageButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

class ViewTest : public PanelTest {};

TEST_F(ViewTest, TheButtonsCycleOscilloscopeSpectrumMemory) {
    auto& p = start();
    panels::Form1& f = p.form1;
    expectView(p, {1, "S", true, false, ""}, "at start");
    click(f.Wave2);
    expectView(p, {4, "M", false, false, "2"}, "after Wave2");
    click(f.btMem);
    // The spectrum goes on under the memory label.
    expectView(p, {4, "O", false, true, "3"}, "after btMem");
    click(f.Wave1);
    expectView(p, {1, "S", true, false, "1"}, "after Wave1");
    // The memory meter over the oscilloscope, and back: always the oscilloscope.
    click(f.Wave2);
    click(f.btMem);
    click(f.Wave1);
    expectView(p, {1, "S", true, false, "1"}, "after a full turn");
}

TEST_F(ViewTest, SpectrumKeyIsRestoredAtStartAndSavedAtExit) {
    const struct {
        const char* value;
        ViewState view;
    } cases[] = {
        {"1", {1, "S", true, false, "1"}},
        {"2", {4, "M", false, false, "2"}},
        {"3", {1, "O", true, true, "3"}},   // memory over the start-up oscilloscope
        {"7", {1, "S", true, false, "7"}},  // no matching button: the start-up view
    };
    for (const auto& c : cases) {
        writeIni(QByteArray("[KOVA]\nVersion=201RSX\n[Setting]\nSpectrum=") + c.value + "\n");
        auto& p = start();
        expectView(p, c.view, c.value);
        p.end_Click();
        EXPECT_TRUE(iniText().contains(QStringLiteral("Spectrum=%1\n").arg(c.value))) << c.value;
        TearDown();
        SetUp();
    }
}

TEST_F(ViewTest, ViewModeOneSwitchesTheViewOffAndViewFlameSetsTheTimer) {
    writeIni("[KOVA]\nVersion=201RSX\n[Config]\nViewMode=1\nViewFlame=50\n");
    auto& p = start();
    panels::Form1& f = p.form1;
    const panels::LevelMeter& levels = *p.form8.SPicSpct;
    EXPECT_TRUE(f.picWaveFrm->isHidden());
    EXPECT_FALSE(f.TimeView.isActive());
    EXPECT_FALSE(levels.linesVisible());
    EXPECT_EQ(f.TimeView.interval(), 50);
    // A stop poll does not start the timer while the view is off.
    p.player.stop();
    EXPECT_FALSE(f.TimeView.isActive());
    f.setViewOff(false);
    EXPECT_FALSE(f.picWaveFrm->isHidden());
    EXPECT_TRUE(f.TimeView.isActive());
    EXPECT_TRUE(levels.linesVisible());
}

TEST_F(ViewTest, ViewIsOnWithTheDefaultTimerOnAFirstStart) {
    writeIni("[KOVA]\nVersion=201RSX\n[Config]\nViewFlame=0\n");
    auto& p = start();
    EXPECT_FALSE(p.form1.picWaveFrm->isHidden());
    EXPECT_TRUE(p.form1.TimeView.isActive());
    EXPECT_EQ(p.form1.TimeView.interval(), 20);
}

TEST_F(ViewTest, TicksDrawWhatPlaysAndPlayStartClearsThePicture) {
    auto& p = start();
    panels::Form1& f = p.form1;
    sound::WaveCanvas* canvas = f.waveCanvas();
    ASSERT_EQ(canvas->image().size(), QSize(93, 37));
    EXPECT_EQ(canvas->heightTwips(), 555);

    // Something left in the picture from before is gone once play starts.
    canvas->image().fill(Qt::white);
    ASSERT_TRUE(p.player.openFile(fixture("l3_44k_joint_cbr128.mp3")));
    EXPECT_EQ(litPixels(canvas->image()), 0);
    ASSERT_TRUE(waitFor([] { return vbmp3_getState(nullptr) == 1; }));

    // The 1000 Hz tone at -6 dBFS: the spectrum shows a bar near bin 12
    // (bar column 3 uses bin 9, column 6 bin 18), i.e. some bar pixels.
    f.Wave2_Click();
    ASSERT_TRUE(waitFor([&] {
        f.TimeView_Timer();
        return litPixels(canvas->image()) > 2 * 29 + 4;  // more than the resting peak dots
    }));
    // The oscilloscope: 90 columns of dots spread over the picture.
    f.Wave1_Click();
    ASSERT_TRUE(waitFor([&] {
        f.TimeView_Timer();
        return litPixels(canvas->image()) > 60;
    }));
    // Stopped: the engine's values are zero, the dots lie on the middle row.
    p.player.stop();
    f.TimeView_Timer();
    for (int x = 0; x < 93; ++x)
        for (int y = 0; y < 37; ++y)
            if (y != 18) {
                EXPECT_EQ(canvas->image().pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
            }
}

TEST_F(ViewTest, LevelLinesFollowTheSpectrumOnlyWhileTheShadePanelIsShown) {
    auto& p = start();
    panels::Form1& f = p.form1;
    const panels::LevelMeter& levels = *p.form8.SPicSpct;
    QSignalSpy changed(&f, &panels::Form1::levelLinesChanged);
    f.TimeView_Timer();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(levels.endL(), 240);  // the lines' design length until a tick sets them

    p.actions.trigger(panels::ActionId::ShadePanel);
    ASSERT_TRUE(p.panels.shadeShown());
    f.TimeView_Timer();
    EXPECT_EQ(changed.count(), 1);
    // Stopped: both channels' first bin is 0.
    EXPECT_EQ(levels.endL(), 0);
    EXPECT_EQ(levels.endR(), 0);
    EXPECT_TRUE(levels.linesVisible());

    // A 40 Hz tone lies in bin 0 (0 .. 86 Hz).
    const QString low = dir.filePath("low.wav");
    ASSERT_TRUE(writeToneWav(low, {{40, 0.5}}, 3));
    ASSERT_TRUE(p.player.openFile(low));
    ASSERT_TRUE(waitFor([&] {
        f.TimeView_Timer();
        return levels.endL() > 0;
    }));
    EXPECT_EQ(levels.endL() % 2, 0);  // twice the level of bin 0
}

// The view ticks only while something moves: it rests with nothing playing,
// runs while playing, and after a stop draws on until the bars have fallen.
TEST_F(ViewTest, ViewTimerRunsWhilePlayingAndRestsWhenThePictureDoes) {
    for (const char* spectrum : {"1", "2"}) {
        SCOPED_TRACE(spectrum);
        writeIni(QByteArray("[KOVA]\nVersion=201RSX\n[Setting]\nSpectrum=") + spectrum + "\n");
        auto& p = start();
        panels::Form1& f = p.form1;
        EXPECT_TRUE(waitFor([&] { return !f.TimeView.isActive(); }, 5000)) << "stopped with no file";

        ASSERT_TRUE(p.player.openFile(fixture("l3_44k_joint_cbr128.mp3")));
        ASSERT_TRUE(waitFor([&] { return p.player.getState() == 1; }, 5000));
        EXPECT_TRUE(f.TimeView.isActive());
        if (f.WaveMode == 4) {
            const auto& bars = f.spectrumBars().SpecBarLevel();
            EXPECT_TRUE(
                waitFor([&] { return std::any_of(bars.begin(), bars.end(), [](int v) { return v > 0; }); }, 5000));
        }
        EXPECT_TRUE(f.TimeView.isActive()) << "still playing";

        p.player.stop();
        EXPECT_TRUE(waitFor([&] { return !f.TimeView.isActive(); }, 5000)) << "after the stop";
        const auto& bars = f.spectrumBars();
        EXPECT_TRUE(std::all_of(bars.SpecBarLevel().begin(), bars.SpecBarLevel().end(), [](int v) { return v == 0; }));
        EXPECT_TRUE(
            std::all_of(bars.SpecPeakLevel().begin(), bars.SpecPeakLevel().end(), [](int v) { return v == 0; }));

        // Switched off, playing starts no frames.
        f.setViewOff(true);
        p.player.play();
        ASSERT_TRUE(waitFor([&] { return p.player.getState() == 1; }, 5000));
        EXPECT_FALSE(f.TimeView.isActive());
        p.player.stop();
        TearDown();
        SetUp();
    }
}

// The clock's tick reads the memory use only while the meter is shown; the
// meter shows it the moment it appears.
TEST_F(ViewTest, MemoryMeterIsReadOnlyWhileShown) {
    writeIni("[KOVA]\nVersion=201RSX\n[Setting]\nSpectrum=2\n");
    auto& p = start();
    panels::Form1& f = p.form1;
    f.LblUseRatio->setText(QString());
    f.TimeNow_Timer();
    EXPECT_TRUE(f.LblUseRatio->text().isEmpty());
    p.actions.trigger(panels::ActionId::ViewMemory);
    ASSERT_FALSE(f.LblUseRatio->isHidden());
    EXPECT_TRUE(f.LblUseRatio->text().endsWith('%')) << f.LblUseRatio->text().toStdString();
    f.LblUseRatio->setText(QStringLiteral("stale"));
    f.TimeNow_Timer();
    EXPECT_TRUE(f.LblUseRatio->text().endsWith('%'));
}

}  // namespace
}  // namespace kova::test
