// The OS stand-in: game memory, threads under one run baton, semaphores,
// the tick clock, alarms and interrupt state (docs/os.md).
#pragma once
#include "sdk/os_arena.h"
#include "sdk/os_thread.h"
#include "sdk/os_sema.h"
#include "sdk/os_time.h"
#include "sdk/os_alarm.h"
#include "sdk/os_interrupt.h"
