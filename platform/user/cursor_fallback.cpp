// Stand-ins for the cursor and icon loading of the resources area, which USER's
// defaults and the program's start-up need; that area's definitions replace these weak ones.
#include "core/handles.h"
#include "windows.h"

#define FALLBACK __attribute__((weak))

FALLBACK HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR name) {
    // System cursors get fixed handle values named after their resource numbers.
    return plat::handleFromValue<HCURSOR>((0x04u << 24) | 0x400000u |
                                          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
}
FALLBACK HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return reinterpret_cast<HICON>(LoadCursorA(instance, name));
}
