// Debugger output: to standard error when MURRELIN_DEBUG_OUTPUT is set, else nowhere.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "windows.h"

VOID WINAPI OutputDebugStringA(LPCSTR text) {
    static const bool wanted = getenv("MURRELIN_DEBUG_OUTPUT") != nullptr;
    if (wanted && text) fputs(text, stderr);
}

VOID WINAPI DebugBreak(void) { raise(SIGTRAP); }
