// The BUTTON class: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include "user/control_support.h"

namespace plat::user::controls {
namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;  // held down by mouse or space bar
    bool focused = false;
    bool captured = false;
    HFONT font = nullptr;
};

StateMap<ButtonState>& states() {
    static StateMap<ButtonState> m;
    return m;
}

UINT kindOf(HWND hwnd) { return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool isPush(UINT kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_PUSHBOX; }
bool isCheck(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool isRadio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Other auto radio buttons of the group lose their check.
void uncheckGroupSiblings(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND first = hwnd;
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLongA(w, GWL_STYLE) & WS_GROUP)) break;
        if (w != hwnd && kindOf(w) == BS_AUTORADIOBUTTON && SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void click(HWND hwnd) {
    ButtonState* s = states().get(hwnd);
    if (!s) return;
    switch (kindOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        uncheckGroupSiblings(hwnd);
        break;
    }
    notifyParent(hwnd, BN_CLICKED);
}

HBRUSH backgroundBrush(HWND hwnd, HDC dc, UINT kind) {
    HWND parent = GetParent(hwnd);
    UINT msg = isPush(kind) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    HBRUSH b = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(hwnd)))
                      : nullptr;
    return b ? b : GetSysColorBrush(COLOR_BTNFACE);
}

void paintPush(HWND hwnd, HDC dc, const RECT& rc, ButtonState& s, bool enabled) {
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    fillSolid(dc, rc, GetSysColor(COLOR_BTNFACE));
    RECT r = rc;
    if (isDefault) {
        frameSolid(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW));
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    bool down = s.pushed || s.check == BST_CHECKED;
    if (down) drawPushedEdge(dc, r);
    else drawRaisedEdge(dc, r);
    RECT text{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    if (down) OffsetRect(&text, 1, 1);
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (style & BS_MULTILINE) format = DT_CENTER | DT_WORDBREAK;
    drawLabel(dc, windowText(hwnd), text, format, enabled);
    if (s.focused) drawFocus(dc, RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

void drawCheckMark(HDC dc, int x, int y, COLORREF ink) {
    // Seven columns, the tick's short stroke down to the right, the long one up.
    static const int heights[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) fillSolid(dc, RECT{x + i, y + 2 + heights[i] , x + i + 1, y + 2 + heights[i] + 3}, ink);
}

void paintCheckOrRadio(HWND hwnd, HDC dc, const RECT& rc, ButtonState& s, bool enabled, bool radio) {
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const int box = radio ? 12 : 13;
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    int top = rc.top + (rc.bottom - rc.top - box) / 2;
    if (style & BS_MULTILINE) top = rc.top + 2;
    int left = leftText ? rc.right - box : rc.left;
    RECT well{left, top, left + box, top + box};
    COLORREF inside = (s.pushed || !enabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    if (radio) {
        // A 12 x 12 circle: its ring dark on the upper left, light on the lower right.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                double dx = x - 5.5, dy = y - 5.5, d2 = dx * dx + dy * dy;
                if (d2 > 36.0) continue;
                bool upperLeft = x + y < 11;
                bool outer = d2 > 25.0;
                COLORREF colour = d2 <= 16.0 ? inside
                                  : upperLeft ? GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW)
                                              : GetSysColor(outer ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
                SetPixel(dc, well.left + x, well.top + y, colour);
            }
        if (s.check == BST_CHECKED)
            fillSolid(dc, RECT{well.left + 4, well.top + 4, well.left + 8, well.top + 8}, GetSysColor(COLOR_WINDOWTEXT)),
                fillSolid(dc, RECT{well.left + 5, well.top + 3, well.left + 7, well.top + 9},
                          GetSysColor(COLOR_WINDOWTEXT)),
                fillSolid(dc, RECT{well.left + 3, well.top + 5, well.left + 9, well.top + 7},
                          GetSysColor(COLOR_WINDOWTEXT));
    } else {
        fillSolid(dc, well, s.check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : inside);
        drawSunkenEdge(dc, well);
        if (s.check != BST_UNCHECKED)
            drawCheckMark(dc, well.left + 3, well.top + 1,
                          s.check == BST_INDETERMINATE || !enabled ? GetSysColor(COLOR_BTNSHADOW)
                                                                   : GetSysColor(COLOR_WINDOWTEXT));
    }
    RECT text = leftText ? RECT{rc.left, rc.top, well.left - 4, rc.bottom} : RECT{well.right + 4, rc.top, rc.right, rc.bottom};
    UINT format = (style & BS_MULTILINE) ? DT_LEFT | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if (leftText) format |= DT_RIGHT;
    drawLabel(dc, windowText(hwnd), text, format, enabled);
    if (s.focused) {
        RECT measure = text;
        DrawTextA(dc, windowText(hwnd).c_str(), -1, &measure, (format & ~DT_VCENTER) | DT_CALCRECT);
        int h = measure.bottom - measure.top;
        int y = (style & BS_MULTILINE) ? text.top : text.top + (text.bottom - text.top - h) / 2;
        drawFocus(dc, RECT{measure.left - 1, y - 1, std::min(measure.right + 1, rc.right), y + h + 1});
    }
}

void paintGroupBox(HWND hwnd, HDC dc, const RECT& rc, bool enabled, HBRUSH background) {
    std::string text = windowText(hwnd);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int mid = rc.top + tm.tmHeight / 2;
    drawEtchedFrame(dc, RECT{rc.left, mid, rc.right, rc.bottom});
    if (!text.empty()) {
        RECT measure{0, 0, 0, 0};
        DrawTextA(dc, text.c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
        RECT label{rc.left + 8, rc.top, rc.left + 8 + (measure.right - measure.left) + 4, rc.top + tm.tmHeight};
        FillRect(dc, &label, background);
        label.left += 2;
        drawLabel(dc, text, label, DT_LEFT | DT_SINGLELINE, enabled);
    }
}

void paintOwnerDraw(HWND hwnd, HDC dc, const RECT& rc, ButtonState& s, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(controlId(hwnd));
    dis.itemAction = action;
    dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, HDC dc, ButtonState& s, UINT action) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    UINT kind = kindOf(hwnd);
    if (kind == BS_OWNERDRAW) {
        paintOwnerDraw(hwnd, dc, rc, s, action);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, drawingFont(s.font));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HBRUSH background = backgroundBrush(hwnd, dc, kind);
    // A group box leaves its inside alone: the controls it surrounds show through.
    if (!isPush(kind) && kind != BS_GROUPBOX) FillRect(dc, &rc, background);
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (isPush(kind) || (style & BS_PUSHLIKE)) paintPush(hwnd, dc, rc, s, enabled);
    else if (kind == BS_GROUPBOX) paintGroupBox(hwnd, dc, rc, enabled, background);
    else paintCheckOrRadio(hwnd, dc, rc, s, enabled, isRadio(kind));
    SelectObject(dc, oldFont);
}

void setPushed(HWND hwnd, ButtonState& s, bool pushed) {
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    if (kindOf(hwnd) == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        paint(hwnd, dc, s, ODA_SELECT);
        ReleaseDC(hwnd, dc);
    } else {
        repaint(hwnd);
    }
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ButtonState* s = states().follow(hwnd, msg);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_GETDLGCODE: {
        UINT kind = kindOf(hwnd);
        if (kind == BS_GROUPBOX) return DLGC_STATIC;
        if (isRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (isPush(kind)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc, *s, ODA_DRAWENTIRE); });
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) repaint(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        repaint(hwnd);
        return r;
    }
    case WM_ENABLE:
        repaint(hwnd);
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        repaint(hwnd);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) notifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        if (s->captured) {
            s->captured = false;
            ReleaseCapture();
        }
        setPushed(hwnd, *s, false);
        repaint(hwnd);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) notifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (kindOf(hwnd) == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        s->captured = true;
        setPushed(hwnd, *s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->captured) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            setPushed(hwnd, *s, PtInRect(&rc, p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->captured) {
            s->captured = false;
            bool inside = s->pushed;
            setPushed(hwnd, *s, false);
            ReleaseCapture();
            if (inside) click(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (s->captured) {
            s->captured = false;
            setPushed(hwnd, *s, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && kindOf(hwnd) != BS_GROUPBOX) setPushed(hwnd, *s, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->pushed) {
            setPushed(hwnd, *s, false);
            click(hwnd);
        }
        return 0;
    case BM_GETCHECK:
        return s->check;
    case BM_SETCHECK: {
        UINT kind = kindOf(hwnd);
        UINT value = static_cast<UINT>(wParam);
        if (value == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE) value = BST_CHECKED;
        if (!isCheck(kind) && !isRadio(kind) && !(GetWindowLongA(hwnd, GWL_STYLE) & BS_PUSHLIKE)) return 0;
        if (s->check != value) {
            s->check = value;
            repaint(hwnd);
        }
        // A checked radio button becomes the group's tab stop.
        if (isRadio(kind)) {
            LONG style = GetWindowLongA(hwnd, GWL_STYLE);
            SetWindowLongA(hwnd, GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
        }
        return 0;
    }
    case BM_GETSTATE:
        return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(hwnd, *s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE, (style & ~0xFFFF) | (static_cast<LONG>(wParam) & 0xFFFF));
        if (LOWORD(lParam)) repaint(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) {
            setPushed(hwnd, *s, true);
            setPushed(hwnd, *s, false);
            click(hwnd);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC buttonProc() { return ButtonProc; }

}  // namespace plat::user::controls
