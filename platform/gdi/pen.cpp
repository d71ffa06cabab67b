// Pen creation.
#include "gdi/objects.h"

using namespace plat;
using namespace plat::gdi;

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_ALTERNATE) return nullptr;
    auto pen = std::make_shared<Pen>();
    pen->width = width < 0 ? 0 : width;  // 0: one pixel whatever the mapping
    // Styled pens wider than one pixel draw solid.
    if (pen->width > 1 && kind != PS_NULL && kind != PS_INSIDEFRAME) kind = PS_SOLID;
    pen->style = kind;
    pen->color = color & 0xFFFFFF;
    return addObject<HPEN>(penTable(), std::move(pen));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen) {
    if (!plpen) return nullptr;
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}
