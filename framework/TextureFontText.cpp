// Measuring and drawing text with the glyph atlas of CTextureFont.
#include <cstring>

#include "TextureFont.h"

namespace {

// More than this many queued vertices and the buffer is drawn and refilled.
const UINT kFlushAbove = CTextureFont::kVertexCapacity - 6;

bool Drawable(unsigned char c) { return c >= 32 && c < 128; }

// Fills the font's dynamic vertex buffer and draws it whenever it is full.
template <typename Vertex>
class GlyphBatch {
public:
    GlyphBatch(IDirect3DDevice9* device, IDirect3DVertexBuffer9* buffer) : device_(device), buffer_(buffer) {}
    ~GlyphBatch() { Flush(); }

    HRESULT Lock() {
        count_ = 0;
        return buffer_->Lock(0, 0, reinterpret_cast<void**>(&vertices_), D3DLOCK_DISCARD);
    }
    // Two triangles, corners given as bottom-left, top-left, bottom-right, top-right.
    void AddQuad(const Vertex& bottomLeft, const Vertex& topLeft, const Vertex& bottomRight, const Vertex& topRight) {
        if (vertices_ == nullptr) return;
        const Vertex quad[6] = {bottomLeft, topLeft, bottomRight, topLeft, topRight, bottomRight};
        memcpy(vertices_ + count_, quad, sizeof(quad));
        count_ += 6;
        if (count_ > kFlushAbove) {
            Flush();
            Lock();
        }
    }
    void Flush() {
        if (vertices_ == nullptr) return;
        buffer_->Unlock();
        vertices_ = nullptr;
        if (count_ > 0) device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, count_ / 3);
        count_ = 0;
    }

private:
    IDirect3DDevice9* device_;
    IDirect3DVertexBuffer9* buffer_;
    Vertex* vertices_ = nullptr;
    UINT count_ = 0;
};

}  // namespace

ScreenTextVertex MakeScreenTextVertex(float x, float y, float z, float rhw, DWORD colour, float u, float v) {
    ScreenTextVertex vertex = {x, y, z, rhw, colour, u, v};
    return vertex;
}

WorldTextVertex MakeWorldTextVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    WorldTextVertex vertex = {x, y, z, nx, ny, nz, u, v};
    return vertex;
}

float CTextureFont::LineHeight() const {
    const float* space = textureCoords[0];
    return (space[3] - space[1]) * textureHeight;
}

HRESULT CTextureFont::MeasureText(const char* text, SIZE* size) {
    if (text == nullptr || size == nullptr) return E_FAIL;
    const float lineHeight = LineHeight();
    float lineWidth = 0.0f, widest = 0.0f, textHeight = lineHeight;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c == '\n') {
            lineWidth = 0.0f;
            textHeight += lineHeight;
        }
        if (!Drawable(*c)) continue;
        const float* cell = textureCoords[*c - 32];
        lineWidth += (cell[2] - cell[0]) * textureWidth - 2.0f * spacing;
        if (lineWidth > widest) widest = lineWidth;
    }
    size->cx = static_cast<LONG>(widest);
    size->cy = static_cast<LONG>(textHeight);
    return S_OK;
}

HRESULT CTextureFont::BeginDrawing(DWORD fvf, UINT vertexSize, DWORD drawFlags) {
    if (device == nullptr || vertexBuffer == nullptr) return E_FAIL;
    if (savedStateBlock != nullptr) savedStateBlock->Capture();
    if (drawingStateBlock != nullptr) drawingStateBlock->Apply();
    device->SetFVF(fvf);
    device->SetPixelShader(nullptr);
    device->SetStreamSource(0, vertexBuffer, 0, vertexSize);
    if (drawFlags & D3DFONT_FILTERED) {
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    return S_OK;
}

void CTextureFont::EndDrawing() {
    if (savedStateBlock != nullptr) savedStateBlock->Apply();
}

HRESULT CTextureFont::DrawScreenText(float x, float y, DWORD colour, const char* text, DWORD drawFlags) {
    if (device == nullptr || text == nullptr) return E_FAIL;
    D3DVIEWPORT9 viewport;
    device->GetViewport(&viewport);
    const float lineHeight = LineHeight() / textScale;
    if (drawFlags & D3DFONT_CENTERED_X) {
        float firstLine = 0.0f;
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0 && *c != '\n'; ++c)
            if (Drawable(*c))
                firstLine += (textureCoords[*c - 32][2] - textureCoords[*c - 32][0]) * textureWidth / textScale -
                             2.0f * spacing;
        x = (viewport.Width - firstLine) / 2.0f;
    }
    if (drawFlags & D3DFONT_CENTERED_Y) y = (viewport.Height - lineHeight) / 2.0f;

    HRESULT hr = BeginDrawing(kScreenTextFvf, sizeof(ScreenTextVertex), drawFlags);
    if (FAILED(hr)) return hr;
    const float left = x - spacing;
    x = left;
    {
        GlyphBatch<ScreenTextVertex> batch(device, vertexBuffer);
        batch.Lock();
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
            if (*c == '\n') {
                x = left;
                y += lineHeight;
            }
            if (!Drawable(*c)) continue;
            const float* cell = textureCoords[*c - 32];
            const float w = (cell[2] - cell[0]) * textureWidth / textScale;
            const float h = (cell[3] - cell[1]) * textureHeight / textScale;
            if (*c != ' ') {
                const float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x + w - 0.5f, y1 = y + h - 0.5f;
                batch.AddQuad(MakeScreenTextVertex(x0, y1, 0.9f, 1.0f, colour, cell[0], cell[3]),
                              MakeScreenTextVertex(x0, y0, 0.9f, 1.0f, colour, cell[0], cell[1]),
                              MakeScreenTextVertex(x1, y1, 0.9f, 1.0f, colour, cell[2], cell[3]),
                              MakeScreenTextVertex(x1, y0, 0.9f, 1.0f, colour, cell[2], cell[1]));
            }
            x += w - 2.0f * spacing;
        }
    }
    EndDrawing();
    return S_OK;
}

HRESULT CTextureFont::DrawScaledText(float x, float y, float z, float xScale, float yScale, DWORD colour,
                                     const char* text, DWORD drawFlags) {
    if (device == nullptr || text == nullptr) return E_FAIL;
    D3DVIEWPORT9 viewport;
    device->GetViewport(&viewport);
    const float lineHeight = LineHeight();
    const float k = lineHeight > 0.0f ? viewport.Height / lineHeight : 0.0f;
    float penX = (x + 1.0f) * viewport.Width / 2.0f;
    float penY = (y + 1.0f) * viewport.Height / 2.0f;
    if (drawFlags & (D3DFONT_CENTERED_X | D3DFONT_CENTERED_Y)) {
        SIZE extent;
        MeasureText(text, &extent);
        if (drawFlags & D3DFONT_CENTERED_X) penX -= k * xScale * extent.cx / 2.0f;
        if (drawFlags & D3DFONT_CENTERED_Y) penY -= k * yScale * lineHeight / 2.0f;
    }

    HRESULT hr = BeginDrawing(kScreenTextFvf, sizeof(ScreenTextVertex), drawFlags);
    if (FAILED(hr)) return hr;
    const float margin = k * xScale * spacing;
    const float left = penX - margin;
    penX = left;
    {
        GlyphBatch<ScreenTextVertex> batch(device, vertexBuffer);
        batch.Lock();
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
            if (*c == '\n') {
                penX = left;
                penY += viewport.Height * yScale;
            }
            if (!Drawable(*c)) continue;
            const float* cell = textureCoords[*c - 32];
            const float w = k * xScale * (cell[2] - cell[0]) * textureWidth;
            const float h = k * yScale * (cell[3] - cell[1]) * textureHeight;
            if (*c != ' ') {
                const float x0 = penX - 0.5f, y0 = penY - 0.5f, x1 = penX + w - 0.5f, y1 = penY + h - 0.5f;
                batch.AddQuad(MakeScreenTextVertex(x0, y1, z, 1.0f, colour, cell[0], cell[3]),
                              MakeScreenTextVertex(x0, y0, z, 1.0f, colour, cell[0], cell[1]),
                              MakeScreenTextVertex(x1, y1, z, 1.0f, colour, cell[2], cell[3]),
                              MakeScreenTextVertex(x1, y0, z, 1.0f, colour, cell[2], cell[1]));
            }
            penX += w - 2.0f * margin;
        }
    }
    EndDrawing();
    return S_OK;
}

HRESULT CTextureFont::DrawWorldText(const char* text, DWORD drawFlags) {
    if (device == nullptr || text == nullptr) return E_FAIL;
    float x = 0.0f, y = 0.0f;
    if (drawFlags & (D3DFONT_CENTERED_X | D3DFONT_CENTERED_Y)) {
        SIZE extent;
        MeasureText(text, &extent);
        if (drawFlags & D3DFONT_CENTERED_X) x = -extent.cx / 2.0f / 10.0f;
        if (drawFlags & D3DFONT_CENTERED_Y) y = extent.cy / 2.0f / 10.0f;
    }
    HRESULT hr = BeginDrawing(kWorldTextFvf, sizeof(WorldTextVertex), drawFlags);
    if (FAILED(hr)) return hr;
    if (drawFlags & D3DFONT_TWOSIDED) device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const float margin = spacing / 10.0f;
    const float left = x - margin;
    x = left;
    {
        GlyphBatch<WorldTextVertex> batch(device, vertexBuffer);
        batch.Lock();
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
            if (*c == '\n') {
                x = left;
                y -= LineHeight() / 10.0f;
            }
            if (!Drawable(*c)) continue;
            const float* cell = textureCoords[*c - 32];
            const float w = (cell[2] - cell[0]) * textureWidth / (textScale * 10.0f);
            const float h = (cell[3] - cell[1]) * textureHeight / (textScale * 10.0f);
            if (*c != ' ') {
                batch.AddQuad(MakeWorldTextVertex(x, y - h, 0, 0, 0, -1, cell[0], cell[3]),
                              MakeWorldTextVertex(x, y, 0, 0, 0, -1, cell[0], cell[1]),
                              MakeWorldTextVertex(x + w, y - h, 0, 0, 0, -1, cell[2], cell[3]),
                              MakeWorldTextVertex(x + w, y, 0, 0, 0, -1, cell[2], cell[1]));
            }
            x += w - 2.0f * margin;
        }
    }
    EndDrawing();
    return S_OK;
}
