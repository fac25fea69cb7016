// STAND-IN for the battle objects' draw hook until the battle objects are
// drawn: nothing to draw.
#include "battle/btl_if.h"

void btl_obj_draw_update(s32) {}
