// The application's two modal dialogs. Both leave their answers in the
// process-wide options; each ends with 1 for OK and 0 for Cancel.
#pragma once
#include <windows.h>

// "Plane Select": the plane and the reversals of the planar mapping.
INT_PTR CALLBACK PlaneSelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// "Options": automatic mesh update, edge colour, tile repeats.
INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
