#include "d3d9/gl_context.h"

#include <EGL/eglext.h>

namespace plat::d3d9 {

namespace {

// One EGL display serves every device of the process; it is never terminated,
// because other contexts of the process may share it.
EGLDisplay sharedDisplay() {
    static EGLDisplay display = [] {
        EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

// The context this thread made current through this class. Asking EGL costs a
// system call, and only this class makes contexts current in the process.
thread_local EGLContext currentOnThread = EGL_NO_CONTEXT;

}  // namespace

GlContext::~GlContext() {
    if (context_ == EGL_NO_CONTEXT) return;
    EGLDisplay display = sharedDisplay();
    if (currentOnThread == context_) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        currentOnThread = EGL_NO_CONTEXT;
    }
    eglDestroyContext(display, context_);
}

bool GlContext::create() {
    EGLDisplay display = sharedDisplay();
    if (display == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT) return false;
    makeCurrent();
    return true;
}

void GlContext::makeCurrent() const {
    if (context_ == EGL_NO_CONTEXT || currentOnThread == context_) return;
    eglBindAPI(EGL_OPENGL_API);
    if (eglMakeCurrent(sharedDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) currentOnThread = context_;
}

}  // namespace plat::d3d9
