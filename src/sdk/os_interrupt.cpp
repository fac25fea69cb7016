// Interrupt enable state of the running context.
#include "sdk/os_sched.h"

using namespace os_sched;

BOOL OSDisableInterrupts() {
  check_caller("OSDisableInterrupts");
  BOOL prev = g_irq_enabled;
  g_irq_enabled = 0;
  return prev;
}

BOOL OSRestoreInterrupts(BOOL level) {
  check_caller("OSRestoreInterrupts");
  BOOL prev = g_irq_enabled;
  g_irq_enabled = level ? 1 : 0;
  // Work deferred while disabled runs now (never nested in interrupt context).
  if (!prev && g_irq_enabled) {
    deliver_interrupts(false);
    preempt();
  }
  return prev;
}

BOOL OSEnableInterrupts() { return OSRestoreInterrupts(1); }

BOOL OSIsInInterruptContext() { return g_in_interrupt > 0; }
