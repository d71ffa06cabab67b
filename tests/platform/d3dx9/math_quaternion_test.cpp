/*
 * Checks D3DX quaternions against the matrix functions and against hand-worked values. Quaternion
 * products compose in the same order as matrix products. A quaternion turned into a matrix and
 * back must give the same matrix. Normalize, conjugate, inverse, slerp and axis-angle output are
 * pinned to exact numbers. A local helper builds the half-way quaternion a trackball uses and is
 * checked on two quarter turns.
 */
#include <math.h>

#include "math_expect.h"

namespace {

void expectQuaternion(const D3DXQUATERNION& got, const D3DXQUATERNION& want, const char* name) {
    // Treats x, y, z, w as four contiguous floats.
    expectFloats(&got.x, &want.x, 4, name);
}

// The half-way construction a trackball uses to turn one unit vector onto another.
D3DXQUATERNION between(D3DXVECTOR3 from, D3DXVECTOR3 to) {
    // With h the unit vector half way between a and b, a x h has length sin(theta / 2) and a . h
    // is cos(theta / 2), which gives the unit quaternion that turns a onto b by their angle theta.
    D3DXVECTOR3 a, b, h, sum, cross;
    D3DXVec3Normalize(&a, &from);
    D3DXVec3Normalize(&b, &to);
    sum = a + b;
    D3DXVec3Normalize(&h, &sum);
    D3DXVec3Cross(&cross, &a, &h);
    return D3DXQUATERNION(cross.x, cross.y, cross.z, D3DXVec3Dot(&a, &h));
}

// sin and cos of pi / 4, the vector and scalar parts of a quarter-turn quaternion.
const float kHalfRoot2 = 0.70710678f;

}  // namespace

TEST(D3DXQuaternion, MultiplyRotatesByFirstThenSecond) {
    D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0);
    D3DXQUATERNION qx, qy, both;
    D3DXQuaternionRotationAxis(&qx, &xAxis, D3DX_PI / 2);
    D3DXQuaternionRotationAxis(&qy, &yAxis, D3DX_PI / 2);
    D3DXQuaternionMultiply(&both, &qx, &qy);
    D3DXMATRIX mx, my, mboth;
    D3DXMatrixRotationQuaternion(&mx, &qx);
    D3DXMatrixRotationQuaternion(&my, &qy);
    D3DXMatrixRotationQuaternion(&mboth, &both);
    // Both sides apply the x turn first and then the y turn.
    expectMatrix(mboth, mx * my, "quaternion product equals matrix product in the same order");
    D3DXVECTOR3 y(0, 1, 0), out;
    // y -> z under the x turn, then z -> x under the y turn
    expectVector(*D3DXVec3TransformCoord(&out, &y, &mboth), D3DXVECTOR3(1, 0, 0), "y goes to x");
    expectQuaternion(qx * qy, both, "operator*");
}

TEST(D3DXQuaternion, RotationMatrixMatchesAxisMatrices) {
    D3DXMATRIX fromQuaternion, direct;
    D3DXQUATERNION q;
    D3DXVECTOR3 axis(1, 2, -3);
    D3DXQuaternionRotationAxis(&q, &axis, 1.3f);
    expectMatrix(*D3DXMatrixRotationQuaternion(&fromQuaternion, &q), *D3DXMatrixRotationAxis(&direct, &axis, 1.3f),
                 "quaternion and axis matrices agree");

    struct Case {
        const char* name;
        D3DXVECTOR3 axis;
        float angle;
    } cases[] = {
        {"small turn", D3DXVECTOR3(0, 0, 1), 0.2f},
        {"half turn about x (negative trace)", D3DXVECTOR3(1, 0, 0), D3DX_PI},
        {"half turn about y", D3DXVECTOR3(0, 1, 0), D3DX_PI},
        {"half turn about z", D3DXVECTOR3(0, 0, 1), D3DX_PI},
        {"large turn about a slanted axis", D3DXVECTOR3(1, 1, 0.2f), 3.0f},
    };
    for (const Case& c : cases) {
        D3DXQUATERNION original, recovered;
        D3DXMATRIX m, back;
        D3DXQuaternionRotationAxis(&original, &c.axis, c.angle);
        D3DXMatrixRotationQuaternion(&m, &original);
        // Half turns make w = cos(pi / 2) = 0 and the matrix trace 1 + 2 cos pi = -1, so these
        // cases exercise recovery when w is zero.
        D3DXQuaternionRotationMatrix(&recovered, &m);
        // q and -q are the same rotation: compare the matrices
        expectMatrix(*D3DXMatrixRotationQuaternion(&back, &recovered), m, c.name);
    }
}

TEST(D3DXQuaternion, TrackballHalfwayQuaternions) {
    // From z to x the half-way vector is (1,0,1) / sqrt 2, so z x h = (0, 0.7071, 0) and w = z . h
    // = 0.7071.
    expectQuaternion(between(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0)), D3DXQUATERNION(0, kHalfRoot2, 0, kHalfRoot2),
                     "quarter turn about +y");
    // From z to -y, h = (0,-1,1) / sqrt 2 and z x h = (0.7071, 0, 0).
    expectQuaternion(between(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, -1, 0)), D3DXQUATERNION(kHalfRoot2, 0, 0, kHalfRoot2),
                     "quarter turn about +x");
    D3DXQUATERNION identity, result;
    D3DXQuaternionIdentity(&identity);
    D3DXQUATERNION q = between(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0));
    D3DXQuaternionMultiply(&result, &identity, &q);
    expectQuaternion(result, q, "identity then q");
    EXPECT_TRUE(D3DXQuaternionIsIdentity(&identity));
}

TEST(D3DXQuaternion, NormalizeConjugateInverseSlerpAxisAngle) {
    D3DXQUATERNION q(1, 2, 2, 4), out;  // length 5
    expectQuaternion(*D3DXQuaternionNormalize(&out, &q), D3DXQUATERNION(0.2f, 0.4f, 0.4f, 0.8f), "normalize");
    D3DXQUATERNION zero(0, 0, 0, 0);
    expectQuaternion(*D3DXQuaternionNormalize(&out, &zero), zero, "zero stays zero");
    expectQuaternion(*D3DXQuaternionConjugate(&out, &q), D3DXQUATERNION(-1, -2, -2, 4), "conjugate");
    // The inverse is the conjugate divided by the squared length 25: (-1,-2,-2,4) / 25.
    expectQuaternion(*D3DXQuaternionInverse(&out, &q), D3DXQUATERNION(-0.04f, -0.08f, -0.08f, 0.16f), "inverse");
    D3DXQUATERNION product, identity(0, 0, 0, 1);
    D3DXQuaternionMultiply(&product, &q, &out);
    expectQuaternion(product, identity, "q then its inverse");

    D3DXVECTOR3 zAxis(0, 0, 1);
    D3DXQUATERNION quarter, eighth, half;
    D3DXQuaternionRotationAxis(&quarter, &zAxis, D3DX_PI / 2);
    D3DXQuaternionRotationAxis(&eighth, &zAxis, D3DX_PI / 4);
    expectQuaternion(*D3DXQuaternionSlerp(&half, &identity, &quarter, 0.5f), eighth, "half way is an eighth turn");
    D3DXQUATERNION negated = -quarter;
    // -quarter is the same rotation but has a negative dot product with identity, so slerp must
    // flip it to land on +eighth instead of going the long way round.
    expectQuaternion(*D3DXQuaternionSlerp(&half, &identity, &negated, 0.5f), eighth, "takes the shorter arc");
    expectQuaternion(*D3DXQuaternionSlerp(&half, &identity, &quarter, 0.0f), identity, "t = 0");
    expectQuaternion(*D3DXQuaternionSlerp(&half, &identity, &quarter, 1.0f), quarter, "t = 1");

    D3DXVECTOR3 axis;
    float angle = 0;
    D3DXQuaternionToAxisAngle(&quarter, &axis, &angle);
    EXPECT_NEAR(angle, D3DX_PI / 2, kMathTolerance);
    // The angle is 2 acos(w) = pi / 2, and the axis comes back as the unnormalized vector part,
    // sin(pi / 4) along z.
    expectVector(axis, D3DXVECTOR3(0, 0, kHalfRoot2), "axis as stored");

    D3DXQUATERNION ypr;
    D3DXMATRIX fromQ, direct;
    D3DXQuaternionRotationYawPitchRoll(&ypr, 0.3f, 0.5f, 0.7f);
    expectMatrix(*D3DXMatrixRotationQuaternion(&fromQ, &ypr), *D3DXMatrixRotationYawPitchRoll(&direct, 0.3f, 0.5f, 0.7f),
                 "yaw pitch roll quaternion");
}

TEST(D3DXMath, AngleConversions) {
    EXPECT_NEAR(D3DXToRadian(180.0f), 3.14159265f, 1e-6f);
    EXPECT_NEAR(D3DXToDegree(D3DX_PI / 2), 90.0f, 1e-4f);
}
