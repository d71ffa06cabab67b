/*
 * Checks the D3DX vector functions in 2, 3 and 4 dimensions against hand-computed values. The
 * cases cover lengths, dot and cross products, normalizing zero vectors and arithmetic. They also
 * cover transforms by row-vector matrices, the divide by w in TransformCoord, and projection
 * through a viewport and back.
 */
#include <math.h>

#include "math_expect.h"

TEST(D3DXVector, LengthDotCrossOfHandComputedVectors) {
    D3DXVECTOR3 a(2, 3, 6), b(1, 0, 0), c(0, 1, 0), cross;
    // 4 + 9 + 36 = 49, whose root is 7.
    EXPECT_FLOAT_EQ(D3DXVec3Length(&a), 7.0f);
    EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&a), 49.0f);
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&a, &b), 2.0f);
    expectVector(*D3DXVec3Cross(&cross, &b, &c), D3DXVECTOR3(0, 0, 1), "x cross y");
    expectVector(*D3DXVec3Cross(&cross, &a, &a), D3DXVECTOR3(0, 0, 0), "a cross a");
    // out may alias an input
    D3DXVECTOR3 alias = b;
    expectVector(*D3DXVec3Cross(&alias, &alias, &c), D3DXVECTOR3(0, 0, 1), "aliased cross");

    D3DXVECTOR2 p(3, 4), q(1, 2);
    EXPECT_FLOAT_EQ(D3DXVec2Length(&p), 5.0f);
    // The z of a 2D cross product: 3 * 2 - 4 * 1 = 2.
    EXPECT_FLOAT_EQ(D3DXVec2CCW(&p, &q), 2.0f);
    D3DXVECTOR4 r(1, 2, 3, 4);
    // 1 + 4 + 9 + 16 = 30.
    EXPECT_FLOAT_EQ(D3DXVec4LengthSq(&r), 30.0f);
    EXPECT_FLOAT_EQ(D3DXVec4Dot(&r, &r), 30.0f);
}

TEST(D3DXVector, NormalizeKeepsZeroVectorsZero) {
    D3DXVECTOR3 v(3, 0, 4), zero(0, 0, 0), out;
    expectVector(*D3DXVec3Normalize(&out, &v), D3DXVECTOR3(0.6f, 0, 0.8f), "3 0 4");
    // A zero vector has no direction, and the result stays exactly zero instead of coming from a
    // divide by its zero length.
    expectVector(*D3DXVec3Normalize(&out, &zero), zero, "zero 3D");
    D3DXVECTOR2 z2(0, 0), o2;
    D3DXVec2Normalize(&o2, &z2);
    EXPECT_EQ(o2, D3DXVECTOR2(0, 0));
    D3DXVECTOR4 z4(0, 0, 0, 0), o4;
    D3DXVec4Normalize(&o4, &z4);
    EXPECT_EQ(o4, D3DXVECTOR4(0, 0, 0, 0));
}

TEST(D3DXVector, AddSubtractScaleLerpMinMax) {
    D3DXVECTOR3 a(1, 2, 3), b(5, -2, 7), out;
    struct Case {
        const char* name;
        D3DXVECTOR3 got;
        D3DXVECTOR3 want;
    } cases[] = {
        {"add", *D3DXVec3Add(&out, &a, &b), D3DXVECTOR3(6, 0, 10)},
        {"subtract", *D3DXVec3Subtract(&out, &a, &b), D3DXVECTOR3(-4, 4, -4)},
        {"scale", *D3DXVec3Scale(&out, &a, -2), D3DXVECTOR3(-2, -4, -6)},
        {"lerp 0.25", *D3DXVec3Lerp(&out, &a, &b, 0.25f), D3DXVECTOR3(2, 1, 4)},
        {"minimize", *D3DXVec3Minimize(&out, &a, &b), D3DXVECTOR3(1, -2, 3)},
        {"maximize", *D3DXVec3Maximize(&out, &a, &b), D3DXVECTOR3(5, 2, 7)},
        {"operators", (a + b) * 0.5f - D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(2, -1, 4)},
    };
    // Each case copies *out when the array is initialized, in order, so reusing out does not
    // change earlier results; lerp 0.25 is a + 0.25 (b - a) = (2,1,4).
    for (const Case& c : cases) expectVector(c.got, c.want, c.name);
}

TEST(D3DXVector, TransformsUseRowVectors) {
    D3DXMATRIX translate, scale, m;
    D3DXMatrixTranslation(&translate, 10, 20, 30);
    D3DXMatrixScaling(&scale, 2, 3, 4);
    D3DXMatrixMultiply(&m, &scale, &translate);  // scale, then translate
    D3DXVECTOR3 p(1, 1, 1), out;
    // (1,1,1) is scaled to (2,3,4) and then moved to (12,23,34).
    expectVector(*D3DXVec3TransformCoord(&out, &p, &m), D3DXVECTOR3(12, 23, 34), "coord");
    expectVector(*D3DXVec3TransformNormal(&out, &p, &m), D3DXVECTOR3(2, 3, 4), "normal ignores translation");
    D3DXVECTOR4 out4;
    D3DXVec3Transform(&out4, &p, &m);
    const float want4[] = {12, 23, 34, 1};
    expectFloats(&out4.x, want4, 4, "transform to 4D");

    // a projective matrix: TransformCoord divides by w
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, 1.0f, 101.0f);
    D3DXVECTOR3 far(0, 0, 101), near(2, 1, 1);
    // With fov pi / 2 and aspect 1 the depth terms give z' = 1.01 z - 1.01 and w = z, so z = 101
    // maps to 101 / 101 = 1.
    expectVector(*D3DXVec3TransformCoord(&out, &far, &proj), D3DXVECTOR3(0, 0, 1), "far plane at depth 1");
    // At z = 1 the divide is by w = 1 and z' = 0, so x and y pass through unchanged.
    expectVector(*D3DXVec3TransformCoord(&out, &near, &proj), D3DXVECTOR3(2, 1, 0), "near plane at depth 0");

    D3DXVECTOR2 p2(1, 2), o2;
    D3DXVec2TransformCoord(&o2, &p2, &m);
    EXPECT_FLOAT_EQ(o2.x, 12);
    // 2D points take z = 0 and w = 1, so (1,2) becomes (2,6) and then (12,26).
    EXPECT_FLOAT_EQ(o2.y, 26);
    D3DXVECTOR4 v4(1, 1, 1, 0), o4;
    D3DXVec4Transform(&o4, &v4, &m);
    const float wantDirection[] = {2, 3, 4, 0};
    expectFloats(&o4.x, wantDirection, 4, "w = 0 ignores translation");
}

TEST(D3DXVector, TransformCoordDividesByAZeroW) {
    // w comes out as x: the point x = 0 lies at infinity
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._14 = 1.0f;
    m._44 = 0.0f;
    // For (2,4,6), w = x = 2, so the result is (1,2,3).
    D3DXVECTOR3 atInfinity(0, 2, 0), finite(2, 4, 6), out;
    D3DXVec3TransformCoord(&out, &atInfinity, &m);
    EXPECT_TRUE(isinf(out.y)) << "y = 2 / 0 gives " << out.y;
    EXPECT_TRUE(isnan(out.x)) << "x = 0 / 0 gives " << out.x;
    expectVector(*D3DXVec3TransformCoord(&out, &finite, &m), D3DXVECTOR3(1, 2, 3), "w = 2");
}

// A 200 x 100 viewport at (10, 20) with depth 0.25..0.75, a camera at z = -5 looking along +z
// and a world moved by (1, 0, 0): points known on screen and their way back.
TEST(D3DXVector, ProjectAndUnprojectThroughAViewport) {
    D3DVIEWPORT9 viewport{10, 20, 200, 100, 0.25f, 0.75f};
    D3DXMATRIX projection, view, world;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 2.0f, 1.0f, 11.0f);
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixTranslation(&world, 1, 0, 0);
    struct Case {
        const char* name;
        D3DXVECTOR3 object, screen;
    } cases[] = {
        {"on the axis, near plane", D3DXVECTOR3(-1, 0, -4), D3DXVECTOR3(110, 70, 0.25f)},
        {"on the axis, far plane", D3DXVECTOR3(-1, 0, 6), D3DXVECTOR3(110, 70, 0.75f)},
        {"top right corner, near plane", D3DXVECTOR3(1, 1, -4), D3DXVECTOR3(210, 20, 0.25f)},
        {"bottom left corner, far plane", D3DXVECTOR3(-23, -11, 6), D3DXVECTOR3(10, 120, 0.75f)},
    };
    // Screen x is X + (1 + ndc x) * Width / 2, y is Y + (1 - ndc y) * Height / 2, and depth is
    // MinZ + ndc z * (MaxZ - MinZ). The top-right case goes world (2,1,-4), view (2,1,1), ndc
    // (1,1,0), screen (210,20,0.25).
    for (const Case& c : cases) {
        D3DXVECTOR3 got, back;
        expectVector(*D3DXVec3Project(&got, &c.object, &viewport, &projection, &view, &world), c.screen, c.name);
        expectVector(*D3DXVec3Unproject(&back, &c.screen, &viewport, &projection, &view, &world), c.object, c.name);
    }
    D3DXVECTOR3 got, p(0.5f, -0.5f, 0.5f);
    // With no matrices the point is its own ndc: x = 10 + 1.5 * 100 = 160, y = 20 + 1.5 * 50 = 95,
    // depth 0.25 + 0.5 * 0.5 = 0.5.
    expectVector(*D3DXVec3Project(&got, &p, &viewport, nullptr, nullptr, nullptr), D3DXVECTOR3(160, 95, 0.5f),
                 "missing matrices are the identity");
}

TEST(D3DXVector, Vec4CrossIsOrthogonalToItsInputs) {
    D3DXVECTOR4 a(1, 2, 0, 1), b(0, 1, 3, 2), c(2, 0, 1, 1), out;
    D3DXVec4Cross(&out, &a, &b, &c);
    EXPECT_NEAR(D3DXVec4Dot(&out, &a), 0, kMathTolerance);
    EXPECT_NEAR(D3DXVec4Dot(&out, &b), 0, kMathTolerance);
    EXPECT_NEAR(D3DXVec4Dot(&out, &c), 0, kMathTolerance);
    D3DXVECTOR4 e1(1, 0, 0, 0), e2(0, 1, 0, 0), e3(0, 0, 1, 0);
    D3DXVec4Cross(&out, &e1, &e2, &e3);
    // The first three basis vectors give -e4, which fixes the sign convention of the 4D cross
    // product.
    EXPECT_EQ(out, D3DXVECTOR4(0, 0, 0, -1));
}
