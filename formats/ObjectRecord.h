// One triangle mesh carried between the 3DS file code and the mesh application.
#pragma once
#include <cstdint>

#include "MaterialRecord.h"

constexpr int kMaxMaterials = 10;

struct ObjectRecord {
    ObjectRecord();  // the empty record: counts 0, no arrays, no materials

    int32_t vertexCount;
    int32_t faceCount;
    int32_t uvCount;
    int32_t materialIndex;  // -1 when the face-material name matched no material
    bool hasTexture;
    char name[255];
    float* vertices;  // vertexCount triples x, y, z
    float* normals;
    float* uvs;          // uvCount pairs u, v
    uint32_t* faces;     // faceCount triples of vertex indices
    int32_t reserved;
    int32_t materialCount;  // used entries of materials; the last one is the current material
    MaterialRecord materials[kMaxMaterials];
};

// The record's arrays are allocated with new[]; this frees them and sets them to null.
void freeObjectArrays(ObjectRecord& record);
