// Semaphores: hand-over order, try-wait, counts, use without game threads.
#include "test_os_support.h"

using namespace os_test;

// Checks that a signal with waiters hands its count straight to one of them, by priority and then
// by arrival. The hand-over tests start threads below main's priority of 16, let them block during
// a one-tick sleep, signal, and compare the trace once the run is over. The remaining tests follow
// the counts without game threads, or expect a wait that cannot be served to end the process.
TEST(OSSemaphore, SignalsWakeWaitersByPriorityThenArrival) {
  static OSThread t[4];
  static OSSemaphore s;
  static const char* names[] = {"p20", "p18a", "p18b", "p25"};
  static const OSPriority prio[] = {20, 18, 18, 25};
  run_main([] {
    OSInitSemaphore(&s, 0);
    for (int i = 0; i < 4; ++i) {
      start(&t[i], [](void* n) -> void* {
        s32 got = OSWaitSemaphore(&s);
        note(std::string(static_cast<const char*>(n)) + "=" + std::to_string(got));
        return nullptr;
      }, (void*)names[i], prio[i]);
    }
    OSSleepTicks(1);  // all four wait now
    for (int i = 0; i < 3; ++i) EXPECT_EQ(OSSignalSemaphore(&s), 0);  // each handed straight on
    EXPECT_EQ(OSGetSemaphoreCount(&s), 0);
    OSSleepTicks(1);
    note("p25-still-waits");
    OSSignalSemaphore(&s);
    OSSleepTicks(1);
    return 0;
  });
  EXPECT_EQ(joined(), "p18a=1 p18b=1 p20=1 p25-still-waits p25=1");
}

TEST(OSSemaphore, AHandedOverCountCannotBeTakenByTheSignaller) {
  static OSThread t;
  static OSSemaphore s;
  run_main([] {
    OSInitSemaphore(&s, 0);
    start(&t, [](void*) -> void* { OSWaitSemaphore(&s); note("waiter"); return nullptr; }, nullptr, 20);
    OSSleepTicks(1);
    OSSignalSemaphore(&s);
    EXPECT_EQ(OSTryWaitSemaphore(&s), 0);  // the waiter owns it already
    // Main (16) outranks the waiter (20), so it keeps running after the signal and notes first.
    note("main");
    OSSleepTicks(1);
    return 0;
  });
  EXPECT_EQ(joined(), "main waiter");
}

TEST(OSSemaphore, CountsWithoutGameThreads) {
  OSSemaphore s;
  OSInitSemaphore(&s, 2);
  // Wait and try-wait return the count from before they take one, and signal returns the count
  // from before it adds one.
  EXPECT_EQ(OSWaitSemaphore(&s), 2);
  EXPECT_EQ(OSTryWaitSemaphore(&s), 1);
  EXPECT_EQ(OSTryWaitSemaphore(&s), 0);  // not taken
  EXPECT_EQ(OSGetSemaphoreCount(&s), 0);
  EXPECT_EQ(OSSignalSemaphore(&s), 0);
  EXPECT_EQ(OSSignalSemaphore(&s), 1);
  EXPECT_EQ(OSGetSemaphoreCount(&s), 2);
}

TEST(OSSemaphoreDeathTest, AWaitThatCanNeverEndWithoutGameThreadsStops) {
  OSSemaphore s;
  OSInitSemaphore(&s, 0);
  EXPECT_DEATH(OSWaitSemaphore(&s), "would block for ever");
}

TEST(OSSemaphoreDeathTest, WaitingInInterruptContextStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static OSSemaphore s;
  static OSAlarm a;
  EXPECT_DEATH(run_main([] {
    OSInitSemaphore(&s, 0);
    OSCreateAlarm(&a);
    // The alarm falls due at tick 10, inside the 20-tick sleep, and with the count at 0 its
    // handler would have to block.
    OSSetAlarm(&a, 10, [](OSAlarm*, OSContext*) { OSWaitSemaphore(&s); });
    OSSleepTicks(20);
    return 0;
  }), "would block in interrupt context");
}
