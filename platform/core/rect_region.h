// A set of pixels as non-overlapping rectangles: update regions and visible areas.
#pragma once
#include <vector>
#include "windef.h"

namespace plat {

inline bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT rectIntersect(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
           a.bottom < b.bottom ? a.bottom : b.bottom};
    if (rectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}
inline RECT rectOffset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline bool rectContains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const RECT& r) { add(r); }

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    void clear() { rects_.clear(); }
    void add(const RECT& r);
    void subtract(const RECT& r);
    void intersect(const RECT& r);
    void offset(int dx, int dy);
    RECT bounds() const;
    bool contains(int x, int y) const;

private:
    std::vector<RECT> rects_;
};

}  // namespace plat
