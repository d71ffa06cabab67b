// The COMBOBOX class: a selection field (an edit for CBS_DROPDOWN, a plain field for
// CBS_DROPDOWNLIST) with a button that drops a list above every other window; with
// WS_VSCROLL the list shows a scroll bar when its items do not fit.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "user/control_support.h"
#include "user/item_list.h"
#include "user/scroll_geometry.h"

namespace plat::user::controls {

extern const char kDropDownClass[];
const char kDropDownClass[] = "ComboLBox";

namespace {

constexpr int kEditId = 1001;

struct ComboState {
    ItemList list;
    HWND edit = nullptr;
    HWND dropDown = nullptr;
    WNDPROC editProc = nullptr;  // the edit's own procedure, which ours passes on to
    bool dropped = false;
    int selectionWhenDropped = -1;
    bool focused = false;
    bool buttonDown = false;
    int dropHeight = 100;  // the height the template asked for, field included
    HFONT font = nullptr;
    ScrollPart scrollPressed = ScrollPart::None;  // the part of the list's bar held down
    int grabOffset = 0;                           // where the thumb was taken, from its top
};

StateMap<ComboState>& states() {
    static StateMap<ComboState> m;
    return m;
}

LONG styleOf(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }
UINT kindOf(HWND hwnd) { return static_cast<UINT>(styleOf(hwnd)) & 3; }
bool hasEdit(HWND hwnd) { return kindOf(hwnd) != CBS_DROPDOWNLIST; }

int itemHeight(HWND hwnd, ComboState& s) { return fontRowHeight(hwnd, s.font); }

int fieldHeight(HWND hwnd, ComboState& s) { return itemHeight(hwnd, s) + 8; }

RECT buttonRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{rc.right - 2 - w, rc.top + 2, rc.right - 2, rc.bottom - 2};
}

RECT textRect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT b = buttonRect(hwnd);
    return RECT{rc.left + 3, rc.top + 3, b.left - 1, rc.bottom - 3};
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void showSelectionText(HWND hwnd, ComboState& s) {
    if (s.edit) {
        const char* text = s.list.valid(s.list.selection) ? s.list.items[s.list.selection].text.c_str() : "";
        SendMessageA(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        SendMessageA(s.edit, EM_SETSEL, 0, -1);
    }
    redraw(hwnd);
}

void closeUp(HWND hwnd, ComboState& s, bool accept);

// The dropped list's rows, its bar and the area its items take.
int listRows(HWND hwnd, ComboState& s) {
    RECT rc;
    GetClientRect(s.dropDown, &rc);
    return std::max(1, static_cast<int>(rc.bottom / itemHeight(hwnd, s)));
}

bool listHasBar(HWND hwnd, ComboState& s) {
    if (!(styleOf(hwnd) & WS_VSCROLL)) return false;
    return (styleOf(hwnd) & CBS_DISABLENOSCROLL) || s.list.count() > listRows(hwnd, s);
}

RECT listItemsArea(HWND hwnd, ComboState& s) {
    RECT rc;
    GetClientRect(s.dropDown, &rc);
    if (listHasBar(hwnd, s)) rc.right -= GetSystemMetrics(SM_CXVSCROLL);
    return rc;
}

ScrollValues listBarValues(HWND hwnd, ComboState& s) {
    ScrollValues v;
    v.max = std::max(0, s.list.count() - 1);
    v.page = static_cast<UINT>(listRows(hwnd, s));
    v.pos = s.list.top;
    return v;
}

ScrollLayout listBarLayout(HWND hwnd, ComboState& s) {
    RECT rc;
    GetClientRect(s.dropDown, &rc);
    return scrollLayout(RECT{rc.right - GetSystemMetrics(SM_CXVSCROLL), rc.top, rc.right, rc.bottom}, true,
                        listBarValues(hwnd, s));
}

void scrollListTo(HWND hwnd, ComboState& s, int top) {
    top = std::clamp(top, 0, std::max(0, s.list.count() - listRows(hwnd, s)));
    if (top == s.list.top) return;
    s.list.top = top;
    InvalidateRect(s.dropDown, nullptr, TRUE);
    if (IsWindowVisible(s.dropDown)) UpdateWindow(s.dropDown);
}

void dropDown(HWND hwnd, ComboState& s) {
    if (s.dropped || !IsWindowEnabled(hwnd)) return;
    notifyParent(hwnd, CBN_DROPDOWN);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int rowHeight = itemHeight(hwnd, s);
    int rows = std::max(1, std::min(s.list.count(), std::max(1, (s.dropHeight - (wr.bottom - wr.top)) / rowHeight)));
    int height = rows * rowHeight + 2;
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int y = wr.bottom;
    if (y + height > screenHeight && wr.top - height >= 0) y = wr.top - height;  // no room below: open upwards
    s.selectionWhenDropped = s.list.selection;
    s.list.caret = std::max(0, s.list.selection);
    s.list.scrollIntoView(s.list.caret, rows);
    if (!s.dropDown) {
        s.dropDown = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDropDownClass, "", WS_POPUP | WS_BORDER,
                                     wr.left, y, wr.right - wr.left, height, hwnd, nullptr,
                                     reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)), nullptr);
        SetWindowLongPtrA(s.dropDown, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hwnd));
    } else {
        SetWindowPos(s.dropDown, HWND_TOPMOST, wr.left, y, wr.right - wr.left, height, SWP_NOACTIVATE);
    }
    s.dropped = true;
    ShowWindow(s.dropDown, SW_SHOWNA);
    UpdateWindow(s.dropDown);
    SetCapture(s.dropDown);
    redraw(hwnd);
}

void closeUp(HWND hwnd, ComboState& s, bool accept) {
    if (!s.dropped) return;
    s.dropped = false;
    s.scrollPressed = ScrollPart::None;
    if (GetCapture() == s.dropDown) ReleaseCapture();
    ShowWindow(s.dropDown, SW_HIDE);
    if (!accept) s.list.selection = s.selectionWhenDropped;
    notifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (accept && s.list.selection != s.selectionWhenDropped) {
        if (!s.edit || s.list.valid(s.list.selection)) showSelectionText(hwnd, s);  // keeps typed text
        notifyParent(hwnd, CBN_SELCHANGE);
    }
    notifyParent(hwnd, CBN_CLOSEUP);
    redraw(hwnd);
}

// Keys the combo box handles itself, also when its edit has the focus; true when used.
bool comboKey(HWND hwnd, ComboState& s, WPARAM key) {
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (s.dropped) closeUp(hwnd, s, true);
        else dropDown(hwnd, s);
        return true;
    }
    if (s.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        closeUp(hwnd, s, key == VK_RETURN);
        return true;
    }
    int delta = key == VK_DOWN ? 1 : key == VK_UP ? -1 : 0;
    if (s.dropped && (key == VK_NEXT || key == VK_PRIOR))
        delta = (key == VK_NEXT ? 1 : -1) * std::max(1, listRows(hwnd, s) - 1);  // a page less one row
    if (key == VK_HOME && !hasEdit(hwnd)) delta = -s.list.count();
    if (key == VK_END && !hasEdit(hwnd)) delta = s.list.count();
    if (delta == 0 || s.list.count() == 0) return false;
    int next = std::clamp(s.list.selection < 0 ? (delta > 0 ? 0 : s.list.count() - 1) : s.list.selection + delta, 0,
                          s.list.count() - 1);
    if (next == s.list.selection) return true;
    s.list.selection = s.list.caret = next;
    if (s.dropped) {
        s.list.scrollIntoView(next, listRows(hwnd, s));
        InvalidateRect(s.dropDown, nullptr, TRUE);
        if (IsWindowVisible(s.dropDown)) UpdateWindow(s.dropDown);
        showSelectionText(hwnd, s);
    } else {
        showSelectionText(hwnd, s);
        notifyParent(hwnd, CBN_SELCHANGE);
    }
    return true;
}

LRESULT CALLBACK ComboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(edit);
    ComboState* s = states().get(combo);
    if (!s) return DefWindowProcA(edit, msg, wParam, lParam);
    WNDPROC inner = s->editProc;
    switch (msg) {
    case WM_KEYDOWN:
        if (comboKey(combo, *s, wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && comboKey(combo, *s, wParam)) return 0;
        break;
    case WM_CHAR:
        if ((wParam == '\r' || wParam == 27) && s->dropped) return 0;
        break;
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProcA(inner, edit, msg, wParam, lParam);
        auto* m = reinterpret_cast<MSG*>(lParam);
        if (s->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    }
    return CallWindowProcA(inner, edit, msg, wParam, lParam);
}

void paint(HWND hwnd, HDC dc, ComboState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HWND parent = GetParent(hwnd);
    if (parent) SendMessageA(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
    fillSolid(dc, RECT{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2}, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    drawSunkenEdge(dc, rc);
    RECT b = buttonRect(hwnd);
    fillSolid(dc, b, GetSysColor(COLOR_BTNFACE));
    if (s.buttonDown || s.dropped) frameSolid(dc, b, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else drawRaisedEdge(dc, b);
    RECT glyph = b;
    if (s.buttonDown || s.dropped) OffsetRect(&glyph, 1, 1);
    drawArrow(dc, glyph, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (hasEdit(hwnd)) return;
    RECT t = textRect(hwnd);
    HGDIOBJ old = SelectObject(dc, drawingFont(s.font));
    bool highlight = s.focused && !s.dropped;
    if (highlight) fillSolid(dc, t, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    if (s.list.valid(s.list.selection)) {
        RECT text{t.left + 2, t.top, t.right, t.bottom};
        DrawTextA(dc, s.list.items[s.list.selection].text.c_str(), -1, &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (highlight) drawFocus(dc, t);
    SelectObject(dc, old);
}

void layoutEdit(HWND hwnd, ComboState& s) {
    if (!s.edit) return;
    RECT t = textRect(hwnd);
    MoveWindow(s.edit, t.left, t.top, t.right - t.left, t.bottom - t.top, TRUE);
}

LRESULT onCreate(HWND hwnd, ComboState& s, const CREATESTRUCTA* cs) {
    if (hasEdit(hwnd)) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL;  // scrolls sideways with or without CBS_AUTOHSCROLL, as it always has here
        s.edit = CreateWindowExA(0, "EDIT", cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "",
                                 editStyle, 0, 0, 10, 10, hwnd, reinterpret_cast<HMENU>(kEditId), cs->hInstance,
                                 nullptr);
        s.editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
    }
    // The window keeps the field's height; the template's height is the dropped list's.
    SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, fieldHeight(hwnd, s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layoutEdit(hwnd, s);
    return 0;
}

LRESULT onGetDlgCode(const ComboState& s, LPARAM lParam) {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    auto* m = reinterpret_cast<MSG*>(lParam);
    if (s.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT onSetFont(HWND hwnd, ComboState& s, WPARAM wParam, LPARAM lParam) {
    s.font = reinterpret_cast<HFONT>(wParam);
    if (s.edit) SendMessageA(s.edit, WM_SETFONT, wParam, lParam);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, fieldHeight(hwnd, s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (LOWORD(lParam)) redraw(hwnd);
    return 0;
}

LRESULT onSetFocus(HWND hwnd, ComboState& s) {
    if (s.edit) {
        SetFocus(s.edit);
        SendMessageA(s.edit, EM_SETSEL, 0, -1);
    }
    s.focused = true;
    redraw(hwnd);
    notifyParent(hwnd, CBN_SETFOCUS);
    return 0;
}

LRESULT onKillFocus(HWND hwnd, ComboState& s, HWND gaining) {
    if (s.edit && gaining == s.edit) return 0;
    s.focused = false;
    closeUp(hwnd, s, false);
    redraw(hwnd);
    notifyParent(hwnd, CBN_KILLFOCUS);
    return 0;
}

// The edit's notifications, passed on as the combo box's own.
LRESULT onEditNotification(HWND hwnd, ComboState& s, WPARAM wParam, LPARAM lParam) {
    if (!s.edit || reinterpret_cast<HWND>(lParam) != s.edit) return 0;
    WORD code = HIWORD(wParam);
    if (code == EN_CHANGE) {
        std::string text = windowText(s.edit);
        s.list.selection = s.list.find(-1, text, true);
        if (s.dropped) {  // the open list shows the first item the text begins
            int shown = text.empty() ? -1 : s.list.find(-1, text, false);
            if (shown >= 0) {
                s.list.caret = shown;
                s.list.scrollIntoView(shown, listRows(hwnd, s));
                InvalidateRect(s.dropDown, nullptr, TRUE);
            }
        }
        notifyParent(hwnd, CBN_EDITCHANGE);
    } else if (code == EN_UPDATE) {
        notifyParent(hwnd, CBN_EDITUPDATE);
    } else if (code == EN_SETFOCUS && !s.focused) {
        s.focused = true;
        notifyParent(hwnd, CBN_SETFOCUS);
    } else if (code == EN_KILLFOCUS) {
        s.focused = false;
        closeUp(hwnd, s, false);
        notifyParent(hwnd, CBN_KILLFOCUS);
    }
    return 0;
}

LRESULT onButtonDown(HWND hwnd, ComboState& s, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT b = buttonRect(hwnd);
    if (!s.edit || PtInRect(&b, p)) {
        SetFocus(hwnd);
        if (s.dropped) closeUp(hwnd, s, false);
        else dropDown(hwnd, s);
    }
    return 0;
}

// A drop-down list without an edit selects the next item starting with the typed letter.
LRESULT onChar(HWND hwnd, ComboState& s, WPARAM wParam) {
    if (s.edit || wParam <= ' ') return 0;
    char c[2] = {static_cast<char>(wParam), 0};
    int i = s.list.find(s.list.selection, c, false);
    if (i >= 0 && i != s.list.selection) {
        s.list.selection = s.list.caret = i;
        showSelectionText(hwnd, s);
        if (!s.dropped) notifyParent(hwnd, CBN_SELCHANGE);
    }
    return 0;
}

// The wheel scrolls the dropped list, a few rows a notch but never past a page; on the
// closed field each notch moves the selection as an arrow key does.
LRESULT onWheel(HWND hwnd, ComboState& s, WPARAM wParam) {
    const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
    if (s.dropped) {
        const int step = std::clamp(listRows(hwnd, s) - 1, 1, 3);
        scrollListTo(hwnd, s, s.list.top - notches * step);
        return 0;
    }
    for (int i = 0; i < std::abs(notches); ++i) comboKey(hwnd, s, notches > 0 ? VK_UP : VK_DOWN);
    return 0;
}

// The text is the edit's, or without one the selected item's.
std::optional<LRESULT> onTextMessage(ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETTEXT:
        if (s.edit) return SendMessageA(s.edit, WM_SETTEXT, wParam, lParam);
        return std::nullopt;
    case WM_GETTEXT: {
        if (s.edit) return SendMessageA(s.edit, WM_GETTEXT, wParam, lParam);
        if (!lParam || wParam == 0) return 0;
        std::string t = s.list.valid(s.list.selection) ? s.list.items[s.list.selection].text : "";
        size_t n = std::min(t.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        if (s.edit) return SendMessageA(s.edit, WM_GETTEXTLENGTH, 0, 0);
        return s.list.valid(s.list.selection) ? static_cast<LRESULT>(s.list.items[s.list.selection].text.size()) : 0;
    default: return std::nullopt;
    }
}

// CB_ messages that add, remove, read and select the items.
std::optional<LRESULT> onItemMessage(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CB_ADDSTRING: {
        const char* t = reinterpret_cast<const char*>(lParam);
        return s.list.add(t ? t : "", (styleOf(hwnd) & CBS_SORT) != 0);
    }
    case CB_INSERTSTRING: {
        const char* t = reinterpret_cast<const char*>(lParam);
        return s.list.insert(static_cast<int>(wParam), t ? t : "");
    }
    case CB_DELETESTRING: return s.list.remove(static_cast<int>(wParam));
    case CB_RESETCONTENT:
        s.list.clear();
        if (s.edit) SendMessageA(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        redraw(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT: return s.list.count();
    case CB_GETCURSEL: return s.list.selection;
    case CB_SETCURSEL: {
        int i = static_cast<int>(wParam);
        s.list.selection = s.list.valid(i) ? i : -1;
        if (s.list.valid(i)) s.list.caret = i;
        showSelectionText(hwnd, s);
        return s.list.valid(i) ? i : CB_ERR;
    }
    case CB_GETLBTEXT: return s.list.textOf(wParam, lParam);
    case CB_GETLBTEXTLEN: return s.list.textLengthOf(wParam);
    case CB_GETITEMDATA: return s.list.dataOf(wParam);
    case CB_SETITEMDATA: return s.list.setData(wParam, lParam) ? CB_OKAY : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: return s.list.findText(wParam, lParam, msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int i = s.list.findText(wParam, lParam, false);
        if (i >= 0) SendMessageA(hwnd, CB_SETCURSEL, i, 0);
        return i;
    }
    default: return std::nullopt;
    }
}

// CB_ messages about the dropped list and the edit.
std::optional<LRESULT> onFieldMessage(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CB_SHOWDROPDOWN:
        if (wParam) dropDown(hwnd, s);
        else closeUp(hwnd, s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_GETTOPINDEX: return s.list.top;
    case CB_GETITEMHEIGHT:  // -1: the selection field (the edit's height), else the list's rows
        return static_cast<int>(wParam) == -1 ? fieldHeight(hwnd, s) - 6 : itemHeight(hwnd, s);
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            *reinterpret_cast<RECT*>(lParam) = RECT{wr.left, wr.top, wr.right, wr.top + s.dropHeight};
        }
        return TRUE;
    case CB_LIMITTEXT:
        if (s.edit) SendMessageA(s.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL: return s.edit ? SendMessageA(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s.edit) return CB_ERR;
        SendMessageA(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
        return TRUE;
    default: return std::nullopt;
    }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* s = states().get(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE:
        states().create(hwnd)->dropHeight = reinterpret_cast<CREATESTRUCTA*>(lParam)->cy;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCCALCSIZE: return 0;  // all client: the field draws its own edge, and WS_VSCROLL is the list's
    case WM_CREATE: return onCreate(hwnd, *s, reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_NCDESTROY:
        if (s->dropDown && IsWindow(s->dropDown)) DestroyWindow(s->dropDown);
        states().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SIZE: layoutEdit(hwnd, *s); return 0;
    case WM_GETDLGCODE: return onGetDlgCode(*s, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc, *s); });
    case WM_SETFONT: return onSetFont(hwnd, *s, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS: return onSetFocus(hwnd, *s);
    case WM_KILLFOCUS: return onKillFocus(hwnd, *s, reinterpret_cast<HWND>(wParam));
    case WM_COMMAND: return onEditNotification(hwnd, *s, wParam, lParam);
    case WM_LBUTTONDOWN: return onButtonDown(hwnd, *s, lParam);
    case WM_KEYDOWN: comboKey(hwnd, *s, wParam); return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && comboKey(hwnd, *s, wParam)) return 0;
        break;
    case WM_CHAR: return onChar(hwnd, *s, wParam);
    case WM_MOUSEWHEEL: return onWheel(hwnd, *s, wParam);
    case WM_ENABLE:
        if (s->edit) EnableWindow(s->edit, wParam != 0);
        redraw(hwnd);
        return 0;
    }
    if (auto r = onTextMessage(*s, msg, wParam, lParam)) return *r;
    if (auto r = onItemMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    if (auto r = onFieldMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void paintList(HWND list, HWND combo, ComboState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    RECT area = listItemsArea(combo, s);
    fillSolid(dc, area, GetSysColor(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, drawingFont(s.font));
    ItemList shown = s.list;
    shown.selection = s.list.caret;  // the row under the mouse or the keys
    paintItemList(dc, area, shown, itemHeight(combo, s), false, true);
    SelectObject(dc, old);
    if (listHasBar(combo, s))
        paintScrollBar(dc, listBarLayout(combo, s), listBarValues(combo, s), s.scrollPressed,
                       s.list.count() > listRows(combo, s));
    EndPaint(list, &ps);
}

// A press on the list's bar scrolls or takes the thumb, and leaves the list open.
void pressBar(HWND list, HWND combo, ComboState& s, POINT p) {
    ScrollLayout l = listBarLayout(combo, s);
    s.scrollPressed = l.partAt(p);
    const int rows = listRows(combo, s);
    switch (s.scrollPressed) {
    case ScrollPart::ArrowBack: scrollListTo(combo, s, s.list.top - 1); break;
    case ScrollPart::ArrowForward: scrollListTo(combo, s, s.list.top + 1); break;
    case ScrollPart::PageBack: scrollListTo(combo, s, s.list.top - rows); break;
    case ScrollPart::PageForward: scrollListTo(combo, s, s.list.top + rows); break;
    case ScrollPart::Thumb: s.grabOffset = p.y - l.thumb.top; break;
    default: break;
    }
    InvalidateRect(list, nullptr, TRUE);
}

void moveInList(HWND list, HWND combo, ComboState& s, POINT p) {
    if (s.scrollPressed == ScrollPart::Thumb) {
        ScrollLayout l = listBarLayout(combo, s);
        scrollListTo(combo, s, l.positionAt(listBarValues(combo, s), p.y - l.track.top - s.grabOffset));
        return;
    }
    if (s.scrollPressed != ScrollPart::None) return;
    RECT area = listItemsArea(combo, s);
    if (!PtInRect(&area, p)) return;
    int i = s.list.top + p.y / itemHeight(combo, s);
    if (s.list.valid(i) && i != s.list.caret) {
        s.list.caret = i;
        InvalidateRect(list, nullptr, TRUE);
    }
}

void buttonInList(HWND list, HWND combo, ComboState& s, UINT msg, POINT p) {
    RECT rc, area = listItemsArea(combo, s);
    GetClientRect(list, &rc);
    if (msg == WM_LBUTTONUP && s.scrollPressed != ScrollPart::None) {
        s.scrollPressed = ScrollPart::None;
        InvalidateRect(list, nullptr, TRUE);
        return;
    }
    if (PtInRect(&area, p)) {
        if (msg == WM_LBUTTONUP) {
            int i = s.list.top + p.y / itemHeight(combo, s);
            if (s.list.valid(i)) s.list.selection = i;
            closeUp(combo, s, true);
        }
        return;
    }
    if (PtInRect(&rc, p)) {
        if (msg == WM_LBUTTONDOWN) pressBar(list, combo, s, p);
        return;
    }
    // A press outside the list closes it; on the combo box's own field it is used up.
    if (msg == WM_LBUTTONDOWN) closeUp(combo, s, false);
}

// The dropped list: a popup that draws its combo box's items and takes the mouse.
LRESULT CALLBACK DropDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    ComboState* s = combo ? states().get(combo) : nullptr;
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paintList(hwnd, combo, *s); return 0;
    case WM_MOUSEMOVE: moveInList(hwnd, combo, *s, p); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: buttonInList(hwnd, combo, *s, msg, p); return 0;
    case WM_CAPTURECHANGED:
        if (s->dropped && reinterpret_cast<HWND>(lParam) != hwnd) closeUp(combo, *s, false);
        return 0;
    case WM_KEYDOWN: comboKey(combo, *s, wParam); return 0;
    case WM_MOUSEWHEEL: return onWheel(combo, *s, wParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC comboBoxProc() { return ComboProc; }
WNDPROC comboDropDownProc() { return DropDownProc; }

}  // namespace plat::user::controls
