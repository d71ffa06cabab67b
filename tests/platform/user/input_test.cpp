// Mouse routing by z-order, capture, double clicks, focus and key state.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "user/input.h"

using plat::user::injectKey;
using plat::user::injectMouseButton;
using plat::user::injectMouseMove;
using plat::user::MouseButton;
using testsupport::MessageRecorder;
using testsupport::messageList;

namespace {

// The fixture registers one class without and one with CS_DBLCLKS. It pumps the creation messages
// and clears the log, so every test starts from an empty record. The children overlap on client
// square 40..60 of top.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.registerClass("In");
        rec.registerClass("InDbl", CS_DBLCLKS);
        // A frameless top-level window at (100, 100) with two overlapping children.
        top = rec.createTop("In", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
        // Created first and given id 1. The overlap case below expects this child, not the later
        // one, to receive a click in the shared area.
        upper = rec.createChild("In", top, WS_VISIBLE, 10, 10, 50, 50, 1);
        lower = rec.createChild("In", top, WS_VISIBLE, 40, 40, 50, 50, 2);
        MessageRecorder::pump();
        rec.clear();
    }
    // Press and release at the same point, then pump, so both messages have been dispatched and
    // logged before the test reads the log.
    void click(int x, int y) {
        injectMouseButton(MouseButton::Left, true, x, y);
        injectMouseButton(MouseButton::Left, false, x, y);
        MessageRecorder::pump();
    }
    MessageRecorder rec;
    HWND top = nullptr, upper = nullptr, lower = nullptr;
};

struct HitCase {
    const char* name;
    int x, y;      // screen
    int target;    // 0 top, 1 upper, 2 lower
    int cx, cy;    // client position the target sees
};

TEST_F(InputTest, ClicksReachTheTopmostWindowUnderThePointer) {
    // Screen points minus top's origin (100,100), minus the child's origin, give the expected
    // client point. For (145,145): 45,45 in top, then 45-10 gives 35,35 in upper. For (185,185):
    // 85-40 gives 45,45 in lower. (250,120) lands at 150,20 in top, outside both children.
    const HitCase cases[] = {
        {"upper alone", 115, 115, 1, 5, 5},
        {"overlap goes to the upper child", 145, 145, 1, 35, 35},
        {"lower alone", 185, 185, 2, 45, 45},
        {"parent between children", 250, 120, 0, 150, 20},
    };
    HWND targets[] = {top, upper, lower};
    for (const auto& c : cases) {
        rec.clear();
        click(c.x, c.y);
        auto down = std::find_if(rec.log().begin(), rec.log().end(), [](auto& m) { return m.message == WM_LBUTTONDOWN; });
        ASSERT_NE(down, rec.log().end()) << c.name;
        EXPECT_EQ(down->hwnd, targets[c.target]) << c.name;
        // lParam packs x in the low word and y in the high word. The cast to short keeps negative
        // coordinates negative.
        EXPECT_EQ(static_cast<short>(LOWORD(down->lParam)), c.cx) << c.name;
        EXPECT_EQ(static_cast<short>(HIWORD(down->lParam)), c.cy) << c.name;
        EXPECT_EQ(down->wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON)) << c.name;
    }
}

// A hidden upper child lets the lower one take the overlap click. A disabled one at (115,115),
// where only it lies, sends the click to top instead.
TEST_F(InputTest, HiddenWindowsAreSkippedAndDisabledOnesPassToTheirParent) {
    ShowWindow(upper, SW_HIDE);
    click(145, 145);
    ASSERT_TRUE(rec.first(lower, WM_LBUTTONDOWN)) << "hidden upper child: the lower one gets the click";
    ShowWindow(upper, SW_SHOW);
    EnableWindow(upper, FALSE);
    rec.clear();
    click(115, 115);
    EXPECT_FALSE(rec.first(upper, WM_LBUTTONDOWN));
    EXPECT_TRUE(rec.first(top, WM_LBUTTONDOWN));
}

// While upper holds capture, a move at (250,260) outside it still reaches upper, in upper's client
// coordinates: 250-100-10 = 140 and 260-100-10 = 150.
TEST_F(InputTest, CaptureTakesEverythingUntilReleased) {
    SetCapture(upper);
    EXPECT_EQ(GetCapture(), upper);
    injectMouseMove(250, 260);
    MessageRecorder::pump();
    auto move = rec.first(upper, WM_MOUSEMOVE);
    ASSERT_TRUE(move);
    EXPECT_EQ(static_cast<short>(LOWORD(move->lParam)), 140);
    EXPECT_EQ(static_cast<short>(HIWORD(move->lParam)), 150);
    EXPECT_FALSE(rec.first(top, WM_MOUSEMOVE));

    rec.clear();
    // Taking capture away sends WM_CAPTURECHANGED to the old holder, with the new holder in
    // lParam. Releasing it sends 0 in lParam.
    SetCapture(lower);
    auto changed = rec.first(upper, WM_CAPTURECHANGED);
    ASSERT_TRUE(changed);
    EXPECT_EQ(reinterpret_cast<HWND>(changed->lParam), lower);
    rec.clear();
    ReleaseCapture();
    changed = rec.first(lower, WM_CAPTURECHANGED);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The first class has no CS_DBLCLKS, so two quick clicks come as two plain down/up pairs.
TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
    click(115, 115);
    click(115, 115);
    EXPECT_EQ(rec.messagesTo(upper, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // At client (120,120), size 30, so screen (230,230), which is client 130,130, falls inside it
    // and clear of both other children.
    HWND dbl = rec.createChild("InDbl", top, WS_VISIBLE, 120, 120, 30, 30);
    rec.clear();
    click(230, 230);
    click(230, 230);
    auto got = rec.messagesTo(dbl, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    EXPECT_EQ(got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})) << messageList(got);
}

// SetFocus returns the window that lost focus. WM_KILLFOCUS names the gaining window in wParam,
// and WM_SETFOCUS names the losing one. Key input then goes only to the focused window.
TEST_F(InputTest, FocusMovesWithMessagesAndKeysFollowIt) {
    SetFocus(upper);
    rec.clear();
    HWND old = SetFocus(lower);
    EXPECT_EQ(old, upper);
    auto kill = rec.first(upper, WM_KILLFOCUS);
    auto set = rec.first(lower, WM_SETFOCUS);
    ASSERT_TRUE(kill);
    ASSERT_TRUE(set);
    EXPECT_EQ(reinterpret_cast<HWND>(kill->wParam), lower);
    EXPECT_EQ(reinterpret_cast<HWND>(set->wParam), upper);
    injectKey('Q', true);
    MessageRecorder::pump();
    EXPECT_TRUE(rec.first(lower, WM_KEYDOWN));
    EXPECT_FALSE(rec.first(upper, WM_KEYDOWN));
}

// The device state (GetAsyncKeyState) changes as soon as the key is injected. The thread state
// (GetKeyState) changes only once pump takes the message. A negative value means the high bit is
// set, so the key is down.
TEST_F(InputTest, KeyStateFollowsTheMessagesTaken) {
    SetFocus(top);
    injectKey(VK_CONTROL, true);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0) << "the device state changes at once";
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "the thread's state waits for the message";
    MessageRecorder::pump();
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // (250,250) is client 150,150 of top, clear of both children. Control is still held, so the
    // button message carries MK_CONTROL.
    injectMouseButton(MouseButton::Left, true, 250, 250);
    MessageRecorder::pump();
    auto down = rec.first(top, WM_LBUTTONDOWN);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->wParam, static_cast<WPARAM>(MK_LBUTTON | MK_CONTROL));
    injectKey(VK_CONTROL, false);
    MessageRecorder::pump();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// With Alt held, the Alt key itself and the X pressed under it both arrive as system key messages:
// two SYSKEYDOWNs, the SYSCHAR for X, then two SYSKEYUPs.
TEST_F(InputTest, AltKeysAreSystemKeys) {
    SetFocus(top);
    injectKey(VK_MENU, true);
    injectKey('X', true);
    injectKey('X', false);
    injectKey(VK_MENU, false);
    MessageRecorder::pump();
    auto got = rec.messagesTo(top, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP});
    EXPECT_EQ(got, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}))
        << messageList(got);
}

// Creating the second window makes it active. The click must then send WM_MOUSEACTIVATE to the
// child under the pointer and re-activate top, with WA_CLICKACTIVE in the low word of WM_ACTIVATE.
TEST_F(InputTest, ClickingActivatesTheTopLevelWindow) {
    HWND other = rec.createTop("In", "", WS_POPUP | WS_VISIBLE, 500, 100, 100, 100);
    MessageRecorder::pump();
    EXPECT_EQ(GetActiveWindow(), other);
    rec.clear();
    click(115, 115);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_TRUE(rec.first(upper, WM_MOUSEACTIVATE));
    auto activate = rec.first(top, WM_ACTIVATE);
    ASSERT_TRUE(activate);
    EXPECT_EQ(LOWORD(activate->wParam), WA_CLICKACTIVE);
}

}  // namespace
