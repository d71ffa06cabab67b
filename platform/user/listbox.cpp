// The LISTBOX class: a list of strings with a single selection, sorting, item data,
// keyboard and mouse selection, and the LBN_ notifications.
#include <algorithm>
#include <cstring>
#include <optional>

#include "user/control_support.h"
#include "user/item_list.h"
#include "user/scroll_geometry.h"

namespace plat::user::controls {
namespace {

struct ListBoxState {
    ItemList list;
    HFONT font = nullptr;
    bool focused = false;
    bool dragging = false;
    int itemHeight = 0;  // set by LB_SETITEMHEIGHT or the owner's WM_MEASUREITEM; 0: the font's row
    ScrollPart scrollPressed = ScrollPart::None;
    int grabOffset = 0;
};

StateMap<ListBoxState>& states() {
    static StateMap<ListBoxState> m;
    return m;
}

LONG styleOf(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }

int itemHeight(HWND hwnd, ListBoxState& s) { return s.itemHeight > 0 ? s.itemHeight : fontRowHeight(hwnd, s.font); }

// With WS_VSCROLL the list keeps a bar along its right edge, inside its client area.
bool hasBar(HWND hwnd) { return (styleOf(hwnd) & WS_VSCROLL) != 0; }

RECT itemsArea(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (hasBar(hwnd)) rc.right -= GetSystemMetrics(SM_CXVSCROLL);
    return rc;
}

int visibleRows(HWND hwnd, ListBoxState& s) {
    RECT a = itemsArea(hwnd);
    return std::max(1, static_cast<int>((a.bottom - a.top) / itemHeight(hwnd, s)));
}

ScrollValues barValues(HWND hwnd, ListBoxState& s) {
    ScrollValues v;
    v.min = 0;
    v.max = std::max(0, s.list.count() - 1);
    v.page = static_cast<UINT>(visibleRows(hwnd, s));
    v.pos = s.list.top;
    return v;
}

ScrollLayout barLayout(HWND hwnd, ListBoxState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT bar{rc.right - GetSystemMetrics(SM_CXVSCROLL), rc.top, rc.right, rc.bottom};
    return scrollLayout(bar, true, barValues(hwnd, s));
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

bool ownerDrawn(HWND hwnd) { return (styleOf(hwnd) & LBS_OWNERDRAWFIXED) != 0; }

// An owner-drawn list asks its parent for the height of its rows once, when it is made.
void measureRows(HWND hwnd, ListBoxState& s) {
    HWND parent = GetParent(hwnd);
    if (!parent || !ownerDrawn(hwnd)) return;
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_LISTBOX;
    m.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    m.itemHeight = static_cast<UINT>(fontRowHeight(hwnd, s.font));
    SendMessageA(parent, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    if (m.itemHeight > 0) s.itemHeight = static_cast<int>(std::min<UINT>(m.itemHeight, 255));
}

// Each visible row drawn by the parent (WM_DRAWITEM), on the list's DC with its font selected.
void paintOwnerDrawn(HWND hwnd, HDC dc, const RECT& area, const ItemList& list, int height, bool focused) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    for (int i = list.top, y = area.top; i < list.count() && y < area.bottom; ++i, y += height) {
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_LISTBOX;
        d.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        d.itemID = static_cast<UINT>(i);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = (i == list.selection ? ODS_SELECTED : 0) | (focused && i == list.caret ? ODS_FOCUS : 0) |
                      (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        d.hwndItem = hwnd;
        d.hDC = dc;
        d.rcItem = RECT{area.left, y, area.right, y + height};
        d.itemData = list.items[i].data;
        SendMessageA(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    }
}

void paint(HWND hwnd, HDC dc, ListBoxState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HWND parent = GetParent(hwnd);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    LRESULT brush = parent ? SendMessageA(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)) : 0;
    RECT area = itemsArea(hwnd);
    FillRect(dc, &area, brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, drawingFont(s.font));
    ItemList shown = s.list;
    if (styleOf(hwnd) & LBS_NOSEL) shown.selection = -1;
    const bool focusShown = s.focused && !(styleOf(hwnd) & LBS_NOSEL);
    if (ownerDrawn(hwnd)) paintOwnerDrawn(hwnd, dc, area, shown, itemHeight(hwnd, s), focusShown);
    else paintItemList(dc, area, shown, itemHeight(hwnd, s), focusShown, IsWindowEnabled(hwnd) != FALSE);
    SelectObject(dc, old);
    if (hasBar(hwnd)) {
        ScrollValues v = barValues(hwnd, s);
        paintScrollBar(dc, barLayout(hwnd, s), v, s.scrollPressed,
                       IsWindowEnabled(hwnd) && s.list.count() > visibleRows(hwnd, s));
    }
}

// Selects an item as the user does: notifies the parent when the selection changed.
void userSelect(HWND hwnd, ListBoxState& s, int index) {
    if (styleOf(hwnd) & LBS_NOSEL) return;
    index = std::clamp(index, 0, s.list.count() - 1);
    if (s.list.count() == 0) return;
    s.list.caret = index;
    s.list.scrollIntoView(index, visibleRows(hwnd, s));
    bool changed = s.list.selection != index;
    s.list.selection = index;
    redraw(hwnd);
    if (changed && (styleOf(hwnd) & LBS_NOTIFY)) notifyParent(hwnd, LBN_SELCHANGE);
}

int indexAt(HWND hwnd, ListBoxState& s, int y) {
    int i = s.list.top + y / itemHeight(hwnd, s);
    return s.list.valid(i) ? i : -1;
}

void scrollTo(HWND hwnd, ListBoxState& s, int top) {
    s.list.top = std::clamp(top, 0, std::max(0, s.list.count() - visibleRows(hwnd, s)));
    redraw(hwnd);
}

LRESULT onSetFont(HWND hwnd, ListBoxState& s, WPARAM wParam, LPARAM lParam) {
    s.font = reinterpret_cast<HFONT>(wParam);
    if (!ownerDrawn(hwnd)) s.itemHeight = 0;
    if (LOWORD(lParam)) redraw(hwnd);
    return 0;
}

LRESULT onFocus(HWND hwnd, ListBoxState& s, bool gained) {
    s.focused = gained;
    redraw(hwnd);
    if (styleOf(hwnd) & LBS_NOTIFY) notifyParent(hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

// A press on the bar scrolls (or takes hold of the thumb); one on the items selects.
LRESULT onButtonDown(HWND hwnd, ListBoxState& s, LPARAM lParam) {
    SetFocus(hwnd);
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT area = itemsArea(hwnd);
    if (hasBar(hwnd) && p.x >= area.right) {
        ScrollLayout l = barLayout(hwnd, s);
        s.scrollPressed = l.partAt(p);
        int rows = visibleRows(hwnd, s);
        switch (s.scrollPressed) {
        case ScrollPart::ArrowBack: scrollTo(hwnd, s, s.list.top - 1); break;
        case ScrollPart::ArrowForward: scrollTo(hwnd, s, s.list.top + 1); break;
        case ScrollPart::PageBack: scrollTo(hwnd, s, s.list.top - rows); break;
        case ScrollPart::PageForward: scrollTo(hwnd, s, s.list.top + rows); break;
        case ScrollPart::Thumb: s.grabOffset = p.y - l.thumb.top; break;
        default: break;
        }
        SetCapture(hwnd);
        redraw(hwnd);
        return 0;
    }
    int i = indexAt(hwnd, s, p.y);
    if (i >= 0) userSelect(hwnd, s, i);
    s.dragging = true;
    SetCapture(hwnd);
    return 0;
}

LRESULT onMouseMove(HWND hwnd, ListBoxState& s, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (s.scrollPressed == ScrollPart::Thumb) {
        ScrollLayout l = barLayout(hwnd, s);
        scrollTo(hwnd, s, l.positionAt(barValues(hwnd, s), p.y - l.track.top - s.grabOffset));
    } else if (s.dragging) {
        RECT area = itemsArea(hwnd);
        int y = std::clamp(static_cast<int>(p.y), 0, static_cast<int>(area.bottom) - 1);
        int i = indexAt(hwnd, s, y);
        if (i >= 0 && i != s.list.selection) userSelect(hwnd, s, i);
    }
    return 0;
}

LRESULT onButtonUp(HWND hwnd, ListBoxState& s) {
    if (s.dragging || s.scrollPressed != ScrollPart::None) {
        s.dragging = false;
        s.scrollPressed = ScrollPart::None;
        ReleaseCapture();
        redraw(hwnd);
    }
    return 0;
}

LRESULT onKeyDown(HWND hwnd, ListBoxState& s, WPARAM key) {
    int rows = visibleRows(hwnd, s), current = s.list.selection < 0 ? s.list.caret : s.list.selection;
    switch (key) {
    case VK_UP: userSelect(hwnd, s, current - 1); break;
    case VK_DOWN: userSelect(hwnd, s, s.list.selection < 0 ? current : current + 1); break;
    case VK_PRIOR: userSelect(hwnd, s, current - rows + 1); break;
    case VK_NEXT: userSelect(hwnd, s, current + rows - 1); break;
    case VK_HOME: userSelect(hwnd, s, 0); break;
    case VK_END: userSelect(hwnd, s, s.list.count() - 1); break;
    }
    return 0;
}

LRESULT onChar(HWND hwnd, ListBoxState& s, WPARAM wParam) {
    char c[2] = {static_cast<char>(wParam), 0};
    int i = s.list.find(s.list.selection, c, false);
    if (i >= 0) userSelect(hwnd, s, i);
    return 0;
}

// LB_ messages that add, remove and read the items.
std::optional<LRESULT> onItemMessage(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        int i = s.list.add(text ? text : "", (styleOf(hwnd) & LBS_SORT) != 0);
        redraw(hwnd);
        return i;
    }
    case LB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        int i = s.list.insert(static_cast<int>(wParam), text ? text : "");
        redraw(hwnd);
        return i;
    }
    case LB_DELETESTRING: {
        int left = s.list.remove(static_cast<int>(wParam));
        redraw(hwnd);
        return left;
    }
    case LB_RESETCONTENT:
        s.list.clear();
        redraw(hwnd);
        return 0;
    case LB_GETCOUNT: return s.list.count();
    case LB_GETTEXT: return s.list.textOf(wParam, lParam);
    case LB_GETTEXTLEN: return s.list.textLengthOf(wParam);
    case LB_GETITEMDATA: return s.list.dataOf(wParam);
    case LB_SETITEMDATA: return s.list.setData(wParam, lParam) ? TRUE : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return s.list.findText(wParam, lParam, msg == LB_FINDSTRINGEXACT);
    case LB_GETITEMHEIGHT: return itemHeight(hwnd, s);
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
        s.itemHeight = LOWORD(lParam);
        redraw(hwnd);
        return 0;
    case LB_GETITEMRECT: {
        int i = static_cast<int>(wParam);
        if (!s.list.valid(i) || !lParam) return LB_ERR;
        RECT a = itemsArea(hwnd);
        int h = itemHeight(hwnd, s);
        *reinterpret_cast<RECT*>(lParam) = RECT{a.left, a.top + (i - s.list.top) * h, a.right, a.top + (i - s.list.top + 1) * h};
        return 0;
    }
    default: return std::nullopt;
    }
}

// LB_ messages about the selection and the scrolled position.
std::optional<LRESULT> onSelectionMessage(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case LB_GETCURSEL: return s.list.selection;
    case LB_SETCURSEL: {
        int i = static_cast<int>(wParam);
        if (styleOf(hwnd) & LBS_NOSEL) return LB_ERR;
        if (!s.list.valid(i)) {
            s.list.selection = -1;
            redraw(hwnd);
            return LB_ERR;
        }
        s.list.selection = s.list.caret = i;
        s.list.scrollIntoView(i, visibleRows(hwnd, s));
        redraw(hwnd);
        return i;
    }
    case LB_GETSEL:
        return s.list.valid(static_cast<int>(wParam)) ? static_cast<int>(wParam) == s.list.selection : LB_ERR;
    case LB_SELECTSTRING: {
        int i = s.list.findText(wParam, lParam, false);
        if (i >= 0) SendMessageA(hwnd, LB_SETCURSEL, i, 0);
        return i;
    }
    case LB_GETTOPINDEX: return s.list.top;
    case LB_SETTOPINDEX:
        if (!s.list.valid(static_cast<int>(wParam))) return LB_ERR;
        scrollTo(hwnd, s, static_cast<int>(wParam));
        return 0;
    default: return std::nullopt;
    }
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListBoxState* s = states().follow(hwnd, msg);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: measureRows(hwnd, *s); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc, *s); });
    case WM_SETFONT: return onSetFont(hwnd, *s, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return onFocus(hwnd, *s, msg == WM_SETFOCUS);
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_LBUTTONDOWN: return onButtonDown(hwnd, *s, lParam);
    case WM_MOUSEMOVE: return onMouseMove(hwnd, *s, lParam);
    case WM_LBUTTONUP: return onButtonUp(hwnd, *s);
    case WM_CAPTURECHANGED:
        s->dragging = false;
        s->scrollPressed = ScrollPart::None;
        return 0;
    case WM_LBUTTONDBLCLK:
        if (indexAt(hwnd, *s, static_cast<short>(HIWORD(lParam))) >= 0 && (styleOf(hwnd) & LBS_NOTIFY))
            notifyParent(hwnd, LBN_DBLCLK);
        return 0;
    case WM_MOUSEWHEEL:
        scrollTo(hwnd, *s, s->list.top - 3 * static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA);
        return 0;
    case WM_KEYDOWN: return onKeyDown(hwnd, *s, wParam);
    case WM_CHAR: return onChar(hwnd, *s, wParam);
    }
    if (auto r = onItemMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    if (auto r = onSelectionMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC listBoxProc() { return ListBoxProc; }

}  // namespace plat::user::controls
