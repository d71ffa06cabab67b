/*
 * Runs the options dialog over process-wide settings. On opening it shows the horizontal and
 * vertical repeat counts, the auto-update box and the line colour list. OK reads the colour and
 * both repeat counts back and Cancel leaves them, while the auto-update setting changes at each
 * click of its box, so Cancel does not undo it.
 */
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "AppDialogs.h"
#include "ProcessOptions.h"
#include "resource.h"

namespace {

// A position in this list is what lineColourIndex holds: the combo's selection.
const char* const kColourNames[4] = {"Black", "Red", "Green", "Blue"};

void ShowNumber(HWND dialog, int controlId, int value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    SetDlgItemTextA(dialog, controlId, text);
}

void FillDialog(HWND dialog) {
    ShowNumber(dialog, IDC_REPEAT_HORIZONTAL, repeatHorizontal);
    ShowNumber(dialog, IDC_REPEAT_VERTICAL, repeatVertical);
    CheckDlgButton(dialog, IDC_AUTO_UPDATE, autoUpdateMesh ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 4; ++i)
        SendDlgItemMessageA(dialog, IDC_LINE_COLOUR, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(kColourNames[i]));
    SendDlgItemMessageA(dialog, IDC_LINE_COLOUR, CB_SETCURSEL, lineColourIndex, 0);
}

// The number in the first line of an edit control, read as atoi reads it.
int ReadEditNumber(HWND dialog, int controlId) {
    char line[100];
    // The control copies at most the size in the first word, without a
    // terminator: leave room for one and end the text at the count.
    const WORD room = sizeof(line) - 1;
    // EM_GETLINE reads the buffer size from the buffer's first WORD, here 99, so a 150-character
    // line gives a count of 99 and line[99] ends it.
    memcpy(line, &room, sizeof(room));
    LRESULT count = SendDlgItemMessageA(dialog, controlId, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
    if (count < 0 || count > room) count = 0;
    line[count] = '\0';
    // atoi gives 0 for an empty or non-numeric line and stops at the first non-digit: "12x" gives
    // 12.
    return atoi(line);
}

void TakeAnswers(HWND dialog) {
    // CB_GETCURSEL returns CB_ERR, -1, when nothing is selected, and that value is stored as it
    // is.
    lineColourIndex = static_cast<int>(SendDlgItemMessageA(dialog, IDC_LINE_COLOUR, CB_GETCURSEL, 0, 0));
    repeatHorizontal = ReadEditNumber(dialog, IDC_REPEAT_HORIZONTAL);
    repeatVertical = ReadEditNumber(dialog, IDC_REPEAT_VERTICAL);
}

}  // namespace

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            FillDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                TakeAnswers(dialog);
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            if (LOWORD(wParam) == IDC_AUTO_UPDATE && HIWORD(wParam) == BN_CLICKED)
                autoUpdateMesh = IsDlgButtonChecked(dialog, IDC_AUTO_UPDATE) == BST_CHECKED ? 1 : 0;
            return FALSE;
    }
    return FALSE;
}
