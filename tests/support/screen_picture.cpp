#include "screen_picture.h"

#include <png.h>

#include <cstdio>

#include "user/draw_target.h"

namespace gallery {

bool savePicture(const std::string& path, const RECT& area, const std::vector<HWND>& windows) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    std::vector<uint32_t> canvas(static_cast<size_t>(w) * h, 0x3A6EA5);  // the classic desktop
    for (HWND hwnd : windows) {
        plat::DrawTarget t;
        if (!IsWindowVisible(hwnd) || !plat::user::windowDrawTarget(hwnd, false, &t) || !t.surface) continue;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        for (int y = 0; y < wr.bottom - wr.top; ++y)
            for (int x = 0; x < wr.right - wr.left; ++x) {
                int sx = x + t.origin.x, sy = y + t.origin.y;
                int cx = wr.left + x - area.left, cy = wr.top + y - area.top;
                if (!t.surface->contains(sx, sy) || cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                canvas[static_cast<size_t>(cy) * w + cx] = t.surface->row(sy)[sx];
            }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = canvas[static_cast<size_t>(y) * w + x];
            row[x * 3] = (p >> 16) & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = p & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace gallery
