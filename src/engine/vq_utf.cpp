/*
 * Copies and measures zero-ended UTF-16 strings, one unit at a time.
 */
#include "engine/vq_utf.h"

char16_t* wstrcpy(char16_t* dst, const char16_t* src) {
  char16_t* d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

s32 wstrlen(const char16_t* str) {
  s32 n = 0;
  while (str[n]) ++n;
  return n;
}
