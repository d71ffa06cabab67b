#include "AppDialogs.h"
#include "ProcessOptions.h"
#include "resource.h"

namespace {

const int kPlaneBoxes[3] = {IDC_PLANE_XY, IDC_PLANE_YZ, IDC_PLANE_XZ};

bool IsChecked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) != BST_UNCHECKED; }

// The three plane boxes are plain check boxes kept exclusive here.
void ClickOnBox(HWND dialog, HWND box) {
    const int id = GetDlgCtrlID(box);
    if (id == IDC_REVERSE_U) {
        reverseU = IsChecked(box) ? 1 : 0;
    } else if (id == IDC_REVERSE_V) {
        reverseV = IsChecked(box) ? 1 : 0;
    } else {
        for (int plane : kPlaneBoxes) {
            HWND other = GetDlgItem(dialog, plane);
            if (other != box) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
            // The choice is the ticked plane: none when the click unticked it.
            if (plane == id) planeChoice = IsChecked(box) ? id : 0;
        }
    }
}

}  // namespace

INT_PTR CALLBACK PlaneSelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // No plane is ticked, so none is chosen: OK then maps nothing.
            SendDlgItemMessageA(dialog, IDC_PLANE_XY, BM_SETCHECK, BST_UNCHECKED, 0);
            planeChoice = 0;
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                planeChoice = 0;
                EndDialog(dialog, 0);
                return TRUE;
            }
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) ClickOnBox(dialog, reinterpret_cast<HWND>(lParam));
            return FALSE;
    }
    return FALSE;
}
