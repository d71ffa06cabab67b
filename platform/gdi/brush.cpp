// Brush creation: solid, hatched and pattern brushes.
#include "gdi/objects.h"

using namespace plat;
using namespace plat::gdi;

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto brush = std::make_shared<Brush>();
    brush->style = BS_SOLID;
    brush->color = color & 0xFFFFFF;
    return addObject<HBRUSH>(brushTable(), std::move(brush));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto brush = std::make_shared<Brush>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->color = color & 0xFFFFFF;
    return addObject<HBRUSH>(brushTable(), std::move(brush));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm) {
    auto bitmap = findBitmap(hbm);
    if (!bitmap || bitmap->surface.width <= 0 || bitmap->surface.height <= 0) return nullptr;
    loadDibSection(*bitmap);
    auto brush = std::make_shared<Brush>();
    brush->style = BS_PATTERN;
    brush->pattern = std::make_shared<const Surface>(bitmap->surface);
    brush->monoPattern = bitmap->bitsPixel == 1;
    return addObject<HBRUSH>(brushTable(), std::move(brush));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (!plbrush) return nullptr;
    switch (plbrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(plbrush->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default: return nullptr;
    }
}
