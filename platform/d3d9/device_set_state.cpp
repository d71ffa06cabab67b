#include <cmath>
#include <cstring>

#include "d3d9/device.h"

namespace plat::d3d9 {

namespace {

D3DLIGHT9 defaultLight() {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

bool validLight(const D3DLIGHT9& light) {
    if (light.Type < D3DLIGHT_POINT || light.Type > D3DLIGHT_DIRECTIONAL) return false;
    if (light.Type != D3DLIGHT_POINT) {
        const D3DVECTOR& d = light.Direction;
        if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return false;
    }
    if (light.Type != D3DLIGHT_DIRECTIONAL) {
        if (light.Range < 0.0f || light.Range > std::sqrt(3.402823466e38f)) return false;
        if (light.Attenuation0 < 0.0f || light.Attenuation1 < 0.0f || light.Attenuation2 < 0.0f) return false;
    }
    if (light.Type == D3DLIGHT_SPOT && (light.Theta < 0.0f || light.Phi < light.Theta || light.Phi > 3.1415927f))
        return false;
    return true;
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

// The getters' common shape: refuse a null out-pointer, else copy the value out.
template <typename T>
HRESULT copyOut(const T& value, T* out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = value;
    return D3D_OK;
}

// The same for an interface: the caller gets its own reference (or null).
template <typename Bound, typename Interface>
HRESULT referenceOut(Bound* value, Interface** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = value;
    if (value) value->AddRef();
    return D3D_OK;
}

}  // namespace

StateMask* Device::recordingMask() { return recording_ ? &recording_->mask() : nullptr; }

void Device::noteChange(uint32_t changes) {
    if (!recording_) stateChangedDirectly(changes);
}

void Device::stateChangedDirectly(uint32_t changes) {
    flushDraws();
    for (int group = 0; group < UniformGroupCount; ++group)
        if (changes & (1u << group)) generations_[group] = ++lastGeneration_;
    if (changes & kPipelineChanged) pipelineChanged_ = true;
}

void Device::noteWorldChange() {
    if (!recording_) generations_[TransformUniforms] = ++lastGeneration_;
}

namespace {

// The uniform groups a transform slot feeds: the view also places the lights.
uint32_t transformChanges(int slot) {
    if (slot == 0) return 1u << TransformUniforms | 1u << LightingUniforms;
    if (slot == 1 || slot == 10) return 1u << TransformUniforms;
    if (slot >= 2 && slot < 10) return 1u << TextureMatrixUniforms;
    return 0;
}

constexpr uint32_t kLightingChanged = 1u << LightingUniforms;

}  // namespace

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    int slot = transformSlot(type);
    if (!matrix || slot < 0) return D3DERR_INVALIDCALL;
    D3DMATRIX& stored = target().transforms[slot];
    if (memcmp(&stored, matrix, sizeof stored) != 0) {
        if (slot == 10)
            noteWorldChange();
        else
            noteChange(transformChanges(slot));
    }
    stored = *matrix;
    if (StateMask* mask = recordingMask()) mask->transforms.set(slot);
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    int slot = transformSlot(type);
    if (!matrix || slot < 0) return D3DERR_INVALIDCALL;
    *matrix = state_.transforms[slot];
    return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    int slot = transformSlot(type);
    if (!matrix || slot < 0) return D3DERR_INVALIDCALL;
    D3DMATRIX product = multiply(*matrix, state_.transforms[slot]);
    return SetTransform(type, &product);
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport || !renderTarget_) return D3DERR_INVALIDCALL;
    if (viewport->Width == 0 || viewport->Height == 0 ||
        static_cast<uint64_t>(viewport->X) + viewport->Width > renderTarget_->width() ||
        static_cast<uint64_t>(viewport->Y) + viewport->Height > renderTarget_->height() ||
        !(viewport->MinZ >= 0.0f && viewport->MaxZ <= 1.0f && viewport->MinZ <= viewport->MaxZ))
        return D3DERR_INVALIDCALL;
    noteChange(1u << ViewportUniforms);
    target().viewport = *viewport;
    if (StateMask* mask = recordingMask()) mask->viewport = true;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) { return copyOut(state_.viewport, viewport); }

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    if (!material) return D3DERR_INVALIDCALL;
    D3DMATERIAL9& stored = target().material;
    if (memcmp(&stored, material, sizeof stored) != 0) noteChange(kLightingChanged);
    stored = *material;
    if (StateMask* mask = recordingMask()) mask->material = true;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) { return copyOut(state_.material, material); }

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    if (!light || !validLight(*light)) return D3DERR_INVALIDCALL;
    noteChange(kLightingChanged | kPipelineChanged);
    target().lights[index].light = *light;
    if (StateMask* mask = recordingMask()) mask->lights.insert(index);
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
    if (!light) return D3DERR_INVALIDCALL;
    auto it = state_.lights.find(index);
    if (it == state_.lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    noteChange(kLightingChanged | kPipelineChanged);
    auto& lights = target().lights;
    auto it = lights.find(index);
    if (it == lights.end()) {
        // Enabling a light never set gives it the default parameters.
        LightSlot slot;
        slot.light = defaultLight();
        it = lights.emplace(index, slot).first;
        if (StateMask* mask = recordingMask()) mask->lights.insert(index);
    }
    it->second.enabled = enable != FALSE;
    if (StateMask* mask = recordingMask()) mask->lightEnables.insert(index);
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    if (!enable) return D3DERR_INVALIDCALL;
    auto it = state_.lights.find(index);
    if (it == state_.lights.end()) return D3DERR_INVALIDCALL;
    // Documented: any non-zero value means enabled; the runtime answers 128.
    *enable = it->second.enabled ? 128 : FALSE;
    return D3D_OK;
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
    if (!plane || index >= kClipPlaneCount) return D3DERR_INVALIDCALL;
    memcpy(target().clipPlanes[index], plane, sizeof(float) * 4);
    if (StateMask* mask = recordingMask()) mask->clipPlanes.set(index);
    return D3D_OK;
}

HRESULT Device::GetClipPlane(DWORD index, float* plane) {
    if (!plane || index >= kClipPlaneCount) return D3DERR_INVALIDCALL;
    memcpy(plane, state_.clipPlanes[index], sizeof(float) * 4);
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    DWORD index = static_cast<DWORD>(state);
    if (index >= kRenderStateCount) return D3DERR_INVALIDCALL;
    DWORD& stored = target().renderStates[index];
    if (stored != value) noteChange(kLightingChanged | 1u << PixelUniforms | kPipelineChanged);
    stored = value;
    if (StateMask* mask = recordingMask()) mask->renderStates.set(index);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    DWORD index = static_cast<DWORD>(state);
    if (!value || index >= kRenderStateCount) return D3DERR_INVALIDCALL;
    *value = state_.renderStates[index];
    return D3D_OK;
}

HRESULT Device::SetClipStatus(const D3DCLIPSTATUS9* status) {
    return status ? copyOut(*status, &clipStatus_) : D3DERR_INVALIDCALL;
}

HRESULT Device::GetClipStatus(D3DCLIPSTATUS9* status) { return copyOut(clipStatus_, status); }

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (stage >= kSamplerCount) return stage >= D3DDMAPSAMPLER && stage <= D3DVERTEXTEXTURESAMPLER3 ? D3D_OK : D3DERR_INVALIDCALL;
    if (Texture* bound = state_.textures[stage].get()) {
        bound->AddRef();
        *texture = bound;
    }
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= kSamplerCount) return stage >= D3DDMAPSAMPLER && stage <= D3DVERTEXTEXTURESAMPLER3 ? D3D_OK : D3DERR_INVALIDCALL;
    Texture* concrete = nullptr;
    if (texture) {
        // Only 2D textures exist on this device.
        if (texture->GetType() != D3DRTYPE_TEXTURE) return D3DERR_INVALIDCALL;
        concrete = static_cast<Texture*>(static_cast<IDirect3DTexture9*>(texture));
    }
    if (target().textures[stage].get() != concrete) noteChange(kPipelineChanged);
    target().textures[stage].reset(concrete);
    if (StateMask* mask = recordingMask()) mask->textures.set(stage);
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= kStageCount || static_cast<DWORD>(type) >= kStageStateCount) return D3DERR_INVALIDCALL;
    *value = state_.stageStates[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kStageCount || static_cast<DWORD>(type) >= kStageStateCount) return D3DERR_INVALIDCALL;
    DWORD& stored = target().stageStates[stage][type];
    if (stored != value) noteChange(1u << PixelUniforms | kPipelineChanged);
    stored = value;
    if (StateMask* mask = recordingMask()) mask->stageStates.set(stage * kStageStateCount + type);
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (!value || static_cast<DWORD>(type) >= kSamplerStateCount) return D3DERR_INVALIDCALL;
    if (sampler >= kSamplerCount) return D3DERR_INVALIDCALL;
    *value = state_.samplerStates[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (static_cast<DWORD>(type) >= kSamplerStateCount) return D3DERR_INVALIDCALL;
    if (sampler >= kSamplerCount)
        return sampler >= D3DDMAPSAMPLER && sampler <= D3DVERTEXTEXTURESAMPLER3 ? D3D_OK : D3DERR_INVALIDCALL;
    if (!recording_) flushDraws();
    target().samplerStates[sampler][type] = value;
    if (StateMask* mask = recordingMask()) mask->samplerStates.set(sampler * kSamplerStateCount + type);
    return D3D_OK;
}

HRESULT Device::ValidateDevice(DWORD* passes) { return copyOut(DWORD{1}, passes); }

HRESULT Device::SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) {
    return entries ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::GetPaletteEntries(UINT palette, PALETTEENTRY* entries) { return D3DERR_INVALIDCALL; }
HRESULT Device::SetCurrentTexturePalette(UINT palette) { return D3D_OK; }

HRESULT Device::GetCurrentTexturePalette(UINT* palette) { return copyOut(0u, palette); }

HRESULT Device::SetScissorRect(const RECT* rect) {
    if (!rect) return D3DERR_INVALIDCALL;
    if (!recording_) flushDraws();
    target().scissor = *rect;
    if (StateMask* mask = recordingMask()) mask->scissor = true;
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) { return copyOut(state_.scissor, rect); }

HRESULT Device::SetSoftwareVertexProcessing(BOOL software) {
    if (!(creation_.BehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING)) {
        // Only a mixed device may switch; the others keep what they were created with.
        bool createdSoftware = (creation_.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
        return (software != FALSE) == createdSoftware ? D3D_OK : D3DERR_INVALIDCALL;
    }
    softwareVertexProcessing_ = software ? TRUE : FALSE;
    return D3D_OK;
}

BOOL Device::GetSoftwareVertexProcessing() { return softwareVertexProcessing_; }

HRESULT Device::SetNPatchMode(float segments) { return segments == 0.0f ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    VertexDeclaration* concrete = static_cast<VertexDeclaration*>(declaration);
    DeviceState& state = target();
    if (state.declaration.get() != concrete) noteChange(kPipelineChanged);
    state.declaration.reset(concrete);
    state.fvf = concrete ? concrete->equivalentFvf() : 0;
    if (StateMask* mask = recordingMask()) mask->vertexFormat = true;
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    return referenceOut(state_.declaration.get(), declaration);
}

HRESULT Device::SetFVF(DWORD fvf) {
    VertexDeclaration* declaration = nullptr;
    if (fvf) {
        // A format seen before is known good: programs set the same one before every draw.
        auto found = fvfDeclarations_.find(fvf);
        if (found == fvfDeclarations_.end()) {
            if (fvfVertexSize(fvf) == 0) return D3DERR_INVALIDCALL;
            found = fvfDeclarations_.emplace(fvf, Bound<VertexDeclaration>()).first;
            found->second.reset(VertexDeclaration::createForFvf(this, fvf));
        }
        declaration = found->second.get();
    }
    DeviceState& state = target();
    if (state.declaration.get() != declaration) noteChange(kPipelineChanged);
    state.fvf = fvf;
    state.declaration.reset(declaration);
    if (StateMask* mask = recordingMask()) mask->vertexFormat = true;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) { return copyOut(state_.fvf, fvf); }

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= kStreamCount || (buffer && stride > caps_.MaxStreamStride) || (offset & 3)) return D3DERR_INVALIDCALL;
    StreamSource& source = target().streams[stream];
    source.buffer.reset(static_cast<VertexBuffer*>(buffer));
    source.offset = buffer ? offset : 0;
    source.stride = buffer ? stride : 0;
    if (StateMask* mask = recordingMask()) mask->streams.set(stream);
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) {
    if (!buffer || !offset || !stride || stream >= kStreamCount) return D3DERR_INVALIDCALL;
    const StreamSource& source = state_.streams[stream];
    *buffer = source.buffer.get();
    if (*buffer) (*buffer)->AddRef();
    *offset = source.offset;
    *stride = source.stride;
    return D3D_OK;
}

HRESULT Device::SetStreamSourceFreq(UINT stream, UINT setting) {
    if (stream >= kStreamCount) return D3DERR_INVALIDCALL;
    target().streams[stream].frequency = setting;
    if (StateMask* mask = recordingMask()) mask->streams.set(stream);
    return D3D_OK;
}

HRESULT Device::GetStreamSourceFreq(UINT stream, UINT* setting) {
    if (!setting || stream >= kStreamCount) return D3DERR_INVALIDCALL;
    *setting = state_.streams[stream].frequency;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indices) {
    target().indices.reset(static_cast<IndexBuffer*>(indices));
    if (StateMask* mask = recordingMask()) mask->indices = true;
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indices) { return referenceOut(state_.indices.get(), indices); }

}  // namespace plat::d3d9
