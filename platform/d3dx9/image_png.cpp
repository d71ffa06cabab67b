// PNG through libpng's simplified reader: every colour type and depth comes out RGBA.
#include <png.h>

#include "image_decode.h"

namespace image {

bool decodePng(const uint8_t* data, size_t size, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    uint32_t format = png.format;
    png.format = PNG_FORMAT_RGBA;
    // deflate packs at most 1032 bytes into one, and a pixel takes at least one bit
    if (uint64_t(png.width) * png.height > uint64_t(size) * 1032 * 8 || !allocate(out, png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    out.fileFormat = kPng;
    if (format & PNG_FORMAT_FLAG_COLORMAP)
        out.pixelFormat = (format & PNG_FORMAT_FLAG_ALPHA) ? kA8R8G8B8 : kP8;
    else if (format & PNG_FORMAT_FLAG_COLOR)
        out.pixelFormat = (format & PNG_FORMAT_FLAG_ALPHA) ? kA8R8G8B8 : kX8R8G8B8;
    else
        out.pixelFormat = (format & PNG_FORMAT_FLAG_ALPHA) ? kA8L8 : kL8;
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        out.rgba.clear();
        return false;
    }
    return true;
}

}  // namespace image
