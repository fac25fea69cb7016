// Game threads of the OS stand-in: one processor, one run baton.
//
// Game threads (the main loop, the file-system thread, the flash-memory
// thread, background functions) are host threads, but only the holder of the
// run baton runs. The baton passes when its holder blocks (semaphore wait,
// sleep, thread-queue wait, join, suspend, exit) or yields, always to the
// highest-priority ready thread, first come first served among equals. An OS
// call that makes a thread of higher priority than the caller ready (signal,
// resume, wake-up, priority change, alarms and host work delivered when
// interrupts are restored or the clock advances) switches to it before it
// returns. Switches happen only inside OS calls, so interleavings are the
// same on every run. Rules in docs/os.md.
//
// Every game thread runs on a stack inside game memory.
#pragma once
#include "sdk/os_types.h"

inline constexpr OSPriority OS_PRIORITY_MIN = 0;   // highest
inline constexpr OSPriority OS_PRIORITY_MAX = 31;  // lowest
inline constexpr OSPriority OS_MAIN_THREAD_PRIORITY = 16;

enum : u16 { OS_THREAD_ATTR_DETACH = 0x1 };
enum : u16 {
  OS_THREAD_STATE_NONE = 0,      // never created, or ended and released
  OS_THREAD_STATE_READY = 1,     // runnable (or created/suspended, not yet run)
  OS_THREAD_STATE_RUNNING = 2,   // holds the baton
  OS_THREAD_STATE_WAITING = 4,   // blocked
  OS_THREAD_STATE_MORIBUND = 8,  // ended, not yet joined
};

struct OSThread;
struct OSHostThread;  // host side of a thread (its pthread); not in game memory

// Threads waiting for an event: highest priority first, FIFO among equals.
struct OSThreadQueue {
  OSThread* head;
};

// The thread record. It may live in game memory (a background function's
// block holds it); the OS does not touch it once the thread has ended and
// been joined or detached.
struct OSThread {
  u16 state;
  u16 attr;
  OSPriority priority;
  s32 suspend;          // > 0: kept off the processor
  BOOL irq_enabled;     // interrupt state, kept across blocking calls
  u32 id;               // creation order within the run, for traces
  OSThread* link;       // next in the ready queue or a wait queue
  OSThreadQueue* queue; // the wait queue this thread is in, or null
  OSThreadQueue join_queue;
  OSTimerNode sleep;    // deadline while sleeping
  void* (*func)(void*);
  void* param;
  void* val;            // exit value
  u8* stack_lo;         // the stack the thread runs on (game memory)
  u8* stack_hi;
  s32 pool_slot;        // index of the pool stack, or -1 for the caller's stack
  OSHostThread* host;
};
static_assert(sizeof(OSThread) <= 256, "background-function blocks hold a thread record");

// Creates a suspended thread that will run func(param) on the stack whose top
// is `stackTop`. A stack smaller than 64 KB, or not in game memory, is left
// untouched and a pool stack from the thread-stack region is used instead.
// Returns 0 when no stack or host thread can be had. Only while game threads
// run (OSRunMainThread).
BOOL OSCreateThread(OSThread* thread, void* (*func)(void*), void* param, void* stackTop,
                    u32 stackSize, OSPriority priority, u16 attr);
s32 OSResumeThread(OSThread* thread);   // previous suspend count
s32 OSSuspendThread(OSThread* thread);  // previous suspend count
[[noreturn]] void OSExitThread(void* val);
BOOL OSJoinThread(OSThread* thread, void** val);
void OSDetachThread(OSThread* thread);
// Hands the baton to a ready thread of the same or a higher priority, if any.
void OSYieldThread();
OSThread* OSGetCurrentThread();  // null outside game threads
BOOL OSSetThreadPriority(OSThread* thread, OSPriority priority);
OSPriority OSGetThreadPriority(OSThread* thread);
BOOL OSIsThreadTerminated(OSThread* thread);
BOOL OSIsThreadSuspended(OSThread* thread);

void OSSleepTicks(OSTime ticks);
void OSSleepMilliseconds(u32 ms);

void OSInitThreadQueue(OSThreadQueue* queue);
void OSSleepThread(OSThreadQueue* queue);   // waits until the queue is woken
void OSWakeupThread(OSThreadQueue* queue);  // makes every waiter ready

// Runs fn(arg) as the main game thread (priority 16) on a game-memory stack
// and returns its result once it returns (or calls OSExitThread, whose value
// becomes the result). Every other game thread still alive then is ended,
// alarms are cancelled and posted work not yet run is dropped, so the next
// call starts afresh. Called from a host thread; not re-entrant.
int OSRunMainThread(int (*fn)(void*), void* arg);
