// D3DXVec2/3/4: lengths, products, blends and transforms by a row-vector matrix.
#include <math.h>

#include "d3dx9math.h"

namespace {

template <int N, typename V>
FLOAT dot(const V* a, const V* b) {
    const FLOAT* pa = reinterpret_cast<const FLOAT*>(a);
    const FLOAT* pb = reinterpret_cast<const FLOAT*>(b);
    FLOAT sum = 0.0f;
    for (int i = 0; i < N; ++i) sum += pa[i] * pb[i];
    return sum;
}

template <int N, typename V, typename Op>
V* componentwise(V* out, const V* a, const V* b, Op op) {
    const FLOAT* pa = reinterpret_cast<const FLOAT*>(a);
    const FLOAT* pb = reinterpret_cast<const FLOAT*>(b);
    FLOAT result[N];
    for (int i = 0; i < N; ++i) result[i] = op(pa[i], pb[i]);
    FLOAT* po = reinterpret_cast<FLOAT*>(out);
    for (int i = 0; i < N; ++i) po[i] = result[i];
    return out;
}

template <int N, typename V>
V* scale(V* out, const V* v, FLOAT s) {
    return componentwise<N>(out, v, v, [s](FLOAT x, FLOAT) { return x * s; });
}

template <int N, typename V>
V* lerp(V* out, const V* a, const V* b, FLOAT s) {
    return componentwise<N>(out, a, b, [s](FLOAT x, FLOAT y) { return x + s * (y - x); });
}

// A zero vector stays zero rather than becoming NaN.
template <int N, typename V>
V* normalize(V* out, const V* v) {
    FLOAT length = sqrtf(dot<N>(v, v));
    if (length == 0.0f) return componentwise<N>(out, v, v, [](FLOAT, FLOAT) { return 0.0f; });
    return scale<N>(out, v, 1.0f / length);
}

template <int N, typename V>
V* minimize(V* out, const V* a, const V* b) {
    return componentwise<N>(out, a, b, [](FLOAT x, FLOAT y) { return x < y ? x : y; });
}

template <int N, typename V>
V* maximize(V* out, const V* a, const V* b) {
    return componentwise<N>(out, a, b, [](FLOAT x, FLOAT y) { return x > y ? x : y; });
}

template <int N, typename V>
V* add(V* out, const V* a, const V* b) {
    return componentwise<N>(out, a, b, [](FLOAT x, FLOAT y) { return x + y; });
}

template <int N, typename V>
V* subtract(V* out, const V* a, const V* b) {
    return componentwise<N>(out, a, b, [](FLOAT x, FLOAT y) { return x - y; });
}

// (v, w) M for an N-component v extended by w where N < 4.
void rowTimesMatrix(const FLOAT* v, int n, FLOAT w, const D3DXMATRIX* m, FLOAT result[4]) {
    for (int col = 0; col < 4; ++col) {
        FLOAT sum = w * m->m[3][col];
        for (int row = 0; row < n; ++row) sum += v[row] * m->m[row][col];
        result[col] = sum;
    }
}

// (v, 1) M as a 4D vector.
template <int N, typename V>
D3DXVECTOR4* transform(D3DXVECTOR4* out, const V* v, const D3DXMATRIX* m) {
    FLOAT r[4];
    rowTimesMatrix(reinterpret_cast<const FLOAT*>(v), N, 1.0f, m, r);
    *out = D3DXVECTOR4(r[0], r[1], r[2], r[3]);
    return out;
}

// (v, w) M cut back to N components, divided by the result's w when asked (and not 0).
template <int N, typename V>
V* transformTo(V* out, const V* v, const D3DXMATRIX* m, FLOAT w, bool divide) {
    FLOAT r[4];
    rowTimesMatrix(reinterpret_cast<const FLOAT*>(v), N, w, m, r);
    FLOAT divisor = divide ? r[3] : 1.0f;
    FLOAT* o = reinterpret_cast<FLOAT*>(out);
    for (int i = 0; i < N; ++i) o[i] = r[i] / divisor;
    return out;
}

}  // namespace

FLOAT WINAPI D3DXVec2Length(const D3DXVECTOR2* v) { return sqrtf(dot<2>(v, v)); }
FLOAT WINAPI D3DXVec2LengthSq(const D3DXVECTOR2* v) { return dot<2>(v, v); }
FLOAT WINAPI D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return dot<2>(a, b); }
FLOAT WINAPI D3DXVec2CCW(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->y - a->y * b->x; }
D3DXVECTOR2* WINAPI D3DXVec2Add(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return add<2>(out, a, b); }
D3DXVECTOR2* WINAPI D3DXVec2Subtract(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return subtract<2>(out, a, b); }
D3DXVECTOR2* WINAPI D3DXVec2Minimize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return minimize<2>(out, a, b); }
D3DXVECTOR2* WINAPI D3DXVec2Maximize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return maximize<2>(out, a, b); }
D3DXVECTOR2* WINAPI D3DXVec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, FLOAT s) { return scale<2>(out, v, s); }
D3DXVECTOR2* WINAPI D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, FLOAT s) { return lerp<2>(out, a, b, s); }
D3DXVECTOR2* WINAPI D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) { return normalize<2>(out, v); }

D3DXVECTOR4* WINAPI D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    return transform<2>(out, v, m);
}

D3DXVECTOR2* WINAPI D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    return transformTo<2>(out, v, m, 1.0f, true);
}

D3DXVECTOR2* WINAPI D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    return transformTo<2>(out, v, m, 0.0f, false);
}

FLOAT WINAPI D3DXVec3Length(const D3DXVECTOR3* v) { return sqrtf(dot<3>(v, v)); }
FLOAT WINAPI D3DXVec3LengthSq(const D3DXVECTOR3* v) { return dot<3>(v, v); }
FLOAT WINAPI D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return dot<3>(a, b); }

D3DXVECTOR3* WINAPI D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

D3DXVECTOR3* WINAPI D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return add<3>(out, a, b); }
D3DXVECTOR3* WINAPI D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return subtract<3>(out, a, b); }
D3DXVECTOR3* WINAPI D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return minimize<3>(out, a, b); }
D3DXVECTOR3* WINAPI D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return maximize<3>(out, a, b); }
D3DXVECTOR3* WINAPI D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, FLOAT s) { return scale<3>(out, v, s); }
D3DXVECTOR3* WINAPI D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, FLOAT s) { return lerp<3>(out, a, b, s); }
D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) { return normalize<3>(out, v); }

D3DXVECTOR4* WINAPI D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    return transform<3>(out, v, m);
}

// Projects back to w = 1, dividing also by a w of 0 (a point at infinity comes out infinite).
D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    return transformTo<3>(out, v, m, 1.0f, true);
}

D3DXVECTOR3* WINAPI D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    return transformTo<3>(out, v, m, 0.0f, false);
}

FLOAT WINAPI D3DXVec4Length(const D3DXVECTOR4* v) { return sqrtf(dot<4>(v, v)); }
FLOAT WINAPI D3DXVec4LengthSq(const D3DXVECTOR4* v) { return dot<4>(v, v); }
FLOAT WINAPI D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) { return dot<4>(a, b); }

// The 4D vector orthogonal to a, b and c (the generalised cross product).
D3DXVECTOR4* WINAPI D3DXVec4Cross(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, const D3DXVECTOR4* c) {
    FLOAT f1 = b->z * c->w - b->w * c->z;
    FLOAT f2 = b->y * c->w - b->w * c->y;
    FLOAT f3 = b->y * c->z - b->z * c->y;
    FLOAT f4 = b->x * c->w - b->w * c->x;
    FLOAT f5 = b->x * c->z - b->z * c->x;
    FLOAT f6 = b->x * c->y - b->y * c->x;
    D3DXVECTOR4 r(a->y * f1 - a->z * f2 + a->w * f3,
                  -(a->x * f1 - a->z * f4 + a->w * f5),
                  a->x * f2 - a->y * f4 + a->w * f6,
                  -(a->x * f3 - a->y * f5 + a->z * f6));
    *out = r;
    return out;
}

D3DXVECTOR4* WINAPI D3DXVec4Add(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) { return add<4>(out, a, b); }
D3DXVECTOR4* WINAPI D3DXVec4Subtract(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) { return subtract<4>(out, a, b); }
D3DXVECTOR4* WINAPI D3DXVec4Minimize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) { return minimize<4>(out, a, b); }
D3DXVECTOR4* WINAPI D3DXVec4Maximize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) { return maximize<4>(out, a, b); }
D3DXVECTOR4* WINAPI D3DXVec4Scale(D3DXVECTOR4* out, const D3DXVECTOR4* v, FLOAT s) { return scale<4>(out, v, s); }
D3DXVECTOR4* WINAPI D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, FLOAT s) { return lerp<4>(out, a, b, s); }
D3DXVECTOR4* WINAPI D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) { return normalize<4>(out, v); }

D3DXVECTOR4* WINAPI D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    FLOAT r[4];
    rowTimesMatrix(&v->x, 3, v->w, m, r);
    *out = D3DXVECTOR4(r[0], r[1], r[2], r[3]);
    return out;
}
