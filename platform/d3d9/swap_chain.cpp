#include "d3d9/swap_chain.h"

#include <algorithm>

#include "automation/frame_clock.h"
#include "d3d9/device.h"
#include "d3d9/direct3d.h"
#include "d3d9/window_output.h"
#include "kernel/process_heap.h"

namespace plat::d3d9 {

SwapChain::SwapChain(Device* device, const D3DPRESENT_PARAMETERS& parameters)
    : device_(device), parameters_(parameters) {
    createBuffers();
}

SwapChain::~SwapChain() {
    for (Surface* buffer : backBuffers_) buffer->destroyContained();
}

void SwapChain::createBuffers() {
    Surface::Description description;
    description.storage = Surface::Storage::ColourTarget;
    description.format = parameters_.BackBufferFormat;
    description.pool = D3DPOOL_DEFAULT;
    description.usage = D3DUSAGE_RENDERTARGET;
    description.width = parameters_.BackBufferWidth;
    description.height = parameters_.BackBufferHeight;
    description.lockable = (parameters_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
    for (UINT i = backBuffers_.size(); i < std::max(1u, parameters_.BackBufferCount); ++i)
        backBuffers_.push_back(Surface::createDeviceOwned(device_, description));
}

void SwapChain::reset(const D3DPRESENT_PARAMETERS& parameters) {
    parameters_ = parameters;
    UINT count = std::max(1u, parameters_.BackBufferCount);
    while (backBuffers_.size() > count) {
        backBuffers_.back()->destroyContained();
        backBuffers_.pop_back();
    }
    for (Surface* buffer : backBuffers_)
        buffer->reallocate(parameters_.BackBufferWidth, parameters_.BackBufferHeight, parameters_.BackBufferFormat);
    createBuffers();
}

HRESULT SwapChain::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DSwapChain9) {
        AddRef();
        *object = static_cast<IDirect3DSwapChain9*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG SwapChain::AddRef() { return device_->AddRef(); }
ULONG SwapChain::Release() { return device_->Release(); }

HRESULT SwapChain::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                           const RGNDATA* dirtyRegion, DWORD flags) {
    switch (device_->cooperation()) {
    case Cooperation::Lost:
    case Cooperation::NotReset: return D3DERR_DEVICELOST;
    default: break;
    }
    Surface* buffer = backBuffers_[0];
    if (!buffer->readPixels(&front_)) return D3DERR_INVALIDCALL;
    frontWidth_ = buffer->width();
    frontHeight_ = buffer->height();
    RECT source = {0, 0, static_cast<LONG>(frontWidth_), static_cast<LONG>(frontHeight_)};
    if (sourceRect) {
        source.left = std::max(0L, static_cast<long>(sourceRect->left));
        source.top = std::max(0L, static_cast<long>(sourceRect->top));
        source.right = std::min(static_cast<long>(frontWidth_), static_cast<long>(sourceRect->right));
        source.bottom = std::min(static_cast<long>(frontHeight_), static_cast<long>(sourceRect->bottom));
        if (source.left >= source.right || source.top >= source.bottom) return D3DERR_INVALIDCALL;
    }
    copyToWindow(device_->presentationWindow(destWindowOverride), front_, frontWidth_, frontHeight_, source, destRect);
    automation::noteFrameShown();
    // The frame is out: memory the scene no longer holds can go back now.
    kernel::settleHeap();
    return D3D_OK;
}

HRESULT SwapChain::GetFrontBufferData(IDirect3DSurface9* destination) {
    Surface* target = static_cast<Surface*>(destination);
    if (!target || target->storage() != Surface::Storage::Memory || target->format().format != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels(static_cast<size_t>(target->width()) * target->height(), 0xFF000000u);
    for (UINT y = 0; y < std::min(target->height(), frontHeight_); ++y)
        for (UINT x = 0; x < std::min(target->width(), frontWidth_); ++x)
            pixels[static_cast<size_t>(y) * target->width() + x] = front_[static_cast<size_t>(y) * frontWidth_ + x] | 0xFF000000u;
    return target->writePixels(pixels) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT SwapChain::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** backBuffer) {
    if (!backBuffer) return D3DERR_INVALIDCALL;
    *backBuffer = nullptr;
    if (index >= backBuffers_.size() || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    backBuffers_[index]->AddRef();
    *backBuffer = backBuffers_[index];
    return D3D_OK;
}

HRESULT SwapChain::GetRasterStatus(D3DRASTER_STATUS* status) {
    if (!status) return D3DERR_INVALIDCALL;
    status->InVBlank = TRUE;
    status->ScanLine = 0;
    return D3D_OK;
}

HRESULT SwapChain::GetDisplayMode(D3DDISPLAYMODE* mode) { return device_->GetDisplayMode(0, mode); }

HRESULT SwapChain::GetDevice(IDirect3DDevice9** device) { return device_->QueryInterface(IID_IDirect3DDevice9, reinterpret_cast<void**>(device)); }

HRESULT SwapChain::GetPresentParameters(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    *parameters = parameters_;
    return D3D_OK;
}

}  // namespace plat::d3d9
