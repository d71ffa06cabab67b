// Registration of the built-in control classes and of the dialog class.
#include "user/control_support.h"
#include "user/dialog_manager.h"

namespace plat::user::controls {

WNDPROC buttonProc();
WNDPROC staticProc();
WNDPROC editProc();
WNDPROC listBoxProc();
WNDPROC comboBoxProc();
WNDPROC comboDropDownProc();
WNDPROC scrollBarProc();
extern const char kDropDownClass[];

namespace {

void registerOne(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, HBRUSH background, int extra) {
    WNDCLASSA wc{};
    if (GetClassInfoA(nullptr, name, &wc)) return;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

HBRUSH sysBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(index + 1)); }

}  // namespace

void registerControlClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerOne("BUTTON", buttonProc(), CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr, 0);
    registerOne("STATIC", staticProc(), CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, sysBrush(COLOR_BTNFACE), 0);
    registerOne("EDIT", editProc(), CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM, nullptr, 0);
    registerOne("LISTBOX", listBoxProc(), CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, nullptr, 0);
    registerOne("COMBOBOX", comboBoxProc(), CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr, 0);
    registerOne(kDropDownClass, comboDropDownProc(), CS_SAVEBITS, IDC_ARROW, nullptr, 0);
    registerOne("SCROLLBAR", scrollBarProc(), CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr, 0);
    registerOne(dialogs::kDialogClass, dialogs::dialogWindowProc(), CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW,
                sysBrush(COLOR_BTNFACE), DLGWINDOWEXTRA);
}

}  // namespace plat::user::controls
