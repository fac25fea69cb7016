// Threads under the run baton: priority order, hand-over, joins, stacks.
#include <dirent.h>
#include <sched.h>
#include <cstring>
#include <thread>
#include "test_os_support.h"

using namespace os_test;

namespace {
// Checks which game thread runs after each OS call, and what becomes of threads and their stacks
// when they end. A test starts threads from a main game thread of priority 16, where a smaller
// number is a higher priority; the threads append notes to the shared trace, and the test compares
// the joined trace after the run. Thread bodies are plain function pointers and cannot capture, so
// what they share with the test is static or global. The wake-up table runs one scenario over many
// calls, and the death tests expect the process to stop.
void* note_name(void* arg) {
  note(static_cast<const char*>(arg));
  return arg;
}

// Counts the process's live kernel threads, one directory entry each; skipping names that begin
// with a dot leaves out "." and "..".
int thread_count() {
  int n = 0;
  DIR* d = opendir("/proc/self/task");
  while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
  closedir(d);
  return n;
}
}  // namespace

TEST(OSThread, ReadyThreadsRunByPriorityThenFirstComeWhenTheRunningThreadBlocks) {
  static OSThread a, b, c, d;
  run_main([] {
    start(&a, note_name, (void*)"a20", 20);
    start(&b, note_name, (void*)"b18", 18);
    start(&c, note_name, (void*)"c18", 18);
    start(&d, note_name, (void*)"d5", 5);  // higher than main: runs at once
    note("main");
    // a20 has the lowest priority of the three ready threads, so b18 and c18 finish, in the order
    // they were started, before the join can end.
    OSJoinThread(&a, nullptr);  // blocks: the baton passes
    note("joined");
    return 0;
  });
  EXPECT_EQ(joined(), "d5 main b18 c18 a20 joined");
}

TEST(OSThread, ASignalToAHigherPriorityWaiterSwitchesAtOnce) {
  static OSSemaphore ping, pong;
  static OSThread t;
  run_main([] {
    OSInitSemaphore(&ping, 0);
    OSInitSemaphore(&pong, 0);
    // At priority 10 this thread preempts main inside each signal of ping. It notes, signals pong
    // and blocks on ping again before main gets to its own note, so "pong0 pong-signalled" comes
    // ahead of "ping0". Main's wait on pong then finds the count already there.
    start(&t, [](void*) -> void* {
      for (int i = 0; i < 3; ++i) {
        OSWaitSemaphore(&ping);
        note("pong" + std::to_string(i));
        OSSignalSemaphore(&pong);
        note("pong-signalled");
      }
      return nullptr;
    }, nullptr, 10);
    for (int i = 0; i < 3; ++i) {
      OSSignalSemaphore(&ping);
      note("ping" + std::to_string(i));  // after the higher-priority waiter blocks again
      OSWaitSemaphore(&pong);
    }
    return 0;
  });
  EXPECT_EQ(joined(),
            "pong0 pong-signalled ping0 pong1 pong-signalled ping1 pong2 pong-signalled ping2");
}

// Every OS call that makes a thread of higher priority ready switches to it
// before the call returns; one of equal or lower priority waits.
namespace {
// One way of making a thread ready. Main calls prepare, notes "call", calls wake and notes
// "returned"; where "woken" falls between the two shows whether the call switched threads.
struct WakeCase {
  const char* name;
  void (*prepare)();  // main (16): leaves `waker` waiting or suspended
  void (*wake)();     // main: the call that makes it ready
  OSPriority prio;
  // Set for the cases with work from a host thread: the virtual clock holds such work back until
  // every game thread waits, while here it has to run as interrupts come back on.
  bool real_clock;
};
OSThread g_waker, g_other;
OSSemaphore g_sem;
OSThreadQueue g_queue;
OSAlarm g_alarm;
// Priority of the waker in the current run, set by the test's inner loop before the main thread
// starts and read by the table's functions.
OSPriority g_prio;
void* wait_sem(void*) { OSWaitSemaphore(&g_sem); note("woken"); return nullptr; }
void* sleep_queue(void*) { OSSleepThread(&g_queue); note("woken"); return nullptr; }
void* sleep_10(void*) { OSSleepTicks(10); note("woken"); return nullptr; }
void* join_other(void*) { OSJoinThread(&g_other, nullptr); note("woken"); return nullptr; }
// Sleeps far longer than the case lasts, so the joiner is released by the detach and not by this
// thread ending.
void* parked(void*) { OSSleepTicks(OSSecondsToTicks(100)); return nullptr; }
void signal_sem(OSAlarm*, OSContext*) { OSSignalSemaphore(&g_sem); }
// The one-tick sleep makes main block, so that even a waker of priority 20 reaches its wait before
// main goes on to the call under test.
void begin(void* (*fn)(void*)) { start(&g_waker, fn, nullptr, g_prio); OSSleepTicks(1); }
void post_signal() {
  // Joining the host thread ensures the work is queued before this returns. Callers have
  // interrupts disabled, so the signal stays pending until they are enabled again.
  std::thread host([] { OSPostInterrupt([](void*) { OSSignalSemaphore(&g_sem); }, nullptr); });
  host.join();
}

// Where an alarm or host work does the waking, the prepare step may disable interrupts first; the
// pending signal then takes effect inside OSEnableInterrupts, which makes that the call under
// test. The "priority raised" case starts its thread at 20, so it is ready but held back by main
// until the change.
const WakeCase kWakeCases[] = {
    {"signal", [] { begin(wait_sem); }, [] { OSSignalSemaphore(&g_sem); }, 10, false},
    {"resume", [] { OSCreateThread(&g_waker, [](void*) -> void* { note("woken"); return nullptr; },
                                   nullptr, nullptr, 0, g_prio, 0); },
     [] { OSResumeThread(&g_waker); }, 10, false},
    {"wake-up", [] { begin(sleep_queue); }, [] { OSWakeupThread(&g_queue); }, 10, false},
    {"detach wakes the joiner",
     [] { start(&g_other, parked, nullptr, 20); begin(join_other); },
     [] { OSDetachThread(&g_other); }, 10, false},
    {"priority raised", [] { start(&g_waker, [](void*) -> void* { note("woken"); return nullptr; },
                                   nullptr, 20); },
     [] { OSSetThreadPriority(&g_waker, g_prio); }, 10, false},
    {"sleep ends as the clock advances", [] { begin(sleep_10); }, [] { OSAdvanceTicksForTest(20); }, 10, false},
    {"alarm as the clock advances",
     [] { begin(wait_sem); OSSetAlarm(&g_alarm, 5, signal_sem); },
     [] { OSAdvanceTicksForTest(5); }, 10, false},
    {"alarm when interrupts are restored",
     [] { begin(wait_sem); OSDisableInterrupts(); OSSetAlarm(&g_alarm, 5, signal_sem); OSAdvanceTicksForTest(5); },
     [] { OSEnableInterrupts(); }, 10, false},
    {"host work when interrupts are restored",
     [] { begin(wait_sem); OSDisableInterrupts(); post_signal(); },
     [] { OSEnableInterrupts(); }, 10, true},
    {"host request completed",
     [] {
       begin(wait_sem);
       // Without this the completion could run, and wake the waker, before main has noted "call".
       OSDisableInterrupts();
       u64 r = OSBeginHostRequest();
       std::thread host([r] { OSCompleteHostRequest(r, [](void*) { OSSignalSemaphore(&g_sem); }, nullptr); });
       host.join();
     },
     [] { OSEnableInterrupts(); }, 10, true},
};
}  // namespace

TEST(OSThread, AHigherPriorityThreadMadeReadyRunsBeforeTheCallReturns) {
  for (const WakeCase& c : kWakeCases) {
    // Main has priority 16, so the three values are higher than, equal to and lower than main.
    // Only 10 may give "call woken returned"; 16 and 20 must give "call returned woken".
    for (OSPriority prio : {OSPriority{10}, OSPriority{16}, OSPriority{20}}) {
      static const WakeCase* cur;
      cur = &c;
      g_prio = prio;
      if (c.real_clock) OSSetClockMode(OSClockMode::Real);
      trace().clear();
      // Started directly because run_main would switch the clock back to virtual and undo the
      // real-clock setting.
      OSRunMainThread([](void*) {
        OSInitSemaphore(&g_sem, 0);
        OSInitThreadQueue(&g_queue);
        OSCreateAlarm(&g_alarm);
        cur->prepare();
        note("call");
        cur->wake();
        note("returned");
        OSSleepMilliseconds(10);  // lets a thread of lower priority run
        return 0;
      }, nullptr);
      // Puts back the virtual clock so that a real-clock case does not affect the cases and tests
      // after it.
      OSSetClockMode(OSClockMode::Virtual);
      EXPECT_EQ(joined(), prio < 16 ? "call woken returned" : "call returned woken")
          << c.name << " priority " << prio;
    }
  }
}

TEST(OSThread, ALowerPriorityThreadThatWakesTheMainThreadStopsThere) {
  static OSThread bg, peer;
  static OSSemaphore s;
  run_main([] {
    OSInitSemaphore(&s, 0);
    start(&bg, [](void*) -> void* {
      note("bg");
      // Main becomes ready here and outranks this thread (16 against 20), so the thread stops
      // inside the call. Main then returns without blocking again, which is why "bg-after-signal"
      // is missing from the expected trace.
      OSSignalSemaphore(&s);
      note("bg-after-signal");  // only once main blocks again
      return nullptr;
    }, nullptr, 20);
    start(&peer, note_name, (void*)"peer16", 16);
    OSWaitSemaphore(&s);  // peer16 runs, then bg
    note("main");
    OSYieldThread();      // bg is lower: main keeps running
    note("main-yielded");
    return 0;
  });
  EXPECT_EQ(joined(), "peer16 bg main main-yielded");
}

TEST(OSThread, APreemptedThreadGoesBehindReadyThreadsOfItsPriority) {
  static OSThread high, peer;
  static OSSemaphore s;
  run_main([] {
    OSInitSemaphore(&s, 0);
    start(&high, [](void*) -> void* { OSWaitSemaphore(&s); note("high"); return nullptr; }, nullptr, 10);
    OSSleepTicks(1);
    start(&peer, note_name, (void*)"peer16", 16);  // ready, equal: waits
    // Main is preempted by the thread of priority 10 and rejoins the ready threads of priority 16
    // at the back. peer16 was already ready there, so the trace reads "high peer16 main".
    OSSignalSemaphore(&s);  // high runs; when it ends, peer16 before main
    note("main");
    return 0;
  });
  EXPECT_EQ(joined(), "high peer16 main");
}

TEST(OSThread, YieldGoesToEqualOrHigherPriorityOnly) {
  static OSThread lo, eq;
  run_main([] {
    start(&lo, note_name, (void*)"low", 30);
    OSYieldThread();
    note("main-after-yield");  // the lower-priority thread did not run
    start(&eq, [](void*) -> void* {
      note("eq");
      OSYieldThread();
      note("eq-again");
      return nullptr;
    }, nullptr, 16);
    // The two threads of priority 16 now take turns: eq notes and yields, main notes "main-back"
    // and yields, and eq notes again and ends. "low" has to wait for the sleep below, where main
    // blocks with no equal left.
    OSYieldThread();
    note("main-back");
    OSYieldThread();
    note("main-end");
    OSSleepTicks(1);
    return 0;
  });
  EXPECT_EQ(joined(), "main-after-yield eq main-back eq-again main-end low");
}

TEST(OSThread, JoinDetachExitValueAndTermination) {
  static OSThread j, dt, ex;
  int r = run_main([] {
    start(&j, [](void*) -> void* { OSSleepTicks(100); return (void*)7; }, nullptr, 20);
    start(&ex, [](void*) -> void* {
      OSExitThread((void*)9);  // from deep inside: the frames are left behind
    }, nullptr, 20);
    start(&dt, note_name, (void*)"detached", 20, OS_THREAD_ATTR_DETACH);
    EXPECT_FALSE(OSIsThreadTerminated(&j));
    void* v = nullptr;
    // j needs 100 ticks, and while main is blocked here ex and the detached thread both run to
    // their end. That is why the later checks can treat them as finished without another wait.
    EXPECT_TRUE(OSJoinThread(&j, &v));
    EXPECT_EQ(v, (void*)7);
    EXPECT_TRUE(OSIsThreadTerminated(&j));
    EXPECT_FALSE(OSJoinThread(&j, &v));  // already joined
    // ex ended before this join, so its exit value must be kept until someone collects it.
    EXPECT_TRUE(OSJoinThread(&ex, &v));
    EXPECT_EQ(v, (void*)9);
    EXPECT_TRUE(OSIsThreadTerminated(&dt));
    EXPECT_FALSE(OSJoinThread(&dt, &v));  // detached
    return 42;
  });
  EXPECT_EQ(r, 42);
  EXPECT_EQ(joined(), "detached");
}

TEST(OSThread, SuspendKeepsAThreadOffTheProcessorUntilResumed) {
  static OSThread t;
  static OSSemaphore s;
  run_main([] {
    OSInitSemaphore(&s, 0);
    EXPECT_TRUE(OSCreateThread(&t, [](void*) -> void* {
      note("t-start");
      OSWaitSemaphore(&s);
      note("t-woken");
      return nullptr;
    }, nullptr, nullptr, 0, 20, 0));
    // A new thread starts out suspended with a count of 1. Resume and suspend return the count
    // from before the call, hence the 1 and the 0 below.
    EXPECT_TRUE(OSIsThreadSuspended(&t));
    OSSleepTicks(10);
    note("created-not-run");
    EXPECT_EQ(OSResumeThread(&t), 1);
    OSSleepTicks(10);
    EXPECT_EQ(OSSuspendThread(&t), 0);  // suspended while waiting
    // The signal ends the wait but not the suspension: t needs both gone before it can run, so
    // "t-woken" appears only after the resume.
    OSSignalSemaphore(&s);
    OSSleepTicks(10);
    note("woken-but-suspended");
    OSResumeThread(&t);
    OSSleepTicks(10);
    return 0;
  });
  EXPECT_EQ(joined(), "created-not-run t-start woken-but-suspended t-woken");
}

TEST(OSThread, PriorityChangeReordersReadyAndWaitingThreads) {
  static OSThread a, b;
  static OSSemaphore s;
  run_main([] {
    OSInitSemaphore(&s, 0);
    auto waiter = [](void* n) -> void* {
      OSWaitSemaphore(&s);
      note(static_cast<const char*>(n));
      return nullptr;
    };
    start(&a, waiter, (void*)"a", 20);
    start(&b, waiter, (void*)"b", 20);
    OSSleepTicks(1);                // both wait, a first
    // Without the move a would get the first count, having arrived first at the same priority of
    // 20. A waiting thread has to be re-sorted in the queue it waits in, not just relabelled.
    OSSetThreadPriority(&b, 19);    // b moves ahead in the semaphore's queue
    EXPECT_EQ(OSGetThreadPriority(&b), 19);
    // 32 is out of range and refused; 31 is still a valid priority, as another test here starts a
    // thread with it.
    EXPECT_FALSE(OSSetThreadPriority(&b, 32));
    OSSignalSemaphore(&s);
    OSSignalSemaphore(&s);
    OSSleepTicks(1);
    return 0;
  });
  EXPECT_EQ(joined(), "b a");
}

TEST(OSThread, EveryThreadRunsOnAStackInGameMemory) {
  static OSThread t;
  static std::uintptr_t main_local, thread_local_addr;
  static u8* lo;
  static u8* hi;
  run_main([] {
    // The frame address, not a local's: with fake stacks a sanitizer moves locals.
    main_local = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    EXPECT_EQ(OSGetThreadPriority(OSGetCurrentThread()), 16);
    start(&t, [](void*) -> void* {
      thread_local_addr = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      // The bounds are copied out while the thread is alive, so the test can check after the run
      // that the frame lay inside [lo, hi) and that the range spans at least 64 KiB.
      lo = OSGetCurrentThread()->stack_lo;
      hi = OSGetCurrentThread()->stack_hi;
      return nullptr;
    }, nullptr, 20);
    OSJoinThread(&t, nullptr);
    return 0;
  });
  EXPECT_TRUE(OSIsGameMemory(reinterpret_cast<void*>(main_local)));
  EXPECT_TRUE(OSIsGameMemory(reinterpret_cast<void*>(thread_local_addr)));
  EXPECT_GE(thread_local_addr, reinterpret_cast<std::uintptr_t>(lo));
  EXPECT_LT(thread_local_addr, reinterpret_cast<std::uintptr_t>(hi));
  EXPECT_GE(hi - lo, 64 << 10);
}

TEST(OSThread, ASmallCallerStackIsLeftUntouchedAndAPoolStackUsed) {
  static OSThread t;
  static u8* given;
  static u8 *lo, *hi;
  run_main([] {
    given = static_cast<u8*>(OSGetMEM2ArenaLo());
    // Fills the whole caller stack with a known byte, so that any write to it during the run shows
    // up in the check afterwards.
    std::memset(given, 0xA5, 4096);
    EXPECT_TRUE(OSCreateThread(&t, [](void*) -> void* {
      char buf[2048];  // a frame that would not fit the given stack's headroom
      std::memset(buf, 1, sizeof buf);
      lo = OSGetCurrentThread()->stack_lo;
      // The stack argument is the high end, as stacks grow downwards; the 4096 bytes offered are
      // those from given up to given + 4096.
      hi = OSGetCurrentThread()->stack_hi;
      return buf[7] == 1 ? nullptr : nullptr;
    }, nullptr, given + 4096, 4096, 17, 0));
    OSResumeThread(&t);
    OSJoinThread(&t, nullptr);
    return 0;
  });
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(given[i], 0xA5) << i;
  EXPECT_TRUE(OSIsGameMemory(lo));
  // The stack really used must lie wholly below or wholly above the caller's block, with no
  // overlap.
  EXPECT_TRUE(hi <= given || lo >= given + 4096);
  EXPECT_GE(hi - lo, 64 << 10);
}

TEST(OSThread, ALargeCallerStackInGameMemoryIsUsedAsGiven) {
  static OSThread t;
  static u8* given;
  static std::uintptr_t local;
  // 1 MiB is large enough to be used directly, unlike the 4096 bytes of the test above, so the
  // thread's frame must lie inside the caller's block.
  constexpr u32 size = 1u << 20;
  run_main([] {
    given = static_cast<u8*>(OSGetMEM2ArenaLo()) + 4096;
    EXPECT_TRUE(OSCreateThread(&t, [](void*) -> void* {
      local = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      return nullptr;
    }, nullptr, given + size, size, 17, 0));
    OSResumeThread(&t);
    OSJoinThread(&t, nullptr);
    return 0;
  });
  EXPECT_GE(local, reinterpret_cast<std::uintptr_t>(given));
  EXPECT_LT(local, reinterpret_cast<std::uintptr_t>(given + size));
}

TEST(OSThread, RunsCanRepeatAndLeaveNoThreadsBehind) {
  int before = thread_count();
  for (int run = 0; run < 5; ++run) {
    static OSThread waiting, sleeping, never, ready;
    static OSSemaphore never_signalled;
    // When main returns, one thread waits on a semaphore, one sleeps for 100 seconds, one was
    // never resumed and one is ready but has not run. The run must end all four without running
    // them further, so the trace stays empty.
    int r = run_main([] {
      OSInitSemaphore(&never_signalled, 0);
      start(&waiting, [](void*) -> void* { OSWaitSemaphore(&never_signalled); return nullptr; }, nullptr, 17);
      start(&sleeping, [](void*) -> void* { OSSleepTicks(OSSecondsToTicks(100)); return nullptr; }, nullptr, 18);
      // Priority 10 would preempt main at once, but the thread is never resumed and so never notes
      // its name.
      EXPECT_TRUE(OSCreateThread(&never, note_name, (void*)"never", nullptr, 0, 10, 0));
      OSSleepTicks(1);
      start(&ready, note_name, (void*)"ready", 31);  // still ready when main returns
      return 3;
    });
    EXPECT_EQ(r, 3);
    EXPECT_EQ(joined(), "");
    EXPECT_TRUE(OSIsThreadTerminated(&waiting));
    // The abandoned waiter must be unlinked from the queue, since its thread object and the
    // semaphore are static and used again by the next run.
    EXPECT_EQ(never_signalled.waiters.head, nullptr);
    // A joined thread's entry under /proc/self/task can outlive the join by
    // a moment (the kernel releases it after waking the joiner): yield
    // until it has gone, a bounded number of times.
    for (int i = 0; i < 100000 && thread_count() != before; ++i) sched_yield();
    EXPECT_EQ(thread_count(), before);
  }
}

// Mixes a periodic alarm, sleeps, semaphore waits, yields and joins, then repeats the run and
// compares whole traces. The notes carry clock values, so both the order and the times must match,
// and each run must start from the same time.
TEST(OSThread, TheSameInterleavingOnEveryRun) {
  auto scenario = [] {
    static OSThread t[4];
    static OSSemaphore s;
    static OSAlarm tick;
    OSInitSemaphore(&s, 0);
    OSCreateAlarm(&tick);
    OSSetPeriodicAlarm(&tick, OSGetTime() + 50, 50, [](OSAlarm*, OSContext*) {
      note("tick@" + std::to_string(OSGetTime()));
      OSSignalSemaphore(&s);
    });
    for (int i = 0; i < 4; ++i) {
      start(&t[i], [](void* p) -> void* {
        int id = static_cast<int>(reinterpret_cast<intptr_t>(p));
        for (int k = 0; k < 3; ++k) {
          // Threads 0 and 2 sleep for 30 and 44 ticks a round, while 1 and 3 live on the alarm's
          // signals. Those two need six signals in all, so the run lasts until the sixth alarm,
          // 300 ticks after the start.
          if (id % 2) OSWaitSemaphore(&s); else OSSleepTicks(30 + id * 7);
          note("t" + std::to_string(id) + "@" + std::to_string(OSGetTime()));
          if (k == 1) OSYieldThread();
        }
        return nullptr;
      }, reinterpret_cast<void*>(static_cast<intptr_t>(i)), 17 + i % 3);
    }
    for (int i = 0; i < 4; ++i) OSJoinThread(&t[i], nullptr);
    OSCancelAlarm(&tick);
    note("end@" + std::to_string(OSGetTime()));
    return 0;
  };
  run_main(scenario);
  std::string first = joined();
  // Makes sure the first run got to its end; otherwise runs that all broke off at the same point
  // would also compare equal.
  EXPECT_NE(first.find("end@"), std::string::npos);
  for (int i = 0; i < 5; ++i) {
    run_main(scenario);
    EXPECT_EQ(joined(), first);
  }
}

TEST(OSThreadDeathTest, AGuardPageStopsAStackOverflow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static OSThread t;
  EXPECT_DEATH(run_main([] {
    start(&t, [](void*) -> void* {
      volatile u8* p = OSGetCurrentThread()->stack_lo;
      // Writes one byte just below the lowest stack address. The pointer is volatile so that the
      // store is not optimised away.
      p[-1] = 1;  // the page below the stack
      return nullptr;
    }, nullptr, 20);
    OSJoinThread(&t, nullptr);
    return 0;
  }), "");
}

TEST(OSThreadDeathTest, AHostThreadMayNotCallIntoTheOSWhileGameThreadsRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static OSSemaphore s;
  EXPECT_DEATH(run_main([] {
    OSInitSemaphore(&s, 0);
    // The main game thread is still inside the run while it joins, so this direct call comes from
    // outside the game threads. Elsewhere host threads go through OSPostInterrupt or
    // OSCompleteHostRequest instead.
    std::thread host([] { OSSignalSemaphore(&s); });
    host.join();
    return 0;
  }), "host thread while game threads run");
}

TEST(OSThread, CreationFailsCleanlyWhenThePoolIsExhaustedAndRecovers) {
  static OSThread t[600];
  static OSSemaphore gate;
  static int made;
  run_main([] {
    OSInitSemaphore(&gate, 0);
    made = 0;
    // Main outranks these threads and does not block in the loop, so none of them runs yet and
    // each one holds its stack. The loop ends when creation fails, which must happen before 600.
    while (made < 600 &&
           OSCreateThread(&t[made], [](void*) -> void* { OSWaitSemaphore(&gate); return nullptr; },
                          nullptr, nullptr, 0, 20, OS_THREAD_ATTR_DETACH)) {
      OSResumeThread(&t[made++]);
    }
    EXPECT_GT(made, 16);
    EXPECT_LT(made, 600);
    // No thread has reached its wait yet, so these signals only raise the count to made. During
    // the sleep each thread takes one count and ends, and being detached it needs no join to give
    // up its stack.
    for (int i = 0; i < made; ++i) OSSignalSemaphore(&gate);
    OSSleepTicks(1);  // they all end; their stacks go back to the pool
    EXPECT_TRUE(OSCreateThread(&t[0], note_name, (void*)"again", nullptr, 0, 20, 0));
    OSResumeThread(&t[0]);
    OSJoinThread(&t[0], nullptr);
    return 0;
  });
  EXPECT_EQ(joined(), "again");
}

TEST(OSThread, ThreadQueuesWakeEveryWaiter) {
  static OSThread a, b;
  static OSThreadQueue q;
  run_main([] {
    OSInitThreadQueue(&q);
    auto w = [](void* n) -> void* { OSSleepThread(&q); note(static_cast<const char*>(n)); return nullptr; };
    start(&a, w, (void*)"a", 21);
    start(&b, w, (void*)"b", 20);
    OSSleepTicks(1);
    note("wake");
    // One call readies both waiters. b runs first because 20 outranks 21, although a was started
    // earlier.
    OSWakeupThread(&q);
    OSSleepTicks(1);
    return 0;
  });
  EXPECT_EQ(joined(), "wake b a");
}

TEST(OSThreadDeathTest, AnOverrunCallerStackIsReportedWhenTheThreadEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static OSThread t;
  EXPECT_DEATH(run_main([] {
    u8* given = static_cast<u8*>(OSGetMEM2ArenaLo());
    OSCreateThread(&t, [](void*) -> void* {
      // Flipping the bits changes the byte whatever it held before. The damage lies within the
      // stack's own range, so no guard page is hit and it is found when the thread ends.
      OSGetCurrentThread()->stack_lo[3] ^= 0xFF;  // stands for a deep overrun
      return nullptr;
    }, nullptr, given + (4u << 20), 4u << 20, 20, 0);
    OSResumeThread(&t);
    OSJoinThread(&t, nullptr);
    return 0;
  }), "stack overflow in game thread");
}
