// Creating dialogs from templates, the modal loop, EndDialog and the default dialog procedure.
#include <strings.h>

#include <cstring>
#include <map>
#include <memory>

#include "core/handles.h"
#include "resources/resource_table.h"
#include "user/control_support.h"
#include "user/dialog_manager.h"
#include "user/dialog_template.h"

namespace plat::user::dialogs {

const char kDialogClass[] = "#32770";

namespace {

std::map<uint32_t, std::unique_ptr<DialogState>>& dialogMap() {
    static std::map<uint32_t, std::unique_ptr<DialogState>> m;
    return m;
}

std::unique_ptr<DialogState>& pendingState() {
    static std::unique_ptr<DialogState> p;
    return p;
}

// Messages whose answer is the dialog procedure's return value itself.
bool returnsValueDirectly(UINT msg) {
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
           msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

HFONT dialogFont(const DialogTemplate& t, bool* owned) {
    *owned = false;
    if (!t.hasFont) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(t.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(height, 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             t.face.c_str());
    if (!font) return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    *owned = true;
    return font;
}

// Dialog base units of a font: the average width of the letters, and the height.
void baseUnits(HFONT font, int* x, int* y) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE size{};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32A(dc, letters, 52, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    *x = size.cx > 0 ? (size.cx / 26 + 1) / 2 : 6;
    *y = tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// The title a control is created with: its text, or an ordinal as 0xFF and two bytes.
std::string itemTitle(const TemplateName& title) {
    if (!title.isOrdinal) return title.text;
    std::string s = "\xff";
    s += static_cast<char>(title.ordinal & 0xff);
    s += static_cast<char>(title.ordinal >> 8);
    return s;
}

void showDialog(HWND dialog);

HWND createFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
    controls::registerControlClasses();
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->modal = modal;
    state->font = dialogFont(t, &state->ownsFont);
    baseUnits(state->font, &state->baseX, &state->baseY);
    const int bx = state->baseX, by = state->baseY;

    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (t.style & DS_CONTROL) style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD, exStyle |= WS_EX_CONTROLPARENT;
    RECT r{0, 0, MulDiv(t.cx, bx, 4), MulDiv(t.cy, by, 8)};
    AdjustWindowRectEx(&r, style, !t.menu.empty(), exStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    POINT at{MulDiv(t.x, bx, 4), MulDiv(t.y, by, 8)};
    if (!(style & WS_CHILD)) {
        if (owner) ClientToScreen(owner, &at);
        if (t.style & DS_CENTER) {
            RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            if (owner) GetWindowRect(owner, &area);
            at.x = area.left + (area.right - area.left - width) / 2;
            at.y = area.top + (area.bottom - area.top - height) / 2;
        }
    }
    std::string className = t.className.empty() ? kDialogClass : t.className.text;
    HMENU menu = nullptr;
    if (!t.menu.empty())
        menu = LoadMenuA(instance, t.menu.isOrdinal ? MAKEINTRESOURCEA(t.menu.ordinal) : t.menu.text.c_str());

    DialogState* s = state.get();
    const bool ownsFont = s->ownsFont;
    HFONT font = s->font;
    // The dialog procedure sees the creation messages: the window takes its state at WM_NCCREATE.
    pendingState() = std::move(state);
    HWND dialog = CreateWindowExA(exStyle, className.c_str(), t.title.c_str(), style, at.x, at.y, width, height, owner,
                                  menu, instance, nullptr);
    if (dialog && pendingState()) dialogMap()[handleValue(dialog)] = std::move(pendingState());
    if (pendingState()) {  // never claimed: no window took it
        if (ownsFont) DeleteObject(font);
        pendingState().reset();
    }
    if (!dialog) return nullptr;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);

    for (const DialogItemTemplate& item : t.items) {
        const char* predefined = item.className.isOrdinal ? predefinedClassName(item.className.ordinal) : nullptr;
        std::string cls = item.className.isOrdinal ? (predefined ? predefined : "") : item.className.text;
        DWORD itemStyle = item.style | WS_CHILD;
        DWORD itemEx = item.exStyle | WS_EX_NOPARENTNOTIFY;
        // Fields take the sunken three-dimensional edge in place of a flat border.
        if ((strcasecmp(cls.c_str(), "EDIT") == 0 || strcasecmp(cls.c_str(), "LISTBOX") == 0) && (itemStyle & WS_BORDER)) {
            itemStyle &= ~WS_BORDER;
            itemEx |= WS_EX_CLIENTEDGE;
        }
        std::string title = itemTitle(item.title);
        HWND control = CreateWindowExA(itemEx, cls.c_str(), title.c_str(), itemStyle, MulDiv(item.x, bx, 4),
                                       MulDiv(item.y, by, 8), MulDiv(item.cx, bx, 4), MulDiv(item.cy, by, 8), dialog,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id & 0xFFFF)), instance,
                                       item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data()));
        if (!control) {
            if (t.style & DS_NOFAILCREATE) continue;
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            s->defaultId = item.id & 0xFFFF;
    }

    HWND firstTab = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param) && firstTab)
        focusControl(dialog, firstTab);
    if (!IsWindow(dialog)) return nullptr;
    if (t.style & WS_VISIBLE) showDialog(dialog);
    return dialog;
}

// Shows the dialog and gives the keyboard to the control chosen at WM_INITDIALOG.
void showDialog(HWND dialog) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND focus = GetFocus();
    if (!focus || (focus != dialog && !IsChild(dialog, focus))) {
        DialogState* s = dialogState(dialog);
        HWND target = s && s->lastFocus && IsWindow(s->lastFocus) ? s->lastFocus : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target) focusControl(dialog, target);
        else SetFocus(dialog);
    }
    UpdateWindow(dialog);
}

bool templateOf(LPCSTR name, DialogTemplate* out) {
    const resources::ResourceRecord* r = resources::findResource(RT_DIALOG, name);
    if (!r) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    if (!readDialogTemplate(r->data, r->size, out)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

INT_PTR runModal(HWND dialog, HWND owner) {
    DialogState* s = dialogState(dialog);
    // The owner is the top-level window of the window given.
    HWND top = owner;
    while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    bool ownerWasEnabled = top && IsWindowEnabled(top);
    if (ownerWasEnabled) EnableWindow(top, FALSE);
    showDialog(dialog);
    MSG msg;
    while (IsWindow(dialog) && !s->ended) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop sees it too
            break;
        }
        if (got == -1) break;
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        s = dialogState(dialog);
        if (!s) break;
    }
    INT_PTR result = s ? s->result : -1;
    if (ownerWasEnabled) EnableWindow(top, TRUE);
    if (IsWindow(dialog)) {
        if (top) SetActiveWindow(top);
        DestroyWindow(dialog);
    }
    return result;
}

LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE && pendingState()) dialogMap()[handleValue(hwnd)] = std::move(pendingState());
    return DefDlgProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

DialogState* dialogState(HWND dialog) {
    auto it = dialogMap().find(handleValue(dialog));
    return it == dialogMap().end() ? nullptr : it->second.get();
}

HWND owningDialog(HWND hwnd) {
    for (HWND w = hwnd; w; w = GetParent(w)) {
        if (dialogState(w)) return w;
        if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) break;
    }
    return nullptr;
}

WNDPROC dialogWindowProc() { return DialogWndProc; }

void forgetDialog(HWND dialog) {
    auto it = dialogMap().find(handleValue(dialog));
    if (it == dialogMap().end()) return;
    if (it->second->ownsFont) DeleteObject(it->second->font);
    dialogMap().erase(it);
}

}  // namespace plat::user::dialogs

using namespace plat::user::dialogs;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* s = dialogState(dialog);
    if (s && s->proc) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = s->proc(dialog, msg, wParam, lParam);
        if (returnsValueDirectly(msg) && (handled || msg == WM_INITDIALOG)) return handled;
        if (handled) return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        s = dialogState(dialog);  // the procedure may have destroyed the dialog
    }
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NCDESTROY: {
        LRESULT r = DefWindowProcA(dialog, msg, wParam, lParam);
        forgetDialog(dialog);
        return r;
    }
    case WM_SETFONT:
        if (s) s->font = reinterpret_cast<HFONT>(wParam) ? reinterpret_cast<HFONT>(wParam) : s->font;
        return 0;
    case WM_GETFONT:
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return DefWindowProcA(dialog, msg, wParam, lParam);  // the system's colours
    case WM_ACTIVATE:
        if (s && LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f && owningDialog(f) == dialog) s->lastFocus = f;
        } else if (s && s->lastFocus && IsWindow(s->lastFocus)) {
            SetFocus(s->lastFocus);
        }
        return 0;
    case WM_SETFOCUS:
        if (s) {
            HWND target = s->lastFocus && IsWindow(s->lastFocus) ? s->lastFocus : GetNextDlgTabItem(dialog, nullptr, FALSE);
            if (target) focusControl(dialog, target);
        }
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target) focusControl(dialog, target);
        return 0;
    }
    case DM_GETDEFID:
        return s && s->defaultId ? MAKELONG(s->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (s) {
            s->defaultId = static_cast<UINT>(wParam);
            defaultIdChanged(dialog);
        }
        return TRUE;
    }
    return DefWindowProcA(dialog, msg, wParam, lParam);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                       LPARAM param) {
    plat::user::DialogTemplate t;
    // The caller vouches for the template; its end is found from its own contents.
    if (!dialogTemplate || !plat::user::readDialogTemplate(dialogTemplate, 0x7fffffff, &t)) return nullptr;
    return createFromTemplate(instance, t, owner, proc, param, false);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    plat::user::DialogTemplate t;
    if (!templateOf(templateName, &t)) return nullptr;
    return createFromTemplate(instance, t, owner, proc, param, false);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                       LPARAM param) {
    plat::user::DialogTemplate t;
    if (!dialogTemplate || !plat::user::readDialogTemplate(dialogTemplate, 0x7fffffff, &t)) return -1;
    HWND dialog = createFromTemplate(instance, t, owner, proc, param, true);
    return dialog ? runModal(dialog, owner) : -1;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    plat::user::DialogTemplate t;
    if (!templateOf(templateName, &t)) return -1;
    HWND dialog = createFromTemplate(instance, t, owner, proc, param, true);
    return dialog ? runModal(dialog, owner) : -1;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    DialogState* s = dialogState(dialog);
    if (!s) return FALSE;
    s->ended = true;
    s->result = result;
    if (s->modal) {
        ShowWindow(dialog, SW_HIDE);
        // Called from outside the loop's own dispatch (a sent message), the loop may be asleep.
        PostMessageA(dialog, WM_NULL, 0, 0);
    }
    return TRUE;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* s = dialogState(dialog);
    if (!s || !rect) return FALSE;
    rect->left = MulDiv(rect->left, s->baseX, 4);
    rect->right = MulDiv(rect->right, s->baseX, 4);
    rect->top = MulDiv(rect->top, s->baseY, 8);
    rect->bottom = MulDiv(rect->bottom, s->baseY, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
    static LONG units = [] {
        int x = 8, y = 16;
        HFONT f = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRICA tm{};
        SIZE size{};
        GetTextMetricsA(dc, &tm);
        GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        if (size.cx > 0) x = (size.cx / 26 + 1) / 2;
        if (tm.tmHeight > 0) y = tm.tmHeight;
        return static_cast<LONG>(MAKELONG(x, y));
    }();
    return units;
}
