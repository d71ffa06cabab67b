// InitCommonControls: makes the toolbar class and the built-in controls known.
#include "commctrl.h"
#include "user/control_support.h"

namespace plat::comctl {
void registerToolbarClass();
}

void WINAPI InitCommonControls(void) {
    plat::user::controls::registerControlClasses();
    plat::comctl::registerToolbarClass();
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    InitCommonControls();
    return TRUE;
}
