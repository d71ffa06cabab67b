// Comparisons of D3DX math values with a tolerance, printing the case's name on failure.
#pragma once
#include <gtest/gtest.h>

#include "d3dx9math.h"

// Absolute bound used by every helper here; it suits values near unit size rather than large
// magnitudes.
constexpr float kMathTolerance = 1e-5f;

inline void expectVector(const D3DXVECTOR3& got, const D3DXVECTOR3& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, kMathTolerance) << name;
    EXPECT_NEAR(got.y, want.y, kMathTolerance) << name;
    EXPECT_NEAR(got.z, want.z, kMathTolerance) << name;
}

inline void expectFloats(const float* got, const float* want, int count, const char* name) {
    for (int i = 0; i < count; ++i) EXPECT_NEAR(got[i], want[i], kMathTolerance) << name << " [" << i << "]";
}

// Walks the 16 floats from _11 in row order, so a failure at index i is row i / 4 and column i %
// 4; index 14 is _43.
inline void expectMatrix(const D3DXMATRIX& got, const D3DXMATRIX& want, const char* name) {
    expectFloats(&got._11, &want._11, 16, name);
}
