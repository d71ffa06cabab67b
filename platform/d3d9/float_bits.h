// Render states carry floats as their bit patterns in a DWORD.
#pragma once
#include <cstring>

#include "d3d9/windows_headers.h"

namespace plat::d3d9 {

inline DWORD floatBits(float value) {
    DWORD bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float asFloat(DWORD bits) {
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace plat::d3d9
