/*
 * Checks clsMemInfo's used-memory percentage in three ways: from /proc/meminfo-style text through
 * the static useRatioFromText, from a file read by an instance's UseRatio, and against the live
 * system. Every malformed, empty or unreadable input is expected to give 0.
 */
#include "platform/mem_info.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using kova::platform::clsMemInfo;

namespace {

// The used share is (MemTotal − available) / MemTotal rounded to the nearest percent. For example,
// 250 of 1000 kB available gives 75, 505 gives 49.5 and rounds to 50, and more available than
// total gives 0.
TEST(MemInfo, UseRatioFromText) {
    // Without MemAvailable, the cases expect MemFree + Buffers + Cached to count as available,
    // leaving out SwapCached: 100 + 50 + 250 = 400 of 1000 kB gives 60.
    struct Case {
        const char* what;
        std::string text;
        int expected;
    } cases[] = {
        {"quarter free", "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 250 kB\n", 75},
        {"49.5 % rounds up", "MemTotal: 1000 kB\nMemAvailable: 505 kB\n", 50},
        {"49.4 % rounds down", "MemTotal: 1000 kB\nMemAvailable: 506 kB\n", 49},
        {"nothing available", "MemTotal: 1000 kB\nMemAvailable: 0 kB\n", 100},
        {"all available", "MemTotal: 1000 kB\nMemAvailable: 1000 kB\n", 0},
        {"more available than total", "MemTotal: 1000 kB\nMemAvailable: 2000 kB\n", 0},
        {"old kernel without MemAvailable",
         "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\nSwapCached: 999 kB\n", 60},
        {"SwapCached is not Cached", "MemTotal: 1000 kB\nMemFree: 100 kB\nSwapCached: 900 kB\n", 90},
        {"real layout", "MemTotal:       16318480 kB\nMemFree:         1234567 kB\nMemAvailable:    8159240 kB\n", 50},
        {"no MemTotal", "MemFree: 10 kB\nMemAvailable: 5 kB\n", 0},
        {"zero total", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", 0},
        {"no number", "MemTotal: kB\nMemAvailable: 5 kB\n", 0},
        {"garbage", "\x01\x02 not a meminfo file", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(clsMemInfo::useRatioFromText(c.text), c.expected) << c.what;
}

TEST(MemInfo, ReadsAFileAndIsZeroWhenUnreadable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("meminfo").toStdString();
    { std::ofstream(path) << "MemTotal: 2000 kB\nMemAvailable: 500 kB\n"; }
    clsMemInfo fromFile(path);
    EXPECT_EQ(fromFile.UseRatio(), 75);
    EXPECT_EQ(fromFile.UseRatio(), 75);  // second read through the kept descriptor

    clsMemInfo missing(dir.filePath("absent").toStdString());
    EXPECT_EQ(missing.UseRatio(), 0);
}

TEST(MemInfo, SystemValueIsPlausible) {
    clsMemInfo info;
    const int ratio = info.UseRatio();
    std::ifstream file("/proc/meminfo");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    // The reference is a separate read of the same file, so memory use can change between the two
    // reads; a margin of 5 percent is allowed, and every repeated read must stay within 0 to 100.
    const int reference = clsMemInfo::useRatioFromText(text.str());
    EXPECT_GE(ratio, 1);  // a running system uses some memory
    EXPECT_LE(ratio, 100);
    EXPECT_NEAR(ratio, reference, 5);
    for (int i = 0; i < 100; ++i) {
        const int again = info.UseRatio();
        ASSERT_GE(again, 0);
        ASSERT_LE(again, 100);
    }
}

}  // namespace
