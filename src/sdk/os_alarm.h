// Alarms: a handler called once at a tick, or periodically. Handlers run as
// interrupt context (os_interrupt.h).
#pragma once
#include "sdk/os_types.h"

struct OSAlarm;
struct OSContext;  // not used here: handlers receive null
using OSAlarmHandler = void (*)(OSAlarm* alarm, OSContext* context);

struct OSAlarm {
  OSTimerNode node;  // OS-owned: fire time and list link
  OSAlarmHandler handler;
  OSTime period;     // 0 = one-shot
  OSTime start;
  void* user_data;
};

void OSCreateAlarm(OSAlarm* alarm);
// Fires `ticks` from now.
void OSSetAlarm(OSAlarm* alarm, OSTime ticks, OSAlarmHandler handler);
// Fires at `start` (an OSGetTime value) and every `period` ticks after it;
// when `start` lies in the past, at the next such tick after now. Periods missed
// while interrupts were disabled fire once.
void OSSetPeriodicAlarm(OSAlarm* alarm, OSTime start, OSTime period, OSAlarmHandler handler);
void OSCancelAlarm(OSAlarm* alarm);
void OSSetAlarmUserData(OSAlarm* alarm, void* data);
void* OSGetAlarmUserData(const OSAlarm* alarm);
