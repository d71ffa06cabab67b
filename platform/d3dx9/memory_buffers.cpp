// Memory-backed IDirect3DVertexBuffer9 and IDirect3DIndexBuffer9: they lock and unlock like
// system-memory buffers and belong to no device.
#include <new>
#include <vector>

#include "com_object.h"
#include "memory_buffers.h"

namespace d3dx {

namespace {

template <typename Interface, typename Desc>
class MemoryBuffer final : public ComObject<Interface> {
public:
    MemoryBuffer(UINT length, const Desc& desc, REFIID iid) : bytes_(length, 0), desc_(desc), iid_(iid) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return this->answer(riid, object, {&IID_IDirect3DResource9, &iid_});
    }

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override {
        if (device) *device = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_NOTFOUND; }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return D3DERR_NOTFOUND; }
    DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override {
        DWORD old = priority_;
        priority_ = priority;
        return old;
    }
    DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
    void STDMETHODCALLTYPE PreLoad() override {}
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return desc_.Type; }

    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD) override {
        if (!data) return D3DERR_INVALIDCALL;
        if (offset > bytes_.size() || (size != 0 && size > bytes_.size() - offset)) {
            *data = nullptr;
            return D3DERR_INVALIDCALL;
        }
        *data = bytes_.data() + offset;
        ++locks_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override {
        if (locks_ == 0) return D3DERR_INVALIDCALL;
        --locks_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDesc(Desc* desc) override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = desc_;
        return S_OK;
    }

private:
    std::vector<BYTE> bytes_;
    Desc desc_;
    IID iid_;
    DWORD priority_ = 0;
    UINT locks_ = 0;
};

}  // namespace

namespace {

template <typename Interface, typename Desc>
HRESULT createBuffer(UINT length, const Desc& desc, REFIID iid, Interface** out) {
    *out = new (std::nothrow) MemoryBuffer<Interface, Desc>(length, desc, iid);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT createMemoryVertexBuffer(UINT length, DWORD usage, DWORD fvf, IDirect3DVertexBuffer9** out) {
    D3DVERTEXBUFFER_DESC desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, D3DPOOL_SYSTEMMEM, length, fvf};
    return createBuffer(length, desc, IID_IDirect3DVertexBuffer9, out);
}

HRESULT createMemoryIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, IDirect3DIndexBuffer9** out) {
    D3DINDEXBUFFER_DESC desc = {format, D3DRTYPE_INDEXBUFFER, usage, D3DPOOL_SYSTEMMEM, length};
    return createBuffer(length, desc, IID_IDirect3DIndexBuffer9, out);
}

}  // namespace d3dx
