// What the main program calls of the field heads-up display (gauges, the
// target cursor). The display itself is not built yet: src/ui/n_hud_stubs.cpp
// answers for it. The status display and the string list: ui/n_field.h.
#pragma once
#include "base/types.h"
#include "ui/n_field.h"

// ORs `bits` into the command word of gauge number `gauge` when the gauge
// display exists and gauge >= 0 (1 = hide).
void n_SetGaugeCmd(s32 gauge, u32 bits);
struct _BTL_CHARA_STATE;
// The battle gauges: built at a battle's start, one per member (its gauge
// number, -1 when all are taken), removed at the end.
void n_Init_Gauge();
s32 n_InitGaugeUser(s32 chara_id, _BTL_CHARA_STATE* bw);
void n_Dest_Gauge();
// Switches a shown target cursor to its closing state and clears its target.
void TargetCurOff();
