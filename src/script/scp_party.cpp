// The party's line-up in GameEnv, pooling of goods when the party splits,
// the follower chain among the field objects and the leader's trail.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "script/scp_state.h"
#include "script/scp_state_impl.h"
#include "ui/ruv_data.h"

namespace {
constexpr s32 kSlots = 3, kPetSlot = 3;
constexpr s32 kMoneyMax = 999999999, kCouponMax = 99999;
constexpr u32 kFlagPetHidden = 23, kFlagPortraitCity = 45, kFlagPortraitSet = 30;
constexpr s32 kTrailGap = 15;
constexpr s32 kChara3 = 3;

bool is_key_item(s32 id) {
  return std::find(std::begin(kScpKeyItems), std::end(kScpKeyItems), id) != std::end(kScpKeyItems);
}

// a + b held to 0..max, summed in 64 bits.
s32 pooled(s32 a, s32 b, s32 max) { return s32(std::clamp<s64>(s64(a) + b, 0, max)); }

// Leaves o's own links stale, so link_after must follow. The list is a ring, hence no null checks.
void unlink(_OBJECT* o) {
  o->prev->next = o->next;
  o->next->prev = o->prev;
}
// Links o between a and a->next.
void link_after(_OBJECT* a, _OBJECT* o) {
  o->prev = a;
  o->next = a->next;
  a->next->prev = o;
  a->next = o;
}

// Exact match against a field that may lack an end. The end of s is compared too, so "city2" does
// not match "city", and an s that would fill the whole field is refused.
bool bounded_eq(const char* field, size_t n, const char* s) { return std::strncmp(field, s, n) == 0 && std::strlen(s) < n; }
}  // namespace

void scp_party_item(s32 mode) {
  s8* item = GameEnv.item;
  s8* item2 = GameEnv.item2;
  switch (mode) {
    case SCP_BAG_SWAP:
      std::swap_ranges(item, item + 256, item2);
      break;
    case SCP_BAG_SAVE: std::memcpy(item2, item, 256); break;
    case SCP_BAG_RESTORE: std::memcpy(item, item2, 256); break;
    case SCP_BAG_MERGE:
      // Summed as s32 before the clamp, so s8 cannot overflow: 80 and 60 give 99.
      for (s32 i = 0; i < 256; ++i) item[i] = s8(std::clamp(s32(item[i]) + item2[i], 0, 99));
      // A stash leaves the key items in both bags, so the sum can show two of one; it is cut back
      // to a single copy.
      for (s32 id : kScpKeyItems)
        if (item[id] > 0) item[id] = 1;
      break;
    case SCP_BAG_CLEAR: std::memset(item, 0, 256); break;
    case SCP_BAG_KEYS_ONLY:
      for (s32 i = 0; i < 256; ++i)
        if (!is_key_item(i)) item[i] = 0;
      break;
    default: break;
  }
}

void scp_party_set_new(s32 id, s32 mode) {
  _GAME_ENV& e = GameEnv;
  switch (mode) {
    case SCP_POOL_STASH:
    case SCP_POOL_COPY:
      e.money2 = e.money;
      e.bank2 = e.bank;
      e.coupon2 = e.coupon;
      // Must come before SCP_BAG_KEYS_ONLY strips the bag, or the stash would lose the ordinary
      // goods.
      scp_party_item(SCP_BAG_SAVE);
      e.movepack_flag2 = e.movepack_flag;
      if (mode == SCP_POOL_STASH) {
        e.money = e.bank = e.coupon = 0;
        scp_party_item(SCP_BAG_KEYS_ONLY);
        e.movepack_flag = 0;
      }
      break;
    case SCP_POOL_REJOIN:
      e.money = pooled(e.money, e.money2, kMoneyMax);
      e.bank = pooled(e.bank, e.bank2, kMoneyMax);
      e.coupon = pooled(e.coupon, e.coupon2, kCouponMax);
      scp_party_item(SCP_BAG_MERGE);
      break;
    default: break;
  }
  // The line-up becomes id alone whatever the mode, even one that pools nothing. party_change_end
  // comes last so that it finds the finished line-up.
  e.party_id[0] = id;
  e.party_id[1] = e.party_id[2] = e.party_id[3] = 0;
  party_change_end();
}

// Mode 1 fills the pet slot, replacing its holder, and answers 0 even on success. Otherwise 1
// means id took the first free of the three slots, and 0 that they were full and nothing changed.
s32 scp_party_set_add(s32 id, s32 mode) {
  if (mode == 1) {
    if (id == -1) {
      const s32 kind = flag_int(kScpPetFlag);
      if (kind <= 0) return 0;
      // Kinds 1 to 8 pick entries 0 to 7, so kind 3 reads entry 2; a larger kind falls back to
      // entry 0.
      id = kScpPetChara[kind <= 8 ? kind - 1 : 0];
    }
    GameEnv.party_id[kPetSlot] = id;
    party_change_end();
    return 0;
  }
  for (s32 i = 0; i < kSlots; ++i) {
    if (GameEnv.party_id[i] != 0) continue;
    GameEnv.party_id[i] = id;
    party_change_end();
    return 1;
  }
  return 0;
}

void scp_party_set_del(s32 id, s32 mode) {
  s32* p = GameEnv.party_id;
  if (mode == 1) {
    p[kPetSlot] = 0;
    party_change_end();
    return;
  }
  for (s32 i = 0; i < kSlots; ++i) {
    if (p[i] != id) continue;
    // Closes the gap so the members stay packed at the front: removing 3 from {1, 3, 5} leaves {1,
    // 5, 0}. The pet slot is not shifted.
    for (s32 k = i; k + 1 < kSlots; ++k) p[k] = p[k + 1];
    p[kSlots - 1] = 0;
    party_change_end();
    return;
  }
}

s32 scp_get_party_num(s32 mode) {
  s32 n = 0;
  for (s32 i = 0; i < 4; ++i) n += GameEnv.party_id[i] != 0;
  // With no pet there is nothing to leave out, so the modes agree from here on.
  if (GameEnv.party_id[kPetSlot] == 0) return n;
  if (mode == 1) return n - 1;
  if (mode == 2) {
    const auto* row = scp_state_map_row();
    // Mode 2 drops the pet when flag 23 is set or the map's bit is 0; without a map row the flag
    // alone decides.
    if (flag_bit(kFlagPetHidden) || (row && param_bits_get(row, MAPFLAG_BITS[5]) == 0)) return n - 1;
  }
  return n;
}

s32 scp_get_party_pet() { return GameEnv.party_id[kPetSlot]; }

const char* scp_get_party_name(s32 slot) {
  static char name[33];
  if (slot < 0 || slot > kPetSlot) return kScpError;
  const s32 id = GameEnv.party_id[slot];
  const _PC_PARAM_WORK* pc = id != 0 ? pc_param_rec(id) : nullptr;
  if (!pc || !pc->chara_tag) return kScpError;
  std::memcpy(name, pc->chara_tag->name, 32);
  name[32] = 0;
  return name;
}

// Followers lie from Player1 towards prev. The walk stops at the first object that is not a
// member, and obj goes between that one and the last follower. An obj already in the chain is
// moved to its end.
s32 scp_party_move_insert(_OBJECT* obj) {
  if (!obj || !Player1 || obj == Player1) return 0;
  _OBJECT* end = Player1;
  while (end->stat & OBJ_STAT_PARTY) {
    end = end->prev;
    if (end == Player1) break;  // every object of the ring is a member
  }
  if (end != obj) {  // the object just behind the last follower stays where it is
    // Without the test above, obj would be linked to itself and fall out of the ring.
    unlink(obj);
    link_after(end, obj);
  }
  obj->stat = (obj->stat | OBJ_STAT_PARTY | OBJ_STAT_FLOOR) & ~(OBJ_STAT_SOLID | OBJ_STAT_WALL);
  return 0;
}

s32 scp_party_move_delete(_OBJECT* obj) {
  if (!obj || !Player1 || obj == Player1) return 0;
  unlink(obj);
  // Player1->next is read after the unlink, because obj may itself have been that neighbour. The
  // new place is on the next side of Player1, away from the head of the follower chain.
  link_after(Player1->next, obj);
  obj->stat = (obj->stat | OBJ_STAT_WALL | OBJ_STAT_FLOOR | OBJ_STAT_SOLID) & ~OBJ_STAT_PARTY;
  return 0;
}

// Rebuilds the trail as straight lines from the leader through each follower, with points a tenth
// of the leader's speed apart: at speed 5 a gap of 10 gives 20 points.
void scp_party_move_reset() {
  if (!Player1 || !Player1->scp_work) return;
  auto* trail = static_cast<_OBJ_TRAIL*>(Player1->scp_work);
  s32 n = 0;
  const f32 step_len = Player1->speed / 10.0f;
  for (_OBJECT* m = Player1; n < OBJ_TRAIL_MAX && m->prev != Player1 && (m->prev->stat & OBJ_STAT_PARTY);
       m = m->prev) {
    const _OBJECT* p = m->prev;
    const f32 dx = p->pos[0] - m->pos[0], dz = p->pos[2] - m->pos[2];
    const s32 steps = f2i_sat(std::sqrt(dx * dx + dz * dz) / step_len);
    const s32 turn = scp_state_turn(m->rot[1], p->rot[1]);
    // When two members stand on the same spot steps is 0; the loop is skipped and nothing is
    // divided by it.
    for (s32 i = 0; i < steps && n < OBJ_TRAIL_MAX; ++i, ++n) {
      // Stops one step short of p, whose own position opens the next stretch, so no point is
      // doubled.
      const f32 t = f32(i) / f32(steps);
      f32* pt = trail->tmp_pos[n];
      for (s32 k = 0; k < 3; ++k) pt[k] = m->pos[k] + (p->pos[k] - m->pos[k]) * t;
      // The fourth value carries the facing, which reaches p's at the last step. It is not
      // wrapped: from 65000 with a turn of 636 it ends at 65636.
      pt[3] = f32(m->rot[1]) + f32(turn) * f32(i + 1) / f32(steps);
      std::memcpy(GameEnv.move_pos[n], pt, sizeof GameEnv.move_pos[n]);
    }
  }
  trail->tmp_pos_max = GameEnv.move_pos_max = n;
}

s32 scp_get_new_party_pos(f32 pos[4]) {
  const s32 k = scp_get_party_num(0);
  const _OBJ_TRAIL* trail = Player1 ? static_cast<const _OBJ_TRAIL*>(Player1->scp_work) : nullptr;
  const s32 max = trail ? std::clamp(trail->tmp_pos_max, 0, OBJ_TRAIL_MAX) : 0;
  // Members stand 15 points apart, so a party of two, pet included, puts the newcomer at point 30.
  // A shorter trail gives its last point, an empty one the leader's position, and the answer is
  // then 0.
  if (kTrailGap * k < max) {
    std::memcpy(pos, trail->tmp_pos[kTrailGap * k], 4 * sizeof(f32));
    return 1;
  }
  if (max > 0) std::memcpy(pos, trail->tmp_pos[max - 1], 4 * sizeof(f32));
  else if (Player1) std::memcpy(pos, Player1->pos, 4 * sizeof(f32));
  else std::fill(pos, pos + 4, 0.0f);
  return 0;
}

s32 scp_poreena_change() {
  // Answers -1 and changes nothing unless character 3 is in one of the first three slots.
  if (std::find(GameEnv.party_id, GameEnv.party_id + kSlots, kChara3) == GameEnv.party_id + kSlots) return -1;
  const MAPFLAG_PARAM_SHEET_TAG* row = nullptr;
  // With flag 45 clear the row stays null, so the map counts as no city and portrait 2 is wanted.
  if (flag_bit(kFlagPortraitCity)) row = find2_MAPFLAG_PARAM_SHEET(scp_fld_name_get());
  const bool city = row && (bounded_eq(row->type2, sizeof row->type2, "city") ||
                            bounded_eq(row->type3, sizeof row->type3, "f05") ||
                            bounded_eq(row->type3, sizeof row->type3, "f07"));
  s32& photo = GameEnv.ruv_photo_no[kChara3 - 1];
  const s32 want = city ? 0 : 2;
  if (city) flag_bit_set(kFlagPortraitSet);
  else flag_bit_clr(kFlagPortraitSet);
  // The photo data is loaded again only when the number changes, so repeated calls on one map are
  // cheap.
  if (photo != want) {
    photo = want;
    ruv_photo_data_init(0);
  }
  return city ? 1 : 0;
}
