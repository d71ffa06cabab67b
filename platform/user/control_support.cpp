#include "user/control_support.h"

#include <cctype>

namespace plat::user::controls {

void notifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(controlId(control), code), reinterpret_cast<LPARAM>(control));
}

int controlId(HWND control) { return GetDlgCtrlID(control); }

std::string windowText(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string s(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    int got = GetWindowTextA(hwnd, &s[0], n + 1);
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return s;
}

char mnemonicOf(const std::string& text) {
    for (size_t k = 0; k + 1 < text.size(); ++k) {
        if (text[k] != '&') continue;
        if (text[k + 1] == '&') {
            ++k;
            continue;
        }
        return static_cast<char>(toupper(static_cast<unsigned char>(text[k + 1])));
    }
    return 0;
}

std::string withoutMnemonics(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '&' && k + 1 < text.size()) ++k;
        out += text[k];
    }
    return out;
}

HFONT drawingFont(HFONT given) { return given ? given : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void fillSolid(HDC dc, const RECT& r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void frameSolid(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    fillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    fillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    fillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

static RECT inset(const RECT& r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

void drawRaisedEdge(HDC dc, const RECT& r) {
    frameSolid(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    frameSolid(dc, inset(r, 1), GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void drawSunkenEdge(HDC dc, const RECT& r) {
    frameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    frameSolid(dc, inset(r, 1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void drawPushedEdge(HDC dc, const RECT& r) {
    frameSolid(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW));
    frameSolid(dc, inset(r, 1), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
}

void drawEtchedFrame(HDC dc, const RECT& r) {
    frameSolid(dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNSHADOW),
               GetSysColor(COLOR_BTNSHADOW));
    frameSolid(dc, RECT{r.left + 1, r.top + 1, r.right, r.bottom}, GetSysColor(COLOR_BTNHIGHLIGHT),
               GetSysColor(COLOR_BTNHIGHLIGHT));
    // The inner light line must not show inside the shadow's corner.
    fillSolid(dc, RECT{r.left + 1, r.bottom - 2, r.left + 2, r.bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
}

void drawFocus(HDC dc, const RECT& r) {
    // Alternate pixels, as the platform's dotted focus rectangle.
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    for (LONG x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, ink);
        SetPixel(dc, x, r.bottom - 1, ink);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, ink);
        SetPixel(dc, r.right - 1, y, ink);
    }
}

void drawArrow(HDC dc, const RECT& r, int direction, COLORREF colour) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int size = std::max(2, std::min<int>((r.right - r.left) / 4, (r.bottom - r.top) / 4) + 1);
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case 0: fillSolid(dc, RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, colour); break;
        case 1: fillSolid(dc, RECT{cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}, colour); break;
        case 2: fillSolid(dc, RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, colour); break;
        default: fillSolid(dc, RECT{cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}, colour); break;
        }
    }
}

void drawLabel(HDC dc, const std::string& text, RECT r, UINT format, bool enabled) {
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        DrawTextA(dc, text.c_str(), -1, &r, format);
    } else {
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        DrawTextA(dc, text.c_str(), -1, &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text.c_str(), -1, &r, format);
        SetTextColor(dc, old);
    }
    SetBkMode(dc, oldMode);
}

}  // namespace plat::user::controls
