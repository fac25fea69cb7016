#include "host/gl_frame.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "host/egl_context.h"
#include "host/gl_passes.h"
#include "host/gl_png.h"
#include "host/gl_render.h"
#include "host/gl_thread.h"
#include "host/options.h"
#include "base/trace.h"
#include "host/window_sdl.h"
#include "sdk/gx_stream.h"
#include "sdk/host_if.h"

namespace {
constexpr u32 kEfbW = 640, kEfbH = 528;
// The picture shown: the display buffer's size.
constexpr u32 kPictureW = 640, kPictureH = 480;
bool g_windowed;
bool g_shot_failed;

// The graphics side runs on the renderer's own thread, which holds the
// context from here on (the caller lets it go).
const GXHostThread kRendererThread{gl_thread_call, gl_thread_call_back};
void run_on_renderer_thread(void (*bind)(), void (*release)()) {
  gl_render_set_context_switch(nullptr, nullptr);
  release();
  gl_thread_start(bind, release);
  GXHostSetThread(&kRendererThread);
}

// With --shots-only a frame is rasterised only when a screenshot is taken
// at it or within the kLead frames after it. The first of these frames
// begins on what the last drawn one left and its clear at the end makes
// the frame buffer whole again; the frames after it give copies that one
// frame draws back in the next (the screen effects) their own frame's
// pixels. A texture read from a copy made while nothing was drawn is
// noted in the trace (gl_render_set_raster): the picture then differs.
constexpr long kLead = 4;
bool drawn_for_shots(long frame) {
  for (long s : g_host_options.shot_frames)
    if (frame <= s && frame >= s - kLead) return true;
  return false;
}
}  // namespace

bool gl_frame_open(bool headless, std::string* why) {
  g_windowed = false;
  // The software renderer rasterises on the renderer's thread: its worker
  // threads, woken for each of a frame's few scenes and spinning while they
  // wait, cost about twice the processor time of the work itself. Pixels
  // are the same either way. A value set by the user stays.
  setenv("LP_NUM_THREADS", "0", 0);
  // The renderer keeps compiled shaders in the user's home folder; a run
  // writes only into the folders it was given, so the cache is off unless
  // the user chose its place or state.
  if (!std::getenv("MESA_SHADER_CACHE_DIR")) setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  if (!headless) {
    if (window_open("gamehost", kPictureW, kPictureH, kEfbW, kEfbH, why)) {
      g_windowed = true;
      int w = 0, h = 0;
      window_size(&w, &h);
      gh_trace("window open %dx%d", w, h);
      // The window shows each picture from the graphics side; the
      // host-side pictures are kept only for screenshots.
      gl_render_show_on_gl(true);
      gl_render_keep_display(!g_host_options.shot_frames.empty());
      run_on_renderer_thread(window_bind, window_release);
      g_host_if.frame_show = gl_frame_show;
      return true;
    }
    gh_trace("window unavailable (%s): headless", why ? why->c_str() : "");
  }
  if (!egl_headless_open(true, why)) return false;
  if (!gl_render_init(kEfbW, kEfbH)) {
    if (why) *why = "renderer set-up failed";
    egl_headless_close();
    return false;
  }
  // Nothing shows the display buffers unless pictures are taken.
  gl_render_keep_display(!g_host_options.shot_frames.empty());
  // With --shots-only the first frame is drawn only for a screenshot.
  if (g_host_options.shots_only) gl_render_set_raster(drawn_for_shots(0) || drawn_for_shots(1));
  run_on_renderer_thread(egl_headless_bind, egl_headless_release);
  g_host_if.frame_show = gl_frame_show;
  return true;
}

void gl_frame_close() {
  GXHostSetThread(nullptr);
  gl_thread_stop();
  if (g_windowed) {
    window_close();
  } else {
    egl_headless_bind();
    gl_render_set_context_switch(nullptr, nullptr);
    gl_render_shutdown();
    egl_headless_close();
  }
  g_windowed = false;
  g_host_if.frame_show = nullptr;
}

bool gl_frame_is_windowed() { return g_windowed; }

bool gl_frame_shots_written() { return !g_shot_failed; }

std::string gl_frame_shot_path(u32 frame) {
  return g_host_options.shot_dir + "/frame" + std::to_string(frame) + ".png";
}

bool gl_frame_show(const void* xfb, u32 frame) {
  const auto& shots = g_host_options.shot_frames;
  if (std::find(shots.begin(), shots.end(), long(frame)) != shots.end()) {
    const GLPicture* p = xfb ? gl_render_display_at(addr32(xfb)) : nullptr;
    if (!p) p = &gl_render_display();
    const std::string path = gl_frame_shot_path(frame);
    const bool ok = gl_png_write_shown(path, *p);
    gh_trace("screenshot %u %s%s", frame, path.c_str(), ok ? "" : " failed");
    if (!ok) {
      std::fprintf(stderr, "gamehost: cannot write screenshot '%s'\n", path.c_str());
      g_shot_failed = true;
    }
  }
  // With --shots-only the next frame is drawn only for a screenshot.
  if (g_host_options.shots_only) gl_render_set_raster(drawn_for_shots(long(frame) + 1));
  if (!g_windowed) return true;
  const bool open = window_events();
  gl_thread_run([] {
    GLPassClock& c = gl_render_pass_clock();
    window_bind();
    c.enter(GLPass::Window);
    window_show();
    c.stop();
  });
  return open;
}
