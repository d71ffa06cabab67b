// The process entry on Linux: hands control to the program's WinMain, as the
// platform's start-up code does, after starting a scenario if one is named.
#include <windows.h>

#include "automation/automation.h"
#include "kernel/process_heap.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    plat::kernel::prepareProcessHeap();
    plat::automation::startFromEnvironment();
    static char emptyCommandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
