// Decoding of the DXT1 to DXT5 block-compressed texture formats.
#pragma once
#include "d3d9/windows_headers.h"
#include <cstdint>

namespace plat::d3d9 {

// Rows of 4x4 blocks `pitch` bytes apart, to width * height 0xAARRGGBB pixels.
void decodeBlockCompressed(D3DFORMAT format, const uint8_t* src, UINT pitch, UINT width, UINT height, uint32_t* out);

}  // namespace plat::d3d9
