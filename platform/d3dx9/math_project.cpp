// D3DXVec3Project/Unproject: object space to viewport pixels and depth, and back.
#include <initializer_list>

#include "d3dx9math.h"

namespace {

// world * view * projection; a missing matrix counts as the identity.
D3DXMATRIX objectToClip(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    for (const D3DXMATRIX* next : {world, view, projection})
        if (next) D3DXMatrixMultiply(&m, &m, next);
    return m;
}

}  // namespace

D3DXVECTOR3* WINAPI D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                                    const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    D3DXMATRIX m = objectToClip(projection, view, world);
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, v, &m);
    if (viewport) {
        clip.x = viewport->X + (1.0f + clip.x) * viewport->Width / 2.0f;
        clip.y = viewport->Y + (1.0f - clip.y) * viewport->Height / 2.0f;
        clip.z = viewport->MinZ + clip.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = clip;
    return out;
}

D3DXVECTOR3* WINAPI D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                                      const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    D3DXMATRIX m = objectToClip(projection, view, world);
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &m)) return nullptr;
    D3DXVECTOR3 clip = *v;
    if (viewport) {
        clip.x = 2.0f * (v->x - viewport->X) / viewport->Width - 1.0f;
        clip.y = 1.0f - 2.0f * (v->y - viewport->Y) / viewport->Height;
        clip.z = (v->z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ);
    }
    D3DXVec3TransformCoord(out, &clip, &inverse);
    return out;
}
