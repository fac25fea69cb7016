// The developer menu's state, its control and drawing passes, the message
// screen and the list widget every menu page is drawn with.
#include "game/debug_menu.h"
#include <algorithm>
#include <cstring>
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "sdk/pad.h"
#include "ui/line_shape.h"
#include "ui/wfnt.h"

s32 GameDebugMenu;
DebugMenuHandler DebugMenuFuncP;
DebugMenuHandler DebugMenuFuncTmp[kDebugMenuStack];
s32 DebugMenuFuncTmpC;
s32 menu_list_rect[4];
u32 pad_trg, pad_rpt, pad_on;

namespace {
s32 z_wait;  // frames until Z may toggle the menu again

constexpr u32 kTitleColour = 0xFFFF2080, kLineColour = 0xFFF0F080;
constexpr u32 kCursorColour = 0xFFC840FF, kDimColour = 0xFF8080FF, kWhite = 0xFFFFFFFF;

void message_screen(s32 mode) {
  if (mode == 0) {
    if (pad_trg & PAD_BUTTON_X) err_print_chk = err_print_buf_max = err_print_buf_cur = 0;
    return;
  }
  debug_box(5, 5, 635, 475);
  debug_puts("問題が発生しています (Ｘで消去)", 6, 20, 13, 26, kTitleColour);
  for (s32 i = 0; i < err_print_buf_max; ++i) debug_puts(err_print_buf[i], 6, 46 + 26 * i, 13, 26, kLineColour);
}

// The keyboard and the first game controller feed both GameCube pad 0 (the
// developer tools) and the game's virtual pad 0 (docs/input_map.md), so a
// press the open menu takes would also reach the field: on every frame the
// menu is open, or closes, the game's pad 0 reads as idle. A button still
// held once the menu has closed acts only by its next press (the virtual
// pads' presses come from the controllers' own press words).
void take_game_pad() { MPadData[0] = _MPAD_DATA{}; }
}  // namespace

void debug_puts(const char* str, s32 x, s32 y, s32 w, s32 h, u32 color) {
  wfnt_puts_wh_sjis2(str, x, y, 0, w, h, color, -1);
}

void debug_box(s32 x1, s32 y1, s32 x2, s32 y2) {
  if (DbgFontPrimBk) prim_draw_square2(DbgFontPrimBk, x1, y1, x2, y1, x1, y2, x2, y2, 0x00000060);
}

void debug_standing_box(const f32 pos[4], const f32 size[4], u32 color) {
  static const s32 kRot[4] = {};
  const f32 centre[4] = {pos[0], pos[1] - size[1] * 0.5f, pos[2], 1.0f};
  MakeLineCube(centre, kRot, size, color);
}

void debug_menu_reset() {
  GameDebugMenu = 0;
  DebugMenuFuncP = nullptr;
  std::fill(std::begin(DebugMenuFuncTmp), std::end(DebugMenuFuncTmp), nullptr);
  DebugMenuFuncTmpC = 0;
  std::fill(std::begin(menu_list_rect), std::end(menu_list_rect), 0);
  pad_trg = pad_rpt = pad_on = 0;
  z_wait = 0;
  debug_speed_index = 0;
  debug_menu_pages_reset();
}

void GameDebugCtrl() {
  const bool was_open = GameDebugMenu != 0;
  pad_trg = CnData[0].trg;
  pad_rpt = CnData[0].rpt;
  pad_on = CnData[0].cnt;
  if ((GameFlag & GAME_FLAG_BATTLE_SCENE) && (pad_trg & PAD_BUTTON_START)) flag_bit_set(DSW_BATTLE_START);
  if (!MainFuncInitFlag) {
    if (was_open) take_game_pad();
    GameDebugMenu = 0;
    flag_bit_clr(DSW_MENU_OPEN);
    return;
  }
  if (z_wait > 0) --z_wait;
  if (!(GameFlag & GAME_FLAG_DEV_LOCK) && (pad_trg & PAD_TRIGGER_Z) && z_wait == 0) {
    GameDebugMenu = !GameDebugMenu;
    z_wait = 2;
  }
  DebugMenuFunc(0);
  if (was_open || GameDebugMenu) take_game_pad();
}

void DebugMenuFunc(s32 mode) {
  // A closed menu gives the pad back whichever handler was current (the
  // parameter menu and the message screen never reach the main one).
  if (mode == 0 && !GameDebugMenu) flag_bit_clr(DSW_MENU_OPEN);
  if (err_print_chk && !GameDebugMenu) {
    message_screen(mode);
    return;
  }
  (DebugMenuFuncP ? DebugMenuFuncP : _DebugMenuFunc)(mode);
}

s32 menu_list_step(char* const* labels, s32 cursor, s32 count, s32 x, s32 y, s32 dim, bool held, s32 mode) {
  if (held && mode == 0) return cursor;
  return menu_list_calc(labels, cursor, count, x, y, dim, mode);
}

s32 menu_list_calc(char* const* labels, s32 cursor, s32 count, s32 x, s32 y, s32 dim, s32 mode) {
  if (count <= 0 || !labels) return 0;
  if (mode == 0) {
    if (pad_rpt & PAD_BUTTON_UP) cursor = cursor > 0 ? cursor - 1 : count - 1;
    if (pad_rpt & PAD_BUTTON_DOWN) cursor = cursor < count - 1 ? cursor + 1 : 0;
    return cursor;
  }
  const s32 first = cursor > 16 ? 16 * (cursor / 16) : 0;
  const bool blink = FrameCtrlCount % 60 < 30;
  s32 line = 0, right = x;
  for (s32 i = first; i < count; ++i) {
    if (dim && i != cursor) continue;
    if (!labels[i]) continue;
    char text[kMenuLabelBytes];
    std::snprintf(text, sizeof text, "%s", labels[i]);
    if (i == cursor && blink && text[0]) text[0] = '>';
    const s32 lx = dim ? x + 12 : x, ly = y + 23 * (dim ? 0 : line);
    debug_puts(text, lx, ly, 14, 22, dim ? kDimColour : i == cursor ? kCursorColour : kWhite);
    right = std::max(right, lx + 14 * s32(std::strlen(text)));
    ++line;
  }
  const s32 bottom = y + 23 * std::max(line, 1);
  if (menu_list_rect[2] <= menu_list_rect[0]) {
    menu_list_rect[0] = x, menu_list_rect[1] = y, menu_list_rect[2] = right, menu_list_rect[3] = bottom;
  } else {
    menu_list_rect[0] = std::min(menu_list_rect[0], x), menu_list_rect[1] = std::min(menu_list_rect[1], y);
    menu_list_rect[2] = std::max(menu_list_rect[2], right), menu_list_rect[3] = std::max(menu_list_rect[3], bottom);
  }
  debug_box(x - 5, y - 8, right + 5, bottom + 8);
  return cursor;
}
