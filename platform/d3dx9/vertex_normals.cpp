// Angle-weighted vertex normals: a vertex's normal does not change when a neighbouring face is
// cut into more triangles.
#include <math.h>
#include <string.h>

#include "vertex_normals.h"

namespace d3dx {

namespace {

D3DXVECTOR3 positionAt(const unsigned char* positions, uint32_t stride, uint32_t v) {
    D3DXVECTOR3 p;
    memcpy(&p, positions + (size_t)v * stride, sizeof(p));
    return p;
}

float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    float sum = 0.0f;
    sum += a.x * b.x;
    sum += a.y * b.y;
    sum += a.z * b.z;
    return sum;
}

// The angle between two edges of lengths la and lb whose dot product is d.
float angleOf(float d, float la, float lb) {
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    float c = d / (la * lb);
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return acosf(c);
}

}  // namespace

std::vector<D3DXVECTOR3> angleWeightedNormals(const unsigned char* positions, uint32_t stride, uint32_t vertexCount,
                                              const uint32_t* indices, uint32_t faceCount,
                                              const uint32_t* pointReps) {
    std::vector<D3DXVECTOR3> sums(vertexCount, D3DXVECTOR3(0, 0, 0));
    auto rep = [&](uint32_t v) { return pointReps && pointReps[v] < vertexCount ? pointReps[v] : v; };
    for (uint32_t f = 0; f < faceCount; ++f) {
        uint32_t v[3] = {indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]};
        if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount) continue;
        D3DXVECTOR3 p[3] = {positionAt(positions, stride, v[0]), positionAt(positions, stride, v[1]),
                            positionAt(positions, stride, v[2])};
        D3DXVECTOR3 e1 = p[1] - p[0], e2 = p[2] - p[0], normal;
        D3DXVec3Cross(&normal, &e1, &e2);
        D3DXVec3Normalize(&normal, &normal);
        // Corner k lies between edge k (to the next corner) and edge k + 2 run backwards (to the
        // previous one): each edge and its length once per face.
        const D3DXVECTOR3 edge[3] = {p[1] - p[0], p[2] - p[1], p[0] - p[2]};
        const float length[3] = {sqrtf(dot(edge[0], edge[0])), sqrtf(dot(edge[1], edge[1])),
                                 sqrtf(dot(edge[2], edge[2]))};
        for (int k = 0; k < 3; ++k) {
            const int previous = (k + 2) % 3;
            sums[rep(v[k])] += normal * angleOf(-dot(edge[k], edge[previous]), length[k], length[previous]);
        }
    }
    std::vector<D3DXVECTOR3> normals(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) D3DXVec3Normalize(&normals[v], &sums[rep(v)]);
    return normals;
}

}  // namespace d3dx
