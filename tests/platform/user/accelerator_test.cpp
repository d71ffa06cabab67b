// TranslateAcceleratorA: virtual keys with Ctrl, Alt and Shift; the command goes to
// the given window with 1 in the high word and the key is not dispatched.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "ui_driver.h"

using testsupport::MessageRecorder;

namespace {

// A visible top-level window that holds the focus and receives the commands, plus the program's
// table 113. SetUp pumps and clears so each test's log starts without the creation messages.
class Accelerators : public ::testing::Test {
protected:
    void SetUp() override {
        rec.registerClass("AccelTarget");
        target = rec.createTop("AccelTarget", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 200);
        SetFocus(target);
        table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(113));
        ASSERT_NE(table, nullptr);
        uidriver::pump();
        rec.clear();
    }
    void TearDown() override {
        DestroyAcceleratorTable(table);
        DestroyWindow(target);
    }
    // Injects the key with modifiers, then runs a loop that translates as the program's does.
    void translateKeys(const std::vector<UINT>& held, UINT vk) {
        // The key is released only after the loop, so the modifiers are still down while
        // TranslateAcceleratorA reads their state.
        for (UINT m : held) plat::user::injectKey(m, true);
        plat::user::injectKey(vk, true);
        MSG msg;
        translatedKeys = 0;
        // A message the table matches is counted and skipped, never dispatched. That is why the
        // recorder should log no key-down for a translated key.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateAcceleratorA(target, table, &msg)) {
                ++translatedKeys;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        plat::user::injectKey(vk, false);
        for (UINT m : held) plat::user::injectKey(m, false);
        // The final pump delivers the key-up messages outside the translating loop.
        uidriver::pump();
    }
    // The wParam of each WM_COMMAND the recorder logged, in order: low word the command, high word
    // the source.
    std::vector<WPARAM> commandWords() const {
        std::vector<WPARAM> out;
        for (auto& m : rec.log())
            if (m.message == WM_COMMAND) out.push_back(m.wParam);
        return out;
    }
    MessageRecorder rec;
    HWND target = nullptr;
    HACCEL table = nullptr;
    // Messages TranslateAcceleratorA consumed in the last translateKeys call. It is reset when
    // that call starts.
    int translatedKeys = 0;
};

TEST_F(Accelerators, KeysAndModifiersChooseTheirCommands) {
    struct Case {
        const char* name;
        std::vector<UINT> held;
        UINT vk;
        int command;  // 0: no command
    } cases[] = {
        {"Esc", {}, VK_ESCAPE, 40006},
        {"Alt+X", {VK_MENU}, 'X', 40006},
        {"X alone is no accelerator", {}, 'X', 0},
        {"F2", {}, VK_F2, 40002},
        {"Enter", {}, VK_RETURN, 40004},
        {"Alt+Enter", {VK_MENU}, VK_RETURN, 40003},
        {"Space", {}, VK_SPACE, 40005},
        {"Ctrl+D", {VK_CONTROL}, 'D', 40037},
        {"Ctrl+T", {VK_CONTROL}, 'T', 40044},
        {"Ctrl+Shift+D wants no Shift", {VK_CONTROL, VK_SHIFT}, 'D', 0},
        {"Ctrl+Enter is not Enter", {VK_CONTROL}, VK_RETURN, 0},
    };
    // The log is cleared per case, so commandWords sees only that case's keys. The Ctrl+Shift+D
    // case fails because its entry lacks FSHIFT.
    for (const Case& c : cases) {
        rec.clear();
        translateKeys(c.held, c.vk);
        auto words = commandWords();
        if (c.command == 0) {
            EXPECT_TRUE(words.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(words.size(), 1u) << c.name;
        EXPECT_EQ(LOWORD(words[0]), c.command) << c.name;
        EXPECT_EQ(HIWORD(words[0]), 1) << c.name << ": 1 marks an accelerator";
        bool keyReached = false;
        for (auto& m : rec.log())
            if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == c.vk) keyReached = true;
        EXPECT_FALSE(keyReached) << c.name << ": the translated key is not dispatched";
    }
}

TEST_F(Accelerators, BuiltTablesCopyAndIgnoreOtherMessages) {
    // The second entry has no FVIRTKEY, so 'q' is a character code matched against WM_CHAR rather
    // than a virtual key.
    ACCEL keys[] = {{FVIRTKEY | FSHIFT, VK_F5, 7}, {0, 'q', 8}};
    HACCEL built = CreateAcceleratorTableA(keys, 2);
    ASSERT_NE(built, nullptr);
    // A null buffer with size 0 only asks for the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(built, nullptr, 0), 2);
    MSG mouse{target, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(target, built, &mouse), 0);
    MSG character{target, WM_CHAR, 'q', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(target, built, &character), 1) << "an ASCII entry matches WM_CHAR";
    // A null target window makes translation fail even for a matching message.
    EXPECT_EQ(TranslateAcceleratorA(nullptr, built, &character), 0);
    DestroyAcceleratorTable(built);
    EXPECT_EQ(TranslateAcceleratorA(target, built, &character), 0) << "destroyed";
    // A table of zero entries is refused.
    EXPECT_EQ(CreateAcceleratorTableA(keys, 0), nullptr);
}

}  // namespace
