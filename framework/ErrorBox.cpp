#include <windows.h>

#include "D3DApplication.h"
#include "Diagnostics.h"

namespace {

// A box of a load the person chose to close during is taken as answered.
bool BoxGivesWay() { return currentApplication != nullptr && currentApplication->inputGate.boxesGiveWay(); }

}  // namespace

void ShowErrorBox(const char* text) {
    if (!BoxGivesWay()) MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONHAND);
}

void ShowWarningBox(const char* text) {
    if (!BoxGivesWay()) MessageBoxA(nullptr, text, "Warning", MB_OK);
}
