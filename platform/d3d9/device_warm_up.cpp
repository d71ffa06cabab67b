// The first draw with a state GL has not drawn before is slow: GL compiles the
// generated program, and a software driver compiles code for that state as well.
// A device made for a window is soon asked to draw a lit, textured mesh, so it
// draws the common fixed-function setups once while it is being made, into a
// small target of its own that is thrown away, and then returns every state to
// what a new device has.
#include <cstring>

#include "d3d9/device.h"

namespace plat::d3d9 {

namespace {

bool preparesPipelines = true;

// Position, normal and one texture coordinate set: the layout of most meshes.
struct WarmUpVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kWarmUpFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// One triangle over the whole target, clockwise as the default culling keeps.
constexpr WarmUpVertex kTriangle[3] = {{-1.0f, -1.0f, 0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f},
                                       {-1.0f, 3.0f, 0.5f, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f},
                                       {3.0f, -1.0f, 0.5f, 0.0f, 0.0f, -1.0f, 2.0f, 1.0f}};
constexpr WORD kTriangleIndices[3] = {0, 1, 2};
constexpr UINT kTargetSide = 8;
constexpr UINT kTextureSide = 4;  // a power of two with a full chain of levels, as image loaders make

// Releases what it holds when the warm-up ends, however it ends.
template <typename T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object) object->Release();
    }
};

bool fill(IDirect3DVertexBuffer9* vertices, IDirect3DIndexBuffer9* indices) {
    void* bytes = nullptr;
    if (FAILED(vertices->Lock(0, 0, &bytes, 0))) return false;
    memcpy(bytes, kTriangle, sizeof kTriangle);
    vertices->Unlock();
    if (FAILED(indices->Lock(0, 0, &bytes, 0))) return false;
    memcpy(bytes, kTriangleIndices, sizeof kTriangleIndices);
    indices->Unlock();
    return true;
}

bool fill(IDirect3DTexture9* texture) {
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        if (FAILED(texture->GetLevelDesc(level, &desc)) || FAILED(texture->LockRect(level, &locked, nullptr, 0)))
            return false;
        for (UINT y = 0; y < desc.Height; ++y)
            memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0xFF, desc.Width * 4);
        texture->UnlockRect(level);
    }
    return true;
}

}  // namespace

void Device::setPreparesPipelines(bool prepares) { preparesPipelines = prepares; }

void Device::preparePipelines(const D3DPRESENT_PARAMETERS& parameters) {
    if (!preparesPipelines) return;
    Held<IDirect3DSurface9> colour, depth;
    Held<IDirect3DVertexBuffer9> vertices;
    Held<IDirect3DIndexBuffer9> indices;
    Held<IDirect3DTexture9> texture;
    // The formats of the device's own buffers: the driver's code depends on them.
    if (FAILED(CreateRenderTarget(kTargetSide, kTargetSide, parameters.BackBufferFormat, D3DMULTISAMPLE_NONE, 0, FALSE,
                                  &colour.object, nullptr)))
        return;
    if (parameters.EnableAutoDepthStencil &&
        FAILED(CreateDepthStencilSurface(kTargetSide, kTargetSide, parameters.AutoDepthStencilFormat,
                                         D3DMULTISAMPLE_NONE, 0, TRUE, &depth.object, nullptr)))
        return;
    if (FAILED(CreateVertexBuffer(sizeof kTriangle, D3DUSAGE_WRITEONLY, kWarmUpFvf, D3DPOOL_MANAGED, &vertices.object,
                                  nullptr)) ||
        FAILED(CreateIndexBuffer(sizeof kTriangleIndices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                 &indices.object, nullptr)) ||
        FAILED(CreateTexture(kTextureSide, kTextureSide, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture.object,
                             nullptr)) ||
        !fill(vertices.object, indices.object) || !fill(texture.object))
        return;

    SetRenderTarget(0, colour.object);
    SetDepthStencilSurface(depth.object);
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    SetLight(0, &light);
    LightEnable(0, TRUE);
    SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetFVF(kWarmUpFvf);
    SetStreamSource(0, vertices.object, 0, sizeof(WarmUpVertex));
    SetIndices(indices.object);
    BeginScene();
    // A textured mesh, an untextured one, and an untextured small one (which the device gathers).
    SetTexture(0, texture.object);
    DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1);
    SetTexture(0, nullptr);
    DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 1);
    DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1);
    EndScene();

    // Everything as a new device has it; the objects above end as they are released.
    resetRenderTargets();
    inScene_ = false;
    trianglesLeftOut_ = 0;
}

}  // namespace plat::d3d9
