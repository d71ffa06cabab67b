#include "Timer.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

struct TimerState {
    bool initialised = false;
    bool counterAvailable = false;
    LONGLONG ticksPerSecond = 0;
    bool stopped = true;
    LONGLONG counterBase = 0;
    LONGLONG counterLastElapsed = 0;
    LONGLONG counterStop = 0;
    double clockBase = 0.0;
    double clockLastElapsed = 0.0;
    double clockStop = 0.0;
};

TimerState timer;

void ChooseClockSource() {
    if (timer.initialised) return;
    timer.initialised = true;
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        timer.counterAvailable = true;
        timer.ticksPerSecond = frequency.QuadPart;
    }
}

LONGLONG ReadCounter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double ReadClock() { return timeGetTime() * 0.001; }

double CounterCommand(TimerCommand command) {
    const bool useStopTime =
        timer.counterStop != 0 && command != TimerCommand::Start && command != TimerCommand::AbsoluteTime;
    const LONGLONG current = useStopTime ? timer.counterStop : ReadCounter();
    const double frequency = static_cast<double>(timer.ticksPerSecond);
    switch (command) {
    case TimerCommand::TimeSinceLastCall: {
        const double elapsed = static_cast<double>(current - timer.counterLastElapsed) / frequency;
        timer.counterLastElapsed = current;
        return elapsed;
    }
    case TimerCommand::TimeSinceReset:
        return static_cast<double>(current - timer.counterBase) / frequency;
    case TimerCommand::Reset:
        timer.counterBase = current;
        timer.counterLastElapsed = current;
        timer.counterStop = 0;
        timer.stopped = false;
        return 0.0;
    case TimerCommand::Start:
        if (timer.stopped) timer.counterBase += current - timer.counterStop;
        timer.counterStop = 0;
        timer.counterLastElapsed = current;
        timer.stopped = false;
        return 0.0;
    case TimerCommand::Stop:
        if (!timer.stopped) {
            timer.counterStop = current;
            timer.counterLastElapsed = current;
            timer.stopped = true;
        }
        return 0.0;
    case TimerCommand::Advance:
        timer.counterStop += timer.ticksPerSecond / 10;
        return 0.0;
    case TimerCommand::AbsoluteTime:
        return static_cast<double>(current) / frequency;
    }
    return -1.0;
}

double ClockCommand(TimerCommand command) {
    const bool useStopTime =
        timer.clockStop != 0.0 && command != TimerCommand::Start && command != TimerCommand::AbsoluteTime;
    const double current = useStopTime ? timer.clockStop : ReadClock();
    switch (command) {
    case TimerCommand::TimeSinceLastCall: {
        const double elapsed = current - timer.clockLastElapsed;
        timer.clockLastElapsed = current;
        return elapsed;
    }
    case TimerCommand::TimeSinceReset:
        return current - timer.clockBase;
    case TimerCommand::Reset:
        timer.clockBase = current;
        timer.clockLastElapsed = current;
        timer.clockStop = 0.0;
        timer.stopped = false;
        return 0.0;
    case TimerCommand::Start:
        if (timer.stopped) timer.clockBase += current - timer.clockStop;
        timer.clockStop = 0.0;
        timer.clockLastElapsed = current;
        timer.stopped = false;
        return 0.0;
    case TimerCommand::Stop:
        if (!timer.stopped) {
            timer.clockStop = current;
            timer.clockLastElapsed = current;
            timer.stopped = true;
        }
        return 0.0;
    case TimerCommand::Advance:
        timer.clockStop += static_cast<double>(0.1f);
        return 0.0;
    case TimerCommand::AbsoluteTime:
        return current;
    }
    return -1.0;
}

}  // namespace

double QueryTimerPrecise(TimerCommand command) {
    ChooseClockSource();
    if (static_cast<int>(command) < 0 || static_cast<int>(command) > 6) return -1.0;
    return timer.counterAvailable ? CounterCommand(command) : ClockCommand(command);
}

float QueryTimer(TimerCommand command) { return static_cast<float>(QueryTimerPrecise(command)); }
