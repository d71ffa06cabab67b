#include "TextureFont.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "StringUtilities.h"

namespace {

const DWORD kFirstAtlasSize = 128;
const float kShrinkStep = 0.9f;

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

CTextureFont::CTextureFont(const char* name, DWORD fontHeight, DWORD fontFlags)
    : height(fontHeight),
      flags(fontFlags),
      device(nullptr),
      texture(nullptr),
      vertexBuffer(nullptr),
      textureWidth(0),
      textureHeight(0),
      textScale(1.0f),
      spacing(0),
      savedStateBlock(nullptr),
      drawingStateBlock(nullptr) {
    CopyStringChars(faceName, name, sizeof(faceName));
    memset(textureCoords, 0, sizeof(textureCoords));
}

CTextureFont::~CTextureFont() {
    InvalidateDeviceResources();
    DestroyDeviceResources();
}

int CTextureFont::PixelHeight(HDC dc) const {
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    return MulDiv(static_cast<int>(height), static_cast<int>(pixelsPerInch * textScale), 72);
}

HRESULT CTextureFont::CreateGdiFont(HDC dc, HFONT* font) {
    *font = CreateFontA(-PixelHeight(dc), 0, 0, 0, (flags & D3DFONT_BOLD) ? FW_BOLD : FW_NORMAL,
                        (flags & D3DFONT_ITALIC) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, faceName);
    return *font != nullptr ? S_OK : E_FAIL;
}

HRESULT CTextureFont::DrawGlyphAtlas(HDC dc, bool measureOnly) {
    SIZE size;
    if (!GetTextExtentPoint32A(dc, "x", 1, &size)) return E_FAIL;
    spacing = static_cast<DWORD>(std::ceil(size.cy * 0.3f));

    DWORD x = spacing;
    DWORD y = 0;
    for (int c = 32; c < 127; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        if (!GetTextExtentPoint32A(dc, text, 1, &size)) return E_FAIL;
        const DWORD w = static_cast<DWORD>(size.cx);
        const DWORD h = static_cast<DWORD>(size.cy);
        if (x + w + spacing > textureWidth) {
            x = spacing;
            y += h + 1;
        }
        if (y + h > textureHeight) return D3DERR_MOREDATA;
        if (!measureOnly) {
            if (!ExtTextOutA(dc, static_cast<int>(x), static_cast<int>(y), ETO_OPAQUE, nullptr, text, 1, nullptr))
                return E_FAIL;
            float* cell = textureCoords[c - 32];
            cell[0] = static_cast<float>(x - spacing) / textureWidth;
            cell[1] = static_cast<float>(y) / textureHeight;
            cell[2] = static_cast<float>(x + w + spacing) / textureWidth;
            cell[3] = static_cast<float>(y + h) / textureHeight;
        }
        x += w + 2 * spacing;
    }
    return S_OK;
}

HRESULT CTextureFont::FitAtlas(HDC dc, HFONT* font, DWORD largestTextureWidth) {
    textureWidth = textureHeight = kFirstAtlasSize;
    HRESULT hr;
    while ((hr = DrawGlyphAtlas(dc, true)) == D3DERR_MOREDATA) {
        textureWidth *= 2;
        textureHeight *= 2;
    }
    if (FAILED(hr)) return hr;
    if (textureWidth <= largestTextureWidth) return S_OK;

    textScale = static_cast<float>(largestTextureWidth) / textureWidth;
    textureWidth = textureHeight = largestTextureWidth;
    for (bool firstPass = true;; firstPass = false) {
        if (!firstPass) textScale *= kShrinkStep;
        // A height of 0 would ask GDI for its default size, which may never fit.
        if (PixelHeight(dc) < kSmallestPixelHeight) return D3DERR_MOREDATA;
        HFONT smaller = nullptr;
        if (FAILED(hr = CreateGdiFont(dc, &smaller))) return hr;
        SelectObject(dc, smaller);
        DeleteObject(*font);
        *font = smaller;
        hr = DrawGlyphAtlas(dc, true);
        if (hr != D3DERR_MOREDATA) return hr;
    }
}

HRESULT CTextureFont::PaintAtlasIntoTexture(HDC dc, std::vector<WORD>* texels) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(textureWidth);
    info.bmiHeader.biHeight = -static_cast<LONG>(textureHeight);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    DWORD* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
    if (bitmap == nullptr) return E_FAIL;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, 0);
    SetTextAlign(dc, TA_TOP);
    HRESULT hr = DrawGlyphAtlas(dc, false);
    if (SUCCEEDED(hr)) {
        texels->resize(static_cast<size_t>(textureWidth) * textureHeight);
        for (size_t k = 0; k < texels->size(); ++k) {
            const BYTE alpha = static_cast<BYTE>((pixels[k] & 0xFF) >> 4);
            (*texels)[k] = alpha > 0 ? static_cast<WORD>((alpha << 12) | 0x0FFF) : 0;
        }
        hr = CopyTexelsIntoTexture(*texels);
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    return hr;
}

HRESULT CTextureFont::CreateDeviceResources(IDirect3DDevice9* newDevice) {
    // A second call without DestroyDeviceResources between makes the atlas's texture anew.
    ReleaseAndClear(texture);
    device = newDevice;
    D3DCAPS9 caps;
    device->GetDeviceCaps(&caps);
    if (lastAtlas.paintedFrom(faceName, height, flags, caps.MaxTextureWidth)) return ReuseAtlas();
    lastAtlas.texels.clear();
    std::vector<WORD> texels;
    textScale = 1.0f;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return E_FAIL;
    SetMapMode(dc, MM_TEXT);
    HFONT font = nullptr;
    HRESULT hr = CreateGdiFont(dc, &font);
    if (SUCCEEDED(hr)) {
        HGDIOBJ previousFont = SelectObject(dc, font);
        hr = FitAtlas(dc, &font, caps.MaxTextureWidth);
        if (SUCCEEDED(hr))
            hr = device->CreateTexture(textureWidth, textureHeight, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture,
                                       nullptr);
        if (SUCCEEDED(hr)) hr = PaintAtlasIntoTexture(dc, &texels);
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
    DeleteDC(dc);
    if (SUCCEEDED(hr)) KeepAtlas(caps.MaxTextureWidth, std::move(texels));
    return hr;
}

void CTextureFont::KeepAtlas(DWORD largestTextureWidth, std::vector<WORD> texels) {
    lastAtlas.faceName = faceName;
    lastAtlas.height = height;
    lastAtlas.flags = flags;
    lastAtlas.largestTextureWidth = largestTextureWidth;
    lastAtlas.textureWidth = textureWidth;
    lastAtlas.textureHeight = textureHeight;
    lastAtlas.textScale = textScale;
    lastAtlas.spacing = spacing;
    memcpy(lastAtlas.textureCoords, textureCoords, sizeof(textureCoords));
    lastAtlas.texels = std::move(texels);
}

HRESULT CTextureFont::ReuseAtlas() {
    textureWidth = lastAtlas.textureWidth;
    textureHeight = lastAtlas.textureHeight;
    textScale = lastAtlas.textScale;
    spacing = lastAtlas.spacing;
    memcpy(textureCoords, lastAtlas.textureCoords, sizeof(textureCoords));
    HRESULT hr =
        device->CreateTexture(textureWidth, textureHeight, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture, nullptr);
    return SUCCEEDED(hr) ? CopyTexelsIntoTexture(lastAtlas.texels) : hr;
}

HRESULT CTextureFont::CopyTexelsIntoTexture(const std::vector<WORD>& texels) {
    D3DLOCKED_RECT locked;
    HRESULT hr = texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    for (DWORD y = 0; y < textureHeight; ++y)
        memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, texels.data() + static_cast<size_t>(y) * textureWidth,
               textureWidth * sizeof(WORD));
    texture->UnlockRect(0);
    return S_OK;
}

bool CTextureFont::AlphaBlendingWorks() {
    IDirect3D9* direct3D = nullptr;
    IDirect3DSurface9* target = nullptr;
    D3DDEVICE_CREATION_PARAMETERS creation;
    D3DDISPLAYMODE mode;
    bool works = true;
    if (SUCCEEDED(device->GetDirect3D(&direct3D)) && SUCCEEDED(device->GetCreationParameters(&creation)) &&
        SUCCEEDED(device->GetDisplayMode(0, &mode)) && SUCCEEDED(device->GetRenderTarget(0, &target))) {
        D3DSURFACE_DESC desc;
        target->GetDesc(&desc);
        works = SUCCEEDED(direct3D->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format,
                                                      D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING,
                                                      D3DRTYPE_SURFACE, desc.Format));
    }
    ReleaseAndClear(target);
    ReleaseAndClear(direct3D);
    return works;
}

void CTextureFont::RecordDrawingState(bool alphaBlending) {
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_ZENABLE, (flags & D3DFONT_ZENABLE) ? D3DZB_TRUE : D3DZB_FALSE);
    if (alphaBlending) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 0x08);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_CLIPPING, TRUE);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

HRESULT CTextureFont::RestoreDeviceResources() {
    if (device == nullptr) return E_FAIL;
    HRESULT hr = device->CreateVertexBuffer(kVertexCapacity * sizeof(WorldTextVertex),
                                            D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &vertexBuffer,
                                            nullptr);
    if (FAILED(hr)) return hr;
    const bool alphaBlending = AlphaBlendingWorks();
    for (IDirect3DStateBlock9** block : {&savedStateBlock, &drawingStateBlock}) {
        device->BeginStateBlock();
        RecordDrawingState(alphaBlending);
        device->EndStateBlock(block);
    }
    return S_OK;
}

HRESULT CTextureFont::InvalidateDeviceResources() {
    ReleaseAndClear(vertexBuffer);
    ReleaseAndClear(savedStateBlock);
    ReleaseAndClear(drawingStateBlock);
    return S_OK;
}

HRESULT CTextureFont::DestroyDeviceResources() {
    ReleaseAndClear(texture);
    device = nullptr;
    return S_OK;
}
