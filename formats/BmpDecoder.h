// Windows bitmap files read from their bytes: every header size from the
// 12-byte core header to the 124-byte fifth version (OS/2 2.x headers among
// them), 1, 2, 4, 8, 16, 24 and 32 bits per pixel, colour tables, bit-field
// masks, RLE4 and RLE8 with deltas and end-of-line codes, rows stored either
// way up. Every count is checked against the bytes left before it is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ImageReadStatus.h"

struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t xPelsPerMeter = 0;  // resolution as the file gives it
    int32_t yPelsPerMeter = 0;
    std::vector<uint8_t> rgb;  // top row first, red, green, blue per pixel, no padding
};

// Reads a whole .bmp file (from its "BM"). `image` is replaced only on success.
ImageReadStatus decodeBmpFile(const uint8_t* data, size_t size, RgbImage* image);
