// What the main program calls of the battle subsystem. Battle is not built
// yet: src/battle/btl_stubs.cpp answers for it.
#pragma once
#include "engine/types.h"

void battle_free();
void btl_obj_ctrl_update();
void btl_obj_draw_update(s32 mode);
void bhit_calc();
