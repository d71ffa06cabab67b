// Runs a script's steps at the idle points of the program's message loops.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "automation/automation.h"
#include "user/message_queue.h"

namespace plat::automation {

namespace {

using Clock = std::chrono::steady_clock;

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
};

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

// One idle point: the current step runs once.
user::IdleResult onIdle() {
    Runner& r = runner();
    if (!r.running || r.inStep) return {};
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
        if (r.next >= r.steps.size()) r.running = false;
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
    r.running = !r.steps.empty();
    if (!r.hook) r.hook = user::queue().addIdleHook(onIdle);
}

bool scriptRunning() { return runner().running; }
bool scriptFinished() { return !runner().running && runner().failure.empty() && runner().next >= runner().steps.size(); }
std::string scriptFailure() { return runner().failure; }
void setFailureHandler(std::function<void(const std::string&)> handler) { runner().onFailure = std::move(handler); }

}  // namespace plat::automation
