// Target lists by target type: of an enemy-side actor over the party, of a
// party-side force or item around its chosen target, of the force an aura
// releases; the current action's target type and the nearest other enemy.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_entry.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_target.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"

namespace {
// Fills a target work with the combatants an action reaches, chosen by a numeric type, for an
// enemy-side actor, a party-side user with a chosen target, or an aura's release. battle_pc_enum
// and battle_ene_enum leave their results in the shared arrays pc_stat_enum and btl_obj_enum, and
// the helpers copy from those, so the matching enumeration has to run first. The main target is
// set only on the enemy-side path. A type can mean different things on the two sides: 13 is one
// random member for an enemy but a radius around a centre for the party.
constexpr s32 kItemAction = 101, kForceAction = 102;
constexpr f32 kRadius[3] = {20.0f, 40.0f, 60.0f};
const char kUnknownType[] = "未知の対象指定があります";

// (rand << 15 | rand) mod n, and rand mod n; n > 0.
s32 pick30(s32 n) { return btl_entry_impl::rand30() % n; }
s32 pick15(s32 n) { return game_rand() % n; }

void add(_BTL_TGT_WORK* w, _BTL_CHARA_STATE* b) {
  // A null entry and anything past BTL_TGT_MAX are dropped silently; duplicates are not looked
  // for.
  if (b && w->tgt_c < BTL_TGT_MAX) w->tgt[w->tgt_c++] = b;
}
// One target, which is also the main one.
void only(_BTL_TGT_WORK* w, _BTL_CHARA_STATE* b) {
  add(w, b);
  // Expects a freshly cleared list, where the count is 1 for a real b and 0 for null.
  w->main_tgt = w->tgt_c ? b : nullptr;
}
// The main target drawn among those listed (nothing listed: none).
void main_of_list(_BTL_TGT_WORK* w) { w->main_tgt = w->tgt_c ? w->tgt[pick15(w->tgt_c)] : nullptr; }

void party_listed(_BTL_TGT_WORK* w) {
  for (s32 i = 0; i < pc_stat_enum_c; ++i) add(w, pc_stat_enum[i]);
}
void party(_BTL_TGT_WORK* w) {
  // The party-side functions enumerate only enemies beforehand, so the members are gathered here.
  // battle_target_enum has already done this and calls party_listed directly.
  battle_pc_enum(0);
  party_listed(w);
}
void enemies(_BTL_TGT_WORK* w) {
  for (s32 i = 0; i < btl_obj_enum_c; ++i) add(w, btl_obj_enum[i]->bw);
}
// An empty list gives null without drawing a random number, which also avoids a remainder by zero.
_BTL_CHARA_STATE* random_member() { return pc_stat_enum_c ? pc_stat_enum[pick30(pc_stat_enum_c)] : nullptr; }
_BTL_CHARA_STATE* random_enemy() { return btl_obj_enum_c ? btl_obj_enum[pick30(btl_obj_enum_c)]->bw : nullptr; }

s32 chara_of(const _BTL_CHARA_STATE* b) { return pc_param_id(static_cast<const _PC_PARAM_WORK*>(b->param)); }

s32 finish(_BTL_TGT_WORK* w, const char* who, s32 type) {
  gh_trace("target enum %s type %d count %d", who, type, w->tgt_c);
  return w->tgt_c;
}

bool unknown(s32 type) {
  if (type >= 0 && type <= BTL_TGT_TYPE_MAX) return false;
  gh_dev_line("%s (%d)", kUnknownType, type);
  return true;
}

void unsupported(s32 type) {
  // Indexed by type with entries for 0 to 19. unknown() has turned away everything outside 0 to 20
  // and party_side accepts 20, so only 5 to 9 and 19 arrive here.
  static const char* const kWhat[] = {"", "", "", "", "", "everyone but the user", "character 1", "character 2",
                                      "character 3", "enemy or ally", "", "", "", "", "", "", "", "", "", "one target"};
  gh_dev_line("target type %d (%s) is not supported on the party side", type, kWhat[type]);
  gh_dev_line("a bonbon part reached it: please report this case to the programmers");
}

// The enemies of E around the centre m for the types that pick by place
// or kind; false for any other type.
bool around(_BTL_TGT_WORK* w, s32 type, const _BATTLE_OBJECT* m) {
  auto each = [&](auto keep) {
    for (s32 i = 0; i < btl_obj_enum_c; ++i)
      if (keep(btl_obj_enum[i])) add(w, btl_obj_enum[i]->bw);
  };
  switch (type) {
    case 11: each([m](const _BATTLE_OBJECT* o) { return o->y == m->y; }); return true;
    case 12: each([m](const _BATTLE_OBJECT* o) { return o->model_id == m->model_id; }); return true;
    case 13: case 14: case 15: {
      // Types 13, 14 and 15 reach 20, 40 and 60 units in three dimensions; 16 to 18 use the same
      // radii but ignore height. The limit itself counts as inside, and the centre, at distance 0,
      // is included if it was enumerated.
      const f32 r = kRadius[type - 13];
      each([m, r](const _BATTLE_OBJECT* o) { return CalcDistance(o->tgt_pos, m->tgt_pos) <= r; });
      return true;
    }
    case 16: case 17: case 18: {
      const f32 r = kRadius[type - 16];
      each([m, r](const _BATTLE_OBJECT* o) { return CalcDistanceXZ(o->tgt_pos, m->tgt_pos) <= r; });
      return true;
    }
    case 20: each([m](const _BATTLE_OBJECT* o) { return o->y == m->y && o->z == m->z; }); return true;
    default: return false;
  }
}
// Must name the same types as the switch in around(). party_side ignores that function's answer,
// so a type listed only here would give an empty list and no message.
bool by_place(s32 type) { return type == 11 || type == 12 || (type >= 13 && type <= 18) || type == 20; }

// The party-side types both party lists share; false for the others.
bool party_side(_BTL_TGT_WORK* w, _BTL_CHARA_STATE* user, s32 type, const _BATTLE_OBJECT* m) {
  if (type == 2) return enemies(w), true;
  if (type == 3) return party(w), true;
  if (by_place(type)) {
    // Without a centre the list stays empty, but the type still counts as handled and is not
    // reported as unsupported.
    if (m) around(w, type, m);
    return true;
  }
  if (type == 4) return add(w, user), true;
  return false;
}
}  // namespace

s32 action_target_type(const _BTL_CHARA_STATE* bw) {
  const auto* a = bw ? static_cast<const ENEMY_ACTION*>(bw->action_p) : nullptr;
  if (a && a->type == kItemAction && a->work)
    return static_cast<const ITEM_PARAM_SHEET_TAG*>(a->work.get())->target_type;
  if (a && a->type == kForceAction && a->work)
    return static_cast<const FORCE_PARAM_SHEET_TAG*>(a->work.get())->target_type;
  gh_dev_line("action_target_type: no item or force action (%d)", a ? a->type : -1);
  return 0;
}

s32 battle_target_enum(_BTL_TGT_WORK* w, _BTL_CHARA_STATE* actor, s32 type) {
  std::memset(w, 0, sizeof *w);
  w->bw = actor;
  if (!actor || !(actor->stat & btl_stat::ENEMY)) {
    gh_dev_line("battle_target_enum: the actor is not on the enemy side");
    return finish(w, "ene", type);
  }
  // A lock overrides the type altogether, even one that would name the actor or its allies. It is
  // set by type 0 in mode 1 and dropped here once the member is dead, after which the type applies
  // again.
  if (_BTL_CHARA_STATE* lock = actor->lock_pc) {
    if (!(lock->ctrl & btl_ctrl::DEAD)) {
      add(w, lock);
      return finish(w, "ene", type);
    }
    actor->lock_pc = nullptr;
  }
  if (unknown(type)) return finish(w, "ene", type);
  battle_pc_enum(0);
  battle_ene_enum(actor->obj, 0, type == 5 ? 1 : 0);
  switch (type) {
    case 0: {
      // Both results are dropped, but removing the draws would shift the random sequence for the
      // picks that follow.
      game_rand(), game_rand();
      const auto* e = static_cast<const _ENE_PARAM_WORK*>(actor->param);
      const s32 mode = e ? e->now.crossfire_attack : 0;
      _BTL_CHARA_STATE* t = nullptr;
      if (mode == 2) {
        // Lowest hp wins and a tie keeps the earlier member: 50, 30, 30 picks the second.
        for (s32 i = 0; i < pc_stat_enum_c; ++i)
          if (!t || pc_stat_enum[i]->hp < t->hp) t = pc_stat_enum[i];
      } else if (mode == 0 || mode == 1) {
        t = random_member();
        if (mode == 1 && t) actor->lock_pc = t;
      }
      only(w, t);
      break;
    }
    case 1: case 5: only(w, random_enemy()); break;
    // For an enemy these types, the tier, row and widest radius ones included, all mean the whole
    // listed party.
    case 2: case 10: case 11: case 12: case 20: case 15: case 18:
      party_listed(w);
      main_of_list(w);
      break;
    case 3:
      enemies(w);
      main_of_list(w);
      break;
    case 4: only(w, actor); break;
    case 6: case 7: case 8:
      // Types 6, 7 and 8 stand for member ids 1, 2 and 3; the list stays empty if that member is
      // not enumerated.
      for (s32 i = 0; i < pc_stat_enum_c; ++i)
        if (chara_of(pc_stat_enum[i]) == type - 5) add(w, pc_stat_enum[i]);
      main_of_list(w);
      break;
    case 9: only(w, float_rand() <= 0.5f ? random_member() : random_enemy()); break;
    case 13: case 16: case 19: only(w, random_member()); break;
    case 14: case 17: {
      if (pc_stat_enum_c == 0) break;
      const s32 r = pick30(pc_stat_enum_c);
      // A draw of 0 hits everyone, any other hits that member and member 0. With three members a
      // draw of 2 lists members 2 and 0; a lone member always draws 0.
      if (r == 0) {
        party_listed(w);
      } else {
        add(w, pc_stat_enum[r]);
        add(w, pc_stat_enum[0]);
      }
      main_of_list(w);
      break;
    }
    default: break;
  }
  return finish(w, "ene", type);
}

s32 pc_battle_target_enum_pc(_BTL_TGT_WORK* w, _BTL_CHARA_STATE* user, s32 type, _BTL_CHARA_STATE* tgt) {
  std::memset(w, 0, sizeof *w);
  w->bw = user;
  if (!tgt || !user) return 0;
  if (user->stat & btl_stat::ENEMY) {
    gh_dev_line("pc_battle_target_enum_pc: the user is on the enemy side");
    return finish(w, "pc", type);
  }
  if (unknown(type)) return finish(w, "pc", type);
  battle_ene_enum(user->obj, 0, 0);
  // The chosen target is taken as given for these types, whichever side it is on.
  if (type == 0 || type == 1 || type == 10) add(w, tgt);
  else if (!party_side(w, user, type, tgt->obj)) unsupported(type);
  return finish(w, "pc", type);
}

s32 pc_battle_target_enum_aura(_BTL_TGT_WORK* w, _BTL_CHARA_STATE* user, s32 type, _BTL_CHARA_STATE* aura) {
  std::memset(w, 0, sizeof *w);
  w->bw = user;
  if (!user) return 0;
  if (user->stat & btl_stat::ENEMY) {
    gh_dev_line("pc_battle_target_enum_aura: the user is on the enemy side");
    return finish(w, "aura", type);
  }
  if (unknown(type)) return finish(w, "aura", type);
  battle_ene_enum(aura ? aura->obj : nullptr, 0, 1);
  // A random enemy stands in for the chosen target, drawn once.
  auto centre = [] { return btl_obj_enum_c ? btl_obj_enum[pick15(btl_obj_enum_c)] : nullptr; };
  // centre() is called only for types that need it, here and for the place types below, so the
  // other types use up no random number.
  if (type == 0 || type == 10) {
    if (_BATTLE_OBJECT* o = centre()) add(w, o->bw);
  } else if (type == 1) {
    add(w, user);
  } else if (!party_side(w, user, type, by_place(type) ? centre() : nullptr)) {
    unsupported(type);
  }
  return finish(w, "aura", type);
}

_BTL_CHARA_STATE* battle_enemy_find_near(_BATTLE_OBJECT* list, _BTL_CHARA_STATE* bw) {
  // This overwrites the shared btl_obj_enum, even when the answer is null, so a caller walking
  // that array must finish first.
  battle_ene_enum(list, 0, 0);
  if (btl_obj_enum_c < 2 || !bw || !bw->obj) return nullptr;
  _BATTLE_OBJECT* best = nullptr;
  f32 best_d = 0.0f;
  for (s32 i = 0; i < btl_obj_enum_c; ++i) {
    _BATTLE_OBJECT* o = btl_obj_enum[i];
    if (o->bw == bw) continue;
    const f32 d = CalcDistance(o->pos, bw->obj->pos);
    if (!best || d < best_d) best = o, best_d = d;
  }
  return best ? best->bw : nullptr;
}
