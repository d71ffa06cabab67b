// Everything a device remembers between draws, and which parts a state block covers.
#pragma once
#include <bitset>
#include <map>
#include <set>

#include "d3d9/buffer.h"
#include "d3d9/texture.h"
#include "d3d9/vertex_declaration.h"

namespace plat::d3d9 {

constexpr UINT kRenderStateCount = 256;
constexpr UINT kStageCount = 8;
constexpr UINT kStageStateCount = 33;
constexpr UINT kSamplerCount = 16;
constexpr UINT kSamplerStateCount = 14;
constexpr UINT kStreamCount = 16;
constexpr UINT kClipPlaneCount = 6;
// Transform slots: view, projection, texture 0..7, world 0..255.
constexpr UINT kTransformCount = 2 + 8 + 256;
constexpr UINT kMaxActiveLights = 8;

// Slot of a D3DTRANSFORMSTATETYPE, or -1 when the value names no transform.
int transformSlot(D3DTRANSFORMSTATETYPE type);

struct LightSlot {
    D3DLIGHT9 light{};
    bool enabled = false;
};

struct StreamSource {
    Bound<VertexBuffer> buffer;
    UINT offset = 0;
    UINT stride = 0;
    UINT frequency = 1;
};

struct DeviceState {
    DWORD renderStates[kRenderStateCount] = {};
    DWORD stageStates[kStageCount][kStageStateCount] = {};
    DWORD samplerStates[kSamplerCount][kSamplerStateCount] = {};
    D3DMATRIX transforms[kTransformCount] = {};
    std::map<DWORD, LightSlot> lights;
    D3DMATERIAL9 material{};
    D3DVIEWPORT9 viewport{};
    Bound<Texture> textures[kSamplerCount];
    DWORD fvf = 0;
    Bound<VertexDeclaration> declaration;
    StreamSource streams[kStreamCount];
    Bound<IndexBuffer> indices;
    float clipPlanes[kClipPlaneCount][4] = {};
    RECT scissor{};

    // The documented defaults, for a render target of this size.
    void setDefaults(UINT targetWidth, UINT targetHeight, bool autoDepth);
};

// Which parts of a DeviceState a state block records.
struct StateMask {
    std::bitset<kRenderStateCount> renderStates;
    std::bitset<kStageCount * kStageStateCount> stageStates;
    std::bitset<kSamplerCount * kSamplerStateCount> samplerStates;
    std::bitset<kTransformCount> transforms;
    std::set<DWORD> lights;        // light parameters
    std::set<DWORD> lightEnables;  // enable flags
    bool material = false;
    bool viewport = false;
    std::bitset<kSamplerCount> textures;
    bool vertexFormat = false;  // FVF and declaration together
    std::bitset<kStreamCount> streams;
    bool indices = false;
    std::bitset<kClipPlaneCount> clipPlanes;
    bool scissor = false;

    void addAll(const DeviceState& current);
    void addPixelState();
    void addVertexState(const DeviceState& current);
};

}  // namespace plat::d3d9
