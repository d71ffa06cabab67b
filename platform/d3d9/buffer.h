// Vertex and index buffers: bytes in memory, readable through Lock in every pool. A buffer
// never drawn never reaches GL. At its first draw, a large buffer becomes the memory of a GL
// buffer object where GL can draw from memory in place (GL_AMD_pinned_memory): no copy is
// made or kept, and what is written is drawn without being sent again. GL then reads the
// bytes while it draws, so writing them and freeing them wait for the draws that read them
// (Device::settleDrawsReading). Other buffers are copied to a GL buffer object before a
// draw whenever they changed.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "d3d9/gl_api.h"
#include "d3d9/resource.h"
#include "d3d9/zeroed_bytes.h"

namespace plat::d3d9 {

// The storage both kinds share.
class BufferStorage {
public:
    explicit BufferStorage(UINT size) : bytes_(size) {}
    ~BufferStorage();

    HRESULT lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT unlock();
    const BYTE* bytes() const { return bytes_.data(); }
    UINT size() const { return static_cast<UINT>(bytes_.size()); }
    // The GL buffer holding the current bytes (also while the buffer is locked) for the draw
    // numbered `draw`; `inPlace` where GL may draw from the bytes themselves.
    GLuint prepareForDrawing(bool inPlace, uint64_t draw);
    // The GL buffer made by the last draw, or 0.
    GLuint glBuffer() const { return glBuffer_; }
    // Whether GL draws from the bytes themselves, and the number of the last draw that read them.
    bool drawnInPlace() const { return inPlace_; }
    uint64_t lastDraw() const { return lastDraw_; }
    // The largest of all the indices the buffer holds, remembered until it is written.
    uint32_t largestIndex(UINT indexSize);
    // Changes whenever the bytes may have changed and is never the same for two buffers,
    // so that what is worked out from them can be kept; 0 while the buffer is locked.
    uint64_t contentsStamp() const { return lockCount_ ? 0 : stamp_; }

private:
    ZeroedBytes bytes_;
    GLuint glBuffer_ = 0;
    bool inPlace_ = false;
    uint64_t lastDraw_ = 0;
    UINT lockCount_ = 0;
    bool dirty_ = true;
    bool largestIndexKnown_ = false;
    uint32_t largestIndex_ = 0;
    uint64_t stamp_ = newContentsStamp();

    static uint64_t newContentsStamp();
    // Makes glBuffer_ a GL buffer of the bytes themselves; false where GL refuses.
    bool shareWithGl();
};

// The largest of `count` indices from `first` on.
uint32_t largestIndexIn(const BYTE* indices, UINT indexSize, UINT first, UINT count);

// Index `i` of indices `indexSize` (2 or 4) bytes wide.
inline uint32_t indexAt(const BYTE* indices, UINT indexSize, UINT i) {
    if (indexSize == 4) {
        uint32_t v;
        memcpy(&v, indices + 4 * static_cast<size_t>(i), 4);
        return v;
    }
    uint16_t v;
    memcpy(&v, indices + 2 * static_cast<size_t>(i), 2);
    return v;
}

class VertexBuffer final : public Resource<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override { return D3DRTYPE_VERTEXBUFFER; }
    STDMETHOD(Lock)(UINT offset, UINT size, void** data, DWORD flags) override;
    STDMETHOD(Unlock)() override;
    STDMETHOD(GetDesc)(D3DVERTEXBUFFER_DESC* desc) override;

    BufferStorage& storage() { return storage_; }

protected:
    bool implements(REFIID riid) const override;

private:
    ~VertexBuffer() override;
    BufferStorage storage_;
    DWORD usage_;
    DWORD fvf_;
};

class IndexBuffer final : public Resource<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    STDMETHOD_(D3DRESOURCETYPE, GetType)() override { return D3DRTYPE_INDEXBUFFER; }
    STDMETHOD(Lock)(UINT offset, UINT size, void** data, DWORD flags) override;
    STDMETHOD(Unlock)() override;
    STDMETHOD(GetDesc)(D3DINDEXBUFFER_DESC* desc) override;

    BufferStorage& storage() { return storage_; }
    D3DFORMAT format() const { return format_; }

protected:
    bool implements(REFIID riid) const override;

private:
    ~IndexBuffer() override;
    BufferStorage storage_;
    DWORD usage_;
    D3DFORMAT format_;
};

}  // namespace plat::d3d9
