// Converting decoded RGBA pixels into Direct3D texture formats, and resampling them
// for other sizes and for the levels of a mip chain.
#pragma once
#include <cstdint>

#include "d3d9.h"
#include "d3dx9tex.h"
#include "image_decode.h"

namespace texture {

// Bytes per pixel of a format we can write; 0 for one we cannot.
uint32_t bytesPerPixel(D3DFORMAT format);
// Writes count RGBA pixels as the format.
void writePixels(const uint8_t* rgba, uint32_t count, D3DFORMAT format, uint8_t* out);
// The texture format that holds a file's pixels best.
D3DFORMAT preferredFormat(const image::Image& img);
bool hasTransparency(const image::Image& img);

// Point sampling for D3DX_FILTER_NONE and POINT, box averaging when shrinking and
// bilinear blending when growing for the others (a mip level is the box average of
// the level above).
image::Image resample(const image::Image& src, uint32_t width, uint32_t height, DWORD filter);

// Pixels matching the colour key (A8R8G8B8) become transparent black.
void applyColorKey(image::Image& img, D3DCOLOR key);

}  // namespace texture
