// Scene module for the text tests ("tstext"): every frame it shows message
// 999302 in font slot 0, a Shift-JIS line in slot 2 and, from its second
// frame, a debug select menu. It traces what it put on screen.
#include "engine/vq_alloc.h"
#include "engine/vq_dbg.h"
#include "engine/vq_font.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/p_param.h"
#include "base/trace.h"

namespace {
u8 g_bits[1] = {0x1};
s16 g_level = 3;
f32 g_speed = 1.0f;
// Indexed by g_level, so the "level" row's range of 0 to 3 must match these four names; the
// starting value 3 picks "three".
const char* const kLevelNames[] = {"zero", "one", "two", "three"};

// The rows point at the variables above, which therefore have static storage; the count of 4
// passed to dbg_select_create must follow this table's length.
_DBG_ITEM g_items[] = {
    {.type = DBG_ITEM_LABEL, .str = const_cast<char*>("text test"), .data = nullptr, .action = {}, .val_min = 0,
     .val_max = 0},
    {.type = DBG_ITEM_BIT, .str = const_cast<char*>("shadow"), .data = g_bits, .action = {}, .val_min = 0,
     .val_max = 0},
    {.type = DBG_ITEM_S16_LOOP, .str = const_cast<char*>("level"), .data = &g_level,
     .action = {.names = kLevelNames}, .val_min = 0, .val_max = 3},
    {.type = DBG_ITEM_FLOAT, .str = const_cast<char*>("speed"), .data = &g_speed, .action = {.step = 250},
     .val_min = 0, .val_max = 4},
};

void show(const TEXT_SHEET_TAG* page) {
  s32 prev = font_select(0);
  for (int k = 0; k < kTextLines; ++k)
    if (const TEXT_LINE* line = page->txt[k]) font_puts(34, 200 + 30 * k, 0, 0xFFFFFFFF, line->str);
  font_select(2);
  font_puts_sjis(40, 120, 0, 0xFFFF00FF, "シフトＪＩＳの行　slot 2");
  // Puts back the slot that was selected on entry, so the two switches here do not leak into other
  // text.
  font_select(prev);
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  TEXT_SHEET_TAG* page = find_TEXT_SHEET(999302);
  int lines = 0;
  for (int k = 0; k < kTextLines; ++k) lines += page->txt[k] != nullptr;
  gh_trace("scene tstext shows 999302 in %d lines", lines);
  for (int frame = 1;; ++frame) {
    show(page);
    // True on one pass only, so a single menu is created while the text is put again every frame.
    if (frame == 2) {
      dbg_select_create(380, 60, g_items, 4, nullptr, 1);
      gh_trace("scene tstext menu open %d", dbg_menu_num());
    }
    TsWait(1);
  }
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
