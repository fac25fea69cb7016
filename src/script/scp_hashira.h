// The friendship-pillar rows by friend id (script/scp_hashira.cpp): one
// source, compiled into gamehost, where the chapter presets read it, and into
// the shared scene library, whose pillar talks read their own copy.
#pragma once
#include "base/types.h"

// Word 0 the flag set while the friend is a pillar, word 1 the flag cleared
// with it, words 2 and 3 unused here. A word of 0 or less names no flag.
inline constexpr s32 kHashiraRows = 22;
extern const s32 hashira_flag[kHashiraRows][4];
