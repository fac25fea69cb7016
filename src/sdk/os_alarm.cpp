// Alarms on the OS timer list; handlers run as interrupt context.
#include "sdk/os_sched.h"

static_assert(offsetof(OSAlarm, node) == 0, "fire_timer finds the alarm from its node");

namespace os_sched {
// A periodic alarm stays on its own time grid, because the next tick is counted from the previous
// fire time and not from now. A handler that runs late therefore causes no drift.
void fire_alarm(OSAlarm* a) {
  if (a->period > 0) {
    // Re-armed before the handler runs, so the handler may cancel it. Periods
    // missed while interrupts were disabled are skipped.
    OSTime t = now();
    OSTime next = a->node.when + a->period;
    // Lands strictly after t. With next 110, period 10 and t 135 it adds 25 / 10 * 10 + 10 = 30,
    // giving 140.
    if (next <= t) next += (t - next) / a->period * a->period + a->period;
    a->node.when = next;
    timer_insert(&a->node);
  }
  run_as_interrupt([](void* p) {
    auto* al = static_cast<OSAlarm*>(p);
    al->handler(al, nullptr);
  }, a);
}
}  // namespace os_sched

using namespace os_sched;

// Needed before the first arming: both set calls hand the node to timer_remove before they fill it
// in.
void OSCreateAlarm(OSAlarm* a) {
  a->node = OSTimerNode{};
  a->node.kind = kTimerAlarm;
  a->handler = nullptr;
  a->period = 0;
  a->start = 0;
  a->user_data = nullptr;
}

void OSSetAlarm(OSAlarm* a, OSTime ticks, OSAlarmHandler handler) {
  check_caller("OSSetAlarm");
  timer_remove(&a->node);
  a->node.kind = kTimerAlarm;
  a->handler = handler;
  a->period = 0;
  a->start = 0;
  // Zero or negative ticks make the alarm due at once, but the handler still waits for a check
  // point.
  a->node.when = now() + (ticks > 0 ? ticks : 0);
  timer_insert(&a->node);
}

void OSSetPeriodicAlarm(OSAlarm* a, OSTime start, OSTime period, OSAlarmHandler handler) {
  check_caller("OSSetPeriodicAlarm");
  // The period is a divisor below, and a stored 0 would mean one-shot to fire_alarm.
  if (period <= 0) fatal("OSSetPeriodicAlarm: period must be positive");
  timer_remove(&a->node);
  a->node.kind = kTimerAlarm;
  a->handler = handler;
  a->period = period;
  a->start = start;
  OSTime t = now();
  OSTime when = start;
  // With start 100, period 10 and t 130 this gives 140, since a tick equal to t counts as passed.
  // A start equal to t is kept.
  if (when < t) when = start + ((t - start) / period + 1) * period;
  a->node.when = when;
  timer_insert(&a->node);
}

void OSCancelAlarm(OSAlarm* a) {
  check_caller("OSCancelAlarm");
  timer_remove(&a->node);
}

void OSSetAlarmUserData(OSAlarm* a, void* data) { a->user_data = data; }
void* OSGetAlarmUserData(const OSAlarm* a) { return a->user_data; }
