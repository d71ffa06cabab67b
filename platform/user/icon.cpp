// Icons and cursors: the program's icon resources, the system's icons and cursors
// (drawn here), DrawIcon and GetIconInfo.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/handles.h"
#include "resources/resource_table.h"
#include "windows.h"

namespace plat::user {
namespace {

struct IconImage {
    bool isIcon = true;
    POINT hotspot{0, 0};
    int width = 32, height = 32;
    std::vector<uint32_t> colour;  // 0x00RRGGBB per pixel, top-down
    std::vector<uint8_t> transparent;  // 1 where the AND mask lets the background through
    std::vector<uint8_t> inverted;     // 1 where a monochrome cursor inverts the background
};

// System icons and cursors have fixed handle values named after their resource
// numbers; loaded resources get ordinary handles.
constexpr uint32_t kSystemBase = (static_cast<uint32_t>(HandleKind::Icon) << kSerialBits) | 0x400000u;

HandleTable<IconImage>& loaded() {
    static HandleTable<IconImage> t(HandleKind::Icon);
    return t;
}
std::map<uint32_t, std::unique_ptr<IconImage>>& systemImages() {
    static std::map<uint32_t, std::unique_ptr<IconImage>> m;
    return m;
}

// Pictures in a 32 x 32 grid: '.' transparent, 'x' black, 'w' white, and a few colours.
IconImage fromArt(const std::vector<const char*>& rows, bool isIcon, POINT hotspot) {
    IconImage img;
    img.isIcon = isIcon;
    img.hotspot = hotspot;
    img.colour.assign(32 * 32, 0);
    img.transparent.assign(32 * 32, 1);
    img.inverted.assign(32 * 32, 0);
    for (size_t y = 0; y < rows.size() && y < 32; ++y)
        for (size_t x = 0; rows[y][x] && x < 32; ++x) {
            uint32_t c;
            switch (rows[y][x]) {
            case 'x': c = 0x000000; break;
            case 'w': c = 0xFFFFFF; break;
            case 'r': c = 0xFF0000; break;
            case 'y': c = 0xFFFF00; break;
            case 'b': c = 0x0000FF; break;
            case 'g': c = 0x808080; break;
            case 'n': c = 0x000080; break;
            default: continue;
            }
            img.colour[y * 32 + x] = c;
            img.transparent[y * 32 + x] = 0;
        }
    return img;
}

// A filled disc or triangle with a sign, for the message-box icons.
IconImage signIcon(char shape, uint32_t fill, const std::vector<const char*>& sign) {
    IconImage img;
    img.colour.assign(32 * 32, 0);
    img.transparent.assign(32 * 32, 1);
    img.inverted.assign(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside;
            bool edge;
            if (shape == 't') {
                int half = (y * 15) / 30;
                inside = y >= 1 && y <= 30 && x >= 15 - half && x <= 16 + half;
                edge = inside && (y == 30 || x == 15 - half || x == 16 + half);
            } else {
                int dx = 2 * x - 31, dy = 2 * y - 31, d = dx * dx + dy * dy;
                inside = d <= 30 * 30;
                edge = inside && d > 27 * 27;
            }
            if (!inside) continue;
            img.transparent[y * 32 + x] = 0;
            img.colour[y * 32 + x] = edge ? 0x000000 : fill;
        }
    for (size_t y = 0; y < sign.size(); ++y)
        for (size_t x = 0; sign[y][x]; ++x)
            if (sign[y][x] == 'x') img.colour[(8 + y) * 32 + (12 + x)] = shape == 'd' && fill == 0xFF0000 ? 0xFFFFFF : 0x000000;
    return img;
}

const IconImage* systemImage(uint32_t id, bool cursor) {
    const uint32_t key = id | (cursor ? 0x10000u : 0);
    auto& m = systemImages();
    auto it = m.find(key);
    if (it != m.end()) return it->second.get();
    IconImage img;
    if (cursor) {
        switch (id) {
        case 32513:  // I-beam
            img = fromArt({"xxx.xxx", "...x...", "...x...", "...x...", "...x...", "...x...", "...x...", "...x...",
                           "...x...", "...x...", "...x...", "...x...", "...x...", "...x...", "...x...", "xxx.xxx"},
                          false, POINT{3, 8});
            break;
        case 32515:  // cross
            img = fromArt({"......x", "......x", "......x", "......x", "......x", "......x", "xxxxxxxxxxxxx",
                           "......x", "......x", "......x", "......x", "......x", "......x"},
                          false, POINT{6, 6});
            break;
        default:  // the arrow, for every other shape too
            img = fromArt({"x", "xx", "xwx", "xwwx", "xwwwx", "xwwwwx", "xwwwwwx", "xwwwwwwx", "xwwwwwwwx",
                           "xwwwwwwwwx", "xwwwwwxxxxx", "xwwxwwx", "xwx.xwwx", "xx..xwwx", "x....xwwx", ".....xwwx",
                           "......xwwx", "......xwwx", ".......xx"},
                          false, POINT{0, 0});
        }
    } else {
        switch (id) {
        case 32513:  // hand: a red disc with a white cross
            img = signIcon('d', 0xFF0000, {"xx......xx", ".xx....xx.", "..xx..xx..", "...xxxx...", "....xx....",
                                           "...xxxx...", "..xx..xx..", ".xx....xx.", "xx......xx"});
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (!img.transparent[y * 32 + x] && img.colour[y * 32 + x] == 0x000000 && y >= 8 && y < 17 &&
                        x >= 12 && x < 22)
                        img.colour[y * 32 + x] = 0xFFFFFF;
            break;
        case 32514:  // question
            img = signIcon('d', 0xFFFFFF, {"..xxxx..", ".xx..xx.", ".....xx.", "....xx..", "...xx...", "...xx...",
                                           "........", "...xx...", "...xx..."});
            break;
        case 32515:  // exclamation
            img = signIcon('t', 0xFFFF00, {"...xx...", "...xx...", "...xx...", "...xx...", "...xx...", "........",
                                           "...xx...", "...xx..."});
            break;
        case 32516:  // information
            img = signIcon('d', 0xFFFFFF, {"...xx...", "........", "..xxx...", "...xx...", "...xx...", "...xx...",
                                           "...xx...", "..xxxx.."});
            break;
        default:  // the application: a small window
            img = fromArt({"", "", "", "", "xxxxxxxxxxxxxxxxxxxxxxxxxx", "xnnnnnnnnnnnnnnnnnnnnnnnnx",
                           "xnnnnnnnnnnnnnnnnnnnnnnnnx", "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx",
                           "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx",
                           "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx",
                           "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx", "xwwwwwwwwwwwwwwwwwwwwwwwwx",
                           "xxxxxxxxxxxxxxxxxxxxxxxxxx"},
                          true, POINT{16, 16});
        }
        img.isIcon = true;
        img.hotspot = POINT{16, 16};  // an icon's hot spot is its centre
    }
    auto owned = std::make_unique<IconImage>(img);
    const IconImage* p = owned.get();
    m[key] = std::move(owned);
    return p;
}

const IconImage* imageOf(const void* handle) {
    uint32_t v = handleValue(handle);
    // Bit 16 tells a system cursor from the system icon of the same number.
    if ((v & 0xFFFE0000u) == (kSystemBase & 0xFFFE0000u)) {
        uint32_t id = v & 0xFFFF;
        return systemImage(id, (v & 0x10000u) != 0);
    }
    return loaded().get(v);
}

uint32_t readLe(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// An RT_ICON image: BITMAPINFOHEADER (height doubled), colour table, XOR rows, AND rows.
bool decodeIconImage(const unsigned char* data, uint32_t size, IconImage* out) {
    if (size < 40) return false;
    uint32_t headerSize = readLe(data, 4);
    int32_t width = static_cast<int32_t>(readLe(data + 4, 4));
    int32_t height2 = static_cast<int32_t>(readLe(data + 8, 4));
    uint32_t bits = readLe(data + 14, 2);
    uint32_t used = readLe(data + 32, 4);
    if (headerSize < 40 || headerSize > size || width <= 0 || width > 256 || height2 <= 0 || height2 > 512) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const int height = height2 / 2;
    size_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    if (colours > 256) return false;
    size_t xorStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    size_t needed = headerSize + colours * 4 + xorStride * height + andStride * height;
    if (needed > size) return false;
    const unsigned char* table = data + headerSize;
    const unsigned char* xorBits = table + colours * 4;
    const unsigned char* andBits = xorBits + xorStride * height;
    out->width = width;
    out->height = height;
    out->colour.assign(static_cast<size_t>(width) * height, 0);
    out->transparent.assign(static_cast<size_t>(width) * height, 0);
    out->inverted.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = xorBits + xorStride * (height - 1 - y);
        const unsigned char* mask = andBits + andStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t c = 0;
            if (bits <= 8) {
                size_t index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF
                                                              : (row[x / 8] >> (7 - x % 8)) & 1;
                if (index < colours) c = readLe(table + index * 4, 3);
            } else {
                c = readLe(row + x * (bits / 8), 3);
            }
            bool clear = (mask[x / 8] >> (7 - x % 8)) & 1;
            if (bits == 32 && row[x * 4 + 3] == 0 && clear) c = 0;
            out->colour[static_cast<size_t>(y) * width + x] = c;
            out->transparent[static_cast<size_t>(y) * width + x] = clear;
        }
    }
    return true;
}

HICON loadIconResource(LPCSTR name) {
    const resources::ResourceRecord* group = resources::findResource(RT_GROUP_ICON, name);
    if (!group || group->size < 6) return nullptr;
    uint32_t count = readLe(group->data + 4, 2);
    if (group->size < 6 + 14 * static_cast<size_t>(count)) return nullptr;
    // The image nearest to 32 x 32, the deeper one on a tie.
    int best = -1, bestScore = 1 << 30;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = group->data + 6 + 14 * i;
        int w = e[0] ? e[0] : 256;
        int depth = static_cast<int>(readLe(e + 6, 2));
        int score = std::abs(w - 32) * 64 - depth;
        if (score < bestScore) bestScore = score, best = static_cast<int>(i);
    }
    if (best < 0) return nullptr;
    uint16_t id = static_cast<uint16_t>(readLe(group->data + 6 + 14 * best + 12, 2));
    const resources::ResourceRecord* image = resources::findResource(RT_ICON, MAKEINTRESOURCEA(id));
    auto img = std::make_unique<IconImage>();
    if (!image || !decodeIconImage(image->data, image->size, img.get())) return nullptr;
    img->hotspot = POINT{img->width / 2, img->height / 2};
    return handleFromValue<HICON>(loaded().add(std::move(img)));
}

}  // namespace
}  // namespace plat::user

using namespace plat;
using namespace plat::user;

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name)) return nullptr;
        return handleFromValue<HCURSOR>(kSystemBase | 0x10000u | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
    }
    // The program has no cursor resources of its own; its icons serve as cursors when named.
    return loadIconResource(name);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name)) return nullptr;
        return handleFromValue<HICON>(kSystemBase | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
    }
    return loadIconResource(name);
}

BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
    const IconImage* img = imageOf(icon);
    if (!img || !dc) return FALSE;
    if (width <= 0) width = img->width;
    if (height <= 0) height = img->height;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            size_t at = static_cast<size_t>(j * img->height / height) * img->width + static_cast<size_t>(i * img->width / width);
            if (!(flags & DI_IMAGE)) continue;
            if (img->transparent[at]) continue;
            uint32_t c = img->colour[at];
            SetPixel(dc, x + i, y + j, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info) {
    const IconImage* img = imageOf(icon);
    if (!img || !info) return FALSE;
    const int w = img->width, h = img->height;
    const bool monochrome = !img->isIcon;
    // The mask bitmap: 1 bit per pixel, rows padded to 16 bits; a monochrome cursor
    // stacks the AND mask over the XOR image.
    const int maskHeight = monochrome ? 2 * h : h;
    const int stride = ((w + 15) / 16) * 2;
    std::vector<uint8_t> mask(static_cast<size_t>(stride) * maskHeight, 0);
    auto setBit = [&](int x, int y) { mask[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = static_cast<size_t>(y) * w + x;
            if (img->transparent[at]) setBit(x, y);
            if (monochrome && (img->colour[at] == 0xFFFFFF || img->inverted[at])) setBit(x, h + y);
        }
    info->fIcon = img->isIcon;
    info->xHotspot = static_cast<DWORD>(img->hotspot.x);
    info->yHotspot = static_cast<DWORD>(img->hotspot.y);
    info->hbmMask = CreateBitmap(w, maskHeight, 1, 1, mask.data());
    info->hbmColor = nullptr;
    if (!monochrome) {
        std::vector<uint32_t> pixels(img->colour);
        for (size_t i = 0; i < pixels.size(); ++i)
            if (img->transparent[i]) pixels[i] = 0;
        info->hbmColor = CreateBitmap(w, h, 1, 32, pixels.data());
    }
    return info->hbmMask != nullptr;
}

BOOL WINAPI DestroyIcon(HICON icon) {
    uint32_t v = handleValue(icon);
    if (v & 0x400000u) return TRUE;  // the system's own stay
    return loaded().remove(v) != nullptr;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HICON WINAPI CopyIcon(HICON icon) {
    const IconImage* img = imageOf(icon);
    if (!img) return nullptr;
    return handleFromValue<HICON>(loaded().add(std::make_unique<IconImage>(*img)));
}
