// Shared by the sources of the force runtime (force/eff_func*.cpp and the
// choreographies): what the start paths and the table need of each other.
#pragma once
#include "force/force.h"
#include "force/force_shapes.h"

// One row of the force table: the id, the choreography it runs, the name
// of that choreography (rows that share one name share the function) and
// the columns of its shape.
struct ForceRow {
  u16 id;
  const char* name;
  ForceFunc func;
  ForceShape shape;
};
// The 71 filled rows, in id order.
extern const ForceRow force_rows[];
extern const s32 force_rows_c;
// The row of id, or null.
const ForceRow* force_row_of(s32 id);

// The caller's word behind p set to 1 (nothing when the force no longer
// owns it).
inline void force_signal(s32* p) {
  if (p) *p = 1;
}
// A value held to the 16-bit range of a per-target wait.
inline s16 force_s16(s64 v) { return s16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
