// What the main program calls of the field heads-up display (gauges, the
// status display, the target cursor). The display itself is not built yet:
// src/ui/n_hud_stubs.cpp answers for it.
#pragma once
#include "base/types.h"

// ORs `bits` into the command word of gauge number `gauge` when the gauge
// display exists and gauge >= 0 (1 = hide).
void n_SetGaugeCmd(s32 gauge, u32 bits);
// Ends the status display's task when it exists.
void EndStatus();
// Switches a shown target cursor to its closing state and clears its target.
void TargetCurOff();
// The centred string list. STAND-IN (ui/n_hud_stubs.cpp): trace lines
// "strlist add STR TIME", "strlist sub STR", "strlist end"; add and sub
// answer 0.
s32 CenterStrListAdd(const char* str, s32 erase_time);
s32 CenterStrListSub(const char* str);
void CenterStrListEnd();
