// Semaphores: a signal hands the count to the first waiter.
#include "sdk/os_sema.h"
#include "sdk/os_sched.h"

using namespace os_sched;

void OSInitSemaphore(OSSemaphore* s, s32 count) {
  s->count = count;
  s->waiters.head = nullptr;
}

s32 OSWaitSemaphore(OSSemaphore* s) {
  check_caller("OSWaitSemaphore");
  s32 c = s->count;
  if (c > 0) {
    s->count = c - 1;
    return c;
  }
  OSThread* self = g_current;
  if (!self || g_in_interrupt) block_current("OSWaitSemaphore");  // stops with a message
  self->state = OS_THREAD_STATE_WAITING;
  queue_insert(&s->waiters, self);
  block_current("OSWaitSemaphore");
  return 1;
}

s32 OSTryWaitSemaphore(OSSemaphore* s) {
  check_caller("OSTryWaitSemaphore");
  s32 c = s->count;
  if (c > 0) s->count = c - 1;
  return c;
}

s32 OSSignalSemaphore(OSSemaphore* s) {
  check_caller("OSSignalSemaphore");
  s32 c = s->count;
  if (OSThread* w = queue_pop(&s->waiters)) {
    make_ready(w);  // the count goes straight to the waiter
    preempt();
  } else {
    s->count = c + 1;
  }
  return c;
}

s32 OSGetSemaphoreCount(OSSemaphore* s) { return s->count; }
