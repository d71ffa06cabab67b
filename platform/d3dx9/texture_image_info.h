// The D3DXIMAGE_INFO of a decoded file.
#pragma once
#include "d3dx9tex.h"
#include "image_decode.h"

namespace d3dxfile {

void describeImage(const image::Image& img, D3DXIMAGE_INFO* info);

}  // namespace d3dxfile
