// Placeholder until the thread stand-in lands: one thread only, so a wait on
// a zero count can never be satisfied and is reported as a deadlock.
#include "sdk/os_sema.h"

void OSInitSemaphore(OSSemaphore* s, s32 count) { s->count = count; s->waiters = nullptr; }
s32 OSWaitSemaphore(OSSemaphore* s) {
  s32 c = s->count;
  if (c <= 0) { std::fprintf(stderr, "fatal: semaphore wait would block for ever\n"); std::abort(); }
  s->count = c - 1;
  return c;
}
s32 OSTryWaitSemaphore(OSSemaphore* s) { s32 c = s->count; if (c > 0) s->count = c - 1; return c; }
s32 OSSignalSemaphore(OSSemaphore* s) { return s->count++; }
s32 OSGetSemaphoreCount(OSSemaphore* s) { return s->count; }
