// Reading and writing a mesh's indices, attributes and vertex components through its interface.
#pragma once
#include <stdint.h>
#include <vector>

#include "d3dx9mesh.h"

namespace d3dx {

// Every index widened to 32 bits, three per face.
HRESULT readIndices(ID3DXBaseMesh* mesh, std::vector<uint32_t>* indices);
// One attribute per face (all 0 for a base mesh without an attribute buffer).
HRESULT readAttributes(ID3DXBaseMesh* mesh, std::vector<uint32_t>* attributes);

// A locked vertex buffer, unlocked when this goes out of scope.
class VertexLock {
public:
    VertexLock(ID3DXBaseMesh* mesh, DWORD flags);
    ~VertexLock();
    VertexLock(const VertexLock&) = delete;
    VertexLock& operator=(const VertexLock&) = delete;
    HRESULT result() const { return result_; }
    BYTE* data() const { return data_; }

private:
    ID3DXBaseMesh* mesh_;
    BYTE* data_ = nullptr;
    HRESULT result_;
};

// The index buffer locked for reading, unlocked when this goes out of scope.
class IndexLock {
public:
    explicit IndexLock(ID3DXBaseMesh* mesh);
    ~IndexLock();
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;
    HRESULT result() const { return result_; }
    const void* data() const { return data_; }

private:
    ID3DXBaseMesh* mesh_;
    void* data_ = nullptr;
    HRESULT result_;
};

// Creates a vertex or index buffer in the pool and with the usage the mesh options name, on the
// device, or in memory when there is no device.
HRESULT createVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD options, DWORD fvf,
                           IDirect3DVertexBuffer9** out);
HRESULT createIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD options, bool use32Bit,
                          IDirect3DIndexBuffer9** out);

}  // namespace d3dx
