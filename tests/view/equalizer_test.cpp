// The graphic equalizer window on the real main panel: loading the bars from
// the settings file, the patterns, the on/off box, the keys, saving, and what
// the engine makes of the "Telephone" pattern.
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <optional>

#include "../common/audio_measure.h"
#include "../ui/ui_env.h"
#include "panels/widgets/image_button.h"
#include "panels/widgets/volume_bar.h"
#include "sound/frm_ge.h"
#include "sound/sound_state.h"
#include "test_audio.h"

namespace kova::test {
namespace {

using sound::EqGains;

EqGains negated(const EqGains& g) {
    EqGains n{};
    for (int i = 0; i < sound::kEqBands; ++i) n[std::size_t(i)] = -g[std::size_t(i)];
    return n;
}

EqGains sliders(sound::frmGE& w) {
    EqGains v{};
    for (int i = 0; i < sound::kEqBands; ++i) v[std::size_t(i)] = w.vsGraphic[std::size_t(i)]->value();
    return v;
}

bool slidersEnabled(sound::frmGE& w) {
    for (auto* bar : w.vsGraphic)
        if (!bar->isEnabled()) return false;
    return true;
}

// Records what the equalizer window hands the engine (null = off).
class EqualizerTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        sound::setEqualizerTap([this](const EqGains* g) {
            ++sends;
            last = g ? std::optional<EqGains>(*g) : std::nullopt;
        });
    }
    void TearDown() override {
        sound::setEqualizerTap({});
        PanelTest::TearDown();
    }
    app::Program& startWith(const QByteArray& settingLines) {
        writeIni("[KOVA]\nVersion=201RSX\n[Setting]\n" + settingLines);
        return start();
    }

    int sends = 0;
    std::optional<EqGains> last;  // nullopt after "off"
};

TEST_F(EqualizerTest, BarsLoadFromTheEqKeysAndReachTheEngineAtStart) {
    // A missing, unreadable or out-of-range value repeats the band before it
    // (the first band starts from 0).
    auto& p = startWith("EQ0=10\nEQ2=abc\nEQ3=-50\nEQ4= 128 \nEQ5=300\nEQ6=-128\nEQ7=12.6\nEQ9=7\nEQUse=1\n");
    // The engine has the gains from start-up on; the window is made when it
    // is first wanted, and shows them.
    EXPECT_EQ(p.frmGELoaded(), nullptr);
    sound::frmGE* w = p.frmGEWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    const EqGains bars = {10, 10, 10, -50, 128, 128, -128, 13, 13, 7};
    EXPECT_EQ(sliders(*w), bars);
    EXPECT_EQ(p.sound.eqGains(), negated(bars));
    EXPECT_TRUE(w->chkUse->isChecked());
    EXPECT_TRUE(slidersEnabled(*w));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, negated(bars));
    EXPECT_TRUE(w->EqReady);
}

TEST_F(EqualizerTest, EqUseZeroSwitchesTheEngineOffAndLocksTheSliders) {
    auto& p = startWith("EQ0=-40\nEQUse=0\n");
    sound::frmGE* w = p.frmGEWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->chkUse->isChecked());
    EXPECT_FALSE(slidersEnabled(*w));
    EXPECT_GT(sends, 0);
    EXPECT_FALSE(last.has_value());
    EXPECT_EQ(p.settings.st.TxtSetGE, "0");
    EXPECT_FALSE(p.sound.equalizerOn());
    EXPECT_EQ(p.sound.eqGains()[0], 40);
}

TEST_F(EqualizerTest, EveryCommandLinePatternSendsItsGainsAndTurnsTheEqualizerOn) {
    const struct {
        int option;
        const char* caption;
        EqGains gains;
    } cases[] = {
        {0, "Normal(Default)", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, "Rock", {60, 40, 20, 0, -20, -20, 0, 20, 40, 60}},
        {2, "Pop", {20, 30, 40, 60, 60, 40, 30, 20, 0, 0}},
        {3, "Classic", {40, -30, -70, -80, -70, -30, 10, 30, 40, 40}},
        {4, "Back Music", {-80, -60, -50, -70, -80, -60, -70, -50, -90, -70}},
        {5, "Old Radio", {-128, -128, -110, -100, -80, 128, 0, -70, -128, -128}},
        {6, "Telephone", {-128, 0, 0, 0, 0, 0, -128, -128, -128, -128}},
        {7, "Base Boost", {60, 80, 40, 20, 0, 0, 0, 0, 0, 0}},
        {8, "Treble Boost", {0, 0, 0, 0, 20, 30, 40, 60, 60, 60}},
        {9, "Highend Boost", {0, 0, 0, 0, 0, 0, 60, 70, 80, 80}},
        {10, "Middle Boost", {0, 20, 30, 40, 50, 30, 20, 0, 0, 0}},
        {11, "Total Boost", {60, 60, 60, 60, 60, 60, 60, 60, 60, 60}},
        {12, "Total Reduce", {-60, -60, -60, -60, -60, -60, -60, -60, -60, -60}},
        {13, "Max Boost", {128, 128, 128, 128, 128, 128, 128, 128, 128, 128}},
        {14, "Min Reduce", {-128, -128, -128, -128, -128, -128, -128, -128, -128, -128}},
        {15, "Virtual 3D", {40, -30, -40, 20, -60, -90, -50, 0, 60, 70}},
    };
    auto& p = startWith("EQUse=0\n");
    for (const auto& c : cases) {
        // Start each pattern from "off" with other bars.
        p.frmGEWindow()->ptGE_Click(0);
        p.frmGEWindow()->vsGraphic[0]->setValue(-5);
        p.frmGEWindow()->chkUse->setChecked(false);
        ASSERT_FALSE(last.has_value());

        const int menuIndex = sound::eqMenuIndexOfOption(c.option);
        ASSERT_NE(sound::eqPatternAt(menuIndex), nullptr);
        EXPECT_STREQ(sound::eqPatternAt(menuIndex)->caption, c.caption);
        EXPECT_EQ(p.frmGEWindow()->ptGE[std::size_t(menuIndex)]->text(), QString::fromLatin1(c.caption));
        p.CommandLineSplit({QStringLiteral("/eq%1").arg(c.option)});
        sound::frmGE* w = p.frmGEWindow();
        EXPECT_FALSE(w->isVisible()) << c.caption;
        EXPECT_EQ(p.sound.eqPresetNo(), menuIndex);
        EXPECT_EQ(sliders(*w), negated(c.gains)) << c.caption;
        EXPECT_EQ(p.sound.eqGains(), c.gains) << c.caption;
        ASSERT_TRUE(last.has_value()) << c.caption;
        EXPECT_EQ(*last, c.gains) << c.caption;
        EXPECT_TRUE(w->chkUse->isChecked());
        EXPECT_TRUE(slidersEnabled(*w));
        EXPECT_EQ(p.settings.st.TxtSetGE, "1");
    }
    // The separators and indexes outside the popup do nothing, nor does an
    // option without a pattern.
    for (int index : {1, 8, 17, -1, 19}) {
        const int before = sends;
        p.sound.applyEqPattern(index);
        EXPECT_EQ(sends, before) << index;
    }
    EXPECT_EQ(sound::eqMenuIndexOfOption(16), -1);
    const int before = sends;
    p.CommandLineSplit({QStringLiteral("/eq16")});
    EXPECT_EQ(sends, before);
}

TEST_F(EqualizerTest, MovingASliderSendsTheNegatedValueAndRedrawsTheMonitor) {
    auto& p = startWith("EQUse=1\n");
    sound::frmGE* w = p.frmGEWindow();
    w->vsGraphic[3]->setValue(-50);
    EXPECT_EQ(p.sound.eqGains()[3], 50);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, (EqGains{0, 0, 0, 50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w->PicGE->sliderValues()[3], -50);

    // The monitor: the zero line at row 16 and a cut drawn below it.
    w->ptGE_Click(sound::eqMenuIndexOfOption(6));  // Telephone: bar 0 at +128
    const QImage img = w->PicGE->grab().toImage();
    EXPECT_EQ(img.size(), QSize(tw(3320), tw(550)));
    EXPECT_EQ(img.pixel(155, 16) & 0xFFFFFFu, 0xFFFFFFu);  // Line3, where the curve is cut (bands 6, 7)
    // Li0 starts at 128 * 1.9 + 240 = 483 twips (row 32), dark green.
    EXPECT_EQ(img.pixel(0, 32) & 0xFFFFFFu, 0x008000u);
}

TEST_F(EqualizerTest, TheButtonOpensAndClosesTheWindowWhichKeepsItsGains) {
    auto& p = startWith("EQUse=1\n");
    panels::Form1& f = p.form1;
    f.btset_Click();  // the settings row holds the button
    QTest::mouseClick(f.btgEQ, Qt::LeftButton, {}, f.btgEQ->rect().center());
    sound::frmGE* w = p.frmGELoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "KOVA-Graphic Equalizer");
    w->ptGE_Click(sound::eqMenuIndexOfOption(1));  // Rock
    p.btgEQ_Click();
    EXPECT_EQ(p.frmGELoaded(), nullptr);  // closed is unloaded
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p.sound.eqGains(), (EqGains{60, 40, 20, 0, -20, -20, 0, 20, 40, 60}));
    p.btgEQ_Click();
    ASSERT_NE(p.frmGELoaded(), nullptr);
    EXPECT_EQ(sliders(*p.frmGELoaded()), negated(p.sound.eqGains()));
    EXPECT_TRUE(p.frmGELoaded()->chkUse->isChecked());
}

// Closed and opened again before the closed window is gone (no event loop in
// between): the window shown is a new one that stays.
TEST_F(EqualizerTest, ReopeningAtOnceShowsAWindowThatStays) {
    auto& p = startWith("EQUse=1\n");
    p.btgEQ_Click();
    QPointer<sound::frmGE> first = p.frmGELoaded();
    ASSERT_TRUE(first && first->isVisible());
    p.btgEQ_Click();
    p.btgEQ_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(p.frmGELoaded(), nullptr);
    EXPECT_TRUE(p.frmGELoaded()->isVisible());
}

TEST_F(EqualizerTest, EscapeClosesEnterIsOkAndBothAreOffWithShortcutsOff) {
    const struct {
        const char* shortcutsOff;
        Qt::Key key;
        bool closes;
    } cases[] = {{"0", Qt::Key_Escape, true},
                 {"0", Qt::Key_Return, true},
                 {"0", Qt::Key_Enter, true},
                 {"1", Qt::Key_Escape, false},
                 {"1", Qt::Key_Return, false}};
    auto& p = startWith("EQUse=0\n");
    for (const auto& c : cases) {
        p.settings.st.TxtShoutCut = c.shortcutsOff;
        p.btgEQ_Click();
        sound::frmGE* w = p.frmGELoaded();
        ASSERT_TRUE(w && w->isVisible());
        // The window sees the key first, whichever control has the focus.
        QTest::keyClick(w->vsGraphic[2], c.key);
        EXPECT_EQ(p.frmGELoaded() == nullptr, c.closes) << c.shortcutsOff << " " << c.key;
        if (p.frmGELoaded()) p.frmGELoaded()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "OK" (the command line's "/eqd") with the equalizer off closes without
    // touching the engine.
    p.btgEQ_Click();
    ASSERT_NE(p.frmGELoaded(), nullptr);
    const int before = sends;
    p.CommandLineSplit({QStringLiteral("/eqd")});
    EXPECT_EQ(p.frmGELoaded(), nullptr);
    EXPECT_EQ(sends, before);
}

TEST_F(EqualizerTest, BarsAndTheSwitchAreSavedAtExit) {
    auto& p = startWith("EQUse=0\n");
    p.CommandLineSplit({QStringLiteral("/eq6")});
    p.end_Click();
    const QString ini = iniText();
    EXPECT_TRUE(ini.contains("EQUse=1\n"));
    const EqGains bars = negated({-128, 0, 0, 0, 0, 0, -128, -128, -128, -128});
    for (int i = 0; i < sound::kEqBands; ++i)
        EXPECT_TRUE(ini.contains(QStringLiteral("EQ%1=%2\n").arg(i).arg(bars[std::size_t(i)]))) << i;
}

// What the engine renders: a mix of 60 Hz, 100 Hz, 1 kHz and 10 kHz, flat and
// with "Telephone", on the untimed null output.
TEST_F(EqualizerTest, TelephoneCutsBassAndTrebleAgainstTheMiddle) {
    auto& p = startWith("EQUse=1\n");
    const QString mix = dir.filePath("mix.wav");
    ASSERT_TRUE(writeToneWav(mix, {{60, 0.15}, {100, 0.15}, {1000, 0.15}, {10000, 0.15}}, 3));
    engine::setOutputMode(engine::OutputMode::NullUntimed);
    engine::setCaptureEnabled(true);
    auto render = [&] {
        engine::takeCapturedAudio();
        OpenInfo info{};
        EXPECT_NE(vbmp3_open(mix.toUtf8().constData(), &info) & 0xFFFF, 0);
        vbmp3_play();
        EXPECT_TRUE(waitFor([] { return vbmp3_getState(nullptr) == 0; }, 30000));
        const engine::CapturedAudio a = engine::takeCapturedAudio();
        std::vector<float> left;
        for (std::size_t i = 0; a.channels > 0 && i < a.samples.size(); i += std::size_t(a.channels))
            left.push_back(a.samples[i]);
        // Skip the first half second: the equalizer is in force from there.
        if (left.size() > 22050) left.erase(left.begin(), left.begin() + 22050);
        struct Levels {
            double deep, bass, mid, treble;
        };
        return Levels{tonePeakDb(left, a.rate, 60), tonePeakDb(left, a.rate, 100), tonePeakDb(left, a.rate, 1000),
                      tonePeakDb(left, a.rate, 10000)};
    };
    p.sound.applyEqPattern(sound::eqMenuIndexOfOption(0));
    const auto flat = render();
    p.sound.applyEqPattern(sound::eqMenuIndexOfOption(6));
    const auto phone = render();
    engine::setCaptureEnabled(false);

    // Each tone's change against the 1 kHz tone's.
    const double deepDrop = (flat.deep - flat.mid) - (phone.deep - phone.mid);
    const double bassDrop = (flat.bass - flat.mid) - (phone.bass - phone.mid);
    const double trebleDrop = (flat.treble - flat.mid) - (phone.treble - phone.mid);
    std::printf("telephone against flat, relative to 1 kHz: 60 Hz -%.1f dB, 100 Hz -%.1f dB, 10 kHz -%.1f dB\n",
                deepDrop, bassDrop, trebleDrop);
    EXPECT_NEAR(flat.mid, 20 * std::log10(0.15), 1.0);
    EXPECT_NEAR(phone.mid, flat.mid, 1.5);  // the middle stays
    EXPECT_GT(deepDrop, 8.0);               // the 60 Hz band itself is cut by 12 dB
    EXPECT_GT(bassDrop, 2.5);               // 100 Hz lies between the cut 60 Hz and the flat 170 Hz band
    EXPECT_GT(trebleDrop, 9.0);             // 6 kHz and up are all cut by 12 dB
}

}  // namespace
}  // namespace kova::test
