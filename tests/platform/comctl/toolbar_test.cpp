// CreateToolbarEx with the program's bitmap and buttons: the check group, the
// commands to the parent, the bar across the top of its parent, and its look.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

#include "message_recorder.h"
#include "surface_grid.h"
#include "ui_driver.h"

using testsupport::MessageRecorder;

namespace {

class Toolbar : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        rec.registerClass("Pane");
        pane = rec.createTop("Pane", "pane", WS_POPUP | WS_VISIBLE, 30, 30, 300, 200);
        // Zoom in, zoom out, separator, update, separator, the three drag modes.
        TBBUTTON buttons[8] = {};
        const int images[8] = {0, 1, 0, 2, 0, 3, 4, 5};
        const int commands[8] = {40046, 40047, 0, 40054, 0, 40055, 40056, 40057};
        const BYTE styles[8] = {TBSTYLE_BUTTON, TBSTYLE_BUTTON, TBSTYLE_SEP, TBSTYLE_BUTTON, TBSTYLE_SEP,
                                TBSTYLE_CHECKGROUP, TBSTYLE_CHECKGROUP, TBSTYLE_CHECKGROUP};
        for (int i = 0; i < 8; ++i) {
            buttons[i].iBitmap = images[i];
            buttons[i].idCommand = commands[i];
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = styles[i];
        }
        bar = CreateToolbarEx(pane, 0x54000101, 0, 8, GetModuleHandleA(nullptr), 146, buttons, 8, 0, 0, 0, 0,
                              sizeof(TBBUTTON));
        ASSERT_NE(bar, nullptr);
        SendMessageA(bar, TB_CHECKBUTTON, 40055, TRUE);
        uidriver::pump();
        rec.clear();
    }
    void TearDown() override { DestroyWindow(pane); }

    POINT centreOf(int index) {
        RECT r{};
        SendMessageA(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<std::pair<int, HWND>> commands() const {
        std::vector<std::pair<int, HWND>> out;
        for (auto& m : rec.log())
            if (m.hwnd == pane && m.message == WM_COMMAND) out.push_back({LOWORD(m.wParam), reinterpret_cast<HWND>(m.lParam)});
        return out;
    }
    bool checked(int id) { return SendMessageA(bar, TB_ISBUTTONCHECKED, id, 0) != 0; }

    MessageRecorder rec;
    HWND pane = nullptr, bar = nullptr;
};

TEST_F(Toolbar, CheckGroupKeepsOneButtonChecked) {
    EXPECT_TRUE(checked(40055));
    POINT scale = centreOf(6);
    uidriver::click(bar, scale.x, scale.y);
    EXPECT_FALSE(checked(40055));
    EXPECT_TRUE(checked(40056));
    EXPECT_FALSE(checked(40057));
    uidriver::click(bar, scale.x, scale.y);
    EXPECT_TRUE(checked(40056)) << "a checked group button stays checked when clicked again";
    SendMessageA(bar, TB_CHECKBUTTON, 40057, TRUE);
    EXPECT_FALSE(checked(40056));
    EXPECT_TRUE(checked(40057));
    EXPECT_EQ(commands(), (std::vector<std::pair<int, HWND>>{{40056, bar}, {40056, bar}}));
}

TEST_F(Toolbar, PushButtonsCommandTheParentUnlessDisabled) {
    POINT zoomIn = centreOf(0), update = centreOf(3);
    uidriver::click(bar, zoomIn.x, zoomIn.y);
    SendMessageA(bar, TB_ENABLEBUTTON, 40054, FALSE);
    EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONENABLED, 40054, 0), FALSE);
    uidriver::click(bar, update.x, update.y);
    SendMessageA(bar, TB_ENABLEBUTTON, 40054, TRUE);
    uidriver::click(bar, update.x, update.y);
    EXPECT_EQ(commands(), (std::vector<std::pair<int, HWND>>{{40046, bar}, {40054, bar}}));
    EXPECT_FALSE(checked(40046)) << "push buttons do not stay down";
}

TEST_F(Toolbar, BarSpansTheTopOfItsParent) {
    RECT r;
    GetWindowRect(bar, &r);
    POINT origin{0, 0};
    ClientToScreen(pane, &origin);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.top, origin.y);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 28) << "a two-pixel divider and the buttons with a margin of two above and below";
    RECT first;
    SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.right - first.left, 23) << "16 x 15 images on 23 x 22 buttons";
    EXPECT_EQ(first.bottom - first.top, 22);
}

// A bar takes its parent's width when it is made, on TB_AUTOSIZE and on a WM_SIZE of its
// own; a parent that changes size on its own leaves the bar as it was, so windows the
// parent keeps beside the bar's right end stay uncovered.
TEST_F(Toolbar, BarTakesItsParentsWidthOnlyWhenLaidOutAgain) {
    struct Case {
        const char* name;
        std::function<void(HWND pane, HWND bar)> act;
        int width;
    };
    auto resizePane = [](HWND pane, int width) {
        SetWindowPos(pane, nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER);
    };
    const Case cases[] = {
        {"parent widened", [&](HWND p, HWND) { resizePane(p, 420); }, 300},
        {"parent narrowed", [&](HWND p, HWND) { resizePane(p, 250); }, 300},
        {"parent widened, then TB_AUTOSIZE",
         [&](HWND p, HWND b) {
             resizePane(p, 420);
             SendMessageA(b, TB_AUTOSIZE, 0, 0);
         },
         420},
        {"parent narrowed, then its size sent to the bar",
         [&](HWND p, HWND b) {
             resizePane(p, 250);
             SendMessageA(b, WM_SIZE, SIZE_RESTORED, MAKELPARAM(250, 200));
         },
         250},
        {"the bar itself sized", [](HWND, HWND b) { SetWindowPos(b, nullptr, 0, 0, 120, 40, SWP_NOMOVE | SWP_NOZORDER); },
         300},
    };
    for (const Case& c : cases) {
        resizePane(pane, 300);
        SendMessageA(bar, TB_AUTOSIZE, 0, 0);
        c.act(pane, bar);
        uidriver::pump();
        RECT r;
        GetWindowRect(bar, &r);
        EXPECT_EQ(r.right - r.left, c.width) << c.name;
        EXPECT_EQ(r.bottom - r.top, 28) << c.name;
    }
}

TEST_F(Toolbar, ImagesSitOnTheButtonFace) {
    UpdateWindow(bar);
    RECT arrow;
    SendMessageA(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&arrow));
    int ix = arrow.left + (23 - 16) / 2, iy = arrow.top + (22 - 15) / 2;
    EXPECT_EQ(testsupport::clientPixel(bar, ix + 7, iy + 7), 0xFF0000u) << "the red arrow";
    EXPECT_EQ(testsupport::clientPixel(bar, ix + 1, iy + 1), 0xC0C0C0u) << "its ground is the button face";
    RECT move;
    SendMessageA(bar, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&move));
    EXPECT_EQ(testsupport::clientPixel(bar, move.left, move.top), 0x000000u) << "checked: pushed in, dark top-left";
    EXPECT_EQ(testsupport::clientPixel(bar, arrow.left, arrow.top), 0xFFFFFFu) << "raised: light top-left";
}

}  // namespace
