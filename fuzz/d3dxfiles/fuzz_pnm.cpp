// Fuzzes the pnm decoder: any input decodes to a consistent image or is refused.
#include <cstdlib>

#include "d3dx9/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    image::Image img;
    if (image::decodePnm(data, size, img) && img.rgba.size() != size_t(img.width) * img.height * 4) abort();
    return 0;
}
