#include "host/gl_thread.h"
#include <pthread.h>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// One mailbox per side. A call is left in the callee's box; the caller then
// waits on its own box, running whatever the callee calls back meanwhile,
// until its call has returned. Calls nest strictly (a call back returns
// before the call it came from), so one flag per side says which returned.
struct Box {
  void (*fn)(void*) = nullptr;
  void* arg = nullptr;
  bool returned = false;
  std::condition_variable cv;
};

std::mutex g_m;
Box g_renderer, g_caller;
std::thread g_thread;
bool g_stop;
thread_local bool t_on_renderer;

// Runs the call left in `mine` (the lock let go meanwhile) and returns it
// to the other side.
void answer(std::unique_lock<std::mutex>& l, Box& mine, Box& theirs) {
  void (*fn)(void*) = mine.fn;
  void* arg = mine.arg;
  mine.fn = nullptr;
  l.unlock();
  fn(arg);
  l.lock();
  theirs.returned = true;
  theirs.cv.notify_one();
}

// Waits in `mine` until the call this side made into `theirs` returns,
// serving calls from the other side meanwhile.
void serve(Box& mine, Box& theirs) {
  std::unique_lock l(g_m);
  for (;;) {
    mine.cv.wait(l, [&] { return mine.fn || mine.returned; });
    if (mine.returned) {
      mine.returned = false;
      return;
    }
    answer(l, mine, theirs);
  }
}

void cross(Box& theirs, Box& mine, void (*fn)(void*), void* arg) {
  {
    std::lock_guard l(g_m);
    theirs.fn = fn;
    theirs.arg = arg;
  }
  theirs.cv.notify_one();
  serve(mine, theirs);
}

void renderer_main(void (*bind)(), void (*release)()) {
  // Signals are for the game's threads (a stop request ends the run there).
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  t_on_renderer = true;
  bind();
  std::unique_lock l(g_m);
  for (;;) {
    g_renderer.cv.wait(l, [] { return g_renderer.fn || g_stop; });
    if (!g_renderer.fn) break;
    answer(l, g_renderer, g_caller);
  }
  l.unlock();
  release();
}
}  // namespace

bool gl_thread_start(void (*bind)(), void (*release)()) {
  if (g_thread.joinable()) return true;
  g_stop = false;
  g_thread = std::thread(renderer_main, bind, release);
  pthread_setname_np(g_thread.native_handle(), "gh-render");
  return true;
}

void gl_thread_stop() {
  if (!g_thread.joinable()) return;
  {
    std::lock_guard l(g_m);
    g_stop = true;
  }
  g_renderer.cv.notify_one();
  g_thread.join();
}

bool gl_thread_running() { return g_thread.joinable(); }

void gl_thread_call(void (*fn)(void*), void* arg) {
  if (t_on_renderer || !g_thread.joinable()) return fn(arg);
  cross(g_renderer, g_caller, fn, arg);
}

void gl_thread_call_back(void (*fn)(void*), void* arg) {
  if (!t_on_renderer) return fn(arg);
  cross(g_caller, g_renderer, fn, arg);
}
