// GDI objects (pens, brushes, fonts, bitmaps, regions, palettes) and their handle tables.
// Objects are shared: a device context keeps what it has selected alive even after
// DeleteObject has retired the handle.
#pragma once
#include <memory>
#include <vector>
#include "core/handles.h"
#include "core/surface.h"
#include "gdi/dib_format.h"
#include "gdi/rect_list.h"
#include "wingdi.h"

namespace plat::gdi {

struct Pen {
    int style = PS_SOLID;  // PS_* style bits (cosmetic styles only are drawn as styled)
    int width = 0;  // logical units; 0 is one pixel whatever the mapping
    COLORREF color = 0;
    bool followsDcColor = false;  // DC_PEN
};

struct Brush {
    UINT style = BS_SOLID;  // BS_SOLID, BS_NULL, BS_HATCHED or BS_PATTERN
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<const Surface> pattern;  // BS_PATTERN: a copy of the bitmap
    bool monoPattern = false;                // 1-bit pattern: black = text colour, white = background
    bool followsDcColor = false;             // DC_BRUSH
};

struct FontInstance;  // the rasteriser's face at one size (text module)
struct Font {
    LOGFONTA log{};
    std::shared_ptr<FontInstance> instance;  // resolved on first use, for one device size
    int instanceHeight = 0, instanceWidth = 0;
};

// Memory that a DIB section's caller writes directly, with its layout.
struct DibSection {
    DibLayout layout;
    BITMAPINFOHEADER header{};  // 40-byte form, top-down height kept as given
    DWORD masks[3]{};
    std::vector<uint8_t> bits;  // empty when the surface's own pixels are the bits
};

struct Bitmap {
    Surface surface;
    int bitsPixel = 32;  // 1 for monochrome bitmaps; a DIB section's depth
    std::unique_ptr<DibSection> dib;
    uint32_t selectedInto = 0;  // the memory DC holding it, 0 when none
    std::vector<RGBQUAD> colorTable;  // colours of the DIB it was made from (8 bits or fewer)
    SIZE dimension{0, 0};
    bool isDibSection() const { return dib != nullptr; }
};

struct Region {
    RectList rects;
};

struct Palette {
    std::vector<PALETTEENTRY> entries;
};

template <class T>
struct Slot {
    std::shared_ptr<T> object;
    bool stock = false;
};

HandleTable<Slot<Pen>>& penTable();
HandleTable<Slot<Brush>>& brushTable();
HandleTable<Slot<Font>>& fontTable();
HandleTable<Slot<Bitmap>>& bitmapTable();
HandleTable<Slot<Region>>& regionTable();
HandleTable<Slot<Palette>>& paletteTable();

template <class T>
std::shared_ptr<T> findObject(HandleTable<Slot<T>>& table, const void* handle) {
    Slot<T>* slot = table.get(handle);
    return slot ? slot->object : nullptr;
}

template <class H, class T>
H addObject(HandleTable<Slot<T>>& table, std::shared_ptr<T> object, bool stock = false) {
    auto slot = std::make_unique<Slot<T>>();
    slot->object = std::move(object);
    slot->stock = stock;
    return handleFromValue<H>(table.add(std::move(slot)));
}

inline std::shared_ptr<Pen> findPen(const void* h) { return findObject(penTable(), h); }
inline std::shared_ptr<Brush> findBrush(const void* h) { return findObject(brushTable(), h); }
inline std::shared_ptr<Font> findFont(const void* h) { return findObject(fontTable(), h); }
inline std::shared_ptr<Bitmap> findBitmap(const void* h) { return findObject(bitmapTable(), h); }
inline std::shared_ptr<Region> findRegion(const void* h) { return findObject(regionTable(), h); }
inline std::shared_ptr<Palette> findPalette(const void* h) { return findObject(paletteTable(), h); }

HBITMAP createBitmapObject(int width, int height, int bitsPixel);
// The 1 x 1 monochrome bitmap every new memory DC starts with.
HBITMAP defaultBitmap();
// Copies a DIB section's memory into its surface and back (no-op for other bitmaps).
void loadDibSection(Bitmap& bitmap);
void storeDibSection(Bitmap& bitmap);

LOGFONTA stockFontLog(int stockIndex);

}  // namespace plat::gdi
