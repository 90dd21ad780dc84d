// The about window's texts and the logo's wave, without windows.
#include <gtest/gtest.h>

#include "tools/about_text.h"

namespace kova::tools {
namespace {

TEST(AboutText, EngineVersionInItsShortestForm) {
    const struct {
        int version;
        const char* text;
    } cases[] = {{250, "[VBMP3 Ver.2.5]"}, {300, "[VBMP3 Ver.3]"}, {213, "[VBMP3 Ver.2.13]"}, {5, "[VBMP3 Ver.0.05]"}};
    for (const auto& c : cases) EXPECT_EQ(engineVersionLabel(c.version).toStdString(), c.text);
}

TEST(AboutText, LogoRowsWaveAndSettle) {
    const struct {
        int row, step, x;
    } cases[] = {
        {0, 0, 70},   // sin 0
        {9, 0, 30},   // odd rows swing the other way: -90 degrees
        {8, 1, 110},  // 70 + 39.5 = 109.5: the half goes to the even 110
        {6, 3, 108},  // 70 + 38.5 = 108.5: the half goes to the even 108
        {3, 6, 33},   // -90 degrees, amplitude 37
    };
    for (const auto& c : cases) EXPECT_EQ(logoRowX(c.row, c.step), c.x) << c.row << "," << c.step;
    for (int row = 0; row < kLogoRows; ++row) EXPECT_NEAR(logoRowX(row, kLogoSteps - 1), 70, 1) << row;
}

}  // namespace
}  // namespace kova::tools
