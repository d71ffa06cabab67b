#include "gdi/pen_stroke.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "gdi/color.h"

namespace plat::gdi {

namespace {

struct DashPattern {
    unsigned char runs[6];
    unsigned count;
};
// Cosmetic styles, in pixels: on, off, on, off ...
const DashPattern kDash{{18, 6}, 2};
const DashPattern kDot{{3, 3}, 2};
const DashPattern kDashDot{{9, 6, 3, 6}, 4};
const DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6};
const DashPattern kAlternate{{1, 1}, 2};

const DashPattern* patternOf(int style) {
    switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    case PS_ALTERNATE: return &kAlternate;
    default: return nullptr;
    }
}

}  // namespace

PenStroke::PenStroke(DeviceContext& dc, const Pen& pen) : dc_(dc) {
    style_ = pen.style & PS_STYLE_MASK;
    width_ = pen.width == 0 ? 1 : dc.deviceLengthX(pen.width);
    if (width_ < 1) width_ = 1;
    rop2_ = dc.state.rop2;
    ink_ = deviceColor(dc, penPixel(dc, pen));
    gap_ = deviceColor(dc, toPixel(dc.state.bkColor));
    opaqueGaps_ = dc.state.bkMode == OPAQUE;
    if (width_ == 1) {
        if (const DashPattern* p = patternOf(style_)) {
            dashes_ = p->runs;
            dashCount_ = p->count;
            for (unsigned i = 0; i < p->count; ++i) dashPeriod_ += p->runs[i];
        }
    }
}

void PenStroke::line(POINT from, POINT to) {
    if (!visible()) return;
    int x0 = from.x + dc_.origin.x, y0 = from.y + dc_.origin.y;
    int x1 = to.x + dc_.origin.x, y1 = to.y + dc_.origin.y;
    if (width_ > 1) wideLine(x0, y0, x1, y1);
    else thinLine(x0, y0, x1, y1);
}

inline void PenStroke::plot(uint32_t* row, int x, unsigned step) {
    uint32_t color = ink_;
    if (dashes_) {
        unsigned pos = step % dashPeriod_;
        unsigned run = 0;
        while (pos >= dashes_[run]) pos -= dashes_[run++];
        if (run & 1) {
            if (!opaqueGaps_) return;
            color = gap_;
        }
    }
    row[x] = rop2_ == R2_COPYPEN ? color : mixIntoPixel(rop2_, color, row[x]);
}

void PenStroke::thinLine(int x0, int y0, int x1, int y1) {
    long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
    long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0) return;
    int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    unsigned firstStep = styleStep_;
    styleStep_ += static_cast<unsigned>(major);
    Surface& s = *dc_.surface;
    const bool plain = !dashes_ && rop2_ == R2_COPYPEN;
    const long long width = s.width;
    // Moving one step along each axis, in pixels of the surface.
    const long long majorDelta = xMajor ? majorStep : majorStep * width;
    const long long minorDelta = xMajor ? minorStep * width : minorStep;
    if (minor == 0 && plain) {
        straightLine(xMajor, majorStart, majorStep, major, minorStart);
        return;
    }
    if (plain) {
        // A line wholly inside one clip rectangle (the usual short line) steps without
        // looking at the clip: at the first step the offset is 0 and the remainder the bias.
        const long long left = std::min(x0, x1), right = std::max(x0, x1);
        const long long top = std::min(y0, y1), bottom = std::max(y0, y1);
        for (const RECT& c : dc_.clip) {
            if (left < c.left || right >= c.right || top < c.top || bottom >= c.bottom) continue;
            const long long twoMajor = 2 * major, twoMinor = 2 * minor;
            long long rem = minorStep > 0 ? major - 1 : major;
            uint32_t* at = s.pixels.data() + (xMajor ? (long long)minorStart * width + majorStart
                                                     : (long long)majorStart * width + minorStart);
            for (long long i = 0; i < major; ++i) {
                *at = ink_;
                at += majorDelta;
                rem += twoMinor;
                if (rem >= twoMajor) {
                    rem -= twoMajor;
                    at += minorDelta;
                }
            }
            return;
        }
    }

    for (const RECT& c : dc_.clip) {
        // Steps whose major coordinate falls inside the clip rectangle.
        long long lo = xMajor ? c.left : c.top, hi = (xMajor ? c.right : c.bottom) - 1;
        long long minorLo = xMajor ? c.top : c.left, minorHi = (xMajor ? c.bottom : c.right) - 1;
        long long iFirst, iLast;
        if (majorStep > 0) {
            iFirst = lo - majorStart;
            iLast = hi - majorStart;
        } else {
            iFirst = majorStart - hi;
            iLast = majorStart - lo;
        }
        if (iFirst < 0) iFirst = 0;
        if (iLast > major - 1) iLast = major - 1;
        if (iFirst > iLast) continue;
        // The minor range the line covers over these steps must meet the clip rectangle.
        long long twoMajor = 2 * major;
        // Minor offset of step i: floor((2*i*minor + bias) / (2*major)), the nearest pixel,
        // a half going to the smaller coordinate whichever way the line runs (the diamond
        // rule's top or left vertex).
        const long long bias = minorStep > 0 ? major - 1 : major;
        long long offset, rem;
        if (iFirst < (1ll << 30) && minor < (1ll << 31)) {
            long long acc = 2 * iFirst * minor + bias;
            offset = acc / twoMajor;
            rem = acc % twoMajor;
        } else {
            __int128 acc = (__int128)2 * iFirst * minor + bias;
            offset = static_cast<long long>(acc / twoMajor);
            rem = static_cast<long long>(acc % twoMajor);
        }
        long long lastOffset = (iLast < (1ll << 30) && minor < (1ll << 31))
                                   ? (2 * iLast * minor + bias) / twoMajor
                                   : static_cast<long long>(((__int128)2 * iLast * minor + bias) / twoMajor);
        long long lastMinor = minorStart + minorStep * lastOffset;
        long long firstMinor = minorStart + minorStep * offset;
        if (std::max(firstMinor, lastMinor) < minorLo || std::min(firstMinor, lastMinor) > minorHi) continue;

        long long m = minorStart + minorStep * offset;
        long long M = majorStart + majorStep * iFirst;
        uint32_t* base = s.pixels.data();
        long long at = xMajor ? m * width + M : M * width + m;
        const long long twoMinor = 2 * minor;
        for (long long i = iFirst; i <= iLast; ++i) {
            if (m >= minorLo && m <= minorHi) {
                if (plain) base[at] = ink_;
                else plot(base + (at - (xMajor ? M : m)), static_cast<int>(xMajor ? M : m), firstStep + static_cast<unsigned>(i));
            }
            at += majorDelta;
            M += majorStep;
            rem += twoMinor;
            if (rem >= twoMajor) {
                rem -= twoMajor;
                m += minorStep;
                at += minorDelta;
            }
        }
    }
}

// A horizontal or vertical solid line: `major` pixels from `majorStart` on, in one
// row (xMajor) or column, each clip rectangle's part filled without stepping.
void PenStroke::straightLine(bool xMajor, long long majorStart, int majorStep, long long major, long long minorAt) {
    Surface& s = *dc_.surface;
    const long long first = majorStep > 0 ? majorStart : majorStart - (major - 1);
    const long long last = majorStep > 0 ? majorStart + (major - 1) : majorStart;
    for (const RECT& c : dc_.clip) {
        const long long minorLo = xMajor ? c.top : c.left, minorHi = (xMajor ? c.bottom : c.right) - 1;
        if (minorAt < minorLo || minorAt > minorHi) continue;
        const long long from = std::max<long long>(first, xMajor ? c.left : c.top);
        const long long to = std::min<long long>(last, (xMajor ? c.right : c.bottom) - 1);
        if (from > to) continue;
        if (xMajor) {
            uint32_t* row = s.row(static_cast<int>(minorAt));
            std::fill(row + from, row + to + 1, ink_);
        } else {
            for (long long y = from; y <= to; ++y) s.row(static_cast<int>(y))[minorAt] = ink_;
        }
    }
}

void PenStroke::wideLine(int x0, int y0, int x1, int y1) {
    // Every pixel whose centre lies within half the width of the segment (round ends).
    double r = width_ / 2.0;
    double r2 = r * r;
    int pad = static_cast<int>(std::ceil(r)) + 1;
    int top = std::min(y0, y1) - pad, bottom = std::max(y0, y1) + pad;
    int left = std::min(x0, x1) - pad, right = std::max(x0, x1) + pad;
    top = std::max<int>(top, dc_.clipBounds.top);
    bottom = std::min<int>(bottom, dc_.clipBounds.bottom - 1);
    double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    auto inside = [&](int x, int y) {
        double px = x - x0, py = y - y0;
        double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        double ex = px - t * vx, ey = py - t * vy;
        return ex * ex + ey * ey <= r2 + 1e-9;
    };
    Paint ink = solidPaint(ink_);
    for (int y = top; y <= bottom; ++y) {
        int a = left;
        while (a <= right && !inside(a, y)) ++a;
        if (a > right) continue;
        int b = right;
        while (!inside(b, y)) --b;
        fillSurfaceSpan(dc_, y, a, b + 1, ink, rop2_);
    }
}

}  // namespace plat::gdi
