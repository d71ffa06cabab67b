// ID3DXBuffer: a block of memory with a reference count.
#include <new>

#include "com_object.h"
#include "d3d9/zeroed_bytes.h"
#include "d3dx9core.h"

namespace {

class MemoryBuffer final : public d3dx::ComObject<ID3DXBuffer> {
public:
    explicit MemoryBuffer(DWORD size) : bytes_(size) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return answer(riid, object, {&IID_ID3DXBuffer});
    }
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return bytes_.size() == 0 ? nullptr : bytes_.data(); }
    DWORD STDMETHODCALLTYPE GetBufferSize() override { return (DWORD)bytes_.size(); }

private:
    plat::d3d9::ZeroedBytes bytes_;
};

}  // namespace

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer) {
    if (!ppBuffer) return D3DERR_INVALIDCALL;
    *ppBuffer = nullptr;
    try {
        *ppBuffer = new MemoryBuffer(NumBytes);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
