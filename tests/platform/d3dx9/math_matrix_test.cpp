/*
 * Checks the D3DX matrix functions against values worked out by hand. Points are row vectors
 * multiplied on the left, so a product A * B applies A first, and the tests confirm that through
 * both D3DXMatrixMultiply and operator*. They also cover left-handed rotations, inverse with its
 * determinant and failure case, transpose, the camera and projection builders, and the 16-byte
 * aligned matrix type.
 */
#include <math.h>

#include "math_expect.h"

namespace {

// Returns a fresh identity by value, copying what D3DXMatrixIdentity writes through its pointer.
D3DXMATRIX identity() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

}  // namespace

TEST(D3DXMatrix, MultiplyAppliesFirstThenSecond) {
    D3DXMATRIX t, s, ts, st;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixMultiply(&ts, &t, &s);
    D3DXMatrixMultiply(&st, &s, &t);
    D3DXVECTOR3 p(1, 1, 1), out;
    // (1,1,1) is moved to (2,3,4) and then doubled to (4,6,8).
    expectVector(*D3DXVec3TransformCoord(&out, &p, &ts), D3DXVECTOR3(4, 6, 8), "translate then scale");
    expectVector(*D3DXVec3TransformCoord(&out, &p, &st), D3DXVECTOR3(3, 4, 5), "scale then translate");
    expectMatrix(t * s, ts, "operator* matches Multiply");
    // translation lives in the fourth row
    EXPECT_EQ(t._41, 1);
    EXPECT_EQ(t._42, 2);
    EXPECT_EQ(t._43, 3);
    D3DXMATRIX alias = t;
    // Output and first input are the same matrix, so the product must not overwrite a while a is
    // still being read.
    D3DXMatrixMultiply(&alias, &alias, &s);
    expectMatrix(alias, ts, "out aliases a");
}

TEST(D3DXMatrix, RotationsAreLeftHanded) {
    const float quarter = D3DX_PI / 2;
    D3DXMATRIX rx, ry, rz, axisY, ypr;
    D3DXMatrixRotationX(&rx, quarter);
    D3DXMatrixRotationY(&ry, quarter);
    D3DXMatrixRotationZ(&rz, quarter);
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), out;
    struct Case {
        const char* name;
        const D3DXMATRIX* m;
        D3DXVECTOR3 in, want;
    } cases[] = {
        {"x quarter turn takes y to z", &rx, y, D3DXVECTOR3(0, 0, 1)},
        {"y quarter turn takes x to -z", &ry, x, D3DXVECTOR3(0, 0, -1)},
        {"y quarter turn takes z to x", &ry, z, D3DXVECTOR3(1, 0, 0)},
        {"z quarter turn takes x to y", &rz, x, D3DXVECTOR3(0, 1, 0)},
    };
    for (const Case& c : cases) expectVector(*D3DXVec3TransformCoord(&out, &c.in, c.m), c.want, c.name);

    D3DXVECTOR3 slantedY(0, 5, 0);
    // The axis has length 5, so this passes only if RotationAxis normalizes it first.
    expectMatrix(*D3DXMatrixRotationAxis(&axisY, &slantedY, 0.7f), *D3DXMatrixRotationY(&ry, 0.7f), "axis y is RotationY");
    D3DXVECTOR3 diagonal(1, 1, 1);
    D3DXMATRIX third;
    D3DXMatrixRotationAxis(&third, &diagonal, 2 * D3DX_PI / 3);
    expectVector(*D3DXVec3TransformCoord(&out, &x, &third), D3DXVECTOR3(0, 1, 0), "third turn about (1,1,1) cycles x to y");

    // yaw, pitch, roll = roll about z, then pitch about x, then yaw about y
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, 0.5f, 0.7f);
    D3DXMatrixRotationZ(&rz, 0.7f);
    D3DXMatrixRotationX(&rx, 0.5f);
    D3DXMatrixRotationY(&ry, 0.3f);
    // Row vectors make rz * rx * ry apply the roll first and the yaw last.
    expectMatrix(ypr, rz * rx * ry, "yaw pitch roll order");
}

TEST(D3DXMatrix, InverseTransposeDeterminant) {
    D3DXMATRIX t, s, r, m, inv, product;
    D3DXMatrixTranslation(&t, 3, -4, 5);
    D3DXMatrixScaling(&s, 2, 4, 0.5f);
    D3DXMatrixRotationYawPitchRoll(&r, 0.4f, -0.2f, 1.1f);
    // Rotation and translation have determinant 1, so the determinant is the scale product 2 * 4 *
    // 0.5 = 4.
    m = s * r * t;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &m), nullptr);
    EXPECT_NEAR(det, 4.0f, 1e-4f);
    EXPECT_NEAR(D3DXMatrixDeterminant(&m), 4.0f, 1e-4f);
    D3DXMatrixMultiply(&product, &m, &inv);
    expectMatrix(product, identity(), "m times its inverse");

    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX untouched = identity();
    // Preset to 7 so the checks below prove that the failed inverse writes 0 here and leaves the
    // output matrix as it was.
    det = 7;
    EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&untouched));
    EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &singular), nullptr);

    D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), at;
    D3DXMatrixTranspose(&at, &a);
    EXPECT_EQ(at._12, 5);
    EXPECT_EQ(at._41, 4);
    // operator() takes a zero-based row and column, so at(2,1) is at._32, which is a._23 = 7.
    EXPECT_EQ(at(2, 1), 7);
    EXPECT_FALSE(D3DXMatrixIsIdentity(&a));
}

TEST(D3DXMatrix, CameraMatricesMatchHandComputedValues) {
    D3DXMATRIX m;
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    struct Case {
        const char* name;
        D3DXMATRIX got, want;
    } cases[] = {
        {"LookAtLH down +z", *D3DXMatrixLookAtLH(&m, &eye, &at, &up),
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1)},
        {"LookAtRH looks down -z", *D3DXMatrixLookAtRH(&m, &eye, &at, &up),
         D3DXMATRIX(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -5, 1)},
        {"PerspectiveFovLH", *D3DXMatrixPerspectiveFovLH(&m, D3DX_PI / 2, 2.0f, 1.0f, 101.0f),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0)},
        {"PerspectiveFovRH", *D3DXMatrixPerspectiveFovRH(&m, D3DX_PI / 2, 2.0f, 1.0f, 101.0f),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.01f, -1, 0, 0, -1.01f, 0)},
        {"PerspectiveLH", *D3DXMatrixPerspectiveLH(&m, 4, 2, 1, 11),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0)},
        {"OrthoLH", *D3DXMatrixOrthoLH(&m, 200, 100, 1, 11),
         D3DXMATRIX(0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 1)},
        {"OrthoOffCenterLH", *D3DXMatrixOrthoOffCenterLH(&m, 0, 100, 0, 50, 0, 1),
         D3DXMATRIX(0.02f, 0, 0, 0, 0, 0.04f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1)},
    };
    // With fov pi / 2 the y scale is cot(pi / 4) = 1 and the x scale is 1 / aspect = 0.5; the
    // depth terms are zf / (zf - zn) = 101 / 100 = 1.01 and -zn * zf / (zf - zn) = -1.01.
    for (const Case& c : cases) expectMatrix(c.got, c.want, c.name);
    // the view matrix's frame: a point in front of the eye ends on +z
    D3DXVECTOR3 side(0, 0, 0), out;
    D3DXVECTOR3 sideEye(10, 0, 0);
    D3DXMatrixLookAtLH(&m, &sideEye, &side, &up);
    D3DXVECTOR3 origin(0, 0, 0);
    // The origin lies 10 units ahead of an eye at (10,0,0) looking at it, so it lands at view
    // depth 10.
    expectVector(*D3DXVec3TransformCoord(&out, &origin, &m), D3DXVECTOR3(0, 0, 10), "eye on +x");
}

TEST(D3DXMatrix, A16IsAligned) {
    D3DXMATRIXA16 a;
    D3DXMatrixIdentity(&a);
    // Stack placement and heap placement through new are each checked for a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&a) % 16, 0u);
    D3DXMATRIXA16* heap = new D3DXMATRIXA16(identity());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(heap) % 16, 0u);
    EXPECT_TRUE(D3DXMatrixIsIdentity(heap));
    delete heap;
    // The sizes show the plain types carry no padding: 16 and 3 floats.
    EXPECT_EQ(sizeof(D3DXMATRIX), 64u);
    EXPECT_EQ(sizeof(D3DXVECTOR3), 12u);
}
