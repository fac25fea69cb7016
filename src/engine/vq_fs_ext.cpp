// The file layer's own message, thread and wait helpers over the OS
// stand-in (see vq_fs_ext.h).
#include "engine/vq_fs_ext.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/trace.h"
#include "engine/s_system.h"
#include "engine/vq_sys.h"
#include "sdk/os.h"
#include "sdk/sc.h"

namespace {
enum class Out { Dev, Report, Note };
// Formats one message and sends it where its kind goes. Development lines
// keep 127 characters, reports and notes 255. Development lines go through
// the developer message list, which also writes them to standard error and
// the trace; reports go to both directly, notes to the trace only.
void emit(Out kind, const char* fmt, va_list ap) {
  char buf[256];
  std::vsnprintf(buf, kind == Out::Dev ? 128 : sizeof buf, fmt, ap);
  if (kind == Out::Dev) {
    debug_print_add(buf);
    return;
  }
  size_t n = std::strlen(buf);
  gh_trace("report: %.*s", static_cast<int>(n && buf[n - 1] == '\n' ? n - 1 : n), buf);
  if (kind == Out::Report) std::fputs(buf, stderr);
}
}  // namespace

void fs_dev_line(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  emit(Out::Dev, fmt, ap);
  va_end(ap);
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

bool tFSYS_Running();

// A task yields with TsWait; another game thread sleeps a frame; without game
// threads the turn above and the delivery of completions are the frame.
void fs_yield_frame() {
  if (!tFSYS_Running()) tFSYS_Turn();
  if (TsWXFlag) TsWait(1);
  else if (OSGetCurrentThread()) OSSleepTicks(kFrameTicks);
  else OSYieldThread();  // delivers the disc's completions that are due
}

namespace {
struct BgCall {
  void (*fn)(void*);
  void* arg;
};
void bg_entry(void* p) {
  auto* c = static_cast<BgCall*>(p);
  c->fn(c->arg);
}
}  // namespace

// Inside a task the work runs as a background function while the task
// yields; elsewhere (or when no background function can be had) at once.
void fs_run_background(void (*fn)(void*), void* arg, u32 stack) {
  if (TsWXFlag) {
    BgCall call{fn, arg};
    const s32 id = BgFuncEntry(bg_entry, sizeof call, &call, static_cast<s32>(stack));
    if (id >= 0) {
      while (BgFuncStatus(id)) TsWait(1);
      return;
    }
  }
  fn(arg);
}

void (*fs_test_wait_hook)();
void fs_task_wait() {
  if (fs_test_wait_hook) fs_test_wait_hook();
  fs_yield_frame();
}

void fs_report(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  emit(Out::Report, fmt, ap);
  va_end(ap);
}

void fs_note(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  emit(Out::Note, fmt, ap);
  va_end(ap);
}
