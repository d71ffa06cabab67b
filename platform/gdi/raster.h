// Clipped pixel writing shared by the drawing calls: spans, rectangles and brush patterns.
#pragma once
#include <cstdint>
#include <vector>
#include "gdi/device_context.h"

namespace plat::gdi {

// What a brush puts at each pixel, already resolved against the DC's colours.
struct Paint {
    enum Kind { None, Solid, Pattern } kind = None;
    uint32_t color = 0;
    std::vector<uint32_t> tile;  // Pattern: tileWidth x tileHeight pixels
    std::vector<uint8_t> skip;   // Pattern: 1 where the pixel is left alone (transparent hatch gaps)
    int tileWidth = 0, tileHeight = 0;
    int originX = 0, originY = 0;  // surface position where the tile's (0, 0) repeats

    bool at(int x, int y, uint32_t* out) const {
        if (kind == Solid) {
            *out = color;
            return true;
        }
        size_t i = static_cast<size_t>(wrap(y - originY, tileHeight)) * tileWidth + wrap(x - originX, tileWidth);
        if (!skip.empty() && skip[i]) return false;
        *out = tile[i];
        return true;
    }
    // Where `offset` falls in a tile side of `size`, for offsets on either side of the origin.
    static int wrap(int offset, int size) {
        int r = offset % size;
        return r < 0 ? r + size : r;
    }
};

Paint solidPaint(uint32_t pixel);
Paint brushPaint(const DeviceContext& dc, const Brush* brush);
uint32_t penPixel(const DeviceContext& dc, const Pen& pen);
uint32_t brushColorRef(const DeviceContext& dc, const Brush& brush);
// The colour a monochrome bitmap can hold for a pixel colour: black or white, whichever is nearer.
inline uint32_t deviceColor(const DeviceContext& dc, uint32_t pixel) {
    if (!dc.isMemory() || !dc.state.bitmapObject || dc.state.bitmapObject->bitsPixel != 1) return pixel;
    unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 384 ? 0x00FFFFFFu : 0u;
}

// Rectangles and spans in surface coordinates (device coordinates plus dc.origin),
// clipped to the DC's clip.
void fillSurfaceRect(DeviceContext& dc, RECT r, const Paint& paint, int rop2);
void fillSurfaceSpan(DeviceContext& dc, int y, int x0, int x1, const Paint& paint, int rop2);
// The mix mode that does what a raster operation does when it has no source.
int rop2FromRop3(unsigned code);

inline RECT toSurface(const DeviceContext& dc, RECT deviceRect) {
    return RECT{deviceRect.left + dc.origin.x, deviceRect.top + dc.origin.y, deviceRect.right + dc.origin.x,
                deviceRect.bottom + dc.origin.y};
}
// A logical rectangle as a device rectangle with left <= right and top <= bottom.
RECT logicalToDeviceRect(const DeviceContext& dc, const RECT& logical);

}  // namespace plat::gdi
