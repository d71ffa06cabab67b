#include "core/dib_header.h"

namespace plat::core {

namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool knownSize(uint32_t size) { return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124; }

DibHeaderKind kindOf(uint32_t size) {
    if (size == 12) return DibHeaderKind::Core;
    if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) return DibHeaderKind::Windows;
    return DibHeaderKind::Os2;
}

bool validDepth(uint32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// OS/2 headers end after any field; the missing ones are 0.
void readFields(const uint8_t* p, DibHeader& h) {
    if (h.kind == DibHeaderKind::Core) {
        h.width = le16(p + 4);
        h.height = le16(p + 6);
        h.planes = le16(p + 8);
        h.bitCount = le16(p + 10);
        h.tableEntrySize = 3;
        return;
    }
    const int32_t height = static_cast<int32_t>(le32(p + 8));
    h.width = static_cast<int32_t>(le32(p + 4));
    h.topDown = height < 0;
    h.height = h.topDown ? -int64_t(height) : height;
    h.planes = le16(p + 12);
    h.bitCount = le16(p + 14);
    if (h.size >= 20) h.compression = le32(p + 16);
    if (h.size >= 24) h.sizeImage = le32(p + 20);
    if (h.size >= 36) h.colorsUsed = le32(p + 32);
}

bool compressionFits(const DibHeader& h) {
    // OS/2 headers give 3 and 4 other meanings: Huffman and RLE24.
    if (h.kind == DibHeaderKind::Os2 && (h.compression == kDibBitFields || h.compression == kDibJpeg)) return false;
    switch (h.compression) {
        case kDibRgb: return true;
        case kDibRle8: return h.bitCount == 8;
        case kDibRle4: return h.bitCount == 4;
        case kDibBitFields:
        case kDibAlphaBitFields: return h.bitCount == 16 || h.bitCount == 32;
        case kDibJpeg:
        case kDibPng: return true;
        default: return false;
    }
}

bool readMasks(const uint8_t* p, size_t available, DibHeader& h) {
    h.tableOffset = h.size;
    h.bitFields = h.compression == kDibBitFields || h.compression == kDibAlphaBitFields;
    if (!h.bitFields) {
        if (h.bitCount == 16) h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        if (h.bitCount == 32) h.masks[0] = 0xFF0000, h.masks[1] = 0x00FF00, h.masks[2] = 0x0000FF;
        return true;
    }
    // From 52 bytes on the header holds the masks, from 56 the alpha mask too.
    if (h.size >= 52) {
        for (int i = 0; i < 3; ++i) h.masks[i] = le32(p + 40 + 4 * i);
        if (h.size >= 56) h.masks[3] = le32(p + 52);
        return true;
    }
    const size_t count = h.compression == kDibAlphaBitFields ? 4 : 3;
    if (available - h.size < count * 4) return false;
    for (size_t i = 0; i < count; ++i) h.masks[i] = le32(p + h.size + 4 * i);
    h.tableOffset += count * 4;
    return true;
}

}  // namespace

bool readDibHeader(const uint8_t* data, size_t available, DibHeader* out) {
    if (!data || available < 4) return false;
    DibHeader h;
    h.size = le32(data);
    if (!knownSize(h.size) || h.size > available) return false;
    h.kind = kindOf(h.size);
    readFields(data, h);
    if (h.width <= 0 || h.height <= 0 || h.width > kDibMaxSide || h.height > kDibMaxSide) return false;
    if (!compressionFits(h)) return false;
    // JPEG and PNG data say their own depth; the header may give 0.
    const bool embedded = h.compression == kDibJpeg || h.compression == kDibPng;
    if (!(embedded && h.bitCount == 0) && !validDepth(h.bitCount)) return false;
    if (!readMasks(data, available, h)) return false;
    if (h.bitCount >= 1 && h.bitCount <= 8) {
        h.tableEntries = h.colorsUsed ? h.colorsUsed : 1u << h.bitCount;
        if (h.tableEntries > 256) return false;
    }
    *out = h;
    return true;
}

}  // namespace plat::core
