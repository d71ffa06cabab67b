// Minimal stand-ins for the GDI calls USER needs, used only until the GDI area
// provides them (its definitions replace these weak ones).
#include <map>

#include "core/handles.h"
#include "core/rect_region.h"
#include "gdi/window_dc.h"
#include "user/draw_target.h"
#include "windows.h"

#define FALLBACK __attribute__((weak))

namespace {

struct FallbackDC {
    HWND hwnd;
    bool clientArea;
    RECT clip;
    bool clipped;
};

std::map<uint32_t, FallbackDC>& dcs() {
    static std::map<uint32_t, FallbackDC> table;
    return table;
}
std::map<uint32_t, COLORREF>& brushes() {
    static std::map<uint32_t, COLORREF> table;
    return table;
}
uint32_t nextDC = (0x10u << 24) | 0x800000u;
uint32_t nextBrush = (0x12u << 24) | 0x800000u;

bool brushColour(HBRUSH brush, COLORREF* colour) {
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    if (v >= 1 && v <= 31) {
        *colour = GetSysColor(static_cast<int>(v - 1));
        return true;
    }
    auto it = brushes().find(static_cast<uint32_t>(v));
    if (it == brushes().end()) return false;
    *colour = it->second;
    return true;
}

}  // namespace

namespace plat::gdi {
FALLBACK HDC createWindowDC(HWND hwnd, bool clientArea, const RECT* clip) {
    uint32_t v = nextDC++;
    dcs()[v] = FallbackDC{hwnd, clientArea, clip ? *clip : RECT{}, clip != nullptr};
    return handleFromValue<HDC>(v);
}
FALLBACK HWND windowOfDC(HDC dc) {
    auto it = dcs().find(handleValue(dc));
    return it == dcs().end() ? nullptr : it->second.hwnd;
}
}  // namespace plat::gdi

FALLBACK HGDIOBJ WINAPI GetStockObject(int object) {
    static HGDIOBJ stock[20] = {};
    if (object < 0 || object >= 20) return nullptr;
    if (!stock[object]) {
        uint32_t v = nextBrush++;
        COLORREF c = object == WHITE_BRUSH ? RGB(255, 255, 255) : object == LTGRAY_BRUSH ? RGB(192, 192, 192)
                     : object == GRAY_BRUSH ? RGB(128, 128, 128) : object == DKGRAY_BRUSH ? RGB(64, 64, 64) : RGB(0, 0, 0);
        if (object <= BLACK_BRUSH) brushes()[v] = c;
        stock[object] = plat::handleFromValue<HGDIOBJ>(v);
    }
    return stock[object];
}
FALLBACK HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    uint32_t v = nextBrush++;
    brushes()[v] = colour;
    return plat::handleFromValue<HBRUSH>(v);
}
FALLBACK HGDIOBJ WINAPI SelectObject(HDC, HGDIOBJ) { return nullptr; }
FALLBACK BOOL WINAPI DeleteObject(HGDIOBJ object) { return brushes().erase(plat::handleValue(object)) > 0; }
FALLBACK COLORREF WINAPI SetTextColor(HDC, COLORREF) { return 0; }
FALLBACK COLORREF WINAPI SetBkColor(HDC, COLORREF) { return 0xFFFFFF; }
FALLBACK int WINAPI SetBkMode(HDC, int) { return OPAQUE; }
FALLBACK BOOL WINAPI TextOutA(HDC, int, int, LPCSTR, int) { return TRUE; }
FALLBACK int WINAPI DrawTextA(HDC, LPCSTR, int, LPRECT, UINT) { return 16; }
FALLBACK HDC WINAPI GetDC(HWND hwnd) { return plat::gdi::createWindowDC(hwnd, true, nullptr); }
FALLBACK HDC WINAPI GetWindowDC(HWND hwnd) { return plat::gdi::createWindowDC(hwnd, false, nullptr); }
FALLBACK int WINAPI ReleaseDC(HWND, HDC dc) { return dcs().erase(plat::handleValue(dc)) > 0; }

FALLBACK int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto it = dcs().find(plat::handleValue(dc));
    COLORREF colour;
    if (it == dcs().end() || !rect || !brushColour(brush, &colour)) return 0;
    plat::DrawTarget t;
    if (!plat::user::windowDrawTarget(it->second.hwnd, it->second.clientArea, &t)) return 0;
    RECT r = *rect;
    if (it->second.clipped) r = plat::rectIntersect(r, it->second.clip);
    r = plat::rectOffset(r, t.origin.x, t.origin.y);
    uint32_t px = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (const RECT& v : t.visible) {
        RECT part = plat::rectIntersect(r, v);
        for (LONG y = part.top; y < part.bottom; ++y)
            for (LONG x = part.left; x < part.right; ++x) t.surface->row(y)[x] = px;
    }
    plat::user::surfaceChanged(it->second.hwnd);
    return 1;
}
FALLBACK int WINAPI FrameRect(HDC, const RECT*, HBRUSH) { return 1; }

FALLBACK HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name) {
    // System cursors get fixed handle values named after their resource numbers.
    return plat::handleFromValue<HCURSOR>((0x04u << 24) | 0x400000u | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
}
FALLBACK HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return reinterpret_cast<HICON>(LoadCursorA(instance, name));
}
