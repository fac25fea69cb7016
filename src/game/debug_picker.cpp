// The developer menu's battle-position picker and the position it hands to
// the character viewer.
#include <cmath>
#include <cstdio>
#include "battle/btl_if.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "sdk/pad.h"

namespace {
constexpr s32 kSlots[3] = {9, 8, 13};  // slots of rows F, C, B
s32 row, slot, height;
s32 picked;  // the picker asked the viewer for its position

s32 wrap(s32 v, s32 n) { return v < 0 ? n - 1 : v >= n ? 0 : v; }
}  // namespace

s32 viewer_battle_chara_select(s32 mode, s32 x, s32 y) {
  if (mode == 0) {
    if (pad_rpt & PAD_BUTTON_UP) row = wrap(row - 1, 3);
    if (pad_rpt & PAD_BUTTON_DOWN) row = wrap(row + 1, 3);
    if (slot >= kSlots[row]) slot = kSlots[row] - 1;
    if (pad_rpt & PAD_BUTTON_LEFT) slot = wrap(slot - 1, kSlots[row]);
    if (pad_rpt & PAD_BUTTON_RIGHT) slot = wrap(slot + 1, kSlots[row]);
    if (pad_trg & PAD_TRIGGER_L) height = wrap(height + 1, 3);
    if (pad_trg & PAD_BUTTON_A) {
      picked = 1;
      const s32 r = debug_viewer_chara(0);
      return r == 0 ? 1 : 0;
    }
    return (pad_trg & PAD_BUTTON_B) ? -1 : 0;
  }
  char line[32];
  std::snprintf(line, sizeof line, " POS: %c%02d%c", "FCBS"[row], slot, "LMH"[height]);
  char* labels[1] = {line};
  menu_list_calc(labels, 0, 1, x, y, 0, 1);
  f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  battle_pos_get(pos, slot, height, row);
  static const f32 kSize[4] = {10.0f, 20.0f, 10.0f, 0.0f};
  debug_standing_box(pos, kSize, 0xFFFF40FF);
  return 0;
}

s32 viewer_battle_pos_get(f32 out[4]) {
  battle_pos_get(out, slot, height, row);
  // Heading about y toward the battle camera, in radians.
  const f32* eye = battle_cam.cam.view;
  out[3] = std::atan2(eye[0] - out[0], eye[2] - out[2]);
  const s32 asked = picked;
  picked = 0;
  return asked;
}
