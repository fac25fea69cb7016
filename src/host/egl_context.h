// Headless OpenGL 3.3 core context through EGL on Mesa's surfaceless
// platform: no display, no window; drawing goes to framebuffer objects.
#pragma once
#include <string>

// Creates the context and makes it current on this thread. With pin_software,
// Mesa is asked for its software rasteriser (llvmpipe) so that pictures are
// the same on every machine. Returns false (and a reason) when unavailable.
bool egl_headless_open(bool pin_software, std::string* why = nullptr);
void egl_headless_close();
// Makes the context current on the calling thread / releases it (for the
// renderer's context switch when game threads take turns).
void egl_headless_bind();
void egl_headless_release();
bool egl_headless_is_open();
// The GL_RENDERER string of the open context ("" when none).
std::string gl_renderer_name();
