// The value editor: the first 16 developer debug numbers, steered by pads
// 0 and 1 together.
#include <cstdio>
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/u_pad.h"
#include "sdk/pad.h"

namespace {
// Each call does one frame: the buttons of both pads are merged, the cursor moves, the chosen
// number is changed in place through a reference, and the list is drawn last, so it shows this
// frame's values.
constexpr s32 kLines = 16;
s32 cursor;
}  // namespace

void val_edit() {
  const u32 trg = CnData[0].trg | CnData[1].trg, rpt = CnData[0].rpt | CnData[1].rpt;
  const u32 on = CnData[0].cnt | CnData[1].cnt;
  if (rpt & PAD_BUTTON_UP) cursor = cursor > 0 ? cursor - 1 : kLines - 1;
  if (rpt & PAD_BUTTON_DOWN) cursor = cursor < kLines - 1 ? cursor + 1 : 0;
  // The triggers multiply together: a left or right step is 0.1 with R, 0.001 with L and 0.01 with
  // both.
  f32 scale = 1.0f;
  if (on & PAD_TRIGGER_R) scale *= 10.0f;
  if (on & PAD_TRIGGER_L) scale *= 0.1f;
  f32& v = debug_val[cursor];
  if (rpt & (PAD_BUTTON_LEFT | PAD_BUTTON_RIGHT)) {
    v += (rpt & PAD_BUTTON_RIGHT ? 0.01f : -0.01f) * scale;
  } else {
    // Pad 1's stick is read only while pad 0's is within 16 of centre.
    s32 p = CnData[0].arx;
    if (p >= -16 && p <= 16) p = CnData[1].arx;
    if (p > 16 || p < -16) v += 0.001f * f32(p) * scale;
  }
  if ((on & PAD_TRIGGER_L) && (trg & PAD_BUTTON_X)) v = 0.0f;

  debug_puts("VAL EDIT", 460, 140, 12, 16, 0xFFFFFFFF);
  for (s32 i = 0; i < kLines; ++i) {
    char line[48];
    if (debug_val_name[i]) std::snprintf(line, sizeof line, "  %s:%.3f", debug_val_name[i], double(debug_val[i]));
    else std::snprintf(line, sizeof line, "  %02d:%.3f", i, double(debug_val[i]));
    // Both formats start with two spaces, and the marker replaces the second.
    if (i == cursor) line[1] = '>';
    debug_puts(line, 460, 158 + 18 * i, 12, 16, 0xFFFFFFFF);
  }
  debug_box(455, 132, 635, 158 + 18 * kLines + 4);
}
