// What the file layer and the file-system thread use of the engine frame,
// the system warning, the OS stand-in and the tasks. The defaults marked weak
// in vq_fs_ext.cpp stand in until the units that own those names exist.
#pragma once
#include "base/types.h"
#include "engine/vq_dbg.h"  // error
#include "game/debug_print.h"
// The system-warning word: the file-system thread raises the disc codes.
void SetWarning(u32 bits);
void ClrWarning(u32 bits);

// Formats one development line (at most 127 characters) and adds it to the
// developer message list (debug_print_add); also written to the trace.
void fs_dev_line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Threads and waits the file layer needs of the OS stand-in and the tasks.
// Starts a detached game thread on `main` at `prio`: 1 started, 0 failed,
// -1 no thread system (then waits run the file-system thread's turns inline).
s32 fs_start_thread(void (*main)(), s32 prio);
// The file-system thread's sleep of one video retrace.
void fs_wait_retrace();
// A loading task's wait of one frame: fs_yield_frame (TsWait(1)), after the
// test hook when one is set.
void fs_task_wait();
void fs_yield_frame();
extern void (*fs_test_wait_hook)();
// Runs fn(arg) as a background function (its own thread, `stack` bytes)
// while the calling task yields frame by frame; returns when it has ended.
void fs_run_background(void (*fn)(void*), void* arg, u32 stack);
// The platform's debug report: standard error and the trace.
void fs_report(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A report of how things are, not of a fault: the trace only.
void fs_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
