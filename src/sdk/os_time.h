// The OS clock: console ticks at a fixed rate.
//
// Two modes (docs/os.md):
// - Real: the host's monotonic clock, for windowed, paced runs.
// - Virtual (the default): time moves only when told (OSAdvanceTicksForTest)
//   or, when every game thread waits for a sleep or an alarm, jumps straight
//   to the next deadline. Tests and headless unpaced runs never wait on the
//   wall clock.
#pragma once
#include "sdk/os_types.h"

// The console's timer runs at a quarter of its 243 MHz bus clock.
inline constexpr s64 OS_TIMER_CLOCK = 60'750'000;

OSTime OSGetTime();  // may be called from any host thread
OSTick OSGetTick();  // may be called from any host thread

constexpr OSTime OSSecondsToTicks(s64 s) { return s * OS_TIMER_CLOCK; }
constexpr OSTime OSMillisecondsToTicks(s64 ms) { return ms * (OS_TIMER_CLOCK / 1000); }
constexpr OSTime OSMicrosecondsToTicks(s64 us) { return us * (OS_TIMER_CLOCK / 250'000) / 4; }
constexpr OSTime OSNanosecondsToTicks(s64 ns) { return ns * (OS_TIMER_CLOCK / 250'000) / 4000; }
constexpr s64 OSTicksToSeconds(OSTime t) { return t / OS_TIMER_CLOCK; }
constexpr s64 OSTicksToMilliseconds(OSTime t) { return t / (OS_TIMER_CLOCK / 1000); }
constexpr s64 OSTicksToMicroseconds(OSTime t) { return t * 4 / (OS_TIMER_CLOCK / 250'000); }
constexpr s64 OSTicksToNanoseconds(OSTime t) { return t * 4000 / (OS_TIMER_CLOCK / 250'000); }
// Signed distance from tick b to tick a, correct across the 32-bit wrap.
constexpr s32 OSDiffTick(OSTick a, OSTick b) { return static_cast<s32>(a - b); }

enum class OSClockMode { Real, Virtual };
// Selects the clock; call it before anything is armed. Both modes start at 0.
void OSSetClockMode(OSClockMode mode);
OSClockMode OSGetClockMode();

// Moves the clock forward by `ticks` as if that time had passed: alarms and
// sleeps that fall due on the way fire in order (each at its own tick), unless
// the caller has interrupts disabled (then they fire once interrupts are
// enabled again). In the real mode the ticks are added to the host clock.
// Called by a game thread, or by a test while no game threads run.
void OSAdvanceTicksForTest(OSTime ticks);
