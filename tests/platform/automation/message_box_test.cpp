// MessageBoxA as a person meets it: modal, answered by its buttons or keys,
// while the program's other windows keep painting.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "message_recorder.h"
#include "surface_grid.h"

using namespace plat::automation;
using testsupport::MessageRecorder;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFailureHandler([this](const std::string& why) {
            ADD_FAILURE() << why;
            // A box nothing answered would keep the test in its loop for good.
            if (topMessageBox()) {
                endedStuckBox = true;
                PostQuitMessage(0);
            }
        });
        rec.registerClass("Owner", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        owner = rec.createTop("Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
        pumpUntilIdle();
    }
    // Shows a box from inside the owner's own message handling, as the program does.
    int showBox(const char* text, UINT type, std::vector<Step> script) {
        int result = -1;
        rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (h == owner && m == WM_USER) {
                result = MessageBoxA(owner, text, "Question", type);
                return 0;
            }
            return std::nullopt;
        });
        script.push_back(boxAnswered());
        runScript(std::move(script));
        SendMessageA(owner, WM_USER, 0, 0);
        MSG msg;
        if (endedStuckBox) {
            PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            endedStuckBox = false;
        } else {
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
        return result;
    }
    // The steps before it answered the box, or the test fails saying so.
    static Step boxAnswered() {
        Step step{"the box was answered", [](std::string* error) {
                      if (!topMessageBox()) return StepResult::Done;
                      *error = "the box is still up";
                      return StepResult::Again;
                  }};
        step.timeoutMs = 3000;
        return step;
    }
    MessageRecorder rec;
    HWND owner = nullptr;
    bool endedStuckBox = false;
};

Step answer(const std::string& button, std::string* seenText = nullptr, bool* ownerDisabled = nullptr) {
    return Step{"answer " + button, [=](std::string* error) {
                    HWND box = topMessageBox();
                    if (!box) return StepResult::Again;
                    if (seenText) *seenText = messageBoxText(box);
                    if (ownerDisabled) *ownerDisabled = !IsWindowEnabled(GetWindow(box, GW_OWNER));
                    return answerMessageBox(box, button) ? StepResult::Done : StepResult::Failed;
                }};
}

TEST_F(MessageBoxTest, ButtonsAnswerAndTheOwnerIsDisabledMeanwhile) {
    const struct {
        UINT type;
        const char* button;
        int expected;
    } cases[] = {{MB_OK, "OK", IDOK},
                 {MB_YESNO | MB_ICONQUESTION, "No", IDNO},
                 {MB_YESNOCANCEL, "Cancel", IDCANCEL},
                 {MB_RETRYCANCEL | MB_ICONHAND, "Retry", IDRETRY}};
    for (const auto& c : cases) {
        std::string seen;
        bool disabled = false;
        int got = showBox("Save the mesh?", c.type, {answer(c.button, &seen, &disabled)});
        EXPECT_EQ(got, c.expected) << c.button;
        EXPECT_EQ(seen, "Save the mesh?");
        EXPECT_TRUE(disabled) << "the owner takes no input while the box is up";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(topMessageBox(), nullptr);
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

// A key stroke once a box is up.
Step key(UINT vk, unsigned modifiers = 0) {
    return Step{"key", [vk, modifiers](std::string*) {
                    if (!topMessageBox()) return StepResult::Again;
                    pressKey(vk, modifiers);
                    return StepResult::Done;
                }};
}

TEST_F(MessageBoxTest, KeysChooseTheDefaultAndCancel) {
    EXPECT_EQ(showBox("x", MB_YESNO | MB_DEFBUTTON2, {key(VK_RETURN)}), IDNO);
    EXPECT_EQ(showBox("x", MB_OKCANCEL, {key(VK_ESCAPE)}), IDCANCEL);
    EXPECT_EQ(showBox("x", MB_OK, {key(VK_ESCAPE)}), IDOK) << "a lone OK also answers Escape";
    EXPECT_EQ(showBox("x", MB_YESNO, {key(VK_TAB), key(VK_RETURN)}), IDNO) << "Tab moves to the next button";
}

TEST_F(MessageBoxTest, MnemonicKeysPressTheirButtonsWithOrWithoutAlt) {
    const struct {
        UINT type;
        UINT vk;
        unsigned modifiers;
        int expected;
    } cases[] = {{MB_YESNO, 'Y', 0, IDYES},
                 {MB_YESNO, 'N', 0, IDNO},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, 'N', kAlt, IDNO},
                 {MB_YESNOCANCEL, 'Y', kShift, IDYES},
                 {MB_ABORTRETRYIGNORE, 'I', 0, IDIGNORE},
                 {MB_RETRYCANCEL, 'R', kAlt, IDRETRY},
                 {MB_CANCELTRYCONTINUE, 'C', 0, IDCONTINUE}};
    for (const auto& c : cases) {
        EXPECT_EQ(showBox("Save changes?", c.type, {key(c.vk, c.modifiers)}), c.expected)
            << "type " << c.type << " key " << static_cast<char>(c.vk);
    }
    EXPECT_EQ(showBox("x", MB_YESNO, {key('Q'), key(VK_RETURN)}), IDYES) << "a key that is no mnemonic does nothing";
    EXPECT_EQ(showBox("x", MB_OKCANCEL, {key('O'), key('C'), key(VK_RETURN)}), IDOK) << "OK and Cancel have no mnemonic";
}

// The double dark frame of the button Enter would press.
bool looksDefault(HWND button) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    uint32_t rgb = (GetRValue(frame) << 16) | (GetGValue(frame) << 8) | GetBValue(frame);
    return testsupport::clientPixel(button, 1, 1) == rgb;
}

TEST_F(MessageBoxTest, TheDefaultLookFollowsTheFocus) {
    std::vector<std::vector<bool>> looks;  // per step, Yes, No, Cancel
    Step note{"look", [&](std::string*) {
                  HWND box = topMessageBox();
                  if (!box) return StepResult::Again;
                  std::vector<bool> row;
                  for (int id : {IDYES, IDNO, IDCANCEL}) row.push_back(looksDefault(GetDlgItem(box, id)));
                  looks.push_back(row);
                  return StepResult::Done;
              }};
    auto idle = Step{"idle", [](std::string*) { return StepResult::Done; }};
    EXPECT_EQ(showBox("x", MB_YESNOCANCEL | MB_DEFBUTTON2, {idle, note, key(VK_TAB), idle, note, key(VK_TAB), idle, note,
                                                              key(VK_RETURN)}),
              IDYES)
        << "Enter presses the focused button, after Tab wrapped round to Yes";
    EXPECT_EQ(looks, (std::vector<std::vector<bool>>{{false, true, false}, {false, false, true}, {true, false, false}}));
}

TEST_F(MessageBoxTest, OtherWindowsPaintDuringTheBox) {
    int paintsDuringBox = 0;
    bool boxUp = false;
    std::vector<Step> script = {
        Step{"invalidate", [&](std::string*) {
                 if (!topMessageBox()) return StepResult::Again;
                 boxUp = true;
                 InvalidateRect(owner, nullptr, TRUE);
                 return StepResult::Done;
             }},
        Step{"wait for paint", [&](std::string*) { return paintsDuringBox ? StepResult::Done : StepResult::Again; }},
        answer("OK")};
    int result = -1;
    rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == owner && m == WM_PAINT && boxUp) ++paintsDuringBox;
        if (h == owner && m == WM_USER) {
            result = MessageBoxA(owner, "busy", nullptr, MB_OK);
            return 0;
        }
        return std::nullopt;
    });
    runScript(std::move(script));
    SendMessageA(owner, WM_USER, 0, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_GE(paintsDuringBox, 1);
}

TEST_F(MessageBoxTest, QuitDuringTheBoxEndsItAndReachesTheOuterLoop) {
    int result = showBox("x", MB_OKCANCEL, {Step{"quit", [](std::string*) {
                                                  if (!topMessageBox()) return StepResult::Again;
                                                  PostQuitMessage(7);
                                                  return StepResult::Done;
                                              }}});
    EXPECT_EQ(result, IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessageBoxTest, CaptionDefaultsToError) {
    std::string caption;
    rec.setHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == owner && m == WM_USER) MessageBoxA(owner, "x", nullptr, MB_OK);
        return std::nullopt;
    });
    runScript({Step{"read", [&](std::string*) {
        HWND box = topMessageBox();
        if (!box) return StepResult::Again;
        caption = messageBoxCaption(box);
        answerMessageBox(box, "OK");
        return StepResult::Done;
    }}});
    SendMessageA(owner, WM_USER, 0, 0);
    EXPECT_EQ(caption, "Error");
}

}  // namespace
