// CloneMesh and CloneMeshFVF: same faces, vertices and attributes in another layout.
// Components are matched by usage and usage index; a component of the same type is copied
// byte for byte, float vectors of different widths share their leading floats, and whatever
// the source lacks is zero.
#include <string.h>

#include <new>

#include "mesh.h"
#include "vertex_format.h"

namespace d3dx {

namespace {

struct ComponentCopy {
    UINT from, to, bytes;
};

bool isFloatVector(BYTE type) { return type <= D3DDECLTYPE_FLOAT4; }

std::vector<ComponentCopy> componentCopies(const D3DVERTEXELEMENT9* from, const D3DVERTEXELEMENT9* to) {
    std::vector<ComponentCopy> copies;
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE && !isDeclEnd(to[i]); ++i) {
        if (to[i].Stream != 0) continue;
        const D3DVERTEXELEMENT9* source = findElement(from, to[i].Usage, to[i].UsageIndex);
        if (!source) continue;
        UINT bytes = 0;
        if (source->Type == to[i].Type) {
            bytes = declTypeSize(to[i].Type);
        } else if (isFloatVector(source->Type) && isFloatVector(to[i].Type)) {
            UINT a = declTypeSize(source->Type), b = declTypeSize(to[i].Type);
            bytes = a < b ? a : b;
        }
        if (bytes) copies.push_back({source->Offset, to[i].Offset, bytes});
    }
    return copies;
}

// Element by element up to the end marker: the caller's array may be shorter than ours.
bool sameDeclaration(const D3DVERTEXELEMENT9* a, const D3DVERTEXELEMENT9* b) {
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE; ++i) {
        if (memcmp(&a[i], &b[i], sizeof(D3DVERTEXELEMENT9)) != 0) return false;
        if (isDeclEnd(a[i])) return true;
    }
    return false;
}

}  // namespace

HRESULT STDMETHODCALLTYPE Mesh::CloneMeshFVF(DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pD3DDevice,
                                             LPD3DXMESH* ppCloneMesh) {
    if (!ppCloneMesh) return D3DERR_INVALIDCALL;
    *ppCloneMesh = nullptr;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    HRESULT hr = D3DXDeclaratorFromFVF(FVF, declaration);
    if (FAILED(hr)) return hr;
    return CloneMesh(Options, declaration, pD3DDevice, ppCloneMesh);
}

HRESULT STDMETHODCALLTYPE Mesh::CloneMesh(DWORD Options, const D3DVERTEXELEMENT9* pDeclaration,
                                          LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppCloneMesh) {
    if (!ppCloneMesh || !pDeclaration) return D3DERR_INVALIDCALL;
    *ppCloneMesh = nullptr;
    Mesh* clone = nullptr;
    const bool sameLayout = sameDeclaration(pDeclaration, declaration());
    HRESULT hr = sameLayout ? createSameLayout(faceCount_, vertexCount_, Options, pD3DDevice, &clone)
                            : create(faceCount_, vertexCount_, Options, pDeclaration, pD3DDevice, &clone);
    if (FAILED(hr)) return hr;
    // What needs memory is had before any buffer is locked: running out then releases the clone.
    std::vector<ComponentCopy> copies;
    try {
        if (!sameLayout) copies = componentCopies(declaration(), clone->declaration());
        clone->attributes_ = attributes_;
        clone->attributeTable_ = attributeTable_;
    } catch (const std::bad_alloc&) {
        clone->Release();
        return E_OUTOFMEMORY;
    }

    void *fromVertices = nullptr, *toVertices = nullptr, *fromIndices = nullptr, *toIndices = nullptr;
    hr = vertexBuffer_->Lock(0, 0, &fromVertices, D3DLOCK_READONLY);
    if (SUCCEEDED(hr)) {
        hr = clone->vertexBuffer_->Lock(0, 0, &toVertices, 0);
        if (SUCCEEDED(hr)) {
            if (sameLayout) {
                memcpy(toVertices, fromVertices, (size_t)vertexCount_ * vertexSize_);
            } else {
                const BYTE* from = static_cast<const BYTE*>(fromVertices);
                BYTE* to = static_cast<BYTE*>(toVertices);
                for (DWORD v = 0; v < vertexCount_; ++v, from += vertexSize_, to += clone->vertexSize_)
                    for (const ComponentCopy& c : copies) memcpy(to + c.to, from + c.from, c.bytes);
            }
            clone->vertexBuffer_->Unlock();
        }
        vertexBuffer_->Unlock();
    }
    if (SUCCEEDED(hr)) hr = indexBuffer_->Lock(0, 0, &fromIndices, D3DLOCK_READONLY);
    if (SUCCEEDED(hr)) {
        hr = clone->indexBuffer_->Lock(0, 0, &toIndices, 0);
        if (SUCCEEDED(hr)) {
            bool from32 = (options_ & D3DXMESH_32BIT) != 0, to32 = (Options & D3DXMESH_32BIT) != 0;
            DWORD count = faceCount_ * 3;
            if (from32 == to32) {
                memcpy(toIndices, fromIndices, count * (from32 ? 4 : 2));
            } else if (from32) {
                const DWORD* wide = static_cast<const DWORD*>(fromIndices);
                WORD* narrow = static_cast<WORD*>(toIndices);
                for (DWORD i = 0; i < count; ++i) narrow[i] = (WORD)wide[i];
            } else {
                const WORD* narrow = static_cast<const WORD*>(fromIndices);
                DWORD* wide = static_cast<DWORD*>(toIndices);
                for (DWORD i = 0; i < count; ++i) wide[i] = narrow[i];
            }
            clone->indexBuffer_->Unlock();
        }
        indexBuffer_->Unlock();
    }
    if (FAILED(hr)) {
        clone->Release();
        return hr;
    }
    *ppCloneMesh = clone;
    return S_OK;
}

}  // namespace d3dx
