// Wire shapes of the developer displays.
#pragma once
#include "engine/types.h"

// A wire box of the given size centred at pos, turned by rot (Z, Y, X).
void MakeLineCube(const f32 pos[4], const s32 rot[4], const f32 size[4], u32 color);
