// The developer parameter menu: the party's editors and the encounter
// browser. Each editor works in two steps: A starts editing, left and
// right (repeat) change the value under the cursor, A or B ends editing;
// B outside editing goes back.
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/game_env.h"
#include "sdk/pad.h"

namespace {
enum : s32 { kX = 8, kY = 20, kSubX = 8 + 12 * 16 };

DebugMenuList top_list, party_list;

char* const* labels_of(const char* const* text) { return const_cast<char* const*>(text); }

const char* const kTopLabels[] = {" Party", " Encounter"};
const char* const kPartyLabels[] = {" HP/FP 回復", " お金など", " アイテム", " パーティ入れ替え", " パーティレベル",
                                    " ともだち"};
using Editor = bool (*)(s32 mode);
// The party cursor indexes labels and editors alike. A new editor needs a place in both tables and
// a larger count in the menu_list_step call.
const Editor kPartyEditors[] = {debug_edit_recover, debug_edit_money, debug_edit_items,
                                debug_edit_party,   debug_edit_level, debug_edit_friends};
}  // namespace

s32 debug_editing;

// The sum is taken in 64 bits so it can't overflow. A step past an end lands on the other end
// without carrying the rest: 95 + 10 with max 99 gives 0, not 5.
s32 debug_wrap_step(s32 v, s32 step, s32 max) {
  const s64 n = s64(v) + step;
  return n < 0 ? max : n > max ? 0 : s32(n);
}

bool debug_edit_keys(s32 mode) {
  if (mode != 0) return true;
  // The branch follows the state before this press, so the A that starts editing can't also end
  // it. B while editing only ends the edit; it takes another B to answer false and close the
  // editor.
  if (debug_editing) {
    if (pad_trg & (PAD_BUTTON_A | PAD_BUTTON_B)) debug_editing = 0;
    return true;
  }
  if (pad_trg & PAD_BUTTON_A) debug_editing = 1;
  return !(pad_trg & PAD_BUTTON_B);
}

s32 debug_edit_dir() {
  if (!debug_editing) return 0;
  // Left and right held together cancel out to 0.
  return (pad_rpt & PAD_BUTTON_RIGHT ? 1 : 0) - (pad_rpt & PAD_BUTTON_LEFT ? 1 : 0);
}

// Nested lists, outermost first: each level draws or steers its own list and goes deeper only if
// it was already entered when the call began. One press therefore acts on one level.
void _DebugMenuFunc2(s32 mode) {
  if (!GameDebugMenu) return;
  const s32 top_dim = top_list.entered;
  const s32 top = menu_list_step(labels_of(kTopLabels), top_list.cursor, 2, kX, kY, top_dim, top_dim, mode);
  if (!top_dim) {
    if (mode != 0) return;
    top_list.cursor = top;
    if (pad_trg & PAD_BUTTON_A) top_list.entered = 1;
    else if (pad_trg & PAD_BUTTON_B)
      DebugMenuFuncP = DebugMenuFuncTmpC > 0 ? DebugMenuFuncTmp[--DebugMenuFuncTmpC] : nullptr;
    return;
  }
  if (top_list.cursor == 1) {
    if (!debug_edit_encounter(mode)) top_list.entered = 0;
    return;
  }
  const s32 party_dim = party_list.entered;
  const s32 p =
      menu_list_step(labels_of(kPartyLabels), party_list.cursor, 6, kSubX, kY, party_dim, party_dim, mode);
  if (!party_dim) {
    if (mode != 0) return;
    party_list.cursor = p;
    if (pad_trg & PAD_BUTTON_A) party_list.entered = 1;
    else if (pad_trg & PAD_BUTTON_B) top_list.entered = 0;
    return;
  }
  if (!kPartyEditors[party_list.cursor](mode)) party_list.entered = 0;
}

void debug_param_pages_reset() {
  top_list = party_list = DebugMenuList{};
  // The editing flag is shared by the editors, so it is cleared along with the lists.
  debug_editing = 0;
  debug_edit_pages_reset();
  debug_friend_page_reset();
}
