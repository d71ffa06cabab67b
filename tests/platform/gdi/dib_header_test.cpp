// The one reader of DIB information headers that GDI and the texture loader
// share: every header form, where the masks and colour table lie, and the
// headers it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/dib_header.h"

namespace {

using plat::core::DibHeader;
using plat::core::DibHeaderKind;
using plat::core::readDibHeader;
using Bytes = std::vector<uint8_t>;

// Little-endian writers, matching the byte order of the header fields.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The defaults give a 40-byte, 5 x 3, 8-bit uncompressed header followed by 16 spare bytes.
struct Fields {
    uint32_t size = 40;
    int32_t width = 5;
    int32_t height = 3;
    uint32_t bits = 8;
    uint32_t compression = 0;
    uint32_t colours = 0;
    size_t extra = 16;  // bytes after the header (masks)
};

Bytes header(const Fields& f) {
    Bytes b(f.size + f.extra, 0);
    if (f.size >= 4) put32(b, 0, f.size);
    // The 12-byte core form stores width, height, planes and depth as 16-bit values from offset 4.
    if (f.size == 12) {
        put16(b, 4, uint32_t(f.width)), put16(b, 6, uint32_t(f.height)), put16(b, 8, 1), put16(b, 10, f.bits);
        return b;
    }
    // Sizes below 16 have room only for the size field.
    if (f.size < 16) return b;
    put32(b, 4, uint32_t(f.width)), put32(b, 8, uint32_t(f.height)), put16(b, 12, 1), put16(b, 14, f.bits);
    // Compression and colour count are written only when the header is long enough to hold them.
    if (f.size >= 20) put32(b, 16, f.compression);
    if (f.size >= 36) put32(b, 32, f.colours);
    // Masks where a 52-byte header keeps them and where a 40-byte one is followed by them.
    for (uint32_t i = 0; i < 4; ++i) {
        // Writes 0xF00, 0xF000, 0xF0000 and 0xF00000 at offsets 40, 44, 48 and 52 wherever the
        // buffer reaches. A 40-byte header with 16 extra bytes gets all four.
        if (40 + 4 * i + 4 <= b.size()) put32(b, 40 + 4 * i, 0xF00u << (4 * i));
    }
    return b;
}

// The table offset is the header size plus any masks that follow a 40-byte header. Compression 3
// at 16 bits adds three masks (40 + 12 = 52); compression 6 at 32 bits adds four (56). Entries
// default to 1 << depth up to 8 bits, take the colour count when it is set (7), and are 0 above 8
// bits.
TEST(DibHeader, EveryFormTellsWhereItsMasksAndColourTableLie) {
    const struct {
        const char* name;
        Fields fields;
        DibHeaderKind kind;
        size_t tableOffset;
        size_t entrySize;
        uint32_t entries;
        bool bitFields;
    } cases[] = {
        {"core, 8 bits", {12, 5, 3, 8}, DibHeaderKind::Core, 12, 3, 256, false},
        {"OS/2 16 bytes, 4 bits", {16, 5, 3, 4}, DibHeaderKind::Os2, 16, 4, 16, false},
        {"OS/2 64 bytes, 24 bits", {64, 5, 3, 24}, DibHeaderKind::Os2, 64, 4, 0, false},
        {"info, 8 bits, 7 colours", {40, 5, 3, 8, 0, 7}, DibHeaderKind::Windows, 40, 4, 7, false},
        {"info, 16 bits, masks after it", {40, 5, 3, 16, 3}, DibHeaderKind::Windows, 52, 4, 0, true},
        {"info, 32 bits, four masks after it", {40, 5, 3, 32, 6}, DibHeaderKind::Windows, 56, 4, 0, true},
        {"52 bytes, masks inside", {52, 5, 3, 16, 3}, DibHeaderKind::Windows, 52, 4, 0, true},
        {"108 bytes, 1 bit", {108, 5, -3, 1}, DibHeaderKind::Windows, 108, 4, 2, false},
        {"124 bytes, 32 bits, masks inside", {124, 5, 3, 32, 3}, DibHeaderKind::Windows, 124, 4, 0, true},
        {"2 bits", {40, 5, 3, 2}, DibHeaderKind::Windows, 40, 4, 4, false},
        {"JPEG data of its own depth", {40, 5, 3, 0, 4}, DibHeaderKind::Windows, 40, 4, 0, false},
    };
    for (const auto& c : cases) {
        const Bytes b = header(c.fields);
        DibHeader h;
        ASSERT_TRUE(readDibHeader(b.data(), b.size(), &h)) << c.name;
        EXPECT_EQ(h.kind, c.kind) << c.name;
        EXPECT_EQ(h.width, 5) << c.name;
        EXPECT_EQ(h.height, 3) << c.name;
        // The 108-byte case has height -3, which must read as top-down with height 3.
        EXPECT_EQ(h.topDown, c.fields.height < 0) << c.name;
        EXPECT_EQ(h.tableOffset, c.tableOffset) << c.name;
        EXPECT_EQ(h.tableEntrySize, c.entrySize) << c.name;
        EXPECT_EQ(h.tableEntries, c.entries) << c.name;
        EXPECT_EQ(h.bitFields, c.bitFields) << c.name;
        if (c.bitFields) {
            // Only the first mask is checked; header() put 0xF00 there in every layout.
            EXPECT_EQ(h.masks[0], 0xF00u) << c.name;
        }
    }
    // Without bit fields, 16 and 32 bits have their default masks.
    DibHeader h;
    const Bytes sixteen = header({40, 5, 3, 16});
    ASSERT_TRUE(readDibHeader(sixteen.data(), sixteen.size(), &h));
    EXPECT_EQ(h.masks[0], 0x7C00u);
    EXPECT_EQ(h.masks[1], 0x03E0u);
    EXPECT_EQ(h.masks[2], 0x001Fu);
}

// Each case offers only `available` bytes. For example, a sound 40-byte header is cut to 39, and a
// bit-field header whose masks end at 52 gets only 48.
TEST(DibHeader, HeadersNoBitmapHasAreRefused) {
    const Bytes good = header({});
    const struct {
        const char* name;
        Bytes bytes;
        size_t available;
    } cases[] = {
        {"size 11", header({11}), 27},
        {"size 100", header({100}), 116},
        {"size 125", header({125}), 141},
        {"longer than what may be read", good, 39},
        {"masks beyond what may be read", header({40, 5, 3, 16, 3, 0, 8}), 48},
        {"width 0", header({40, 0}), 56},
        {"width negative", header({40, -5}), 56},
        {"height 0", header({40, 5, 0}), 56},
        {"width beyond the largest side", header({40, 65537}), 56},
        {"most negative height", header({40, 5, INT32_MIN}), 56},
        {"depth 3", header({40, 5, 3, 3}), 56},
        {"depth 0 without JPEG or PNG", header({40, 5, 3, 0}), 56},
        {"RLE8 at 4 bits", header({40, 5, 3, 4, 1}), 56},
        {"RLE4 at 8 bits", header({40, 5, 3, 8, 2}), 56},
        {"bit fields at 24 bits", header({40, 5, 3, 24, 3}), 56},
        {"OS/2 Huffman", header({64, 5, 3, 1, 3}), 80},
        {"OS/2 RLE24", header({64, 5, 3, 24, 4}), 80},
        {"unknown compression", header({40, 5, 3, 8, 9}), 56},
        {"257 colours", header({40, 5, 3, 8, 0, 257}), 56},
        {"nothing to read", Bytes(4, 0), 3},
    };
    for (const auto& c : cases) {
        DibHeader h;
        // A marker: a refused header must leave the output unwritten.
        h.width = 77;
        // Guards the table itself; no case may offer more bytes than it built.
        ASSERT_LE(c.available, c.bytes.size()) << c.name;
        // Exactly `available` bytes, so the sanitizer sees any read past them.
        const Bytes exact(c.bytes.begin(), c.bytes.begin() + c.available);
        EXPECT_FALSE(readDibHeader(exact.data(), exact.size(), &h)) << c.name;
        EXPECT_EQ(h.width, 77) << c.name;
    }
}

}  // namespace
