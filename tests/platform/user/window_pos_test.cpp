// SetWindowPos and friends: which messages they send, the geometry and z-order they leave.
#include <gtest/gtest.h>

#include "message_recorder.h"

using testsupport::MessageRecorder;
using testsupport::messageList;

namespace {

// The positioning messages the parameterised cases compare, in the order they are logged; all
// others are filtered out.
const std::vector<UINT> kPosMessages = {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_CHILDACTIVATE,
                                        WM_WINDOWPOSCHANGED,  WM_MOVE,          WM_SIZE};

// One SetWindowPos call on a child placed at 10,20 with size 100x50, the messages it should send
// and the rectangle it should leave.
struct PosCase {
    const char* name;
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> expected;
    RECT rectAfter;  // in the parent's client coordinates
};

// gtest prints a failing case by its name instead of dumping its fields.
void PrintTo(const PosCase& c, std::ostream* os) { *os << c.name; }

class SetWindowPosMessages : public ::testing::TestWithParam<PosCase> {};

TEST_P(SetWindowPosMessages, SendsWhatThePlatformSends) {
    const PosCase& c = GetParam();
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
    // This placement at 10,20, 100 wide and 50 high, is the starting point every case's expected
    // rectangle is measured from.
    HWND child = rec.createChild("PosWin", top, WS_VISIBLE, 10, 20, 100, 50);
    rec.clear();
    EXPECT_TRUE(SetWindowPos(child, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
    auto got = rec.messagesTo(child, kPosMessages);
    EXPECT_EQ(got, c.expected) << c.name << ": " << messageList(got);
    RECT r;
    GetWindowRect(child, &r);
    // Maps both corners of the screen rectangle, as two points, into the parent's client
    // coordinates so they compare with rectAfter.
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.rectAfter.left) << c.name;
    EXPECT_EQ(r.top, c.rectAfter.top) << c.name;
    EXPECT_EQ(r.right, c.rectAfter.right) << c.name;
    EXPECT_EQ(r.bottom, c.rectAfter.bottom) << c.name;
}

// Worked: "size" keeps 10,20 under SWP_NOMOVE and gets 60x70, so {10, 20, 70, 90}; "nothing
// changes" gets only the changing/changed pair; SWP_NOSENDCHANGING drops WM_WINDOWPOSCHANGING.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetWindowPosMessages,
    ::testing::Values(
        PosCase{"move", 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE}, {30, 40, 130, 90}},
        PosCase{"size", 0, 0, 60, 70, SWP_NOMOVE | SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_SIZE},
                {10, 20, 70, 90}},
        PosCase{"move and size", 1, 2, 3, 4, SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE},
                {1, 2, 4, 6}},
        PosCase{"nothing changes", 10, 20, 100, 50, SWP_NOZORDER,
                {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, {10, 20, 110, 70}},
        PosCase{"no changing message", 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING,
                {WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED, WM_MOVE}, {5, 5, 105, 55}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "move and size" becomes
        // "move_and_size".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A window that exists is asked for its client area with the new and old rectangles.
TEST(WindowPos, SizingAnExistingWindowSendsTheFullCalcSizeParameters) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200);
    RECT oldWindow, oldClient;
    GetWindowRect(top, &oldWindow);
    GetClientRect(top, &oldClient);
    // The old client rectangle is put in screen coordinates to compare with rgrc[2], which the
    // test expects in the same coordinates as the window rectangles.
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&oldClient), 2);
    struct Seen {
        // Starts at 99, neither FALSE nor TRUE, so a WM_NCCALCSIZE that never arrives shows as a
        // mismatch.
        WPARAM wParam = 99;
        RECT proposed{}, previous{}, previousClient{};
        bool hasPos = false;
    } seen;
    rec.setHandler([&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_NCCALCSIZE || h != top) return std::nullopt;
        seen.wParam = w;
        // With wParam TRUE, lParam points to NCCALCSIZE_PARAMS: the proposed window rectangle, the
        // old window, the old client area, and lppos, the WINDOWPOS of this move.
        if (w) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
            seen.proposed = p->rgrc[0];
            seen.previous = p->rgrc[1];
            seen.previousClient = p->rgrc[2];
            seen.hasPos = p->lppos && p->lppos->hwnd == top && p->lppos->cx == 320;
        }
        // Passing on to DefWindowProcA keeps the default client calculation, which the width check
        // at the end relies on.
        return DefWindowProcA(h, m, w, l);
    });
    MoveWindow(top, 40, 30, 320, 240, FALSE);
    EXPECT_EQ(seen.wParam, static_cast<WPARAM>(TRUE));
    // MoveWindow to 40,30 with size 320x240 proposes {40, 30, 360, 270}.
    const RECT proposed{40, 30, 360, 270};
    EXPECT_TRUE(EqualRect(&seen.proposed, &proposed));
    EXPECT_TRUE(EqualRect(&seen.previous, &oldWindow));
    EXPECT_TRUE(EqualRect(&seen.previousClient, &oldClient));
    EXPECT_TRUE(seen.hasPos);
    RECT client;
    GetClientRect(top, &client);
    // The window grows from 300 to 320 wide with the same frame, so its client area grows by
    // exactly 20.
    EXPECT_EQ(client.right - client.left, oldClient.right - oldClient.left + 20) << "the default answer stands";
}

TEST(WindowPos, TopLevelCreatedVisibleHearsItsSizeAfterTheShow) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    // A top-level window created visible is expected to get WM_SHOWWINDOW and WM_WINDOWPOSCHANGED
    // after WM_CREATE, followed by WM_SIZE and WM_MOVE.
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    auto got = rec.messagesTo(top, {WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
    std::vector<UINT> expected = {WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE};
    EXPECT_EQ(got, expected) << "size first, as at creation: " << messageList(got);
    HWND hidden = rec.createTop("PosWin", "h", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    rec.clear();
    ShowWindow(hidden, SW_SHOW);
    got = rec.messagesTo(hidden, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
    // WM_SIZE and WM_MOVE are in the filter but should not appear when a hidden window is shown.
    expected = {WM_SHOWWINDOW, WM_WINDOWPOSCHANGED};
    EXPECT_EQ(got, expected) << "sized at creation already: " << messageList(got);
}

TEST(WindowPos, MinimumTrackingSizeHoldsTheFrame) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    rec.setHandler([](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // The handler raises the minimum tracking size for every window it handles, so the 50x60
        // move ends at 100x100.
        if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{100, 100};
        return std::nullopt;
    });
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400);
    MoveWindow(top, 0, 0, 50, 60, TRUE);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 100);
}

TEST(WindowPos, InsertAfterOrdersSiblings) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400);
    HWND a = rec.createChild("PosWin", top, WS_VISIBLE, 0, 0, 10, 10);
    HWND b = rec.createChild("PosWin", top, WS_VISIBLE, 0, 0, 10, 10);
    HWND c = rec.createChild("PosWin", top, WS_VISIBLE, 0, 0, 10, 10);
    auto order = [&] {
        std::vector<HWND> v;
        // Walks the children from the top of the z-order down with GW_HWNDNEXT.
        for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
        return v;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c})) << "children stack in creation order";
    // HWND_TOP lifts c above a and b, HWND_BOTTOM puts it last again, and passing b as
    // insert-after places a directly below b.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
}

// BringWindowToTop raises the window and activates it, or the top-level window of a child.
TEST(WindowPos, BringWindowToTopRaisesAndActivatesTheTopLevelWindow) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND first = rec.createTop("PosWin", "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
    HWND firstChild = rec.createChild("PosWin", first, WS_VISIBLE, 0, 0, 10, 10);
    HWND second = rec.createTop("PosWin", "second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400);
    HWND secondChild = rec.createChild("PosWin", second, WS_VISIBLE, 0, 0, 10, 10);
    // The window created last, second, starts active and on top.
    ASSERT_EQ(GetActiveWindow(), second);
    ASSERT_EQ(GetTopWindow(nullptr), second);

    EXPECT_TRUE(BringWindowToTop(first));
    EXPECT_EQ(GetTopWindow(nullptr), first);
    EXPECT_EQ(GetActiveWindow(), first);

    // Raising a child reorders it among its siblings and activates its top-level window; first's
    // child order is left alone.
    EXPECT_TRUE(BringWindowToTop(secondChild));
    EXPECT_EQ(GetActiveWindow(), second) << "a child's top-level window is activated";
    EXPECT_EQ(GetTopWindow(nullptr), second);
    EXPECT_EQ(GetTopWindow(first), firstChild);
}

TEST(WindowPos, ShowAndHideSendShowWindowAndReportPreviousState) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400);
    rec.clear();
    // ShowWindow returns the previous visibility: FALSE when showing a hidden window, TRUE when
    // hiding a shown one; showing also activates and focuses it.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));
    auto shows = rec.messagesTo(top, {WM_SHOWWINDOW});
    // The show and the hide each send one WM_SHOWWINDOW.
    EXPECT_EQ(shows.size(), 2u);
}

TEST(WindowPos, MaximiseAndRestoreReportSizeKinds) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND top = rec.createTop("PosWin", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 30, 400, 300);
    rec.clear();
    ShowWindow(top, SW_MAXIMIZE);
    auto size = rec.first(top, WM_SIZE);
    ASSERT_TRUE(size);
    // WM_SIZE's wParam gives the kind of resize: maximised here, then restored, then minimised.
    EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    EXPECT_TRUE(IsZoomed(top));
    rec.clear();
    ShowWindow(top, SW_RESTORE);
    size = rec.first(top, WM_SIZE);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_RESTORED));
    RECT r;
    GetWindowRect(top, &r);
    // Restoring brings back the rectangle from before the maximise, 20 from the left and 400 wide.
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right - r.left, 400);
    rec.clear();
    // Minimising through WM_SYSCOMMAND with SC_MINIMIZE relies on the default handling, since no
    // handler is set.
    SendMessageA(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    size = rec.first(top, WM_SIZE);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_TRUE(IsIconic(top));
}

TEST(WindowPos, CoordinatesMapBetweenWindows) {
    MessageRecorder rec;
    rec.registerClass("PosWin");
    HWND top = rec.createTop("PosWin", "t", WS_POPUP | WS_VISIBLE, 100, 200, 400, 400);
    HWND child = rec.createChild("PosWin", top, WS_VISIBLE, 10, 20, 100, 100);
    POINT p{1, 2};
    // Worked: the top window is placed at 100,200 and its client area is expected there too, so
    // the child's origin is 110,220; point 1,2 becomes 111,222 on screen and 11,22 in the parent.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 111);
    EXPECT_EQ(p.y, 222);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
    POINT pts[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(child, top, pts, 2);
    // Mapping from child to parent adds the child's offset 10,20, so 5,5 becomes 15,25.
    EXPECT_EQ(pts[1].x, 15);
    EXPECT_EQ(pts[1].y, 25);
}

}  // namespace
