// Interrupt state and interrupt context.
//
// "Interrupt context" is code run under the run baton on behalf of an event:
// alarm handlers, wake-ups of sleeping threads and callbacks posted by host
// threads. It never runs concurrently with a game thread and never while the
// running game thread has interrupts disabled: it runs at the next check
// point (a blocking call, OSYieldThread, enabling interrupts, or when every
// game thread waits). It must not block.
#pragma once
#include "sdk/os_types.h"

// Baton-level critical sections. The state belongs to the running thread
// (it is kept across its blocking calls, as the console kept it per thread).
// Each returns the previous state: 1 = enabled.
BOOL OSDisableInterrupts();
BOOL OSEnableInterrupts();
BOOL OSRestoreInterrupts(BOOL level);
// True while interrupt-context code runs.
BOOL OSIsInInterruptContext();

using OSPostedFunc = void (*)(void* arg);

// Host side -> game side. Callable from any host thread (real host I/O, the
// audio callback): queues fn(arg) to run under the baton as interrupt context,
// waking the OS when every game thread waits. It runs at the next check point
// in the real clock mode, and once every game thread waits in the virtual
// mode. Callbacks run in the order they were posted.
void OSPostInterrupt(OSPostedFunc fn, void* arg);

// Device requests carried out by a host thread. A device stand-in calls
// OSBeginHostRequest (under the baton) when it hands a request to its host
// thread, and the host thread completes it with OSCompleteHostRequest, which
// posts fn(arg) like OSPostInterrupt. While requests are outstanding and every
// game thread waits, the virtual clock does not jump: the OS waits for the
// host first and then runs the completions in the order the requests began,
// so virtual-time runs stay deterministic. Begin only requests that the host
// finishes without further help from the game side.
u64 OSBeginHostRequest();
void OSCompleteHostRequest(u64 request, OSPostedFunc fn, void* arg);
