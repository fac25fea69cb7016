// gamehost's renderer thread: calls cross to it and wait, game code it
// calls back runs on the waiting thread, and calls nest both ways.
#include <gtest/gtest.h>
#include <thread>
#include "host/gl_frame.h"
#include "host/gl_render.h"
#include "host/gl_thread.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "sdk/os_arena.h"

namespace {
std::thread::id g_bound_on, g_released_on;
}  // namespace

TEST(GlThread, CallsCrossAndCallBacksComeBackToTheWaitingThread) {
  const std::thread::id me = std::this_thread::get_id();
  ASSERT_TRUE(gl_thread_start([] { g_bound_on = std::this_thread::get_id(); },
                              [] { g_released_on = std::this_thread::get_id(); }));
  std::thread::id there, back, again, again_back;
  int order = 0, step[4] = {};
  gl_thread_run([&] {
    there = std::this_thread::get_id();
    step[0] = ++order;
    // Back on the waiting thread, which calls across once more: that call
    // runs on the renderer's thread while its first call waits there.
    struct Ctx { std::thread::id *back, *again, *again_back; int *order, *step; } c{&back, &again, &again_back, &order, step};
    gl_thread_call_back(
        [](void* p) {
          auto& c = *static_cast<Ctx*>(p);
          *c.back = std::this_thread::get_id();
          c.step[1] = ++*c.order;
          gl_thread_run([&] {
            *c.again = std::this_thread::get_id();
            c.step[2] = ++*c.order;
            gl_thread_call_back([](void* q) { *static_cast<std::thread::id*>(q) = std::this_thread::get_id(); }, c.again_back);
          });
        },
        &c);
    step[3] = ++order;
  });
  gl_thread_stop();
  EXPECT_NE(there, me);
  EXPECT_EQ(g_bound_on, there);
  EXPECT_EQ(g_released_on, there);
  EXPECT_EQ(back, me);
  EXPECT_EQ(again, there);
  EXPECT_EQ(again_back, me);
  EXPECT_EQ(step[0], 1);
  EXPECT_EQ(step[1], 2);
  EXPECT_EQ(step[2], 3);
  EXPECT_EQ(step[3], 4);
  // Stopped: calls run where they are made.
  std::thread::id now;
  gl_thread_run([&] { now = std::this_thread::get_id(); });
  EXPECT_EQ(now, me);
}

namespace {
std::thread::id g_sync_on;
u16 g_sync_token;
}  // namespace

// In gamehost GX runs on the renderer's thread; the draw-sync callback, game
// code, runs on the thread that waits for the run.
TEST(GlFrame, RunsGoToTheRendererThreadAndDrawSyncComesBack) {
  std::string why;
  if (!gl_frame_open(true, &why)) GTEST_SKIP() << "no headless GL: " << why;
  u8* mem = static_cast<u8*>(OSGetMEM2ArenaLo());
  GXInit(mem, 64 * 1024);
  GXSetDrawSyncCallback([](u16 t) {
    g_sync_on = std::this_thread::get_id();
    g_sync_token = t;
  });
  GXSetDrawSync(0x1234);
  GXDrawDone();
  EXPECT_EQ(g_sync_on, std::this_thread::get_id());
  EXPECT_EQ(g_sync_token, 0x1234);
  std::thread::id gl_on;
  gl_render_with_context([&] { gl_on = std::this_thread::get_id(); });
  EXPECT_NE(gl_on, std::this_thread::get_id());
  gl_frame_close();
  GXHostResetForTest();
}
