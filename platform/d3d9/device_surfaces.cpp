#include <algorithm>

#include "d3d9/device.h"

namespace plat::d3d9 {

namespace {

Surface* surfaceOf(IDirect3DSurface9* surface) { return static_cast<Surface*>(surface); }

RECT wholeSurface(const Surface& surface) {
    return RECT{0, 0, static_cast<LONG>(surface.width()), static_cast<LONG>(surface.height())};
}

bool insideSurface(const RECT& rect, const Surface& surface) {
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           rect.right <= static_cast<LONG>(surface.width()) && rect.bottom <= static_cast<LONG>(surface.height());
}

// Copies `from` of one pixel array onto `to` of another, stretching with point sampling.
void stretchPixels(const std::vector<uint32_t>& source, UINT sourceWidth, const RECT& from,
                   std::vector<uint32_t>* destination, UINT destinationWidth, const RECT& to) {
    LONG fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    LONG toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    for (LONG y = 0; y < toHeight; ++y) {
        LONG sy = from.top + static_cast<LONG>((static_cast<int64_t>(y) * 2 + 1) * fromHeight / (2 * toHeight));
        for (LONG x = 0; x < toWidth; ++x) {
            LONG sx = from.left + static_cast<LONG>((static_cast<int64_t>(x) * 2 + 1) * fromWidth / (2 * toWidth));
            (*destination)[static_cast<size_t>(to.top + y) * destinationWidth + to.left + x] =
                source[static_cast<size_t>(sy) * sourceWidth + sx];
        }
    }
}

// Copies an area of one surface onto an area of another, both checked to lie inside.
HRESULT copyArea(const Surface& from, const RECT& area, Surface* to, const RECT& target) {
    if (!insideSurface(area, from) || !insideSurface(target, *to)) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> sourcePixels, targetPixels;
    from.readPixels(&sourcePixels);
    to->readPixels(&targetPixels);
    stretchPixels(sourcePixels, from.width(), area, &targetPixels, to->width(), target);
    return to->writePixels(targetPixels) ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace

HRESULT Device::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                              const POINT* destPoint) {
    Surface* from = surfaceOf(source);
    Surface* to = surfaceOf(destination);
    if (!from || !to || from->storage() != Surface::Storage::Memory || from->description().pool != D3DPOOL_SYSTEMMEM ||
        to->description().pool != D3DPOOL_DEFAULT || from->format().format != to->format().format)
        return D3DERR_INVALIDCALL;
    RECT area = sourceRect ? *sourceRect : wholeSurface(*from);
    POINT at = destPoint ? *destPoint : POINT{0, 0};
    RECT target = {at.x, at.y, at.x + area.right - area.left, at.y + area.bottom - area.top};
    return copyArea(*from, area, to, target);
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) {
    if (!source || !destination || source->GetType() != D3DRTYPE_TEXTURE || destination->GetType() != D3DRTYPE_TEXTURE)
        return D3DERR_INVALIDCALL;
    Texture* from = static_cast<Texture*>(static_cast<IDirect3DTexture9*>(source));
    Texture* to = static_cast<Texture*>(static_cast<IDirect3DTexture9*>(destination));
    if (from->pool() != D3DPOOL_SYSTEMMEM || to->pool() != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (from->levelCount() < to->levelCount() || from->level(0)->format().format != to->level(0)->format().format)
        return D3DERR_INVALIDCALL;
    // Levels are matched by size: the source may have more, larger levels.
    UINT skip = 0;
    while (skip < from->levelCount() && from->level(skip)->width() > to->level(0)->width()) ++skip;
    if (skip + to->levelCount() > from->levelCount()) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels;
    for (UINT level = 0; level < to->levelCount(); ++level) {
        Surface* a = from->level(level + skip);
        Surface* b = to->level(level);
        if (a->width() != b->width() || a->height() != b->height()) return D3DERR_INVALIDCALL;
        a->readPixels(&pixels);
        b->writePixels(pixels);
    }
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) {
    Surface* from = surfaceOf(renderTarget);
    Surface* to = surfaceOf(destination);
    if (!from || !to || from->storage() != Surface::Storage::ColourTarget ||
        to->storage() != Surface::Storage::Memory || to->description().pool != D3DPOOL_SYSTEMMEM ||
        from->width() != to->width() || from->height() != to->height() ||
        from->format().format != to->format().format)
        return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels;
    if (!from->readPixels(&pixels)) return D3DERR_INVALIDCALL;
    return to->writePixels(pixels) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* destination) {
    if (swapChain != 0) return D3DERR_INVALIDCALL;
    return swapChain_->GetFrontBufferData(destination);
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                            const RECT* destRect, D3DTEXTUREFILTERTYPE filter) {
    Surface* from = surfaceOf(source);
    Surface* to = surfaceOf(destination);
    if (!from || !to || from == to || to->storage() != Surface::Storage::ColourTarget ||
        from->storage() == Surface::Storage::DepthStencil || from->description().pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    RECT area = sourceRect ? *sourceRect : wholeSurface(*from);
    RECT target = destRect ? *destRect : wholeSurface(*to);
    return copyArea(*from, area, to, target);
}

HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
    Surface* target = surfaceOf(surface);
    if (!target || target->description().pool != D3DPOOL_DEFAULT || target->storage() == Surface::Storage::DepthStencil)
        return D3DERR_INVALIDCALL;
    RECT area = rect ? *rect : wholeSurface(*target);
    if (!insideSurface(area, *target)) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels;
    target->readPixels(&pixels);
    for (LONG y = area.top; y < area.bottom; ++y)
        std::fill_n(pixels.begin() + static_cast<size_t>(y) * target->width() + area.left, area.right - area.left,
                    color);
    return target->writePixels(pixels) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) {
    if (index >= caps_.NumSimultaneousRTs) return D3DERR_INVALIDCALL;
    Surface* surface = surfaceOf(renderTarget);
    if (!surface || surface->storage() != Surface::Storage::ColourTarget) return D3DERR_INVALIDCALL;
    stateChangedDirectly(1u << ViewportUniforms);
    renderTarget_.reset(surface);
    // Setting a render target resets the viewport to cover it.
    state_.viewport = D3DVIEWPORT9{0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
    state_.scissor = wholeSurface(*surface);
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) {
    if (!renderTarget) return D3DERR_INVALIDCALL;
    *renderTarget = nullptr;
    if (index >= caps_.NumSimultaneousRTs) return D3DERR_INVALIDCALL;
    if (!renderTarget_) return D3DERR_NOTFOUND;
    renderTarget_->AddRef();
    *renderTarget = renderTarget_.get();
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* depthStencil) {
    Surface* surface = surfaceOf(depthStencil);
    if (surface && surface->storage() != Surface::Storage::DepthStencil) return D3DERR_INVALIDCALL;
    flushDraws();
    depthStencil_.reset(surface);
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** depthStencil) {
    if (!depthStencil) return D3DERR_INVALIDCALL;
    *depthStencil = nullptr;
    if (!depthStencil_) return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    *depthStencil = depthStencil_.get();
    return D3D_OK;
}

}  // namespace plat::d3d9
