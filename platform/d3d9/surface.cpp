#include "d3d9/surface.h"

#include <algorithm>
#include <new>

#include "d3d9/device.h"
#include "d3d9/texture.h"

namespace plat::d3d9 {

Surface* Surface::createStandalone(Device* device, const Description& description) {
    return new (std::nothrow) Surface(device, nullptr, 0, false, description);
}

Surface* Surface::createTextureLevel(Device* device, Texture* texture, UINT level, const Description& description) {
    return new (std::nothrow) Surface(device, texture, level, false, description);
}

Surface* Surface::createDeviceOwned(Device* device, const Description& description) {
    return new (std::nothrow) Surface(device, nullptr, 0, true, description);
}

Surface::Surface(Device* device, Texture* texture, UINT level, bool deviceOwned, const Description& description)
    : Resource(device, device, texture || deviceOwned ? D3DPOOL_SCRATCH : description.pool, !texture && !deviceOwned),
      description_(description),
      format_(findFormat(description.format)),
      texture_(texture),
      level_(level),
      deviceOwned_(deviceOwned) {
    allocate();
}

void Surface::destroyContained() { delete this; }

Surface::~Surface() { release(); }

void Surface::allocate() {
    switch (description_.storage) {
    case Storage::Memory: memory_.assign(formatImageSize(*format_, description_.width, description_.height), 0); break;
    case Storage::ColourTarget:
        owner()->makeCurrent();
        glCreateTextures(GL_TEXTURE_2D, 1, &glTexture_);
        glTextureStorage2D(glTexture_, 1, GL_RGBA8, description_.width, description_.height);
        glTextureParameteri(glTexture_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTextureParameteri(glTexture_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case Storage::DepthStencil:
        owner()->makeCurrent();
        glCreateRenderbuffers(1, &glRenderbuffer_);
        glNamedRenderbufferStorage(glRenderbuffer_, GL_DEPTH24_STENCIL8, description_.width, description_.height);
        break;
    }
}

void Surface::release() {
    if (glTexture_ || glRenderbuffer_) {
        owner()->makeCurrent();
        owner()->releaseGlSurface();
        if (glTexture_) glDeleteTextures(1, &glTexture_);
        if (glRenderbuffer_) glDeleteRenderbuffers(1, &glRenderbuffer_);
        glTexture_ = glRenderbuffer_ = 0;
    }
    memory_.clear();
}

void Surface::reallocate(UINT width, UINT height, D3DFORMAT format) {
    release();
    description_.width = width;
    description_.height = height;
    description_.format = format;
    format_ = findFormat(format);
    allocate();
}

ULONG Surface::AddRef() {
    if (texture_) return texture_->AddRef();
    if (deviceOwned_) return owner()->AddRef();
    return DeviceChild::AddRef();
}

ULONG Surface::Release() {
    if (texture_) return texture_->Release();
    if (deviceOwned_) return owner()->Release();
    return DeviceChild::Release();
}

void Surface::bind() {
    if (texture_)
        texture_->bind();
    else if (!deviceOwned_)
        DeviceChild::bind();
}

void Surface::unbind() {
    if (texture_)
        texture_->unbind();
    else if (!deviceOwned_)
        DeviceChild::unbind();
}

bool Surface::implements(REFIID riid) const {
    return riid == IID_IDirect3DSurface9 || riid == IID_IDirect3DResource9;
}

HRESULT Surface::GetContainer(REFIID riid, void** container) {
    if (!container) return D3DERR_INVALIDCALL;
    if (texture_) return texture_->QueryInterface(riid, container);
    return owner()->QueryInterface(riid, container);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = description_.format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = description_.usage;
    desc->Pool = description_.pool;
    desc->MultiSampleType = description_.multiSample;
    desc->MultiSampleQuality = description_.multiSampleQuality;
    desc->Width = description_.width;
    desc->Height = description_.height;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (!locked || locked_ || description_.storage == Storage::DepthStencil) return D3DERR_INVALIDCALL;
    RECT area = rect ? *rect : RECT{0, 0, static_cast<LONG>(width()), static_cast<LONG>(height())};
    if (area.left < 0 || area.top < 0 || area.right > static_cast<LONG>(width()) ||
        area.bottom > static_cast<LONG>(height()) || area.left >= area.right || area.top >= area.bottom)
        return D3DERR_INVALIDCALL;
    if (format_->compressed && ((area.left | area.top) & 3)) return D3DERR_INVALIDCALL;

    uint8_t* base;
    if (description_.storage == Storage::ColourTarget) {
        std::vector<uint32_t> pixels;
        lockCopy_.assign(formatImageSize(*format_, width(), height()), 0);
        if (readPixels(&pixels)) encodeImage(*format_, pixels.data(), width(), height(), lockCopy_.data(), pitch());
        base = lockCopy_.data();
    } else {
        base = memory_.data();
    }
    UINT row = format_->compressed ? area.top / 4 : area.top;
    UINT column = format_->compressed ? (area.left / 4) * format_->bytesPerUnit : area.left * format_->bytesPerUnit;
    locked->pBits = base + static_cast<size_t>(row) * pitch() + column;
    locked->Pitch = static_cast<INT>(pitch());
    locked_ = true;
    lockFlags_ = flags;
    // A draw while the level is locked sees what has been written so far.
    if (texture_ && !(flags & D3DLOCK_READONLY)) texture_->levelChanged();
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (description_.storage == Storage::ColourTarget) {
        if (!(lockFlags_ & D3DLOCK_READONLY)) {
            std::vector<uint32_t> pixels(static_cast<size_t>(width()) * height());
            decodeImage(*format_, lockCopy_.data(), pitch(), width(), height(), pixels.data());
            writePixels(pixels);
        }
        lockCopy_.clear();
    } else if (texture_ && !(lockFlags_ & D3DLOCK_READONLY)) {
        texture_->levelChanged();
    }
    return D3D_OK;
}

HRESULT Surface::GetDC(HDC* dc) { return D3DERR_INVALIDCALL; }
HRESULT Surface::ReleaseDC(HDC dc) { return D3DERR_INVALIDCALL; }

bool Surface::readPixels(std::vector<uint32_t>* argb) const {
    // Every pixel is written below: a caller reading the same surface again reuses its vector as it is.
    argb->resize(static_cast<size_t>(width()) * height());
    switch (description_.storage) {
    case Storage::Memory: decodeImage(*format_, memory_.data(), pitch(), width(), height(), argb->data()); return true;
    case Storage::ColourTarget:
        owner()->makeCurrent();
        glGetTextureImage(glTexture_, 0, GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(argb->size() * 4),
                          argb->data());
        // What the target's format keeps: no alpha in X8R8G8B8, fewer bits in 16-bit formats.
        if (format_->format == D3DFMT_X8R8G8B8) {
            for (uint32_t& pixel : *argb) pixel |= 0xFF000000u;
        } else if (format_->format != D3DFMT_A8R8G8B8) {
            std::vector<uint8_t> packed(formatImageSize(*format_, width(), height()));
            encodeImage(*format_, argb->data(), width(), height(), packed.data(), pitch());
            decodeImage(*format_, packed.data(), pitch(), width(), height(), argb->data());
        }
        return true;
    case Storage::DepthStencil: break;
    }
    std::fill(argb->begin(), argb->end(), 0u);
    return false;
}

bool Surface::writePixels(const std::vector<uint32_t>& argb) {
    if (argb.size() != static_cast<size_t>(width()) * height()) return false;
    switch (description_.storage) {
    case Storage::Memory:
        if (!encodeImage(*format_, argb.data(), width(), height(), memory_.data(), pitch())) return false;
        if (texture_) texture_->levelChanged();
        return true;
    case Storage::ColourTarget:
        owner()->makeCurrent();
        glTextureSubImage2D(glTexture_, 0, 0, 0, width(), height(), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        return true;
    case Storage::DepthStencil: return false;
    }
    return false;
}

}  // namespace plat::d3d9
