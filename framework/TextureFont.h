// Text drawn with Direct3D from a glyph atlas: the printable characters of a
// Windows font are painted once with GDI into an alpha-only texture, and each
// character is later drawn as two textured triangles.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include "PaintedAtlas.h"

// Font flags.
const DWORD D3DFONT_BOLD = 0x0001;
const DWORD D3DFONT_ITALIC = 0x0002;
const DWORD D3DFONT_ZENABLE = 0x0004;

// Draw flags.
const DWORD D3DFONT_CENTERED_X = 0x0001;
const DWORD D3DFONT_CENTERED_Y = 0x0002;
const DWORD D3DFONT_TWOSIDED = 0x0004;
const DWORD D3DFONT_FILTERED = 0x0008;

struct ScreenTextVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
struct WorldTextVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
const DWORD kScreenTextFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const DWORD kWorldTextFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

ScreenTextVertex MakeScreenTextVertex(float x, float y, float z, float rhw, DWORD colour, float u, float v);
WorldTextVertex MakeWorldTextVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);

class CTextureFont {
public:
    CTextureFont(const char* faceName, DWORD height, DWORD flags = 0);
    ~CTextureFont();
    CTextureFont(const CTextureFont&) = delete;
    CTextureFont& operator=(const CTextureFont&) = delete;

    HRESULT CreateDeviceResources(IDirect3DDevice9* device);
    HRESULT RestoreDeviceResources();
    HRESULT InvalidateDeviceResources();
    HRESULT DestroyDeviceResources();

    HRESULT CreateGdiFont(HDC dc, HFONT* font);
    // D3DERR_MOREDATA when the characters do not fit the texture size.
    HRESULT DrawGlyphAtlas(HDC dc, bool measureOnly);
    // Grows the atlas from 128 texels until the characters fit; when that is
    // more than the device's largest texture, shrinks the font instead, down
    // to the smallest readable size. `font` is the font selected into `dc`
    // and is replaced as the scale changes.
    HRESULT FitAtlas(HDC dc, HFONT* font, DWORD largestTextureWidth);

    HRESULT MeasureText(const char* text, SIZE* size);
    HRESULT DrawScreenText(float x, float y, DWORD colour, const char* text, DWORD drawFlags = 0);
    HRESULT DrawScaledText(float x, float y, float z, float xScale, float yScale, DWORD colour, const char* text,
                           DWORD drawFlags = 0);
    HRESULT DrawWorldText(const char* text, DWORD drawFlags = 0);

    // Below this pixel height a font is not worth drawing: the atlas gives up.
    static const int kSmallestPixelHeight = 4;
    static const UINT kVertexCapacity = 300;

    char faceName[80];
    DWORD height;
    DWORD flags;
    IDirect3DDevice9* device;
    IDirect3DTexture9* texture;
    IDirect3DVertexBuffer9* vertexBuffer;
    DWORD textureWidth;
    DWORD textureHeight;
    float textScale;
    float textureCoords[128 - 32][4];
    DWORD spacing;
    IDirect3DStateBlock9* savedStateBlock;
    IDirect3DStateBlock9* drawingStateBlock;

private:
    int PixelHeight(HDC dc) const;
    HRESULT PaintAtlasIntoTexture(HDC dc, std::vector<WORD>* texels);
    HRESULT CopyTexelsIntoTexture(const std::vector<WORD>& texels);
    HRESULT ReuseAtlas();
    void KeepAtlas(DWORD largestTextureWidth, std::vector<WORD> texels);
    void RecordDrawingState(bool alphaBlending);
    bool AlphaBlendingWorks();
    HRESULT BeginDrawing(DWORD fvf, UINT vertexSize, DWORD drawFlags);
    void EndDrawing();
    float LineHeight() const;

    PaintedAtlas lastAtlas;
};
