// What the file layer and the file-system thread use of the engine frame, the
// system warning and the developer message list. The defaults in
// vq_fs_ext.cpp are weak: the units that own these names replace them.
#pragma once
#include "engine/types.h"

// The developer message list: one line, kept to 127 characters.
s32 debug_print_add(const char* text);
// Fatal stop with a message: does not return.
[[noreturn]] void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The system-warning word: the file-system thread raises the disc codes.
void SetWarning(u32 bits);
void ClrWarning(u32 bits);

// Formats one development line (at most 127 characters) and adds it to the
// developer message list; also written to the trace.
void fs_dev_line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
