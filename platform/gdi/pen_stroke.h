// Stroking with a pen: one-pixel lines exact to the pixel, styled dashes, wide lines.
//
// Lines follow the platform's rule: the start point is drawn, the end point is not.
// A one-pixel line steps along its major axis (x when |dx| >= |dy|); at each step
// the pixel nearest the exact line is taken, and where the line passes exactly
// half-way between two pixels the upper (or left) one, so a line and its reverse
// share their pixels but for the end points.
#pragma once
#include "gdi/raster.h"

namespace plat::gdi {

class PenStroke {
public:
    // Resolves the pen against the DC (colours, mix mode, background mode).
    PenStroke(DeviceContext& dc, const Pen& pen);
    bool visible() const { return style_ != PS_NULL; }
    // Device coordinates; the end point is excluded for one-pixel pens.
    void line(POINT from, POINT to);
    // Where in the dash pattern the next pixel is (kept by the DC between LineTo calls).
    void restartStyleAt(unsigned step) { styleStep_ = step; }
    unsigned styleStep() const { return styleStep_; }

private:
    void thinLine(int x0, int y0, int x1, int y1);
    void straightLine(bool xMajor, long long majorStart, int majorStep, long long major, long long minorAt);
    void wideLine(int x0, int y0, int x1, int y1);
    void plot(uint32_t* row, int x, unsigned step);

    DeviceContext& dc_;
    int style_;
    int width_;
    int rop2_;
    uint32_t ink_, gap_;
    bool opaqueGaps_;
    const unsigned char* dashes_ = nullptr;  // on, off, on, off ... in pixels
    unsigned dashCount_ = 0, dashPeriod_ = 0;
    unsigned styleStep_ = 0;
};

}  // namespace plat::gdi
