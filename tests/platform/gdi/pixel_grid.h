// Test helpers: a memory DC over a 32-bit bitmap, and its pixels as an ASCII grid.
#pragma once
#include <windows.h>
#include <map>
#include <string>

namespace gdi_test {

// A w x h 32-bit bitmap selected into a memory DC, filled with `fill`.
class Canvas {
public:
    Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : width_(w), height_(h) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(w, h, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, w, h};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // One character per pixel from the legend; '?' for colours it does not name. Rows end with '\n'.
    std::string grid(const std::map<COLORREF, char>& legend, RECT area) const {
        std::string out;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                auto it = legend.find(GetPixel(dc_, x, y));
                out += it == legend.end() ? '?' : it->second;
            }
            out += '\n';
        }
        return out;
    }
    std::string grid(const std::map<COLORREF, char>& legend) const { return grid(legend, RECT{0, 0, width_, height_}); }
    // '.' white, 'x' black.
    std::string inkGrid() const { return grid({{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), 'x'}}); }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Joins grid rows written one per string, so expectations read as pictures.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace gdi_test
