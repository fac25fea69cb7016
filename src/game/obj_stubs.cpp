// STAND-IN for the field-object passes until the object units are built:
// nothing moves and nothing is drawn.
#include "game/obj.h"

void obj_ctrl_update() {}
void obj_draw_update() {}
