// The pipeline part of a draw: which generated program, the GL state of the render
// and sampler states, and the program's uniforms, each sent only when it changed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "d3d9/camera_space.h"
#include "d3d9/device.h"
#include "d3d9/float_bits.h"
#include "d3d9/gl_translate.h"

namespace plat::d3d9 {

namespace {

void copyInputs(const VertexInputs& inputs, PipelineKey* key) {
    key->positionT = inputs.positionT;
    key->positionW = inputs.positionW;
    key->hasNormal = inputs.hasNormal;
    key->hasDiffuse = inputs.hasDiffuse;
    key->hasSpecular = inputs.hasSpecular;
    memcpy(key->texCoordSizes, inputs.texCoordSizes, sizeof key->texCoordSizes);
}

StageKey stageKey(const DWORD* ts, bool textured) {
    StageKey st;
    st.colorOp = static_cast<uint8_t>(ts[D3DTSS_COLOROP]);
    st.colorArg0 = static_cast<uint8_t>(ts[D3DTSS_COLORARG0]);
    st.colorArg1 = static_cast<uint8_t>(ts[D3DTSS_COLORARG1]);
    st.colorArg2 = static_cast<uint8_t>(ts[D3DTSS_COLORARG2]);
    st.alphaOp = static_cast<uint8_t>(ts[D3DTSS_ALPHAOP]);
    st.alphaArg0 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG0]);
    st.alphaArg1 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG1]);
    st.alphaArg2 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG2]);
    st.resultArg = static_cast<uint8_t>(ts[D3DTSS_RESULTARG]);
    st.texCoordSet = static_cast<uint8_t>(ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF);
    st.texCoordGenerate = static_cast<uint8_t>(ts[D3DTSS_TEXCOORDINDEX] >> 16);
    DWORD transform = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
    st.transformCount = static_cast<uint8_t>(transform & 0xFF);
    st.projected = (transform & D3DTTFF_PROJECTED) != 0;
    st.textured = textured ? 1 : 0;
    return st;
}

}  // namespace

void Device::buildPipelineKey() {
    PipelineKey& key = key_;
    memset(&key, 0, sizeof key);
    copyInputs(state_.declaration->layout().inputs, &key);
    const DWORD* rs = state_.renderStates;
    key.lighting = rs[D3DRS_LIGHTING] && !key.positionT;
    key.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
    key.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    key.colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    key.diffuseSource = static_cast<uint8_t>(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
    key.ambientSource = static_cast<uint8_t>(rs[D3DRS_AMBIENTMATERIALSOURCE]);
    key.specularSource = static_cast<uint8_t>(rs[D3DRS_SPECULARMATERIALSOURCE]);
    key.emissiveSource = static_cast<uint8_t>(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
    UINT lights = 0;
    if (key.lighting) {
        for (auto& [index, slot] : state_.lights)
            if (slot.enabled && lights < kMaxActiveLights) activeLights_[lights++] = &slot.light;
    }
    key.lightCount = static_cast<uint8_t>(lights);
    for (UINT i = 0; i < lights; ++i) key.lightTypes[i] = static_cast<uint8_t>(activeLights_[i]->Type);
    key.flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    key.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    key.alphaFunc = static_cast<uint8_t>(rs[D3DRS_ALPHAFUNC]);
    for (int stage = 0; stage < kMaxStages; ++stage) {
        const DWORD* ts = state_.stageStates[stage];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        key.stages[stage] = stageKey(ts, state_.textures[stage].get() != nullptr);
        key.stageCount = static_cast<uint8_t>(stage + 1);
    }
}

// The program for the current state; the key is built again only after a change.
FixedFunctionProgram* Device::currentProgram() {
    if (pipelineChanged_) {
        buildPipelineKey();
        program_ = programs_.get(key_);
        batchProgramKnown_ = false;
        pipelineChanged_ = false;
    }
    return program_;
}

void Device::applyRasterState() {
    const DWORD* rs = state_.renderStates;
    const D3DVIEWPORT9& vp = state_.viewport;
    glState_.viewport(vp.X, vp.Y, vp.Width, vp.Height);
    if (key_.positionT)
        glState_.depthRange(0.0, 1.0);
    else
        glState_.depthRange(vp.MinZ, vp.MaxZ);

    bool depthTest = depthStencil_ && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    glState_.setEnabled(GL_DEPTH_TEST, depthTest);
    if (depthTest) {
        glState_.depthFunc(glCompare(rs[D3DRS_ZFUNC]));
        glState_.depthMask(rs[D3DRS_ZWRITEENABLE] != 0);
    }
    bool stencilTest = depthStencil_ && rs[D3DRS_STENCILENABLE];
    glState_.setEnabled(GL_STENCIL_TEST, stencilTest);
    if (stencilTest) {
        glState_.stencilFunc(glCompare(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF),
                             rs[D3DRS_STENCILMASK]);
        glState_.stencilOp(stencilOperation(rs[D3DRS_STENCILFAIL]), stencilOperation(rs[D3DRS_STENCILZFAIL]),
                           stencilOperation(rs[D3DRS_STENCILPASS]));
        glState_.stencilMask(rs[D3DRS_STENCILWRITEMASK]);
    }

    DWORD cull = rs[D3DRS_CULLMODE];
    glState_.setEnabled(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    if (cull == D3DCULL_CW) glState_.cullFace(GL_FRONT);
    if (cull == D3DCULL_CCW) glState_.cullFace(GL_BACK);
    switch (rs[D3DRS_FILLMODE]) {
    case D3DFILL_POINT: glState_.polygonMode(GL_POINT); break;
    case D3DFILL_WIREFRAME: glState_.polygonMode(GL_LINE); break;
    default: glState_.polygonMode(GL_FILL); break;
    }
    applyBlendState();

    DWORD writeMask = rs[D3DRS_COLORWRITEENABLE];
    glState_.colorMask(writeMask & D3DCOLORWRITEENABLE_RED, writeMask & D3DCOLORWRITEENABLE_GREEN,
                       writeMask & D3DCOLORWRITEENABLE_BLUE, writeMask & D3DCOLORWRITEENABLE_ALPHA);
    glState_.setEnabled(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != 0);
    if (rs[D3DRS_SCISSORTESTENABLE]) {
        const RECT& s = state_.scissor;
        glState_.scissor(s.left, s.top, std::max(0L, static_cast<long>(s.right - s.left)),
                         std::max(0L, static_cast<long>(s.bottom - s.top)));
    }
    glState_.pointSize(std::clamp(asFloat(rs[D3DRS_POINTSIZE]), 1.0f, caps_.MaxPointSize));
}

void Device::applyBlendState() {
    const DWORD* rs = state_.renderStates;
    glState_.setEnabled(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0);
    if (!rs[D3DRS_ALPHABLENDENABLE]) return;
    GLenum source, destination, sourceAlpha, destinationAlpha;
    blendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], &source, &destination);
    GLenum op = glBlendOp(rs[D3DRS_BLENDOP]), opAlpha = op;
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
        blendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], &sourceAlpha, &destinationAlpha);
        opAlpha = glBlendOp(rs[D3DRS_BLENDOPALPHA]);
    } else {
        sourceAlpha = source;
        destinationAlpha = destination;
    }
    glState_.blendFunc(source, destination, sourceAlpha, destinationAlpha);
    glState_.blendEquation(op, opAlpha);
    float factor[4];
    colourToFloats(rs[D3DRS_BLENDFACTOR], factor);
    glState_.blendColor(factor);
}

void Device::bindTextures() {
    for (int stage = 0; stage < key_.stageCount; ++stage) {
        Texture* texture = state_.textures[stage].get();
        if (!texture) continue;
        glBindTextureUnit(stage, texture->prepareForSampling());
        const DWORD* ss = state_.samplerStates[stage];
        bool mipmapped = texture->levelCount() > 1;
        SamplerParameters p;
        p.wrap[0] = static_cast<GLint>(glAddress(ss[D3DSAMP_ADDRESSU]));
        p.wrap[1] = static_cast<GLint>(glAddress(ss[D3DSAMP_ADDRESSV]));
        p.wrap[2] = static_cast<GLint>(glAddress(ss[D3DSAMP_ADDRESSW]));
        p.minFilter = static_cast<GLint>(
            glMinFilter(ss[D3DSAMP_MINFILTER], mipmapped ? ss[D3DSAMP_MIPFILTER] : DWORD{D3DTEXF_NONE}));
        p.magFilter = ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT || ss[D3DSAMP_MAGFILTER] == D3DTEXF_NONE ? GL_NEAREST
                                                                                                    : GL_LINEAR;
        p.minLod = static_cast<float>(std::max<DWORD>(ss[D3DSAMP_MAXMIPLEVEL], texture->GetLOD()));
        p.lodBias = asFloat(ss[D3DSAMP_MIPMAPLODBIAS]);
        colourToFloats(ss[D3DSAMP_BORDERCOLOR], p.border);
        if (samplerKnown_[stage] && memcmp(&p, &appliedSamplers_[stage], sizeof p) == 0) continue;
        GLuint sampler = samplers_[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, p.wrap[0]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, p.wrap[1]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, p.wrap[2]);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, p.minFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, p.magFilter);
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, p.minLod);
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, p.lodBias);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, p.border);
        appliedSamplers_[stage] = p;
        samplerKnown_[stage] = true;
    }
}

// Uniforms: matrices and lights in camera space, as the lighting is computed there.
void Device::uploadUniforms(FixedFunctionProgram& program) {
    for (int group = 0; group < UniformGroupCount; ++group) {
        if (program.uploaded[group] == generations_[group]) continue;
        program.uploaded[group] = generations_[group];
        switch (group) {
        case TransformUniforms: uploadTransforms(program); break;
        case ViewportUniforms: {
            const D3DVIEWPORT9& vp = state_.viewport;
            glProgramUniform4f(program.id, program.viewport, static_cast<float>(vp.X), static_cast<float>(vp.Y),
                               static_cast<float>(vp.Width), static_cast<float>(vp.Height));
            break;
        }
        case LightingUniforms:
            if (key_.lighting) uploadLighting(program);
            break;
        case TextureMatrixUniforms:
            glProgramUniformMatrix4fv(program.id, program.textureMatrix, kMaxStages, GL_FALSE,
                                      &state_.transforms[2].m[0][0]);
            break;
        default: uploadPixelConstants(program); break;
        }
    }
}

void Device::uploadTransforms(const FixedFunctionProgram& program) {
    const D3DMATRIX& projection = state_.transforms[1];
    CameraTransform camera = cameraTransform(state_.transforms[10], state_.transforms[0]);
    glProgramUniformMatrix4fv(program.id, program.worldView, 1, GL_FALSE, &camera.worldView.m[0][0]);
    glProgramUniformMatrix4fv(program.id, program.projection, 1, GL_FALSE, &projection.m[0][0]);
    glProgramUniformMatrix3fv(program.id, program.normalMatrix, 1, GL_TRUE, camera.normalMatrix);
}

void Device::uploadLighting(const FixedFunctionProgram& program) {
    const D3DMATRIX& view = state_.transforms[0];
    const D3DMATERIAL9& m = state_.material;
    GLuint id = program.id;
    glProgramUniform4fv(id, program.materialDiffuse, 1, &m.Diffuse.r);
    glProgramUniform4fv(id, program.materialAmbient, 1, &m.Ambient.r);
    glProgramUniform4fv(id, program.materialSpecular, 1, &m.Specular.r);
    glProgramUniform4fv(id, program.materialEmissive, 1, &m.Emissive.r);
    glProgramUniform1f(id, program.materialPower, m.Power);
    float ambient[4];
    colourToFloats(state_.renderStates[D3DRS_AMBIENT], ambient);
    glProgramUniform4fv(id, program.globalAmbient, 1, ambient);
    float diffuse[32] = {}, specular[32] = {}, lightAmbient[32] = {}, attenuation[32] = {};
    float position[24] = {}, direction[24] = {}, spot[24] = {};
    for (UINT i = 0; i < key_.lightCount; ++i) {
        const D3DLIGHT9& l = *activeLights_[i];
        memcpy(diffuse + 4 * i, &l.Diffuse, 16);
        memcpy(specular + 4 * i, &l.Specular, 16);
        memcpy(lightAmbient + 4 * i, &l.Ambient, 16);
        const D3DVECTOR& p = l.Position;
        for (int k = 0; k < 3; ++k)
            position[3 * i + k] = p.x * view.m[0][k] + p.y * view.m[1][k] + p.z * view.m[2][k] + view.m[3][k];
        const D3DVECTOR& d = l.Direction;
        float dv[3];
        for (int k = 0; k < 3; ++k) dv[k] = d.x * view.m[0][k] + d.y * view.m[1][k] + d.z * view.m[2][k];
        float length = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
        for (int k = 0; k < 3; ++k) direction[3 * i + k] = length > 0.0f ? dv[k] / length : 0.0f;
        attenuation[4 * i + 0] = l.Attenuation0;
        attenuation[4 * i + 1] = l.Attenuation1;
        attenuation[4 * i + 2] = l.Attenuation2;
        attenuation[4 * i + 3] = l.Range;
        spot[3 * i + 0] = std::cos(l.Theta / 2.0f);
        spot[3 * i + 1] = std::cos(l.Phi / 2.0f);
        spot[3 * i + 2] = l.Falloff;
    }
    glProgramUniform4fv(id, program.lightDiffuse, kMaxLights, diffuse);
    glProgramUniform4fv(id, program.lightSpecular, kMaxLights, specular);
    glProgramUniform4fv(id, program.lightAmbient, kMaxLights, lightAmbient);
    glProgramUniform3fv(id, program.lightPosition, kMaxLights, position);
    glProgramUniform3fv(id, program.lightDirection, kMaxLights, direction);
    glProgramUniform4fv(id, program.lightAttenuation, kMaxLights, attenuation);
    glProgramUniform3fv(id, program.lightSpot, kMaxLights, spot);
}

void Device::uploadPixelConstants(const FixedFunctionProgram& program) {
    const DWORD* rs = state_.renderStates;
    float factor[4], constants[32];
    colourToFloats(rs[D3DRS_TEXTUREFACTOR], factor);
    glProgramUniform4fv(program.id, program.textureFactor, 1, factor);
    for (int stage = 0; stage < kMaxStages; ++stage)
        colourToFloats(state_.stageStates[stage][D3DTSS_CONSTANT], constants + 4 * stage);
    glProgramUniform4fv(program.id, program.stageConstant, kMaxStages, constants);
    glProgramUniform1f(program.id, program.alphaReference, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
}

}  // namespace plat::d3d9
