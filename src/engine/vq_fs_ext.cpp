// Weak defaults of the frame and warning services the file layer calls (see
// vq_fs_ext.h). They keep the file layer usable before those units exist.
#include "engine/vq_fs_ext.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "host/trace.h"
#include "sdk/os.h"

__attribute__((weak)) void error(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::fprintf(stderr, "fatal: %s", buf);
  gh_trace("fatal: %s", buf);
  std::fflush(stderr);
  std::exit(1);
}

namespace {
u32 g_warning_stub;
}
__attribute__((weak)) void SetWarning(u32 bits) { g_warning_stub |= bits; }
__attribute__((weak)) void ClrWarning(u32 bits) { g_warning_stub &= ~bits; }

void fs_dev_line(const char* fmt, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  gh_trace("dev: %s", buf);
  debug_print_add(buf);
}

// Outside a run of game threads (unit tests, tools) there is no file-system
// thread: waits run its turns inline and deliver the disc's completions.
bool tFSYS_Turn();

namespace {
constexpr OSTime kFrameTicks = OS_TIMER_CLOCK / 60;
OSThread s_fs_thread;
void (*s_fs_main)();
void* fs_thread_entry(void*) {
  s_fs_main();
  return nullptr;
}
}  // namespace

s32 fs_start_thread(void (*main)(), s32 prio) {
  if (!OSGetCurrentThread()) return -1;
  s_fs_main = main;
  if (!OSCreateThread(&s_fs_thread, fs_thread_entry, nullptr, nullptr, 0, prio, OS_THREAD_ATTR_DETACH)) return 0;
  OSResumeThread(&s_fs_thread);
  return 1;
}

void fs_wait_retrace() { OSSleepTicks(kFrameTicks); }

void fs_yield_frame() {
  if (OSGetCurrentThread()) {
    OSSleepTicks(kFrameTicks);
    return;
  }
  tFSYS_Turn();
  OSYieldThread();
}
__attribute__((weak)) void fs_run_background(void (*fn)(void*), void* arg, u32) { fn(arg); }

void (*fs_test_wait_hook)();
void fs_task_wait() {
  if (fs_test_wait_hook) fs_test_wait_hook();
  fs_yield_frame();
}

void fs_report(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::fputs(buf, stderr);
  gh_trace("report: %s", buf);
}
