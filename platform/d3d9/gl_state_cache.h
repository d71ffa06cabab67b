// What the device last gave GL, so that a draw sends only what differs: most draws
// change a matrix and a buffer and leave everything else as it was.
#pragma once
#include <cstdint>

#include "d3d9/gl_api.h"

namespace plat::d3d9 {

constexpr GLuint kMaxVertexBindings = 16;

class GlStateCache {
public:
    // Forgets everything: the next request of each kind reaches GL.
    void reset() { *this = GlStateCache(); }

    void setEnabled(GLenum capability, bool enabled);
    void viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void depthRange(double nearValue, double farValue);
    void depthFunc(GLenum func);
    void depthMask(bool write);
    void stencilFunc(GLenum func, GLint reference, GLuint mask);
    void stencilOp(GLenum fail, GLenum depthFail, GLenum pass);
    void stencilMask(GLuint mask);
    void cullFace(GLenum face);
    void polygonMode(GLenum mode);
    void blendFunc(GLenum source, GLenum destination, GLenum sourceAlpha, GLenum destinationAlpha);
    void blendEquation(GLenum colour, GLenum alpha);
    void blendColor(const float colour[4]);
    void colorMask(bool red, bool green, bool blue, bool alpha);
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    void pointSize(float size);
    void useProgram(GLuint program);
    void vertexBuffer(GLuint vertexArray, GLuint binding, GLuint buffer, GLintptr offset, GLsizei stride);
    void elementBuffer(GLuint vertexArray, GLuint buffer);

    // A deleted buffer's name may come back for a new buffer: forget where it was bound.
    void forgetBuffer(GLuint buffer);
    // A program bound behind the cache's back (while building one).
    void programChangedElsewhere() { program_ = kUnknown; }

private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    enum Capability { DepthTest, StencilTest, CullFace, Blend, ScissorTest, CapabilityCount };
    struct Binding {
        GLuint buffer = kUnknown;
        GLintptr offset = -1;
        GLsizei stride = -1;
    };

    int8_t enabled_[CapabilityCount] = {-1, -1, -1, -1, -1};
    GLint viewport_[4] = {-1, -1, -1, -1};
    double depthRange_[2] = {-1.0, -1.0};
    GLenum depthFunc_ = kUnknown;
    int8_t depthMask_ = -1;
    GLenum stencilFunc_ = kUnknown;
    GLint stencilReference_ = -1;
    GLuint stencilFuncMask_ = 0;
    GLenum stencilOps_[3] = {kUnknown, kUnknown, kUnknown};
    GLuint stencilMask_ = 0;
    bool stencilMaskKnown_ = false;
    GLenum cullFace_ = kUnknown;
    GLenum polygonMode_ = kUnknown;
    GLenum blendFuncs_[4] = {kUnknown, kUnknown, kUnknown, kUnknown};
    GLenum blendEquations_[2] = {kUnknown, kUnknown};
    float blendColor_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    int8_t colorMask_ = -1;
    GLint scissor_[4] = {-1, -1, -1, -1};
    float pointSize_ = -1.0f;
    GLuint program_ = kUnknown;
    Binding bindings_[kMaxVertexBindings];
    GLuint elementBuffer_ = kUnknown;
};

}  // namespace plat::d3d9
