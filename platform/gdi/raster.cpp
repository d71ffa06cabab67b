#include "gdi/raster.h"
#include <algorithm>
#include "gdi/color.h"
#include "gdi/hatch.h"

namespace plat::gdi {

Paint solidPaint(uint32_t pixel) {
    Paint p;
    p.kind = Paint::Solid;
    p.color = pixel;
    return p;
}

uint32_t brushColorRef(const DeviceContext& dc, const Brush& brush) {
    return brush.followsDcColor ? dc.state.dcBrushColor : brush.color;
}

uint32_t penPixel(const DeviceContext& dc, const Pen& pen) {
    return toPixel(pen.followsDcColor ? dc.state.dcPenColor : pen.color);
}

Paint brushPaint(const DeviceContext& dc, const Brush* brush) {
    Paint p;
    if (!brush || brush->style == BS_NULL) return p;
    if (brush->style == BS_SOLID) return solidPaint(deviceColor(dc, toPixel(brushColorRef(dc, *brush))));
    p.kind = Paint::Pattern;
    p.originX = dc.state.brushOrigin.x + dc.origin.x;
    p.originY = dc.state.brushOrigin.y + dc.origin.y;
    if (brush->style == BS_HATCHED) {
        p.tileWidth = p.tileHeight = 8;
        p.tile.resize(64);
        bool opaque = dc.state.bkMode == OPAQUE;
        if (!opaque) p.skip.resize(64);
        uint32_t ink = deviceColor(dc, toPixel(brush->color)), gap = deviceColor(dc, toPixel(dc.state.bkColor));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = hatchPixel(brush->hatch, x, y);
                p.tile[y * 8 + x] = on ? ink : gap;
                if (!opaque) p.skip[y * 8 + x] = on ? 0 : 1;
            }
        return p;
    }
    const Surface* pattern = brush->pattern.get();
    if (!pattern || pattern->width <= 0 || pattern->height <= 0) return solidPaint(0);
    p.tileWidth = pattern->width;
    p.tileHeight = pattern->height;
    p.tile = pattern->pixels;
    if (brush->monoPattern) {
        uint32_t fg = deviceColor(dc, toPixel(dc.state.textColor)), bg = deviceColor(dc, toPixel(dc.state.bkColor));
        for (uint32_t& px : p.tile) px = (px & kPixelMask) ? bg : fg;
    }
    return p;
}

void fillSurfaceRect(DeviceContext& dc, RECT r, const Paint& paint, int rop2) {
    if (paint.kind == Paint::None || rop2 == R2_NOP) return;
    Surface& s = *dc.surface;
    r = intersectRects(r, dc.clipBounds);
    if (rectEmpty(r)) return;
    for (const RECT& c : dc.clip) {
        RECT i = intersectRects(r, c);
        if (rectEmpty(i)) continue;
        for (int y = i.top; y < i.bottom; ++y) {
            uint32_t* row = s.row(y);
            if (paint.kind == Paint::Solid) {
                if (rop2 == R2_COPYPEN)
                    std::fill(row + i.left, row + i.right, paint.color);
                else
                    for (int x = i.left; x < i.right; ++x) row[x] = mixIntoPixel(rop2, paint.color, row[x]);
                continue;
            }
            // A pattern row walked along its tile: no division per pixel.
            const size_t tileRow = static_cast<size_t>(Paint::wrap(y - paint.originY, paint.tileHeight)) * paint.tileWidth;
            const uint32_t* tile = paint.tile.data() + tileRow;
            const uint8_t* skip = paint.skip.empty() ? nullptr : paint.skip.data() + tileRow;
            int tx = Paint::wrap(i.left - paint.originX, paint.tileWidth);
            if (!skip && rop2 == R2_COPYPEN) {
                // One period of the row, then copies of what is done, doubling: whole
                // periods each time, so the pattern carries on.
                uint32_t* out = row + i.left;
                const int count = i.right - i.left, period = std::min(count, paint.tileWidth);
                for (int k = 0; k < period; ++k) {
                    out[k] = tile[tx];
                    if (++tx == paint.tileWidth) tx = 0;
                }
                for (int done = period; done < count; done *= 2)
                    std::copy(out, out + std::min(done, count - done), out + done);
                continue;
            }
            for (int x = i.left; x < i.right; ++x) {
                if (!skip || !skip[tx]) row[x] = rop2 == R2_COPYPEN ? tile[tx] : mixIntoPixel(rop2, tile[tx], row[x]);
                if (++tx == paint.tileWidth) tx = 0;
            }
        }
    }
}

void fillSurfaceSpan(DeviceContext& dc, int y, int x0, int x1, const Paint& paint, int rop2) {
    fillSurfaceRect(dc, RECT{x0, y, x1, y + 1}, paint, rop2);
}

int rop2FromRop3(unsigned code) {
    int table = 0;
    for (int p = 0; p < 2; ++p)
        for (int d = 0; d < 2; ++d)
            if (code & (1u << (p * 4 + d))) table |= 1 << (p * 2 + d);
    return table + 1;
}

RECT logicalToDeviceRect(const DeviceContext& dc, const RECT& logical) {
    POINT a = dc.toDevice(logical.left, logical.top);
    POINT b = dc.toDevice(logical.right, logical.bottom);
    return normalizedRect(a.x, a.y, b.x, b.y);
}

}  // namespace plat::gdi
