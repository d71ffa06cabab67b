// Recognising an image file by its content. TGA has no signature, so it comes last.
#include "image_decode.h"

#include <cstring>

namespace image {

bool allocate(Image& image, uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels)
        return false;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.rgba.assign(size_t(width * height) * 4, 0);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return true;
}

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image();
    if (!data || size < 4) return false;
    if (data[0] == 'B' && data[1] == 'M') return decodeBmp(data, size, out);
    if (std::memcmp(data, "\x89PNG", 4) == 0) return decodePng(data, size, out);
    if (data[0] == 0xFF && data[1] == 0xD8) return decodeJpeg(data, size, out);
    if (std::memcmp(data, "DDS ", 4) == 0) return decodeDds(data, size, out);
    if (data[0] == 'P' && (data[1] == '5' || data[1] == '6')) return decodePnm(data, size, out);
    return decodeTga(data, size, out);
}

}  // namespace image
