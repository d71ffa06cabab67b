// Logical palettes: kept and answered, harmless on 32-bit surfaces.
#include "gdi/device_context.h"

using namespace plat;
using namespace plat::gdi;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) return nullptr;
    auto palette = std::make_shared<Palette>();
    palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return addObject<HPALETTE>(paletteTable(), std::move(palette));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
    DeviceContext* dc = findDC(hdc);
    if (!dc || !findPalette(hPal)) return nullptr;
    uint32_t previous = dc->state.palette;
    dc->state.palette = handleValue(hPal);
    return handleFromValue<HPALETTE>(previous);
}

UINT WINAPI RealizePalette(HDC hdc) { return findDC(hdc) ? 0 : GDI_ERROR; }

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    auto palette = findPalette(hpal);
    if (!palette) return 0;
    UINT size = static_cast<UINT>(palette->entries.size());
    if (!pPalEntries) return size;
    if (iStart >= size) return 0;
    UINT n = cEntries < size - iStart ? cEntries : size - iStart;
    for (UINT i = 0; i < n; ++i) pPalEntries[i] = palette->entries[iStart + i];
    return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
    auto palette = findPalette(hpal);
    if (!palette || !pPalEntries) return 0;
    UINT size = static_cast<UINT>(palette->entries.size());
    if (iStart >= size) return 0;
    UINT n = cEntries < size - iStart ? cEntries : size - iStart;
    for (UINT i = 0; i < n; ++i) palette->entries[iStart + i] = pPalEntries[i];
    return n;
}

UINT WINAPI GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }

UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
    auto palette = findPalette(h);
    if (!palette || palette->entries.empty()) return CLR_INVALID;
    long best = -1;
    UINT index = 0;
    for (UINT i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& e = palette->entries[i];
        long dr = long(GetRValue(color)) - e.peRed, dg = long(GetGValue(color)) - e.peGreen,
             db = long(GetBValue(color)) - e.peBlue;
        long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) { return findDC(hdc) ? (color & 0xFFFFFF) : CLR_INVALID; }
