// The sound library's reads of its archive on the disc directory. Paths are
// disc paths ("/sound/x.brsar"), resolved under the disc directory of the run.
#pragma once
#include "engine/types.h"

// Size of a disc file; -1 when it cannot be opened.
s64 audio_disc_file_size(const char* path);
// Reads exactly size bytes at offset; false on any failure or short read.
bool audio_disc_read(const char* path, u32 offset, void* buf, u32 size);
