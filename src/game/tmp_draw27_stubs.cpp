// STAND-IN until merged: the debug-font text and the wire box of the
// developer displays. Each call leaves a trace line instead of drawing.
#include <cstring>
#include "host/trace.h"
#include "ui/line_shape.h"
#include "ui/wfnt.h"

void wfnt_puts_wh_sjis2(const char* str, s32 x, s32 y, s32, s32 w, s32 h, u32 color, s32) {
  gh_trace("wfnt %d %d %dx%d %08X %.*s", x, y, w, h, color, int(str ? strnlen(str, 255) : 0), str ? str : "");
}

void MakeLineCube(const f32 pos[4], const s32 rot[4], const f32 size[4], u32 color) {
  gh_trace("line cube at %.1f %.1f %.1f rot %d size %.1f %08X", pos[0], pos[1], pos[2], rot[1], size[0], color);
}
