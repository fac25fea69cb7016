// Semaphores of the OS stand-in. Waiting on a semaphore is a blocking point:
// the run baton passes to the highest-priority ready game thread.
#pragma once
#include "engine/types.h"

struct OSThread;

struct OSSemaphore {
  s32 count;
  OSThread* waiters;  // owned by the thread stand-in
};

void OSInitSemaphore(OSSemaphore* sem, s32 count);
s32 OSWaitSemaphore(OSSemaphore* sem);     // returns the count before the wait
s32 OSTryWaitSemaphore(OSSemaphore* sem);  // count before; > 0 means taken
s32 OSSignalSemaphore(OSSemaphore* sem);   // returns the count before the signal
s32 OSGetSemaphoreCount(OSSemaphore* sem);
