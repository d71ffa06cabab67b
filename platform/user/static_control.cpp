// The STATIC class: text (left, centred, right), icons, bitmaps, rectangles and frames.
#include "user/control_support.h"

namespace plat::user::controls {
namespace {

struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;  // HICON or HBITMAP
};

StateMap<StaticState>& states() {
    static StateMap<StaticState> m;
    return m;
}

UINT kindOf(HWND hwnd) { return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK; }

// The brush the parent answers WM_CTLCOLORSTATIC with, else the face colour the default
// procedure gives. The class brush plays no part: a label is painted, never erased.
HBRUSH background(HWND hwnd, HDC dc) {
    HWND parent = GetParent(hwnd);
    LRESULT b = parent ? SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(hwnd))
                       : 0;
    return b ? reinterpret_cast<HBRUSH>(b) : GetSysColorBrush(COLOR_3DFACE);
}

void paintImage(HWND hwnd, HDC dc, const RECT& rc, StaticState& s, UINT kind) {
    if (!s.image) return;
    if (kind == SS_ICON) {
        DrawIcon(dc, 0, 0, static_cast<HICON>(s.image));
        return;
    }
    BITMAP bm{};
    if (!GetObjectA(s.image, sizeof bm, &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = 0, y = 0;
    if (GetWindowLongA(hwnd, GWL_STYLE) & SS_CENTERIMAGE)
        x = (rc.right - bm.bmWidth) / 2, y = (rc.bottom - bm.bmHeight) / 2;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void paint(HWND hwnd, HDC dc, StaticState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT kind = kindOf(hwnd);
    switch (kind) {
    case SS_BLACKRECT: fillSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: fillSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: fillSolid(dc, rc, GetSysColor(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: frameSolid(dc, rc, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: frameSolid(dc, rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: frameSolid(dc, rc, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)); return;
    case SS_ETCHEDHORZ: drawEtchedFrame(dc, RECT{rc.left, rc.top, rc.right, rc.top + 2}); return;
    case SS_ETCHEDVERT: drawEtchedFrame(dc, RECT{rc.left, rc.top, rc.left + 2, rc.bottom}); return;
    case SS_ETCHEDFRAME: drawEtchedFrame(dc, rc); return;
    default: break;
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    FillRect(dc, &rc, background(hwnd, dc));
    if (kind == SS_ICON || kind == SS_BITMAP) {
        paintImage(hwnd, dc, rc, s, kind);
        return;
    }
    if (kind == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(controlId(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = rc;
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    UINT format = DT_WORDBREAK;
    if (kind == SS_CENTER) format |= DT_CENTER;
    else if (kind == SS_RIGHT) format |= DT_RIGHT;
    else if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    HGDIOBJ old = SelectObject(dc, drawingFont(s.font));
    drawLabel(dc, windowText(hwnd), rc, format, IsWindowEnabled(hwnd) != FALSE);
    SelectObject(dc, old);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    StaticState* s = states().get(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE: {
        StaticState* ns = states().create(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        UINT kind = static_cast<UINT>(cs->style) & SS_TYPEMASK;
        // An icon or bitmap static names its image resource in its title.
        if (cs->lpszName && (kind == SS_ICON || kind == SS_BITMAP)) {
            LPCSTR name = cs->lpszName;
            if (!IS_INTRESOURCE(name) && name[0] == '\xff') name = MAKEINTRESOURCEA(static_cast<uint8_t>(name[1]) | (static_cast<uint8_t>(name[2]) << 8));
            ns->image = kind == SS_ICON ? static_cast<HANDLE>(LoadIconA(cs->hInstance, name))
                                        : static_cast<HANDLE>(LoadBitmapA(cs->hInstance, name));
            if (kind == SS_ICON && ns->image) SetWindowPos(hwnd, nullptr, 0, 0, 32, 32, SWP_NOMOVE | SWP_NOZORDER);
            cs->lpszName = "";
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
        states().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) notifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) notifyParent(hwnd, STN_DBLCLK);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc, *s); });
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE previous = s->image;
        s->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(s->image);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC staticProc() { return StaticProc; }

}  // namespace plat::user::controls
