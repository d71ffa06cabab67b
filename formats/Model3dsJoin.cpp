// The objects of a .3ds file joined into the one record: every object's
// vertices, faces and texture coordinates, in file order, each object's face
// indices offset by the vertices of the objects before it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "Model3dsFile.h"

template <class T>
void Model3dsFile::PartArray<T>::resize(size_t n, T fill) {
    if (n <= size_) {
        size_ = n;
        return;
    }
    std::unique_ptr<T[]> grown(new T[n]);
    if (size_) std::memcpy(grown.get(), values_.get(), size_ * sizeof(T));
    std::fill(grown.get() + size_, grown.get() + n, fill);
    values_ = std::move(grown);
    size_ = n;
}

template <class T>
T* Model3dsFile::PartArray<T>::release() {
    size_ = 0;
    return values_ ? values_.release() : new (std::nothrow) T[0];
}

void Model3dsFile::startMeshPart() {
    // A mesh that held no list takes no part of its own.
    if (parts_.empty() || parts_.back().read()) parts_.emplace_back();
}

Model3dsFile::MeshPart& Model3dsFile::currentPart() {
    if (parts_.empty()) parts_.emplace_back();
    return parts_.back();
}

void Model3dsFile::noteNonFinite(const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            noteDamage();
            return;
        }
    }
}

// Faces naming a vertex their object does not have are dropped.
void Model3dsFile::keepValidFaces(MeshPart& part) {
    const size_t vertices = part.vertices.size() / 3;
    size_t kept = 0;
    uint32_t* faces = part.faces.data();
    for (size_t f = 0; f < part.faces.size() / 3; ++f) {
        const uint32_t* face = faces + 3 * f;
        if (face[0] >= vertices || face[1] >= vertices || face[2] >= vertices) continue;
        std::memmove(faces + 3 * kept, face, 3 * sizeof(uint32_t));
        ++kept;
    }
    if (3 * kept != part.faces.size()) noteDamage();
    part.faces.resize(3 * kept, 0);
}

// One pair per vertex: a list shorter than the vertices is damage and its
// missing pairs read as zero; an object without a list gets zeros too.
void Model3dsFile::fitCoordinatesToVertices(MeshPart& part) {
    const size_t wanted = part.vertices.size() / 3 * 2;
    if (part.hasUvList && !part.uvs.empty() && part.uvs.size() < wanted) noteDamage();
    part.uvs.resize(wanted, 0.0f);
}

void Model3dsFile::joinMeshParts() {
    ObjectRecord& object = record();
    bool anyVertexList = false, anyFaceList = false, anyUvList = false, anyUvs = false;
    uint64_t vertexTotal = 0, faceTotal = 0, uvTotal = 0;
    for (MeshPart& part : parts_) {
        keepValidFaces(part);
        anyVertexList |= part.hasVertexList;
        anyFaceList |= part.hasFaceList;
        anyUvList |= part.hasUvList;
        anyUvs |= !part.uvs.empty();
        vertexTotal += part.vertices.size() / 3;
        faceTotal += part.faces.size() / 3;
        uvTotal += part.uvs.size() / 2;
    }
    // An empty coordinate list is no list, unless there are no vertices to fit.
    const bool fitCoordinates = anyUvs && vertexTotal > 0;
    if (fitCoordinates) {
        for (MeshPart& part : parts_) fitCoordinatesToVertices(part);
        uvTotal = vertexTotal;
    }
    const bool keepUvs = fitCoordinates || (anyUvList && vertexTotal == 0);
    if (vertexTotal > INT32_MAX / 3 || faceTotal > INT32_MAX / 3 || uvTotal > INT32_MAX / 2) {
        noteDamage();
        return;
    }

    if (parts_.size() == 1) {
        if (!handOverOnlyPart(anyVertexList, anyFaceList, keepUvs)) return;
    } else {
        if (!joinIntoRecord(anyVertexList, anyFaceList, keepUvs, vertexTotal, faceTotal, uvTotal)) return;
    }
    object.vertexCount = static_cast<int32_t>(vertexTotal);
    object.faceCount = static_cast<int32_t>(faceTotal);
    object.uvCount = keepUvs ? static_cast<int32_t>(uvTotal) : 0;
}

// The record takes the new arrays and lets its own go, once every array it
// is to have was had; otherwise it keeps its own and the load is damaged.
bool Model3dsFile::takeArrays(float* vertices, uint32_t* faces, float* uvs, bool wantVertices, bool wantFaces,
                              bool wantUvs) {
    if ((wantVertices && !vertices) || (wantFaces && !faces) || (wantUvs && !uvs)) {
        delete[] vertices;
        delete[] faces;
        delete[] uvs;
        noteDamage();
        return false;
    }
    ObjectRecord& object = record();
    delete[] object.vertices;
    delete[] object.faces;
    delete[] object.uvs;
    object.vertices = vertices;
    object.faces = faces;
    object.uvs = uvs;
    return true;
}

// One object: its arrays become the record's as they are, its faces needing no offset.
bool Model3dsFile::handOverOnlyPart(bool keepVertices, bool keepFaces, bool keepUvs) {
    MeshPart& part = parts_.front();
    return takeArrays(keepVertices ? part.vertices.release() : nullptr, keepFaces ? part.faces.release() : nullptr,
                      keepUvs ? part.uvs.release() : nullptr, keepVertices, keepFaces, keepUvs);
}

bool Model3dsFile::joinIntoRecord(bool anyVertexList, bool anyFaceList, bool keepUvs, uint64_t vertexTotal,
                                  uint64_t faceTotal, uint64_t uvTotal) {
    float* vertices = anyVertexList ? new (std::nothrow) float[3 * vertexTotal] : nullptr;
    uint32_t* faces = anyFaceList ? new (std::nothrow) uint32_t[3 * faceTotal] : nullptr;
    float* uvs = keepUvs ? new (std::nothrow) float[2 * uvTotal] : nullptr;
    if (!takeArrays(vertices, faces, uvs, anyVertexList, anyFaceList, keepUvs)) return false;

    size_t vertexAt = 0, faceAt = 0, uvAt = 0;
    for (const MeshPart& part : parts_) {
        const uint32_t offset = static_cast<uint32_t>(vertexAt / 3);
        if (!part.vertices.empty()) std::memcpy(vertices + vertexAt, part.vertices.data(), part.vertices.size() * sizeof(float));
        for (size_t i = 0; i < part.faces.size(); ++i) faces[faceAt++] = part.faces.data()[i] + offset;
        if (keepUvs && !part.uvs.empty()) std::memcpy(uvs + uvAt, part.uvs.data(), part.uvs.size() * sizeof(float));
        vertexAt += part.vertices.size();
        uvAt += part.uvs.size();
    }
    return true;
}
