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
// The box is as wide as its longest line or, when that is wider, the first of
// 5/8, 6/8 and 7/8 of the work area's width at which the box fits the work
// area's height; at 7/8 a box that still does not fit is cut to that height.
constexpr int kWidthEighths[] = {5, 6, 7};
// Text wraps as in a multiline edit control: a word longer than a line is broken.
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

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
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    DrawTextA(dc, text.c_str(), -1, &r, kTextFormat);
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

SIZE measureText(const char* text, int widthLimit) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, boxFont());
    RECT r{0, 0, std::max(widthLimit, 1), 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT | kTextFormat);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return SIZE{std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 13)};
}

// Where the parts of a box go, in its client area.
struct BoxLayout {
    int clientWidth = 0, clientHeight = 0;
    int textLeft = 0, textTop = 0;
    SIZE text{};  // the part of the text's area that is shown
};

BoxLayout layOut(const char* text, bool icon, int buttonsWidth, SIZE frame, const RECT& work) {
    BoxLayout l;
    l.textLeft = kGap + (icon ? kIconSize + 2 * kGap : 0);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const int aroundText = kGap + 8 + 2 * kGap + kButtonHeight + kGap;  // above and below the text
    int topHeight = 0;
    for (int eighths : kWidthEighths) {
        const int textLimit = workWidth * eighths / 8 - frame.cx - l.textLeft - 2 * kGap;
        l.text = measureText(text, textLimit);
        l.clientWidth = std::max<int>(l.textLeft + l.text.cx + 2 * kGap, buttonsWidth + 2 * kGap);
        topHeight = std::max<int>(l.text.cy, icon ? kIconSize : 0);
        l.clientHeight = aroundText + topHeight;
        if (l.clientHeight + frame.cy <= workHeight) break;
    }
    // What still does not fit is cut: the box and the text's area stay within the work area.
    l.clientWidth = std::max(std::min(l.clientWidth, workWidth - frame.cx), 1);
    l.clientHeight = std::max(std::min(l.clientHeight, workHeight - frame.cy), aroundText + 1);
    topHeight = std::min(topHeight, l.clientHeight - aroundText);
    l.text.cx = std::max<LONG>(std::min<LONG>(l.text.cx, l.clientWidth - l.textLeft), 1);
    l.text.cy = std::min<LONG>(l.text.cy, topHeight);
    l.textTop = kGap + 8 + (topHeight - l.text.cy) / 2;
    return l;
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
    int buttonsWidth = static_cast<int>(buttons.size()) * kButtonWidth + (static_cast<int>(buttons.size()) - 1) * kGap;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const BoxLayout layout = layOut(text ? text : "", icon != 0, buttonsWidth,
                                    SIZE{frame.right - frame.left, frame.bottom - frame.top}, work);
    const int clientWidth = layout.clientWidth, clientHeight = layout.clientHeight;
    int width = clientWidth + (frame.right - frame.left), height = clientHeight + (frame.bottom - frame.top);
    RECT around = work;
    if (ownerTop && !IsIconic(ownerTop) && !GetWindowRect(ownerTop, &around)) around = work;
    int x = (around.left + around.right - width) / 2, y = (around.top + around.bottom - height) / 2;
    // Centred on its owner, but never off the work area.
    x = std::max<int>(std::min<int>(x, work.right - width), work.left);
    y = std::max<int>(std::min<int>(y, work.bottom - height), work.top);

    HWND hwnd = CreateWindowExA(exStyle, kMessageBoxClass, caption ? caption : "Error", style, x, y, width, height,
                                ownerTop, nullptr, nullptr, nullptr);
    if (!hwnd) return 0;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
    CreateWindowExA(0, kMessageBoxTextClass, text ? text : "", WS_CHILD | WS_VISIBLE, layout.textLeft, layout.textTop,
                    layout.text.cx, layout.text.cy, hwnd, nullptr, nullptr, nullptr);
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
