// Between the shadow pass and its casters.
#pragma once

bool shadow_ring_empty();
// The casters of the object ring, then the queue's (emptied), into the mask.
void shadow_casters();
