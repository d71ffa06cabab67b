// D3DXQUATERNION: (x, y, z) sin(a/2), w cos(a/2). Multiply(q1, q2) rotates by q1, then by q2.
#include <math.h>

#include "d3dx9math.h"

D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
    D3DXQuaternionMultiply(this, this, &q);
    return *this;
}

D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
    D3DXQUATERNION r;
    D3DXQuaternionMultiply(&r, this, &q);
    return r;
}

FLOAT WINAPI D3DXQuaternionLength(const D3DXQUATERNION* q) { return sqrtf(D3DXQuaternionLengthSq(q)); }
FLOAT WINAPI D3DXQuaternionLengthSq(const D3DXQUATERNION* q) { return D3DXQuaternionDot(q, q); }
FLOAT WINAPI D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXQUATERNION* WINAPI D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

BOOL WINAPI D3DXQuaternionIsIdentity(const D3DXQUATERNION* q) { return *q == D3DXQUATERNION(0, 0, 0, 1); }

// The Hamilton product q2 q1: applying it rotates by q1 first.
D3DXQUATERNION* WINAPI D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2) {
    const D3DXQUATERNION& p = *q2;
    const D3DXQUATERNION& q = *q1;
    D3DXQUATERNION r(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
                     p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                     p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w,
                     p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    *out = r;
    return out;
}

D3DXQUATERNION* WINAPI D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, FLOAT angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    FLOAT s = sinf(angle / 2.0f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, cosf(angle / 2.0f));
    return out;
}

// The rotation part of m (its upper 3x3, assumed orthonormal).
D3DXQUATERNION* WINAPI D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    FLOAT trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION r;
    if (trace > 0.0f) {
        FLOAT s = sqrtf(trace + 1.0f) * 2.0f;
        r = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, s / 4.0f);
    } else if (m->_11 > m->_22 && m->_11 > m->_33) {
        FLOAT s = sqrtf(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
        r = D3DXQUATERNION(s / 4.0f, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 > m->_33) {
        FLOAT s = sqrtf(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
        r = D3DXQUATERNION((m->_12 + m->_21) / s, s / 4.0f, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        FLOAT s = sqrtf(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
        r = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, s / 4.0f, (m->_12 - m->_21) / s);
    }
    *out = r;
    return out;
}

// Roll about z, then pitch about x, then yaw about y, as the matrix of the same name.
D3DXQUATERNION* WINAPI D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, FLOAT yaw, FLOAT pitch, FLOAT roll) {
    D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);
    D3DXQUATERNION qr, qp, qy;
    D3DXQuaternionRotationAxis(&qr, &zAxis, roll);
    D3DXQuaternionRotationAxis(&qp, &xAxis, pitch);
    D3DXQuaternionRotationAxis(&qy, &yAxis, yaw);
    D3DXQuaternionMultiply(out, &qr, &qp);
    return D3DXQuaternionMultiply(out, out, &qy);
}

// A zero quaternion stays zero.
D3DXQUATERNION* WINAPI D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    FLOAT length = D3DXQuaternionLength(q);
    *out = length == 0.0f ? D3DXQUATERNION(0, 0, 0, 0) : *q / length;
    return out;
}

D3DXQUATERNION* WINAPI D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

D3DXQUATERNION* WINAPI D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    FLOAT lengthSq = D3DXQuaternionLengthSq(q);
    D3DXQUATERNION conjugate;
    D3DXQuaternionConjugate(&conjugate, q);
    *out = lengthSq == 0.0f ? D3DXQUATERNION(0, 0, 0, 0) : conjugate / lengthSq;
    return out;
}

// Along the shorter arc: q2 is negated when the two lie more than a half turn apart.
D3DXQUATERNION* WINAPI D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2, FLOAT t) {
    FLOAT cosine = D3DXQuaternionDot(q1, q2);
    D3DXQUATERNION end = *q2;
    if (cosine < 0.0f) {
        cosine = -cosine;
        end = -end;
    }
    FLOAT w1 = 1.0f - t, w2 = t;
    if (cosine < 0.9999f) {
        FLOAT angle = acosf(cosine);
        FLOAT sine = sinf(angle);
        w1 = sinf((1.0f - t) * angle) / sine;
        w2 = sinf(t * angle) / sine;
    }
    *out = *q1 * w1 + end * w2;
    return out;
}

// The axis is (x, y, z) as it stands, not normalised; the angle is 2 acos(w).
void WINAPI D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, FLOAT* angle) {
    if (axis) *axis = D3DXVECTOR3(q->x, q->y, q->z);
    if (angle) {
        FLOAT w = q->w > 1.0f ? 1.0f : (q->w < -1.0f ? -1.0f : q->w);
        *angle = 2.0f * acosf(w);
    }
}
