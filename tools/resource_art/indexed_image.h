// A small 16-colour picture: one palette index per pixel, rows top-down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// The classic 16-colour palette, as 0xRRGGBB.
constexpr uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
enum Colour : uint8_t {
    Black = 0, DarkRed = 1, DarkGreen = 2, Olive = 3, Navy = 4, Purple = 5, Teal = 6, LightGrey = 7,
    DarkGrey = 8, Red = 9, Green = 10, Yellow = 11, Blue = 12, Magenta = 13, Cyan = 14, White = 15,
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> transparent;  // 1 where an icon lets the background through

    IndexedImage(int w, int h, uint8_t fill) : width(w), height(h), pixels(w * h, fill), transparent(w * h, 0) {}
    uint8_t& at(int x, int y) { return pixels[y * width + x]; }
    uint8_t at(int x, int y) const { return pixels[y * width + x]; }
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) at(x, y) = c;
    }
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    void fillRect(int x, int y, int w, int h, uint8_t c);
    // Copies `rows` (one character per pixel, legend maps characters to colours,
    // characters not in the legend leave the pixel alone) with its top-left at (x, y).
    void draw(int x, int y, const std::vector<std::string>& rows, const std::string& legendChars,
              const std::vector<uint8_t>& legendColours);
};

IndexedImage toolbarStrip();
IndexedImage programIcon(int size);

// File images: a 4-bit .bmp file, and an .ico file holding the given pictures.
std::vector<uint8_t> bmpFile(const IndexedImage& image);
std::vector<uint8_t> icoFile(const std::vector<IndexedImage>& images);

}  // namespace art
