#include "indexed_image.h"

#include <cstdlib>

namespace art {

void IndexedImage::line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void IndexedImage::fillRect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void IndexedImage::draw(int x, int y, const std::vector<std::string>& rows, const std::string& legendChars,
                        const std::vector<uint8_t>& legendColours) {
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i) {
            auto k = legendChars.find(rows[j][i]);
            if (k != std::string::npos) set(x + static_cast<int>(i), y + static_cast<int>(j), legendColours[k]);
        }
}

}  // namespace art
