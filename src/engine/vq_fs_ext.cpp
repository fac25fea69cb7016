// Weak defaults of the frame and warning services the file layer calls (see
// vq_fs_ext.h). They keep the file layer usable before those units exist.
#include "engine/vq_fs_ext.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "host/trace.h"

__attribute__((weak)) s32 debug_print_add(const char* text) {
  std::fprintf(stderr, "%.127s\n", text);
  return 1;
}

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

// Until the OS stand-in runs threads, the file-system thread's turns run in
// the waits of its callers.
bool tFSYS_Turn();
__attribute__((weak)) s32 fs_start_thread(void (*)(), s32) { return -1; }
__attribute__((weak)) void fs_wait_retrace() {}
__attribute__((weak)) void fs_yield_frame() { tFSYS_Turn(); }

void (*fs_test_wait_hook)();
void fs_task_wait() {
  if (fs_test_wait_hook) fs_test_wait_hook();
  fs_yield_frame();
}
__attribute__((weak)) void fs_run_background(void (*fn)(void*), void* arg, u32) { fn(arg); }

void fs_report(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::fputs(buf, stderr);
  gh_trace("report: %s", buf);
}
