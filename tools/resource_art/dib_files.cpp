// .bmp and .ico file images of 16-colour pictures.
#include "indexed_image.h"

namespace art {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

int stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// BITMAPINFOHEADER, the 16-entry colour table and the 4-bit rows, bottom-up.
void appendDib(std::vector<uint8_t>& out, const IndexedImage& image, int headerHeight, uint32_t imageBytes) {
    put32(out, 40);
    put32(out, image.width);
    put32(out, headerHeight);
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);  // BI_RGB
    put32(out, imageBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 16);
    put32(out, 0);
    for (uint32_t rgb : kPalette) {
        out.push_back(rgb & 0xff);
        out.push_back((rgb >> 8) & 0xff);
        out.push_back((rgb >> 16) & 0xff);
        out.push_back(0);
    }
    const int rowBytes = stride(image.width, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) row[x / 2] |= image.at(x, y) << (x % 2 ? 0 : 4);
        out.insert(out.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<uint8_t> bmpFile(const IndexedImage& image) {
    const uint32_t bits = stride(image.width, 4) * image.height;
    const uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, offset + bits);
    put32(out, 0);
    put32(out, offset);
    appendDib(out, image, image.height, bits);
    return out;
}

std::vector<uint8_t> icoFile(const std::vector<IndexedImage>& images) {
    std::vector<std::vector<uint8_t>> bodies;
    for (auto& image : images) {
        std::vector<uint8_t> body;
        const int maskStride = stride(image.width, 1);
        const uint32_t bytes = stride(image.width, 4) * image.height + maskStride * image.height;
        appendDib(body, image, image.height * 2, bytes);
        for (int y = image.height - 1; y >= 0; --y) {
            std::vector<uint8_t> row(maskStride, 0);
            for (int x = 0; x < image.width; ++x)
                if (image.transparent[y * image.width + x]) row[x / 8] |= 0x80 >> (x % 8);
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(body));
    }
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(images[i].width));
        out.push_back(static_cast<uint8_t>(images[i].height));
        out.push_back(16);
        out.push_back(0);
        put16(out, 1);
        put16(out, 4);
        put32(out, static_cast<uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace art
