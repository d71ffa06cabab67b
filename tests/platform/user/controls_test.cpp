// The built-in controls: their messages and the notifications they send their parent.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "message_recorder.h"
#include "surface_grid.h"
#include "ui_driver.h"

using testsupport::MessageRecorder;

namespace {

// Controls are created as children of a visible popup host whose messages the recorder logs. Their
// WM_COMMAND and scroll notifications therefore show up in the host's entries.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        rec.registerClass("ControlHost");
        host = rec.createTop("ControlHost", "host", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300);
        uidriver::pump();
        rec.clear();
    }
    void TearDown() override { DestroyWindow(host); }

    // The id travels in the menu parameter, as child ids do. The pump and clear afterwards keep
    // creation traffic out of the notifications a test reads.
    HWND make(const char* cls, DWORD style, int x, int y, int w, int h, int id, const char* text = "") {
        HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(c, nullptr) << cls;
        uidriver::pump();
        rec.clear();
        return c;
    }
    // Adds `count` items named prefix + number, numbered from `first`.
    static void addItems(HWND combo, const std::string& prefix, int first, int count) {
        for (int i = 0; i < count; ++i) {
            std::string text = prefix + std::to_string(first + i);
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    // Drops a combo's list by a click on its arrow; the list window.
    static HWND dropList(HWND combo) {
        // The click lands 5 pixels in from the right edge, halfway down, on the drop arrow.
        // FindWindowA takes the first ComboLBox it finds, so only one list may be open at a time.
        RECT field;
        GetClientRect(combo, &field);
        uidriver::click(combo, field.right - 5, field.bottom / 2);
        return FindWindowA("ComboLBox", nullptr);
    }
    // Whole rows the dropped list shows.
    static int rowsShown(HWND combo, HWND list) {
        // The client height is divided by the item height and rounded down, so a partly shown row
        // does not count. For example, 70 pixels at 16 per row gives 4.
        RECT lc;
        GetClientRect(list, &lc);
        return lc.bottom / static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    }
    // Notification codes that reached the host from control `id`, in order.
    std::vector<int> notifications(int id) const {
        std::vector<int> out;
        for (auto& m : rec.log())
            if (m.hwnd == host && m.message == WM_COMMAND && LOWORD(m.wParam) == id) out.push_back(HIWORD(m.wParam));
        return out;
    }
    // Scroll requests (code, 16-bit position) the host got from a bar.
    std::vector<std::pair<int, int>> scrolls(UINT message) const {
        std::vector<std::pair<int, int>> out;
        for (auto& m : rec.log())
            if (m.hwnd == host && m.message == message)
                out.push_back({LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam))});
        return out;
    }
    MessageRecorder rec;
    HWND host = nullptr;
};

// ---- buttons

TEST_F(Controls, ButtonClicksAndCheckStates) {
    // With BS_AUTO3STATE each click steps the check from unchecked to checked, then indeterminate
    // (2), then unchecked again.
    struct Case {
        const char* name;
        DWORD style;
        std::vector<int> checksAfterClicks;  // BM_GETCHECK after each of three BM_CLICKs
    } cases[] = {
        {"push button", BS_PUSHBUTTON, {0, 0, 0}},
        {"check box keeps its state", BS_CHECKBOX, {0, 0, 0}},
        {"auto check box toggles", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"auto three-state cycles", BS_AUTO3STATE, {1, 2, 0}},
        {"auto radio stays checked", BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    // The id is pre-incremented, so the first button gets 101 and notifications(id) reads the same
    // id the button was made with.
    int id = 100;
    for (const Case& c : cases) {
        HWND b = make("BUTTON", c.style, 10, 10, 120, 24, ++id, "Button");
        for (size_t i = 0; i < c.checksAfterClicks.size(); ++i) {
            SendMessageA(b, BM_CLICK, 0, 0);
            EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.checksAfterClicks[i]) << c.name << " click " << i;
        }
        // BM_CLICK sends BN_CLICKED for every style, including a check box whose state the click
        // does not change.
        EXPECT_EQ(notifications(id), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << c.name;
        DestroyWindow(b);
    }
}

TEST_F(Controls, MouseClickNotifiesOnlyWhenReleasedInside) {
    HWND b = make("BUTTON", BS_PUSHBUTTON, 10, 10, 100, 30, 7, "OK");
    uidriver::click(b, 50, 15);
    EXPECT_EQ(notifications(7), std::vector<int>{BN_CLICKED});
    rec.clear();
    // Press and release are separate so the pushed state can be seen between them. Releasing at x
    // = 150, outside the 100-wide button, cancels the click and clears BST_PUSHED.
    uidriver::press(b, 50, 15);
    EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    uidriver::release(b, 150, 15);
    EXPECT_TRUE(notifications(7).empty()) << "released outside: no click";
    EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

TEST_F(Controls, AutoRadioButtonsUncheckTheirGroup) {
    HWND a = make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1, "a");
    HWND b = make("BUTTON", BS_AUTORADIOBUTTON, 10, 30, 100, 20, 2, "b");
    HWND c = make("BUTTON", BS_AUTORADIOBUTTON, 10, 50, 100, 20, 3, "c");
    // WS_GROUP on the fourth button starts a new group, which closes the first group after c.
    HWND other = make("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 100, 20, 4, "other group");
    SendMessageA(a, BM_CLICK, 0, 0);
    SendMessageA(other, BM_CLICK, 0, 0);
    // A mouse click on c unchecks a, even though a was checked by BM_CLICK. It leaves other's
    // group alone.
    uidriver::click(c, 5, 10);
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group keeps its check";
}

TEST_F(Controls, OwnerDrawnButtonAsksItsParentToDraw) {
    HWND b = make("BUTTON", BS_OWNERDRAW, 10, 10, 40, 40, 9);
    std::vector<std::pair<UINT, UINT>> draws;  // action, state
    // Returning TRUE answers WM_DRAWITEM for the host. std::nullopt leaves every other message to
    // the recorder.
    rec.setHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd == host && msg == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            EXPECT_EQ(dis->CtlType, static_cast<UINT>(ODT_BUTTON));
            EXPECT_EQ(dis->CtlID, 9u);
            EXPECT_EQ(dis->hwndItem, b);
            // Only ODS_SELECTED is kept from the state, so focus and other state bits do not
            // affect the comparisons.
            draws.push_back({dis->itemAction, dis->itemState & ODS_SELECTED});
            return TRUE;
        }
        return std::nullopt;
    });
    InvalidateRect(b, nullptr, TRUE);
    uidriver::pump();
    uidriver::press(b, 5, 5);
    uidriver::release(b, 5, 5);
    // The handler refers to draws and b by reference, so it is removed before they can go out of
    // scope.
    rec.setHandler(nullptr);
    // There are at least three draws: the full paint after the invalidation, a selected draw on
    // press and a plain draw on release. Others may come between them.
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(draws[0], (std::pair<UINT, UINT>{ODA_DRAWENTIRE, 0}));
    EXPECT_NE(std::find(draws.begin(), draws.end(), std::pair<UINT, UINT>{ODA_SELECT, ODS_SELECTED}), draws.end())
        << "pressed: drawn selected";
    EXPECT_EQ(draws.back(), (std::pair<UINT, UINT>{ODA_SELECT, 0})) << "released: drawn plain";
    EXPECT_EQ(notifications(9), std::vector<int>{BN_CLICKED});
}

// ---- statics

TEST_F(Controls, StaticTextAndClassBackground) {
    HWND s = make("STATIC", SS_CENTER | SS_NOTIFY, 10, 10, 120, 20, 5, "Label");
    char text[16];
    // The return value is the length without the terminator, 5 for "Label".
    EXPECT_EQ(GetWindowTextA(s, text, sizeof text), 5);
    EXPECT_STREQ(text, "Label");
    // SS_NOTIFY is what makes the click reach the host as STN_CLICKED.
    uidriver::click(s, 3, 3);
    EXPECT_EQ(notifications(5), std::vector<int>{STN_CLICKED});
    HBRUSH blue = CreateSolidBrush(RGB(133, 140, 180));
    // The brush is set on the STATIC class through s, so it also applies to statics created
    // afterwards. The later static still paints in the face colour.
    SetClassLongPtrA(s, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(blue));
    HWND later = make("STATIC", SS_LEFT, 10, 40, 120, 20, 6, "");
    UpdateWindow(later);
    HDC dc = GetDC(later);
    EXPECT_EQ(GetPixel(dc, 60, 10), GetSysColor(COLOR_3DFACE)) << "unanswered WM_CTLCOLORSTATIC: the face colour";
    ReleaseDC(later, dc);
    // The class brush is put back to COLOR_BTNFACE + 1 before the blue brush is deleted. Later
    // windows of the class therefore never get a deleted brush.
    SetClassLongPtrA(s, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_BTNFACE + 1));
    DeleteObject(blue);
}

// ---- edits

TEST_F(Controls, EditTypingLimitsAndNotifications) {
    HWND e = make("EDIT", ES_AUTOHSCROLL | WS_BORDER, 10, 10, 150, 22, 11);
    SetFocus(e);
    uidriver::type("abc");
    char text[32];
    GetWindowTextA(e, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0), 3);
    auto codes = notifications(11);
    // The recorder logs every WM_COMMAND, so the count shows one EN_CHANGE for each of the three
    // typed characters.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 3) << "one EN_CHANGE per character";
    rec.clear();
    // With "abc" present a limit of 4 leaves room for one character: d goes in, e is refused and
    // raises a single EN_MAXTEXT.
    SendMessageA(e, EM_LIMITTEXT, 4, 0);
    uidriver::type("de");
    GetWindowTextA(e, text, sizeof text);
    EXPECT_STREQ(text, "abcd");
    codes = notifications(11);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
    // Backspace removes the d, Home moves to the start and Shift+Right selects the a, giving the
    // selection 0 to 1. Typing X then replaces it.
    uidriver::key(VK_BACK);
    uidriver::key(VK_HOME);
    uidriver::chord({VK_SHIFT}, VK_RIGHT);
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    uidriver::type("X");
    GetWindowTextA(e, text, sizeof text);
    EXPECT_STREQ(text, "Xbc") << "typing replaces the selection";
}

TEST_F(Controls, EditStylesFilterInput) {
    struct Case {
        const char* name;
        DWORD style;
        const char* typed;
        const char* text;
    } cases[] = {
        {"number", ES_NUMBER, "1a2-3", "123"},
        {"read only", ES_READONLY, "abc", "start"},
        {"upper case", ES_UPPERCASE, "abc", "startABC"},
        {"single line ignores return", 0, "a\rb", "startab"},
    };
    int id = 20;
    for (const Case& c : cases) {
        // The number case starts empty, so its expected text is only the digits typed. The other
        // cases start from "start".
        HWND e = make("EDIT", c.style, 10, 10, 150, 22, ++id, (c.style & ES_NUMBER) ? "" : "start");
        SetFocus(e);
        // -1 drops any selection, and then 100,100 puts the caret after the text. The typed
        // characters are appended, as the expected texts show.
        SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        SendMessageA(e, EM_SETSEL, 100, 100);
        uidriver::type(c.typed);
        char text[32];
        GetWindowTextA(e, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.name;
        DestroyWindow(e);
    }
}

TEST_F(Controls, MultilineEditLinesAndGetLine) {
    HWND e = make("EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 10, 10, 200, 80, 12);
    SetFocus(e);
    uidriver::type("first\rsecond");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 7, 0), 6);
    char buffer[16];
    // The buffer is filled with '#' so it shows which bytes EM_GETLINE writes.
    std::memset(buffer, '#', sizeof buffer);
    *reinterpret_cast<WORD*>(buffer) = 4;  // the buffer's size in its first word
    EXPECT_EQ(SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 5), "seco#") << "no terminator is written";
    *reinterpret_cast<WORD*>(buffer) = 15;
    EXPECT_EQ(SendMessageA(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 5), "first");
    char text[32];
    GetWindowTextA(e, text, sizeof text);
    EXPECT_STREQ(text, "first\r\nsecond");
}

TEST_F(Controls, EditClipboardKeys) {
    HWND a = make("EDIT", ES_AUTOHSCROLL, 10, 10, 150, 22, 13, "copy me");
    HWND b = make("EDIT", ES_AUTOHSCROLL, 10, 40, 150, 22, 14, "");
    SetFocus(a);
    // 0 to 4 selects "copy". Ctrl+C copies it once, and two pastes into b give "copycopy".
    SendMessageA(a, EM_SETSEL, 0, 4);
    uidriver::chord({VK_CONTROL}, 'C');
    SetFocus(b);
    uidriver::chord({VK_CONTROL}, 'V');
    uidriver::chord({VK_CONTROL}, 'V');
    char text[32];
    GetWindowTextA(b, text, sizeof text);
    EXPECT_STREQ(text, "copycopy");
    SetFocus(a);
    // 0 to -1 selects all of the text, so Ctrl+X leaves a empty.
    SendMessageA(a, EM_SETSEL, 0, -1);
    uidriver::chord({VK_CONTROL}, 'X');
    GetWindowTextA(a, text, sizeof text);
    EXPECT_STREQ(text, "");
}

// ---- list boxes

TEST_F(Controls, ListBoxStringsOrderAndSelection) {
    HWND l = make("LISTBOX", LBS_NOTIFY | LBS_SORT | WS_BORDER, 10, 10, 120, 100, 30);
    for (const char* s : {"pear", "Apple", "fig"}) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Adding sorts the three strings into Apple, fig, pear. Inserting at 1 puts zz between the
    // first two without sorting and returns that index.
    EXPECT_EQ(SendMessageA(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz")), 1) << "inserting does not sort";
    // Index 9 is beyond the four items, so the insert fails.
    EXPECT_EQ(SendMessageA(l, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    const char* want[] = {"Apple", "zz", "fig", "pear"};
    ASSERT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 4);
    for (int i = 0; i < 4; ++i) {
        char text[16];
        EXPECT_EQ(SendMessageA(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text)), static_cast<LRESULT>(strlen(want[i])));
        EXPECT_STREQ(text, want[i]);
    }
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, 2, 0), 2);
    // -1 clears the selection and returns LB_ERR even though nothing failed.
    EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
    // A start of -1 searches the whole list, and the match ignores case: "FIG" finds fig at index
    // 2.
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FIG")), 2);
    // Deleting zz returns the remaining count, 3: Apple, fig, pear.
    EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 7, 0), LB_ERR);
    EXPECT_TRUE(notifications(30).empty()) << "messages from the program send no notifications";
    int h = static_cast<int>(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0));
    // y = h + h/2 is the middle of the second row, fig, at index 1. The repeated click sends no
    // LBN_SELCHANGE, and Down then selects pear.
    uidriver::click(l, 10, h + h / 2);
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    uidriver::click(l, 10, h + h / 2);
    uidriver::key(VK_DOWN);
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 2);
    auto codes = notifications(30);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 2) << "a second click on the selection changes nothing";
    // The first click also gives the list the focus, so LBN_SETFOCUS comes before any selection
    // code.
    EXPECT_EQ(codes.front(), LBN_SETFOCUS);
    SendMessageA(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Controls, ListBoxDoubleClickAndNoSelection) {
    HWND l = make("LISTBOX", LBS_NOTIFY, 10, 10, 120, 100, 31);
    SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessageA(l, LB_SETITEMDATA, 0, 77);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 0, 0), 77);
    uidriver::click(l, 5, 5);
    // Two clicks at the same spot form one double-click, reported once as LBN_DBLCLK.
    uidriver::click(l, 5, 5);
    auto codes = notifications(31);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_DBLCLK), 1);
    // LBS_NOSEL refuses selection both by message and by mouse.
    HWND none = make("LISTBOX", LBS_NOTIFY | LBS_NOSEL, 150, 10, 120, 100, 32);
    SendMessageA(none, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    EXPECT_EQ(SendMessageA(none, LB_SETCURSEL, 0, 0), LB_ERR);
    uidriver::click(none, 5, 5);
    EXPECT_EQ(SendMessageA(none, LB_GETCURSEL, 0, 0), LB_ERR);
    auto noneCodes = notifications(32);
    EXPECT_EQ(std::count(noneCodes.begin(), noneCodes.end(), LBN_SELCHANGE), 0);
}

// ---- combo boxes

TEST_F(Controls, ComboBoxListMessages) {
    HWND c = make("COMBOBOX", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 10, 10, 120, 120, 40);
    // Inserting at positions keeps them, sorted style or not.
    const char* colours[] = {"Black", "Red", "Green", "Blue"};
    // Each insert returns its own index, keeping Black, Red, Green, Blue despite CBS_SORT. The
    // later add sorts Amber to the front, so Red becomes 2, Green 3 and Blue 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessageA(c, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(colours[i])), i);
    EXPECT_EQ(SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Amber")), 0) << "adding sorts";
    EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 5);
    char text[16];
    EXPECT_EQ(SendMessageA(c, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "Green");
    // The exact search ignores case, so "blue" finds Blue at 4. "Blu" is only a prefix and finds
    // nothing.
    EXPECT_EQ(SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("blue")), 4);
    EXPECT_EQ(SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Blu")), CB_ERR);
    EXPECT_EQ(SendMessageA(c, CB_SETITEMDATA, 2, 0x1234), CB_OKAY);
    EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 2, 0), 0x1234);
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 2, 0), 2);
    GetWindowTextA(c, text, sizeof text);
    EXPECT_STREQ(text, "Red") << "the edit shows the selection";
    // An out-of-range index fails and also clears the selection, as the next check shows.
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
    // Deleting Amber returns the remaining count of 4.
    EXPECT_EQ(SendMessageA(c, CB_DELETESTRING, 0, 0), 4);
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "the window keeps the field's height; the list drops below";
}

TEST_F(Controls, ComboBoxDropsAListAboveOtherWindowsAndPicks) {
    HWND c = make("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 120, 41);
    for (const char* s : {"one", "two", "three"}) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    RECT field;
    GetClientRect(c, &field);
    uidriver::click(c, field.right - 5, field.bottom / 2);
    EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    HWND list = FindWindowA("ComboLBox", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    // The dropped list carries WS_EX_TOPMOST, so it shows above the other windows.
    EXPECT_TRUE(GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT lr;
    GetWindowRect(list, &lr);
    // The window height less 2 border pixels, divided by the three items, gives the row height.
    // The click lands at top + 1 + 2.5 rows, the middle of the third row.
    int rowHeight = (lr.bottom - lr.top - 2) / 3;
    uidriver::clickScreen(POINT{lr.left + 10, lr.top + 1 + 2 * rowHeight + rowHeight / 2});
    EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2) << "the third row; sorted: one, three, two";
    auto codes = notifications(41);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
    rec.clear();
    SetFocus(c);
    // Up from "two" at index 2 selects "three" at index 1 and raises one CBN_SELCHANGE.
    uidriver::key(VK_UP);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    codes = notifications(41);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
}

TEST_F(Controls, ComboBoxEditedTextThatIsNoEntrySelectsNothing) {
    HWND c = make("COMBOBOX", CBS_DROPDOWN, 10, 10, 120, 120, 42);
    SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Red"));
    SendMessageA(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    // Typing replaces the field's text, and because no entry is named Pink the selection becomes
    // CB_ERR.
    uidriver::type("Pink");
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
    auto codes = notifications(42);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
}

// Typing while the list is open shows the first item the text begins, and Enter closes
// the list keeping what was typed: an entry's name selects it, other text selects nothing.
TEST_F(Controls, ComboBoxTextTypedWhileTheListIsOpenIsKept) {
    struct Case {
        const char* typed;
        int shown;      // the row the list scrolls to once typed
        int selection;      // after Enter
        const char* field;  // after Enter: the entry's own text, or what was typed
    } cases[] = {{"item6", 6, 6, "item6"}, {"ITEM7", 7, 7, "item7"}, {"item", 0, CB_ERR, "item"},
                 {"pink", 0, CB_ERR, "pink"}};
    // The matching ignores case, so "ITEM7" shows and selects item7 and puts the entry's own text
    // in the field. "item" shows item0 but, as no exact name, selects nothing.
    int id = 70;
    for (const Case& c : cases) {
        HWND combo = make("COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 10, 10, 120, 60, ++id);
        // Eight entries, item0 to item7, all starting with "item".
        addItems(combo, "item", 0, 8);
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        HWND list = dropList(combo);
        ASSERT_NE(list, nullptr);
        const int rows = rowsShown(combo, list);
        // Fewer than 7 rows must show, so item6 and item7 need a scroll and the top-index check
        // means something.
        ASSERT_LT(rows, 7) << c.typed;
        uidriver::type(c.typed);
        // The shown row ends on the bottom row: top = shown - rows + 1, floored at 0. For example,
        // 4 rows and item6 give a top of 3.
        EXPECT_EQ(SendMessageA(combo, CB_GETTOPINDEX, 0, 0), std::max(0, c.shown - rows + 1)) << c.typed;
        uidriver::key(VK_RETURN);
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE) << c.typed;
        char text[16] = "";
        GetWindowTextA(combo, text, sizeof text);
        EXPECT_STREQ(text, c.field) << c.typed;
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selection) << c.typed;
        DestroyWindow(combo);
    }
}

// An item picked from the dropped list is set in the edit selected whole. A text that fits,
// even one exactly as wide as the edit's text area, is shown from its first letter; one that
// does not shows its end, where the caret is. The field is as wide as the window: the
// WS_VSCROLL of a combo box is its list's.
TEST_F(Controls, ComboBoxEditShowsAPickedItemFromItsStartWhenItFits) {
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const auto editOf = [](HWND combo) { return FindWindowExA(combo, nullptr, "EDIT", nullptr); };
    const auto areaOf = [](HWND edit) {
        RECT area{};
        SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        return area;
    };
    const auto textWidth = [font](HWND edit, const char* text) {
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        return static_cast<int>(size.cx);
    };
    // The last column of the edit that shows the selection's highlight, or -1.
    const auto lastHighlighted = [](HWND edit) {
        const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
        // COLORREF stores blue in its high byte. The channels are rebuilt as 0xRRGGBB so they can
        // be compared with clientPixel's result.
        const uint32_t highlight = (GetRValue(h) << 16) | (GetGValue(h) << 8) | GetBValue(h);
        RECT rc;
        GetClientRect(edit, &rc);
        int last = -1;
        // Columns are scanned left to right, and only the inner loop breaks. last therefore ends
        // as the rightmost column holding any highlighted pixel.
        for (int x = 0; x < rc.right; ++x)
            for (int y = 0; y < rc.bottom; ++y)
                if (testsupport::clientPixel(edit, x, y) == highlight) {
                    last = x;
                    break;
                }
        return last;
    };
    // The text area is the combo box's width less a fixed part.
    HWND probe = make("COMBOBOX", CBS_DROPDOWN, 10, 10, 120, 120, 80);
    SendMessageA(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const RECT probeArea = areaOf(editOf(probe));
    // fixed is 120 less the text area's width. A combo box fixed + green wide then has a text area
    // exactly as wide as "Green".
    const int fixed = 120 - (probeArea.right - probeArea.left);
    const int green = textWidth(editOf(probe), "Green");
    DestroyWindow(probe);
    const struct {
        const char* name;
        int room;  // the text area's width less the text's
        bool fromStart;
    } cases[] = {{"exactly as wide", 0, true}, {"room to spare", 5, true}, {"a pixel short", -1, false},
                 {"much narrower", -12, false}};
    int id = 80;
    for (const auto& c : cases) {
        // The width fixed + green + room makes room the text area's width minus the word's: 0, 5,
        // -1 and -12 pixels.
        HWND combo = make("COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 10, 10, fixed + green + c.room, 120, ++id);
        SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        RECT window, client;
        GetWindowRect(combo, &window);
        GetClientRect(combo, &client);
        EXPECT_EQ(client.right, window.right - window.left) << c.name << ": WS_VSCROLL is the list's, not the field's";
        for (const char* colour : {"Black", "Red", "Green", "Blue"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
        HWND list = dropList(combo);
        ASSERT_NE(list, nullptr) << c.name;
        RECT lr;
        GetWindowRect(list, &lr);
        const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        // The combo box is unsorted, so the third row, two and a half rows down, is Green.
        uidriver::clickScreen(POINT{lr.left + 5, lr.top + 1 + 2 * row + row / 2});
        HWND edit = editOf(combo);
        UpdateWindow(edit);
        char text[16] = "";
        GetWindowTextA(combo, text, sizeof text);
        EXPECT_STREQ(text, "Green") << c.name;
        DWORD from = 0, to = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u) << c.name << ": selected whole";
        EXPECT_EQ(to, 5u) << c.name << ": selected whole";
        // For a single-line edit this returns the first visible character, so a value above 0
        // means the word's start has scrolled off.
        const LRESULT first = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
        const RECT area = areaOf(edit);
        if (c.fromStart) {
            EXPECT_EQ(first, 0) << c.name;
            // When the word fits from its start, the highlight spans area.left to area.left +
            // green - 1, the word's last pixel column.
            EXPECT_EQ(lastHighlighted(edit), area.left + green - 1) << c.name << ": the whole word highlighted";
        } else {
            EXPECT_GT(first, 0) << c.name;
            EXPECT_LT(lastHighlighted(edit), area.left + green - 1) << c.name << ": the word's start scrolled off";
        }
        DestroyWindow(combo);
    }
}

// A list whose items do not fit scrolls to every item by the wheel and the keys, and
// with WS_VSCROLL shows a bar whose arrow reaches the last row; a press on the bar
// leaves the list open.
TEST_F(Controls, ComboBoxDroppedListReachesEveryItemByBarWheelAndKeys) {
    struct Case {
        const char* name;
        DWORD style;
        int height;  // the template's height: field and list
        bool bar;
    } cases[] = {
        {"editable drop-down with WS_VSCROLL", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 60, true},
        {"drop-down list with WS_VSCROLL", CBS_DROPDOWNLIST | WS_VSCROLL, 60, true},
        {"editable drop-down without WS_VSCROLL", CBS_DROPDOWN, 60, false},
        {"every item fits: no bar", CBS_DROPDOWNLIST | WS_VSCROLL, 400, false},
    };
    const int count = 8;
    int id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The template height covers the field and the list together: 60 leaves room for only a
        // few rows, 400 for all eight.
        HWND combo = make("COMBOBOX", c.style, 10, 10, 120, c.height, ++id);
        addItems(combo, "item", 0, count);
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        RECT field;
        GetClientRect(combo, &field);
        auto drop = [&] {
            uidriver::click(combo, field.right - 5, field.bottom / 2);
            EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
        };
        auto top = [&] { return static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0)); };
        drop();
        HWND list = FindWindowA("ComboLBox", nullptr);
        ASSERT_NE(list, nullptr);
        RECT lr, lc;
        GetWindowRect(list, &lr);
        GetClientRect(list, &lc);
        const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        const int rows = lc.bottom / row;
        // lastTop is the top index that puts item7 on the bottom row, for example 5 when 3 rows
        // show, and 0 when all fit.
        const int lastTop = std::max(0, count - rows);
        // All eight rows show at a height of 400. Otherwise the rows are what the template height
        // leaves below the field, rounded down.
        EXPECT_EQ(rows, c.height > 100 ? count : (c.height - field.bottom) / row);

        // The bar's down arrow, at the list's bottom right corner.
        POINT arrow = uidriver::toScreen(list, lc.right - 3, lc.bottom - 3);
        uidriver::clickScreen(arrow);
        // With a bar, the corner is its down arrow. One click scrolls one row, eight more stop at
        // lastTop, and a click on the bottom row picks item7 and closes the list. Without a bar,
        // the corner lies in the last visible row and picks it.
        if (c.bar) {
            EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE) << "a press on the bar keeps the list";
            EXPECT_EQ(top(), 1);
            for (int i = 0; i < count; ++i) uidriver::clickScreen(arrow);
            EXPECT_EQ(top(), lastTop);
            uidriver::clickScreen(uidriver::toScreen(list, 5, lc.bottom - row / 2));
            EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), count - 1) << "the last row, reached by the bar";
        } else {
            EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), rows - 1) << "the corner is the last row's";
        }
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);

        // The wheel, over the dropped list: down to the last row and back up.
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        drop();
        POINT middle = uidriver::toScreen(list, lc.right / 2, lc.bottom / 2);
        for (int i = 0; i < count; ++i) {
            // -WHEEL_DELTA is one notch down. Eight notches are more than any case needs, so the
            // top stops at lastTop, and eight notches up bring it back to 0.
            plat::user::injectMouseWheel(-WHEEL_DELTA, middle.x, middle.y);
            uidriver::pump();
        }
        EXPECT_EQ(top(), lastTop) << "wheel down";
        for (int i = 0; i < count; ++i) {
            plat::user::injectMouseWheel(WHEEL_DELTA, middle.x, middle.y);
            uidriver::pump();
        }
        EXPECT_EQ(top(), 0) << "wheel up";

        // The keys: Down to the last item, which scrolls into view; Enter takes it.
        for (int i = 0; i < count; ++i) uidriver::key(VK_DOWN);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), count - 1);
        EXPECT_EQ(top(), lastTop);
        uidriver::key(VK_RETURN);
        EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), count - 1);
        // On the closed field a notch moves the selection as an arrow key does.
        plat::user::injectMouseWheel(WHEEL_DELTA, middle.x, middle.y);
        uidriver::pump();
        // The selection moves from item7 to item6, one entry per notch.
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), count - 2) << "a notch up on the closed field";
        DestroyWindow(combo);
    }
}

// The bar's thumb, dragged to the bottom of its track, shows the last rows; the list stays open.
TEST_F(Controls, ComboBoxListThumbDragsToTheLastRows) {
    HWND combo = make("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 200, 80);
    const int count = 40;
    // Forty entries, row100 to row139, far more than the 200-high template can show.
    addItems(combo, "row", 100, count);
    HWND list = dropList(combo);
    ASSERT_NE(list, nullptr);
    RECT lc;
    GetClientRect(list, &lc);
    const int rows = rowsShown(combo, list);
    // SM_CXVSCROLL is used as the bar's width and as its arrow height. Dragging past the list's
    // bottom, beyond the track, still leaves the thumb at the track's end, so the top becomes
    // count - rows.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // At the top the thumb lies just below the up arrow.
    uidriver::press(list, lc.right - bar / 2, bar + 3);
    uidriver::moveTo(list, lc.right - bar / 2, lc.bottom / 2);
    uidriver::moveTo(list, lc.right - bar / 2, lc.bottom + 50);
    uidriver::release(list, lc.right - bar / 2, lc.bottom + 50);
    EXPECT_EQ(SendMessageA(combo, CB_GETTOPINDEX, 0, 0), count - rows);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "the bar selects nothing";
    DestroyWindow(combo);
}

// ---- scroll bars

TEST_F(Controls, ScrollRangesPositionsAndInfo) {
    HWND v = make("SCROLLBAR", SBS_VERT, 300, 10, 16, 200, 50);
    // The range may start below zero, and it reads back exactly as set.
    EXPECT_TRUE(SetScrollRange(v, SB_CTL, -30, 350, TRUE));
    int lo = 0, hi = 0;
    EXPECT_TRUE(GetScrollRange(v, SB_CTL, &lo, &hi));
    EXPECT_EQ(lo, -30);
    EXPECT_EQ(hi, 350);
    struct Case {
        int set, got;
    } positions[] = {{-10, -10}, {-100, -30}, {400, 350}, {0, 0}};
    int previous = 0;
    // A position outside -30 to 350 is clamped: -100 becomes -30 and 400 becomes 350. Each
    // SetScrollPos returns the position before it.
    for (auto& p : positions) {
        EXPECT_EQ(SetScrollPos(v, SB_CTL, p.set, TRUE), previous);
        EXPECT_EQ(GetScrollPos(v, SB_CTL), p.got);
        previous = p.got;
    }
    // The fields run cbSize, fMask, nMin, nMax, nPage, nPos, nTrackPos. Under this mask only the
    // page of 100 and the position of 340 apply.
    SCROLLINFO info{sizeof info, SIF_PAGE | SIF_POS, 0, 0, 100, 340, 0};
    EXPECT_EQ(SetScrollInfo(v, SB_CTL, &info, TRUE), 251) << "the page limits the position: 350 - 100 + 1";
    SCROLLINFO got{sizeof got, SIF_ALL};
    EXPECT_TRUE(GetScrollInfo(v, SB_CTL, &got));
    EXPECT_EQ(got.nMin, -30);
    EXPECT_EQ(got.nPage, 100u);
    EXPECT_EQ(got.nPos, 251);
    EXPECT_EQ(got.nTrackPos, 251);
}

TEST_F(Controls, ScrollRangesStartEmptyButForAWindowsOwnStyledBars) {
    HWND control = make("SCROLLBAR", SBS_HORZ, 10, 250, 200, 16, 52);
    HWND plain = make("STATIC", 0, 10, 10, 50, 50, 53);
    HWND styled = make("STATIC", WS_VSCROLL, 70, 10, 50, 50, 54);
    struct Case {
        const char* name;
        HWND hwnd;
        int bar;
        int max;
    } cases[] = {{"scroll-bar control", control, SB_CTL, 0},
                 {"window without WS_HSCROLL", plain, SB_HORZ, 0},
                 {"window without WS_VSCROLL", plain, SB_VERT, 0},
                 {"window with WS_VSCROLL", styled, SB_VERT, 100}};
    // Only a window created with WS_VSCROLL starts its bar at 0 to 100. Bar controls, and windows
    // without the style, start at 0 to 0.
    for (const Case& c : cases) {
        int lo = -1, hi = -1;
        GetScrollRange(c.hwnd, c.bar, &lo, &hi);
        EXPECT_EQ(lo, 0) << c.name;
        EXPECT_EQ(hi, c.max) << c.name;
    }
    for (int bar : {SB_CTL, SB_VERT}) {
        HWND hwnd = bar == SB_CTL ? control : styled;
        // A page of 50 fits 0 to 99. Narrowing the range to 10 to 29 cuts the page to 29 - 10 + 1
        // = 20, on the control and on a window's own bar alike.
        SCROLLINFO wide{sizeof wide, SIF_RANGE | SIF_PAGE, 0, 99, 50, 0, 0};
        SetScrollInfo(hwnd, bar, &wide, FALSE);
        SCROLLINFO narrower{sizeof narrower, SIF_RANGE, 10, 29, 0, 0, 0};
        SetScrollInfo(hwnd, bar, &narrower, FALSE);
        SCROLLINFO got{sizeof got, SIF_ALL};
        GetScrollInfo(hwnd, bar, &got);
        EXPECT_EQ(got.nPage, 20u) << "bar " << bar << ": the page shrinks with the range to max - min + 1";
    }
}

TEST_F(Controls, ScrollBarActionsSendCodesAndEndScroll) {
    HWND v = make("SCROLLBAR", SBS_VERT, 300, 10, 16, 200, 51);
    SetScrollRange(v, SB_CTL, -30, 30, TRUE);
    SetScrollPos(v, SB_CTL, 0, TRUE);
    // On the 200-high bar, y = 5 and y = 195 hit the up and down arrows, and 30 and 170 hit the
    // track above and below the thumb. Each action is followed by SB_ENDSCROLL, and these codes
    // carry position 0.
    uidriver::click(v, 8, 5);
    uidriver::click(v, 8, 195);
    uidriver::click(v, 8, 30);
    uidriver::click(v, 8, 170);
    using P = std::pair<int, int>;
    EXPECT_EQ(scrolls(WM_VSCROLL), (std::vector<P>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0},
                                                   {SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    for (auto& m : rec.log()) {
        if (m.message == WM_VSCROLL) {
            // lParam carries the bar control's own handle, so the parent can tell its bars apart.
            EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), v) << "the bar names itself";
        }
    }
}

TEST_F(Controls, ThumbDragTracksSignedPositions) {
    HWND v = make("SCROLLBAR", SBS_VERT, 300, 10, 16, 216, 52);
    SetScrollRange(v, SB_CTL, -30, 30, TRUE);
    SetScrollPos(v, SB_CTL, 0, TRUE);
    // Track 216 - 2 * 16 = 184 pixels; thumb 16; position 0 puts it at 16 + 84.
    uidriver::press(v, 8, 16 + 84 + 8);
    uidriver::moveTo(v, 8, 16 + 8);  // to the top: the minimum
    SCROLLINFO info{sizeof info, SIF_TRACKPOS | SIF_POS};
    GetScrollInfo(v, SB_CTL, &info);
    EXPECT_EQ(info.nTrackPos, -30);
    EXPECT_EQ(info.nPos, 0) << "the parent moves the position, not the bar";
    uidriver::release(v, 8, 16 + 8);
    // The last three codes are the tracking at the final point, the position on release, then
    // SB_ENDSCROLL.
    auto codes = scrolls(WM_VSCROLL);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[codes.size() - 3], (std::pair<int, int>{SB_THUMBTRACK, -30}));
    EXPECT_EQ(codes[codes.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, -30})) << "16-bit signed in the high word";
    EXPECT_EQ(codes.back().first, SB_ENDSCROLL);
}

// A scroll bar control takes the keyboard focus on a click only with WS_TABSTOP; a window's
// own bars (WS_VSCROLL) never take it. The focus stays where it was otherwise.
TEST_F(Controls, AClickFocusesOnlyAScrollBarControlWithATabStop) {
    HWND withStop = make("SCROLLBAR", SBS_VERT | WS_TABSTOP, 300, 10, 16, 200, 55);
    HWND without = make("SCROLLBAR", SBS_VERT, 330, 10, 16, 200, 56);
    HWND styled = make("STATIC", WS_VSCROLL, 70, 10, 50, 80, 57);
    SetScrollRange(styled, SB_VERT, 0, 100, TRUE);
    auto middleOf = [](HWND bar) {
        RECT r;
        GetWindowRect(bar, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    RECT styledRect;
    GetWindowRect(styled, &styledRect);
    struct Case {
        const char* name;
        POINT at;
        HWND focus;
    } cases[] = {
        {"control with WS_TABSTOP", middleOf(withStop), withStop},
        {"control without WS_TABSTOP", middleOf(without), host},
        {"a window's own bar", POINT{styledRect.right - GetSystemMetrics(SM_CXVSCROLL) / 2, (styledRect.top + styledRect.bottom) / 2},
         host},
    };
    for (const Case& c : cases) {
        // The focus goes back to the host before each click, so every case starts from the same
        // window.
        SetFocus(host);
        uidriver::clickScreen(c.at);
        EXPECT_EQ(GetFocus(), c.focus) << c.name;
    }
}

TEST_F(Controls, ScrollBarKeyboardWhenFocused) {
    HWND h = make("SCROLLBAR", SBS_HORZ | WS_TABSTOP, 10, 250, 200, 16, 53);
    SetScrollRange(h, SB_CTL, 0, 10, TRUE);
    SetFocus(h);
    // Right, Page Down and Home on the focused bar send line-right, page-right and SB_LEFT, each
    // followed by SB_ENDSCROLL.
    uidriver::key(VK_RIGHT);
    uidriver::key(VK_NEXT);
    uidriver::key(VK_HOME);
    using P = std::pair<int, int>;
    EXPECT_EQ(scrolls(WM_HSCROLL), (std::vector<P>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}, {SB_PAGERIGHT, 0},
                                                   {SB_ENDSCROLL, 0}, {SB_LEFT, 0}, {SB_ENDSCROLL, 0}}));
}

}  // namespace
