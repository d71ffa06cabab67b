#include "BmpDecoder.h"

#include <cstring>

namespace {

const size_t kFileHeaderSize = 14;
const uint32_t kCoreHeaderSize = 12;
const uint32_t kLargestHeaderSize = 124;
// Enough for any texture; small enough that a lying header cannot ask for an
// absurd allocation.
const int64_t kMaxSide = 32768;
const int64_t kMaxPixels = int64_t(1) << 26;

enum Compression : uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One colour channel of a 16- or 32-bit pixel, widened to 0..255.
class MaskedChannel {
public:
    explicit MaskedChannel(uint32_t mask) {
        if (!mask) return;
        while (!((mask >> shift_) & 1)) ++shift_;
        // Only the run of set bits from the lowest one counts.
        for (uint32_t rest = mask >> shift_; rest & 1; rest >>= 1) largest_ = (largest_ << 1) | 1;
    }
    uint8_t operator()(uint32_t pixel) const {
        if (!largest_) return 0;
        const uint64_t value = (pixel >> shift_) & largest_;
        return static_cast<uint8_t>((value * 255 + largest_ / 2) / largest_);
    }

private:
    uint32_t shift_ = 0;
    uint32_t largest_ = 0;
};

struct BmpHeader {
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t rows = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t masks[3] = {0, 0, 0};
    size_t tableOffset = 0;  // from the start of the file
    size_t tableEntrySize = 4;
    uint32_t tableEntries = 0;
    size_t tableEnd = 0;
};

struct Palette {
    uint8_t rgb[256][3] = {};
    uint32_t entries = 0;

    // An index beyond the table shows black.
    const uint8_t* colour(uint32_t index) const {
        static const uint8_t black[3] = {0, 0, 0};
        return index < entries ? rgb[index] : black;
    }
};

ImageReadStatus readSizes(const uint8_t* info, BmpHeader* h) {
    if (h->headerSize == kCoreHeaderSize) {
        h->width = le16(info + 4);
        h->rows = le16(info + 6);
        h->bitCount = le16(info + 10);
        h->tableEntrySize = 3;
    } else {
        // OS/2 2.x headers may stop after any field; the missing ones are 0.
        const int32_t height = static_cast<int32_t>(le32(info + 8));
        h->width = static_cast<int32_t>(le32(info + 4));
        h->topDown = height < 0;
        h->rows = h->topDown ? -int64_t(height) : height;
        h->bitCount = le16(info + 14);
        if (h->headerSize >= 20) h->compression = le32(info + 16);
        if (h->headerSize >= 28) h->xPelsPerMeter = static_cast<int32_t>(le32(info + 24));
        if (h->headerSize >= 32) h->yPelsPerMeter = static_cast<int32_t>(le32(info + 28));
        if (h->headerSize >= 36) h->coloursUsed = le32(info + 32);
    }
    if (h->width <= 0 || h->rows <= 0) return imageRefused(ImageReadFailure::BadHeader, "the image has no pixels");
    if (h->width > kMaxSide || h->rows > kMaxSide || h->width * h->rows > kMaxPixels)
        return imageRefused(ImageReadFailure::TooLarge, "the image is too large");
    switch (h->bitCount) {
        case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
        default: return imageRefused(ImageReadFailure::BadHeader, "the bit count is not 1, 4, 8, 16, 24 or 32");
    }
    return imageRead();
}

ImageReadStatus checkCompression(BmpHeader* h) {
    // The 64-byte OS/2 header gives 3 and 4 other meanings: Huffman and RLE24.
    if (h->headerSize == 64 && (h->compression == kBitFields || h->compression == kJpeg))
        return imageRefused(ImageReadFailure::UnsupportedVariant, "OS/2 Huffman and RLE24 compression are not supported");
    switch (h->compression) {
        case kRgb: return imageRead();
        case kRle8:
            if (h->bitCount != 8) return imageRefused(ImageReadFailure::BadHeader, "RLE8 needs 8 bits per pixel");
            return imageRead();
        case kRle4:
            if (h->bitCount != 4) return imageRefused(ImageReadFailure::BadHeader, "RLE4 needs 4 bits per pixel");
            return imageRead();
        case kBitFields:
        case kAlphaBitFields:
            if (h->bitCount != 16 && h->bitCount != 32)
                return imageRefused(ImageReadFailure::BadHeader, "bit-field masks need 16 or 32 bits per pixel");
            return imageRead();
        case kJpeg:
        case kPng:
            return imageRefused(ImageReadFailure::UnsupportedVariant, "JPEG or PNG data in a bitmap is not supported");
        default: return imageRefused(ImageReadFailure::UnsupportedVariant, "the compression is not supported");
    }
}

// The masks sit in the header from 52 bytes on, else right after it.
ImageReadStatus readMasks(const uint8_t* data, size_t size, BmpHeader* h) {
    const size_t infoEnd = kFileHeaderSize + h->headerSize;
    h->tableOffset = infoEnd;
    if (h->bitCount == 16 && h->compression == kRgb) {
        h->masks[0] = 0x7C00, h->masks[1] = 0x03E0, h->masks[2] = 0x001F;
    } else if (h->bitCount == 32 && h->compression == kRgb) {
        h->masks[0] = 0xFF0000, h->masks[1] = 0x00FF00, h->masks[2] = 0x0000FF;
    } else if (h->compression == kBitFields || h->compression == kAlphaBitFields) {
        const uint8_t* masks = data + kFileHeaderSize + 40;
        if (h->headerSize < 52) {
            const size_t count = h->compression == kAlphaBitFields ? 4 : 3;
            if (size - infoEnd < count * 4)
                return imageRefused(ImageReadFailure::Truncated, "the file ends inside its colour masks");
            masks = data + infoEnd;
            h->tableOffset += count * 4;
        }
        for (int i = 0; i < 3; ++i) h->masks[i] = le32(masks + 4 * i);
    }
    return imageRead();
}

ImageReadStatus readPalette(const uint8_t* data, size_t size, BmpHeader* h, Palette* palette) {
    h->tableEnd = h->tableOffset;
    if (h->bitCount > 8) return imageRead();
    h->tableEntries = h->coloursUsed ? h->coloursUsed : 1u << h->bitCount;
    if (h->tableEntries > 256) return imageRefused(ImageReadFailure::BadHeader, "the colour table has more than 256 entries");
    if (h->tableEntries > (size - h->tableOffset) / h->tableEntrySize)
        return imageRefused(ImageReadFailure::Truncated, "the file ends inside its colour table");
    palette->entries = h->tableEntries;
    for (uint32_t i = 0; i < h->tableEntries; ++i) {
        const uint8_t* entry = data + h->tableOffset + i * h->tableEntrySize;
        palette->rgb[i][0] = entry[2];
        palette->rgb[i][1] = entry[1];
        palette->rgb[i][2] = entry[0];
    }
    h->tableEnd = h->tableOffset + size_t(h->tableEntries) * h->tableEntrySize;
    return imageRead();
}

// Where the pixel data starts: where the file header says, when that lies past
// the headers and leaves room for `needed` bytes, else right after the colour
// table (some writers leave the offset 0). 0 when neither has room.
size_t pixelStart(const uint8_t* data, size_t size, const BmpHeader& h, uint64_t needed) {
    const uint64_t named = le32(data + 10);
    const uint64_t headersEnd = kFileHeaderSize + h.headerSize;
    if (named >= headersEnd && named <= size && size - named >= needed && (needed > 0 || named < size))
        return static_cast<size_t>(named);
    if (h.tableEnd <= size && size - h.tableEnd >= needed && (needed > 0 || h.tableEnd < size)) return h.tableEnd;
    return 0;
}

uint8_t* pixelAt(RgbImage* image, int64_t x, int64_t row) {
    return image->rgb.data() + (row * image->width + x) * 3;
}

void decodeRows(const uint8_t* rows, size_t rowBytes, const BmpHeader& h, const Palette& palette, RgbImage* image) {
    const MaskedChannel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    for (int64_t stored = 0; stored < h.rows; ++stored) {
        const uint8_t* in = rows + stored * rowBytes;
        const int64_t row = h.topDown ? stored : h.rows - 1 - stored;
        for (int64_t x = 0; x < h.width; ++x) {
            uint8_t* out = pixelAt(image, x, row);
            if (h.bitCount <= 8) {
                const uint64_t bit = uint64_t(x) * h.bitCount;
                const uint32_t index = (in[bit / 8] >> (8 - h.bitCount - bit % 8)) & ((1u << h.bitCount) - 1);
                std::memcpy(out, palette.colour(index), 3);
            } else if (h.bitCount == 24) {
                out[0] = in[x * 3 + 2], out[1] = in[x * 3 + 1], out[2] = in[x * 3];
            } else {
                const uint32_t value = h.bitCount == 16 ? le16(in + x * 2) : le32(in + x * 4);
                out[0] = red(value), out[1] = green(value), out[2] = blue(value);
            }
        }
    }
}

// A run-length stream. Pixels it does not reach stay black; pixels past the end
// of a row or below the last row are dropped. A stream may end without its
// end-of-bitmap code; one that breaks off inside a code is truncated.
ImageReadStatus decodeRunLengths(const uint8_t* p, const uint8_t* end, const BmpHeader& h, const Palette& palette,
                                 RgbImage* image) {
    const bool four = h.compression == kRle4;
    int64_t x = 0, stored = 0;
    auto put = [&](uint32_t index) {
        if (x < h.width && stored < h.rows) {
            const int64_t row = h.topDown ? stored : h.rows - 1 - stored;
            std::memcpy(pixelAt(image, x, row), palette.colour(index), 3);
        }
        ++x;
    };
    auto nibbleOrByte = [four](const uint8_t* bytes, uint32_t i) -> uint32_t {
        if (!four) return bytes[i];
        return (i & 1) ? bytes[i / 2] & 0xF : bytes[i / 2] >> 4;
    };
    while (end - p >= 2 && stored < h.rows) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {  // a run of one value (two alternating nibbles in RLE4)
            const uint8_t pair[1] = {value};
            for (uint32_t i = 0; i < count; ++i) put(four ? nibbleOrByte(pair, i & 1) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++stored;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta: right and up (down the stored rows)
            if (end - p < 2) return imageRefused(ImageReadFailure::Truncated, "the compressed data ends inside a delta");
            x += p[0];
            stored += p[1];
            p += 2;
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (size_t(end - p) < bytes)
                return imageRefused(ImageReadFailure::Truncated, "the compressed data ends inside a run");
            for (uint32_t i = 0; i < value; ++i) put(nibbleOrByte(p, i));
            const size_t padded = (bytes + 1) & ~size_t(1);
            p += padded <= size_t(end - p) ? padded : size_t(end - p);
        }
    }
    return imageRead();
}

}  // namespace

ImageReadStatus decodeBmpFile(const uint8_t* data, size_t size, RgbImage* image) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return imageRefused(ImageReadFailure::BadMagic, "the file does not begin with \"BM\"");
    if (size < kFileHeaderSize + 4) return imageRefused(ImageReadFailure::Truncated, "the file ends inside its header");
    BmpHeader h;
    h.headerSize = le32(data + kFileHeaderSize);
    if (h.headerSize != kCoreHeaderSize && (h.headerSize < 16 || h.headerSize > kLargestHeaderSize))
        return imageRefused(ImageReadFailure::BadHeader, "the header size is not one of a bitmap's");
    if (h.headerSize > size - kFileHeaderSize)
        return imageRefused(ImageReadFailure::Truncated, "the file ends inside its header");

    ImageReadStatus status = readSizes(data + kFileHeaderSize, &h);
    if (status.ok()) status = checkCompression(&h);
    if (status.ok()) status = readMasks(data, size, &h);
    Palette palette;
    if (status.ok()) status = readPalette(data, size, &h, &palette);
    if (!status.ok()) return status;

    RgbImage decoded;
    decoded.width = static_cast<int32_t>(h.width);
    decoded.height = static_cast<int32_t>(h.rows);
    decoded.xPelsPerMeter = h.xPelsPerMeter;
    decoded.yPelsPerMeter = h.yPelsPerMeter;
    const uint64_t pixels = uint64_t(h.width) * uint64_t(h.rows);
    if (h.compression == kRle4 || h.compression == kRle8) {
        const size_t start = pixelStart(data, size, h, 0);
        if (start == 0) return imageRefused(ImageReadFailure::Truncated, "the file has no compressed data");
        // Two bytes of stream give at most 255 pixels: a short stream cannot
        // stand for a huge image, so its size is refused before allocating.
        if (pixels > uint64_t(size - start) * 128 + 255)
            return imageRefused(ImageReadFailure::Truncated, "the compressed data is too short for the image size");
        decoded.rgb.assign(pixels * 3, 0);
        status = decodeRunLengths(data + start, data + size, h, palette, &decoded);
        if (!status.ok()) return status;
    } else {
        const uint64_t rowBytes = ((uint64_t(h.width) * h.bitCount + 31) / 32) * 4;
        const size_t start = pixelStart(data, size, h, rowBytes * uint64_t(h.rows));
        if (start == 0) return imageRefused(ImageReadFailure::Truncated, "the file ends inside its pixel rows");
        decoded.rgb.assign(pixels * 3, 0);
        decodeRows(data + start, static_cast<size_t>(rowBytes), h, palette, &decoded);
    }
    *image = std::move(decoded);
    return imageRead();
}
