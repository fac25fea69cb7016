// The clock, sleeps, alarms, deferred interrupts and work posted by host threads.
#include <atomic>
#include <thread>
#include "test_os_support.h"

using namespace os_test;

namespace {
// Checks when timed and deferred work runs, by stamping each note with the clock so that the
// expected traces fix both order and tick. In virtual time the clock stands still while threads
// run; it jumps to the next deadline when all of them wait, or moves when a test advances it. Host
// threads hand work in by posting it or by completing a request, and the tests check that it waits
// for its proper moment.
std::string at(const char* what) { return std::string(what) + "@" + std::to_string(OSGetTime()); }
}  // namespace

TEST(OSTime, TickConversions) {
  EXPECT_EQ(OSMillisecondsToTicks(1000), OS_TIMER_CLOCK);
  EXPECT_EQ(OSSecondsToTicks(2), 2 * OS_TIMER_CLOCK);
  // The clock runs at 60,750,000 ticks a second, so 4 microseconds are exactly 243 ticks.
  EXPECT_EQ(OSMicrosecondsToTicks(4), 243);
  EXPECT_EQ(OSNanosecondsToTicks(4000), 243);
  EXPECT_EQ(OSTicksToMilliseconds(OSMillisecondsToTicks(16)), 16);
  EXPECT_EQ(OSTicksToMicroseconds(243), 4);
  EXPECT_EQ(OSTicksToNanoseconds(243), 4000);
  // One tick short of three seconds gives 2: the conversion rounds down.
  EXPECT_EQ(OSTicksToSeconds(OS_TIMER_CLOCK * 3 - 1), 2);
  // The difference is taken modulo 2^32 and read as signed, so 5 is 10 ticks after 0xFFFFFFFB.
  EXPECT_EQ(OSDiffTick(5u, 0xFFFFFFFBu), 10);  // across the wrap
  EXPECT_EQ(OSDiffTick(0xFFFFFFFBu, 5u), -10);
}

TEST(OSTime, SleepsEndAtTheirDeadlineInVirtualTimeWithoutWaiting) {
  static OSThread a, b;
  run_main([] {
    start(&a, [](void*) -> void* { OSSleepMilliseconds(10); note(at("a")); return nullptr; }, nullptr, 20);
    start(&b, [](void*) -> void* { OSSleepTicks(OSSecondsToTicks(3600)); note(at("b")); return nullptr; }, nullptr, 20);
    OSSleepMilliseconds(5);
    note(at("main"));
    OSJoinThread(&b, nullptr);
    note(at("joined"));
    return 0;
  });
  // 5 ms are 303,750 ticks, 10 ms are 607,500 and 3600 s are 218,700,000,000.
  EXPECT_EQ(joined(), "main@303750 a@607500 b@218700000000 joined@218700000000");
}

TEST(OSTime, AdvancingTheClockRunsDueWorkInOrder) {
  static OSThread s;
  static OSAlarm one, per;
  run_main([] {
    OSCreateAlarm(&one);
    OSCreateAlarm(&per);
    OSSetAlarm(&one, 250, [](OSAlarm*, OSContext*) {
      EXPECT_TRUE(OSIsInInterruptContext());
      EXPECT_FALSE(OSDisableInterrupts());  // handlers run with interrupts off
      note(at("one"));
    });
    OSSetPeriodicAlarm(&per, OSGetTime() + 100, 100, [](OSAlarm*, OSContext*) { note(at("per")); });
    start(&s, [](void*) -> void* { OSSleepTicks(150); note(at("sleeper")); return nullptr; }, nullptr, 10);
    // Due work runs at its own tick on the way, not all at the end: the alarm at 100, the sleeper
    // at 150, and so on up to 300. The clock then stops at 320.
    OSAdvanceTicksForTest(320);  // the sleeper runs at its own tick (higher priority)
    note(at("main"));
    OSCancelAlarm(&per);
    // Long enough for ten more periods, so a cancelled alarm that still fired would show in the
    // trace.
    OSSleepTicks(1000);
    return 0;
  });
  EXPECT_EQ(joined(), "per@100 sleeper@150 per@200 one@250 per@300 main@320");
}

TEST(OSTime, WorkIsDeferredWhileInterruptsAreDisabled) {
  static OSAlarm a;
  static OSThread other;
  static std::atomic<bool> posted{false};
  run_main([] {
    OSCreateAlarm(&a);
    OSSetPeriodicAlarm(&a, 10, 10, [](OSAlarm*, OSContext*) { note(at("alarm")); });
    BOOL was = OSDisableInterrupts();
    EXPECT_TRUE(was);
    // Ticks 10, 20 and 30 all pass, yet the alarm is noted once, at 35, when interrupts return.
    OSAdvanceTicksForTest(35);  // three periods pass with interrupts off
    std::thread host([] { OSPostInterrupt([](void*) { note(at("posted")); }, nullptr); });
    host.join();
    OSYieldThread();
    note(at("disabled"));
    EXPECT_FALSE(OSRestoreInterrupts(was));  // the deferred alarm runs here, once
    note(at("enabled"));
    OSCancelAlarm(&a);
    // The state belongs to the thread: another thread runs with interrupts on
    // while this one waits with them off, and the state comes back with it.
    OSDisableInterrupts();
    start(&other, [](void*) -> void* {
      EXPECT_FALSE(OSIsInInterruptContext());
      EXPECT_TRUE(OSEnableInterrupts());
      return nullptr;
    }, nullptr, 20);
    OSSleepTicks(5);
    // FALSE is main's own earlier state, although the other thread ran with interrupts on in
    // between.
    EXPECT_FALSE(OSEnableInterrupts());
    return 0;
  });
  // Host work runs in the virtual clock once every game thread waits.
  EXPECT_EQ(joined(), "disabled@35 alarm@35 enabled@35 posted@35");
}

TEST(OSTime, AHostThreadPostsWorkThatWakesAWaitingGameThread) {
  static OSSemaphore done;
  static std::thread host;
  run_main([] {
    OSInitSemaphore(&done, 0);
    host = std::thread([] {
      OSPostInterrupt([](void* p) {
        note("posted");
        OSSignalSemaphore(static_cast<OSSemaphore*>(p));
      }, &done);
    });
    OSWaitSemaphore(&done);  // every game thread waits: the OS waits for the host
    note("woken");
    return 0;
  });
  // The thread object is static and must be joined before it is destroyed, or the program would
  // terminate.
  host.join();
  EXPECT_EQ(joined(), "posted woken");
}

TEST(OSTime, HostRequestsCompleteBeforeTheVirtualClockJumpsAndInTheOrderTheyBegan) {
  static OSSemaphore done;
  static OSAlarm later;
  static std::thread h1, h2;
  run_main([] {
    OSInitSemaphore(&done, 0);
    OSCreateAlarm(&later);
    OSSetAlarm(&later, OSSecondsToTicks(1), [](OSAlarm*, OSContext*) { note(at("alarm")); });
    u64 r1 = OSBeginHostRequest();
    u64 r2 = OSBeginHostRequest();
    auto complete = [](void* p) {
      note(at(static_cast<const char*>(p)));
      OSSignalSemaphore(&done);
    };
    // The second request finishes on the host first.
    h2 = std::thread([=] { OSCompleteHostRequest(r2, complete, (void*)"r2"); });
    // Joining h2 before h1 starts guarantees that r2 completes first on the host, yet r1's
    // callback must still run first. Both run at tick 0, as the clock may not jump to the alarm
    // while a request is open.
    h2.join();
    h1 = std::thread([=] { OSCompleteHostRequest(r1, complete, (void*)"r1"); });
    OSWaitSemaphore(&done);
    OSWaitSemaphore(&done);
    OSSleepTicks(OSSecondsToTicks(2));
    return 0;
  });
  h1.join();
  EXPECT_EQ(joined(), "r1@0 r2@0 alarm@60750000");
}

TEST(OSTime, TheRealClockMovesAndAPostWakesAnIdleRun) {
  OSSetClockMode(OSClockMode::Real);
  OSTime t0 = OSGetTime();
  static std::thread host;
  static OSSemaphore s;
  trace().clear();
  // Called directly because run_main would select the virtual clock.
  OSRunMainThread([](void*) {
    OSInitSemaphore(&s, 0);
    host = std::thread([] { OSPostInterrupt([](void*) { OSSignalSemaphore(&s); note("posted"); }, nullptr); });
    OSWaitSemaphore(&s);
    return 0;
  }, nullptr);
  host.join();
  EXPECT_GE(OSGetTime(), t0);
  EXPECT_EQ(joined(), "posted");
  OSSetClockMode(OSClockMode::Virtual);
}

TEST(OSTime, AlarmsFireWithoutGameThreadsWhenTheTestAdvancesTheClock) {
  OSSetClockMode(OSClockMode::Virtual);
  trace().clear();
  OSAlarm a;
  OSCreateAlarm(&a);
  OSSetAlarmUserData(&a, (void*)"ud");
  OSSetAlarm(&a, 30, [](OSAlarm* al, OSContext*) { note(at(static_cast<const char*>(OSGetAlarmUserData(al)))); });
  OSAdvanceTicksForTest(29);
  EXPECT_EQ(joined(), "");
  // With no game threads the sleep itself moves the clock, from 29 to 34, and fires the alarm at
  // 30 on the way.
  OSSleepTicks(5);
  EXPECT_EQ(joined(), "ud@30");
  EXPECT_EQ(OSGetTime(), 34);
}
