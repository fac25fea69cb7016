// Semaphores of the OS stand-in. Waiting on a zero count is a blocking point:
// the run baton passes to the highest-priority ready game thread. A signal
// hands the count straight to the first waiter (highest priority, then first
// come), which becomes ready; it runs when the signaller blocks or yields.
// Signalling from interrupt context is allowed.
#pragma once
#include "sdk/os_thread.h"

struct OSSemaphore {
  s32 count;
  OSThreadQueue waiters;  // owned by the OS
};

void OSInitSemaphore(OSSemaphore* sem, s32 count);
// Returns the count before the wait; a waiter handed the count by a signal gets 1.
s32 OSWaitSemaphore(OSSemaphore* sem);
s32 OSTryWaitSemaphore(OSSemaphore* sem);  // count before; > 0 means taken
s32 OSSignalSemaphore(OSSemaphore* sem);   // returns the count before the signal
s32 OSGetSemaphoreCount(OSSemaphore* sem);
