// Fuzzes the png decoder: any input decodes to a consistent image or is refused. Chunk
// checksums are made right first, so that mutations reach past libpng's CRC check.
#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "d3dx9/image_decode.h"

namespace {

void fixChunkChecksums(std::vector<uint8_t>& png) {
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        uint32_t length = uint32_t(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3];
        if (length > png.size() - pos - 12) return;
        uint32_t crc = uint32_t(crc32(0, &png[pos + 4], uInt(length + 4)));
        size_t at = pos + 8 + length;
        for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(crc >> (24 - 8 * i));
        pos = at + 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    fixChunkChecksums(png);
    image::Image img;
    if (image::decodePng(png.data(), png.size(), img) && img.rgba.size() != size_t(img.width) * img.height * 4) abort();
    return 0;
}
