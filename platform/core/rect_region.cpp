#include "core/rect_region.h"

namespace plat {

namespace {
// Appends the parts of `r` outside `hole`.
void appendDifference(const RECT& r, const RECT& hole, std::vector<RECT>& out) {
    RECT cut = rectIntersect(r, hole);
    if (rectEmpty(cut)) {
        out.push_back(r);
        return;
    }
    if (r.top < cut.top) out.push_back(RECT{r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom) out.push_back(RECT{r.left, cut.bottom, r.right, r.bottom});
    if (r.left < cut.left) out.push_back(RECT{r.left, cut.top, cut.left, cut.bottom});
    if (cut.right < r.right) out.push_back(RECT{cut.right, cut.top, r.right, cut.bottom});
}
}  // namespace

void RectRegion::add(const RECT& r) {
    if (rectEmpty(r)) return;
    std::vector<RECT> pieces{r};
    for (const RECT& have : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) appendDifference(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void RectRegion::subtract(const RECT& r) {
    if (rectEmpty(r)) return;
    std::vector<RECT> next;
    for (const RECT& have : rects_) appendDifference(have, r, next);
    rects_.swap(next);
}

void RectRegion::intersect(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& have : rects_) {
        RECT cut = rectIntersect(have, r);
        if (!rectEmpty(cut)) next.push_back(cut);
    }
    rects_.swap(next);
}

void RectRegion::offset(int dx, int dy) {
    for (RECT& r : rects_) r = rectOffset(r, dx, dy);
}

RECT RectRegion::bounds() const {
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        if (r.left < b.left) b.left = r.left;
        if (r.top < b.top) b.top = r.top;
        if (r.right > b.right) b.right = r.right;
        if (r.bottom > b.bottom) b.bottom = r.bottom;
    }
    return b;
}

bool RectRegion::contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (rectContains(r, x, y)) return true;
    return false;
}

}  // namespace plat
