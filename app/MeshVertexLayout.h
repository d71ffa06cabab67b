// Where a mesh keeps each vertex's position and texture coordinate, read from
// its declaration, so that code reading or writing vertices works for every
// layout and not only for the standard 32-byte one.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct MeshVertexLayout {
    UINT stride = 0;
    int positionOffset = -1;  // three floats, or -1 when the mesh has no FLOAT3 position
    int normalOffset = -1;    // three floats, or -1 when the mesh has no FLOAT3 normal
    int texCoordOffset = -1;  // two floats, or -1 when the mesh has no FLOAT2 element

    // False when the declaration cannot be had or names no position.
    static bool describe(ID3DXBaseMesh* mesh, MeshVertexLayout* layout);
    // The same from a declaration ending in D3DDECL_END.
    static bool describe(const D3DVERTEXELEMENT9* declaration, MeshVertexLayout* layout);

    bool hasTexCoord() const { return texCoordOffset >= 0; }
    bool hasNormal() const { return normalOffset >= 0; }
    float* position(void* vertices, DWORD k) const { return at(vertices, k, positionOffset); }
    float* texCoord(void* vertices, DWORD k) const { return at(vertices, k, texCoordOffset); }

private:
    float* at(void* vertices, DWORD k, int offset) const {
        return reinterpret_cast<float*>(static_cast<BYTE*>(vertices) + static_cast<size_t>(k) * stride + offset);
    }
};

// Byte size of a declaration type (0 for a type the platform does not define).
UINT DeclarationTypeSize(BYTE type);

// Index i of a locked index buffer of 16-bit or (wide) 32-bit indices.
inline DWORD IndexAt(const void* indices, bool wide, size_t i) {
    return wide ? static_cast<const DWORD*>(indices)[i] : static_cast<const WORD*>(indices)[i];
}
