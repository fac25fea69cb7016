// Owns the one window and its OpenGL context, and puts the renderer's latest picture on screen.
// Opening creates the window, then the context, then the renderer and the texture and framebuffer
// used for uploads; closing destroys the context before the window, and a null g_win or g_ctx
// marks what does not exist. Polling events and drawing are separate steps, so one thread can poll
// while another draws, provided the first releases the context before the second binds it.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include "host/window_sdl.h"
#include <SDL.h>
#include "host/gl_render.h"
#include "host/input_map.h"

namespace {
SDL_Window* g_win;
SDL_GLContext g_ctx;
GLuint g_tex, g_fbo;
u32 g_tex_w, g_tex_h;

bool fail(std::string* why, const std::string& what) {
  if (why) *why = what + ": " + SDL_GetError();
  return false;
}
}  // namespace

WindowRect window_fit(u32 pic_w, u32 pic_h, int win_w, int win_h) {
  // An empty picture or window gives an empty rectangle, which also avoids dividing by zero.
  if (!pic_w || !pic_h || win_w <= 0 || win_h <= 0) return {0, 0, 0, 0};
  // The width the whole height allows, else the height the whole width does.
  const s64 w_at_h = s64(win_h) * pic_w / pic_h;
  WindowRect r{0, 0, win_w, win_h};
  // A 640 x 480 picture in 1920 x 1080 could be 1440 wide at full height, so it gets 1440 x 1080
  // at x 240. In 600 x 600 it would need 800, so the height drops to 450 at y 75.
  if (w_at_h <= win_w) r.w = int(w_at_h);
  else r.h = int(s64(win_w) * pic_h / pic_w);
  r.x = (win_w - r.w) / 2;
  r.y = (win_h - r.h) / 2;
  return r;
}

bool window_open(const char* title, u32 win_w, u32 win_h, u32 efb_w, u32 efb_h, std::string* why) {
  // A second open keeps the existing window and ignores the sizes passed.
  if (g_win) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(why, "SDL video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  g_win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(win_w), int(win_h),
                           SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!g_win) return fail(why, "SDL window");
  g_ctx = SDL_GL_CreateContext(g_win);
  if (!g_ctx) {
    window_close();
    return fail(why, "OpenGL 3.3 core context");
  }
  SDL_GL_SetSwapInterval(1);
  if (!gl_render_init(efb_w, efb_h)) {
    window_close();
    if (why) *why = "renderer set-up failed";
    return false;
  }
  glGenTextures(1, &g_tex);
  glGenFramebuffers(1, &g_fbo);
  return true;
}

void window_close() {
  if (g_ctx) {
    // GL objects can be deleted only with their context current, so it is bound first and
    // destroyed after them.
    window_bind();
    gl_render_set_context_switch(nullptr, nullptr);
    gl_render_shutdown();
    if (g_tex) glDeleteTextures(1, &g_tex);
    if (g_fbo) glDeleteFramebuffers(1, &g_fbo);
    g_tex = g_fbo = 0;
    g_tex_w = g_tex_h = 0;
    SDL_GL_DeleteContext(g_ctx);
    g_ctx = nullptr;
  }
  if (g_win) SDL_DestroyWindow(g_win);
  g_win = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool window_is_open() { return g_win != nullptr; }

void window_size(int* w, int* h) {
  *w = *h = 0;
  if (g_win) SDL_GetWindowSize(g_win, w, h);
}

void window_bind() {
  if (g_ctx && SDL_GL_GetCurrentContext() != g_ctx) SDL_GL_MakeCurrent(g_win, g_ctx);
}
void window_release() {
  if (g_ctx && SDL_GL_GetCurrentContext() == g_ctx) SDL_GL_MakeCurrent(g_win, nullptr);
}

bool window_present() {
  if (!g_win) return false;
  const bool open = window_events();
  window_show();
  return open;
}

// The window's event loop: a quit request ends the run, the rest goes to
// the input layer.
bool window_events() {
  if (!g_win) return false;
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    // Polling goes on after a quit, so the queue is emptied and the remaining events still reach
    // the input layer.
    if (e.type == SDL_QUIT) open = false;
    else host_input_handle_event(e);
  }
  return open;
}

void window_show() {
  if (!g_win) return;
  window_bind();
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(g_win, &ww, &wh);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, ww, wh);
  // The picture: kept on the graphics side by the renderer, or else the
  // host-side one uploaded.
  u32 src_fbo = 0, pw = 0, ph = 0;
  if (!gl_render_shown(&src_fbo, &pw, &ph)) {
    const GLPicture& pic = gl_render_display();
    // A picture whose byte count does not match its size is not uploaded; src_fbo stays 0 and the
    // window goes black.
    if (pic.w && pic.h && pic.rgba.size() == size_t(pic.w) * pic.h * 4) {
      glBindTexture(GL_TEXTURE_2D, g_tex);
      // Storage is reallocated only when the size changes; the pixels are uploaded on each call.
      if (pic.w != g_tex_w || pic.h != g_tex_h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(pic.w), GLsizei(pic.h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        g_tex_w = pic.w;
        g_tex_h = pic.h;
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(pic.w), GLsizei(pic.h), GL_RGBA, GL_UNSIGNED_BYTE,
                      pic.rgba.data());
      glBindFramebuffer(GL_READ_FRAMEBUFFER, g_fbo);
      glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g_tex, 0);
      src_fbo = g_fbo;
      pw = pic.w;
      ph = pic.h;
    }
  }
  const WindowRect r = window_fit(pw, ph, ww, wh);
  // Black bars where the picture does not reach (all of it without one).
  if (!src_fbo || r.x || r.y || r.w != ww || r.h != wh) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (src_fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src_fbo);
    // The picture's row 0 is the top line; the window's is the bottom one.
    // At its own size each pixel is one of the picture's either way.
    const GLenum filter = u32(r.w) == pw && u32(r.h) == ph ? GL_NEAREST : GL_LINEAR;
    // Destination y runs downwards to flip the picture: with window height 600, y 75 and height
    // 450 it goes from 525 to 75.
    glBlitFramebuffer(0, 0, GLint(pw), GLint(ph), r.x, wh - r.y, r.x + r.w, wh - r.y - r.h, GL_COLOR_BUFFER_BIT,
                      filter);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  SDL_GL_SwapWindow(g_win);
}
