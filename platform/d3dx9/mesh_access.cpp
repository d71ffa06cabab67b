// Access to mesh data through the public interfaces, and buffer creation by mesh options.
#include <string.h>

#include "d3d9/buffer.h"
#include "mesh_access.h"
#include "memory_buffers.h"

namespace d3dx {

HRESULT readIndices(ID3DXBaseMesh* mesh, std::vector<uint32_t>* indices) {
    DWORD count = mesh->GetNumFaces() * 3;
    IndexLock lock(mesh);
    if (FAILED(lock.result())) return lock.result();
    indices->resize(count);
    if (mesh->GetOptions() & D3DXMESH_32BIT) {
        memcpy(indices->data(), lock.data(), count * sizeof(uint32_t));
    } else {
        const WORD* narrow = static_cast<const WORD*>(lock.data());
        for (DWORD i = 0; i < count; ++i) (*indices)[i] = narrow[i];
    }
    return S_OK;
}

HRESULT readAttributes(ID3DXBaseMesh* mesh, std::vector<uint32_t>* attributes) {
    attributes->assign(mesh->GetNumFaces(), 0);
    ID3DXMesh* full = nullptr;
    if (FAILED(mesh->QueryInterface(IID_ID3DXMesh, reinterpret_cast<void**>(&full)))) return S_OK;
    DWORD* data = nullptr;
    HRESULT hr = full->LockAttributeBuffer(D3DLOCK_READONLY, &data);
    if (SUCCEEDED(hr)) {
        if (!attributes->empty()) memcpy(attributes->data(), data, attributes->size() * sizeof(DWORD));
        full->UnlockAttributeBuffer();
    }
    full->Release();
    return hr;
}

VertexLock::VertexLock(ID3DXBaseMesh* mesh, DWORD flags) : mesh_(mesh) {
    void* data = nullptr;
    result_ = mesh->LockVertexBuffer(flags, &data);
    data_ = static_cast<BYTE*>(data);
}

VertexLock::~VertexLock() {
    if (SUCCEEDED(result_)) mesh_->UnlockVertexBuffer();
}

IndexLock::IndexLock(ID3DXBaseMesh* mesh) : mesh_(mesh), result_(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data_)) {}

IndexLock::~IndexLock() {
    if (SUCCEEDED(result_)) mesh_->UnlockIndexBuffer();
}

namespace {

// The D3DXMESH_* options of one kind of buffer.
struct BufferOptions {
    DWORD systemMemory, managed, writeOnly, dynamic, softwareProcessing;
};
const BufferOptions kVertexOptions = {D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED, D3DXMESH_VB_WRITEONLY,
                                      D3DXMESH_VB_DYNAMIC, D3DXMESH_VB_SOFTWAREPROCESSING};
const BufferOptions kIndexOptions = {D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED, D3DXMESH_IB_WRITEONLY,
                                     D3DXMESH_IB_DYNAMIC, D3DXMESH_IB_SOFTWAREPROCESSING};

D3DPOOL poolOf(DWORD options, const BufferOptions& kind) {
    if (options & kind.systemMemory) return D3DPOOL_SYSTEMMEM;
    if (options & kind.managed) return D3DPOOL_MANAGED;
    return D3DPOOL_DEFAULT;
}

DWORD usageOf(DWORD options, const BufferOptions& kind) {
    DWORD usage = 0;
    if (options & D3DXMESH_DONOTCLIP) usage |= D3DUSAGE_DONOTCLIP;
    if (options & D3DXMESH_POINTS) usage |= D3DUSAGE_POINTS;
    if (options & D3DXMESH_RTPATCHES) usage |= D3DUSAGE_RTPATCHES;
    if (options & kind.writeOnly) usage |= D3DUSAGE_WRITEONLY;
    if (options & kind.dynamic) usage |= D3DUSAGE_DYNAMIC;
    if (options & kind.softwareProcessing) usage |= D3DUSAGE_SOFTWAREPROCESSING;
    return usage;
}

// A buffer the device made, zero-filled; released again when that fails. The layer's own
// buffers start zero: clearing a large one again would only write its memory twice.
template <typename LayerBuffer, typename Buffer>
HRESULT zeroFilled(HRESULT created, UINT length, Buffer** out) {
    HRESULT hr = created;
    if (SUCCEEDED(hr) && dynamic_cast<LayerBuffer*>(*out)) return hr;
    void* data = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = (*out)->Lock(0, 0, &data, 0))) {
        memset(data, 0, length);
        hr = (*out)->Unlock();
    }
    if (FAILED(hr) && *out) {
        (*out)->Release();
        *out = nullptr;
    }
    return hr;
}

}  // namespace

HRESULT createVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD options, DWORD fvf,
                           IDirect3DVertexBuffer9** out) {
    *out = nullptr;
    DWORD usage = usageOf(options, kVertexOptions);
    if (!device) return createMemoryVertexBuffer(length, usage, fvf, out);
    return zeroFilled<plat::d3d9::VertexBuffer>(
        device->CreateVertexBuffer(length, usage, fvf, poolOf(options, kVertexOptions), out, nullptr), length, out);
}

HRESULT createIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD options, bool use32Bit,
                          IDirect3DIndexBuffer9** out) {
    *out = nullptr;
    DWORD usage = usageOf(options, kIndexOptions);
    D3DFORMAT format = use32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
    if (!device) return createMemoryIndexBuffer(length, usage, format, out);
    return zeroFilled<plat::d3d9::IndexBuffer>(
        device->CreateIndexBuffer(length, usage, format, poolOf(options, kIndexOptions), out, nullptr), length, out);
}

}  // namespace d3dx
