#include "ObjectRecord.h"

#include <cstring>

ObjectRecord::ObjectRecord()
    : vertexCount(0),
      faceCount(0),
      uvCount(0),
      materialIndex(-1),
      hasTexture(false),
      name{},
      vertices(nullptr),
      normals(nullptr),
      uvs(nullptr),
      faces(nullptr),
      reserved(0),
      materialCount(0) {
    std::memset(materials, 0, sizeof materials);
}

void freeObjectArrays(ObjectRecord& record) {
    delete[] record.vertices;
    delete[] record.normals;
    delete[] record.uvs;
    delete[] record.faces;
    record.vertices = nullptr;
    record.normals = nullptr;
    record.uvs = nullptr;
    record.faces = nullptr;
}
