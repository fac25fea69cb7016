// The windowed variant runs the same renderer. Without a display it is
// tried on SDL's offscreen video driver; where neither works it is skipped.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>
#include "host/egl_context.h"
#include "host/gl_png.h"
#include "host/gl_frame.h"
#include "host/gl_render.h"
#include "host/window_sdl.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"
#if GH_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

TEST(Window, OpensDrawsAndPresents) {
#if GH_SANITIZE
  // SDL's offscreen driver loads its own EGL and keeps a few blocks for the
  // process's life; they are not ours to free.
  __lsan::ScopedDisabler no_leak_check;
#endif
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string why;
  if (!window_open("gamehost test", 640, 480, 640, 528, &why)) GTEST_SKIP() << "no window: " << why;
  int w = 0, h = 0;
  window_size(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  u8* fifo = static_cast<u8*>(OSGetMEM2ArenaLo());
  GXInit(fifo, 64 * 1024);
  GXSetCopyClear(GXColor{0, 128, 255, 255}, 0xFFFFFF);
  GXSetDispCopySrc(0, 0, 640, 480);
  GXCopyDisp(fifo + 64 * 1024, 1);
  GXCopyDisp(fifo + 64 * 1024, 1);
  GXDrawDone();
  const GLPicture& p = gl_render_display();
  ASSERT_EQ(p.rgba.size(), 640u * 480u * 4u);
  EXPECT_EQ(p.rgba[0], 0);
  EXPECT_EQ(p.rgba[1], 128);
  EXPECT_EQ(p.rgba[2], 255);
  EXPECT_TRUE(window_present());
  // Shown from the graphics side: the last copy's pixels, row 0 the top
  // (its top half cleared to another colour by the copy before).
  gl_render_show_on_gl(true);
  GXSetCopyClear(GXColor{200, 10, 60, 255}, 0xFFFFFF);
  GXCopyDisp(fifo + 64 * 1024, 1);
  GXSetCopyClear(GXColor{30, 220, 90, 255}, 0xFFFFFF);
  GXSetDispCopySrc(0, 0, 640, 120);
  GXCopyDisp(fifo + 64 * 1024, 1);
  GXSetDispCopySrc(0, 0, 640, 240);
  GXCopyDisp(fifo + 64 * 1024, 0);
  GXDrawDone();
  u32 fbo = 0, sw = 0, sh = 0;
  ASSERT_TRUE(gl_render_shown(&fbo, &sw, &sh));
  EXPECT_EQ(sw, 640u);
  EXPECT_EQ(sh, 240u);
  u8 top[4] = {}, bottom[4] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
  glReadPixels(0, 239, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
  EXPECT_EQ((std::vector<u8>{top[0], top[1], top[2]}), (std::vector<u8>{30, 220, 90}));
  EXPECT_EQ((std::vector<u8>{bottom[0], bottom[1], bottom[2]}), (std::vector<u8>{200, 10, 60}));
  EXPECT_TRUE(window_present());
  window_close();
  GXHostResetForTest();
}

// The 640 x 480 picture keeps its 4:3 aspect in any window: as large as
// fits, centred, black bars on the other axis.
TEST(Window, PictureKeepsItsAspectWithBars) {
  struct Case { int ww, wh; WindowRect r; };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {640, 528, {0, 24, 640, 480}},    // the frame buffer's height
      {1280, 480, {320, 0, 640, 480}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},  // tall: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(window_fit(640, 480, c.ww, c.wh), c.r) << c.ww << "x" << c.wh;
}

// In gamehost, game threads are host threads taking turns: the context
// follows whichever thread runs GX.
TEST(GlFrame, HeadlessContextFollowsTheThreadThatRunsGx) {
  std::string why;
  if (!gl_frame_open(true, &why)) GTEST_SKIP() << "no headless GL: " << why;
  gl_render_keep_display(true);  // a headless run without screenshots keeps none
  u8* mem = static_cast<u8*>(OSGetMEM2ArenaLo());
  GXInit(mem, 64 * 1024);
  auto clear_to = [&](u8 r) {
    GXSetCopyClear(GXColor{r, 0, 0, 255}, 0xFFFFFF);
    GXSetDispCopySrc(0, 0, 640, 480);
    GXCopyDisp(mem + 64 * 1024, 1);
    GXCopyDisp(mem + 64 * 1024, 1);
    GXDrawDone();
  };
  std::thread([&] { clear_to(10); }).join();
  std::thread([&] { clear_to(20); }).join();
  GLPicture efb;
  gl_render_read_efb(efb);
  ASSERT_EQ(efb.rgba.size(), 640u * 528u * 4u);
  EXPECT_EQ(efb.rgba[0], 20);
  EXPECT_EQ(gl_render_display().rgba[0], 20);
  gl_frame_close();
  GXHostResetForTest();
}

// gamehost headless on the build's disc writes the frames asked for.
// Opening the headless context again makes it current again, whatever
// took its place on this thread (here: a release), so the renderer can
// be set up on it.
TEST(GlFrame, OpeningAgainMakesTheContextCurrent) {
  std::string why;
  if (!egl_headless_open(true, &why)) GTEST_SKIP() << "no headless GL: " << why;
  egl_headless_release();
  ASSERT_TRUE(egl_headless_open(true, &why)) << why;
  EXPECT_TRUE(gl_render_init(640, 480));
  gl_render_shutdown();
}

TEST(GlFrame, GamehostWritesScreenshots) {
  const std::string dir = std::string(GH_BINARY_DIR) + "/gfx_shots";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cmd = std::string(GH_BINARY_DIR) + "/src/gamehost --headless --unpaced --frames 6 --screenshot 4 "
                          "--screenshot-dir " + dir + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<u8> rgba;
  u32 w = 0, h = 0;
  if (!gl_png_read(dir + "/frame4.png", rgba, w, h)) GTEST_SKIP() << "gamehost ran without graphics";
  EXPECT_EQ(w, 640u);
  EXPECT_GE(h, 480u);
  EXPECT_FALSE(std::filesystem::exists(dir + "/frame3.png"));
  std::filesystem::remove_all(dir);
}
