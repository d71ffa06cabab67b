#include "Timer.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

// One clock source: the high-resolution counter in ticks, or the multimedia
// clock in seconds when there is no counter. A stop time of zero means running.
template <typename Tick>
struct Clock {
    Tick base{};
    Tick lastElapsed{};
    Tick stop{};
};

struct CounterSource {
    using Tick = LONGLONG;
    LONGLONG ticksPerSecond = 0;
    Tick Now() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }
    double Seconds(Tick ticks) const { return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond); }
    Tick Tenth() const { return ticksPerSecond / 10; }
};

struct ClockSource {
    using Tick = double;
    Tick Now() const { return timeGetTime() * 0.001; }
    double Seconds(Tick seconds) const { return seconds; }
    Tick Tenth() const { return static_cast<double>(0.1f); }
};

struct TimerState {
    bool initialised = false;
    bool counterAvailable = false;
    bool stopped = true;
    CounterSource counterSource;
    ClockSource clockSource;
    Clock<LONGLONG> counter;
    Clock<double> clock;
};

TimerState timer;

void ChooseClockSource() {
    if (timer.initialised) return;
    timer.initialised = true;
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        timer.counterAvailable = true;
        timer.counterSource.ticksPerSecond = frequency.QuadPart;
    }
}

template <typename Source>
double RunCommand(const Source& source, Clock<typename Source::Tick>& clock, TimerCommand command) {
    using Tick = typename Source::Tick;
    const bool useStopTime =
        clock.stop != Tick{} && command != TimerCommand::Start && command != TimerCommand::AbsoluteTime;
    const Tick current = useStopTime ? clock.stop : source.Now();
    switch (command) {
    case TimerCommand::TimeSinceLastCall: {
        const double elapsed = source.Seconds(current - clock.lastElapsed);
        clock.lastElapsed = current;
        return elapsed;
    }
    case TimerCommand::TimeSinceReset:
        return source.Seconds(current - clock.base);
    case TimerCommand::Reset:
        clock.base = current;
        clock.lastElapsed = current;
        clock.stop = Tick{};
        timer.stopped = false;
        return 0.0;
    case TimerCommand::Start:
        if (timer.stopped) clock.base += current - clock.stop;
        clock.stop = Tick{};
        clock.lastElapsed = current;
        timer.stopped = false;
        return 0.0;
    case TimerCommand::Stop:
        if (!timer.stopped) {
            clock.stop = current;
            clock.lastElapsed = current;
            timer.stopped = true;
        }
        return 0.0;
    case TimerCommand::Advance:
        clock.stop += source.Tenth();
        return 0.0;
    case TimerCommand::AbsoluteTime:
        return source.Seconds(current);
    }
    return -1.0;
}

}  // namespace

double QueryTimerPrecise(TimerCommand command) {
    ChooseClockSource();
    if (static_cast<int>(command) < 0 || static_cast<int>(command) > 6) return -1.0;
    return timer.counterAvailable ? RunCommand(timer.counterSource, timer.counter, command)
                                  : RunCommand(timer.clockSource, timer.clock, command);
}

float QueryTimer(TimerCommand command) { return static_cast<float>(QueryTimerPrecise(command)); }
