// What the main program calls of the field heads-up display (gauges, the
// target cursor). The display itself is not built yet: src/ui/n_hud_stubs.cpp
// answers for it. The status display and the string list: ui/n_field.h.
#pragma once
#include "base/types.h"
#include "ui/n_field.h"

// ORs `bits` into the command word of gauge number `gauge` when the gauge
// display exists and gauge >= 0 (1 = hide).
void n_SetGaugeCmd(s32 gauge, u32 bits);
// Switches a shown target cursor to its closing state and clears its target.
void TargetCurOff();
