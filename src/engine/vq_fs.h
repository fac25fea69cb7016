// File layer (whole-file loads, the file table) and the engine's name hash.
#pragma once
#include "engine/types.h"

// The 32-bit name hash used by the module export list and model object names.
// Not CRC-32: seven shift steps per byte, arithmetic shift, and the first
// byte is hashed even when it is the terminator.
u32 calc_crc_code(const char* name);
