// Areas made of non-overlapping rectangles: clip regions, visible parts of windows.
#pragma once
#include <vector>
#include "windef.h"

namespace plat::gdi {

using RectList = std::vector<RECT>;

inline bool rectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT intersectRects(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return r;
}
// Swaps reversed edges, as the platform does for rectangles given by two corners.
inline RECT normalizedRect(int x1, int y1, int x2, int y2) {
    RECT r{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1};
    return r;
}

RectList intersectList(const RectList& list, const RECT& r);
RectList intersectLists(const RectList& a, const RectList& b);
RectList subtractRect(const RectList& list, const RECT& r);
RectList unionLists(const RectList& a, const RectList& b);
RectList offsetList(const RectList& list, int dx, int dy);
RECT boundsOf(const RectList& list);
bool listContains(const RectList& list, int x, int y);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int regionComplexity(const RectList& list);

}  // namespace plat::gdi
