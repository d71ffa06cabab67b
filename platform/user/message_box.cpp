// MessageBoxA: a modal box drawn here, with its own message loop during which
// the program's other windows go on painting.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "user/control_support.h"
#include "user/message_box.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 10;
constexpr int kIconSize = 32;
constexpr int kTextWidthLimit = 420;

struct BoxState {
    int result = 0;
    int defaultButton = 0;
    int cancelButton = 0;
    UINT icon = 0;
};

struct ButtonSpec {
    int id;
    const char* text;
};

std::vector<ButtonSpec> buttonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
    default: return {{IDOK, "OK"}};
    }
}

BoxState* stateOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtrA(box, GWLP_USERDATA)); }

HFONT boxFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Pressing a button ends the box with the button's identifier.
void finish(HWND box, int id) {
    BoxState* s = stateOf(box);
    if (s && !s->result) s->result = id;
}

// The buttons of the box, in order.
std::vector<HWND> buttonsOf(HWND box) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c)) out.push_back(c);
    return out;
}

// The button Enter presses, drawn as the default: the focused one, else the box's default.
bool looksDefault(HWND button) {
    HWND box = GetParent(button);
    BoxState* s = stateOf(box);
    if (!s) return false;
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == box && GetDlgCtrlID(focus)) return focus == button;
    return GetDlgCtrlID(button) == s->defaultButton;
}

// A key that is a button's mnemonic ("&Yes": Y), with or without Alt, presses that button.
bool pressMnemonic(HWND box, WPARAM key) {
    char wanted = static_cast<char>(toupper(static_cast<int>(key & 0xFF)));
    for (HWND b : buttonsOf(box)) {
        if (!wanted || controls::mnemonicOf(controls::windowText(b)) != wanted) continue;
        finish(box, GetDlgCtrlID(b));
        return true;
    }
    return false;
}

void drawIcon(HDC dc, UINT icon, int x, int y) {
    COLORREF fill = RGB(0, 0, 200);
    const char* mark = "i";
    switch (icon) {
    case MB_ICONHAND: fill = RGB(200, 0, 0), mark = "X"; break;
    case MB_ICONQUESTION: mark = "?"; break;
    case MB_ICONEXCLAMATION: fill = RGB(230, 180, 0), mark = "!"; break;
    }
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, x, y, x + kIconSize, y + kIconSize);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT r{x, y, x + kIconSize, y + kIconSize};
    DrawTextA(dc, mark, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CALLBACK textProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HGDIOBJ old = SelectObject(dc, boxFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT r;
    GetClientRect(hwnd, &r);
    char text[4096];
    GetWindowTextA(hwnd, text, sizeof(text));
    DrawTextA(dc, text, -1, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND box = GetParent(hwnd);
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        SetFocus(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        bool captured = GetCapture() == hwnd;
        ReleaseCapture();
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (captured && PtInRect(&r, p)) PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED_CODE), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The default look moves with the focus, so every button may change.
        for (HWND b : buttonsOf(box)) InvalidateRect(b, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR: return SendMessageA(box, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        bool isDefault = looksDefault(hwnd);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        HBRUSH dark = GetSysColorBrush(isDefault ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        FrameRect(dc, &r, dark);
        if (isDefault) {
            RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FrameRect(dc, &inner, dark);
        }
        HGDIOBJ old = SelectObject(dc, boxFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        char text[64];
        GetWindowTextA(hwnd, text, sizeof(text));
        DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (GetFocus() == hwnd) {
            RECT focus{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
            DrawFocusRect(dc, &focus);
        }
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BoxState* s = stateOf(hwnd);
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED_CODE) finish(hwnd, LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        // The close box answers like Cancel, and does nothing when there is no way to cancel.
        if (s && s->cancelButton) finish(hwnd, s->cancelButton);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (pressMnemonic(hwnd, wParam) || msg == WM_CHAR) return 0;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
        if (!s) return 0;
        if (wParam == VK_RETURN) {
            HWND focus = GetFocus();
            int id = (focus && GetParent(focus) == hwnd) ? GetDlgCtrlID(focus) : s->defaultButton;
            finish(hwnd, id);
        } else if (wParam == VK_ESCAPE && s->cancelButton) {
            finish(hwnd, s->cancelButton);
        } else if (wParam == VK_TAB || wParam == VK_RIGHT || wParam == VK_LEFT) {
            HWND focus = GetFocus();
            bool back = wParam == VK_LEFT || (wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
            std::vector<HWND> buttons = buttonsOf(hwnd);
            if (buttons.empty()) return 0;
            auto it = std::find(buttons.begin(), buttons.end(), focus);
            size_t i = it == buttons.end() ? 0 : static_cast<size_t>(it - buttons.begin());
            i = back ? (i + buttons.size() - 1) % buttons.size() : (i + 1) % buttons.size();
            SetFocus(buttons[i]);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (s && s->icon) drawIcon(dc, s->icon, kGap + 4, kGap + 4);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void registerClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc = {};
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpfnWndProc = boxProc;
    wc.lpszClassName = kMessageBoxClass;
    RegisterClassA(&wc);
    wc.lpfnWndProc = textProc;
    wc.lpszClassName = kMessageBoxTextClass;
    RegisterClassA(&wc);
    wc.lpfnWndProc = buttonProc;
    wc.lpszClassName = kMessageBoxButtonClass;
    RegisterClassA(&wc);
}

SIZE measureText(const char* text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, boxFont());
    RECT r{0, 0, kTextWidthLimit, 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return SIZE{std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 13)};
}

}  // namespace

}  // namespace plat::user

using namespace plat::user;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    registerClasses();
    HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    std::vector<ButtonSpec> buttons = buttonsFor(type);
    BoxState box;
    UINT icon = type & MB_ICONMASK;
    box.icon = icon;
    int defaultIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(buttons.size()) - 1);
    box.defaultButton = buttons[static_cast<size_t>(defaultIndex)].id;
    for (const auto& b : buttons)
        if (b.id == IDCANCEL) box.cancelButton = IDCANCEL;
    if (buttons.size() == 1) box.cancelButton = buttons[0].id;

    // Layout: icon and text side by side, the buttons centred below.
    SIZE textSize = measureText(text ? text : "");
    int textLeft = kGap + (icon ? kIconSize + 2 * kGap : 0);
    int buttonsWidth = static_cast<int>(buttons.size()) * kButtonWidth + (static_cast<int>(buttons.size()) - 1) * kGap;
    int clientWidth = std::max<int>(textLeft + textSize.cx + 2 * kGap, buttonsWidth + 2 * kGap);
    int topHeight = std::max<int>(textSize.cy, icon ? kIconSize : 0);
    int clientHeight = kGap + 8 + topHeight + 2 * kGap + kButtonHeight + kGap;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT around;
    if (!ownerTop || !GetWindowRect(ownerTop, &around) || IsIconic(ownerTop))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    int x = (around.left + around.right - width) / 2, y = (around.top + around.bottom - height) / 2;

    HWND hwnd = CreateWindowExA(exStyle, kMessageBoxClass, caption ? caption : "Error", style, x, y, width, height,
                                ownerTop, nullptr, nullptr, nullptr);
    if (!hwnd) return 0;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
    int textTop = kGap + 8 + (topHeight - textSize.cy) / 2;
    CreateWindowExA(0, kMessageBoxTextClass, text ? text : "", WS_CHILD | WS_VISIBLE, textLeft, textTop, textSize.cx,
                    textSize.cy, hwnd, nullptr, nullptr, nullptr);
    int bx = (clientWidth - buttonsWidth) / 2, by = clientHeight - kGap - kButtonHeight;
    HWND focusButton = nullptr;
    for (const auto& b : buttons) {
        HWND button = CreateWindowExA(0, kMessageBoxButtonClass, b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, bx, by,
                                      kButtonWidth, kButtonHeight, hwnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)), nullptr, nullptr);
        if (b.id == box.defaultButton) focusButton = button;
        bx += kButtonWidth + kGap;
    }

    bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled) EnableWindow(ownerTop, FALSE);
    ShowWindow(hwnd, SW_SHOW);
    if (focusButton) SetFocus(focusButton);
    UpdateWindow(hwnd);

    MSG msg;
    bool quit = false;
    while (!box.result && IsWindow(hwnd)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            break;
        }
        if (got == -1) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (ownerWasEnabled) EnableWindow(ownerTop, TRUE);
    if (IsWindow(hwnd)) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    if (ownerTop && IsWindow(ownerTop)) SetActiveWindow(ownerTop);
    // The loop that follows must see the quit message too.
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
    return box.result ? box.result : (box.cancelButton ? box.cancelButton : 0);
}
