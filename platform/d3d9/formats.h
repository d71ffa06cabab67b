// What the device knows about each D3DFORMAT: storage size and conversion to and
// from 32-bit A8R8G8B8 pixels (0xAARRGGBB), the form GL uploads and reads back.
#pragma once
#include "d3d9/windows_headers.h"
#include <cstddef>
#include <cstdint>

namespace plat::d3d9 {

struct FormatInfo {
    D3DFORMAT format;
    UINT bytesPerUnit;  // per pixel, or per 4x4 block for compressed formats
    bool compressed;
    bool depthStencil;
    bool texture;       // usable for textures and plain surfaces
    bool renderTarget;  // usable as a colour render target
};

const FormatInfo* findFormat(D3DFORMAT format);

// Row pitch in bytes and number of rows (block rows for compressed formats).
UINT formatPitch(const FormatInfo& info, UINT width);
UINT formatRows(const FormatInfo& info, UINT height);
size_t formatImageSize(const FormatInfo& info, UINT width, UINT height);

// Whole image, rows `pitch` bytes apart, to width * height 0xAARRGGBB pixels.
void decodeImage(const FormatInfo& info, const uint8_t* src, UINT pitch, UINT width, UINT height, uint32_t* out);
// 0xAARRGGBB pixels into an uncompressed format; false when the format cannot be written.
bool encodeImage(const FormatInfo& info, const uint32_t* argb, UINT width, UINT height, uint8_t* dst, UINT pitch);

}  // namespace plat::d3d9
