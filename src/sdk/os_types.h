// Basic types of the OS stand-in, shaped after the console OS's own.
#pragma once
#include "base/types.h"

using BOOL = int;  // 1 = true, 0 = false, as the console OS returns them
using OSTime = s64;     // ticks since the clock started
using OSTick = u32;     // low 32 bits of OSTime; wraps, compare with OSDiffTick
using OSPriority = s32; // 0 highest .. 31 lowest

// Node of the OS's one timer list (alarms and sleeping threads), embedded in
// OSAlarm and OSThread. Owned by the OS; callers never touch it.
struct OSTimerNode {
  OSTimerNode* next;
  OSTime when;
  u64 seq;     // order of arming: ties at the same tick fire in this order
  u32 kind;    // what the node is embedded in
  u32 armed;   // 1 while in the list
};
