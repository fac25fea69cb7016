// The read-ahead of the next map near an exit.
#include "game/obj.h"

void map_next_read() {}
