// The menu bar of a frame: opened by mouse, by Alt and F10 and by mnemonics, its
// lists drawn above every window, and the commands and loop messages it sends.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "ui_driver.h"
#include "user/menu_layout.h"

using testsupport::MessageRecorder;
using uidriver::DuringModal;

namespace {

// The fixture loads menu resource 141 from the executable's own module and creates a visible
// overlapped frame that carries it. It makes the frame active and focused so keyboard tests reach
// it, then pumps and clears the log.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        rec.registerClass("MenuFrame");
        menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(141));
        ASSERT_NE(menu, nullptr);
        frame = CreateWindowExA(0, "MenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 320, nullptr,
                                menu, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(frame, nullptr);
        SetActiveWindow(frame);
        SetFocus(frame);
        uidriver::pump();
        rec.clear();
    }
    void TearDown() override { DestroyWindow(frame); }

    // The centre comes from integer halving of the bar item's screen rectangle, as given by
    // barItemsOnScreen.
    POINT barItemCentre(int index) {
        auto rects = plat::user::menus::barItemsOnScreen(frame);
        EXPECT_GT(rects.size(), static_cast<size_t>(index));
        RECT r = rects[index];
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Returns the open popup list window, found by its class name. Tests compare the result with
    // nullptr to check that no list is open.
    static HWND openList() { return FindWindowA("#32768", nullptr); }
    // Screen centre of item `index` of the open list that shows `sub`.
    static POINT listItemCentre(HMENU sub, int index) {
        // layoutPopup gives item rectangles relative to the list window's top-left corner, hence
        // the offset by wr. Example: list at (100,200), item {2,3,50,21} gives centre (126,212).
        HWND list = openList();
        RECT wr{};
        GetWindowRect(list, &wr);
        auto layout = plat::user::menus::layoutPopup(*plat::user::menuFromHandle(sub));
        RECT r = layout.items[index];
        return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }
    // Collects, in log order, the command ids sent to the frame as WM_COMMAND, checking each has
    // the menu form: zero high word and zero lParam.
    std::vector<UINT> commands() const {
        std::vector<UINT> out;
        for (auto& m : rec.log())
            if (m.hwnd == frame && m.message == WM_COMMAND) {
                EXPECT_EQ(m.lParam, 0) << "menu commands carry no control";
                EXPECT_EQ(HIWORD(m.wParam), 0) << "menu commands have 0 in the high word";
                out.push_back(LOWORD(m.wParam));
            }
        return out;
    }
    // The move comes first so the pointer rests over the item before the press. The tests expect
    // the menu loop to open and finish inside the final pump, with any DuringModal steps acting
    // while it runs.
    void pressBar(int index) {
        POINT p = barItemCentre(index);
        plat::user::injectMouseMove(p.x, p.y);
        plat::user::injectMouseButton(plat::user::MouseButton::Left, true, p.x, p.y);
        plat::user::injectMouseButton(plat::user::MouseButton::Left, false, p.x, p.y);
        uidriver::pump();
    }

    MessageRecorder rec;
    HMENU menu = nullptr;
    HWND frame = nullptr;
};

// The bottom of the bar items equals the screen y of client (0,0), so the bar sits directly on top
// of the client area. The two items touch edge to edge.
TEST_F(MenuBar, ClientAreaIsWhatRemainsBelowTheBar) {
    RECT client, window;
    GetClientRect(frame, &client);
    GetWindowRect(frame, &window);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    auto items = plat::user::menus::barItemsOnScreen(frame);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].bottom, origin.y) << "the bar ends where the client area begins";
    EXPECT_LT(items[1].left, items[1].right);
    EXPECT_EQ(items[0].right, items[1].left) << "items side by side";
    EXPECT_EQ(GetMenu(frame), menu);
}

// The expected sequence shows WM_COMMAND arriving only after WM_EXITMENULOOP. WM_INITMENUPOPUP
// carries File's handle in wParam and its bar position, 0, in the low word of lParam.
TEST_F(MenuBar, MouseOpensFileAndChoosesOpenFile) {
    HMENU file = GetSubMenu(menu, 0);
    bool listWasOpen = false;
    DuringModal steps({[&] {
        listWasOpen = openList() && IsWindowVisible(openList());
        uidriver::clickIn(listItemCentre(file, 0));
    }});
    pressBar(0);
    EXPECT_TRUE(listWasOpen);
    EXPECT_EQ(openList(), nullptr) << "the list is gone after the choice";
    EXPECT_EQ(commands(), std::vector<UINT>{40011});
    auto loop = rec.messagesTo(frame, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND});
    EXPECT_EQ(loop, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}))
        << testsupport::messageList(loop);
    auto popup = rec.first(frame, WM_INITMENUPOPUP);
    ASSERT_TRUE(popup);
    EXPECT_EQ(reinterpret_cast<HMENU>(popup->wParam), file);
    EXPECT_EQ(LOWORD(popup->lParam), 0);
}

TEST_F(MenuBar, ClickOutsideOrEscCloseWithoutCommand) {
    // The point 20 pixels in from the frame's bottom-right corner lies in the frame, away from the
    // bar and the list, so the click dismisses the menu.
    DuringModal outside({[&] {
        RECT wr;
        GetWindowRect(frame, &wr);
        uidriver::clickIn(POINT{wr.right - 20, wr.bottom - 20});
    }});
    pressBar(1);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(openList(), nullptr);
    rec.clear();
    // Two Escapes are queued, and the expected log holds a single ENTERMENULOOP/EXITMENULOOP pair
    // with no command.
    DuringModal esc({[] { uidriver::keyIn(VK_ESCAPE); }, [] { uidriver::keyIn(VK_ESCAPE); }});
    pressBar(0);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(rec.messagesTo(frame, {WM_ENTERMENULOOP, WM_EXITMENULOOP}),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
}

TEST_F(MenuBar, KeyboardReachesEveryCommand) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        UINT command;
    };
    auto down = [] { uidriver::keyIn(VK_DOWN); };
    auto enter = [] { uidriver::keyIn(VK_RETURN); };
    Case cases[] = {
        {"F10, down opens File, enter takes the first item", {down, enter}, 40011},
        {"F10, right to Options, down, down skips the separator", {[] { uidriver::keyIn(VK_RIGHT); }, down, down, enter},
         40052},
        {"F10, down, up wraps to Exit", {down, [] { uidriver::keyIn(VK_UP); }, enter}, 40006},
        {"F10, mnemonic O opens Options, down past the separator to Map", {[] { uidriver::typeIn("o"); }, down, enter}, 40052},
    };
    // Each case clears the log, presses F10 to enter the bar, runs its steps in order, and checks
    // through finished() that every step was used before the loop ended.
    for (auto& c : cases) {
        rec.clear();
        DuringModal steps(c.steps);
        uidriver::key(VK_F10);
        EXPECT_TRUE(steps.finished()) << c.name;
        EXPECT_EQ(commands(), std::vector<UINT>{c.command}) << c.name;
    }
}

TEST_F(MenuBar, AltMnemonicOpensThePopupAndItsMnemonicChooses) {
    DuringModal steps({[] { uidriver::typeIn("x"); }});
    // Alt+F opens File through its mnemonic, and the step types the mnemonic of the item to
    // choose.
    uidriver::chord({VK_MENU}, 'F');
    EXPECT_EQ(commands(), std::vector<UINT>{40006}) << "Alt+F, then x for E&xit";
}

// A list opened from the keyboard highlights its first item, wherever the pointer rests: the
// move the display reports as the list appears under a still pointer chooses nothing, and
// only a pointer that moves selects what it is over.
TEST_F(MenuBar, AKeyboardListUnderAStillPointerKeepsItsFirstItem) {
    // The first pass opens File from the keyboard only to learn where its last item sits on
    // screen. The two Escapes then close the list and the bar.
    HMENU file = GetSubMenu(menu, 0);
    const int exitItem = GetMenuItemCount(file) - 1;
    POINT exitCentre{};
    DuringModal learn({[&] { exitCentre = listItemCentre(file, exitItem); }, [] { uidriver::keyIn(VK_ESCAPE); },
                       [] { uidriver::keyIn(VK_ESCAPE); }});
    uidriver::chord({VK_MENU}, 'F');
    ASSERT_TRUE(learn.finished());
    struct Case {
        const char* name;
        int moveBy;  // how far the pointer moves once the list is up
        UINT command;
    } cases[] = {
        {"the pointer stays over Exit: Enter takes Open File", 0, 40011},
        {"the pointer moves within Exit: Enter takes Exit", 1, 40006},
    };
    for (const Case& c : cases) {
        // Parking the pointer over the last item, then pumping before the clear, means the only
        // move the list can see later is the one made by the case's step.
        plat::user::injectMouseMove(exitCentre.x, exitCentre.y);
        uidriver::pump();
        rec.clear();
        DuringModal steps({[&] { plat::user::injectMouseMove(exitCentre.x + c.moveBy, exitCentre.y); },
                           [] { uidriver::keyIn(VK_RETURN); }});
        uidriver::chord({VK_MENU}, 'F');
        EXPECT_TRUE(steps.finished()) << c.name;
        EXPECT_EQ(commands(), std::vector<UINT>{c.command}) << c.name;
    }
}

TEST_F(MenuBar, GreyedItemsAreNotChosenAndChecksShow) {
    // The test expects positions 1 and 2 of the File list to hold 40045 and 40049. A click on the
    // greyed one leaves the list open, and the second click chooses 40049.
    EnableMenuItem(menu, 40045, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(menu, 40049, MF_BYCOMMAND | MF_CHECKED);
    HMENU file = GetSubMenu(menu, 0);
    DuringModal steps({[&] { uidriver::clickIn(listItemCentre(file, 1)); },
                       [&] { uidriver::clickIn(listItemCentre(file, 2)); }});
    pressBar(0);
    EXPECT_EQ(commands(), std::vector<UINT>{40049}) << "the greyed item stays open, the next one is chosen";
}

}  // namespace
