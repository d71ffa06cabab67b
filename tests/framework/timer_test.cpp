#include <gtest/gtest.h>

#include <windows.h>

#include "Timer.h"

// Each case runs in a process of its own, so each sees the timer as the
// program does at start: stopped, with no base.

namespace {

TEST(Timer, FirstStartMakesApplicationTimeBeginAtZero) {
    EXPECT_EQ(0.0f, QueryTimer(TimerCommand::Start));
    EXPECT_LT(QueryTimer(TimerCommand::TimeSinceReset), 0.05f);
    EXPECT_GE(QueryTimer(TimerCommand::TimeSinceReset), 0.0f);
}

TEST(Timer, StoppedIntervalIsCutOutOfApplicationTime) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double atStop = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    Sleep(120);
    QueryTimer(TimerCommand::Start);
    const double afterStart = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    EXPECT_GE(afterStart, atStop);
    EXPECT_LT(afterStart - atStop, 0.1) << "the 120 ms spent stopped must not count";
}

TEST(Timer, SecondStopIsMeasuredFromTheFirst) {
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

TEST(Timer, StoppedTimerAdvancesInTenthsOfASecond) {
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

TEST(Timer, ElapsedTimeBetweenQuickCallsIsSmall) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::TimeSinceLastCall);
    EXPECT_LT(QueryTimer(TimerCommand::TimeSinceLastCall), 0.05f);
}

TEST(Timer, AbsoluteTimeRunsWhileStopped) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double before = QueryTimerPrecise(TimerCommand::AbsoluteTime);
    Sleep(30);
    EXPECT_GT(QueryTimerPrecise(TimerCommand::AbsoluteTime), before + 0.02);
}

TEST(Timer, ResetRestartsApplicationTimeAndRunsTheTimer) {
    QueryTimer(TimerCommand::Start);
    Sleep(30);
    EXPECT_EQ(0.0f, QueryTimer(TimerCommand::Reset));
    EXPECT_LT(QueryTimer(TimerCommand::TimeSinceReset), 0.02f);
    Sleep(30);
    EXPECT_GT(QueryTimer(TimerCommand::TimeSinceReset), 0.02f) << "the timer runs after a reset";
}

TEST(Timer, UnknownCommandAnswersMinusOneAndChangesNothing) {
    QueryTimer(TimerCommand::Start);
    QueryTimer(TimerCommand::Stop);
    const double frozen = QueryTimerPrecise(TimerCommand::TimeSinceReset);
    EXPECT_EQ(-1.0f, QueryTimer(static_cast<TimerCommand>(7)));
    EXPECT_EQ(-1.0f, QueryTimer(static_cast<TimerCommand>(-1)));
    EXPECT_DOUBLE_EQ(frozen, QueryTimerPrecise(TimerCommand::TimeSinceReset));
}

TEST(Timer, LongRunningClockKeepsMillisecondFractions) {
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
