// The SCROLLBAR class, and the scroll functions for it (SB_CTL) and for a window's
// own bars (SB_HORZ, SB_VERT), whose values are kept here.
#include <map>

#include "user/control_support.h"
#include "user/scroll_geometry.h"

namespace plat::user::controls {
namespace {

struct ScrollBarState {
    ScrollValues values;
    ScrollPart pressed = ScrollPart::None;
    int grabOffset = 0;  // where in the thumb the mouse took hold
    bool focused = false;
};

StateMap<ScrollBarState>& states() {
    static StateMap<ScrollBarState> m;
    return m;
}

// Values of windows' standard bars, by window and bar.
std::map<std::pair<uint32_t, int>, ScrollValues>& windowBars() {
    static std::map<std::pair<uint32_t, int>, ScrollValues> m;
    return m;
}

bool vertical(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

ScrollLayout layoutOf(HWND hwnd, const ScrollValues& v) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return scrollLayout(rc, vertical(hwnd), v);
}

void repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// WM_HSCROLL or WM_VSCROLL to the parent: the code, the 16-bit position, the bar.
void sendScroll(HWND hwnd, int code, int pos) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageA(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(hwnd));
}

int codeFor(ScrollPart part) {
    switch (part) {
    case ScrollPart::ArrowBack: return SB_LINEUP;
    case ScrollPart::ArrowForward: return SB_LINEDOWN;
    case ScrollPart::PageBack: return SB_PAGEUP;
    case ScrollPart::PageForward: return SB_PAGEDOWN;
    default: return -1;
    }
}

int clampPos(const ScrollValues& v, int pos) { return std::max(v.min, std::min(pos, maxPosition(v))); }

// Applies a SCROLLINFO to values; returns the new position.
int applyInfo(ScrollValues& v, const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        v.min = info.nMin;
        v.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE) v.page = info.nPage;
    // The page never exceeds the range, whichever of the two changed.
    long long range = static_cast<long long>(v.max) - v.min + 1;
    v.page = static_cast<UINT>(std::min<long long>(v.page, range > 0 ? range : 0));
    if (info.fMask & SIF_POS) v.pos = info.nPos;
    v.pos = clampPos(v, v.pos);
    if (!v.tracking) v.trackPos = v.pos;
    return v.pos;
}

void readInfo(const ScrollValues& v, SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) info.nMin = v.min, info.nMax = v.max;
    if (info.fMask & SIF_PAGE) info.nPage = v.page;
    if (info.fMask & SIF_POS) info.nPos = v.pos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = v.tracking ? v.trackPos : v.pos;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ScrollBarState* s = states().follow(hwnd, msg);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintScrollBar(dc, layoutOf(hwnd, s->values), s->values, s->pressed, IsWindowEnabled(hwnd) != FALSE);
        if (s->focused) {
            ScrollLayout l = layoutOf(hwnd, s->values);
            if (l.thumbLength > 0) drawFocus(dc, RECT{l.thumb.left + 2, l.thumb.top + 2, l.thumb.right - 2, l.thumb.bottom - 2});
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = msg == WM_SETFOCUS;
        repaint(hwnd);
        return 0;
    case WM_ENABLE:
        repaint(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScrollLayout l = layoutOf(hwnd, s->values);
        ScrollPart part = l.partAt(p);
        if (part == ScrollPart::None) return 0;
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
        SetCapture(hwnd);
        s->pressed = part;
        if (part == ScrollPart::Thumb) {
            s->grabOffset = l.vertical ? p.y - l.thumb.top : p.x - l.thumb.left;
            s->values.tracking = true;
            s->values.trackPos = s->values.pos;
        } else {
            sendScroll(hwnd, codeFor(part), 0);
        }
        repaint(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->pressed == ScrollPart::Thumb && s->values.tracking) {
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ScrollLayout l = layoutOf(hwnd, s->values);
            int offset = (l.vertical ? p.y - l.track.top : p.x - l.track.left) - s->grabOffset;
            int pos = l.positionAt(s->values, offset);
            if (pos != s->values.trackPos) {
                s->values.trackPos = pos;
                repaint(hwnd);
                sendScroll(hwnd, SB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (s->pressed == ScrollPart::None) return 0;
        ScrollPart was = s->pressed;
        s->pressed = ScrollPart::None;
        if (msg == WM_LBUTTONUP) ReleaseCapture();
        if (was == ScrollPart::Thumb) {
            int pos = s->values.trackPos;
            s->values.tracking = false;
            sendScroll(hwnd, SB_THUMBPOSITION, pos);
        }
        sendScroll(hwnd, SB_ENDSCROLL, 0);
        repaint(hwnd);
        return 0;
    }
    case WM_KEYDOWN: {
        int code = -1;
        bool v = vertical(hwnd);
        switch (wParam) {
        case VK_UP: code = v ? SB_LINEUP : -1; break;
        case VK_LEFT: code = v ? -1 : SB_LINELEFT; break;
        case VK_DOWN: code = v ? SB_LINEDOWN : -1; break;
        case VK_RIGHT: code = v ? -1 : SB_LINERIGHT; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        }
        if (code >= 0) sendScroll(hwnd, code, 0);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_PRIOR ||
            wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
            sendScroll(hwnd, SB_ENDSCROLL, 0);
        return 0;
    case SBM_SETPOS: {
        int previous = s->values.pos;
        s->values.pos = clampPos(s->values, static_cast<int>(wParam));
        if (!s->values.tracking) s->values.trackPos = s->values.pos;
        if (lParam) repaint(hwnd);
        return previous;
    }
    case SBM_GETPOS:
        return s->values.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        int previous = s->values.pos;
        applyInfo(s->values, info);
        if (msg == SBM_SETRANGEREDRAW) repaint(hwnd);
        return previous;
    }
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = s->values.min;
        if (lParam) *reinterpret_cast<int*>(lParam) = s->values.max;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info) return s->values.pos;
        int pos = applyInfo(s->values, *info);
        if (wParam) repaint(hwnd);
        return pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info) return FALSE;
        readInfo(s->values, *info);
        return TRUE;
    }
    case SBM_ENABLE_ARROWS:
        s->values.disabledArrows = static_cast<UINT>(wParam);
        repaint(hwnd);
        return TRUE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

ScrollValues* windowBar(HWND hwnd, int bar) {
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    auto key = std::make_pair(handleValue(hwnd), bar);
    auto found = windowBars().find(key);
    if (found != windowBars().end()) return &found->second;
    // A window made with the bar's style starts at 0..100, one without at 0..0.
    ScrollValues fresh;
    if (GetWindowLongA(hwnd, GWL_STYLE) & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) fresh.max = 100;
    return &windowBars().emplace(key, fresh).first->second;
}

}  // namespace

WNDPROC scrollBarProc() { return ScrollBarProc; }

}  // namespace plat::user::controls

using namespace plat::user::controls;

int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info) return 0;
    if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    ScrollValues* v = windowBar(hwnd, bar);
    return v ? applyInfo(*v, *info) : 0;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info) return FALSE;
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    ScrollValues* v = windowBar(hwnd, bar);
    if (!v) return FALSE;
    readInfo(*v, *info);
    return TRUE;
}

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO before{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &before)) return 0;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return before.nPos;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (static_cast<long long>(maxPos) - minPos > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    if (bar != SB_CTL && !IsWindow(hwnd)) return FALSE;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &info)) {
        if (minPos) *minPos = 0;
        if (maxPos) *maxPos = 0;
        return FALSE;
    }
    if (minPos) *minPos = info.nMin;
    if (maxPos) *maxPos = info.nMax;
    return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    return IsWindow(hwnd);
}

BOOL WINAPI EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    ScrollValues* v = windowBar(hwnd, static_cast<int>(bar));
    if (!v) return FALSE;
    v->disabledArrows = arrows;
    return TRUE;
}
