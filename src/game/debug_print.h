// The developer message list: data errors found while loading and running
// are collected here (20 lines, the oldest overwritten) and shown on screen
// by the developer tools.
#pragma once
#include "base/types.h"

inline constexpr int kErrPrintLines = 20;
inline constexpr int kErrPrintLineBytes = 128;
extern char err_print_buf[kErrPrintLines][kErrPrintLineBytes];
extern s32 err_print_buf_cur;  // line written next, 0..19
extern s32 err_print_buf_max;  // lines in use, 0..20
extern s32 err_print_chk;      // 1 while messages wait to be read

// Developer debug numbers (shown and edited by the developer tools, read
// by the battle subsystem and the scene modules) and their labels (null:
// the index is shown).
inline constexpr int kDebugValNum = 32;
extern f32 debug_val[kDebugValNum];
extern const char* debug_val_name[kDebugValNum];

// Appends a line (at most 127 bytes are kept); returns the new count. The
// line also goes to standard error and the trace, "dev: " before it.
s32 debug_print_add(const char* text);
// printf-style form of the same, for the data checks that format a value.
s32 debug_print_addf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
