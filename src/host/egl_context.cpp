/*
 * Keeps one process-wide OpenGL context that draws without a window, and lets threads take turns
 * with it. The first open sets up the display and then makes the context; closing destroys only
 * the context, so a later open starts from the kept display. A context can be current on one
 * thread at a time, so a thread must release it before another binds it. Binding and releasing do
 * nothing when no context is open.
 */
#include "host/egl_context.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <cstdlib>
#include <cstring>

namespace {
EGLDisplay g_dpy = EGL_NO_DISPLAY;
EGLContext g_ctx = EGL_NO_CONTEXT;

bool fail(std::string* why, const char* what) {
  if (why) *why = what;
  return false;
}
}  // namespace

static bool make_context(std::string* why);

// A 3.3 core context on the initialised display, made current.
static bool make_context(std::string* why) {
  const EGLint cfg_attr[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
  EGLConfig cfg = nullptr;
  EGLint n = 0;
  // Finding no config is not fatal: the context is then asked for without one, as no EGL surface
  // is made here.
  if (!eglChooseConfig(g_dpy, cfg_attr, &cfg, 1, &n) || n < 1) cfg = nullptr;
  const EGLint ctx_attr[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                             EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  g_ctx = eglCreateContext(g_dpy, cfg ? cfg : EGLConfig(nullptr), EGL_NO_CONTEXT, ctx_attr);
  if (g_ctx == EGL_NO_CONTEXT) return fail(why, "no OpenGL 3.3 core context");
  if (!eglMakeCurrent(g_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, g_ctx)) {
    // Clears g_ctx, so that the next open makes a new context instead of taking this one as open.
    egl_headless_close();
    return fail(why, "eglMakeCurrent without a surface failed");
  }
  return true;
}

bool egl_headless_open(bool pin_software, std::string* why) {
  if (g_ctx != EGL_NO_CONTEXT) {
    // Open already: current on this thread again (a window's context or a
    // release may have taken its place).
    if (eglGetCurrentContext() == g_ctx || eglMakeCurrent(g_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, g_ctx)) return true;
    return fail(why, "eglMakeCurrent without a surface failed");
  }
  if (g_dpy != EGL_NO_DISPLAY) return make_context(why);
  if (pin_software) {
    // Set before the display is made, as Mesa reads them when it loads its driver; the last
    // argument replaces values already set. Reopening on the kept display skips this.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  }
  // Without a display the query gives the client extensions, or null where EGL does not support
  // that.
  const char* exts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!exts || !strstr(exts, "EGL_MESA_platform_surfaceless"))
    return fail(why, "EGL_MESA_platform_surfaceless is not available");
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_display) return fail(why, "eglGetPlatformDisplayEXT is missing");
  EGLDisplay dpy = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) return fail(why, "no surfaceless EGL display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) return fail(why, "eglInitialize failed");
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(why, "EGL cannot bind desktop OpenGL");
  // Stored only after the steps above have worked, so a failed setup is run again from the start
  // at the next open.
  g_dpy = dpy;
  return make_context(why);
}

void egl_headless_close() {
  if (g_dpy == EGL_NO_DISPLAY) return;
  eglMakeCurrent(g_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (g_ctx != EGL_NO_CONTEXT) eglDestroyContext(g_dpy, g_ctx);
  // The display stays initialised for the process: terminating it unloads
  // the driver, which loses per-thread blocks it still holds.
  g_ctx = EGL_NO_CONTEXT;
}

bool egl_headless_is_open() { return g_ctx != EGL_NO_CONTEXT; }

std::string gl_renderer_name() {
  if (g_ctx == EGL_NO_CONTEXT && !eglGetCurrentContext()) return "";
  const GLubyte* s = glGetString(GL_RENDERER);
  return s ? reinterpret_cast<const char*>(s) : "";
}

void egl_headless_bind() {
  if (g_ctx != EGL_NO_CONTEXT && eglGetCurrentContext() != g_ctx)
    eglMakeCurrent(g_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, g_ctx);
}

void egl_headless_release() {
  // Another context current on this thread is left alone.
  if (g_ctx != EGL_NO_CONTEXT && eglGetCurrentContext() == g_ctx)
    eglMakeCurrent(g_dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
