// The damage calculation's entries the item rules call, for the fuzz
// targets that do not link the battle (fuzz/btl_param fuzzes them): they do
// nothing.
#pragma once
#include "battle/btl_if.h"

void force_param_calc(s32, _BTL_TGT_WORK*, s32) {}
void map_force_calc(s32, s32, ITEM_PARAM_SHEET_TAG*) {}
// The bonbon work's equipment effects (a worn-out part refreshes them).
void btl_equip_effect_change(_BONBON_WORK*) {}
