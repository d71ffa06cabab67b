// Where the parts of a scroll bar lie, and the classic drawing of one.
#pragma once
#include "windows.h"

namespace plat::user::controls {

struct ScrollValues {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    UINT disabledArrows = 0;  // ESB_DISABLE_* bits
};

// The largest position the values allow.
int maxPosition(const ScrollValues& v);

enum class ScrollPart { None, ArrowBack, PageBack, Thumb, PageForward, ArrowForward };

struct ScrollLayout {
    bool vertical = false;
    RECT whole{};
    RECT arrowBack{}, arrowForward{}, track{}, thumb{};
    int trackLength = 0;  // along the bar, between the arrows
    int thumbLength = 0;

    ScrollPart partAt(POINT p) const;
    // The position that puts the thumb's leading edge `offset` pixels into the track.
    int positionAt(const ScrollValues& v, int offset) const;
};

ScrollLayout scrollLayout(const RECT& whole, bool vertical, const ScrollValues& v);

// Draws the bar; `pressed` is the part held down (drawn pushed).
void paintScrollBar(HDC dc, const ScrollLayout& layout, const ScrollValues& v, ScrollPart pressed, bool enabled);

}  // namespace plat::user::controls
