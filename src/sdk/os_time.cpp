// The tick clock (real or virtual) and the one timer list of alarms and sleeps.
#include "sdk/os_sched.h"

#include <atomic>
#include <ctime>

namespace os_sched {
namespace {
std::atomic<OSClockMode> g_mode{OSClockMode::Virtual};
std::atomic<OSTime> g_virtual_now{0};
std::atomic<s64> g_real_base_ns{0};
std::atomic<OSTime> g_real_offset{0};
// Sorted by deadline, earliest first. The links are in the nodes themselves, so an armed node must
// stay alive until it is removed.
OSTimerNode* g_timers = nullptr;
u64 g_timer_seq = 0;

s64 host_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<s64>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct RealBase {
  RealBase() { g_real_base_ns = host_ns(); }
} g_real_base_init;
}  // namespace

bool clock_is_virtual() { return g_mode.load(std::memory_order_relaxed) == OSClockMode::Virtual; }

OSTime now() {
  if (clock_is_virtual()) return g_virtual_now.load(std::memory_order_relaxed);
  // Real time is host time since the base, turned into ticks, plus whatever tests have skipped.
  // For 10000 ns: 2 * 243 + 2000 * 243 / 4000 = 486 + 121 = 607 ticks.
  s64 ns = host_ns() - g_real_base_ns.load(std::memory_order_relaxed);
  // ticks = ns * 243 / 4000, split so that it cannot overflow
  return ns / 4000 * 243 + ns % 4000 * 243 / 4000 + g_real_offset.load(std::memory_order_relaxed);
}

void set_virtual_now(OSTime t) { g_virtual_now.store(t, std::memory_order_relaxed); }

// Inverse of now() in real mode, giving a time on the CLOCK_MONOTONIC scale. Taking off the offset
// brings a deadline nearer by the ticks already skipped.
s64 ticks_to_host_ns(OSTime t) {
  OSTime rel = t - g_real_offset.load(std::memory_order_relaxed);
  return g_real_base_ns.load(std::memory_order_relaxed) + OSTicksToNanoseconds(rel);
}

// Equal deadlines keep arming order, because the walk passes nodes with the same `when`. Arming an
// armed node moves it; unlinking it first keeps the list intact.
void timer_insert(OSTimerNode* n) {
  if (n->armed) timer_remove(n);
  n->seq = ++g_timer_seq;
  n->armed = 1;
  OSTimerNode** p = &g_timers;
  while (*p && (*p)->when <= n->when) p = &(*p)->next;
  n->next = *p;
  *p = n;
}

void timer_remove(OSTimerNode* n) {
  if (!n->armed) return;
  for (OSTimerNode** p = &g_timers; *p; p = &(*p)->next) {
    if (*p == n) { *p = n->next; break; }
  }
  n->next = nullptr;
  n->armed = 0;
}

OSTimerNode* timer_first() { return g_timers; }

void timers_clear() {
  while (OSTimerNode* n = g_timers) timer_remove(n);
}

void fire_timer(OSTimerNode* n) {
  // Unlinked before its action runs, so that the action can arm the same node again.
  timer_remove(n);
  if (n->kind == kTimerAlarm) {
    fire_alarm(reinterpret_cast<OSAlarm*>(n));  // the node is the alarm's first member
  } else {
    // A sleep node is embedded in its thread record; stepping back by the member's offset finds
    // the thread.
    auto* t = reinterpret_cast<OSThread*>(reinterpret_cast<u8*>(n) - offsetof(OSThread, sleep));
    run_as_interrupt([](void* a) { make_ready(static_cast<OSThread*>(a)); }, t);
  }
}
}  // namespace os_sched

using namespace os_sched;

OSTime OSGetTime() { return now(); }
OSTick OSGetTick() { return static_cast<OSTick>(now()); }

void OSSetClockMode(OSClockMode mode) {
  check_caller("OSSetClockMode");
  g_mode.store(mode);
  g_virtual_now.store(0);
  g_real_offset.store(0);
  g_real_base_ns.store(host_ns());
}

OSClockMode OSGetClockMode() { return g_mode.load(); }

void OSAdvanceTicksForTest(OSTime ticks) {
  check_caller("OSAdvanceTicksForTest");
  if (ticks < 0) ticks = 0;
  if (!clock_is_virtual()) {
    // The real clock jumps in one step, so timers that fall due see the final time, not their own
    // tick.
    g_real_offset.fetch_add(ticks);
    deliver_interrupts(false);
    preempt();
    return;
  }
  OSTime target = now() + ticks;
  if (g_irq_enabled && !g_in_interrupt) {
    // Each timer fires at its own tick, in order; a thread of higher
    // priority that it makes ready runs at that tick.
    while (g_timers && g_timers->when <= target) {
      // An overdue timer fires at the current time; the clock is not set back.
      if (g_timers->when > now()) set_virtual_now(g_timers->when);
      fire_timer(g_timers);
      preempt();
    }
  }
  // From 100, advancing 50 with a timer at 120 fires it at 120, then moves to 150. A thread run by
  // preempt() may already have moved the clock further.
  if (now() < target) set_virtual_now(target);
  deliver_interrupts(false);
  preempt();
}
