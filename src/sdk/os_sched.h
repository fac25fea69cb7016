// Internals shared by the units of the OS stand-in (not for other code).
//
// Ownership: the scheduler's state (ready queues, wait queues, the timer
// list, the interrupt state) is touched only by the holder of the run baton,
// or by the one caller while no game threads run; the baton hand-over goes
// through g_mu, which orders memory between the host threads. Host threads
// outside the baton touch only the posted-work queues, under g_mu.
#pragma once
#include "sdk/os_alarm.h"
#include "sdk/os_interrupt.h"
#include "sdk/os_thread.h"
#include "sdk/os_time.h"

namespace os_sched {

enum : u32 { kTimerAlarm = 1, kTimerSleep = 2 };

// Context of the caller: a game thread holding the baton, or "bare" (no game
// threads run; the caller acts as the only thread).
extern OSThread* g_current;     // running game thread; null while idle or bare
extern BOOL g_irq_enabled;      // interrupt state of the running context
extern int g_in_interrupt;      // > 0 while interrupt-context code runs

[[noreturn]] void fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Stops a host thread that calls into the OS while game threads run.
void check_caller(const char* fn);
bool run_active();

// Scheduling primitives (baton holder only).
void make_ready(OSThread* t);       // a woken thread: ready unless suspended
// After an OS call that may have made threads ready: the running thread
// gives way at once to a ready thread of higher priority (not in interrupt
// context, where the switch waits until the delivery is over).
void preempt();
void block_current(const char* fn); // the current thread has been queued; runs others
void queue_insert(OSThreadQueue* q, OSThread* t);
OSThread* queue_pop(OSThreadQueue* q);
void queue_remove(OSThread* t);

// Timers (os_time.cpp).
OSTime now();
void set_virtual_now(OSTime t);
bool clock_is_virtual();
s64 ticks_to_host_ns(OSTime t);      // deadline on the host's monotonic clock
void timer_insert(OSTimerNode* n);   // by (when, arming order)
void timer_remove(OSTimerNode* n);
OSTimerNode* timer_first();
void timers_clear();
void fire_timer(OSTimerNode* n);     // removes n and runs it as interrupt context
void fire_alarm(OSAlarm* a);         // os_alarm.cpp

// Interrupt context: runs fn(arg) with interrupts disabled.
void run_as_interrupt(void (*fn)(void*), void* arg);
// At a check point: fires due timers and runs posted work, when the context
// has interrupts enabled. `idle`: no game thread is ready.
void deliver_interrupts(bool idle);

}  // namespace os_sched
