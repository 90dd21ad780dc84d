// One engine per test process, on the null outputs with capture on.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "audio_helpers.h"

namespace kova::test {

// Names the cases of a table by their file (".mp3" becomes "_mp3").
struct FileNameParam {
    // Names each parameterised case. Every byte that is not a letter or digit becomes '_', because
    // gtest names allow only those, so "pcm8_22k_mono.wav" becomes "pcm8_22k_mono_wav". The cast
    // to unsigned char keeps isalnum defined for bytes above 127.
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.file;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
};

class EngineTest : public ::testing::Test {
protected:
    // Capture and the untimed null output are set once per suite, before vbmp3_init.
    static void SetUpTestSuite() {
        engine::setCaptureEnabled(true);
        engine::setOutputMode(engine::OutputMode::NullUntimed);
        ASSERT_EQ(vbmp3_init(), 1);
    }
    // Resetting both before and after means every test starts from the same settings, whatever the
    // previous test changed.
    void SetUp() override { resetEngine(); }
    void TearDown() override { resetEngine(); }

    // The callback is cleared first so that stop and close cannot call into the previous test's
    // log. Options are reset only after state 0 is reached, and the captured audio is drained
    // last.
    static void resetEngine() {
        vbmp3_setEventCallback(nullptr, nullptr);
        vbmp3_stop();
        vbmp3_close();
        waitForState(0);
        engine::setOutputMode(engine::OutputMode::NullUntimed);
        DecodeOption d{0, 0, 24000};
        vbmp3_setDecodeOption(&d);
        Vbmp3Option o{30, 20, 5, 0};
        vbmp3_setVbmp3Option(&o);
        vbmp3_setFrameReadFlag(0);
        vbmp3_quickSeek(0);
        vbmp3_setPitch(100);
        vbmp3_setStepPitch(1, 5);
        vbmp3_setEqualizer(nullptr);
        vbmp3_setFadeIn(0);
        vbmp3_setFadeOut(0);
        vbmp3_setVolume(100, 100);
        vbmp3_setSoftVolume(100, 100);
        vbmp3_setFftWindow(1);
        engine::takeCapturedAudio();
    }
};

}  // namespace kova::test
