// Stand-ins for calls of other areas that USER's own drawing and the program's
// start-up need, until those areas provide them (their definitions replace these weak ones).
#include "core/handles.h"
#include "windows.h"

#define FALLBACK __attribute__((weak))

FALLBACK BOOL WINAPI TextOutA(HDC, int, int, LPCSTR, int) { return TRUE; }
FALLBACK int WINAPI DrawTextA(HDC, LPCSTR, int, LPRECT, UINT) { return 16; }

FALLBACK HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name) {
    // System cursors get fixed handle values named after their resource numbers.
    return plat::handleFromValue<HCURSOR>((0x04u << 24) | 0x400000u |
                                          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
}
FALLBACK HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return reinterpret_cast<HICON>(LoadCursorA(instance, name));
}
