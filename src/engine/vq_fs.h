// File layer (whole-file loads, the file table) and the engine's name hash.
#pragma once
#include "engine/types.h"

// The 32-bit name hash used by the module export list and model object names.
// Not CRC-32: seven shift steps per byte, arithmetic shift, and the first
// byte is hashed even when it is the terminator.
u32 calc_crc_code(const char* name);

// Number of commands waiting in the normal file ring (type 0) or the stream
// ring (type 1), after completing what has finished.
s32 FsSync(s32 type);
