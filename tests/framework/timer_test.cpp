#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "Timer.h"

// The timer is one for the whole process and the cases share the process: each
// case first puts the timer where it needs it with the timer's own commands (a
// Reset leaves it running from an application time of zero), except the first
// Start of a process, which only a fresh process can show.

namespace {

class Timer : public ::testing::Test {
protected:
    void SetUp() override { QueryTimer(TimerCommand::Reset); }
};

// The case runs again in a process of its own (GoogleTest starts the test program
// anew for the threadsafe style), so the timer is as at the program's start:
// stopped, with no base.
TEST(TimerDeathTest, FirstStartOfAProcessMakesApplicationTimeBeginAtZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool started = QueryTimer(TimerCommand::Start) == 0.0f;
            const float applicationTime = QueryTimer(TimerCommand::TimeSinceReset);
            std::exit(started && applicationTime >= 0.0f && applicationTime < 0.05f ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Timer, StoppedIntervalIsCutOutOfApplicationTime) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double atStop = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    Sleep(120);
    QueryTimer(TimerCommand::Start);
    const double afterStart = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    EXPECT_GE(afterStart, atStop);
    EXPECT_LT(afterStart - atStop, 0.1) << "the 120 ms spent stopped must not count";
}

TEST_F(Timer, SecondStopIsMeasuredFromTheFirst) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double atFirstStop = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    Sleep(60);
    QueryTimer(TimerCommand::Stop);
    Sleep(60);
    EXPECT_DOUBLE_EQ(atFirstStop, QueryTimerPrecise(TimerCommand::TimeSinceReset));
    QueryTimer(TimerCommand::Start);
    EXPECT_LT(QueryTimerPrecise(TimerCommand::TimeSinceReset) - atFirstStop, 0.1);
}

TEST_F(Timer, StoppedTimerAdvancesInTenthsOfASecond) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double frozen = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    EXPECT_DOUBLE_EQ(frozen, QueryTimerPrecise(TimerCommand::TimeSinceReset)) << "stopped time does not move";
    QueryTimer(TimerCommand::TimeSinceLastCall);

    EXPECT_EQ(0.0f, QueryTimer(TimerCommand::Advance));
    EXPECT_NEAR(frozen + 0.1, QueryTimerPrecise(TimerCommand::TimeSinceReset), 1e-6);
    EXPECT_NEAR(0.1, QueryTimerPrecise(TimerCommand::TimeSinceLastCall), 1e-6);
    EXPECT_EQ(0.0, QueryTimerPrecise(TimerCommand::TimeSinceLastCall));

    QueryTimer(TimerCommand::Advance);
    EXPECT_NEAR(frozen + 0.2, QueryTimerPrecise(TimerCommand::TimeSinceReset), 1e-6);
}

TEST_F(Timer, ElapsedTimeBetweenQuickCallsIsSmall) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::TimeSinceLastCall);
    EXPECT_LT(QueryTimer(TimerCommand::TimeSinceLastCall), 0.05f);
}

TEST_F(Timer, AbsoluteTimeRunsWhileStopped) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double before = QueryTimerPrecise(TimerCommand::AbsoluteTime);
    Sleep(30);
    EXPECT_GT(QueryTimerPrecise(TimerCommand::AbsoluteTime), before + 0.02);
}

TEST_F(Timer, ResetRestartsApplicationTimeAndRunsTheTimer) {
    QueryTimer(TimerCommand::Start);
    Sleep(30);
    EXPECT_EQ(0.0f, QueryTimer(TimerCommand::Reset));
    EXPECT_LT(QueryTimer(TimerCommand::TimeSinceReset), 0.02f);
    Sleep(30);
    EXPECT_GT(QueryTimer(TimerCommand::TimeSinceReset), 0.02f) << "the timer runs after a reset";
}

TEST_F(Timer, UnknownCommandAnswersMinusOneAndChangesNothing) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double frozen = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    EXPECT_EQ(-1.0f, QueryTimer(static_cast<TimerCommand>(7)));
    EXPECT_EQ(-1.0f, QueryTimer(static_cast<TimerCommand>(-1)));
    EXPECT_DOUBLE_EQ(frozen, QueryTimerPrecise(TimerCommand::TimeSinceReset));
}

TEST_F(Timer, LongRunningClockKeepsMillisecondFractions) {
    // The float the hooks receive loses the fraction on a long-running clock;
    // the precise value keeps it.
    QueryTimer(TimerCommand::Start);
    const double first = QueryTimerPrecise(TimerCommand::AbsoluteTime);
    Sleep(2);
    const double second = QueryTimerPrecise(TimerCommand::AbsoluteTime);
    EXPECT_GT(second - first, 0.0015);
    EXPECT_LT(second - first, 0.5);
}

}  // namespace
