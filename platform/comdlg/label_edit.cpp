#include "comdlg/label_edit.h"

namespace plat::comdlg {
namespace {

struct LabelState {
    WNDPROC editProc = nullptr;
    HWND owner = nullptr;
    UINT doneMessage = 0;
    bool ended = false;
};

LabelState* stateOf(HWND edit) { return reinterpret_cast<LabelState*>(GetWindowLongPtrA(edit, GWLP_USERDATA)); }

void end(HWND edit, LabelState& s, bool take) {
    if (s.ended) return;
    s.ended = true;
    PostMessageA(s.owner, s.doneMessage, take ? 1 : 0, reinterpret_cast<LPARAM>(edit));
}

// The edit box, subclassed: it keeps Enter, Esc and Tab from the dialog, which would
// otherwise press its buttons or move the focus.
LRESULT CALLBACK LabelEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    LabelState* s = stateOf(edit);
    if (!s) return DefWindowProcA(edit, msg, wParam, lParam);
    const WNDPROC editProc = s->editProc;
    switch (msg) {
    case WM_GETDLGCODE: return CallWindowProcA(editProc, edit, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE) {
            end(edit, *s, wParam != VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\t' || wParam == 0x1B) return 0;
        break;
    case WM_KILLFOCUS: end(edit, *s, true); break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
        SetWindowLongPtrA(edit, GWLP_USERDATA, 0);
        delete s;
        break;
    }
    return CallWindowProcA(editProc, edit, msg, wParam, lParam);
}

}  // namespace

HWND beginLabelEdit(HWND list, int row, int left, const std::string& text, HFONT font, HWND owner, UINT doneMessage) {
    RECT r{};
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) == LB_ERR) return nullptr;
    HWND edit = CreateWindowExA(0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, left, r.top,
                                r.right - left, r.bottom - r.top, list, nullptr, nullptr, nullptr);
    if (!edit) return nullptr;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    auto* s = new LabelState;
    s->owner = owner;
    s->doneMessage = doneMessage;
    SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    s->editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LabelEditProc)));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

}  // namespace plat::comdlg
