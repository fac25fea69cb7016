// The developer parameter menu: the party's editors and the encounter
// browser. Each editor works in two steps: A starts editing, left and
// right (repeat) change the value under the cursor, A or B ends editing;
// B outside editing goes back.
#include <cstdio>
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/game_env.h"
#include "sdk/pad.h"

namespace {
enum : s32 { kX = 8, kY = 20, kSubX = 8 + 12 * 16, kEditX = 8 + 12 * 36 };

DebugMenuList top_list, party_list, money_list;
s32 editing;

char* const* labels_of(const char* const* text) { return const_cast<char* const*>(text); }

// A value stepped by step and wrapped: below 0 to max, above max to 0.
s32 wrap_step(s32 v, s32 step, s32 max) {
  const s64 n = s64(v) + step;
  return n < 0 ? max : n > max ? 0 : s32(n);
}

// The editing step shared by the editors: 1 while the editor stays open.
bool edit_keys(s32 mode) {
  if (mode != 0) return true;
  if (editing) {
    if (pad_trg & (PAD_BUTTON_A | PAD_BUTTON_B)) editing = 0;
    return true;
  }
  if (pad_trg & PAD_BUTTON_A) editing = 1;
  return !(pad_trg & PAD_BUTTON_B);
}

s32 edit_dir() {
  if (!editing) return 0;
  return (pad_rpt & PAD_BUTTON_RIGHT ? 1 : 0) - (pad_rpt & PAD_BUTTON_LEFT ? 1 : 0);
}

bool money_editor(s32 mode) {
  static constexpr s32 kStep[3] = {1000, 10000, 100};
  static constexpr s32 kMax[3] = {999999999, 999999999, 99999};
  s32* value[3] = {&GameEnv.money, &GameEnv.bank, &GameEnv.coupon};
  char text[3][kMenuLabelBytes];
  std::snprintf(text[0], sizeof text[0], " 　　　　所持金[%06d]", GameEnv.money);
  std::snprintf(text[1], sizeof text[1], " 　　　　　預金[%07d]", GameEnv.bank);
  std::snprintf(text[2], sizeof text[2], " 買い物ポイント[%04d]", GameEnv.coupon);
  char* labels[3] = {text[0], text[1], text[2]};
  const s32 cur = menu_list_calc(labels, money_list.cursor, 3, kEditX, kY, 0, editing ? 1 : mode);
  if (mode != 0) return true;
  if (!editing) money_list.cursor = cur;
  if (const s32 d = edit_dir()) {
    const s32 i = money_list.cursor;
    *value[i] = wrap_step(*value[i], d * kStep[i], kMax[i]);
  }
  return edit_keys(mode);
}

const char* const kTopLabels[] = {" Party", " Encounter"};
const char* const kPartyLabels[] = {" HP/FP 回復", " お金など", " アイテム", " パーティ入れ替え", " パーティレベル",
                                    " ともだち"};
}  // namespace

s32 debug_money_wrap(s32 v, s32 step, s32 max) { return wrap_step(v, step, max); }

void _DebugMenuFunc2(s32 mode) {
  if (!GameDebugMenu) return;
  const s32 top_dim = top_list.entered;
  const s32 top = menu_list_calc(labels_of(kTopLabels), top_list.cursor, 2, kX, kY, top_dim, top_dim ? 1 : mode);
  if (!top_dim) {
    if (mode != 0) return;
    top_list.cursor = top;
    if ((pad_trg & PAD_BUTTON_A) && top_list.cursor == 0) top_list.entered = 1;
    else if (pad_trg & PAD_BUTTON_B)
      DebugMenuFuncP = DebugMenuFuncTmpC > 0 ? DebugMenuFuncTmp[--DebugMenuFuncTmpC] : nullptr;
    return;
  }
  const s32 party_dim = party_list.entered;
  const s32 p = menu_list_calc(labels_of(kPartyLabels), party_list.cursor, 6, kSubX, kY, party_dim,
                               party_dim ? 1 : mode);
  if (!party_dim) {
    if (mode != 0) return;
    party_list.cursor = p;
    if ((pad_trg & PAD_BUTTON_A) && party_list.cursor == 1) party_list.entered = 1;
    else if (pad_trg & PAD_BUTTON_B) top_list.entered = 0;
    return;
  }
  if (!money_editor(mode)) party_list.entered = 0;
}

void debug_param_pages_reset() { top_list = party_list = money_list = DebugMenuList{}, editing = 0; }
