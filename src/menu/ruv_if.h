// What the main program calls of the menu pages. The pages are not built
// yet: src/menu/ruv_stubs.cpp answers for them.
#pragma once
#include "engine/types.h"

// Non-zero for the first scene change after a saved game was loaded through
// the load page: it has then applied the loaded sound settings and started
// the music itself (and cleared its mark).
s32 LoadedFirstMapChangeFunc();
