// Copying pixels between surfaces: BitBlt, StretchBlt and the DIB drawing calls share this.
#pragma once
#include <vector>
#include "gdi/raster.h"

namespace plat::gdi {

struct BlitSource {
    const Surface* surface = nullptr;
    RECT readable{0, 0, 0, 0};                 // surface pixels that may be read
    const std::vector<uint8_t>* defined = nullptr;  // optional: 1 where a pixel exists (DIB runs)
    bool monochrome = false;                   // 1-bit source: black/white become text/background colours
    uint32_t background = 0xFFFFFF;            // colour source into a 1-bit target: this colour becomes white
};

// Copies the source rectangle (sx, sy, sw, sh) of `src` onto the device rectangle
// (dx, dy, dw, dh) of `dst`, stretching as needed; negative sizes mirror. Source pixels
// outside `readable` are never read and leave their destination pixels alone.
void stretchBlit(DeviceContext& dst, int dx, int dy, int dw, int dh, const BlitSource& src, int sx, int sy, int sw,
                 int sh, DWORD rop);

}  // namespace plat::gdi
