/*
 * Checks that a window timer ticks while Qt events are processed and falls silent once stopped,
 * and that starting one on a plain std::thread throws an Error.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/Wait.h"
#include "platform/files/Error.h"
#include "platform/toolkit/WindowTimer.h"

namespace {

TEST(WindowTimer, TicksThroughTheMessageLoopUntilStopped)
{
    auto timer = createWindowTimer();
    int ticks = 0;
    timer->OnTimer = [&] { ++ticks; };
    timer->start(5);
    EXPECT_TRUE(timer->active());
    EXPECT_TRUE(waitFor([&] { return ticks >= 2; }));
    timer->stop();
    EXPECT_FALSE(timer->active());
    const int stoppedAt = ticks;
    // Delivers whatever is still queued, so a tick left over from before stop() would raise the
    // count.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_EQ(ticks, stoppedAt);
}

// A thread without a message loop has no timers to give.
TEST(WindowTimer, RefusalIsNotEnoughTimers)
{
    std::string error;
    // join() ends the thread before error is read, so the string needs no lock.
    std::thread([&] {
        auto timer = createWindowTimer();
        try {
            timer->start(100);
        } catch (const Error& e) {
            error = e.what();
        }
    }).join();
    EXPECT_EQ(error, "Not enough timers available");
}

}  // namespace
