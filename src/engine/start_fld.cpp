// The developer start file's text: the field name on its first line.
#include "engine/u_main.h"

s32 start_fld_name(const char* data, s32 size, char* out, s32 out_size) {
  if (out_size <= 0) return 0;
  s32 n = 0;
  while (data && n < size && n < out_size - 1 && data[n] != '\r' && data[n] != '\n' && data[n] != 0) {
    out[n] = data[n];
    ++n;
  }
  out[n] = 0;
  return n;
}
