// IDirect3DSwapChain9: the device's implicit swap chain. Its back buffers live
// off-screen; Present copies back buffer 0 into the device window's client area.
#pragma once
#include <vector>

#include "d3d9/surface.h"

namespace plat::d3d9 {

class Device;

class SwapChain final : public IDirect3DSwapChain9 {
public:
    SwapChain(Device* device, const D3DPRESENT_PARAMETERS& parameters);
    ~SwapChain();

    // References count on the device.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    STDMETHOD(Present)(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                       const RGNDATA* dirtyRegion, DWORD flags) override;
    STDMETHOD(GetFrontBufferData)(IDirect3DSurface9* destination) override;
    STDMETHOD(GetBackBuffer)(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** backBuffer) override;
    STDMETHOD(GetRasterStatus)(D3DRASTER_STATUS* status) override;
    STDMETHOD(GetDisplayMode)(D3DDISPLAYMODE* mode) override;
    STDMETHOD(GetDevice)(IDirect3DDevice9** device) override;
    STDMETHOD(GetPresentParameters)(D3DPRESENT_PARAMETERS* parameters) override;

    Surface* backBuffer(UINT index) const { return backBuffers_[index]; }
    const D3DPRESENT_PARAMETERS& parameters() const { return parameters_; }
    // New size, format and count of buffers (Reset); the surfaces stay the same objects.
    void reset(const D3DPRESENT_PARAMETERS& parameters);

private:
    void createBuffers();

    Device* device_;
    D3DPRESENT_PARAMETERS parameters_;
    std::vector<Surface*> backBuffers_;
    std::vector<uint32_t> front_;  // the last presented frame, 0xAARRGGBB
    UINT frontWidth_ = 0;
    UINT frontHeight_ = 0;
};

}  // namespace plat::d3d9
