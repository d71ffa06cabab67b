// The window frame: caption, borders, buttons and menu bar; hit-testing and drawing.
#include "user/nonclient.h"

#include "gdi/window_dc.h"
#include "user/draw_target.h"
#include "user/hooks.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

uint32_t pixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

void fill(const DrawTarget& t, const RECT& windowRect, COLORREF colour) {
    uint32_t px = pixelOf(colour);
    RECT r = rectOffset(windowRect, t.origin.x, t.origin.y);
    for (const RECT& v : t.visible) {
        RECT part = rectIntersect(r, v);
        for (LONG y = part.top; y < part.bottom; ++y) {
            uint32_t* row = t.surface->row(y);
            for (LONG x = part.left; x < part.right; ++x) row[x] = px;
        }
    }
}

void frameRect(const DrawTarget& t, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    fill(t, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    fill(t, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    fill(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fill(t, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void drawCaptionButton(const DrawTarget& t, const RECT& box, int kind) {
    fill(t, box, GetSysColor(COLOR_BTNFACE));
    frameRect(t, box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    if (kind == HTCLOSE) {
        for (int d = -3; d <= 3; ++d) {
            fill(t, RECT{cx + d, cy + d, cx + d + 2, cy + d + 1}, ink);
            fill(t, RECT{cx + d, cy - d, cx + d + 2, cy - d + 1}, ink);
        }
    } else if (kind == HTMAXBUTTON) {
        frameRect(t, RECT{cx - 4, cy - 4, cx + 5, cy + 4}, ink, ink);
        fill(t, RECT{cx - 4, cy - 3, cx + 5, cy - 2}, ink);
    } else {
        fill(t, RECT{cx - 4, cy + 2, cx + 3, cy + 4}, ink);
    }
}

}  // namespace

FrameLayout frameLayout(const Window* w) {
    FrameLayout f;
    LONG width = w->rect.right - w->rect.left;
    RECT client = rectOffset(w->client, -w->rect.left, -w->rect.top);
    f.client = client;
    RECT in = frameInsets(w->style, w->exStyle, false);
    f.edge = in.left;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        int captionHeight = in.top - in.left;
        f.caption = RECT{in.left, in.left, width - in.right, in.left + captionHeight - 1};
        int box = captionHeight - 5;
        LONG right = f.caption.right - 2;
        if (w->style & WS_SYSMENU) {
            f.closeBox = RECT{right - box - 2, f.caption.top + 2, right, f.caption.top + 2 + box};
            right = f.closeBox.left - 2;
            if (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                f.maxBox = RECT{right - box - 2, f.caption.top + 2, right, f.caption.top + 2 + box};
                f.minBox = RECT{f.maxBox.left - box - 2, f.caption.top + 2, f.maxBox.left, f.caption.top + 2 + box};
            }
        }
    }
    if (w->menu && isTopLevel(w) && !(w->style & WS_CHILD)) {
        LONG top = rectEmpty(f.caption) ? in.top : f.caption.bottom + 1;
        f.menuBar = RECT{in.left, top, width - in.right, client.top};
    }
    return f;
}

LRESULT hitTest(Window* w, POINT screen) {
    POINT o = windowOrigin(w);
    LONG x = screen.x - o.x, y = screen.y - o.y;
    LONG width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
    FrameLayout f = frameLayout(w);
    if (rectContains(f.client, x, y)) return HTCLIENT;
    if (rectContains(f.closeBox, x, y)) return HTCLOSE;
    if (rectContains(f.maxBox, x, y)) return HTMAXBUTTON;
    if (rectContains(f.minBox, x, y)) return HTMINBUTTON;
    if (rectContains(f.menuBar, x, y)) return HTMENU;
    if (rectContains(f.caption, x, y)) return HTCAPTION;
    if (w->style & WS_THICKFRAME) {
        const int corner = GetSystemMetrics(SM_CYCAPTION);
        bool left = x < f.edge, right = x >= width - f.edge, top = y < f.edge, bottom = y >= height - f.edge;
        if (top) return x < corner ? HTTOPLEFT : x >= width - corner ? HTTOPRIGHT : HTTOP;
        if (bottom) return x < corner ? HTBOTTOMLEFT : x >= width - corner ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left) return y < corner ? HTTOPLEFT : y >= height - corner ? HTBOTTOMLEFT : HTLEFT;
        if (right) return y < corner ? HTTOPRIGHT : y >= height - corner ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (w->style & WS_VSCROLL) return HTVSCROLL;
    if (w->style & WS_HSCROLL) return HTHSCROLL;
    return HTBORDER;
}

void paintFrame(Window* w) {
    DrawTarget t;
    if (!windowDrawTarget(w->hwnd, false, &t) || t.visible.empty()) return;
    FrameLayout f = frameLayout(w);
    LONG width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT whole{0, 0, width, height};
    // Everything outside the client area.
    RectRegion frame(whole);
    frame.subtract(f.client);
    for (const RECT& r : frame.rects()) fill(t, r, GetSysColor(COLOR_BTNFACE));

    if (w->exStyle & WS_EX_CLIENTEDGE) {
        RECT edge{f.client.left - 2, f.client.top - 2, f.client.right + 2, f.client.bottom + 2};
        frameRect(t, edge, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    if (w->style & (WS_THICKFRAME | WS_DLGFRAME))
        frameRect(t, whole, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (w->style & WS_BORDER)
        frameRect(t, whole, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));

    bool active = state().active == topLevelOf(w)->hwnd;
    if (!rectEmpty(f.caption)) {
        fill(t, f.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        if (!rectEmpty(f.closeBox)) drawCaptionButton(t, f.closeBox, HTCLOSE);
        if (!rectEmpty(f.maxBox)) drawCaptionButton(t, f.maxBox, HTMAXBUTTON);
        if (!rectEmpty(f.minBox)) drawCaptionButton(t, f.minBox, HTMINBUTTON);
    }
    if (!rectEmpty(f.menuBar)) fill(t, f.menuBar, GetSysColor(COLOR_MENU));

    HDC dc = gdi::createWindowDC(w->hwnd, false, nullptr);
    if (dc) {
        if (!rectEmpty(f.caption) && !w->text.empty()) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            RECT textBox{f.caption.left + 4, f.caption.top, (rectEmpty(f.minBox) ? (rectEmpty(f.closeBox) ? f.caption.right : f.closeBox.left) : f.minBox.left) - 2,
                         f.caption.bottom};
            DrawTextA(dc, w->text.c_str(), -1, &textBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (!rectEmpty(f.menuBar) && hooks().paintMenuBar) hooks().paintMenuBar(w->hwnd, w->menu, dc, f.menuBar);
        ReleaseDC(w->hwnd, dc);
    }
    surfaceChanged(w->hwnd);
}

}  // namespace plat::user
