// DefWindowProcA: the platform's default handling of window messages.
#include <algorithm>
#include <cstring>

#include "user/focus.h"
#include "user/hooks.h"
#include "user/nonclient.h"
#include "user/window_state.h"

using namespace plat;
using namespace plat::user;

namespace {

constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

HWND pressedCaptionButton = nullptr;
LRESULT pressedCaptionHit = HTNOWHERE;

LRESULT onWindowPosChanging(Window* w, WINDOWPOS* wp) {
    bool sizeable = (w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD));
    if (!wp || (wp->flags & SWP_NOSIZE) || !isTopLevel(w) || !sizeable || (w->style & WS_MINIMIZE)) return 0;
    MINMAXINFO mmi = defaultMinMaxInfo(w);
    HWND hwnd = w->hwnd;
    send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (w->style & WS_MAXIMIZE) return 0;
    wp->cx = std::max<int>(mmi.ptMinTrackSize.x, std::min<int>(wp->cx, mmi.ptMaxTrackSize.x));
    wp->cy = std::max<int>(mmi.ptMinTrackSize.y, std::min<int>(wp->cy, mmi.ptMaxTrackSize.y));
    return 0;
}

// WM_MOVE and WM_SIZE with the window's client placement; false when the window is gone.
bool sendMove(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return false;
    send(hwnd, WM_MOVE, 0, MAKELONG(w->client.left, w->client.top));
    return findWindow(hwnd) != nullptr;
}

bool sendSize(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) return false;
    WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    send(hwnd, WM_SIZE, kind, MAKELONG(w->client.right - w->client.left, w->client.bottom - w->client.top));
    return findWindow(hwnd) != nullptr;
}

LRESULT onWindowPosChanged(Window* w, const WINDOWPOS* wp) {
    if (!wp) return 0;
    HWND hwnd = w->hwnd;
    bool owed = w->sizeMoveOwed;
    w->sizeMoveOwed = false;
    // A window created visible hears its size first, as a new window does; a moved one its position.
    if (owed) {
        if (sendSize(hwnd)) sendMove(hwnd);
        return 0;
    }
    if (!(wp->flags & kNoClientMove) && !sendMove(hwnd)) return 0;
    if (!(wp->flags & kNoClientSize)) sendSize(hwnd);
    return 0;
}

LRESULT onSetCursor(Window* w, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w->hwnd;
    if (!isTopLevel(w) && (w->style & WS_CHILD)) {
        if (send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!(w = findWindow(hwnd))) return FALSE;
    }
    short hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        if (w->cls->cursor) SetCursor(w->cls->cursor);
        return TRUE;
    }
    if (hit == HTERROR) {
        UINT mouse = HIWORD(lParam);
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
        return FALSE;
    }
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    }
    SetCursor(LoadCursorA(nullptr, shape));
    return TRUE;
}

LRESULT onSysCommand(Window* w, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w->hwnd;
    switch (wParam & 0xFFF0) {
    case SC_CLOSE: send(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_KEYMENU: {
        Window* top = topLevelOf(w);
        if (top && top->menu && hooks().keyMenu) hooks().keyMenu(top->hwnd, top->menu, static_cast<UINT>(lParam));
        break;
    }
    default: break;  // moving and sizing by the user are the display's business
    }
    return 0;
}

LRESULT onNcButton(Window* w, UINT msg, WPARAM hit, LPARAM lParam) {
    HWND hwnd = w->hwnd;
    if (msg == WM_NCLBUTTONDOWN) {
        if (hit == HTMENU) {
            Window* top = topLevelOf(w);
            if (top && top->menu && hooks().trackMenuBar)
                hooks().trackMenuBar(top->hwnd, top->menu, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        }
        pressedCaptionButton = (hit == HTCLOSE || hit == HTMAXBUTTON || hit == HTMINBUTTON) ? hwnd : nullptr;
        pressedCaptionHit = static_cast<LRESULT>(hit);
        return 0;
    }
    // Caption buttons act when the button is released over the one that was pressed.
    if (pressedCaptionButton != hwnd || pressedCaptionHit != static_cast<LRESULT>(hit)) return 0;
    pressedCaptionButton = nullptr;
    if (hit == HTCLOSE) send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
    if (hit == HTMINBUTTON) send(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
    if (hit == HTMAXBUTTON) send(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    return 0;
}

LRESULT onSysKey(Window* w, UINT msg, WPARAM key, LPARAM lParam) {
    HWND top = topLevelOf(w) ? topLevelOf(w)->hwnd : w->hwnd;
    if (msg == WM_SYSKEYDOWN && key == VK_F4 && (lParam & (1 << 29))) {
        send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (msg == WM_SYSKEYUP && (key == VK_MENU || key == VK_F10)) send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE:
        if (lParam) {
            RECT* r = reinterpret_cast<RECT*>(lParam);
            *r = defaultClientFor(w, *r);
        }
        return 0;
    case WM_NCHITTEST: return hitTest(w, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_NCPAINT: paintFrame(w); return 0;
    case WM_NCACTIVATE:
        invalidateFrame(w);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->background;
        if (!brush || !wParam) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETCURSOR: return onSetCursor(w, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && !isTopLevel(w)) {
            LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING: return onWindowPosChanging(w, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_WINDOWPOSCHANGED: return onWindowPosChanged(w, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_GETMINMAXINFO: return 0;
    case WM_SYSCOMMAND: return onSysCommand(w, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP: return onNcButton(w, msg, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            send(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return onSysKey(w, msg, wParam, lParam);
    case WM_SYSCHAR:
        if (wParam != VK_SPACE) send(topLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->text = text ? text : "";
        invalidateFrame(w);
        if (isTopLevel(w)) syncNative(w);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        size_t n = std::min<size_t>(w->text.size(), wParam - 1);
        memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CANCELMODE:
        if (state().capture == hwnd) ReleaseCapture();
        return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        if ((w->style & WS_CHILD) && !isTopLevel(w)) return send(w->parent, msg, wParam, lParam);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        bool white = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(white ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    default: return 0;
    }
}
