// Creating and destroying windows: the messages, their order, and the tree.
#include <gtest/gtest.h>

#include "message_recorder.h"

using testsupport::MessageRecorder;
using testsupport::messageList;

namespace {

// The creation, show and destroy messages the life tests filter the log to before comparing, so
// unrelated messages do not affect the expected orders.
const std::vector<UINT> kLifeMessages = {WM_GETMINMAXINFO, WM_NCCREATE,  WM_NCCALCSIZE, WM_CREATE,
                                         WM_SIZE,          WM_MOVE,      WM_SHOWWINDOW, WM_DESTROY,
                                         WM_NCDESTROY,     WM_PARENTNOTIFY};

// Each test gets its own recorder, with "LifeWin" registered before the test body runs.
class WindowLife : public ::testing::Test {
protected:
    void SetUp() override { rec.registerClass("LifeWin"); }
    MessageRecorder rec;
};

TEST_F(WindowLife, CreationSendsItsMessagesBeforeReturning) {
    // Created without WS_VISIBLE, so no WM_SHOWWINDOW is expected and the window stays hidden.
    HWND top = rec.createTop("LifeWin", "Murrelin", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 700, 700);
    ASSERT_NE(top, nullptr);
    auto got = rec.messagesTo(top, kLifeMessages);
    // WM_GETMINMAXINFO comes before WM_NCCREATE for this top-level window; the child test's
    // expected list does not include it.
    std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(got, expected) << messageList(got);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.bottom - r.top, 700);
    EXPECT_FALSE(IsWindowVisible(top));

    RECT client;
    GetClientRect(top, &client);
    auto size = rec.first(top, WM_SIZE);
    ASSERT_TRUE(size);
    // WM_SIZE packs the client width in the low word and the height in the high word of lParam;
    // GetClientRect's left and top are 0, so right and bottom are that width and height.
    EXPECT_EQ(LOWORD(size->lParam), client.right);
    EXPECT_EQ(HIWORD(size->lParam), client.bottom);
    RECT adjusted = client;
    // Growing the client rectangle by the frame of the same style must give back the 700-pixel
    // window width.
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_EQ(adjusted.right - adjusted.left, 700) << "client area agrees with AdjustWindowRect";
}

TEST_F(WindowLife, VisibleChildShowsAndNotifiesItsParent) {
    HWND top = rec.createTop("LifeWin", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    // Clearing after the parent's creation means first(top, WM_PARENTNOTIFY) can only find the
    // notice caused by the child.
    rec.clear();
    // The last argument, 77, is the child's ID; -20 and -10 place it partly outside the parent's
    // client area.
    HWND child = rec.createChild("LifeWin", top, WS_VISIBLE, -20, -10, 100, 50, 77);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(rec.messagesTo(child, kLifeMessages),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    auto notify = rec.first(top, WM_PARENTNOTIFY);
    ASSERT_TRUE(notify);
    // WM_PARENTNOTIFY carries the event in the low word and the child's ID in the high word of
    // wParam.
    EXPECT_EQ(LOWORD(notify->wParam), WM_CREATE);
    EXPECT_EQ(HIWORD(notify->wParam), 77);
    EXPECT_EQ(GetDlgCtrlID(child), 77);
    EXPECT_EQ(GetDlgItem(top, 77), child);
    EXPECT_EQ(GetParent(child), top);
    RECT r;
    GetWindowRect(child, &r);
    POINT origin{0, 0};
    // A child's position is relative to the parent's client origin, so its screen rectangle starts
    // 20 left of and 10 above that origin.
    ClientToScreen(top, &origin);
    EXPECT_EQ(r.left, origin.x - 20) << "negative positions are kept";
    EXPECT_EQ(r.top, origin.y - 10);
}

TEST_F(WindowLife, RefusedCreationReturnsNull) {
    rec.setHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning -1 from WM_CREATE refuses the window; it then gets WM_DESTROY and WM_NCDESTROY
        // and CreateWindowEx returns null.
        if (m == WM_CREATE) return -1;
        return std::nullopt;
    });
    HWND h = rec.createTop("LifeWin", "no", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_EQ(h, nullptr);
    auto got = rec.messagesAll({WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    EXPECT_EQ(got, (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY})) << messageList(got);
    // The handle is never returned, so it is read from the first logged message and must no longer
    // name a window.
    HWND created = rec.log().front().hwnd;
    EXPECT_FALSE(IsWindow(created));
}

TEST_F(WindowLife, DestroyTellsParentFirstAndFreesChildrenFirst) {
    HWND top = rec.createTop("LifeWin", "t", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
    HWND child = rec.createChild("LifeWin", top, WS_VISIBLE, 0, 0, 100, 100);
    HWND grandchild = rec.createChild("LifeWin", child, WS_VISIBLE, 0, 0, 10, 10);
    rec.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // Keeps only the destroy messages, as (window, message) pairs in log order.
    for (auto& m : rec.log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.emplace_back(m.hwnd, m.message);
    // WM_DESTROY goes down the tree from the top, WM_NCDESTROY comes back up from the deepest
    // child, so the top window's final message arrives last.
    std::vector<std::pair<HWND, UINT>> expected = {{top, WM_DESTROY},          {child, WM_DESTROY},
                                                   {grandchild, WM_DESTROY},   {grandchild, WM_NCDESTROY},
                                                   {child, WM_NCDESTROY},      {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowLife, DefaultCloseDestroysAndOwnedWindowsGoFirst) {
    HWND owner = rec.createTop("LifeWin", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
    // A WS_POPUP window created with a window handle gets it as owner, which GetWindow(GW_OWNER)
    // reports.
    HWND popup = CreateWindowExA(0, "LifeWin", "popup", WS_POPUP, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    rec.clear();
    // With no handler set, WM_CLOSE is expected to destroy the owner and, with it, the owned
    // popup.
    SendMessageA(owner, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(popup));
    ASSERT_GE(rec.log().size(), 2u);
    // The popup's WM_DESTROY comes first in the log: owned windows go before their owner.
    auto firstDestroy = std::find_if(rec.log().begin(), rec.log().end(), [](auto& m) { return m.message == WM_DESTROY; });
    EXPECT_EQ(firstDestroy->hwnd, popup);
}

TEST_F(WindowLife, SecondRegistrationFailsHarmlessly) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "LifeWin";
    SetLastError(0);
    // The fixture has already registered "LifeWin", so this second registration returns 0 with
    // ERROR_CLASS_ALREADY_EXISTS and the first one keeps working.
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_NE(rec.createTop("LifeWin", "still works", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50), nullptr);
}

TEST_F(WindowLife, UnknownClassFails) {
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowLife, WindowLongsReadBackWhatWasSet) {
    HWND top = rec.createTop("LifeWin", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    HWND child = rec.createChild("LifeWin", top, 0, 0, 0, 10, 10, 5);
    // GWL_ID holds the ID given at creation; writing it changes what GetDlgCtrlID reports.
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 5);
    SetWindowLongA(child, GWL_ID, 9);
    EXPECT_EQ(GetDlgCtrlID(child), 9);
    // GWLP_USERDATA holds a pointer-sized value; the recorder's address serves only as a
    // distinctive value to read back.
    SetWindowLongPtrA(top, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&rec));
    EXPECT_EQ(GetWindowLongPtrA(top, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&rec));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(top, GWL_STYLE)) & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    rec.clear();
    // Clearing one style bit through SetWindowLongA sends WM_STYLECHANGING and then
    // WM_STYLECHANGED.
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) & ~WS_MAXIMIZEBOX);
    EXPECT_EQ(rec.messagesTo(top, {WM_STYLECHANGING, WM_STYLECHANGED}), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_FALSE(GetWindowLongA(top, GWL_STYLE) & WS_MAXIMIZEBOX);
}

}  // namespace
