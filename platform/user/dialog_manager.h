// Dialog boxes: the state the dialog manager keeps for each dialog window.
#pragma once
#include "windows.h"

namespace plat::user::dialogs {

extern const char kDialogClass[];

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    bool ownsFont = false;
    int baseX = 6, baseY = 13;  // dialog base units in pixels, from the dialog's font
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    UINT defaultId = IDOK;
    HWND lastFocus = nullptr;
};

DialogState* dialogState(HWND dialog);
// The dialog a window belongs to: itself when it is a dialog, else its nearest dialog ancestor.
HWND owningDialog(HWND hwnd);
// Moves the focus inside a dialog, selecting an edit's text as tabbing does.
void focusControl(HWND dialog, HWND control);
// Keeps the default look on the push button Enter would press: the focused push button,
// else the button of the dialog's default identifier. Called whenever the focus moves.
void focusMoved(HWND focus);
// The same after DM_SETDEFID named another default button.
void defaultIdChanged(HWND dialog);
WNDPROC dialogWindowProc();

}  // namespace plat::user::dialogs
