#include "user/scroll_geometry.h"

#include <algorithm>

#include "user/control_support.h"

namespace plat::user::controls {

int maxPosition(const ScrollValues& v) {
    int span = v.page > 0 ? static_cast<int>(v.page) - 1 : 0;
    return std::max(v.min, v.max - span);
}

static bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

ScrollPart ScrollLayout::partAt(POINT p) const {
    if (inside(arrowBack, p)) return ScrollPart::ArrowBack;
    if (inside(arrowForward, p)) return ScrollPart::ArrowForward;
    if (inside(thumb, p)) return ScrollPart::Thumb;
    if (inside(track, p)) {
        int along = vertical ? p.y : p.x;
        int thumbStart = vertical ? thumb.top : thumb.left;
        return along < thumbStart ? ScrollPart::PageBack : ScrollPart::PageForward;
    }
    return ScrollPart::None;
}

int ScrollLayout::positionAt(const ScrollValues& v, int offset) const {
    int free = trackLength - thumbLength;
    int range = maxPosition(v) - v.min;
    if (free <= 0 || range <= 0) return v.min;
    offset = std::clamp(offset, 0, free);
    return v.min + static_cast<int>((static_cast<long long>(offset) * range + free / 2) / free);
}

ScrollLayout scrollLayout(const RECT& whole, bool vertical, const ScrollValues& v) {
    ScrollLayout l;
    l.vertical = vertical;
    l.whole = whole;
    const int length = vertical ? whole.bottom - whole.top : whole.right - whole.left;
    const int thickness = vertical ? whole.right - whole.left : whole.bottom - whole.top;
    int arrow = std::min(thickness, length / 2);
    if (vertical) {
        l.arrowBack = RECT{whole.left, whole.top, whole.right, whole.top + arrow};
        l.arrowForward = RECT{whole.left, whole.bottom - arrow, whole.right, whole.bottom};
        l.track = RECT{whole.left, whole.top + arrow, whole.right, whole.bottom - arrow};
    } else {
        l.arrowBack = RECT{whole.left, whole.top, whole.left + arrow, whole.bottom};
        l.arrowForward = RECT{whole.right - arrow, whole.top, whole.right, whole.bottom};
        l.track = RECT{whole.left + arrow, whole.top, whole.right - arrow, whole.bottom};
    }
    l.trackLength = std::max(0, length - 2 * arrow);
    const int range = v.max - v.min + 1;
    int thumb = thickness;
    if (v.page > 0 && range > 0)
        thumb = std::max(8, static_cast<int>(static_cast<long long>(l.trackLength) * v.page / range));
    if (thumb > l.trackLength || maxPosition(v) <= v.min || l.trackLength < 8) thumb = 0;  // no thumb
    l.thumbLength = thumb;
    if (thumb > 0) {
        int free = l.trackLength - thumb;
        int span = maxPosition(v) - v.min;
        int shown = v.tracking ? v.trackPos : v.pos;
        int offset = span > 0 ? static_cast<int>(static_cast<long long>(std::clamp(shown, v.min, maxPosition(v)) - v.min) *
                                                 free / span)
                              : 0;
        if (vertical) l.thumb = RECT{whole.left, l.track.top + offset, whole.right, l.track.top + offset + thumb};
        else l.thumb = RECT{l.track.left + offset, whole.top, l.track.left + offset + thumb, whole.bottom};
    }
    return l;
}

static void paintArrowButton(HDC dc, const RECT& r, int direction, bool pressed, bool enabled) {
    fillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    if (pressed) frameSolid(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else drawRaisedEdge(dc, r);
    RECT glyph = r;
    if (pressed) OffsetRect(&glyph, 1, 1);
    if (enabled) {
        drawArrow(dc, glyph, direction, GetSysColor(COLOR_BTNTEXT));
    } else {
        RECT light = glyph;
        OffsetRect(&light, 1, 1);
        drawArrow(dc, light, direction, GetSysColor(COLOR_BTNHIGHLIGHT));
        drawArrow(dc, glyph, direction, GetSysColor(COLOR_BTNSHADOW));
    }
}

void paintScrollBar(HDC dc, const ScrollLayout& l, const ScrollValues& v, ScrollPart pressed, bool enabled) {
    // The track: the classic halftone of the light and face colours.
    const COLORREF a = GetSysColor(COLOR_BTNHIGHLIGHT), b = GetSysColor(COLOR_BTNFACE);
    fillSolid(dc, l.track, b);
    for (LONG y = l.track.top; y < l.track.bottom; ++y)
        for (LONG x = l.track.left + ((y + l.track.left) & 1); x < l.track.right; x += 2) SetPixel(dc, x, y, a);
    if (pressed == ScrollPart::PageBack || pressed == ScrollPart::PageForward) {
        const bool back = pressed == ScrollPart::PageBack;
        RECT dark = l.track;
        if (l.vertical) {
            if (back) dark.bottom = l.thumb.top;
            else dark.top = l.thumb.bottom;
        } else {
            if (back) dark.right = l.thumb.left;
            else dark.left = l.thumb.right;
        }
        if (l.thumbLength > 0) fillSolid(dc, dark, GetSysColor(COLOR_3DDKSHADOW));
    }
    const bool backOn = enabled && !(v.disabledArrows & ESB_DISABLE_LEFT);
    const bool forwardOn = enabled && !(v.disabledArrows & ESB_DISABLE_RIGHT);
    paintArrowButton(dc, l.arrowBack, l.vertical ? 0 : 2, pressed == ScrollPart::ArrowBack, backOn);
    paintArrowButton(dc, l.arrowForward, l.vertical ? 1 : 3, pressed == ScrollPart::ArrowForward, forwardOn);
    if (l.thumbLength > 0 && enabled) {
        fillSolid(dc, l.thumb, GetSysColor(COLOR_BTNFACE));
        drawRaisedEdge(dc, l.thumb);
    }
}

}  // namespace plat::user::controls
