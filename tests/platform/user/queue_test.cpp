// The queue hands out messages in the platform's order and honours filters.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "user/input.h"

using testsupport::MessageRecorder;
using testsupport::messageList;

namespace {

// The fixture creates a visible overlapped window with a white background, then pumps and clears
// so its startup messages do not show up in the tests.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.registerClass("QueueWin", 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        hwnd = rec.createTop("QueueWin", "q", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
        ASSERT_NE(hwnd, nullptr);
        MessageRecorder::pump();
        rec.clear();
    }
    std::vector<UINT> takeAll() {
        std::vector<UINT> order;
        MSG msg;
        // Takes at most 50 messages, which bounds the loop if messages keep being regenerated.
        // WM_QUIT is recorded and stops the loop without being dispatched, and every other message
        // is dispatched.
        for (int i = 0; i < 50 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            order.push_back(msg.message);
            if (msg.message == WM_QUIT) break;
            DispatchMessageA(&msg);
        }
        return order;
    }
    MessageRecorder rec;
    HWND hwnd = nullptr;
};

// WM_QUIT is posted first, yet the expected order puts it after both posted messages and the key
// input. The pending paint and the timer, due after the 20 ms sleep, would come later still, but
// takeAll stops at WM_QUIT.
TEST_F(QueueTest, PostedThenInputThenQuitBeforePaintAndTimer) {
    PostQuitMessage(3);
    InvalidateRect(hwnd, nullptr, TRUE);
    SetFocus(hwnd);
    plat::user::injectKey('A', true);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    PostMessageA(hwnd, WM_USER + 2, 0, 0);
    SetTimer(hwnd, 7, 10, nullptr);
    Sleep(20);
    std::vector<UINT> expected = {WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_QUIT};
    auto got = takeAll();
    EXPECT_EQ(got, expected) << messageList(got);
}

TEST_F(QueueTest, QuitCarriesItsCodeAndGetMessageReturnsZero) {
    PostQuitMessage(42);
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT, and the exit code travels in wParam.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 42u);
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageAndFiltersSelect) {
    HWND other = rec.createTop("QueueWin", "o", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    PostMessageA(hwnd, WM_USER, 1, 0);
    PostMessageA(other, WM_USER + 5, 2, 0);
    MSG msg;
    // PM_NOREMOVE leaves WM_USER queued. The window filter then takes only other's message, so the
    // range WM_USER+1..+9 finds nothing, and the exact range WM_USER..WM_USER takes the message
    // left behind.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, other, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "window filter";
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE)) << "range filter";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(QueueTest, PaintComesOnlyWhileSomethingIsInvalid) {
    MSG msg;
    // WM_PAINT is produced only while the update region is non-empty. ValidateRect empties it,
    // leaving nothing in the queue.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    RECT r{0, 0, 10, 10};
    InvalidateRect(hwnd, &r, FALSE);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "validated: no further paint";
}

TEST_F(QueueTest, TranslateMessageQueuesTheCharacterNext) {
    SetFocus(hwnd);
    plat::user::injectKey(VK_SHIFT, true);
    plat::user::injectKey('B', true);
    plat::user::injectKey('B', false);
    plat::user::injectKey(VK_SHIFT, false);
    // The WM_USER posted after the keys still comes first. TranslateMessage on the 'B' key-down
    // queues WM_CHAR 'B' with Shift held, and that character comes next, before the key-up. Shift
    // alone produces no character.
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    std::vector<std::pair<UINT, WPARAM>> seen;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        seen.emplace_back(msg.message, msg.wParam);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_USER, 0},        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'B'}, {WM_CHAR, 'B'},
        {WM_KEYUP, 'B'},     {WM_KEYUP, VK_SHIFT}};
    EXPECT_EQ(seen, expected);
}

TEST_F(QueueTest, KilledTimerNeverFires) {
    SetTimer(hwnd, 1, 10, nullptr);
    Sleep(20);
    // The timer is already due when it is killed, and its pending WM_TIMER must not be returned
    // either.
    KillTimer(hwnd, 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(QueueTest, MessagesForADestroyedWindowAreDropped) {
    PostMessageA(hwnd, WM_USER, 0, 0);
    // Destroying the window drops the message still waiting for it in the queue.
    DestroyWindow(hwnd);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

}  // namespace
