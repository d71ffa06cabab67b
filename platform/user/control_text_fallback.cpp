// Stand-ins for the text measuring that the controls' drawing calls, until GDI's
// text provides it (its definitions replace these weak ones): a fixed cell of
// 6 x 13 pixels, as the classic dialog font measures.
#include "windows.h"

#define FALLBACK __attribute__((weak))

FALLBACK HFONT WINAPI CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                  LPCSTR) {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

FALLBACK BOOL WINAPI GetTextExtentPoint32A(HDC, LPCSTR, int count, LPSIZE size) {
    if (!size) return FALSE;
    size->cx = 6 * (count > 0 ? count : 0);
    size->cy = 13;
    return TRUE;
}

FALLBACK BOOL WINAPI GetTextMetricsA(HDC, LPTEXTMETRICA metrics) {
    if (!metrics) return FALSE;
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = 13;
    metrics->tmAscent = 10;
    metrics->tmDescent = 3;
    metrics->tmAveCharWidth = 6;
    metrics->tmMaxCharWidth = 12;
    metrics->tmWeight = FW_NORMAL;
    return TRUE;
}
