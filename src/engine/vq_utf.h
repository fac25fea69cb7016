// UTF-16 strings: units in host order, ended by a 0 unit.
#pragma once
#include "base/types.h"

char16_t* wstrcpy(char16_t* dst, const char16_t* src);  // with the terminator; returns dst
s32 wstrlen(const char16_t* str);                        // units before the terminator
