// Decoders of the image files that textures are made from. Each takes the file's bytes
// and gives a neutral RGBA image, or false for anything it cannot read: a bad or
// truncated header, sizes beyond what the file holds, variants we do not support.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// D3DXIMAGE_FILEFORMAT values.
enum FileFormat : uint32_t { kBmp = 0, kJpg = 1, kTga = 2, kPng = 3, kDds = 4, kPpm = 5 };

// D3DFORMAT values of the pixel layouts files come in.
enum PixelFormat : uint32_t {
    kR8G8B8 = 20,
    kA8R8G8B8 = 21,
    kX8R8G8B8 = 22,
    kR5G6B5 = 23,
    kX1R5G5B5 = 24,
    kA1R5G5B5 = 25,
    kA4R4G4B4 = 26,
    kA8 = 28,
    kX4R4G4B4 = 30,
    kP8 = 41,
    kL8 = 50,
    kA8L8 = 51,
    kL16 = 81,
    kDxt1 = 0x31545844,
    kDxt2 = 0x32545844,
    kDxt3 = 0x33545844,
    kDxt4 = 0x34545844,
    kDxt5 = 0x35545844,
};

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // top row first, R, G, B, A per pixel
    uint32_t fileFormat = kBmp;
    uint32_t pixelFormat = kA8R8G8B8;
    uint32_t mipLevels = 1;  // levels the file stores (only the first is decoded)

    uint8_t* pixel(uint32_t x, uint32_t y) { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Largest image accepted: enough for any texture, small enough that a lying header
// cannot ask for an absurd allocation.
constexpr uint32_t kMaxDimension = 16384;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// Sets width and height and sizes the pixel array (opaque black), or refuses the size.
bool allocate(Image& image, uint64_t width, uint64_t height);

// Any supported format, recognised by its content.
bool decodeImage(const uint8_t* data, size_t size, Image& out);

bool decodeBmp(const uint8_t* data, size_t size, Image& out);
bool decodePng(const uint8_t* data, size_t size, Image& out);
bool decodeJpeg(const uint8_t* data, size_t size, Image& out);
bool decodeTga(const uint8_t* data, size_t size, Image& out);
bool decodeDds(const uint8_t* data, size_t size, Image& out);
bool decodePnm(const uint8_t* data, size_t size, Image& out);

}  // namespace image
