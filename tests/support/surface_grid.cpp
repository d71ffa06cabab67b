#include "surface_grid.h"

#include "user/draw_target.h"

namespace testsupport {

uint32_t clientPixel(HWND hwnd, int x, int y) {
    plat::DrawTarget t;
    if (!plat::user::windowDrawTarget(hwnd, true, &t) || !t.surface) return 0xFF000000;
    int sx = t.origin.x + x, sy = t.origin.y + y;
    if (!t.surface->contains(sx, sy)) return 0xFF000000;
    return t.surface->row(sy)[sx];
}

std::string clientGrid(HWND hwnd, const RECT& area, const std::map<uint32_t, char>& legend) {
    std::string out;
    for (LONG y = area.top; y < area.bottom; ++y) {
        if (y != area.top) out += '\n';
        for (LONG x = area.left; x < area.right; ++x) {
            auto it = legend.find(clientPixel(hwnd, x, y));
            out += it == legend.end() ? '?' : it->second;
        }
    }
    return out;
}

}  // namespace testsupport
