// The frame timer shared by the whole program: one clock, stoppable, with
// the stopped intervals cut out of the application time.
#pragma once

enum class TimerCommand {
    Reset = 0,
    Start = 1,
    Stop = 2,
    Advance = 3,
    AbsoluteTime = 4,
    TimeSinceReset = 5,
    TimeSinceLastCall = 6,
};

// Seconds as float: 0.0 for the commands that only change state, -1.0 for an
// unknown command.
float QueryTimer(TimerCommand command);

// The same timer at full precision; callers that difference absolute times
// (frame statistics) use this so long uptimes do not swallow the fraction.
double QueryTimerPrecise(TimerCommand command);
