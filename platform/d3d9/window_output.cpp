#include "d3d9/window_output.h"

#include <algorithm>

#include "user/draw_target.h"

namespace plat::d3d9 {

bool windowClientSize(HWND window, UINT* width, UINT* height) {
    RECT client;
    if (!window || !GetClientRect(window, &client)) return false;
    *width = static_cast<UINT>(std::max(0L, static_cast<long>(client.right - client.left)));
    *height = static_cast<UINT>(std::max(0L, static_cast<long>(client.bottom - client.top)));
    return true;
}

void copyToWindow(HWND window, const std::vector<uint32_t>& image, UINT width, UINT height, const RECT& source,
                  const RECT* destination) {
    RECT client;
    if (!window || !GetClientRect(window, &client)) return;
    RECT to = destination ? *destination : client;
    LONG toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    LONG fromWidth = source.right - source.left, fromHeight = source.bottom - source.top;
    if (toWidth <= 0 || toHeight <= 0 || fromWidth <= 0 || fromHeight <= 0) return;
    DrawTarget target;
    if (!user::windowDrawTarget(window, true, &target) || !target.surface) return;

    // Point sampling: each window pixel takes the back-buffer pixel under its centre.
    std::vector<LONG> columns(toWidth);
    for (LONG x = 0; x < toWidth; ++x)
        columns[x] = source.left + static_cast<LONG>((static_cast<int64_t>(x) * 2 + 1) * fromWidth / (2 * toWidth));
    for (const RECT& visible : target.visible) {
        LONG top = std::max(visible.top, target.origin.y + to.top);
        LONG bottom = std::min(visible.bottom, target.origin.y + to.bottom);
        LONG left = std::max(visible.left, target.origin.x + to.left);
        LONG right = std::min(visible.right, target.origin.x + to.right);
        for (LONG y = top; y < bottom; ++y) {
            LONG dy = y - target.origin.y - to.top;
            LONG sy = source.top + static_cast<LONG>((static_cast<int64_t>(dy) * 2 + 1) * fromHeight / (2 * toHeight));
            const uint32_t* from = image.data() + static_cast<size_t>(sy) * width;
            uint32_t* row = target.surface->row(y);
            if (toWidth == fromWidth) {
                // One to one across: a straight run the compiler copies many pixels at a time.
                const LONG shift = source.left - target.origin.x - to.left;
                for (LONG x = left; x < right; ++x) row[x] = from[x + shift] & 0x00FFFFFFu;
                continue;
            }
            for (LONG x = left; x < right; ++x)
                row[x] = from[columns[x - target.origin.x - to.left]] & 0x00FFFFFFu;
        }
    }
    user::surfaceChanged(window);
}

}  // namespace plat::d3d9
