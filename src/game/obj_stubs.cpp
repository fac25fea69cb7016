// STAND-IN for the next-map prefetch of the field loop: nothing.
#include "game/obj.h"

void map_next_read() {}
