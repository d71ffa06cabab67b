// File dialogs that only name a file. Each returns the chosen path, which the
// caller frees (delete[]), or null when the dialog ended without one.
#pragma once
#include <windows.h>

char* openBmpPgmDialog(HWND owner);
char* openTextDialog(HWND owner);
char* openTextFileDialog(HWND owner);
char* saveTextDialog(HWND owner);
char* saveTextFileDialog(HWND owner);
char* save3dsDialog(HWND owner);
char* savePgmDialog(HWND owner);
