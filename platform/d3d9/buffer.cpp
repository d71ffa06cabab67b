#include "d3d9/buffer.h"

#include <algorithm>

#include "d3d9/device.h"
#include "kernel/process_heap.h"

namespace plat::d3d9 {

uint32_t largestIndexIn(const BYTE* indices, UINT indexSize, UINT first, UINT count) {
    uint32_t largest = 0;
    if (indexSize == 4) {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(indices) + first;
        for (UINT i = 0; i < count; ++i) largest = std::max(largest, p[i]);
    } else {
        const uint16_t* p = reinterpret_cast<const uint16_t*>(indices) + first;
        for (UINT i = 0; i < count; ++i) largest = std::max<uint32_t>(largest, p[i]);
    }
    return largest;
}

uint64_t BufferStorage::newContentsStamp() {
    static uint64_t last = 0;
    return ++last;
}

BufferStorage::~BufferStorage() {
    if (!glBuffer_) return;
    glDeleteBuffers(1, &glBuffer_);
    // GL's copy of the bytes lives in the same heap.
    if (!inPlace_) kernel::noteLargeBlockFreed(bytes_.size());
}

HRESULT BufferStorage::lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (!data) return D3DERR_INVALIDCALL;
    if (offset > bytes_.size() || (size && size > bytes_.size() - offset)) {
        *data = nullptr;
        return D3DERR_INVALIDCALL;
    }
    *data = bytes_.data() + offset;
    ++lockCount_;
    // Drawing from a locked buffer uses what has been written so far.
    if (!(flags & D3DLOCK_READONLY)) {
        dirty_ = true;
        largestIndexKnown_ = false;
        stamp_ = newContentsStamp();
    }
    return D3D_OK;
}

HRESULT BufferStorage::unlock() {
    if (lockCount_ == 0) return D3DERR_INVALIDCALL;
    --lockCount_;
    return D3D_OK;
}

uint32_t BufferStorage::largestIndex(UINT indexSize) {
    if (largestIndexKnown_) return largestIndex_;
    uint32_t largest = largestIndexIn(bytes_.data(), indexSize, 0, static_cast<UINT>(bytes_.size() / indexSize));
    // A locked buffer may still be written.
    if (lockCount_ == 0) {
        largestIndex_ = largest;
        largestIndexKnown_ = true;
    }
    return largest;
}

bool BufferStorage::shareWithGl() {
    while (glGetError() != GL_NO_ERROR) {
    }
    // The extension's target takes BufferData alone: no direct-state call names it.
    glGenBuffers(1, &glBuffer_);
    glBindBuffer(GL_EXTERNAL_VIRTUAL_MEMORY_BUFFER_AMD, glBuffer_);
    glBufferData(GL_EXTERNAL_VIRTUAL_MEMORY_BUFFER_AMD, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_EXTERNAL_VIRTUAL_MEMORY_BUFFER_AMD, 0);
    if (glGetError() == GL_NO_ERROR) return true;
    glDeleteBuffers(1, &glBuffer_);
    glBuffer_ = 0;
    return false;
}

GLuint BufferStorage::prepareForDrawing(bool inPlace, uint64_t draw) {
    lastDraw_ = draw;
    if (inPlace_) return glBuffer_;
    if (!glBuffer_ && inPlace && bytes_.pageAligned() && shareWithGl()) {
        inPlace_ = true;
        dirty_ = false;
        return glBuffer_;
    }
    if (!glBuffer_) {
        glCreateBuffers(1, &glBuffer_);
        glNamedBufferData(glBuffer_, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(), GL_DYNAMIC_DRAW);
        kernel::noteLargeBlockTaken(bytes_.size());
        dirty_ = lockCount_ > 0;
        return glBuffer_;
    }
    if (dirty_) {
        glNamedBufferSubData(glBuffer_, 0, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data());
        // A locked buffer may still be written: upload again at the next draw.
        dirty_ = lockCount_ > 0;
    }
    return glBuffer_;
}

VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Resource(device, device, pool), storage_(length), usage_(usage), fvf_(fvf) {}

VertexBuffer::~VertexBuffer() {
    owner()->settleDrawsReading(storage_, 0);
    owner()->releaseGlBuffer(storage_.glBuffer());
}

bool VertexBuffer::implements(REFIID riid) const {
    return riid == IID_IDirect3DVertexBuffer9 || riid == IID_IDirect3DResource9;
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    owner()->settleDrawsReading(storage_, flags);
    return storage_.lock(offset, size, data, flags);
}

HRESULT VertexBuffer::Unlock() { return storage_.unlock(); }

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_VERTEXDATA;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = usage_;
    desc->Pool = pool();
    desc->Size = storage_.size();
    desc->FVF = fvf_;
    return D3D_OK;
}

IndexBuffer::IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(device, device, pool), storage_(length), usage_(usage), format_(format) {}

IndexBuffer::~IndexBuffer() {
    owner()->settleDrawsReading(storage_, 0);
    owner()->releaseGlBuffer(storage_.glBuffer());
}

bool IndexBuffer::implements(REFIID riid) const {
    return riid == IID_IDirect3DIndexBuffer9 || riid == IID_IDirect3DResource9;
}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    owner()->settleDrawsReading(storage_, flags);
    return storage_.lock(offset, size, data, flags);
}

HRESULT IndexBuffer::Unlock() { return storage_.unlock(); }

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = format_;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = usage_;
    desc->Pool = pool();
    desc->Size = storage_.size();
    return D3D_OK;
}

}  // namespace plat::d3d9
