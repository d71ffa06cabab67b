/*
 * Checks plane construction, dot products, line intersection and normalization on the plane z = 2,
 * then the ARGB packing, clamping, lerp and modulate of D3DXCOLOR.
 */
#include "math_expect.h"

TEST(D3DXPlane, FromPointsNormalizeDotIntersect) {
    D3DXVECTOR3 a(0, 0, 2), b(1, 0, 2), c(0, 1, 2);
    D3DXPLANE p;
    // The edges (1,0,0) and (0,1,0) cross to the normal (0,0,1), and d = -2 puts a on the plane.
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    const float want[] = {0, 0, 1, -2};
    expectFloats(&p.a, want, 4, "z = 2 plane");
    D3DXVECTOR3 above(5, 5, 7), below(5, 5, -3), hit;
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&p, &above), 5);
    EXPECT_FLOAT_EQ(D3DXPlaneDotNormal(&p, &above), 7);
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &p, &above, &below), nullptr);
    expectVector(hit, D3DXVECTOR3(5, 5, 2), "intersection");
    D3DXVECTOR3 parallel(6, 5, 7);
    // Both points sit at z = 7, so the line never meets the plane and the call returns null.
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &p, &above, &parallel), nullptr);
    D3DXPLANE scaled(0, 3, 4, 10), unit;
    D3DXPlaneNormalize(&unit, &scaled);
    const float wantUnit[] = {0, 0.6f, 0.8f, 2};
    expectFloats(&unit.a, wantUnit, 4, "normalize");
}

TEST(D3DXColor, PacksAndUnpacksArgb) {
    D3DXCOLOR c(0xFF804020u);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 32 / 255.0f);
    EXPECT_EQ((DWORD)c, 0xFF804020u);
    // Channels clamp to 0..1 before scaling: red 2 gives 0xFF, green -1 gives 0, and blue 0.5
    // rounds to 0x80.
    EXPECT_EQ((DWORD)D3DXCOLOR(2.0f, -1.0f, 0.5f, 0.0f), 0x00FF0080u);
    D3DXCOLOR a(0, 0, 0, 1), b(1, 0.5f, 0.25f, 1), out;
    D3DXColorLerp(&out, &a, &b, 0.5f);
    EXPECT_EQ(out, D3DXCOLOR(0.5f, 0.25f, 0.125f, 1));
    D3DXColorModulate(&out, &b, &b);
    EXPECT_EQ(out, D3DXCOLOR(1, 0.25f, 0.0625f, 1));
    const D3DCOLORVALUE& value = b;
    EXPECT_EQ(value.g, 0.5f);
}
