// The dialog keyboard: Tab and Shift+Tab through tab stops, arrows within groups,
// Enter for the default button, Esc for Cancel, and mnemonics.
#include <cctype>
#include <string>
#include <vector>

#include "user/control_support.h"
#include "user/dialog_manager.h"

using namespace plat::user;
using namespace plat::user::dialogs;

namespace {

bool usable(HWND w) { return IsWindowVisible(w) && IsWindowEnabled(w); }
LONG styleOf(HWND w) { return GetWindowLongA(w, GWL_STYLE); }

std::vector<HWND> controlsOf(HWND dialog) {
    std::vector<HWND> out;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
}

// The control of the dialog that holds `hwnd` (itself, or its ancestor just below the dialog).
HWND topControl(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
    return hwnd;
}

bool isPushButton(HWND w) {
    return (SendMessageA(w, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Shows which push button Enter presses: the focused one, else the dialog's default.
void updateDefaultLook(HWND dialog, HWND focus) {
    DialogState* s = dialogState(dialog);
    if (!s) return;
    focus = topControl(dialog, focus);
    HWND chosen = focus && isPushButton(focus) ? focus : GetDlgItem(dialog, static_cast<int>(s->defaultId));
    for (HWND w : controlsOf(dialog)) {
        if (!isPushButton(w)) continue;
        bool shouldBeDefault = w == chosen;
        bool isDefault = (SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        if (shouldBeDefault == isDefault) continue;
        LONG style = styleOf(w) & 0xFFFF & ~BS_TYPEMASK;
        SendMessageA(w, BM_SETSTYLE, static_cast<WPARAM>(style | (shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)), TRUE);
    }
}

void pressButton(HWND dialog, HWND control) {
    UINT code = static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0));
    if (code & DLGC_BUTTON) SendMessageA(control, BM_CLICK, 0, 0);
}

// The control a mnemonic names: a button with it, or the tab stop after a label with it.
HWND mnemonicTarget(HWND dialog, char key) {
    key = static_cast<char>(toupper(static_cast<unsigned char>(key)));
    auto all = controlsOf(dialog);
    for (size_t i = 0; i < all.size(); ++i) {
        HWND w = all[i];
        if (!IsWindowVisible(w)) continue;
        UINT code = static_cast<UINT>(SendMessageA(w, WM_GETDLGCODE, 0, 0));
        if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
        if ((code & DLGC_STATIC) && (styleOf(w) & SS_NOPREFIX)) continue;
        char m = controls::mnemonicOf(controls::windowText(w));
        if (m != key) continue;
        if (code & DLGC_STATIC && !(code & DLGC_BUTTON)) {
            for (size_t j = i + 1; j < all.size(); ++j)
                if (usable(all[j]) && (styleOf(all[j]) & WS_TABSTOP)) return all[j];
            return nullptr;
        }
        if ((code & DLGC_STATIC) && (code & DLGC_BUTTON)) continue;  // group boxes
        return usable(w) ? w : nullptr;
    }
    return nullptr;
}

bool handleMnemonic(HWND dialog, char key) {
    HWND target = mnemonicTarget(dialog, key);
    if (!target) return false;
    UINT code = static_cast<UINT>(SendMessageA(target, WM_GETDLGCODE, 0, 0));
    focusControl(dialog, target);
    if ((code & DLGC_BUTTON) && !(code & DLGC_STATIC)) {
        if (code & DLGC_RADIOBUTTON && SendMessageA(target, BM_GETCHECK, 0, 0)) return true;
        pressButton(dialog, target);
    }
    return true;
}

}  // namespace

namespace plat::user::dialogs {

void focusControl(HWND dialog, HWND control) {
    if (!control) return;
    UINT code = static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0));
    if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    if (DialogState* s = dialogState(dialog)) s->lastFocus = control;
}

void focusMoved(HWND focus) {
    if (HWND dialog = owningDialog(focus)) updateDefaultLook(dialog, focus);
}

void defaultIdChanged(HWND dialog) {
    HWND focus = GetFocus();
    updateDefaultLook(dialog, focus && owningDialog(focus) == dialog ? focus : nullptr);
}

}  // namespace plat::user::dialogs

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    auto all = controlsOf(dialog);
    if (all.empty()) return nullptr;
    int n = static_cast<int>(all.size()), start = -1;
    control = topControl(dialog, control);
    for (int i = 0; i < n; ++i)
        if (all[i] == control) start = i;
    for (int k = 1; k <= n; ++k) {
        int i = start < 0 ? (previous ? n - k : k - 1) : ((start + (previous ? -k : k)) % n + n) % n;
        if (usable(all[i]) && (styleOf(all[i]) & WS_TABSTOP)) return all[i];
    }
    return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    auto all = controlsOf(dialog);
    control = topControl(dialog, control);
    int n = static_cast<int>(all.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (all[i] == control) at = i;
    if (at < 0) return GetNextDlgTabItem(dialog, nullptr, previous);
    // The group: from the nearest WS_GROUP control at or before `at` up to the next one.
    int first = at;
    while (first > 0 && !(styleOf(all[first]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(styleOf(all[last + 1]) & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        if (usable(all[i])) return all[i];
    }
    return control;
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    // Navigation starts from where the focus is now; the message may have been queued earlier.
    HWND focus = GetFocus();
    if (!focus || (focus != dialog && !IsChild(dialog, focus))) focus = msg->hwnd;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
        UINT code = static_cast<UINT>(SendMessageA(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
        bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
        if (msg->message == WM_KEYDOWN && !wantsAll) {
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            switch (msg->wParam) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                focusControl(dialog, GetNextDlgTabItem(dialog, focus, shift));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS) break;
                bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                HWND next = GetNextDlgGroupItem(dialog, focus, back);
                if (next && next != topControl(dialog, focus)) {
                    focusControl(dialog, next);
                    UINT nextCode = static_cast<UINT>(SendMessageA(next, WM_GETDLGCODE, 0, 0));
                    if ((nextCode & DLGC_RADIOBUTTON) && (GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessageA(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case VK_RETURN: {
                HWND button = nullptr;
                if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) button = topControl(dialog, focus);
                int id = button ? GetDlgCtrlID(button) : IDOK;
                if (!button) {
                    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                    if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
                    button = GetDlgItem(dialog, id);
                }
                if (!button || IsWindowEnabled(button))
                    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
                return TRUE;
            }
            case VK_ESCAPE: {
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                if (!cancel || IsWindowEnabled(cancel))
                    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
                return TRUE;
            }
            }
        }
        if (msg->message == WM_SYSCHAR || (msg->message == WM_CHAR && !(code & DLGC_WANTCHARS) && !wantsAll)) {
            if (handleMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
            if (msg->message == WM_CHAR) return TRUE;  // swallowed, as a control that wants no characters
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
