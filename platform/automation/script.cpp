// Runs a script's steps at the idle points of the program's message loops.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "automation/automation.h"
#include "automation/frame_clock.h"
#include "user/message_queue.h"

namespace plat::automation {

namespace {

using Clock = std::chrono::steady_clock;

// Where a finished step stands while its time is taken: the program handles what the
// step started, comes to an idle point, and shows the frame it draws there.
enum class Settling { None, Handling, Drawing };

struct Runner {
    std::vector<Step> steps;
    size_t next = 0;
    bool running = false;
    bool inStep = false;
    bool stepStarted = false;
    Clock::time_point stepStart;
    std::string failure;
    int hook = 0;
    std::function<void(const std::string&)> onFailure;
    // Step times, when asked for: the finished step waits here before the next one starts.
    FILE* times = nullptr;
    Clock::time_point scriptStart, idleAt;
    Settling settling = Settling::None;
    unsigned long framesAtDone = 0;
};

struct FrameClock {
    unsigned long shown = 0;
    Clock::time_point lastShown;
};

FrameClock& frames() {
    static FrameClock clock;
    return clock;
}

Runner& runner() {
    static Runner r;
    return r;
}

void defaultFailure(const std::string& message) {
    fprintf(stderr, "automation: %s\n", message.c_str());
    fflush(stderr);
    std::_Exit(3);
}

void fail(const std::string& message) {
    Runner& r = runner();
    r.failure = message;
    r.running = false;
    if (r.onFailure)
        r.onFailure(message);
    else
        defaultFailure(message);
}

double msSinceStart(Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - runner().scriptStart).count();
}

void writeStepTime(const Step& step, Clock::time_point end) {
    Runner& r = runner();
    fprintf(r.times, "%.3f %.3f %s\n", msSinceStart(r.stepStart), msSinceStart(end), step.description.c_str());
    fflush(r.times);
}

// A finished step's time ends with the first frame shown after an idle point at which
// everything the step started was handled (or at that idle point when no frame follows).
// True while the step is still settling.
bool settle(Runner& r) {
    const FrameClock& f = frames();
    switch (r.settling) {
    case Settling::None: return false;
    case Settling::Handling:
        // A frame shown since the step ended came after all it started: nothing was left to take.
        if (f.shown != r.framesAtDone) break;
        r.idleAt = Clock::now();
        r.framesAtDone = f.shown;
        r.settling = Settling::Drawing;
        return true;
    case Settling::Drawing: break;
    }
    const bool drawn = f.shown != r.framesAtDone;
    writeStepTime(r.steps[r.next - 1], drawn ? f.lastShown : r.idleAt);
    r.settling = Settling::None;
    if (r.next >= r.steps.size()) r.running = false;
    return false;
}

// One idle point: the current step runs once.
user::IdleResult onIdle() {
    Runner& r = runner();
    if (!r.running || r.inStep) return {};
    if (settle(r)) return {false, 0};
    if (!r.running) return {};
    if (r.next >= r.steps.size()) {
        r.running = false;
        return {};
    }
    Step& step = r.steps[r.next];
    if (!r.stepStarted) {
        r.stepStarted = true;
        r.stepStart = Clock::now();
    }
    std::string error;
    r.inStep = true;
    StepResult result = step.run(&error);
    r.inStep = false;
    switch (result) {
    case StepResult::Done:
        ++r.next;
        r.stepStarted = false;
        if (r.times) {
            r.settling = Settling::Handling;
            r.framesAtDone = frames().shown;
        } else if (r.next >= r.steps.size()) {
            r.running = false;
        }
        return {true, -1};
    case StepResult::Failed:
        fail(step.description + ": " + (error.empty() ? "failed" : error));
        return {true, -1};
    case StepResult::Again: {
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - r.stepStart).count();
        if (waited > step.timeoutMs) {
            fail(step.description + ": still not done after " + std::to_string(step.timeoutMs) + " ms" +
                 (error.empty() ? "" : " (" + error + ")"));
            return {true, -1};
        }
        return {false, 10};
    }
    }
    return {};
}

}  // namespace

void runScript(std::vector<Step> steps) {
    Runner& r = runner();
    r.steps = std::move(steps);
    r.next = 0;
    r.failure.clear();
    r.stepStarted = false;
    r.settling = Settling::None;
    r.scriptStart = Clock::now();
    r.running = !r.steps.empty();
    if (!r.hook) r.hook = user::queue().addIdleHook(onIdle);
}

bool scriptRunning() { return runner().running; }
// The last step's time may still be settling: the steps themselves are done.
bool scriptFinished() { return runner().failure.empty() && runner().next >= runner().steps.size(); }
std::string scriptFailure() { return runner().failure; }
bool recordStepTimes(const std::string& path) {
    Runner& r = runner();
    if (r.times) fclose(r.times);
    r.times = path.empty() ? nullptr : fopen(path.c_str(), "w");
    return path.empty() || r.times;
}

void noteFrameShown() {
    ++frames().shown;
    frames().lastShown = Clock::now();
}

void setFailureHandler(std::function<void(const std::string&)> handler) { runner().onFailure = std::move(handler); }

}  // namespace plat::automation
