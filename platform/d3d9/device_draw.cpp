// Scenes, Clear and the draw calls: checks, then the vertex streams, then the
// pipeline (device_pipeline.cpp), then one GL draw.
#include <algorithm>
#include <cstring>

#include "d3d9/device.h"
#include "d3d9/gl_translate.h"

namespace plat::d3d9 {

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
    makeCurrent();
    glFlush();
    return D3D_OK;
}

bool Device::bindFramebuffer() {
    if (!renderTarget_) return false;
    // A depth buffer smaller than the target cannot serve it (GL would shrink the drawing area).
    bool depthFits = depthStencil_ && depthStencil_->width() >= renderTarget_->width() &&
                     depthStencil_->height() >= renderTarget_->height();
    GLuint colour = renderTarget_->glTexture();
    GLuint depth = depthFits ? depthStencil_->glRenderbuffer() : 0;
    if (framebufferKnown_ && colour == attachedColour_ && depth == attachedDepth_) return framebufferComplete_;
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, colour, 0);
    glNamedFramebufferRenderbuffer(framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    framebufferComplete_ = glCheckNamedFramebufferStatus(framebuffer_, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The framebuffer stays bound: GL_SAMPLES is the render target's.
    if (framebufferComplete_) glGetIntegerv(GL_SAMPLES, &rasterisation_.samples);
    attachedColour_ = colour;
    attachedDepth_ = depth;
    framebufferKnown_ = true;
    return framebufferComplete_;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
    if (flags & D3DCLEAR_STENCIL) {
        D3DFORMAT depthFormat = depthStencil_->format().format;
        if (depthFormat != D3DFMT_D24S8) return D3DERR_INVALIDCALL;
    }
    if (count && !rects) return D3DERR_INVALIDCALL;
    if (!drawingAllowed()) return D3D_OK;
    prepareToDraw();
    if (!bindFramebuffer()) return D3DERR_INVALIDCALL;

    const D3DVIEWPORT9& vp = state_.viewport;
    RECT bounds = {static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
                   static_cast<LONG>(vp.Y + vp.Height)};
    if (state_.renderStates[D3DRS_SCISSORTESTENABLE]) {
        const RECT& s = state_.scissor;
        bounds = RECT{std::max(bounds.left, s.left), std::max(bounds.top, s.top), std::min(bounds.right, s.right),
                      std::min(bounds.bottom, s.bottom)};
    }
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        colourToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glState_.colorMask(true, true, true, true);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        glState_.depthMask(true);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        glState_.stencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (!mask) return D3D_OK;
    glState_.setEnabled(GL_SCISSOR_TEST, true);
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i) {
        RECT area = bounds;
        if (count)
            area = RECT{std::max(bounds.left, rects[i].x1), std::max(bounds.top, rects[i].y1),
                        std::min(bounds.right, rects[i].x2), std::min(bounds.bottom, rects[i].y2)};
        if (area.left >= area.right || area.top >= area.bottom) continue;
        glState_.scissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
        glClear(mask);
    }
    return D3D_OK;
}

// The vertex array's attribute formats follow the declaration; buffers are bound per draw.
void Device::applyVertexFormat() {
    VertexDeclaration* declaration = state_.declaration.get();
    if (formattedDeclaration_.get() == declaration) return;
    if (VertexDeclaration* previous = formattedDeclaration_.get()) {
        const VertexLayout& old = previous->layout();
        for (int i = 0; i < old.attributeCount; ++i) glDisableVertexArrayAttrib(vertexArray_, old.attributes[i].slot);
    }
    const VertexLayout& layout = declaration->layout();
    for (int i = 0; i < layout.attributeCount; ++i) {
        const VertexAttribute& a = layout.attributes[i];
        glVertexArrayAttribFormat(vertexArray_, a.slot, a.size, a.type, a.normalized, a.offset);
        glVertexArrayAttribBinding(vertexArray_, a.slot, a.stream);
        glEnableVertexArrayAttrib(vertexArray_, a.slot);
    }
    formattedDeclaration_.reset(declaration);
}

bool Device::bindStreamSources() {
    const VertexLayout& layout = state_.declaration->layout();
    for (UINT stream = 0; stream < kStreamCount; ++stream) {
        if (!(layout.streamMask & (1u << stream))) continue;
        StreamSource& source = state_.streams[stream];
        if (!source.buffer) return false;
        const GLuint buffer = source.buffer->storage().prepareForDrawing(drawsInPlace_, drawNumber_);
        glState_.vertexBuffer(vertexArray_, stream, buffer, source.offset, static_cast<GLsizei>(source.stride));
    }
    applyVertexFormat();
    return true;
}

// The user-pointer draws: every attribute read from stream 0 within one vertex.
bool Device::bindUserStream(UINT stride) {
    const VertexLayout& layout = state_.declaration->layout();
    for (int i = 0; i < layout.attributeCount; ++i) {
        const VertexAttribute& a = layout.attributes[i];
        if (a.stream != 0 || a.offset + a.bytes > stride) return false;
    }
    glState_.vertexBuffer(vertexArray_, 0, streamBuffer_, 0, static_cast<GLsizei>(stride));
    applyVertexFormat();
    return true;
}

HRESULT Device::drawPrepared(const DrawCall& call) {
    FixedFunctionProgram* program = currentProgram();
    if (!program) return D3DERR_DRIVERINTERNALERROR;
    if (!bindFramebuffer()) return D3DERR_INVALIDCALL;
    glState_.useProgram(program->id);
    applyRasterState();
    bindTextures();
    uploadUniforms(*program);
    issueDraw(call);
    return D3D_OK;
}

void Device::issueDraw(const DrawCall& call) {
    // The known index range spares GL a look through the indices.
    if (call.indexed)
        glDrawRangeElementsBaseVertex(glMode(call.type), 0, call.largestIndex,
                                      static_cast<GLsizei>(vertexCountFor(call.type, call.primitiveCount)),
                                      call.indexType, call.indexOffset, call.baseVertex);
    else
        glDrawArrays(glMode(call.type), call.firstVertex, static_cast<GLsizei>(call.vertexCount));
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    if (!validPrimitive(type) || !inScene_ || primitiveCount > caps_.MaxPrimitiveCount) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    prepareToDraw();
    const Elements* elements = currentElements();
    UINT count = vertexCountFor(type, primitiveCount);
    if (!elements || !streamsCover(*elements, static_cast<uint64_t>(startVertex) + count) || !bindStreamSources())
        return D3DERR_INVALIDCALL;
    return drawPrepared(
        DrawCall{type, primitiveCount, count, false, 0, nullptr, 0, static_cast<GLint>(startVertex), 0});
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                     UINT startIndex, UINT primitiveCount) {
    if (!validPrimitive(type) || !inScene_ || primitiveCount > caps_.MaxPrimitiveCount || !state_.indices)
        return D3DERR_INVALIDCALL;
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    BufferStorage& indices = state_.indices->storage();
    UINT indexSize = state_.indices->format() == D3DFMT_INDEX32 ? 4 : 2;
    UINT indexCount = vertexCountFor(type, primitiveCount);
    uint64_t end = (static_cast<uint64_t>(startIndex) + indexCount) * indexSize;
    if (end > indices.size()) return D3DERR_INVALIDCALL;
    const Elements* elements = currentElements();
    if (!elements) return D3DERR_INVALIDCALL;
    // The largest index of the whole buffer is known once; the drawn range is looked
    // at only when that one would reach past the vertices.
    int64_t highest = static_cast<int64_t>(baseVertex) + indices.largestIndex(indexSize);
    if (highest < 0 || !streamsCover(*elements, static_cast<uint64_t>(highest) + 1))
        highest = static_cast<int64_t>(baseVertex) + largestIndexIn(indices.bytes(), indexSize, startIndex, indexCount);
    if (highest < 0 || !streamsCover(*elements, static_cast<uint64_t>(highest) + 1)) return D3DERR_INVALIDCALL;
    if (gathers(type, baseVertex, highest, indexCount)) return gather(type, baseVertex, highest, startIndex, indexCount);
    prepareToDraw();
    if (!bindStreamSources()) return D3DERR_INVALIDCALL;
    glState_.elementBuffer(vertexArray_, indices.prepareForDrawing(drawsInPlace_, drawNumber_));
    return drawPrepared(DrawCall{type, primitiveCount, vertexCount, true,
                                 indexSize == 4 ? GLenum{GL_UNSIGNED_INT} : GLenum{GL_UNSIGNED_SHORT},
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize),
                                 baseVertex, 0, static_cast<GLuint>(highest - baseVertex)});
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
    if (!validPrimitive(type) || !inScene_ || !vertices || stride == 0 || primitiveCount > caps_.MaxPrimitiveCount)
        return D3DERR_INVALIDCALL;
    // The user-pointer draws leave stream 0 unset, as documented.
    state_.streams[0].buffer.reset(nullptr);
    state_.streams[0].offset = state_.streams[0].stride = 0;
    if (primitiveCount == 0 || !drawingAllowed()) return D3D_OK;
    prepareToDraw();
    UINT count = vertexCountFor(type, primitiveCount);
    glNamedBufferData(streamBuffer_, static_cast<GLsizeiptr>(count) * stride, vertices, GL_STREAM_DRAW);
    if (!currentElements() || !bindUserStream(stride)) return D3DERR_INVALIDCALL;
    return drawPrepared(DrawCall{type, primitiveCount, count, false, 0, nullptr, 0, 0, 0});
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
    prepareToDraw();
    UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    UINT indexCount = vertexCountFor(type, primitiveCount);
    uint32_t largest = largestIndexIn(static_cast<const BYTE*>(indices), indexSize, 0, indexCount);
    if (largest >= minIndex + vertexCount) return D3DERR_INVALIDCALL;
    glNamedBufferData(streamBuffer_, static_cast<GLsizeiptr>(minIndex + vertexCount) * stride, vertices,
                      GL_STREAM_DRAW);
    glNamedBufferData(indexStreamBuffer_, static_cast<GLsizeiptr>(indexCount) * indexSize, indices, GL_STREAM_DRAW);
    if (!currentElements() || !bindUserStream(stride)) return D3DERR_INVALIDCALL;
    glState_.elementBuffer(vertexArray_, indexStreamBuffer_);
    return drawPrepared(DrawCall{type, primitiveCount, vertexCount, true,
                                 indexSize == 4 ? GLenum{GL_UNSIGNED_INT} : GLenum{GL_UNSIGNED_SHORT}, nullptr, 0, 0,
                                 largest});
}

}  // namespace plat::d3d9
