// An OpenGL context of the device's own, made through EGL without any window
// system (Mesa's surfaceless platform); everything renders into framebuffer objects.
#pragma once
#include <EGL/egl.h>

namespace plat::d3d9 {

class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool create();
    // Makes this context current on the calling thread (cheap when it already is).
    void makeCurrent() const;
    bool valid() const { return context_ != EGL_NO_CONTEXT; }

private:
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace plat::d3d9
