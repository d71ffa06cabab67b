// D3DXCreateTextureFromFile and its variants: decode, choose size, levels and format
// the device supports, resample, fill every level.
#include <algorithm>
#include <utility>
#include <vector>

#include "d3dx9tex.h"
#include "image_decode.h"
#include "out_of_memory.h"
#include "texture_file.h"
#include "texture_image_info.h"
#include "texture_pixels.h"

namespace d3dxfile {
namespace {

uint32_t nextPowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

uint32_t fullChain(uint32_t w, uint32_t h) {
    uint32_t levels = 1;
    while (w > 1 || h > 1) w = std::max(1u, w / 2), h = std::max(1u, h / 2), ++levels;
    return levels;
}

bool formatSupported(IDirect3DDevice9* device, DWORD usage, D3DPOOL pool, D3DFORMAT format) {
    if (texture::bytesPerPixel(format) == 0) return false;
    IDirect3D9* d3d = nullptr;
    if (FAILED(device->GetDirect3D(&d3d)) || !d3d) return false;
    D3DDEVICE_CREATION_PARAMETERS cp{};
    D3DDISPLAYMODE mode{};
    bool ok = SUCCEEDED(device->GetCreationParameters(&cp));
    if (ok && FAILED(device->GetDisplayMode(0, &mode))) mode.Format = D3DFMT_X8R8G8B8;
    ok = ok && SUCCEEDED(d3d->CheckDeviceFormat(cp.AdapterOrdinal, cp.DeviceType, mode.Format, usage, D3DRTYPE_TEXTURE,
                                                format));
    d3d->Release();
    (void)pool;
    return ok;
}

// The format asked for when the device takes it, else the closest one it does.
D3DFORMAT chooseFormat(IDirect3DDevice9* device, DWORD usage, D3DPOOL pool, D3DFORMAT asked, const image::Image& img) {
    D3DFORMAT want = asked;
    if (want == D3DFMT_UNKNOWN || want == D3DFORMAT(D3DX_DEFAULT) || want == D3DFMT_FROM_FILE)
        want = texture::preferredFormat(img);
    if (formatSupported(device, usage, pool, want)) return want;
    bool alpha = texture::hasTransparency(img) || want == D3DFMT_A8R8G8B8 || want == D3DFMT_A1R5G5B5 ||
                 want == D3DFMT_A4R4G4B4 || want == D3DFMT_A8L8 || want == D3DFMT_A8 || want == D3DFMT_A8B8G8R8;
    const D3DFORMAT alphaOrder[] = {D3DFMT_A8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    const D3DFORMAT opaqueOrder[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    for (D3DFORMAT f : alpha ? alphaOrder : opaqueOrder)
        if (formatSupported(device, usage, pool, f)) return f;
    return D3DFMT_A8R8G8B8;
}

HRESULT fillLevels(IDirect3DTexture9* tex, const image::Image& base, D3DFORMAT format, DWORD mipFilter) {
    image::Image smaller;  // the current level when it is not the base
    const image::Image* level = &base;
    DWORD levels = tex->GetLevelCount();
    for (DWORD l = 0; l < levels; ++l) {
        D3DSURFACE_DESC desc{};
        if (FAILED(tex->GetLevelDesc(l, &desc))) return D3DERR_INVALIDCALL;
        if (level->width != desc.Width || level->height != desc.Height) {
            bool point = (mipFilter & 0xFF) == (D3DX_FILTER_NONE & 0xFF) || (mipFilter & 0xFF) == (D3DX_FILTER_POINT & 0xFF);
            smaller = point ? texture::resample(base, desc.Width, desc.Height, D3DX_FILTER_POINT)
                            : texture::resample(*level, desc.Width, desc.Height, D3DX_FILTER_BOX);
            level = &smaller;
        }
        D3DLOCKED_RECT lr{};
        HRESULT hr = tex->LockRect(l, &lr, nullptr, 0);
        if (FAILED(hr)) return hr;
        for (UINT y = 0; y < desc.Height; ++y)
            texture::writePixels(&level->rgba[size_t(y) * desc.Width * 4], desc.Width, format,
                                 static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch);
        tex->UnlockRect(l);
    }
    return S_OK;
}

// The texture exists by then: running out of memory is a failure that releases it.
HRESULT fillLevelsOrOutOfMemory(IDirect3DTexture9* tex, const image::Image& base, D3DFORMAT format, DWORD mipFilter) {
    return d3dx::outOfMemoryAsResult([&] { return fillLevels(tex, base, format, mipFilter); });
}

}  // namespace

HRESULT createTexture(IDirect3DDevice9* device, const uint8_t* data, size_t size, UINT width, UINT height,
                      UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                      D3DCOLOR colorKey, D3DXIMAGE_INFO* info, IDirect3DTexture9** out) {
    if (!device || !out) return kInvalidCall;
    *out = nullptr;
    image::Image img;
    if (!data || !size || !image::decodeImage(data, size, img)) return kInvalidData;
    describeImage(img, info);
    texture::applyColorKey(img, colorKey);

    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    bool pow2 = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) && !(caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    auto dimension = [&](UINT asked, uint32_t file, DWORD maximum) {
        uint32_t d = (asked == 0 || asked == D3DX_DEFAULT) ? nextPowerOfTwo(file)
                     : (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) ? file
                                                                                     : asked;
        if (pow2) d = nextPowerOfTwo(d);
        if (maximum) d = std::min<uint32_t>(d, maximum);
        return std::max(1u, d);
    };
    uint32_t w = dimension(width, img.width, caps.MaxTextureWidth), h = dimension(height, img.height, caps.MaxTextureHeight);
    uint32_t full = fullChain(w, h);
    uint32_t levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT) ? full
                      : mipLevels == D3DX_FROM_FILE                  ? std::min(img.mipLevels, full)
                                                                     : std::min<uint32_t>(mipLevels, full);
    if (filter == D3DX_DEFAULT) filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER;
    if (mipFilter == D3DX_DEFAULT) mipFilter = D3DX_FILTER_BOX;
    D3DFORMAT texFormat = chooseFormat(device, usage, pool, format, img);
    image::Image base = img.width == w && img.height == h ? std::move(img) : texture::resample(img, w, h, filter);

    // a default-pool texture cannot be locked unless dynamic: fill a copy, then upload
    bool staged = pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC);
    IDirect3DTexture9* tex = nullptr;
    HRESULT hr = device->CreateTexture(w, h, levels, usage, texFormat, pool, &tex, nullptr);
    if (FAILED(hr)) return hr;
    if (!staged) {
        hr = fillLevelsOrOutOfMemory(tex, base, texFormat, mipFilter);
    } else {
        IDirect3DTexture9* staging = nullptr;
        hr = device->CreateTexture(w, h, levels, 0, texFormat, D3DPOOL_SYSTEMMEM, &staging, nullptr);
        if (SUCCEEDED(hr)) hr = fillLevelsOrOutOfMemory(staging, base, texFormat, mipFilter);
        if (SUCCEEDED(hr)) hr = device->UpdateTexture(staging, tex);
        if (staging) staging->Release();
    }
    if (FAILED(hr)) {
        tex->Release();
        return hr;
    }
    *out = tex;
    return S_OK;
}

}  // namespace d3dxfile

HRESULT WINAPI D3DXCreateTextureFromFileInMemoryEx(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                   UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                                   D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                                   D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                   LPDIRECT3DTEXTURE9* ppTexture) {
    (void)pPalette;
    return d3dx::outOfMemoryAsResult([&] {
        return d3dxfile::createTexture(pDevice, static_cast<const uint8_t*>(pSrcData), SrcDataSize, Width, Height,
                                       MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo, ppTexture);
    });
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                                 LPDIRECT3DTEXTURE9* ppTexture) {
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                               0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, ppTexture);
}

HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture) {
    if (!pDevice || !pSrcFile || !ppTexture) return d3dxfile::kInvalidCall;
    *ppTexture = nullptr;
    std::vector<uint8_t> bytes;
    if (!d3dxfile::readFileBytes(pSrcFile, bytes) || bytes.empty()) return d3dxfile::kInvalidData;
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, bytes.data(), UINT(bytes.size()), Width, Height, MipLevels,
                                               Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo, pPalette,
                                               ppTexture);
}

HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, LPDIRECT3DTEXTURE9* ppTexture) {
    return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}
