// D3DXCreateSphere and D3DXCreateBox: position-and-normal meshes with 16-bit indices in the
// managed pool, every face clockwise seen from outside.
#include <math.h>
#include <string.h>
#include <vector>

#include "d3dx9shape.h"

namespace {

struct ShapeVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
};

class ShapeBuilder {
public:
    void vertex(const D3DXVECTOR3& position, const D3DXVECTOR3& normal) { vertices_.push_back({position, normal}); }

    // The face turned so that its front looks along the outward direction.
    void face(WORD a, WORD b, WORD c, const D3DXVECTOR3& outward) {
        D3DXVECTOR3 e1 = vertices_[b].position - vertices_[a].position;
        D3DXVECTOR3 e2 = vertices_[c].position - vertices_[a].position, n;
        D3DXVec3Cross(&n, &e1, &e2);
        if (D3DXVec3Dot(&n, &outward) < 0) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }

    WORD count() const { return (WORD)vertices_.size(); }
    const D3DXVECTOR3& position(WORD v) const { return vertices_[v].position; }

    HRESULT build(IDirect3DDevice9* device, LPD3DXMESH* ppMesh, LPD3DXBUFFER* ppAdjacency) {
        *ppMesh = nullptr;
        if (ppAdjacency) *ppAdjacency = nullptr;
        LPD3DXMESH mesh = nullptr;
        DWORD faces = (DWORD)(indices_.size() / 3);
        HRESULT hr = D3DXCreateMeshFVF(faces, (DWORD)vertices_.size(), D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL,
                                       device, &mesh);
        if (FAILED(hr)) return hr;
        void* data = nullptr;
        if (SUCCEEDED(hr = mesh->LockVertexBuffer(0, &data))) {
            memcpy(data, vertices_.data(), vertices_.size() * sizeof(ShapeVertex));
            mesh->UnlockVertexBuffer();
        }
        if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh->LockIndexBuffer(0, &data))) {
            memcpy(data, indices_.data(), indices_.size() * sizeof(WORD));
            mesh->UnlockIndexBuffer();
        }
        if (SUCCEEDED(hr) && ppAdjacency && SUCCEEDED(hr = D3DXCreateBuffer(faces * 3 * sizeof(DWORD), ppAdjacency))) {
            hr = mesh->GenerateAdjacency(0.0f, static_cast<DWORD*>((*ppAdjacency)->GetBufferPointer()));
            if (FAILED(hr)) {
                (*ppAdjacency)->Release();
                *ppAdjacency = nullptr;
            }
        }
        if (FAILED(hr)) {
            mesh->Release();
            return hr;
        }
        *ppMesh = mesh;
        return S_OK;
    }

private:
    std::vector<ShapeVertex> vertices_;
    std::vector<WORD> indices_;
};

}  // namespace

HRESULT WINAPI D3DXCreateSphere(LPDIRECT3DDEVICE9 pDevice, FLOAT Radius, UINT Slices, UINT Stacks, LPD3DXMESH* ppMesh,
                                LPD3DXBUFFER* ppAdjacency) {
    if (!ppMesh || Radius < 0.0f || Slices < 2 || Stacks < 2) return D3DERR_INVALIDCALL;
    if ((uint64_t)Slices * (Stacks - 1) + 2 > 0xFFFF) return D3DERR_INVALIDCALL;
    ShapeBuilder b;
    b.vertex(D3DXVECTOR3(0, 0, Radius), D3DXVECTOR3(0, 0, 1));
    for (UINT i = 1; i < Stacks; ++i) {
        float phi = D3DX_PI * i / Stacks;
        for (UINT j = 0; j < Slices; ++j) {
            float theta = 2 * D3DX_PI * j / Slices;
            D3DXVECTOR3 n(sinf(phi) * cosf(theta), sinf(phi) * sinf(theta), cosf(phi));
            b.vertex(n * Radius, n);
        }
    }
    b.vertex(D3DXVECTOR3(0, 0, -Radius), D3DXVECTOR3(0, 0, -1));
    WORD bottom = b.count() - 1;
    auto ring = [&](UINT stack, UINT slice) { return (WORD)(1 + (stack - 1) * Slices + slice % Slices); };
    auto outward = [&](WORD a, WORD c, WORD d) { return b.position(a) + b.position(c) + b.position(d); };
    for (UINT j = 0; j < Slices; ++j) b.face(0, ring(1, j), ring(1, j + 1), outward(0, ring(1, j), ring(1, j + 1)));
    for (UINT i = 1; i + 1 < Stacks; ++i)
        for (UINT j = 0; j < Slices; ++j) {
            WORD a = ring(i, j), c = ring(i, j + 1), d = ring(i + 1, j), e = ring(i + 1, j + 1);
            b.face(a, d, c, outward(a, d, c));
            b.face(c, d, e, outward(c, d, e));
        }
    for (UINT j = 0; j < Slices; ++j)
        b.face(bottom, ring(Stacks - 1, j + 1), ring(Stacks - 1, j),
               outward(bottom, ring(Stacks - 1, j + 1), ring(Stacks - 1, j)));
    return b.build(pDevice, ppMesh, ppAdjacency);
}

HRESULT WINAPI D3DXCreateBox(LPDIRECT3DDEVICE9 pDevice, FLOAT Width, FLOAT Height, FLOAT Depth, LPD3DXMESH* ppMesh,
                             LPD3DXBUFFER* ppAdjacency) {
    if (!ppMesh || Width < 0.0f || Height < 0.0f || Depth < 0.0f) return D3DERR_INVALIDCALL;
    D3DXVECTOR3 half(Width / 2, Height / 2, Depth / 2);
    const D3DXVECTOR3 axes[3] = {D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)};
    ShapeBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            D3DXVECTOR3 n = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            WORD first = b.count();
            for (float su : {-1.0f, 1.0f})
                for (float sv : {-1.0f, 1.0f}) {
                    D3DXVECTOR3 corner = n + u * su + v * sv;
                    b.vertex(D3DXVECTOR3(corner.x * half.x, corner.y * half.y, corner.z * half.z), n);
                }
            b.face(first, (WORD)(first + 1), (WORD)(first + 3), n);
            b.face(first, (WORD)(first + 3), (WORD)(first + 2), n);
        }
    }
    return b.build(pDevice, ppMesh, ppAdjacency);
}
