/*
 * Checks a BMP's info header and works out where its masks, colour table and pixel rows lie within
 * the data that follows the 14-byte file header, measuring each part against the data's length.
 * describeBmp returns a reason for refusing the file, or fills a BmpLayout. Only after that
 * succeeds may bmpBlockSize and packBmp use the layout to copy those parts into one contiguous
 * block with a 40-byte header, trusting the offsets it checked.
 */
#include "BmpLayout.h"

#include <cstring>

namespace {

const uint32_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderSize = 40;
// Keeps every product of sizes well inside 32 bits and an image in memory.
const uint64_t kMaxPixelBytes = 256u * 1024u * 1024u;
// With sides of at most 32768 and at most 32 bits per pixel, a row's bit count stays well inside
// 32 bits.
const int32_t kMaxSide = 32768;

uint32_t readU32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t readU16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// These are the info-header sizes accepted here. Each begins with the same 40 bytes of fields read
// below.
bool knownHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

}  // namespace

const char* describeBmp(const BYTE* data, uint32_t size, uint32_t pixelOffset, BmpLayout* layout) {
    if (size < 4) return "The file is shorter than its header";
    const uint32_t headerSize = readU32(data);
    if (!knownHeaderSize(headerSize)) return "The file's header size is not supported";
    // Every accepted size is at least 40 bytes, so this check also keeps the reads up to offset 40
    // within the data.
    if (headerSize > size) return "The file is shorter than its header";

    BmpLayout l = {};
    BITMAPINFOHEADER& h = l.header;
    h.biSize = kInfoHeaderSize;
    h.biWidth = static_cast<LONG>(readU32(data + 4));
    h.biHeight = static_cast<LONG>(readU32(data + 8));
    h.biPlanes = readU16(data + 12);
    h.biBitCount = readU16(data + 14);
    h.biCompression = readU32(data + 16);
    h.biSizeImage = readU32(data + 20);
    h.biXPelsPerMeter = static_cast<LONG>(readU32(data + 24));
    h.biYPelsPerMeter = static_cast<LONG>(readU32(data + 28));
    h.biClrUsed = readU32(data + 32);
    h.biClrImportant = readU32(data + 36);

    if (h.biWidth <= 0 || h.biWidth > kMaxSide) return "The image width is out of range";
    if (h.biHeight == 0 || h.biHeight > kMaxSide || h.biHeight < -kMaxSide) return "The image height is out of range";
    const uint32_t bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return "The bit count is not supported";
    if (h.biCompression == BI_BITFIELDS) {
        if (bitCount != 16 && bitCount != 32) return "Bit-field masks need 16 or 32 bits per pixel";
    } else if (h.biCompression != BI_RGB) {
        return "Compressed bitmaps are not supported";
    }
    l.topDown = h.biHeight < 0;
    // The negation is done in 64 bits. Since the height was limited to -32768 above, the row count
    // is at most 32768.
    l.rows = static_cast<uint32_t>(l.topDown ? -static_cast<int64_t>(h.biHeight) : h.biHeight);

    uint32_t offset = headerSize;
    if (h.biCompression == BI_BITFIELDS) {
        l.maskBytes = 12;
        // Headers of 52 bytes and more carry the masks themselves.
        l.maskOffset = headerSize >= 52 ? 40 : headerSize;
        if (headerSize < 52) offset += 12;
        if (offset > size) return "The file is shorter than its colour masks";
    }
    if (bitCount <= 8) {
        // For example, 8 bits give 256 entries at most, and a biClrUsed of 0 means the full 256.
        const uint32_t most = 1u << bitCount;
        if (h.biClrUsed > most) return "The colour count is larger than the bit count allows";
        l.tableEntries = h.biClrUsed != 0 ? h.biClrUsed : most;
    } else {
        if (h.biClrUsed > 256) return "The colour count is out of range";
        l.tableEntries = h.biClrUsed;
    }
    l.tableOffset = offset;
    // Dividing avoids overflowing tableEntries * 4. Offset has already been checked to be no
    // larger than size, so the subtraction cannot wrap.
    if (l.tableEntries > (size - offset) / 4) return "The file is shorter than its colour table";
    offset += l.tableEntries * 4;

    // Each row is rounded up to whole 32-bit words. For example, a width of 10 at 24 bits is 240
    // bits, which becomes 8 words, or 32 bytes.
    const uint64_t rowBytes = ((static_cast<uint64_t>(h.biWidth) * bitCount + 31) / 32) * 4;
    const uint64_t pixelBytes = rowBytes * l.rows;
    if (pixelBytes > kMaxPixelBytes) return "The image is too large";
    l.rowBytes = static_cast<uint32_t>(rowBytes);

    // The file header names where the rows start; a value that leaves no room
    // for them falls back to the rows right after the colour table.
    const uint64_t named = pixelOffset >= kFileHeaderSize ? pixelOffset - kFileHeaderSize : 0;
    // The named offset is measured in the same coordinates as data. For example, a file header
    // offset of 54 with a 40-byte header and no table gives 40.
    if (named >= offset && named + pixelBytes <= size)
        l.pixelOffset = static_cast<uint32_t>(named);
    else if (offset + pixelBytes <= size)
        l.pixelOffset = offset;
    else
        return "The file is shorter than its pixel rows";

    // The header now records the number of table entries that packBmp actually copies, and the
    // rows' true size.
    h.biClrUsed = bitCount <= 8 || l.tableEntries != 0 ? l.tableEntries : 0;
    h.biSizeImage = static_cast<DWORD>(pixelBytes);
    *layout = l;
    return nullptr;
}

uint32_t bmpBlockSize(const BmpLayout& layout) {
    return kInfoHeaderSize + layout.maskBytes + layout.tableEntries * 4 + layout.rowBytes * layout.rows;
}

// The rows keep the file's order, and a top-down file keeps its negative height in the copied
// header.
void packBmp(const BYTE* data, const BmpLayout& layout, BYTE* block) {
    std::memcpy(block, &layout.header, kInfoHeaderSize);
    BYTE* out = block + kInfoHeaderSize;
    std::memcpy(out, data + layout.maskOffset, layout.maskBytes);
    out += layout.maskBytes;
    std::memcpy(out, data + layout.tableOffset, layout.tableEntries * 4);
    out += layout.tableEntries * 4;
    std::memcpy(out, data + layout.pixelOffset, static_cast<size_t>(layout.rowBytes) * layout.rows);
}
