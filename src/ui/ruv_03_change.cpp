// Pages 03 and 03B: the change of a slot's item (see ruv_03.h). Every
// item stays counted: what the bag cannot take back stays carried, and a
// change that would then need a record the member does not have is refused
// before anything is asked.
#include <algorithm>
#include "base/trace.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "ui/ruv_03.h"
#include "ui/ruv_list.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kBagMax = 99, kCarried = 18;
constexpr s32 kMsgAsk = 720073, kMsgYes = 720074, kMsgNo = 720075, kMsgHandsFull = 720059;

s32 bag(s32 id) { return ruv_03_bag(id); }
s32 carried_count(const _PC_EQUIP& eq) {
  s32 n = 0;
  for (const auto& e : eq.btl_item) n += e[0] != 0;
  return n;
}
// The carried record of id with the equipped bit (want_marked) or without.
s32 find_record(const _PC_EQUIP& eq, s32 id, bool want_marked, s32 from = 0, s32 step = 1) {
  for (s32 k = from; k >= 0 && k < kCarried; k += step)
    if (eq.btl_item[k][0] == id && bool(eq.btl_item[k][1] & ITEM_ENTRY_ATTACHED) == want_marked) return k;
  return -1;
}
const char* item_name(s32 id, char (&buf)[32]) {
  buf[0] = 0;
  if (const ITEM_PARAM_SHEET_TAG* r = id > 0 ? find_ITEM_PARAM_SHEET(id) : nullptr) ruv_sheet_text(buf, r->name);
  return buf;
}
// The first unequipped carried record of x marked, the slot holding x; an
// empty slot when there is none.
void equip(_PC_EQUIP& eq, u8* slot, s32 x) {
  const s32 k = find_record(eq, x, false);
  if (k >= 0) eq.btl_item[k][1] = u8(eq.btl_item[k][1] | ITEM_ENTRY_ATTACHED);
  slot[0] = u8(k >= 0 ? x : 0);
}
// The yes/no question about taking x from the bag.
bool ask(s32 x) {
  char n[32];
  scp_message_val_str_set(5, item_name(x, n));
  scp_message(kMsgAsk);
  const bool yes = scp_message_YN() == 1;
  scp_message(yes ? kMsgYes : kMsgNo);
  scp_message_close();
  gh_trace("menu page 03 ask %d %s", x, yes ? "yes" : "no");
  return yes;
}
// With all 18 records used: the last unequipped one the bag can take.
s32 returnable(const _PC_EQUIP& eq) {
  for (s32 k = kCarried - 1; k >= 0; --k) {
    const s32 id = eq.btl_item[k][0];
    if (id && !(eq.btl_item[k][1] & ITEM_ENTRY_ATTACHED) && bag(id) < kBagMax) return k;
  }
  return -1;
}
}  // namespace

bool ruv_03_change(RUV_03_WORK* p, s32 e) {
  _PC_PARAM_WORK* pc = ruv_03_record(p);
  if (!pc || e < 0 || e >= p->count) return true;
  _PC_EQUIP& eq = pc->save->equip;
  u8* slot = ruv_03_slot(eq, p->slot);
  const s32 E = slot[0], X = p->item_type[e];
  const bool from_bag = X && p->item_self[e] == RUV_03_BAG && !p->battle;
  const s32 id = p->id;
  if (E) {
    const s32 k = find_record(eq, E, true);
    if (k < 0) return true;  // no marked record: the slot cannot change
    if (from_bag) {
      // E goes back to the bag unless it holds 99; X then needs a free record.
      const bool e_to_bag = bag(E) < kBagMax;
      if (!e_to_bag && carried_count(eq) >= kCarried) return false;
      if (!ask(X)) return true;
      eq.btl_item[k][1] = u8(eq.btl_item[k][1] & ~ITEM_ENTRY_ATTACHED);
      map_item_add(X, -1);
      if (e_to_bag) {
        map_chara_item_sub(id, k, 0);
        map_item_add(E, 1);
      }
      map_chara_item_add(id, X, 0);
    } else if (X) {
      eq.btl_item[k][1] = u8(eq.btl_item[k][1] & ~ITEM_ENTRY_ATTACHED);
    } else {
      eq.btl_item[k][1] = u8(eq.btl_item[k][1] & ~ITEM_ENTRY_ATTACHED);
      if (!p->battle && bag(E) < kBagMax) {
        map_item_add(E, 1);
        map_chara_item_sub(id, k, 0);
      }
      slot[0] = 0;
      return true;
    }
    equip(eq, slot, X);
    return true;
  }
  if (!from_bag) {
    if (X) equip(eq, slot, X);  // a carried item into the empty slot
    return true;
  }
  const bool full = carried_count(eq) >= kCarried;
  const s32 back = full ? returnable(eq) : -1;
  if (full && back < 0) return false;
  if (!ask(X)) return true;
  if (!full) {
    if (map_chara_item_add(id, X, 0) == 0) map_item_add(X, -1);
  } else {
    char n[32];
    const s32 r = eq.btl_item[back][0];
    map_item_add(r, 1);
    map_chara_item_sub(id, back, 0);
    map_item_add(X, -1);
    map_chara_item_add(id, X, 0);
    char who[33];
    who[0] = 0;
    if (pc->chara_tag) ruv_sheet_text(who, pc->chara_tag->name);
    scp_message_val_str_set(23, who);
    scp_message_val_str_set(5, item_name(r, n));
    scp_message(kMsgHandsFull);
    scp_message_close();
  }
  equip(eq, slot, X);
  return true;
}
