#include "gdi/text_render.h"
#include <algorithm>
#include <cstdlib>
#include "gdi/color.h"

namespace plat::gdi {

std::vector<int> textAdvances(DeviceContext& dc, FontInstance& font, const char* text, int length,
                              const INT* logicalWidths) {
    std::vector<int> advances(static_cast<size_t>(length > 0 ? length : 0));
    int extra = dc.state.charExtra ? dc.deviceLengthX(dc.state.charExtra) * (dc.state.charExtra < 0 ? -1 : 1) : 0;
    for (int i = 0; i < length; ++i) {
        if (logicalWidths) advances[i] = dc.deviceLengthX(logicalWidths[i]) * (logicalWidths[i] < 0 ? -1 : 1);
        else advances[i] = font.glyph(static_cast<unsigned char>(text[i])).advance + extra;
    }
    return advances;
}

int sumOf(const std::vector<int>& advances) {
    long long total = 0;
    for (int a : advances) total += a;
    return static_cast<int>(std::clamp<long long>(total, -0x3FFFFFFF, 0x3FFFFFFF));
}

int logicalLengthX(const DeviceContext& dc, int n) {
    return std::abs(static_cast<int>(dc.toLogical(n, 0).x - dc.toLogical(0, 0).x));
}
int logicalLengthY(const DeviceContext& dc, int n) {
    return std::abs(static_cast<int>(dc.toLogical(0, n).y - dc.toLogical(0, 0).y));
}

namespace {

void blendGlyph(DeviceContext& dc, const Glyph& g, int gx, int gy, const RECT& limit, uint32_t ink, bool grey) {
    RECT box{gx, gy, gx + g.width, gy + g.height};
    box = intersectRects(box, limit);
    if (rectEmpty(box)) return;
    Surface& s = *dc.surface;
    for (const RECT& c : dc.clip) {
        RECT r = intersectRects(box, c);
        if (rectEmpty(r)) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - gy) * g.width - gx;
            uint32_t* row = s.row(y);
            for (int x = r.left; x < r.right; ++x) {
                unsigned a = cov[x];
                if (!a) continue;
                if (!grey || a == 255) {
                    row[x] = ink;
                    continue;
                }
                uint32_t d = row[x];
                auto mix = [&](int shift) {
                    unsigned dc8 = (d >> shift) & 0xFF, ic = (ink >> shift) & 0xFF;
                    return ((dc8 * (255 - a) + ic * a + 127) / 255) << shift;
                };
                row[x] = mix(16) | mix(8) | mix(0);
            }
        }
    }
}

}  // namespace

void drawTextRun(DeviceContext& dc, FontInstance& font, int x, int baseline, const char* text, int length,
                 const std::vector<int>& advances, const TextRunStyle& style) {
    const TEXTMETRICA& tm = font.metrics();
    RECT limit{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
    if (style.clip)
        limit = RECT{style.clip->left + dc.origin.x, style.clip->top + dc.origin.y, style.clip->right + dc.origin.x,
                     style.clip->bottom + dc.origin.y};
    int sx = x + dc.origin.x, sy = baseline + dc.origin.y;
    int width = sumOf(advances);
    if (style.opaqueCell) {
        RECT cell = normalizedRect(sx, sy - tm.tmAscent, sx + width, sy + tm.tmDescent);
        fillSurfaceRect(dc, intersectRects(cell, limit), solidPaint(deviceColor(dc, toPixel(dc.state.bkColor))),
                        R2_COPYPEN);
    }
    uint32_t ink = deviceColor(dc, toPixel(dc.state.textColor));
    bool grey = font.antialiased() && ink == toPixel(dc.state.textColor);
    Paint line = solidPaint(ink);
    int pen = sx;
    bool underlineAll = tm.tmUnderlined != 0;
    for (int i = 0; i < length; ++i) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(text[i]));
        if (!g.coverage.empty()) blendGlyph(dc, g, pen + g.left, sy - g.top, limit, ink, grey);
        if (underlineAll || (style.underlined && (*style.underlined)[i])) {
            int top = sy + font.underlinePosition();
            fillSurfaceRect(dc, intersectRects(RECT{pen, top, pen + advances[i], top + font.underlineThickness()}, limit),
                            line, R2_COPYPEN);
        }
        if (tm.tmStruckOut) {
            int top = sy - font.strikeoutPosition();
            fillSurfaceRect(dc, intersectRects(RECT{pen, top, pen + advances[i], top + font.underlineThickness()}, limit),
                            line, R2_COPYPEN);
        }
        pen += advances[i];
    }
}

}  // namespace plat::gdi
