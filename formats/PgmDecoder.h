// Grey-level files read from their bytes: plain ("P2") and binary ("P5") PGM,
// maximum values 1 to 65535 (two big-endian bytes a sample above 255), comments
// and any white space between the header fields. Samples are scaled to 0..255.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ImageReadStatus.h"

struct GreyPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> grey;  // top row first, one byte a pixel, 0..255
};

// `image` is replaced only on success.
ImageReadStatus decodePgmFile(const uint8_t* data, size_t size, GreyPixels* image);
