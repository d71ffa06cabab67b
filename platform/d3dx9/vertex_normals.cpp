// Angle-weighted vertex normals: a vertex's normal does not change when a neighbouring face is
// cut into more triangles.
#include <math.h>
#include <string.h>

#include "vertex_normals.h"

namespace d3dx {

namespace {

struct Vector {
    float x, y, z;
};

// Component by component: the places need not be aligned for floats, and single loads and
// stores keep the processor from waiting on a wide load over narrower stores.
float floatAt(const unsigned char* at) {
    float value;
    memcpy(&value, at, sizeof value);
    return value;
}

void storeFloat(unsigned char* at, float value) { memcpy(at, &value, sizeof value); }

Vector vectorAt(const unsigned char* base, uint32_t stride, uint32_t v) {
    const unsigned char* at = base + (size_t)v * stride;
    return {floatAt(at), floatAt(at + 4), floatAt(at + 8)};
}

void storeAt(unsigned char* base, uint32_t stride, uint32_t v, const Vector& p) {
    unsigned char* at = base + (size_t)v * stride;
    storeFloat(at, p.x);
    storeFloat(at + 4, p.y);
    storeFloat(at + 8, p.z);
}

Vector minus(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The products and the sum in the order D3DXVec3Dot, D3DXVec3Cross and D3DXVec3Normalize take
// them, so that the normals come out bit for bit as through those functions.
float dot(const Vector& a, const Vector& b) {
    float sum = 0.0f;
    sum += a.x * b.x;
    sum += a.y * b.y;
    sum += a.z * b.z;
    return sum;
}

Vector cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector stays zero.
Vector normalized(const Vector& v) {
    const float length = sqrtf(dot(v, v));
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    const float scale = 1.0f / length;
    return {v.x * scale, v.y * scale, v.z * scale};
}

// The angle between two edges of lengths la and lb whose dot product is d.
float angleOf(float d, float la, float lb) {
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    float c = d / (la * lb);
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return acosf(c);
}

void addWeighted(Vector& sum, const Vector& normal, float weight) {
    sum.x += normal.x * weight;
    sum.y += normal.y * weight;
    sum.z += normal.z * weight;
}

// Hands every face's normal with its angle at each corner to add(vertex, normal, angle), in
// face order.
template <typename Index, typename Add>
void sumFaceNormals(const unsigned char* positions, uint32_t stride, uint32_t vertexCount, const Index* indices,
                    uint32_t faceCount, Add add) {
    for (uint32_t f = 0; f < faceCount; ++f) {
        const uint32_t v[3] = {indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]};
        if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount) continue;
        const Vector p[3] = {vectorAt(positions, stride, v[0]), vectorAt(positions, stride, v[1]),
                             vectorAt(positions, stride, v[2])};
        const Vector normal = normalized(cross(minus(p[1], p[0]), minus(p[2], p[0])));
        // Corner k lies between edge k (to the next corner) and edge k + 2 run backwards (to the
        // previous one): each edge and its length once per face.
        const Vector edge[3] = {minus(p[1], p[0]), minus(p[2], p[1]), minus(p[0], p[2])};
        const float length[3] = {sqrtf(dot(edge[0], edge[0])), sqrtf(dot(edge[1], edge[1])),
                                 sqrtf(dot(edge[2], edge[2]))};
        for (int k = 0; k < 3; ++k) {
            const int previous = (k + 2) % 3;
            add(v[k], normal, angleOf(-dot(edge[k], edge[previous]), length[k], length[previous]));
        }
    }
}

// The sums gathered in the normals' own places, each then normalised where it lies. The
// places must not overlap the positions, which are read while the sums grow.
template <typename Index>
void normalsInPlace(const unsigned char* positions, uint32_t positionStride, uint32_t vertexCount,
                    const Index* indices, uint32_t faceCount, unsigned char* normals, uint32_t normalStride) {
    for (uint32_t v = 0; v < vertexCount; ++v) storeAt(normals, normalStride, v, {0.0f, 0.0f, 0.0f});
    sumFaceNormals(positions, positionStride, vertexCount, indices, faceCount,
                   [&](uint32_t v, const Vector& normal, float angle) {
                       Vector sum = vectorAt(normals, normalStride, v);
                       addWeighted(sum, normal, angle);
                       storeAt(normals, normalStride, v, sum);
                   });
    for (uint32_t v = 0; v < vertexCount; ++v)
        storeAt(normals, normalStride, v, normalized(vectorAt(normals, normalStride, v)));
}

// With representatives every vertex takes the normal of its representative's sum.
template <typename Index>
void normalsOfRepresentatives(const unsigned char* positions, uint32_t positionStride, uint32_t vertexCount,
                              const Index* indices, uint32_t faceCount, const uint32_t* pointReps,
                              unsigned char* normals, uint32_t normalStride) {
    std::vector<Vector> sums(vertexCount, Vector{0.0f, 0.0f, 0.0f});
    auto rep = [&](uint32_t v) { return pointReps[v] < vertexCount ? pointReps[v] : v; };
    sumFaceNormals(positions, positionStride, vertexCount, indices, faceCount,
                   [&](uint32_t v, const Vector& normal, float angle) { addWeighted(sums[rep(v)], normal, angle); });
    for (uint32_t v = 0; v < vertexCount; ++v) storeAt(normals, normalStride, v, normalized(sums[rep(v)]));
}

template <typename Index>
void writeNormals(const unsigned char* positions, uint32_t positionStride, uint32_t vertexCount, const Index* indices,
                  uint32_t faceCount, const uint32_t* pointReps, unsigned char* normals, uint32_t normalStride) {
    if (pointReps)
        normalsOfRepresentatives(positions, positionStride, vertexCount, indices, faceCount, pointReps, normals,
                                 normalStride);
    else
        normalsInPlace(positions, positionStride, vertexCount, indices, faceCount, normals, normalStride);
}

}  // namespace

void writeAngleWeightedNormals(const unsigned char* positions, uint32_t positionStride, uint32_t vertexCount,
                               FaceIndices indices, uint32_t faceCount, const uint32_t* pointReps,
                               unsigned char* normals, uint32_t normalStride) {
    if (indices.wide)
        writeNormals(positions, positionStride, vertexCount, static_cast<const uint32_t*>(indices.data), faceCount,
                     pointReps, normals, normalStride);
    else
        writeNormals(positions, positionStride, vertexCount, static_cast<const uint16_t*>(indices.data), faceCount,
                     pointReps, normals, normalStride);
}

std::vector<D3DXVECTOR3> angleWeightedNormals(const unsigned char* positions, uint32_t stride, uint32_t vertexCount,
                                              const uint32_t* indices, uint32_t faceCount,
                                              const uint32_t* pointReps) {
    std::vector<D3DXVECTOR3> normals(vertexCount);
    writeAngleWeightedNormals(positions, stride, vertexCount, {indices, true}, faceCount, pointReps,
                              reinterpret_cast<unsigned char*>(normals.data()), sizeof(D3DXVECTOR3));
    return normals;
}

}  // namespace d3dx
