#include "backend/sdl/cursor_image.h"

#include <SDL_mouse.h>

namespace plat::backend::sdl {

namespace {

struct Bits {
    BITMAP info{};
    std::vector<uint8_t> bytes;
};

bool readBitmap(HBITMAP bitmap, Bits* out) {
    if (!bitmap || !GetObjectA(bitmap, sizeof(out->info), &out->info)) return false;
    LONG size = GetBitmapBits(bitmap, 0, nullptr);
    if (size <= 0) return false;
    out->bytes.assign(static_cast<size_t>(size), 0);
    return GetBitmapBits(bitmap, size, out->bytes.data()) == size;
}

bool bitAt(const Bits& b, int x, int y) {
    size_t at = static_cast<size_t>(y) * b.info.bmWidthBytes + x / 8;
    return at < b.bytes.size() && (b.bytes[at] & (0x80 >> (x % 8)));
}

uint32_t pixelAt(const Bits& b, int x, int y) {
    size_t at = static_cast<size_t>(y) * b.info.bmWidthBytes + static_cast<size_t>(x) * 4;
    if (at + 4 > b.bytes.size()) return 0;
    return static_cast<uint32_t>(b.bytes[at]) | (b.bytes[at + 1] << 8) | (b.bytes[at + 2] << 16);
}

}  // namespace

int systemCursorFor(HCURSOR cursor) {
    if (!cursor) return -1;
    const struct {
        LPCSTR name;
        SDL_SystemCursor shape;
    } shapes[] = {
        {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},        {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
        {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},          {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {IDC_UPARROW, SDL_SYSTEM_CURSOR_ARROW},      {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
        {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},  {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},
        {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},      {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},
        {IDC_NO, SDL_SYSTEM_CURSOR_NO},              {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},
        {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW}, {IDC_HELP, SDL_SYSTEM_CURSOR_ARROW},
    };
    for (const auto& s : shapes)
        if (LoadCursorA(nullptr, s.name) == cursor) return s.shape;
    return -1;
}

bool cursorImage(HCURSOR cursor, CursorImage* out) {
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info)) return false;
    Bits mask, colour;
    bool haveMask = readBitmap(info.hbmMask, &mask);
    bool haveColour = readBitmap(info.hbmColor, &colour);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (!haveMask) return false;
    // A monochrome cursor stacks its AND mask over its XOR image in one bitmap.
    const bool monochrome = !haveColour;
    const int width = mask.info.bmWidth;
    const int height = monochrome ? mask.info.bmHeight / 2 : mask.info.bmHeight;
    if (width <= 0 || height <= 0) return false;
    out->width = width;
    out->height = height;
    out->hotspot = POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    out->argb.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool clear = bitAt(mask, x, y);
            uint32_t& px = out->argb[static_cast<size_t>(y) * width + x];
            if (monochrome) {
                bool ink = bitAt(mask, x, height + y);
                // Where the cursor inverts the screen the display can only show black.
                if (clear && !ink) continue;
                px = 0xFF000000u | (ink && !clear ? 0xFFFFFFu : 0);
            } else if (!clear) {
                px = 0xFF000000u | (x < colour.info.bmWidth && y < colour.info.bmHeight ? pixelAt(colour, x, y) : 0);
            }
        }
    return true;
}

}  // namespace plat::backend::sdl
