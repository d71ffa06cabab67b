// A 32-bit pixel surface: what a top-level window, a bitmap or a back buffer holds.
// Pixels are 0x00RRGGBB (the byte order of a 32-bit DIB), rows top-down, no padding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void resize(int w, int h, uint32_t fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * height, fill);
    }
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace plat
