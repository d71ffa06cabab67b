// Answers every message box the code under test shows, and remembers what each said.
#pragma once
#include <string>
#include <vector>

#include "automation/automation.h"

struct SeenBox {
    std::string caption;
    std::string text;
};

class BoxWatcher {
public:
    // Construction runs a script whose single step records the topmost message box's caption and
    // text and presses OK.
    BoxWatcher() {
        using namespace plat::automation;
        // The failure handler does nothing, so script failures are not reported.
        setFailureHandler([](const std::string&) {});
        // Boxes are appended through a pointer to this watcher's own member.
        std::vector<SeenBox>* seen = &boxes;
        Step step;
        step.description = "answer every box";
        step.timeoutMs = 600000;
        step.run = [seen](std::string*) {
            HWND box = topMessageBox();
            if (box != nullptr) {
                seen->push_back({messageBoxCaption(box), messageBoxText(box)});
                answerMessageBox(box, "OK");
            }
            // Again asks for the step to run again, so boxes shown later are answered too, within
            // the 600000 ms timeout.
            return StepResult::Again;
        };
        runScript({step});
    }

    std::vector<SeenBox> boxes;
};
