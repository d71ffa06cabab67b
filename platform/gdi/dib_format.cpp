#include "gdi/dib_format.h"
#include <cstdint>
#include <cstring>
#include "core/dib_header.h"
#include <unordered_map>
#include "gdi/device_context.h"

namespace plat::gdi {

namespace {

constexpr long long kMaxPixels = 1ll << 28;  // 1 GiB of 32-bit pixels
constexpr long long kMaxSide = core::kDibMaxSide;

uint32_t read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint8_t expand(uint32_t value, const ChannelMask& m) {
    if (m.bits == 0) return 0;
    uint32_t v = (value & m.mask) >> m.shift;
    if (m.bits >= 8) return static_cast<uint8_t>(v >> (m.bits - 8));
    uint32_t max = (1u << m.bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

uint32_t pack(uint32_t pixel, const ChannelMask& r, const ChannelMask& g, const ChannelMask& b) {
    auto field = [](uint32_t c8, const ChannelMask& m) -> uint32_t {
        if (m.bits == 0) return 0;
        uint32_t v = m.bits >= 8 ? c8 << (m.bits - 8) : c8 >> (8 - m.bits);
        return (v << m.shift) & m.mask;
    };
    return field((pixel >> 16) & 0xFF, r) | field((pixel >> 8) & 0xFF, g) | field(pixel & 0xFF, b);
}

uint32_t quadPixel(const RGBQUAD& q) { return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue; }

// Nearest entry of a colour table, remembered per colour.
class NearestIndex {
public:
    explicit NearestIndex(const std::vector<RGBQUAD>& table) : table_(table) {}
    uint8_t operator()(uint32_t pixel) {
        auto it = cache_.find(pixel);
        if (it != cache_.end()) return it->second;
        int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        long best = -1;
        uint8_t index = 0;
        for (size_t i = 0; i < table_.size(); ++i) {
            long dr = r - table_[i].rgbRed, dg = g - table_[i].rgbGreen, db = b - table_[i].rgbBlue;
            long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                index = static_cast<uint8_t>(i);
                if (d == 0) break;
            }
        }
        cache_.emplace(pixel, index);
        return index;
    }

private:
    const std::vector<RGBQUAD>& table_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

}  // namespace

ChannelMask channelMask(uint32_t mask) {
    ChannelMask m;
    m.mask = mask;
    if (!mask) return m;
    while (!(mask & 1)) {
        mask >>= 1;
        ++m.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++m.bits;
    }
    return m;
}

void setDefaultMasks(DibLayout& l) {
    if (l.bitCount == 16) {
        l.red = channelMask(0x7C00);
        l.green = channelMask(0x03E0);
        l.blue = channelMask(0x001F);
    } else if (l.bitCount == 32) {
        l.red = channelMask(0xFF0000);
        l.green = channelMask(0x00FF00);
        l.blue = channelMask(0x0000FF);
    }
}

bool parseDibSize(const BITMAPINFOHEADER* header, int* width, int* height) {
    if (!header) return false;
    long long w, h;
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        auto core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
        w = core->bcWidth;
        h = core->bcHeight;
    } else if (header->biSize >= sizeof(BITMAPINFOHEADER) && header->biSize <= sizeof(BITMAPV5HEADER)) {
        w = header->biWidth;
        h = header->biHeight;
        if (h < 0) h = -h;
    } else {
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool parseDibHeader(const BITMAPINFO* info, UINT usage, const DeviceContext* dc, DibLayout* out) {
    if (!info || !out || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
    const auto* base = reinterpret_cast<const uint8_t*>(info);
    // The caller's BITMAPINFO holds its header, masks and colour table in full.
    core::DibHeader h;
    if (!core::readDibHeader(base, SIZE_MAX, &h)) return false;
    // GDI takes the core and the Windows headers only, with one plane and no 2-bit depth.
    if (h.kind == core::DibHeaderKind::Os2 || h.planes != 1 || h.bitCount == 2) return false;
    if (h.width * h.height > kMaxPixels) return false;
    DibLayout l;
    l.headerSize = h.size;
    l.width = static_cast<int>(h.width);
    l.height = static_cast<int>(h.height);
    l.topDown = h.topDown;
    l.bitCount = static_cast<int>(h.bitCount);
    l.compression = h.compression;
    l.sizeImage = h.sizeImage;
    l.stride = ((static_cast<size_t>(l.width) * l.bitCount + 31) / 32) * 4;

    switch (l.compression) {
    case BI_RGB: break;
    case BI_RLE8:
    case BI_RLE4:
        if (l.topDown || l.sizeImage == 0) return false;
        break;
    case BI_BITFIELDS:
        if (!h.masks[0] && !h.masks[1] && !h.masks[2]) return false;
        break;
    default: return false;  // JPEG, PNG, alpha bit fields and anything unknown
    }
    l.red = channelMask(h.masks[0]);
    l.green = channelMask(h.masks[1]);
    l.blue = channelMask(h.masks[2]);

    if (l.bitCount <= 8) {
        if (h.tableEntries > (1u << l.bitCount)) return false;
        const uint8_t* table = base + h.tableOffset;
        const DWORD count = h.tableEntries;
        l.colors.resize(count);
        if (usage == DIB_PAL_COLORS) {
            const Palette* palette = nullptr;
            std::shared_ptr<Palette> held;
            if (dc) held = findPalette(handleFromValue<HPALETTE>(dc->state.palette));
            if (!held) held = findPalette(GetStockObject(DEFAULT_PALETTE));
            palette = held.get();
            for (DWORD i = 0; i < count; ++i) {
                WORD index;
                std::memcpy(&index, table + i * 2, 2);
                RGBQUAD q{0, 0, 0, 0};
                if (palette && index < palette->entries.size()) {
                    const PALETTEENTRY& e = palette->entries[index];
                    q = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
                }
                l.colors[i] = q;
            }
        } else {
            for (DWORD i = 0; i < count; ++i) {
                const uint8_t* e = table + i * h.tableEntrySize;
                l.colors[i] = RGBQUAD{e[0], e[1], e[2], 0};
            }
        }
    }
    *out = std::move(l);
    return true;
}

namespace {

void decodeRow(const DibLayout& l, const uint8_t* row, uint32_t* out, uint8_t* written) {
    const size_t colorCount = l.colors.size();
    auto indexed = [&](unsigned index) -> uint32_t { return index < colorCount ? quadPixel(l.colors[index]) : 0; };
    for (int x = 0; x < l.width; ++x) {
        uint32_t p;
        switch (l.bitCount) {
        case 1: p = indexed((row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: p = indexed((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
        case 8: p = indexed(row[x]); break;
        case 16: {
            uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
            p = (uint32_t(expand(v, l.red)) << 16) | (uint32_t(expand(v, l.green)) << 8) | expand(v, l.blue);
            break;
        }
        case 24: p = (uint32_t(row[x * 3 + 2]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3]; break;
        default: {
            uint32_t v = read32(row + x * 4);
            p = (uint32_t(expand(v, l.red)) << 16) | (uint32_t(expand(v, l.green)) << 8) | expand(v, l.blue);
            break;
        }
        }
        out[x] = p;
        written[x] = 1;
    }
}

// Run-length streams: every byte read is checked against the end of the stream.
bool decodeRle(const DibLayout& l, const uint8_t* data, size_t size, Surface& image, std::vector<uint8_t>& written) {
    const bool four = l.compression == BI_RLE4;
    size_t pos = 0;
    long long x = 0, y = 0;  // y counts stored rows from the bottom
    auto put = [&](unsigned index) {
        if (x >= 0 && x < l.width && y >= 0 && y < l.height) {
            int row = l.height - 1 - static_cast<int>(y);
            image.row(row)[x] = index < l.colors.size() ? quadPixel(l.colors[index]) : 0;
            written[static_cast<size_t>(row) * l.width + x] = 1;
        }
        ++x;
    };
    while (true) {
        if (pos + 2 > size) return pos == size;  // a stream may end without its end marker
        uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(four ? ((i & 1) ? (value & 0xF) : (value >> 4)) : value);
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1: return true;  // end of bitmap
        case 2:               // delta
            if (pos + 2 > size) return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            break;
        default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
            size_t bytes = four ? (value + 1u) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (pos + bytes > size) return false;
            for (unsigned i = 0; i < value; ++i) {
                uint8_t b = data[pos + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? (b & 0xF) : (b >> 4)) : b);
            }
            pos += padded <= size - pos ? padded : size - pos;
            break;
        }
        }
        if (y > l.height) return true;
    }
}

}  // namespace

bool decodeDib(const DibLayout& l, const void* bits, size_t bitsSize, int firstRow, int rowCount, Surface& image,
               std::vector<uint8_t>& written) {
    if (!bits) return false;
    if (image.width != l.width || image.height != l.height) image.resize(l.width, l.height, 0);
    written.assign(static_cast<size_t>(l.width) * l.height, 0);
    const auto* data = static_cast<const uint8_t*>(bits);
    if (l.isRle()) {
        size_t size = l.sizeImage < bitsSize ? l.sizeImage : bitsSize;
        return decodeRle(l, data, size, image, written);
    }
    if (firstRow < 0 || rowCount < 0 || firstRow > l.height) return false;
    if (rowCount > l.height - firstRow) rowCount = l.height - firstRow;
    if (bitsSize != SIZE_MAX && bitsSize / l.stride < static_cast<size_t>(rowCount)) return false;
    for (int i = 0; i < rowCount; ++i) {
        int stored = firstRow + i;
        int row = l.topDown ? stored : l.height - 1 - stored;
        decodeRow(l, data + l.stride * i, image.row(row), written.data() + static_cast<size_t>(row) * l.width);
    }
    return true;
}

std::vector<RGBQUAD> defaultColorTable(int bitCount) {
    std::vector<RGBQUAD> t;
    auto add = [&](int r, int g, int b) { t.push_back(RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}); };
    if (bitCount == 1) {
        add(0, 0, 0);
        add(255, 255, 255);
    } else if (bitCount == 4) {
        static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (auto& c : vga) add(c[0], c[1], c[2]);
    } else if (bitCount == 8) {
        // The twenty static colours around a 6 x 6 x 6 cube and a grey ramp.
        static const BYTE low[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                        {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {192, 192, 192},
                                        {192, 220, 192}, {166, 202, 240}};
        static const BYTE high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                         {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                         {0, 255, 255},   {255, 255, 255}};
        for (auto& c : low) add(c[0], c[1], c[2]);
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) add(r * 51, g * 51, b * 51);
        for (int i = 1; i <= 20; ++i) add(i * 12, i * 12, i * 12);
        for (auto& c : high) add(c[0], c[1], c[2]);
    }
    return t;
}

void encodeDib(const DibLayout& l, const Surface& image, int firstRow, int rowCount, void* bits) {
    auto* data = static_cast<uint8_t*>(bits);
    NearestIndex nearest(l.colors);
    for (int i = 0; i < rowCount; ++i) {
        int stored = firstRow + i;
        int row = l.topDown ? stored : l.height - 1 - stored;
        uint8_t* out = data + l.stride * i;
        std::memset(out, 0, l.stride);
        if (row < 0 || row >= image.height) continue;
        const uint32_t* in = image.row(row);
        int width = l.width < image.width ? l.width : image.width;
        for (int x = 0; x < width; ++x) {
            uint32_t p = in[x] & 0xFFFFFF;
            switch (l.bitCount) {
            case 1: out[x >> 3] |= static_cast<uint8_t>((nearest(p) & 1) << (7 - (x & 7))); break;
            case 4: out[x >> 1] |= static_cast<uint8_t>((nearest(p) & 0xF) << ((x & 1) ? 0 : 4)); break;
            case 8: out[x] = nearest(p); break;
            case 16: {
                uint32_t v = pack(p, l.red, l.green, l.blue);
                out[x * 2] = static_cast<uint8_t>(v);
                out[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24:
                out[x * 3] = static_cast<uint8_t>(p);
                out[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
                out[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
                break;
            default: {
                uint32_t v = pack(p, l.red, l.green, l.blue);
                std::memcpy(out + x * 4, &v, 4);
                break;
            }
            }
        }
    }
}

}  // namespace plat::gdi
