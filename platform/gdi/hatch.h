// The 8 x 8 hatch patterns, as they repeat from the brush origin.
#pragma once
#include "wingdi.h"

namespace plat::gdi {

// True where the hatch draws its colour; the rest is the gap.
inline bool hatchPixel(int hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 3;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;        // falling to the right: '\'
    case HS_BDIAGONAL: return x + y == 7;    // rising to the right: '/'
    case HS_CROSS: return x == 4 || y == 3;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

}  // namespace plat::gdi
