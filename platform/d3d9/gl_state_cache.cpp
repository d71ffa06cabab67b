#include "d3d9/gl_state_cache.h"

#include <cstring>

namespace plat::d3d9 {

namespace {

template <typename T, size_t N>
bool replace(T (&cached)[N], const T (&wanted)[N]) {
    if (memcmp(cached, wanted, sizeof cached) == 0) return false;
    memcpy(cached, wanted, sizeof cached);
    return true;
}

template <typename T>
bool replace(T& cached, T wanted) {
    if (cached == wanted) return false;
    cached = wanted;
    return true;
}

}  // namespace

void GlStateCache::setEnabled(GLenum capability, bool enabled) {
    int index;
    switch (capability) {
    case GL_DEPTH_TEST: index = DepthTest; break;
    case GL_STENCIL_TEST: index = StencilTest; break;
    case GL_CULL_FACE: index = CullFace; break;
    case GL_BLEND: index = Blend; break;
    default: index = ScissorTest; break;
    }
    if (!replace(enabled_[index], static_cast<int8_t>(enabled))) return;
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

void GlStateCache::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint wanted[4] = {x, y, width, height};
    if (replace(viewport_, wanted)) glViewport(x, y, width, height);
}

void GlStateCache::depthRange(double nearValue, double farValue) {
    const double wanted[2] = {nearValue, farValue};
    if (replace(depthRange_, wanted)) glDepthRange(nearValue, farValue);
}

void GlStateCache::depthFunc(GLenum func) {
    if (replace(depthFunc_, func)) glDepthFunc(func);
}

void GlStateCache::depthMask(bool write) {
    if (replace(depthMask_, static_cast<int8_t>(write))) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlStateCache::stencilFunc(GLenum func, GLint reference, GLuint mask) {
    if (stencilFunc_ == func && stencilReference_ == reference && stencilFuncMask_ == mask) return;
    stencilFunc_ = func;
    stencilReference_ = reference;
    stencilFuncMask_ = mask;
    glStencilFunc(func, reference, mask);
}

void GlStateCache::stencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    const GLenum wanted[3] = {fail, depthFail, pass};
    if (replace(stencilOps_, wanted)) glStencilOp(fail, depthFail, pass);
}

void GlStateCache::stencilMask(GLuint mask) {
    if (stencilMaskKnown_ && stencilMask_ == mask) return;
    stencilMaskKnown_ = true;
    stencilMask_ = mask;
    glStencilMask(mask);
}

void GlStateCache::cullFace(GLenum face) {
    if (replace(cullFace_, face)) glCullFace(face);
}

void GlStateCache::polygonMode(GLenum mode) {
    if (replace(polygonMode_, mode)) glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlStateCache::blendFunc(GLenum source, GLenum destination, GLenum sourceAlpha, GLenum destinationAlpha) {
    const GLenum wanted[4] = {source, destination, sourceAlpha, destinationAlpha};
    if (replace(blendFuncs_, wanted)) glBlendFuncSeparate(source, destination, sourceAlpha, destinationAlpha);
}

void GlStateCache::blendEquation(GLenum colour, GLenum alpha) {
    const GLenum wanted[2] = {colour, alpha};
    if (replace(blendEquations_, wanted)) glBlendEquationSeparate(colour, alpha);
}

void GlStateCache::blendColor(const float colour[4]) {
    const float wanted[4] = {colour[0], colour[1], colour[2], colour[3]};
    if (replace(blendColor_, wanted)) glBlendColor(colour[0], colour[1], colour[2], colour[3]);
}

void GlStateCache::colorMask(bool red, bool green, bool blue, bool alpha) {
    const int8_t wanted = static_cast<int8_t>(red | green << 1 | blue << 2 | alpha << 3);
    if (replace(colorMask_, wanted)) glColorMask(red, green, blue, alpha);
}

void GlStateCache::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint wanted[4] = {x, y, width, height};
    if (replace(scissor_, wanted)) glScissor(x, y, width, height);
}

void GlStateCache::pointSize(float size) {
    if (replace(pointSize_, size)) glPointSize(size);
}

void GlStateCache::useProgram(GLuint program) {
    if (replace(program_, program)) glUseProgram(program);
}

void GlStateCache::vertexBuffer(GLuint vertexArray, GLuint binding, GLuint buffer, GLintptr offset, GLsizei stride) {
    Binding& cached = bindings_[binding];
    if (cached.buffer == buffer && cached.offset == offset && cached.stride == stride) return;
    cached = Binding{buffer, offset, stride};
    glVertexArrayVertexBuffer(vertexArray, binding, buffer, offset, stride);
}

void GlStateCache::elementBuffer(GLuint vertexArray, GLuint buffer) {
    if (replace(elementBuffer_, buffer)) glVertexArrayElementBuffer(vertexArray, buffer);
}

void GlStateCache::forgetBuffer(GLuint buffer) {
    for (Binding& binding : bindings_)
        if (binding.buffer == buffer) binding = Binding{};
    if (elementBuffer_ == buffer) elementBuffer_ = kUnknown;
}

}  // namespace plat::d3d9
