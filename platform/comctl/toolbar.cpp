// The toolbar (ToolbarWindow32) and CreateToolbarEx: a row of image buttons cut from
// one bitmap, with check groups, laid across the top of its parent.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "commctrl.h"
#include "user/control_support.h"

namespace plat::comctl {
namespace {

using user::controls::drawPushedEdge;
using user::controls::drawRaisedEdge;
using user::controls::fillSolid;

constexpr int kSeparatorWidth = 8;
constexpr int kDividerHeight = 2;
constexpr int kTopMargin = 2;

struct Button {
    TBBUTTON data{};
};

struct ToolbarState {
    std::vector<Button> buttons;
    std::vector<HBITMAP> images;  // strips in the order added; images index across them
    std::vector<int> imageCounts;
    SIZE bitmapSize{16, 15};
    SIZE buttonSize{23, 22};
    UINT structSize = sizeof(TBBUTTON);
    int pressed = -1;  // index of the button held down by the mouse
    bool pressedInside = false;
    HWND parent = nullptr;
};

user::controls::StateMap<ToolbarState>& states() {
    static user::controls::StateMap<ToolbarState> m;
    return m;
}

bool isSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }

int barHeight(const ToolbarState& s, DWORD style) {
    int divider = (style & CCS_NODIVIDER) ? 0 : kDividerHeight;
    return divider + kTopMargin + s.buttonSize.cy + kTopMargin;
}

RECT buttonRect(HWND hwnd, const ToolbarState& s, int index) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    int x = 0, y = ((style & CCS_NODIVIDER) ? 0 : kDividerHeight) + kTopMargin;
    for (int i = 0; i < index; ++i) {
        const TBBUTTON& b = s.buttons[i].data;
        if (b.fsState & TBSTATE_HIDDEN) continue;
        x += isSeparator(b) ? (b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth) : s.buttonSize.cx;
    }
    const TBBUTTON& b = s.buttons[index].data;
    int w = isSeparator(b) ? (b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth) : s.buttonSize.cx;
    if (b.fsState & TBSTATE_HIDDEN) w = 0;
    return RECT{x, y, x + w, y + s.buttonSize.cy};
}

int indexOfCommand(const ToolbarState& s, int id) {
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (!isSeparator(s.buttons[i].data) && s.buttons[i].data.idCommand == id) return static_cast<int>(i);
    return -1;
}

// Lays the bar across the top of its parent, the parent's full width as it is now. A bar
// does not watch its parent: it is laid out when made, on TB_AUTOSIZE and on a WM_SIZE of
// its own, which is how its owner tells it that the parent changed size.
void placeAtTop(HWND hwnd, ToolbarState& s) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if ((style & CCS_NOPARENTALIGN) || (style & 3) != CCS_TOP || !s.parent) return;
    RECT pc;
    GetClientRect(s.parent, &pc);
    int height = (style & CCS_NORESIZE) ? 0 : barHeight(s, style);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | ((style & CCS_NORESIZE) ? SWP_NOSIZE : 0);
    SetWindowPos(hwnd, nullptr, 0, 0, pc.right - pc.left, height, flags);
}

// The check group of button `index`: adjacent TBSTYLE_CHECKGROUP buttons.
std::pair<int, int> groupOf(const ToolbarState& s, int index) {
    auto inGroup = [&](int i) {
        const TBBUTTON& b = s.buttons[i].data;
        return !isSeparator(b) && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    int a = index, b = index;
    while (a > 0 && inGroup(a - 1)) --a;
    while (b + 1 < static_cast<int>(s.buttons.size()) && inGroup(b + 1)) ++b;
    return {a, b};
}

void setChecked(ToolbarState& s, int index, bool checked) {
    TBBUTTON& b = s.buttons[index].data;
    if (checked && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        auto [first, last] = groupOf(s, index);
        for (int i = first; i <= last; ++i) s.buttons[i].data.fsState &= ~TBSTATE_CHECKED;
    }
    if (checked) b.fsState |= TBSTATE_CHECKED;
    else b.fsState &= ~TBSTATE_CHECKED;
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Draws image `image` at (x, y); a disabled button shows it embossed.
void drawImage(HDC dc, const ToolbarState& s, int image, int x, int y, bool enabled) {
    int strip = 0;
    while (strip < static_cast<int>(s.images.size()) && image >= s.imageCounts[strip]) image -= s.imageCounts[strip++];
    if (strip >= static_cast<int>(s.images.size()) || image < 0 || !s.images[strip]) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.images[strip]);
    const int w = s.bitmapSize.cx, h = s.bitmapSize.cy, sx = image * w;
    // The bitmap's light grey ground is the button face; other pixels are the image.
    const COLORREF ground = RGB(192, 192, 192);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            COLORREF c = GetPixel(mem, sx + i, j);
            if (c == CLR_INVALID || c == ground) continue;
            if (enabled) {
                SetPixel(dc, x + i, y + j, c == ground ? face : c);
            } else {
                SetPixel(dc, x + i + 1, y + j + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            }
        }
    if (!enabled)
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                COLORREF c = GetPixel(mem, sx + i, j);
                if (c != CLR_INVALID && c != ground) SetPixel(dc, x + i, y + j, GetSysColor(COLOR_BTNSHADOW));
            }
    SelectObject(mem, old);
    DeleteDC(mem);
}

void paint(HWND hwnd, HDC dc, ToolbarState& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    fillSolid(dc, rc, GetSysColor(COLOR_BTNFACE));
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!(style & CCS_NODIVIDER)) {
        fillSolid(dc, RECT{rc.left, 0, rc.right, 1}, GetSysColor(COLOR_BTNSHADOW));
        fillSolid(dc, RECT{rc.left, 1, rc.right, 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const TBBUTTON& b = s.buttons[i].data;
        if (isSeparator(b) || (b.fsState & TBSTATE_HIDDEN)) continue;
        RECT r = buttonRect(hwnd, s, static_cast<int>(i));
        const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
        const bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
        const bool down = (b.fsState & TBSTATE_PRESSED) || (static_cast<int>(i) == s.pressed && s.pressedInside);
        if (checked && !down) {
            // Checked: the halftone of light and face inside a pushed frame.
            for (LONG y = r.top + 2; y < r.bottom - 1; ++y)
                for (LONG x = r.left + 2 + ((y + r.left) & 1); x < r.right - 1; x += 2)
                    SetPixel(dc, x, y, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        if (down || checked) {
            user::controls::frameSolid(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            user::controls::frameSolid(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                                       GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
        } else {
            drawRaisedEdge(dc, r);
        }
        int ix = r.left + (s.buttonSize.cx - s.bitmapSize.cx) / 2, iy = r.top + (s.buttonSize.cy - s.bitmapSize.cy) / 2;
        if (down || checked) ++ix, ++iy;
        drawImage(dc, s, b.iBitmap, ix, iy, enabled);
    }
}

int hitButton(HWND hwnd, ToolbarState& s, POINT p) {
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const TBBUTTON& b = s.buttons[i].data;
        if (isSeparator(b) || (b.fsState & TBSTATE_HIDDEN)) continue;
        RECT r = buttonRect(hwnd, s, static_cast<int>(i));
        if (PtInRect(&r, p)) return static_cast<int>(i);
    }
    return -1;
}

void addButtons(ToolbarState& s, int at, const TBBUTTON* buttons, int count) {
    if (!buttons || count <= 0) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(buttons);
    for (int i = 0; i < count; ++i) {
        Button b;
        std::memcpy(&b.data, bytes + static_cast<size_t>(i) * s.structSize, sizeof(TBBUTTON));
        at = std::clamp(at, 0, static_cast<int>(s.buttons.size()));
        s.buttons.insert(s.buttons.begin() + at, b);
        ++at;
    }
}

LRESULT onButtonDown(HWND hwnd, ToolbarState& s, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    int i = hitButton(hwnd, s, p);
    if (i < 0 || !(s.buttons[i].data.fsState & TBSTATE_ENABLED)) return 0;
    s.pressed = i;
    s.pressedInside = true;
    SetCapture(hwnd);
    redraw(hwnd);
    return 0;
}

LRESULT onMouseMove(HWND hwnd, ToolbarState& s, LPARAM lParam) {
    if (s.pressed < 0) return 0;
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT r = buttonRect(hwnd, s, s.pressed);
    bool inside = PtInRect(&r, p) != FALSE;
    if (inside != s.pressedInside) {
        s.pressedInside = inside;
        redraw(hwnd);
    }
    return 0;
}

// A release over the pressed button clicks it; a lost capture only lets go.
LRESULT onRelease(HWND hwnd, ToolbarState& s, bool released) {
    if (s.pressed < 0) return 0;
    int i = s.pressed;
    bool fire = released && s.pressedInside;
    s.pressed = -1;
    s.pressedInside = false;
    if (released) ReleaseCapture();
    if (fire && i < static_cast<int>(s.buttons.size())) {
        TBBUTTON& b = s.buttons[i].data;
        if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) setChecked(s, i, true);
        else if (b.fsStyle & TBSTYLE_CHECK) setChecked(s, i, !(b.fsState & TBSTATE_CHECKED));
        redraw(hwnd);
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
    } else {
        redraw(hwnd);
    }
    return 0;
}

LRESULT onAddBitmap(ToolbarState& s, WPARAM count, const TBADDBITMAP* add) {
    if (!add) return -1;
    int first = 0;
    for (int c : s.imageCounts) first += c;
    HBITMAP bmp = add->hInst ? LoadBitmapA(add->hInst, MAKEINTRESOURCEA(add->nID)) : reinterpret_cast<HBITMAP>(add->nID);
    s.images.push_back(bmp);
    s.imageCounts.push_back(static_cast<int>(count));
    return first;
}

// TB_ messages about sizes, images and the list of buttons.
std::optional<LRESULT> onLayoutMessage(HWND hwnd, ToolbarState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case TB_BUTTONSTRUCTSIZE:
        s.structSize = static_cast<UINT>(wParam) >= sizeof(TBBUTTON) ? static_cast<UINT>(wParam) : sizeof(TBBUTTON);
        return 0;
    case TB_SETBITMAPSIZE:
        if (LOWORD(lParam)) s.bitmapSize.cx = LOWORD(lParam);
        if (HIWORD(lParam)) s.bitmapSize.cy = HIWORD(lParam);
        s.buttonSize.cx = std::max<LONG>(s.buttonSize.cx, s.bitmapSize.cx + 7);
        s.buttonSize.cy = std::max<LONG>(s.buttonSize.cy, s.bitmapSize.cy + 7);
        return TRUE;
    case TB_SETBUTTONSIZE:
        if (LOWORD(lParam)) s.buttonSize.cx = LOWORD(lParam);
        if (HIWORD(lParam)) s.buttonSize.cy = HIWORD(lParam);
        placeAtTop(hwnd, s);
        return TRUE;
    case TB_ADDBITMAP: return onAddBitmap(s, wParam, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONSA:
        addButtons(s, static_cast<int>(s.buttons.size()), reinterpret_cast<const TBBUTTON*>(lParam),
                   static_cast<int>(wParam));
        redraw(hwnd);
        return TRUE;
    case TB_INSERTBUTTONA:
        addButtons(s, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam), 1);
        redraw(hwnd);
        return TRUE;
    case TB_DELETEBUTTON:
        if (wParam >= s.buttons.size()) return FALSE;
        s.buttons.erase(s.buttons.begin() + static_cast<long>(wParam));
        redraw(hwnd);
        return TRUE;
    case TB_GETBUTTON:
        if (wParam >= s.buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = s.buttons[wParam].data;
        return TRUE;
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(s.buttons.size());
    case TB_COMMANDTOINDEX: return indexOfCommand(s, static_cast<int>(wParam));
    case TB_GETITEMRECT:
        if (wParam >= s.buttons.size() || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = buttonRect(hwnd, s, static_cast<int>(wParam));
        return TRUE;
    case TB_AUTOSIZE:
        placeAtTop(hwnd, s);
        return 0;
    case TB_GETROWS: return 1;
    case TB_GETTOOLTIPS: return 0;
    default: return std::nullopt;
    }
}

LRESULT setStateBit(HWND hwnd, ToolbarState& s, UINT msg, WPARAM command, LPARAM lParam) {
    int i = indexOfCommand(s, static_cast<int>(command));
    if (i < 0) return FALSE;
    BYTE& state = s.buttons[i].data.fsState;
    bool on = LOWORD(lParam) != 0;
    switch (msg) {
    case TB_CHECKBUTTON: setChecked(s, i, on); break;
    case TB_ENABLEBUTTON: state = on ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED); break;
    case TB_PRESSBUTTON: state = on ? (state | TBSTATE_PRESSED) : (state & ~TBSTATE_PRESSED); break;
    case TB_HIDEBUTTON: state = on ? (state | TBSTATE_HIDDEN) : (state & ~TBSTATE_HIDDEN); break;
    default: state = on ? (state | TBSTATE_INDETERMINATE) : (state & ~TBSTATE_INDETERMINATE); break;
    }
    redraw(hwnd);
    return TRUE;
}

LRESULT stateBit(const ToolbarState& s, UINT msg, WPARAM command) {
    int i = indexOfCommand(s, static_cast<int>(command));
    if (i < 0) return -1;
    BYTE state = s.buttons[i].data.fsState;
    BYTE bit = msg == TB_ISBUTTONCHECKED   ? TBSTATE_CHECKED
               : msg == TB_ISBUTTONENABLED ? TBSTATE_ENABLED
               : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
               : msg == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                                           : TBSTATE_INDETERMINATE;
    return (state & bit) ? TRUE : FALSE;
}

// TB_ messages that set or read the buttons' states by command.
std::optional<LRESULT> onStateMessage(HWND hwnd, ToolbarState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case TB_CHECKBUTTON:
    case TB_ENABLEBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE: return setStateBit(hwnd, s, msg, wParam, lParam);
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE: return stateBit(s, msg, wParam);
    case TB_GETSTATE: {
        int i = indexOfCommand(s, static_cast<int>(wParam));
        return i < 0 ? -1 : s.buttons[i].data.fsState;
    }
    case TB_SETSTATE: {
        int i = indexOfCommand(s, static_cast<int>(wParam));
        if (i < 0) return FALSE;
        s.buttons[i].data.fsState = static_cast<BYTE>(LOWORD(lParam));
        redraw(hwnd);
        return TRUE;
    }
    default: return std::nullopt;
    }
}

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ToolbarState* s = states().get(hwnd);
    if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE:
        states().create(hwnd)->parent = reinterpret_cast<CREATESTRUCTA*>(lParam)->hwndParent;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
        placeAtTop(hwnd, *s);
        return 0;
    case WM_NCDESTROY:
        states().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return user::controls::paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc, *s); });
    case WM_SIZE:
        placeAtTop(hwnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return onButtonDown(hwnd, *s, lParam);
    case WM_MOUSEMOVE: return onMouseMove(hwnd, *s, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: return onRelease(hwnd, *s, msg == WM_LBUTTONUP);
    }
    if (auto r = onLayoutMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    if (auto r = onStateMessage(hwnd, *s, msg, wParam, lParam)) return *r;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void registerToolbarClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(nullptr, TOOLBARCLASSNAMEA, &wc)) return;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ToolbarProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLBARCLASSNAMEA;
    RegisterClassA(&wc);
}

}  // namespace plat::comctl

HWND WINAPI CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmapCount, HINSTANCE bitmapInstance,
                            UINT_PTR bitmapId, LPCTBBUTTON buttons, int buttonCount, int buttonWidth, int buttonHeight,
                            int bitmapWidth, int bitmapHeight, UINT buttonStructSize) {
    InitCommonControls();
    if (buttonStructSize < sizeof(TBBUTTON)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, style, 0, 0, 100, 30, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    if (!bar) return nullptr;
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, buttonStructSize, 0);
    if (bitmapWidth || bitmapHeight) SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELONG(bitmapWidth, bitmapHeight));
    if (buttonWidth || buttonHeight) SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELONG(buttonWidth, buttonHeight));
    TBADDBITMAP add{bitmapInstance, bitmapId};
    if (bitmapCount > 0) SendMessageA(bar, TB_ADDBITMAP, static_cast<WPARAM>(bitmapCount), reinterpret_cast<LPARAM>(&add));
    if (buttons && buttonCount > 0)
        SendMessageA(bar, TB_ADDBUTTONSA, static_cast<WPARAM>(buttonCount), reinterpret_cast<LPARAM>(buttons));
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}
