// The controls' scenario commands: choosing menu items, answering dialogs and file pickers.
#include <gtest/gtest.h>

#include <commdlg.h>

#include <cstdio>
#include <fstream>

#include "automation/automation.h"
#include "message_recorder.h"
#include "ui_driver.h"

using testsupport::MessageRecorder;
namespace automation = plat::automation;

namespace {

class ScenarioCommands : public ::testing::Test {
protected:
    void SetUp() override {
        rec.registerClass("ScenarioFrame");
        frame = CreateWindowExA(0, "ScenarioFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 400, 300,
                                nullptr, LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(141)),
                                GetModuleHandleA(nullptr), nullptr);
        uidriver::pump();
        rec.clear();
        automation::setFailureHandler([this](const std::string& why) { failure = why; });
    }
    void TearDown() override { DestroyWindow(frame); }
    // Loads a scenario from text and starts it.
    bool start(const std::string& text, std::string* error) {
        std::string path = ::testing::TempDir() + "/controls.scenario";
        std::ofstream(path) << text;
        std::vector<automation::Step> steps;
        if (!automation::loadScenario(path, &steps, error)) return false;
        automation::runScript(std::move(steps));
        return true;
    }
    void runUntilDone() {
        for (int i = 0; i < 200 && automation::scriptRunning(); ++i) {
            uidriver::pump();
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
    }
    std::vector<UINT> commands() const {
        std::vector<UINT> out;
        for (auto& m : rec.log())
            if (m.hwnd == frame && m.message == WM_COMMAND) out.push_back(LOWORD(m.wParam));
        return out;
    }
    MessageRecorder rec;
    HWND frame = nullptr;
    std::string failure;
};

TEST_F(ScenarioCommands, MenuChoosesByTextsWithTheLoopMessages) {
    std::string error;
    ASSERT_TRUE(start("menu [class=ScenarioFrame] \"Options/Map Texture Coordinates to image...\"\n"
                      "menu [class=ScenarioFrame] \"File/Exit\"\n",
                      &error))
        << error;
    runUntilDone();
    EXPECT_TRUE(automation::scriptFinished()) << failure;
    EXPECT_EQ(commands(), (std::vector<UINT>{40052, 40006}));
    auto loop = rec.messagesTo(frame, {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP});
    EXPECT_EQ(loop.size(), 6u);
}

TEST_F(ScenarioCommands, MenuRefusesGreyedAndUnknownItems) {
    EnableMenuItem(GetMenu(frame), 40048, MF_BYCOMMAND | MF_GRAYED);
    std::string error;
    ASSERT_TRUE(start("menu [class=ScenarioFrame] \"File/Save\"\n", &error)) << error;
    runUntilDone();
    EXPECT_NE(failure.find("greyed"), std::string::npos) << failure;
    EXPECT_TRUE(commands().empty());
    failure.clear();
    ASSERT_TRUE(start("menu [class=ScenarioFrame] \"File/Print\"\n", &error)) << error;
    runUntilDone();
    EXPECT_NE(failure.find("Print"), std::string::npos) << failure;
    EXPECT_FALSE(start("menu onlyone\n", &error));
}

TEST_F(ScenarioCommands, FilePickersTakeQueuedAnswers) {
    std::string error;
    ASSERT_TRUE(start("answer-file \"/tmp/picked.bmp\"\nanswer-file cancel\n", &error)) << error;
    runUntilDone();
    char file[260] = "before";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_NOCHANGEDIR;
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(file, "/tmp/picked.bmp");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "/tmp/picked.bmp") << "the cancel leaves the buffer";
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

INT_PTR CALLBACK EndsWithId(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

TEST_F(ScenarioCommands, AnswerDialogPressesTheNamedButton) {
    std::string error;
    ASSERT_TRUE(start("answer-dialog \"Plane Select\" \"Cancel\"\n", &error)) << error;
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(148), frame, EndsWithId, 0);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(automation::scriptFinished()) << failure;
}

// A person cannot reach a disabled window, nor one inside it: every input step
// aimed at one fails, saying so, and the window gets nothing.
TEST_F(ScenarioCommands, InputStepsAimedAtADisabledWindowFailAndDeliverNothing) {
    HWND button = CreateWindowExA(0, "Button", "Inside", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, frame, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    SetFocus(frame);
    EnableWindow(frame, FALSE);
    uidriver::pump();
    rec.clear();
    const char* const frameSteps[] = {
        "menu [class=ScenarioFrame] \"File/Exit\"",
        "click [class=ScenarioFrame] 50 50",
        "double-click [class=ScenarioFrame] 50 50",
        "press [class=ScenarioFrame] 50 50",
        "release [class=ScenarioFrame] 50 50",
        "move [class=ScenarioFrame] 50 50",
        "drag [class=ScenarioFrame] 50 50 90 90 steps=2",
        "scroll [class=ScenarioFrame] 50 50 1",
        "resize [class=ScenarioFrame] 300 200",
        "focus [class=ScenarioFrame]",
        "close [class=ScenarioFrame]",
        "key escape",
        "type \"abc\"",
    };
    for (const char* line : frameSteps) {
        failure.clear();
        std::string error;
        ASSERT_TRUE(start(std::string(line) + "\n", &error)) << error;
        runUntilDone();
        EXPECT_NE(failure.find("window \"Frame\" (class ScenarioFrame) is disabled"), std::string::npos)
            << line << ": " << failure;
    }
    failure.clear();
    std::string error;
    ASSERT_TRUE(start("click [class=Button text=Inside] 5 5\n", &error)) << error;
    runUntilDone();
    EXPECT_NE(failure.find("the window \"Frame\" (class ScenarioFrame) it lies in is disabled"), std::string::npos)
        << failure;
    EXPECT_TRUE(rec.messagesTo(frame, {WM_COMMAND, WM_CLOSE, WM_LBUTTONDOWN, WM_MOUSEWHEEL, WM_KEYDOWN, WM_CHAR,
                                       WM_ENTERMENULOOP, WM_ENTERSIZEMOVE})
                    .empty());
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right - r.left, 400) << "no resize reached it";
    EnableWindow(frame, TRUE);
    DestroyWindow(button);
}

// While a box the frame owns is up, the frame's menu cannot be opened; the box
// itself still answers.
TEST_F(ScenarioCommands, TheMenuOfAFrameUnderAModalBoxCannotBeChosen) {
    automation::setFailureHandler([this](const std::string& why) {
        failure = why;
        automation::answerMessageBox(automation::topMessageBox(), "OK");
    });
    std::string error;
    ASSERT_TRUE(start("menu [class=ScenarioFrame] \"File/Save As\"\n", &error)) << error;
    EXPECT_EQ(MessageBoxA(frame, "xy", "caption", MB_OK), IDOK);
    uidriver::pump();
    EXPECT_NE(failure.find("is disabled"), std::string::npos) << failure;
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(IsWindowEnabled(frame));
}

}  // namespace
