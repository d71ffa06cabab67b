#include "gdi/rect_list.h"
#include "wingdi.h"

namespace plat::gdi {

RectList intersectList(const RectList& list, const RECT& r) {
    RectList out;
    for (const RECT& a : list) {
        RECT i = intersectRects(a, r);
        if (!rectEmpty(i)) out.push_back(i);
    }
    return out;
}

RectList intersectLists(const RectList& a, const RectList& b) {
    RectList out;
    for (const RECT& r : b) {
        RectList part = intersectList(a, r);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

RectList subtractRect(const RectList& list, const RECT& cut) {
    RectList out;
    for (const RECT& a : list) {
        RECT i = intersectRects(a, cut);
        if (rectEmpty(i)) {
            out.push_back(a);
            continue;
        }
        if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
        if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
        if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
        if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
    }
    return out;
}

RectList unionLists(const RectList& a, const RectList& b) {
    RectList out = a;
    for (const RECT& r : b) {
        RectList piece{r};
        for (const RECT& existing : a) piece = subtractRect(piece, existing);
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

RectList offsetList(const RectList& list, int dx, int dy) {
    RectList out = list;
    for (RECT& r : out) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return out;
}

RECT boundsOf(const RectList& list) {
    if (list.empty()) return RECT{0, 0, 0, 0};
    RECT b = list.front();
    for (const RECT& r : list) {
        if (r.left < b.left) b.left = r.left;
        if (r.top < b.top) b.top = r.top;
        if (r.right > b.right) b.right = r.right;
        if (r.bottom > b.bottom) b.bottom = r.bottom;
    }
    return b;
}

bool listContains(const RectList& list, int x, int y) {
    for (const RECT& r : list)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

int regionComplexity(const RectList& list) {
    if (list.empty()) return NULLREGION;
    return list.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace plat::gdi
