#include <algorithm>
#include <cmath>
#include <cstring>

#include "d3d9/device.h"
#include "d3d9/float_bits.h"

namespace plat::d3d9 {

namespace {

void colourToFloats(D3DCOLOR colour, float out[4]) {
    out[0] = ((colour >> 16) & 255) / 255.0f;
    out[1] = ((colour >> 8) & 255) / 255.0f;
    out[2] = (colour & 255) / 255.0f;
    out[3] = (colour >> 24) / 255.0f;
}

UINT vertexCountFor(D3DPRIMITIVETYPE type, UINT primitives) {
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
    }
}

GLenum glMode(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLE_FAN;
    }
}

bool validPrimitive(D3DPRIMITIVETYPE type) { return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN; }

GLenum glCompare(DWORD func) {
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum glBlendFactor(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

void blendPair(DWORD source, DWORD destination, GLenum* glSource, GLenum* glDestination) {
    // The two "both" modes set the destination factor too.
    if (source == D3DBLEND_BOTHSRCALPHA) {
        *glSource = GL_SRC_ALPHA;
        *glDestination = GL_ONE_MINUS_SRC_ALPHA;
    } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
        *glSource = GL_ONE_MINUS_SRC_ALPHA;
        *glDestination = GL_SRC_ALPHA;
    } else {
        *glSource = glBlendFactor(source);
        *glDestination = glBlendFactor(destination);
    }
}

GLenum glBlendOp(DWORD op) {
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum stencilOperation(DWORD op) {
    switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum glAddress(DWORD address) {
    switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

GLenum glMinFilter(DWORD min, DWORD mip) {
    bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
    switch (mip) {
    case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default: return linear ? GL_LINEAR : GL_NEAREST;
    }
}

// Attribute slot of a vertex element in the generated programs, or -1 for elements they ignore.
int attributeSlot(const D3DVERTEXELEMENT9& e) {
    switch (e.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: return e.UsageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_NORMAL: return e.UsageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_COLOR: return e.UsageIndex < 2 ? 2 + e.UsageIndex : -1;
    case D3DDECLUSAGE_TEXCOORD: return e.UsageIndex < 8 ? 4 + e.UsageIndex : -1;
    default: return -1;
    }
}

struct AttributeFormat {
    GLint size;
    GLenum type;
    GLboolean normalized;
};

bool attributeFormat(BYTE type, AttributeFormat* format) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: *format = {1, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT2: *format = {2, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT3: *format = {3, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT4: *format = {4, GL_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_D3DCOLOR: *format = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case D3DDECLTYPE_UBYTE4: *format = {4, GL_UNSIGNED_BYTE, GL_FALSE}; return true;
    case D3DDECLTYPE_UBYTE4N: *format = {4, GL_UNSIGNED_BYTE, GL_TRUE}; return true;
    case D3DDECLTYPE_SHORT2: *format = {2, GL_SHORT, GL_FALSE}; return true;
    case D3DDECLTYPE_SHORT4: *format = {4, GL_SHORT, GL_FALSE}; return true;
    case D3DDECLTYPE_SHORT2N: *format = {2, GL_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_SHORT4N: *format = {4, GL_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_USHORT2N: *format = {2, GL_UNSIGNED_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_USHORT4N: *format = {4, GL_UNSIGNED_SHORT, GL_TRUE}; return true;
    case D3DDECLTYPE_FLOAT16_2: *format = {2, GL_HALF_FLOAT, GL_FALSE}; return true;
    case D3DDECLTYPE_FLOAT16_4: *format = {4, GL_HALF_FLOAT, GL_FALSE}; return true;
    default: return false;
    }
}

uint8_t componentCount(BYTE type) {
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_FLOAT16_2: return 2;
    case D3DDECLTYPE_FLOAT3: return 3;
    default: return 4;
    }
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Inverse of the upper 3x3 block, row-major; the identity when it is singular.
void inverse3x3(const D3DMATRIX& m, float out[9]) {
    float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0.0f) {
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        memcpy(out, identity, sizeof identity);
        return;
    }
    float s = 1.0f / det;
    out[0] = (e * i - f * h) * s;
    out[1] = (c * h - b * i) * s;
    out[2] = (b * f - c * e) * s;
    out[3] = (f * g - d * i) * s;
    out[4] = (a * i - c * g) * s;
    out[5] = (c * d - a * f) * s;
    out[6] = (d * h - e * g) * s;
    out[7] = (b * g - a * h) * s;
    out[8] = (a * e - b * d) * s;
}

// The largest index among `count` indices from `first` on.
uint32_t largestIndex(const BYTE* indices, UINT indexSize, UINT first, UINT count) {
    uint32_t largest = 0;
    if (indexSize == 4) {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(indices) + first;
        for (UINT i = 0; i < count; ++i) largest = std::max(largest, p[i]);
    } else {
        const uint16_t* p = reinterpret_cast<const uint16_t*>(indices) + first;
        for (UINT i = 0; i < count; ++i) largest = std::max<uint32_t>(largest, p[i]);
    }
    return largest;
}

}  // namespace

// Whether every stream the elements read holds vertices up to `vertexEnd` (exclusive),
// so that GL never reads past a buffer whatever the draw asks for.
bool Device::streamsCover(const Elements& elements, uint64_t vertexEnd) const {
    if (vertexEnd == 0) return true;
    for (const D3DVERTEXELEMENT9& e : elements) {
        const StreamSource& stream = state_.streams[e.Stream];
        if (!stream.buffer) return false;
        uint64_t end = stream.offset + (vertexEnd - 1) * stream.stride + e.Offset + declTypeSize(e.Type);
        if (end > stream.buffer->storage().size()) return false;
    }
    return true;
}

const Elements* Device::currentElements() {
    return state_.declaration ? &state_.declaration->elements() : nullptr;
}

bool Device::drawingAllowed() const { return cooperation_ == Cooperation::Operational; }

HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    gl_.makeCurrent();
    glFlush();
    return D3D_OK;
}

bool Device::bindFramebuffer() {
    if (!renderTarget_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, renderTarget_->glTexture(), 0);
    // A depth buffer smaller than the target cannot serve it (GL would shrink the drawing area).
    bool depthFits = depthStencil_ && depthStencil_->width() >= renderTarget_->width() &&
                     depthStencil_->height() >= renderTarget_->height();
    glNamedFramebufferRenderbuffer(framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   depthFits ? depthStencil_->glRenderbuffer() : 0);
    return glCheckNamedFramebufferStatus(framebuffer_, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
    if (flags & D3DCLEAR_STENCIL) {
        D3DFORMAT depthFormat = depthStencil_->format().format;
        if (depthFormat != D3DFMT_D24S8) return D3DERR_INVALIDCALL;
    }
    if (count && !rects) return D3DERR_INVALIDCALL;
    if (!drawingAllowed()) return D3D_OK;
    gl_.makeCurrent();
    if (!bindFramebuffer()) return D3DERR_INVALIDCALL;

    const D3DVIEWPORT9& vp = state_.viewport;
    RECT bounds = {static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
                   static_cast<LONG>(vp.Y + vp.Height)};
    if (state_.renderStates[D3DRS_SCISSORTESTENABLE]) {
        const RECT& s = state_.scissor;
        bounds = RECT{std::max(bounds.left, s.left), std::max(bounds.top, s.top), std::min(bounds.right, s.right),
                      std::min(bounds.bottom, s.bottom)};
    }
    std::vector<RECT> areas;
    if (count == 0) {
        areas.push_back(bounds);
    } else {
        for (DWORD i = 0; i < count; ++i)
            areas.push_back(RECT{std::max(bounds.left, rects[i].x1), std::max(bounds.top, rects[i].y1),
                                 std::min(bounds.right, rects[i].x2), std::min(bounds.bottom, rects[i].y2)});
    }
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        colourToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        glStencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (!mask) return D3D_OK;
    glEnable(GL_SCISSOR_TEST);
    for (const RECT& area : areas) {
        if (area.left >= area.right || area.top >= area.bottom) continue;
        glScissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

void Device::applyPipelineState(const PipelineKey& key) {
    const DWORD* rs = state_.renderStates;
    const D3DVIEWPORT9& vp = state_.viewport;
    glViewport(vp.X, vp.Y, vp.Width, vp.Height);
    if (key.positionT)
        glDepthRange(0.0, 1.0);
    else
        glDepthRange(vp.MinZ, vp.MaxZ);

    if (depthStencil_ && rs[D3DRS_ZENABLE] != D3DZB_FALSE) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(glCompare(rs[D3DRS_ZFUNC]));
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (depthStencil_ && rs[D3DRS_STENCILENABLE]) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(glCompare(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF),
                      rs[D3DRS_STENCILMASK]);
        glStencilOp(stencilOperation(rs[D3DRS_STENCILFAIL]), stencilOperation(rs[D3DRS_STENCILZFAIL]),
                    stencilOperation(rs[D3DRS_STENCILPASS]));
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }

    // Rows run downwards in the target, so D3D's clockwise is GL's counter-clockwise.
    glFrontFace(GL_CCW);
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
    default: glDisable(GL_CULL_FACE); break;
    }
    switch (rs[D3DRS_FILLMODE]) {
    case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }

    if (rs[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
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
        glBlendFuncSeparate(source, destination, sourceAlpha, destinationAlpha);
        glBlendEquationSeparate(op, opAlpha);
        float factor[4];
        colourToFloats(rs[D3DRS_BLENDFACTOR], factor);
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    } else {
        glDisable(GL_BLEND);
    }
    DWORD writeMask = rs[D3DRS_COLORWRITEENABLE];
    glColorMask(writeMask & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE,
                writeMask & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
                writeMask & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE,
                writeMask & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
    if (rs[D3DRS_SCISSORTESTENABLE]) {
        const RECT& s = state_.scissor;
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.left, s.top, std::max(0L, static_cast<long>(s.right - s.left)),
                  std::max(0L, static_cast<long>(s.bottom - s.top)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glPointSize(std::clamp(asFloat(rs[D3DRS_POINTSIZE]), 1.0f, caps_.MaxPointSize));

    for (int stage = 0; stage < key.stageCount; ++stage) {
        Texture* texture = state_.textures[stage].get();
        if (!texture) continue;
        glBindTextureUnit(stage, texture->prepareForSampling());
        const DWORD* ss = state_.samplerStates[stage];
        GLuint sampler = samplers_[stage];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, glAddress(ss[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, glAddress(ss[D3DSAMP_ADDRESSV]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, glAddress(ss[D3DSAMP_ADDRESSW]));
        bool mipmapped = texture->levelCount() > 1;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                            glMinFilter(ss[D3DSAMP_MINFILTER], mipmapped ? ss[D3DSAMP_MIPFILTER] : DWORD{D3DTEXF_NONE}));
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            ss[D3DSAMP_MAGFILTER] == D3DTEXF_POINT || ss[D3DSAMP_MAGFILTER] == D3DTEXF_NONE
                                ? GL_NEAREST
                                : GL_LINEAR);
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD,
                            static_cast<float>(std::max<DWORD>(ss[D3DSAMP_MAXMIPLEVEL], texture->GetLOD())));
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, asFloat(ss[D3DSAMP_MIPMAPLODBIAS]));
        float border[4];
        colourToFloats(ss[D3DSAMP_BORDERCOLOR], border);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        glBindSampler(stage, sampler);
    }
}

bool Device::bindVertexStreams(const Elements& elements, GLuint userBuffer, UINT userStride, const BYTE* userBase) {
    glBindVertexArray(vertexArray_);
    for (GLuint slot = 0; slot < 12; ++slot) glDisableVertexArrayAttrib(vertexArray_, slot);
    for (const D3DVERTEXELEMENT9& e : elements) {
        int slot = attributeSlot(e);
        AttributeFormat format;
        if (slot < 0 || !attributeFormat(e.Type, &format)) continue;
        GLuint buffer;
        UINT stride;
        size_t offset;
        if (userBuffer) {
            if (e.Stream != 0 || e.Offset + declTypeSize(e.Type) > userStride) return false;
            buffer = userBuffer;
            stride = userStride;
            offset = e.Offset;
        } else {
            StreamSource& stream = state_.streams[e.Stream];
            if (!stream.buffer) return false;
            buffer = stream.buffer->storage().prepareForDrawing();
            stride = stream.stride;
            offset = static_cast<size_t>(stream.offset) + e.Offset;
        }
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glVertexAttribPointer(slot, format.size, format.type, format.normalized, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(offset));
        glEnableVertexAttribArray(slot);
    }
    return true;
}

HRESULT Device::drawPrepared(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT vertexCount, bool indexed,
                             GLenum indexType, const void* indexOffset, GLint baseVertex, GLint firstVertex) {
    const Elements* elements = currentElements();
    if (!elements) return D3DERR_INVALIDCALL;

    PipelineKey key;
    memset(&key, 0, sizeof key);
    for (const D3DVERTEXELEMENT9& e : *elements) {
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITIONT: key.positionT = 1; break;
        case D3DDECLUSAGE_POSITION: key.positionW = e.Type == D3DDECLTYPE_FLOAT4; break;
        case D3DDECLUSAGE_NORMAL: key.hasNormal = 1; break;
        case D3DDECLUSAGE_COLOR:
            if (e.UsageIndex == 0) key.hasDiffuse = 1;
            if (e.UsageIndex == 1) key.hasSpecular = 1;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            if (e.UsageIndex < 8) key.texCoordSizes[e.UsageIndex] = componentCount(e.Type);
            break;
        default: break;
        }
    }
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
    std::vector<const D3DLIGHT9*> lights;
    if (key.lighting) {
        for (auto& [index, slot] : state_.lights)
            if (slot.enabled && lights.size() < kMaxActiveLights) lights.push_back(&slot.light);
    }
    key.lightCount = static_cast<uint8_t>(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) key.lightTypes[i] = static_cast<uint8_t>(lights[i]->Type);
    key.flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    key.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    key.alphaFunc = static_cast<uint8_t>(rs[D3DRS_ALPHAFUNC]);
    for (int stage = 0; stage < kMaxStages; ++stage) {
        const DWORD* ts = state_.stageStates[stage];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        StageKey& st = key.stages[stage];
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
        st.textured = state_.textures[stage] ? 1 : 0;
        key.stageCount = static_cast<uint8_t>(stage + 1);
    }

    const FixedFunctionProgram* program = programs_.get(key);
    if (!program) return D3DERR_DRIVERINTERNALERROR;
    if (!bindFramebuffer()) return D3DERR_INVALIDCALL;
    glUseProgram(program->id);
    applyPipelineState(key);

    // Uniforms: matrices and lights in camera space, as the lighting is computed there.
    const D3DMATRIX& view = state_.transforms[0];
    const D3DMATRIX& projection = state_.transforms[1];
    D3DMATRIX worldView = multiply(state_.transforms[10], view);
    glUniformMatrix4fv(program->worldView, 1, GL_FALSE, &worldView.m[0][0]);
    glUniformMatrix4fv(program->projection, 1, GL_FALSE, &projection.m[0][0]);
    float normalMatrix[9];
    inverse3x3(worldView, normalMatrix);
    glUniformMatrix3fv(program->normalMatrix, 1, GL_TRUE, normalMatrix);
    const D3DVIEWPORT9& vp = state_.viewport;
    glUniform4f(program->viewport, static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                static_cast<float>(vp.Height));
    if (key.lighting) {
        const D3DMATERIAL9& m = state_.material;
        glUniform4fv(program->materialDiffuse, 1, &m.Diffuse.r);
        glUniform4fv(program->materialAmbient, 1, &m.Ambient.r);
        glUniform4fv(program->materialSpecular, 1, &m.Specular.r);
        glUniform4fv(program->materialEmissive, 1, &m.Emissive.r);
        glUniform1f(program->materialPower, m.Power);
        float ambient[4];
        colourToFloats(rs[D3DRS_AMBIENT], ambient);
        glUniform4fv(program->globalAmbient, 1, ambient);
        float diffuse[32] = {}, specular[32] = {}, lightAmbient[32] = {}, attenuation[32] = {};
        float position[24] = {}, direction[24] = {}, spot[24] = {};
        for (size_t i = 0; i < lights.size(); ++i) {
            const D3DLIGHT9& l = *lights[i];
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
        glUniform4fv(program->lightDiffuse, kMaxLights, diffuse);
        glUniform4fv(program->lightSpecular, kMaxLights, specular);
        glUniform4fv(program->lightAmbient, kMaxLights, lightAmbient);
        glUniform3fv(program->lightPosition, kMaxLights, position);
        glUniform3fv(program->lightDirection, kMaxLights, direction);
        glUniform4fv(program->lightAttenuation, kMaxLights, attenuation);
        glUniform3fv(program->lightSpot, kMaxLights, spot);
    }
    glUniformMatrix4fv(program->textureMatrix, kMaxStages, GL_FALSE, &state_.transforms[2].m[0][0]);
    float factor[4], constants[32];
    colourToFloats(rs[D3DRS_TEXTUREFACTOR], factor);
    glUniform4fv(program->textureFactor, 1, factor);
    for (int stage = 0; stage < kMaxStages; ++stage) colourToFloats(state_.stageStates[stage][D3DTSS_CONSTANT], constants + 4 * stage);
    glUniform4fv(program->stageConstant, kMaxStages, constants);
    glUniform1f(program->alphaReference, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));

    if (indexed)
        glDrawElementsBaseVertex(glMode(type), static_cast<GLsizei>(vertexCountFor(type, primitiveCount)), indexType,
                                 indexOffset, baseVertex);
    else
        glDrawArrays(glMode(type), firstVertex, static_cast<GLsizei>(vertexCount));
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    if (!validPrimitive(type) || !inScene_ || primitiveCount > caps_.MaxPrimitiveCount) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    gl_.makeCurrent();
    const Elements* elements = currentElements();
    UINT count = vertexCountFor(type, primitiveCount);
    if (!elements || !streamsCover(*elements, static_cast<uint64_t>(startVertex) + count) ||
        !bindVertexStreams(*elements, 0, 0, nullptr))
        return D3DERR_INVALIDCALL;
    return drawPrepared(type, primitiveCount, count, false, 0, nullptr, 0, static_cast<GLint>(startVertex));
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                     UINT startIndex, UINT primitiveCount) {
    if (!validPrimitive(type) || !inScene_ || primitiveCount > caps_.MaxPrimitiveCount || !state_.indices)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    IndexBuffer* indices = state_.indices.get();
    UINT indexSize = indices->format() == D3DFMT_INDEX32 ? 4 : 2;
    UINT indexCount = vertexCountFor(type, primitiveCount);
    uint64_t end = (static_cast<uint64_t>(startIndex) + indexCount) * indexSize;
    if (end > indices->storage().size()) return D3DERR_INVALIDCALL;
    gl_.makeCurrent();
    const Elements* elements = currentElements();
    int64_t highest = static_cast<int64_t>(baseVertex) +
                      largestIndex(indices->storage().bytes(), indexSize, startIndex, indexCount);
    if (!elements || highest < 0 || !streamsCover(*elements, static_cast<uint64_t>(highest) + 1) ||
        !bindVertexStreams(*elements, 0, 0, nullptr))
        return D3DERR_INVALIDCALL;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->storage().prepareForDrawing());
    return drawPrepared(type, primitiveCount, vertexCount, true,
                        indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize), baseVertex, 0);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
    if (!validPrimitive(type) || !inScene_ || !vertices || stride == 0 || primitiveCount > caps_.MaxPrimitiveCount)
        return D3DERR_INVALIDCALL;
    // The user-pointer draws leave stream 0 unset, as documented.
    state_.streams[0].buffer.reset(nullptr);
    state_.streams[0].offset = state_.streams[0].stride = 0;
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    gl_.makeCurrent();
    UINT count = vertexCountFor(type, primitiveCount);
    glNamedBufferData(streamBuffer_, static_cast<GLsizeiptr>(count) * stride, vertices, GL_STREAM_DRAW);
    const Elements* elements = currentElements();
    if (!elements || !bindVertexStreams(*elements, streamBuffer_, stride, nullptr)) return D3DERR_INVALIDCALL;
    return drawPrepared(type, primitiveCount, count, false, 0, nullptr, 0, 0);
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                       const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                       UINT stride) {
    if (!validPrimitive(type) || !inScene_ || !vertices || !indices || stride == 0 ||
        primitiveCount > caps_.MaxPrimitiveCount || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    state_.streams[0].buffer.reset(nullptr);
    state_.streams[0].offset = state_.streams[0].stride = 0;
    state_.indices.reset(nullptr);
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    gl_.makeCurrent();
    UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    UINT indexCount = vertexCountFor(type, primitiveCount);
    if (largestIndex(static_cast<const BYTE*>(indices), indexSize, 0, indexCount) >= minIndex + vertexCount)
        return D3DERR_INVALIDCALL;
    glNamedBufferData(streamBuffer_, static_cast<GLsizeiptr>(minIndex + vertexCount) * stride, vertices,
                      GL_STREAM_DRAW);
    glNamedBufferData(indexStreamBuffer_, static_cast<GLsizeiptr>(indexCount) * indexSize, indices, GL_STREAM_DRAW);
    const Elements* elements = currentElements();
    if (!elements || !bindVertexStreams(*elements, streamBuffer_, stride, nullptr)) return D3DERR_INVALIDCALL;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexStreamBuffer_);
    return drawPrepared(type, primitiveCount, vertexCount, true, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                        nullptr, 0, 0);
}

}  // namespace plat::d3d9
