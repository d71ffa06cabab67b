#include "d3d9/state_block.h"

#include "d3d9/device.h"

namespace plat::d3d9 {

void copyMaskedState(const DeviceState& from, const StateMask& mask, DeviceState* to) {
    for (UINT i = 0; i < kRenderStateCount; ++i)
        if (mask.renderStates.test(i)) to->renderStates[i] = from.renderStates[i];
    for (UINT stage = 0; stage < kStageCount; ++stage)
        for (UINT type = 0; type < kStageStateCount; ++type)
            if (mask.stageStates.test(stage * kStageStateCount + type))
                to->stageStates[stage][type] = from.stageStates[stage][type];
    for (UINT sampler = 0; sampler < kSamplerCount; ++sampler)
        for (UINT type = 0; type < kSamplerStateCount; ++type)
            if (mask.samplerStates.test(sampler * kSamplerStateCount + type))
                to->samplerStates[sampler][type] = from.samplerStates[sampler][type];
    for (UINT i = 0; i < kTransformCount; ++i)
        if (mask.transforms.test(i)) to->transforms[i] = from.transforms[i];
    for (DWORD index : mask.lights) {
        auto it = from.lights.find(index);
        if (it != from.lights.end()) to->lights[index].light = it->second.light;
    }
    for (DWORD index : mask.lightEnables) {
        auto it = from.lights.find(index);
        if (it == from.lights.end()) continue;
        auto target = to->lights.find(index);
        if (target == to->lights.end()) target = to->lights.emplace(index, it->second).first;
        target->second.enabled = it->second.enabled;
    }
    if (mask.material) to->material = from.material;
    if (mask.viewport) to->viewport = from.viewport;
    for (UINT i = 0; i < kSamplerCount; ++i)
        if (mask.textures.test(i)) to->textures[i] = from.textures[i];
    if (mask.vertexFormat) {
        to->fvf = from.fvf;
        to->declaration = from.declaration;
    }
    for (UINT i = 0; i < kStreamCount; ++i)
        if (mask.streams.test(i)) to->streams[i] = from.streams[i];
    if (mask.indices) to->indices = from.indices;
    for (UINT i = 0; i < kClipPlaneCount; ++i)
        if (mask.clipPlanes.test(i))
            for (int k = 0; k < 4; ++k) to->clipPlanes[i][k] = from.clipPlanes[i][k];
    if (mask.scissor) to->scissor = from.scissor;
}

StateBlock::StateBlock(Device* device, IDirect3DDevice9* asInterface) : DeviceChild(asInterface), owner_(device) {}

HRESULT StateBlock::Capture() {
    if (owner_->isRecording()) return D3DERR_INVALIDCALL;
    copyMaskedState(owner_->state(), mask_, &values_);
    return D3D_OK;
}

HRESULT StateBlock::Apply() {
    if (owner_->isRecording()) return D3DERR_INVALIDCALL;
    owner_->flushDraws();
    copyMaskedState(values_, mask_, &owner_->state());
    owner_->stateReplaced();
    return D3D_OK;
}

}  // namespace plat::d3d9
