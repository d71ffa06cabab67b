#include "d3d9/texture.h"

#include <algorithm>
#include <new>

#include "d3d9/device.h"
#include "d3d9/surface.h"

namespace plat::d3d9 {

namespace {

UINT fullChainLength(UINT width, UINT height) {
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

}  // namespace

HRESULT Texture::create(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, Texture** out) {
    const FormatInfo* info = findFormat(format);
    const D3DCAPS9& caps = device->caps();
    if (!out || !info || !info->texture || width == 0 || height == 0 || width > caps.MaxTextureWidth ||
        height > caps.MaxTextureHeight || pool > D3DPOOL_SCRATCH)
        return D3DERR_INVALIDCALL;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    if ((usage & D3DUSAGE_DEPTHSTENCIL) || (renderTarget && (pool != D3DPOOL_DEFAULT || !info->renderTarget)))
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    if (info->compressed && ((width | height) & 3) && !(width < 4 && height < 4 && levels == 1)) {
        // Compressed textures come in whole blocks at the top level.
        if ((width & 3) || (height & 3)) return D3DERR_INVALIDCALL;
    }
    UINT chain = fullChainLength(width, height);
    if (levels == 0 || levels > chain) levels = chain;
    if (usage & D3DUSAGE_AUTOGENMIPMAP) levels = chain;
    if (renderTarget) levels = 1;

    Texture* texture = new (std::nothrow) Texture(device, usage, pool);
    if (!texture) return E_OUTOFMEMORY;
    for (UINT level = 0; level < levels; ++level) {
        Surface::Description description;
        description.storage = renderTarget ? Surface::Storage::ColourTarget : Surface::Storage::Memory;
        description.format = format;
        description.pool = pool;
        description.usage = usage;
        description.width = std::max(1u, width >> level);
        description.height = std::max(1u, height >> level);
        Surface* surface = Surface::createTextureLevel(device, texture, level, description);
        if (!surface) {
            texture->Release();
            return E_OUTOFMEMORY;
        }
        texture->levels_.push_back(surface);
    }
    *out = texture;
    return D3D_OK;
}

Texture::Texture(Device* device, DWORD usage, D3DPOOL pool) : Resource(device, device, pool), usage_(usage) {}

Texture::~Texture() {
    for (Surface* level : levels_) level->destroyContained();
    if (glTexture_) {
        owner()->makeCurrent();
        glDeleteTextures(1, &glTexture_);
    }
}

bool Texture::implements(REFIID riid) const {
    return riid == IID_IDirect3DTexture9 || riid == IID_IDirect3DBaseTexture9 || riid == IID_IDirect3DResource9;
}

DWORD Texture::SetLOD(DWORD lod) {
    DWORD old = lod_;
    if (pool() == D3DPOOL_MANAGED) lod_ = std::min<DWORD>(lod, levelCount() - 1);
    return old;
}

DWORD Texture::GetLevelCount() { return (usage_ & D3DUSAGE_AUTOGENMIPMAP) ? 1 : levelCount(); }

HRESULT Texture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
    if (filter == D3DTEXF_NONE) return D3DERR_INVALIDCALL;
    autoGenFilter_ = filter;
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levelCount()) return D3DERR_INVALIDCALL;
    return levels_[level]->GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface || level >= levelCount()) return D3DERR_INVALIDCALL;
    levels_[level]->AddRef();
    *surface = levels_[level];
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level >= levelCount()) return D3DERR_INVALIDCALL;
    return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levelCount()) return D3DERR_INVALIDCALL;
    return levels_[level]->UnlockRect();
}

HRESULT Texture::AddDirtyRect(const RECT* rect) {
    dirty_ = true;
    return D3D_OK;
}

GLuint Texture::prepareForSampling() {
    if (usage_ & D3DUSAGE_RENDERTARGET) return levels_[0]->glTexture();
    owner()->makeCurrent();
    if (!glTexture_) {
        glCreateTextures(GL_TEXTURE_2D, 1, &glTexture_);
        glTextureStorage2D(glTexture_, static_cast<GLsizei>(levelCount()), GL_RGBA8, levels_[0]->width(),
                           levels_[0]->height());
        glTextureParameteri(glTexture_, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levelCount() - 1));
        dirty_ = true;
    }
    if (dirty_) {
        dirty_ = false;
        const bool generate = (usage_ & D3DUSAGE_AUTOGENMIPMAP) && levelCount() > 1;
        std::vector<uint32_t> pixels;
        for (UINT level = 0; level < (generate ? 1 : levelCount()); ++level) {
            Surface* surface = levels_[level];
            surface->readPixels(&pixels);
            glTextureSubImage2D(glTexture_, static_cast<GLint>(level), 0, 0, surface->width(), surface->height(),
                                GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        }
        if (generate) glGenerateTextureMipmap(glTexture_);
    }
    return glTexture_;
}

}  // namespace plat::d3d9
