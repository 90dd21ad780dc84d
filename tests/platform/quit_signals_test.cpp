/*
 * Tests QuitSignals, which turns each signal in its kSignals list into a quitRequested emission,
 * using the event loop that main's QCoreApplication provides. Only one instance at a time installs
 * handlers, and destroying it puts back the dispositions that were there before.
 */
#include "platform/quit_signals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

using kova::platform::QuitSignals;

namespace {

constexpr int kWaitMs = 5000;

TEST(QuitSignals, EachQuitSignalRaisedInProcessBecomesQuitRequested) {
    QuitSignals quit;
    ASSERT_TRUE(quit.isActive());
    QSignalSpy spy(&quit, &QuitSignals::quitRequested);
    for (int signalNumber : QuitSignals::kSignals) {
        SCOPED_TRACE(signalNumber);
        spy.clear();
        ASSERT_EQ(std::raise(signalNumber), 0);
        // The emission may already be recorded when raise returns, or it may arrive later through
        // the event loop, so the spy waits only while nothing has been counted; exactly one
        // emission per raise is expected.
        ASSERT_TRUE(spy.count() > 0 || spy.wait(kWaitMs));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(quit.lastSignal(), signalNumber);
    }
}

TEST(QuitSignals, OnlyOneInstanceIsActiveAtATime) {
    auto first = std::make_unique<QuitSignals>();
    EXPECT_TRUE(first->isActive());
    QuitSignals second;
    EXPECT_FALSE(second.isActive());
    // Once the active instance is destroyed, a newly made one becomes active.
    first.reset();
    QuitSignals third;
    EXPECT_TRUE(third.isActive());
}

TEST(QuitSignals, DestructorRestoresThePreviousHandlers) {
    // Ignoring is a previous disposition that is harmless if a signal slips through.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The dispositions in place before the test are saved here and reinstalled at the end, so the
    // test leaves the process as it found it.
    struct sigaction original[QuitSignals::kSignals.size()];
    for (size_t i = 0; i < QuitSignals::kSignals.size(); ++i)
        ASSERT_EQ(::sigaction(QuitSignals::kSignals[i], &ignore, &original[i]), 0);

    {
        QuitSignals quit;
        ASSERT_TRUE(quit.isActive());
        for (int signalNumber : QuitSignals::kSignals) {
            struct sigaction now = {};
            ::sigaction(signalNumber, nullptr, &now);
            EXPECT_NE(now.sa_handler, SIG_IGN) << signalNumber;
        }
    }
    for (size_t i = 0; i < QuitSignals::kSignals.size(); ++i) {
        struct sigaction now = {};
        ::sigaction(QuitSignals::kSignals[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << QuitSignals::kSignals[i];
        ::sigaction(QuitSignals::kSignals[i], &original[i], nullptr);
    }
}

}  // namespace
