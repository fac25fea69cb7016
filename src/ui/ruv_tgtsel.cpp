// The battle target select page (see ruv_tgtsel.h).
#include "ui/ruv_tgtsel.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "engine/vq_alloc.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "game/u_pad.h"
#include "menu/ruv_if.h"
#include "platform/snd_if.h"
#include "battle/btl_hud.h"
#include "ui/ruv_common.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

namespace {
// Runs target choice as a menu task on top of the battle's cursor and marks. init_menu_tgtsel
// looks up the action's rows, remembers the current target and lets set_up place the cursor for
// the target type. ctrl_menu_tgtsel then calls frame once per frame until it reports the end, and
// finish puts the cursor back. confirm has to run before finish, because it reads the live cursor,
// the marks and use_act_no, all of which finish changes. The enemy and party lists are battle
// globals, so they are enumerated again before use.
constexpr s32 kSeTarget = 106;

// An object without a battle state counts as out of action, so callers need no null test on bw.
bool out_of_action(const _BATTLE_OBJECT* e) { return !e->bw || (e->bw->stat & BTL_STAT_OUT); }

// Every enemy of the list not out of action marked.
void mark_enemies() {
  for (s32 i = 0; i < btl_obj_enum_c; ++i)
    if (!out_of_action(btl_obj_enum[i])) SetSubTargetCur(btl_obj_enum[i]);
}

f32 dist(const _BATTLE_OBJECT* a, const _BATTLE_OBJECT* b, bool xz) {
  // With xz set the height difference is taken as 0, which leaves the distance on the ground
  // plane.
  const f32 dx = a->tgt_pos[0] - b->tgt_pos[0], dy = xz ? 0.0f : a->tgt_pos[1] - b->tgt_pos[1],
            dz = a->tgt_pos[2] - b->tgt_pos[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The marking types: the enemies that go with the target under the cursor.
bool goes_with(s32 type, const _BATTLE_OBJECT* t, const _BATTLE_OBJECT* e) {
  switch (type) {
    case 11: return !out_of_action(e) && e->y == t->y;
    case 12: return e->model_id == t->model_id;
    // Types 13, 14 and 15 reach 20, 40 and 60 units: type 14 gives 20 * (14 - 12) = 40. Types 16
    // to 18 use the same three radii without height.
    case 13: case 14: case 15: return !out_of_action(e) && dist(e, t, false) <= 20.0f * f32(type - 12);
    case 16: case 17: case 18: return !out_of_action(e) && dist(e, t, true) <= 20.0f * f32(type - 15);
    case 20: return !out_of_action(e) && e->y == t->y && e->z == t->z;
    default: return false;
  }
}
void mark_with(s32 type) {
  // The marks are rebuilt from nothing on each call, so they follow the cursor, and a missing
  // target leaves none behind.
  SubTargetCurOffAll();
  _BATTLE_OBJECT* t = GetTargetCur();
  battle_ene_enum(t, 0, 1);
  if (!t) return;
  for (s32 i = 0; i < btl_obj_enum_c; ++i)
    if (goes_with(type, t, btl_obj_enum[i])) SetSubTargetCur(btl_obj_enum[i]);
}

// The party cursor's list: the fallen members or the party.
_BTL_CHARA_STATE* const* party_list(const RUV_TGTSEL_WORK* p, s32* n) {
  const bool fallen = p->flg & RUV_TGT_FALLEN;
  *n = fallen ? p->fallen_c : pc_stat_enum_c;
  return fallen ? p->fallen : pc_stat_enum;
}
// Left to the next entry, right to the previous, wrapping; sound 106 and
// the cursor on the new one.
void party_cursor(RUV_TGTSEL_WORK* p) {
  s32 n = 0;
  _BTL_CHARA_STATE* const* list = party_list(p, &n);
  const u32 rpt = MPadData[0].rpt;
  if (n <= 0) return;
  s32 k = p->pc_idx;
  // With three entries, left from 2 wraps to 0 and right from 0 wraps to 2. From -1 (no entry yet)
  // left gives 0 and right gives the last entry.
  if (rpt & RUV_KEY_LEFT) k = k + 1 >= n ? 0 : k + 1;
  else if (rpt & RUV_KEY_RIGHT) k = k - 1 < 0 ? n - 1 : k - 1;
  else return;
  // A list of one wraps onto itself, so neither the sound nor the cursor call happens.
  if (k == p->pc_idx) return;
  p->pc_idx = k;
  PlaySe(0, kSeTarget);
  SetTargetCurPC(list[k], -1);
}

// Type 9: every frame a random other combatant, enemies first.
void roulette() {
  // The current target is left out of the draw, hence the minus one. With 3 enemies, 2 members and
  // the cursor on enemy 1, n is 4; r = 3 then passes enemy 0, enemy 2 and member 0 and lands on
  // member 1.
  const s32 n = btl_obj_enum_c + pc_stat_enum_c - 1;
  if (n <= 0) return;  // nobody else: the cursor stays
  s32 r = game_rand() % n;
  _BATTLE_OBJECT* cur = GetTargetCur();
  // At most one of cur and cur_pc is set, so the skip below applies to one list only.
  _BTL_CHARA_STATE* cur_pc = cur ? nullptr : GetTargetCurBtl();
  for (s32 i = 0; i < btl_obj_enum_c; ++i) {
    if (btl_obj_enum[i] == cur) continue;
    if (r-- == 0) return SetTargetCur(btl_obj_enum[i], -1);
  }
  for (s32 i = 0; i < pc_stat_enum_c; ++i) {
    if (pc_stat_enum[i] == cur_pc) continue;
    if (r-- == 0) return SetTargetCurPC(pc_stat_enum[i], -1);
  }
}

void set_up(RUV_TGTSEL_WORK* p) {
  _BTL_CHARA_STATE* first = (p->flg & RUV_TGT_FALLEN) ? p->fallen[0] : p->bw;
  switch (p->type) {
    case 1: case 4:
      SetTargetCurPC(first, -1);
      SetOnBtl2DDrawFlg(3);
      break;
    case 2:
      mark_enemies();
      TargetCurOff();
      SetOffBtl2DDrawFlg(1);
      // RUV_TGT_FIXED makes the next frame call confirm without a key, and before cancel is looked
      // at.
      p->flg |= RUV_TGT_FIXED;
      break;
    case 3:
      if (p->flg & RUV_TGT_FALLEN)
        for (s32 i = 0; i < p->fallen_c; ++i) SetSubTargetCurPC(p->fallen[i]);
      else
        for (s32 i = 0; i < pc_stat_enum_c; ++i) SetSubTargetCurPC(pc_stat_enum[i]);
      SetOnBtl2DDrawFlg(2);
      SetOffBtl2DDrawFlg(1);
      TargetCurOff();
      p->flg |= RUV_TGT_FIXED;
      break;
    case 5:
      mark_enemies();
      // The acting member is left unmarked. This type is not fixed, so it still waits for the
      // decide key.
      for (s32 i = 0; i < pc_stat_enum_c; ++i)
        if (pc_stat_enum[i] != p->bw) SetSubTargetCurPC(pc_stat_enum[i]);
      SetOnBtl2DDrawFlg(1);
      break;
    case 6: case 7: case 8: {
      // Types 6, 7 and 8 look up ids 1, 2 and 3, and fall back to the acting member when that id
      // has no battle state.
      auto* st = static_cast<_BTL_CHARA_STATE*>(get_pc_gauge_btl(p->type - 5));
      SetTargetCurPC(st ? st : p->bw, -1);
      SetOnBtl2DDrawFlg(3);
      break;
    }
    default:  // 0 and 9 to 20 (and what no row names)
      SetTargetCur(p->tgt_bak, -1);
      SetOnBtl2DDrawFlg(1);
      break;
  }
}

void confirm(RUV_TGTSEL_WORK* p) {
  _RUV_WORK* w = p->w;
  PlaySe(0, RUV_SE_DECIDE);
  ruv_ret.action = 1;
  ruv_ret.act_type = s16(w->use_act_type);
  // The action number has to be copied here, since finish overwrites use_act_no with the 1 or 0
  // result.
  ruv_ret.act_no = w->use_act_no;
  _BTL_TGT_WORK& a = ruv_ret.w;
  std::memset(&a, 0, sizeof a);
  a.bw = p->bw;
  _BTL_CHARA_STATE* all[BTL_TGT_ALL_MAX] = {};
  // The cursor and up to 37 marks: no more than the work's targets.
  const s32 n = std::clamp(GetTargetAll(all), 0, BTL_TGT_MAX);
  std::copy(all, all + n, a.tgt);
  a.tgt_c = n;
  a.main_tgt = GetTargetCurBtl();
  a.force = p->force;
  a.item = p->item;
  // param_calc works on the block inside ruv_ret, so targets, force and item must all be filled in
  // first.
  param_calc(w->use_act_type == 1 ? 1 : 3, &a);
  ruv_action_type = w->use_act_type;
  ruv_action_no = w->use_act_no;
  p->decision = 1;
}

// One selection frame; true when the page finishes.
bool frame(RUV_TGTSEL_WORK* p) {
  battle_pc_enum(0);
  if (p->flg & RUV_TGT_FALLEN) {
    p->fallen_c = ruv_tgt_fallen(p->fallen);
    if (p->fallen_c == 0) return true;  // everyone revived meanwhile
    // The list can shrink between frames: entry 2 with two members left becomes entry 1.
    if (p->pc_idx >= p->fallen_c) p->pc_idx = p->fallen_c - 1;
  }
  const u32 trg = MPadData[0].trg;
  // Decide is tested before cancel, so it wins when both are pressed on one frame.
  if ((trg & RUV_KEY_DECIDE) || (p->flg & RUV_TGT_FIXED)) {
    confirm(p);
    return true;
  }
  if (trg & RUV_KEY_CANCEL) return true;
  switch (p->type) {
    case 0: case 10: target_select(1); break;
    case 1: party_cursor(p); break;
    case 9: roulette(); break;
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 20:
      target_select(1);
      mark_with(p->type);
      break;
    case 19:
      if (!p->party_side) {
        // A result of 2 from target_select moves the choice to the party side, provided the party
        // list has an entry.
        if (target_select(1) == 2 && pc_stat_enum_c > 0) {
          p->party_side = 1;
          p->pc_idx = 0;
          PlaySe(0, kSeTarget);
          SetTargetCurPC(pc_stat_enum[0], -1);
        }
      } else if (MPadData[0].rpt & RUV_KEY_UP) {
        p->party_side = 0;
        // Going back up returns to the target held when the page opened, or to the first enemy if
        // there was none.
        SetTargetCur(p->tgt_bak ? p->tgt_bak : (btl_obj_enum_c > 0 ? btl_obj_enum[0] : nullptr), -1);
      } else {
        party_cursor(p);
      }
      break;
    default: break;
  }
  return false;
}

void finish(_TsSys* tp, RUV_TGTSEL_WORK* p) {
  // The old target is restored whether or not a choice was made; the cursor is switched off only
  // after a decision.
  if (p->tgt_bak) SetTargetCur(p->tgt_bak, -1);
  SubTargetCurOffAll();
  if (p->decision) TargetCurOff();
  p->w->use_act_no = p->decision ? 1 : 0;
  p->w->sub_ctrl_ts2 = nullptr;
  gh_trace("menu page tgtsel end %d", p->decision);
  TsDoneOne(tp);
  // Never returns, so ctrl_menu_tgtsel cannot run another frame on a page that has already
  // reported its end.
  for (;;) TsWait(1);
}
}  // namespace

s32 ruv_tgt_fallen(_BTL_CHARA_STATE* out[3]) {
  s32 n = 0;
  for (s32 i = 0; i < 3; ++i) {
    _PC_PARAM_WORK* pc = GameEnv2.party_pc[i].get();
    if (!pc || !pc->btl_stat) continue;
    auto* st = static_cast<_BTL_CHARA_STATE*>(pc->btl_stat);
    if (st->ctrl & BTL_CTRL_FALLEN) out[n++] = st;
  }
  return n;
}

_TsSys* init_menu_tgtsel(_RUV_WORK* w) {
  const s32 v = ruv_view_member(w);
  // Without a viewed member, id 0 is looked up.
  const s32 id = v < 0 ? 0 : w->party_id[v];
  auto* bw = static_cast<_BTL_CHARA_STATE*>(get_pc_gauge_btl(id));
  battle_pc_enum(0);
  battle_ene_enum(GetTargetCur(), 0, 1);
  FORCE_PARAM_SHEET_TAG* force = nullptr;
  ITEM_PARAM_SHEET_TAG* item = nullptr;
  // Type 1 reads use_act_no as a force number; otherwise it is an item number and the force comes
  // from the item's row, staying null if no row is found.
  if (w->use_act_type == 1) {
    force = find_FORCE_PARAM_SHEET(w->use_act_no);
  } else if ((item = find_ITEM_PARAM_SHEET(w->use_act_no))) {
    force = item->ftag.get();
  }
  const s32 type = w->use_act_mode;
  _BTL_CHARA_STATE* fallen[3] = {};
  s32 fallen_c = 0, flg = 0;
  // Only types 1 and 3 with a life-restoring force switch to the fallen list. It is gathered
  // before the page is created, so refusing leaves no task to undo.
  if ((type == 1 || type == 3) && force && state_type_check_life(force->state_type)) {
    flg |= RUV_TGT_FALLEN;
    fallen_c = ruv_tgt_fallen(fallen);
    if (fallen_c == 0) {
      gh_trace("menu page tgtsel nobody fallen");
      return nullptr;
    }
  }
  _TsSys* tp = ruv_page_create(w, ctrl_menu_tgtsel, dest_menu_tgtsel, sizeof(RUV_TGTSEL_WORK));
  if (!tp) return nullptr;
  auto* p = static_cast<RUV_TGTSEL_WORK*>(tp->work);
  p->flg = flg;
  p->bw = bw;
  p->force = force;
  p->item = item;
  p->type = type;
  std::copy(fallen, fallen + 3, p->fallen);
  p->fallen_c = fallen_c;
  gh_trace("menu page tgtsel start %d %d", w->use_act_type, type);
  // Must be saved before set_up, which moves the cursor and, in its default case, reads tgt_bak.
  p->tgt_bak = GetTargetCur();
  TargetCurOn();
  set_up(p);
  return tp;
}
_TsSys* init_menu_tgt(_RUV_WORK* w) { return init_menu_tgtsel(w); }

void ctrl_menu_tgtsel(_TsSys* tp) {
  auto* p = static_cast<RUV_TGTSEL_WORK*>(tp->work);
  TsWait(1);
  battle_pc_enum(0);
  // Stays -1 when the acting member is not in the party list; party_cursor copes with that. A
  // fallen list starts at its first entry, matching set_up.
  p->pc_idx = -1;
  for (s32 i = 0; i < pc_stat_enum_c; ++i)
    if (pc_stat_enum[i] == p->bw) p->pc_idx = i;
  if (p->flg & RUV_TGT_FALLEN) p->pc_idx = 0;
  for (;;) {
    if (frame(p)) finish(tp, p);
    TsWait(1);
  }
}

void dest_menu_tgtsel(_TsSys* tp) {
  auto* p = static_cast<RUV_TGTSEL_WORK*>(tp->work);
  if (!p) return;
  // A page that ends without a decision, by cancel or otherwise, clears the pending action.
  if (!p->decision) ruv_action_type = ruv_action_no = 0;
  _vq_free(p);
  tp->work = nullptr;
}
