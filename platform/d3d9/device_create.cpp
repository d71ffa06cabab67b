#include <new>

#include "d3d9/device.h"

namespace plat::d3d9 {

namespace {

bool validPool(D3DPOOL pool) { return pool >= D3DPOOL_DEFAULT && pool <= D3DPOOL_SCRATCH; }

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE* sharedHandle) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (sharedHandle) return D3DERR_INVALIDCALL;
    Texture* created = nullptr;
    HRESULT hr = Texture::create(this, width, height, levels, usage, format, pool, &created);
    if (SUCCEEDED(hr)) *texture = created;
    return hr;
}

HRESULT Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* sharedHandle) {
    if (texture) *texture = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture9** texture, HANDLE* sharedHandle) {
    if (texture) *texture = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE* sharedHandle) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || !validPool(pool) || sharedHandle) return D3DERR_INVALIDCALL;
    if (fvf && fvfVertexSize(fvf) == 0) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    *buffer = new (std::nothrow) VertexBuffer(this, length, usage, fvf, pool);
    return *buffer ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || !validPool(pool) || sharedHandle) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    *buffer = new (std::nothrow) IndexBuffer(this, length, usage, format, pool);
    return *buffer ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Device::createBufferSurface(Surface::Storage storage, UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, bool lockable, IDirect3DSurface9** surface,
                                    HANDLE* sharedHandle) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = findFormat(format);
    bool colour = storage == Surface::Storage::ColourTarget;
    if (!info || !(colour ? info->renderTarget : info->depthStencil) || width == 0 || height == 0 ||
        width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight || multiSample != D3DMULTISAMPLE_NONE ||
        sharedHandle)
        return D3DERR_INVALIDCALL;
    Surface::Description description;
    description.storage = storage;
    description.format = format;
    description.pool = D3DPOOL_DEFAULT;
    description.usage = colour ? D3DUSAGE_RENDERTARGET : D3DUSAGE_DEPTHSTENCIL;
    description.width = width;
    description.height = height;
    description.lockable = lockable;
    *surface = Surface::createStandalone(this, description);
    return *surface ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                   DWORD multiSampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                                   HANDLE* sharedHandle) {
    return createBufferSurface(Surface::Storage::ColourTarget, width, height, format, multiSample, lockable != FALSE,
                               surface, sharedHandle);
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                          DWORD multiSampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                          HANDLE* sharedHandle) {
    return createBufferSurface(Surface::Storage::DepthStencil, width, height, format, multiSample, false, surface,
                               sharedHandle);
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE* sharedHandle) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const FormatInfo* info = findFormat(format);
    if (!info || !info->texture || width == 0 || height == 0 || pool == D3DPOOL_MANAGED || !validPool(pool) ||
        sharedHandle)
        return D3DERR_INVALIDCALL;
    Surface::Description description;
    description.storage = Surface::Storage::Memory;
    description.format = format;
    description.pool = pool;
    description.width = width;
    description.height = height;
    *surface = Surface::createStandalone(this, description);
    return *surface ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration) {
    if (!declaration) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    VertexDeclaration* created = nullptr;
    HRESULT hr = VertexDeclaration::create(this, elements, &created);
    if (SUCCEEDED(hr)) *declaration = created;
    return hr;
}

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** stateBlock) {
    if (!stateBlock) return D3DERR_INVALIDCALL;
    *stateBlock = nullptr;
    if (recording_) return D3DERR_INVALIDCALL;
    StateBlock* block = new (std::nothrow) StateBlock(this, this);
    if (!block) return E_OUTOFMEMORY;
    switch (type) {
    case D3DSBT_ALL: block->mask().addAll(state_); break;
    case D3DSBT_PIXELSTATE: block->mask().addPixelState(); break;
    case D3DSBT_VERTEXSTATE: block->mask().addVertexState(state_); break;
    default: block->Release(); return D3DERR_INVALIDCALL;
    }
    block->Capture();
    *stateBlock = block;
    return D3D_OK;
}

HRESULT Device::BeginStateBlock() {
    if (recording_) return D3DERR_INVALIDCALL;
    recording_ = new (std::nothrow) StateBlock(this, this);
    return recording_ ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT Device::EndStateBlock(IDirect3DStateBlock9** stateBlock) {
    if (!stateBlock || !recording_) return D3DERR_INVALIDCALL;
    *stateBlock = recording_;
    recording_ = nullptr;
    return D3D_OK;
}

}  // namespace plat::d3d9
