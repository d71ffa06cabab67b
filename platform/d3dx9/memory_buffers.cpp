// Memory-backed IDirect3DVertexBuffer9 and IDirect3DIndexBuffer9: they lock and unlock like
// system-memory buffers and belong to no device.
#include <new>
#include <vector>

#include "memory_buffers.h"

namespace d3dx {

namespace {

template <typename Interface, typename Desc>
class MemoryBuffer final : public Interface {
public:
    MemoryBuffer(UINT length, const Desc& desc, REFIID iid) : bytes_(length, 0), desc_(desc), iid_(iid) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == iid_) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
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
    ULONG references_ = 1;
    DWORD priority_ = 0;
    UINT locks_ = 0;
};

}  // namespace

HRESULT createMemoryVertexBuffer(UINT length, DWORD usage, DWORD fvf, IDirect3DVertexBuffer9** out) {
    D3DVERTEXBUFFER_DESC desc = {};
    desc.Format = D3DFMT_VERTEXDATA;
    desc.Type = D3DRTYPE_VERTEXBUFFER;
    desc.Usage = usage;
    desc.Pool = D3DPOOL_SYSTEMMEM;
    desc.Size = length;
    desc.FVF = fvf;
    *out = new (std::nothrow) MemoryBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>(length, desc,
                                                                                          IID_IDirect3DVertexBuffer9);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT createMemoryIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, IDirect3DIndexBuffer9** out) {
    D3DINDEXBUFFER_DESC desc = {};
    desc.Format = format;
    desc.Type = D3DRTYPE_INDEXBUFFER;
    desc.Usage = usage;
    desc.Pool = D3DPOOL_SYSTEMMEM;
    desc.Size = length;
    *out = new (std::nothrow) MemoryBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>(length, desc,
                                                                                        IID_IDirect3DIndexBuffer9);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace d3dx
