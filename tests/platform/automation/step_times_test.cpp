// Step times: each step timed from its first try to the frame shown once the program is
// idle again, and the next step held until then.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "automation/frame_clock.h"

using namespace plat::automation;

namespace {

struct TimedLine {
    double issued, idle;
    std::string what;
};

std::vector<TimedLine> readTimes(const std::string& path) {
    std::vector<TimedLine> lines;
    std::ifstream in(path);
    TimedLine line;
    while (in >> line.issued >> line.idle && std::getline(in, line.what)) lines.push_back(line);
    return lines;
}

// A program's loop with a window: messages first, a frame at every idle point (or none).
class StepTimes : public ::testing::Test {
protected:
    void SetUp() override {
        path = ::testing::TempDir() + "step_times.txt";
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_USER) ++handled;
            return DefWindowProcA(hwnd, message, wParam, lParam);
        };
        windowClass.lpszClassName = "StepTimesWindow";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "StepTimesWindow", "timed", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        handled = 0;
        setFailureHandler([this](const std::string& why) { failure = why; });
        ASSERT_TRUE(recordStepTimes(path));
    }
    void TearDown() override {
        recordStepTimes("");
        DestroyWindow(window);
        std::remove(path.c_str());
    }
    // Runs the loop until the script has written every step's time (or gives up).
    void loop(bool framesWhenIdle) {
        MSG message;
        for (int turn = 0; turn < 1000 && scriptRunning(); ++turn) {
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            } else if (framesWhenIdle) {
                framesAtIdle.push_back(handled);
                noteFrameShown();
            }
        }
    }
    // A step that posts a message for the window to handle, noting what was handled before it.
    Step posting(const std::string& name) {
        return Step{name, [this](std::string*) {
                        handledAtStart.push_back(handled);
                        PostMessageA(window, WM_USER, 0, 0);
                        return StepResult::Done;
                    }};
    }

    static int handled;
    std::string path, failure;
    HWND window = nullptr;
    std::vector<int> handledAtStart, framesAtIdle;
};

int StepTimes::handled = 0;

TEST_F(StepTimes, EachStepWaitsForTheFrameAfterWhatItStartedIsHandled) {
    runScript({posting("first"), posting("second"), posting("third")});
    loop(true);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(scriptFinished());
    // Every step began after the message of the one before was handled and a frame shown.
    EXPECT_EQ(handledAtStart, (std::vector<int>{0, 1, 2}));
    ASSERT_FALSE(framesAtIdle.empty());
    EXPECT_EQ(framesAtIdle.front(), 1) << "no frame is taken before the first step's message is handled";
    const std::vector<TimedLine> lines = readTimes(path);
    ASSERT_EQ(lines.size(), 3u);
    const char* names[] = {" first", " second", " third"};
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].what, names[k]);
        EXPECT_LE(lines[k].issued, lines[k].idle);
        if (k > 0) {
            EXPECT_LE(lines[k - 1].idle, lines[k].issued) << "the steps' times do not overlap";
        }
    }
}

TEST_F(StepTimes, WithoutFramesATimeEndsWhenTheProgramIsIdle) {
    runScript({posting("alone"), posting("next")});
    loop(false);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(handledAtStart, (std::vector<int>{0, 1}));
    const std::vector<TimedLine> lines = readTimes(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].what, " alone");
    EXPECT_LE(lines[0].idle, lines[1].issued);
}

}  // namespace
