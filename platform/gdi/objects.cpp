// Object tables, stock objects, DeleteObject and GetObjectA.
#include "gdi/objects.h"
#include <cstring>
#include "gdi/device_context.h"

namespace plat::gdi {

HandleTable<Slot<Pen>>& penTable() {
    static HandleTable<Slot<Pen>> table(HandleKind::Pen);
    return table;
}
HandleTable<Slot<Brush>>& brushTable() {
    static HandleTable<Slot<Brush>> table(HandleKind::Brush);
    return table;
}
HandleTable<Slot<Font>>& fontTable() {
    static HandleTable<Slot<Font>> table(HandleKind::Font);
    return table;
}
HandleTable<Slot<Bitmap>>& bitmapTable() {
    static HandleTable<Slot<Bitmap>> table(HandleKind::Bitmap);
    return table;
}
HandleTable<Slot<Region>>& regionTable() {
    static HandleTable<Slot<Region>> table(HandleKind::Region);
    return table;
}
HandleTable<Slot<Palette>>& paletteTable() {
    static HandleTable<Slot<Palette>> table(HandleKind::Palette);
    return table;
}

HBITMAP createBitmapObject(int width, int height, int bitsPixel) {
    if (width < 0 || height < 0 || width > 0x8000 || height > 0x8000) return nullptr;
    if ((long long)width * height > (1ll << 28)) return nullptr;
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->bitsPixel = bitsPixel;
    bitmap->surface.resize(width, height, 0);
    return addObject<HBITMAP>(bitmapTable(), std::move(bitmap));
}

LOGFONTA stockFontLog(int stockIndex) {
    LOGFONTA lf{};
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfWeight = FW_NORMAL;
    auto face = [&](const char* name) { std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1); };
    switch (stockIndex) {
    case DEFAULT_GUI_FONT:
        lf.lfHeight = -11;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face("MS Shell Dlg");
        break;
    case ANSI_VAR_FONT:
        lf.lfHeight = 13;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face("MS Sans Serif");
        break;
    case ANSI_FIXED_FONT:
        lf.lfHeight = 13;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face("Courier");
        break;
    case OEM_FIXED_FONT:
        lf.lfHeight = 12;
        lf.lfCharSet = OEM_CHARSET;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face("Terminal");
        break;
    case SYSTEM_FIXED_FONT:
        lf.lfHeight = 15;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        face("Fixedsys");
        break;
    default:  // SYSTEM_FONT, DEVICE_DEFAULT_FONT
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face("System");
        break;
    }
    return lf;
}

namespace {

struct StockObjects {
    HGDIOBJ handles[DC_PEN + 1] = {};
    HBITMAP defaultBitmap = nullptr;

    StockObjects() {
        auto brush = [](UINT style, COLORREF color, bool dc = false) {
            auto b = std::make_shared<Brush>();
            b->style = style;
            b->color = color;
            b->followsDcColor = dc;
            return static_cast<HGDIOBJ>(addObject<HBRUSH>(brushTable(), b, true));
        };
        auto pen = [](int style, COLORREF color, bool dc = false) {
            auto p = std::make_shared<Pen>();
            p->style = style;
            p->color = color;
            p->followsDcColor = dc;
            return static_cast<HGDIOBJ>(addObject<HPEN>(penTable(), p, true));
        };
        auto font = [](int index) {
            auto f = std::make_shared<Font>();
            f->log = stockFontLog(index);
            return static_cast<HGDIOBJ>(addObject<HFONT>(fontTable(), f, true));
        };
        handles[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        handles[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        handles[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        handles[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        handles[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
        handles[NULL_BRUSH] = brush(BS_NULL, 0);
        handles[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        handles[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        handles[NULL_PEN] = pen(PS_NULL, 0);
        for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
            handles[i] = font(i);
        auto palette = std::make_shared<Palette>();
        static const BYTE base[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (auto& c : base) palette->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        handles[DEFAULT_PALETTE] = addObject<HPALETTE>(paletteTable(), palette, true);
        handles[DC_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255), true);
        handles[DC_PEN] = pen(PS_SOLID, RGB(0, 0, 0), true);

        auto mono = std::make_shared<Bitmap>();
        mono->bitsPixel = 1;
        mono->surface.resize(1, 1, 0);
        defaultBitmap = addObject<HBITMAP>(bitmapTable(), mono, true);
    }
};

StockObjects& stock() {
    static StockObjects objects;
    return objects;
}

template <class T>
bool isStock(HandleTable<Slot<T>>& table, HGDIOBJ h) {
    Slot<T>* slot = table.get(h);
    return slot && slot->stock;
}

template <class T>
BOOL deleteFrom(HandleTable<Slot<T>>& table, HGDIOBJ h) {
    Slot<T>* slot = table.get(h);
    if (!slot) return FALSE;
    if (slot->stock) return TRUE;
    table.remove(h);
    return TRUE;
}

int copyOut(const void* record, int size, int c, LPVOID pv) {
    if (!pv) return size;
    if (c <= 0) return 0;
    int n = c < size ? c : size;
    std::memcpy(pv, record, static_cast<size_t>(n));
    return n;
}

}  // namespace

HBITMAP defaultBitmap() { return stock().defaultBitmap; }

}  // namespace plat::gdi

using namespace plat;
using namespace plat::gdi;

HGDIOBJ WINAPI GetStockObject(int i) {
    if (i < 0 || i > DC_PEN) return nullptr;
    return stock().handles[i];
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    if (!ho) return FALSE;
    switch (handleKindOf(handleValue(ho))) {
    case HandleKind::Pen: return deleteFrom(penTable(), ho);
    case HandleKind::Brush: return deleteFrom(brushTable(), ho);
    case HandleKind::Font: return deleteFrom(fontTable(), ho);
    case HandleKind::Region: return deleteFrom(regionTable(), ho);
    case HandleKind::Palette: return deleteFrom(paletteTable(), ho);
    case HandleKind::Bitmap: {
        auto bitmap = findBitmap(ho);
        // A bitmap still selected into a DC stays; the platform refuses too.
        if (!bitmap || (bitmap->selectedInto && !isStock(bitmapTable(), ho))) return FALSE;
        return deleteFrom(bitmapTable(), ho);
    }
    default: return FALSE;
    }
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
    uint32_t value = handleValue(h);
    switch (handleKindOf(value)) {
    case HandleKind::Pen: return penTable().get(value) ? OBJ_PEN : 0;
    case HandleKind::Brush: return brushTable().get(value) ? OBJ_BRUSH : 0;
    case HandleKind::Font: return fontTable().get(value) ? OBJ_FONT : 0;
    case HandleKind::Bitmap: return bitmapTable().get(value) ? OBJ_BITMAP : 0;
    case HandleKind::Region: return regionTable().get(value) ? OBJ_REGION : 0;
    case HandleKind::Palette: return paletteTable().get(value) ? OBJ_PAL : 0;
    case HandleKind::DeviceContext: {
        DeviceContext* dc = findDC(static_cast<HDC>(h));
        if (!dc) return 0;
        return dc->isMemory() ? OBJ_MEMDC : OBJ_DC;
    }
    default: return 0;
    }
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    switch (handleKindOf(handleValue(h))) {
    case HandleKind::Pen: {
        auto pen = findPen(h);
        if (!pen) return 0;
        LOGPEN lp{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
        return copyOut(&lp, sizeof lp, c, pv);
    }
    case HandleKind::Brush: {
        auto brush = findBrush(h);
        if (!brush) return 0;
        LOGBRUSH lb{brush->style, brush->color, static_cast<ULONG_PTR>(brush->hatch)};
        return copyOut(&lb, sizeof lb, c, pv);
    }
    case HandleKind::Font: {
        auto font = findFont(h);
        if (!font) return 0;
        return copyOut(&font->log, sizeof font->log, c, pv);
    }
    case HandleKind::Palette: {
        auto palette = findPalette(h);
        if (!palette) return 0;
        WORD count = static_cast<WORD>(palette->entries.size());
        return copyOut(&count, sizeof count, c, pv);
    }
    case HandleKind::Bitmap: {
        auto bitmap = findBitmap(h);
        if (!bitmap) return 0;
        DIBSECTION ds{};
        ds.dsBm.bmType = 0;
        ds.dsBm.bmWidth = bitmap->surface.width;
        ds.dsBm.bmHeight = bitmap->surface.height;
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
        if (bitmap->dib) {
            ds.dsBm.bmWidthBytes = ((bitmap->surface.width * bitmap->bitsPixel + 31) / 32) * 4;
            ds.dsBm.bmBits = bitmap->dib->bits.empty() ? static_cast<void*>(bitmap->surface.pixels.data())
                                                       : static_cast<void*>(bitmap->dib->bits.data());
            ds.dsBmih = bitmap->dib->header;
            std::memcpy(ds.dsBitfields, bitmap->dib->masks, sizeof ds.dsBitfields);
            if (pv && c >= static_cast<int>(sizeof(DIBSECTION))) return copyOut(&ds, sizeof ds, c, pv);
        } else {
            ds.dsBm.bmWidthBytes = ((bitmap->surface.width * bitmap->bitsPixel + 15) / 16) * 2;
        }
        return copyOut(&ds.dsBm, sizeof ds.dsBm, c, pv);
    }
    default: return 0;
    }
}
