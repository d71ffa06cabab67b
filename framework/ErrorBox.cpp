#include <windows.h>

#include "Diagnostics.h"

void ShowErrorBox(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONHAND); }

void ShowWarningBox(const char* text) { MessageBoxA(nullptr, text, "Warning", MB_OK); }
