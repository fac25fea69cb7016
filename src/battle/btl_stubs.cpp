// STAND-IN for the battle subsystem until it is built: no battle objects,
// no hit volumes, nothing to free.
#include "battle/btl_if.h"

void battle_free() {}
void btl_obj_ctrl_update() {}
void btl_obj_draw_update(s32) {}
void bhit_calc() {}
