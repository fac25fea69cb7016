// The graphics back end: runs GX command streams on the current OpenGL 3.3
// core context (headless EGL or the SDL2 window). The embedded frame
// buffer is an offscreen framebuffer of the render mode's size; copies to
// textures stay on the graphics side where they can (host/gl_copy.h) and
// are otherwise written into game memory in the console's texel formats,
// copies to the display into a host-side picture.
#pragma once
#include <vector>
#include "base/types.h"
#include "host/gl_thread.h"

struct GLPicture {
  u32 w = 0, h = 0;
  u32 dest = 0;           // game address the copy was aimed at
  std::vector<u8> rgba;   // rows top first
};

// Creates the frame buffer (w x h, e.g. 640 x 480 or 640 x 528) and the
// fixed GL objects, and installs the renderer as the GX stand-in's runner.
bool gl_render_init(u32 efb_w, u32 efb_h);
void gl_render_shutdown();
bool gl_render_ready();
// The last picture copied to the display (GXCopyDisp).
const GLPicture& gl_render_display();
// The last picture copied to the display buffer at game address dest
// (two buffers are kept), or null.
const GLPicture* gl_render_display_at(u32 dest);
// Whether copies to the display are read back into host-side pictures (the
// default). A headless run that takes no screenshots shows nothing and
// turns it off: drawing and copies into game memory are unchanged.
void gl_render_keep_display(bool keep);
// Whether each display copy is also kept on the graphics side (off by
// default), for a window to show without reading it back: then
// gl_render_shown gives the framebuffer that holds the last one (rows top
// first, w x h) in the renderer's context; false before the first copy.
void gl_render_show_on_gl(bool on);
bool gl_render_shown(u32* fbo, u32* w, u32* h);
// Whether anything is rasterised (the default). Off, streams run as before
// (vertex indices checked, textures decoded, every fault reported alike)
// but no vertex is built and nothing is drawn, cleared, uploaded or copied:
// copies leave game memory as it was. For frames nobody looks at. A
// picture later made from such a frame is noted in the trace ("raster: ").
void gl_render_set_raster(bool raster);
// Whether draws in display lists reuse their vertices from earlier runs
// (the default); off, every draw is built afresh (for benchmarks).
void gl_render_reuse_lists(bool reuse);
// Whether draws that change nothing outside a red mask's box are limited to
// it, and a clear of red the mask starts with is put off to where draws
// need it (the default); off for tests and benchmarks that compare the
// pictures.
void gl_render_limit_masks(bool limit);
// Reads the embedded frame buffer (rows top first).
void gl_render_read_efb(GLPicture& out);
// Statistics of the runs so far, for benchmarks and tests.
struct GLRenderStats {
  u64 draws = 0, vertices = 0, programs = 0, texture_uploads = 0;
  u64 clears = 0;  // clears the frame buffer was given (a copy's clear may need none)
  u64 copy_write_backs = 0;  // copies kept on the graphics side and then written into game memory
  u64 draws_reused = 0;  // draws in lists whose vertices came from an earlier run
  u64 draws_limited = 0;  // draws limited to a red mask's box
  u64 draws_put_off = 0;  // clears of red put off until draws needed them
  u64 gl_draws = 0;       // GL draw calls (small draws in a row share one)
};
const GLRenderStats& gl_render_stats();
// Game threads are host threads that take turns: when a context switch is
// set, the renderer binds its context before each run (and each picture
// read) and releases it after, so that whichever thread runs GX owns it.
void gl_render_set_context_switch(void (*bind)(), void (*release)());
// Runs f with the renderer's context bound (for host code outside a run),
// on the renderer's thread when it has one.
template <class F>
void gl_render_with_context(F&& f);
// The GL framebuffer object holding the frame buffer (for the window's blit).
u32 gl_render_efb_fbo();

void gl_render_bind();
void gl_render_release();
template <class F>
void gl_render_with_context(F&& f) {
  gl_thread_run([&] {
    gl_render_bind();
    f();
    gl_render_release();
  });
}
