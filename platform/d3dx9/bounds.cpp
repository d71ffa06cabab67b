// Bounding sphere and box over a strided array of positions.
#include <math.h>
#include <string.h>

#include "d3dx9mesh.h"

namespace {

D3DXVECTOR3 positionAt(const D3DXVECTOR3* first, DWORD stride, DWORD i) {
    D3DXVECTOR3 p;
    memcpy(&p, reinterpret_cast<const BYTE*>(first) + (size_t)i * stride, sizeof(p));
    return p;
}

}  // namespace

// The centre is the mean of the positions and the radius the distance to the farthest one.
HRESULT WINAPI D3DXComputeBoundingSphere(const D3DXVECTOR3* pFirstPosition, DWORD NumVertices, DWORD dwStride,
                                         D3DXVECTOR3* pCenter, FLOAT* pRadius) {
    if (!pFirstPosition || !pCenter || !pRadius) return D3DERR_INVALIDCALL;
    double sum[3] = {0, 0, 0};
    for (DWORD i = 0; i < NumVertices; ++i) {
        D3DXVECTOR3 p = positionAt(pFirstPosition, dwStride, i);
        sum[0] += p.x;
        sum[1] += p.y;
        sum[2] += p.z;
    }
    D3DXVECTOR3 centre(0, 0, 0);
    if (NumVertices > 0)
        centre = D3DXVECTOR3((float)(sum[0] / NumVertices), (float)(sum[1] / NumVertices), (float)(sum[2] / NumVertices));
    float radiusSq = 0.0f;
    for (DWORD i = 0; i < NumVertices; ++i) {
        D3DXVECTOR3 d = positionAt(pFirstPosition, dwStride, i) - centre;
        float lengthSq = D3DXVec3LengthSq(&d);
        if (lengthSq > radiusSq) radiusSq = lengthSq;
    }
    *pCenter = centre;
    *pRadius = sqrtf(radiusSq);
    return S_OK;
}

HRESULT WINAPI D3DXComputeBoundingBox(const D3DXVECTOR3* pFirstPosition, DWORD NumVertices, DWORD dwStride,
                                      D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) {
    if (!pFirstPosition || !pMin || !pMax) return D3DERR_INVALIDCALL;
    D3DXVECTOR3 low(0, 0, 0), high(0, 0, 0);
    for (DWORD i = 0; i < NumVertices; ++i) {
        D3DXVECTOR3 p = positionAt(pFirstPosition, dwStride, i);
        if (i == 0) {
            low = high = p;
        } else {
            D3DXVec3Minimize(&low, &low, &p);
            D3DXVec3Maximize(&high, &high, &p);
        }
    }
    *pMin = low;
    *pMax = high;
    return S_OK;
}
