// ID3DXMesh: creation, reference counting, buffers, attributes and drawing.
#include <new>
#include <string.h>
#include <utility>

#include "mesh.h"
#include "mesh_access.h"
#include "vertex_format.h"

namespace d3dx {

std::shared_ptr<const Mesh::Layout> Mesh::copyLayout(const D3DVERTEXELEMENT9* declaration, UINT length) {
    try {
        auto layout = std::make_shared<Layout>();
        memcpy(layout->elements, declaration, (length + 1) * sizeof(D3DVERTEXELEMENT9));
        return layout;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HRESULT Mesh::create(DWORD faceCount, DWORD vertexCount, DWORD options, const D3DVERTEXELEMENT9* declaration,
                     IDirect3DDevice9* device, Mesh** out) {
    *out = nullptr;
    if (!declaration) return D3DERR_INVALIDCALL;
    UINT length = D3DXGetDeclLength(declaration);
    if (length >= MAX_FVF_DECL_SIZE) return D3DERR_INVALIDCALL;
    std::shared_ptr<const Layout> layout = copyLayout(declaration, length);
    if (!layout) return E_OUTOFMEMORY;
    return createInLayout(faceCount, vertexCount, options, std::move(layout), nullptr, device, out);
}

// Copies and sorted copies keep their source's layout, whose FVF is known already.
HRESULT Mesh::createSameLayout(DWORD faceCount, DWORD vertexCount, DWORD options, IDirect3DDevice9* device,
                               Mesh** out) const {
    return createInLayout(faceCount, vertexCount, options, layout_, &fvf_, device, out);
}

HRESULT Mesh::createInLayout(DWORD faceCount, DWORD vertexCount, DWORD options, std::shared_ptr<const Layout> layout,
                             const DWORD* knownFvf, IDirect3DDevice9* device, Mesh** out) {
    *out = nullptr;
    if (faceCount == 0 || vertexCount == 0) return D3DERR_INVALIDCALL;
    bool use32Bit = (options & D3DXMESH_32BIT) != 0;
    // 16-bit indices reach vertex 65534 at most (0xFFFF marks an unused face)
    if (!use32Bit && vertexCount > 0xFFFF) return D3DERR_INVALIDCALL;
    const D3DVERTEXELEMENT9* declaration = layout->elements;
    if (!findPosition(declaration)) return D3DERR_INVALIDCALL;
    DWORD vertexSize = D3DXGetDeclVertexSize(declaration, 0);
    uint64_t vertexBytes = (uint64_t)vertexCount * vertexSize;
    uint64_t indexBytes = (uint64_t)faceCount * 3 * (use32Bit ? 4 : 2);
    if (vertexSize == 0 || vertexBytes > 0x7FFFFFFF || indexBytes > 0x7FFFFFFF) return D3DERR_INVALIDCALL;

    Mesh* mesh = new (std::nothrow) Mesh();
    if (!mesh) return E_OUTOFMEMORY;
    mesh->options_ = options;
    mesh->layout_ = std::move(layout);
    if (knownFvf) mesh->fvf_ = *knownFvf;
    else if (FAILED(D3DXFVFFromDeclarator(declaration, &mesh->fvf_))) mesh->fvf_ = 0;
    mesh->vertexSize_ = vertexSize;
    mesh->faceCount_ = faceCount;
    mesh->vertexCount_ = vertexCount;
    mesh->device_ = device;
    if (device) device->AddRef();
    HRESULT hr = createVertexBuffer(device, (UINT)vertexBytes, options, mesh->fvf_, &mesh->vertexBuffer_);
    if (SUCCEEDED(hr)) hr = createIndexBuffer(device, (UINT)indexBytes, options, use32Bit, &mesh->indexBuffer_);
    if (SUCCEEDED(hr)) {
        try {
            mesh->attributes_.assign(faceCount, 0);
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
        }
    }
    if (FAILED(hr)) {
        mesh->Release();
        return hr;
    }
    *out = mesh;
    return S_OK;
}

Mesh::~Mesh() {
    if (deviceDeclaration_) deviceDeclaration_->Release();
    if (vertexBuffer_) vertexBuffer_->Release();
    if (indexBuffer_) indexBuffer_->Release();
    if (device_) device_->Release();
}

HRESULT STDMETHODCALLTYPE Mesh::GetDeclaration(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
    if (!Declaration) return D3DERR_INVALIDCALL;
    memcpy(Declaration, declaration(), (D3DXGetDeclLength(declaration()) + 1) * sizeof(D3DVERTEXELEMENT9));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::GetDevice(LPDIRECT3DDEVICE9* ppDevice) {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    *ppDevice = device_;
    if (!device_) return D3DERR_INVALIDCALL;
    device_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) {
    if (!ppVB) return D3DERR_INVALIDCALL;
    *ppVB = vertexBuffer_;
    vertexBuffer_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) {
    if (!ppIB) return D3DERR_INVALIDCALL;
    *ppIB = indexBuffer_;
    indexBuffer_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::LockVertexBuffer(DWORD Flags, LPVOID* ppData) {
    if (!ppData) return D3DERR_INVALIDCALL;
    return vertexBuffer_->Lock(0, 0, ppData, Flags);
}

HRESULT STDMETHODCALLTYPE Mesh::UnlockVertexBuffer() { return vertexBuffer_->Unlock(); }

HRESULT STDMETHODCALLTYPE Mesh::LockIndexBuffer(DWORD Flags, LPVOID* ppData) {
    if (!ppData) return D3DERR_INVALIDCALL;
    return indexBuffer_->Lock(0, 0, ppData, Flags);
}

HRESULT STDMETHODCALLTYPE Mesh::UnlockIndexBuffer() { return indexBuffer_->Unlock(); }

// A writable lock may change the attributes, so its unlock drops the attribute table: drawing
// then goes by the attributes themselves until the next Optimize or SetAttributeTable.
HRESULT STDMETHODCALLTYPE Mesh::LockAttributeBuffer(DWORD Flags, DWORD** ppData) {
    if (!ppData) return D3DERR_INVALIDCALL;
    *ppData = attributes_.data();
    if (!(Flags & D3DLOCK_READONLY)) {
        attributesWritable_ = true;
        attributeIndex_.attributesChanged();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::UnlockAttributeBuffer() {
    if (attributesWritable_) {
        attributeTable_.clear();
        attributeIndex_.attributesChanged();
        attributeIndex_.tableChanged();
    }
    attributesWritable_ = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) {
    if (pAttribTable && !attributeTable_.empty())
        memcpy(pAttribTable, attributeTable_.data(), attributeTable_.size() * sizeof(D3DXATTRIBUTERANGE));
    if (pAttribTableSize) *pAttribTableSize = (DWORD)attributeTable_.size();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::SetAttributeTable(const D3DXATTRIBUTERANGE* pAttribTable, DWORD cAttribTableSize) {
    if (!pAttribTable && cAttribTableSize > 0) return D3DERR_INVALIDCALL;
    for (DWORD i = 0; i < cAttribTableSize; ++i) {
        const D3DXATTRIBUTERANGE& r = pAttribTable[i];
        if ((uint64_t)r.FaceStart + r.FaceCount > faceCount_ || (uint64_t)r.VertexStart + r.VertexCount > vertexCount_)
            return D3DERR_INVALIDCALL;
    }
    attributeTable_.assign(pAttribTable, pAttribTable + cAttribTableSize);
    attributeIndex_.tableChanged();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::UpdateSemantics(D3DVERTEXELEMENT9 Declaration[MAX_FVF_DECL_SIZE]) {
    if (!Declaration) return D3DERR_INVALIDCALL;
    UINT length = D3DXGetDeclLength(Declaration);
    if (length >= MAX_FVF_DECL_SIZE || D3DXGetDeclVertexSize(Declaration, 0) != vertexSize_) return D3DERR_INVALIDCALL;
    std::shared_ptr<const Layout> layout = copyLayout(Declaration, length);
    if (!layout) return E_OUTOFMEMORY;
    layout_ = std::move(layout);
    if (FAILED(D3DXFVFFromDeclarator(declaration(), &fvf_))) fvf_ = 0;
    if (deviceDeclaration_) {
        deviceDeclaration_->Release();
        deviceDeclaration_ = nullptr;
    }
    return S_OK;
}

// One indexed list draw per attribute-table entry of the subset, or per run of its faces when
// the mesh has no table.
HRESULT STDMETHODCALLTYPE Mesh::DrawSubset(DWORD AttribId) {
    if (!device_) return D3DERR_INVALIDCALL;
    HRESULT hr;
    if (fvf_) {
        hr = device_->SetFVF(fvf_);
    } else {
        if (!deviceDeclaration_) {
            hr = device_->CreateVertexDeclaration(declaration(), &deviceDeclaration_);
            if (FAILED(hr)) return hr;
        }
        hr = device_->SetVertexDeclaration(deviceDeclaration_);
    }
    if (FAILED(hr)) return hr;
    if (FAILED(hr = device_->SetStreamSource(0, vertexBuffer_, 0, vertexSize_))) return hr;
    if (FAILED(hr = device_->SetIndices(indexBuffer_))) return hr;
    if (!attributeTable_.empty()) {
        const uint32_t *entry = nullptr, *end = nullptr;
        attributeIndex_.tableEntriesOf(attributeTable_, AttribId, &entry, &end);
        for (; entry != end; ++entry) {
            const D3DXATTRIBUTERANGE& r = attributeTable_[*entry];
            if (r.FaceCount == 0) continue;
            hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, r.VertexStart, r.VertexCount, r.FaceStart * 3,
                                               r.FaceCount);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }
    const AttributeIndex::Run *run = nullptr, *end = nullptr;
    attributeIndex_.runsOf(attributes_, AttribId, &run, &end);
    for (; run != end; ++run) {
        hr = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount_, run->firstFace * 3, run->faceCount);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

void Mesh::adopt(Mesh& other) {
    std::swap(device_, other.device_);
    std::swap(options_, other.options_);
    std::swap(fvf_, other.fvf_);
    std::swap(layout_, other.layout_);
    std::swap(vertexSize_, other.vertexSize_);
    std::swap(faceCount_, other.faceCount_);
    std::swap(vertexCount_, other.vertexCount_);
    std::swap(vertexBuffer_, other.vertexBuffer_);
    std::swap(indexBuffer_, other.indexBuffer_);
    std::swap(deviceDeclaration_, other.deviceDeclaration_);
    std::swap(attributes_, other.attributes_);
    std::swap(attributeTable_, other.attributeTable_);
    for (Mesh* changed : {this, &other}) {
        changed->attributeIndex_.attributesChanged();
        changed->attributeIndex_.tableChanged();
    }
}

HRESULT Mesh::subsetIndices(DWORD attribute, std::vector<uint32_t>* indices) {
    indices->clear();
    const AttributeIndex::Run *run = nullptr, *end = nullptr;
    attributeIndex_.runsOf(attributes_, attribute, &run, &end);
    if (run == end) return S_OK;
    // The room is had before the lock: running out of memory leaves no buffer locked.
    size_t total = 0;
    for (const AttributeIndex::Run* r = run; r != end; ++r) total += size_t(r->faceCount) * 3;
    indices->reserve(total);
    void* data = nullptr;
    HRESULT hr = indexBuffer_->Lock(0, 0, &data, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    const bool use32Bit = (options_ & D3DXMESH_32BIT) != 0;
    for (; run != end; ++run) {
        const size_t first = size_t(run->firstFace) * 3, count = size_t(run->faceCount) * 3;
        if (use32Bit) {
            const uint32_t* wide = static_cast<const uint32_t*>(data) + first;
            indices->insert(indices->end(), wide, wide + count);
        } else {
            const WORD* narrow = static_cast<const WORD*>(data) + first;
            indices->insert(indices->end(), narrow, narrow + count);
        }
    }
    indexBuffer_->Unlock();
    return S_OK;
}

}  // namespace d3dx

HRESULT WINAPI D3DXCreateMesh(DWORD NumFaces, DWORD NumVertices, DWORD Options, const D3DVERTEXELEMENT9* pDeclaration,
                              LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppMesh) {
    if (!ppMesh) return D3DERR_INVALIDCALL;
    d3dx::Mesh* mesh = nullptr;
    HRESULT hr = d3dx::Mesh::create(NumFaces, NumVertices, Options, pDeclaration, pD3DDevice, &mesh);
    *ppMesh = mesh;
    return hr;
}

HRESULT WINAPI D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                                 LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppMesh) {
    if (!ppMesh) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    HRESULT hr = D3DXDeclaratorFromFVF(FVF, declaration);
    if (FAILED(hr)) return hr;
    return D3DXCreateMesh(NumFaces, NumVertices, Options, declaration, pD3DDevice, ppMesh);
}
