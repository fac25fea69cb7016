// STAND-IN for the field heads-up display until it is built: there is no
// gauge display and no target cursor, so every call finds nothing to act on.
#include "ui/n_hud.h"

void n_SetGaugeCmd(s32, u32) {}
void TargetCurOff() {}
