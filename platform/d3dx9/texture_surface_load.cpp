// D3DXLoadSurfaceFromFile: a file's pixels (or a rectangle of them) scaled into a
// rectangle of an existing surface, in the surface's format.
#include <algorithm>
#include <vector>

#include "d3dx9tex.h"
#include "image_decode.h"
#include "out_of_memory.h"
#include "texture_file.h"
#include "texture_image_info.h"
#include "texture_pixels.h"

namespace {

HRESULT loadSurfaceFromMemory(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY* pDestPalette,
                              const RECT* pDestRect, LPCVOID pSrcData, UINT SrcDataSize,
                              const RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey,
                              D3DXIMAGE_INFO* pSrcInfo) {
    (void)pDestPalette;
    if (!pDestSurface || !pSrcData || !SrcDataSize) return d3dxfile::kInvalidCall;
    image::Image img;
    if (!image::decodeImage(static_cast<const uint8_t*>(pSrcData), SrcDataSize, img)) return d3dxfile::kInvalidData;
    d3dxfile::describeImage(img, pSrcInfo);
    texture::applyColorKey(img, ColorKey);

    D3DSURFACE_DESC desc{};
    HRESULT hr = pDestSurface->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    if (texture::bytesPerPixel(desc.Format) == 0) return d3dxfile::kInvalidCall;
    RECT dest = {0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (pDestRect) dest = *pDestRect;
    if (dest.left < 0 || dest.top < 0 || dest.right <= dest.left || dest.bottom <= dest.top ||
        dest.right > LONG(desc.Width) || dest.bottom > LONG(desc.Height))
        return d3dxfile::kInvalidCall;
    if (pSrcRect) {
        const RECT& s = *pSrcRect;
        if (s.left < 0 || s.top < 0 || s.right <= s.left || s.bottom <= s.top || s.right > LONG(img.width) ||
            s.bottom > LONG(img.height))
            return d3dxfile::kInvalidCall;
        image::Image part = img;
        part.width = uint32_t(s.right - s.left);
        part.height = uint32_t(s.bottom - s.top);
        part.rgba.resize(size_t(part.width) * part.height * 4);
        for (uint32_t y = 0; y < part.height; ++y)
            std::copy_n(img.pixel(uint32_t(s.left), uint32_t(s.top) + y), size_t(part.width) * 4, part.pixel(0, y));
        img = std::move(part);
    }
    if (Filter == D3DX_DEFAULT) Filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER;
    uint32_t w = uint32_t(dest.right - dest.left), h = uint32_t(dest.bottom - dest.top);
    image::Image scaled = texture::resample(img, w, h, Filter);

    D3DLOCKED_RECT lr{};
    hr = pDestSurface->LockRect(&lr, &dest, 0);
    if (FAILED(hr)) return hr;
    for (uint32_t y = 0; y < h; ++y)
        texture::writePixels(scaled.pixel(0, y), w, desc.Format, static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch);
    pDestSurface->UnlockRect();
    return S_OK;
}

}  // namespace

HRESULT WINAPI D3DXLoadSurfaceFromFileInMemory(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY* pDestPalette,
                                               const RECT* pDestRect, LPCVOID pSrcData, UINT SrcDataSize,
                                               const RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey,
                                               D3DXIMAGE_INFO* pSrcInfo) {
    return d3dx::outOfMemoryAsResult([&] {
        return loadSurfaceFromMemory(pDestSurface, pDestPalette, pDestRect, pSrcData, SrcDataSize, pSrcRect, Filter,
                                     ColorKey, pSrcInfo);
    });
}

HRESULT WINAPI D3DXLoadSurfaceFromFileA(LPDIRECT3DSURFACE9 pDestSurface, const PALETTEENTRY* pDestPalette,
                                        const RECT* pDestRect, LPCSTR pSrcFile, const RECT* pSrcRect, DWORD Filter,
                                        D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo) {
    if (!pDestSurface || !pSrcFile) return d3dxfile::kInvalidCall;
    std::vector<uint8_t> bytes;
    if (!d3dxfile::readFileBytes(pSrcFile, bytes) || bytes.empty()) return d3dxfile::kInvalidData;
    return D3DXLoadSurfaceFromFileInMemory(pDestSurface, pDestPalette, pDestRect, bytes.data(), UINT(bytes.size()),
                                           pSrcRect, Filter, ColorKey, pSrcInfo);
}
