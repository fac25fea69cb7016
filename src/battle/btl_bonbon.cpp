// The bonbon work: a member's bonbon models in battle, placed each frame at
// the hand (or returning to it, or trailing in a throw), drawn with their
// equipment effects and trails, and the equipment effects kept in step.
#include "battle/btl_bonbon.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "effect/eff_if.h"
#include "effect/eff_model_find.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "game/u_resource.h"

namespace {
constexpr s32 kCtrlList = 26, kDrawList = 17;
constexpr const char* kNodes[2] = {"Frame_bonbon1", "Frame_bonbon2"};
// kPull scales the offset to the hand. Against kMoving it means a bonbon counts as arrived within
// about 2.96 of the hand, as 0.676 times 2.96 is 2.
constexpr f32 kPull = 0.676f, kMoving = 2.0f;
constexpr s32 kReturnSettle = 10;
constexpr f32 kTrailGap = 8.0f, kTrailFollow = 0.8f, kAfterglowFade = 0.0625f;
constexpr f32 kFloorLift = -2.0f;  // bonbons stay 2 above the floor (y up is negative)
constexpr s32 kAbsentKeep = 65535;
constexpr s32 kHalfTurn = 0x7FFF;
constexpr s32 kProofItem = 99;
constexpr s32 kProofCtrl = 0x800000;  // proof against state kinds 1-6 and 12
constexpr u32 kCoatingFlags = 0x240, kPartFlags = 0x340, kNoTurn = 0x10000000;
constexpr u32 kRestartedPart = 175;
constexpr f32 kFadeStep = 1.0f / 15.0f;

// The pack entry a playing effect plays.
s32 eff_entry(const _EFFECT_PLAY_WORK* e) { return e->effect && e->effect->res ? e->effect->res->id : -1; }

void copy3(f32* d, const f32* s) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; }

_PC_PARAM_WORK* member_param(const _BONBON_WORK* w) {
  return w->bw ? static_cast<_PC_PARAM_WORK*>(w->bw->param) : nullptr;
}

// Only the turn about y follows the member; the other two angles are cleared. The scale is set
// later in bon_ctrl.
void at_hand(_BONBON_WORK* w, s32 c) {
  _PS2_MODEL* m = w->bon[c];
  copy3(m->pos, w->bon_mot_pos[c]);
  m->rot[0] = m->rot[2] = 0;
  m->rot[1] = w->user ? w->user->rot[1] : 0;
}

// ---- equipment effects

// One effect slot of a bonbon: the player, the id it shows and its end word.
struct Slot {
  // The members are references into the work's arrays, so a Slot passed by value still changes the
  // work.
  _EFFECT_PLAY_WORK*& e;
  u32& id;
  s32& back;
};

// The player once its end word says it ended is forgotten.
_EFFECT_PLAY_WORK* live(_EFFECT_PLAY_WORK*& e, s32& back) {
  // Call this before using a stored player: once the end word is set, the pointer must not be
  // touched again.
  if (e && back) e = nullptr;
  return e;
}

// Needs a player in the slot. The effect is not stopped here but fades on its own through
// fade_stop.
void let_go(Slot s, const char* why, s32 c, s32 k) {
  gh_trace("battle bonbon effect %s bonbon %d slot %d id %u", why, c, k, s.id);
  s.e->ctrl = fade_stop;
  // The end word is cut loose because it lies in the work and serves the slot's next effect. A
  // late write would make that one look ended, or land in a work already freed.
  s.e->eff_back = nullptr;
  s.e = nullptr;
  s.id = 0;
}

// Starts entry `entry` of `pack` in slot s showing id, the old one fading.
void refresh(Slot s, s32 c, s32 k, u32 id, _RESOURCE_WORK* pack, s32 entry, u32 flags, bool restart) {
  // An ended player is dropped first, so an effect with an unchanged id is started again instead
  // of being taken for a running one.
  live(s.e, s.back);
  if (!id) {
    if (s.e) let_go(s, "faded", c, k);
    return;
  }
  if (s.e && s.id == id && !restart) return;
  const bool replaced = s.e != nullptr;
  if (s.e) let_go(s, "faded", c, k);
  static const f32 kZero[4] = {0, 0, 0, 1};
  static const s32 kRot[4] = {};
  _EFFECT_PLAY_WORK* e = effect_play_pac(pack, kZero, kRot, 0, nullptr, entry);
  if (!e) {
    gh_dev_line("BonEquip Err %u", id);
    // The slot stays without a player here, so the next call tries this id again.
    return;
  }
  e->flag |= flags;
  // The word must be cleared before the player gets its address, or a value left by the last
  // effect would make live forget the new one.
  s.back = 0;
  e->eff_back = &s.back;
  s.e = e;
  s.id = id;
  gh_trace("battle bonbon effect %s bonbon %d slot %d id %u entry %d", replaced ? "replaced" : "started", c, k, id,
           entry);
}

u32 item_arg(const u8 (&entry)[2]) {
  const s32 id = entry[0];
  const ITEM_PARAM_SHEET_TAG* row = id ? find_ITEM_PARAM_SHEET(id) : nullptr;
  // An empty entry or an item without a row gives 0, which refresh reads as no effect and answers
  // by fading out what is playing.
  return row ? row->type_arg : 0;
}

bool loaded(const _RESOURCE_WORK* pack) { return pack && pack->file; }

bool force_part(u32 id) { return id >= 174 && id <= 177; }

// The player settings of one drawn effect.
void place(_EFFECT_PLAY_WORK* e, const _BATTLE_OBJECT& d, f32 s2, const f32 col[4], s32 turn_x) {
  copy3(e->pos, d.pos);
  // With kNoTurn the effect keeps its own rotation and turn_x is ignored. Otherwise the rotation
  // is copied afresh each time, so turn_x does not add up over frames.
  if (!(e->flag & kNoTurn)) {
    for (s32 a = 0; a < 3; ++a) e->rot[a] = d.rot[a];
    e->rot[0] += turn_x;
  }
  e->scl[0] = e->scl[1] = e->scl[2] = s2;
  std::memcpy(e->col, col, sizeof(f32[4]));
}

void unbind_all(_BONBON_WORK* w) {
  for (s32 c = 0; c < w->bon_c; ++c) {
    for (s32 k = 0; k < kBonCoatingSlots; ++k)
      if (live(w->eff_link[c][k], w->eff_link_back[c][k]))
        let_go({w->eff_link[c][k], w->eff_link_id[c][k], w->eff_link_back[c][k]}, "stopped", c, k);
    for (s32 k = 0; k < kBonPartSlots; ++k)
      if (live(w->eff_link2[c][k], w->eff_link2_back[c][k]))
        let_go({w->eff_link2[c][k], w->eff_link2_id[c][k], w->eff_link2_back[c][k]}, "stopped", c, kBonCoatingSlots + k);
  }
}
}  // namespace

void fade_stop(_EFFECT_PLAY_WORK* e) {
  // Parts with id 175 play entries from 875 up, and dividing by 5 gives the id back. These stop at
  // once without a fade.
  if (eff_entry(e) / 5 == s32(kRestartedPart)) return effect_stop(e);
  f32* col = e->col;
  // Full alpha runs out after about 15 calls. The fade relies on let_go having emptied the slot,
  // since place would write the colour back at every draw.
  col[3] -= kFadeStep;
  if (col[3] < 0.0f) {
    col[3] = 0.0f;
    effect_stop(e);
  }
}

void btl_equip_effect_change(_BONBON_WORK* w) {
  if (!w) return;
  _PC_PARAM_WORK* pc = member_param(w);
  if (w->bw) {
    if (pc_equip_check(pc, kProofItem)) w->bw->ctrl |= kProofCtrl;
    else w->bw->ctrl &= ~kProofCtrl;
  }
  // Without a parameter work or save all ids stay 0, so the running effects are faded out.
  u32 coat[kBonCoatingSlots] = {}, part[kBonPartSlots] = {};
  if (pc && pc->save) {
    for (s32 k = 0; k < kBonCoatingSlots; ++k) coat[k] = item_arg(pc->save->equip.bonbon_coating[k]);
    for (s32 k = 0; k < kBonPartSlots; ++k) part[k] = item_arg(pc->save->equip.bonbon_parts[k]);
  }
  // While the pack is not loaded the coatings are left as they are, including the recorded ids.
  if (loaded(coating_pac)) {
    for (s32 c = 0; c < w->bon_c; ++c)
      for (s32 k = 0; k < kBonCoatingSlots; ++k)
        refresh({w->eff_link[c][k], w->eff_link_id[c][k], w->eff_link_back[c][k]}, c, k, coat[k], coating_pac,
                s32(coat[k]), kCoatingFlags, false);
    for (s32 k = 0; k < kBonCoatingSlots; ++k) w->coating_id[k] = coat[k];
  }
  for (s32 c = 0; c < w->bon_c; ++c) {
    s32 earlier175 = 0;
    for (s32 k = 0; k < kBonPartSlots; ++k) {
      const u32 id = part[k];
      const bool forced = force_part(id);
      _RESOURCE_WORK* pack = forced ? force_pac : coating_pac;
      if (!loaded(pack)) continue;
      // Entries of 175 count the earlier parts with that id, other forced parts use their slot.
      // With 175 in slots 0 and 2 the entries are 875 and 876; 174 in slot 2 gives 872.
      const s32 n = id == kRestartedPart ? earlier175++ : k;
      const u32 flags = kPartFlags | ((id == 174 || id == 177) ? kNoTurn : 0);
      // Part 175 restarts on every call. refresh compares ids only and would miss that the part's
      // place among its equals, and with it the entry, had changed.
      refresh({w->eff_link2[c][k], w->eff_link2_id[c][k], w->eff_link2_back[c][k]}, c, kBonCoatingSlots + k, id,
              pack, forced ? s32(id) * 5 + n : s32(id), flags, id == kRestartedPart);
    }
  }
  for (s32 k = 0; k < kBonPartSlots; ++k) w->option_id[k] = part[k];
}

_BONBON_WORK* bonbon_change(_PS2_MODEL* mdl, s32 id, _BTL_CHARA_STATE* bw) {
  const char* file = id == 3 ? "bonbon/p000/p000_01" : id == 2 ? "bonbon/c000/c000_01" : "bonbon/o000/o000_01";
  const s32 n = id == 3 ? 2 : 1;
  _PS2_MODEL* res = effect_model_find(file, 0);
  // Both models are checked before the cell is made, so a refusal leaves nothing to clean up.
  if (!res || !mdl) {
    gh_trace("battle bonbon work refused %d: %s", id, res ? "no member model" : file);
    return nullptr;
  }
  auto* w = reinterpret_cast<_BONBON_WORK*>(
      EntryPrgList2(&gSystemGrp[kCtrlList], bon_ctrl, nullptr, bon_dest, sizeof(_BONBON_WORK)));
  if (!w) return nullptr;
  SetDrawPrgList(&gSystemGrp[kDrawList], bon_draw, &w->cell);
  btl_obj_clear(&w->draw, 2);
  w->user = mdl;
  w->user_id = id;
  w->bw = bw;
  w->bon_c = n;
  w->line_scl = 1.0f;
  for (s32 c = 0; c < n; ++c) {
    w->bon[c] = CreateCloneModel(res, 0);
    if (!w->bon[c]) {
      gh_dev_line("bonbon_change: no clone of %s", file);
      // bon_c is cut to the clones that exist before the cell is deleted, so bon_dest goes over
      // those alone.
      w->bon_c = c;
      DeletePrgList(&w->cell);
      return nullptr;
    }
    const s32 node = GetModelObjID(mdl, kNodes[c]);
    // An index outside the model's nodes is caught here, because bon_ctrl reads bon_link every
    // frame without a null check.
    if (node >= 0 && node < mdl->nobj) {
      w->bon_link[c] = &mdl->root_obj[node];
      w->bon_link[c]->flag |= OBJ_HIDE;  // drawn as the bonbon, not on the member
    } else {
      // Node 0 is the body: it stays shown.
      gh_dev_line("bonbon_change: %s missing on the model of %d", kNodes[c], id);
      w->bon_link[c] = &mdl->root_obj[0];
    }
    for (f32& v : w->bon_col[c]) v = 1.0f;
    w->bon_mot_pos[c][3] = 1.0f;
  }
  // This has to follow the loop, as it starts effects for each of the bon_c bonbons.
  btl_equip_effect_change(w);
  gh_trace("battle bonbon work %d: %d bonbons", id, n);
  return w;
}

void bon_ctrl(void* addr, _PRG_CELL*) {
  auto* w = static_cast<_BONBON_WORK*>(addr);
  for (s32 c = 0; c < w->bon_c; ++c) {
    // Bonbon 0 holds the colour for all: a value written to another bonbon lasts only until the
    // next frame.
    std::memcpy(w->bon_col[c], w->bon_col[0], sizeof w->bon_col[c]);
    const f32(&m)[4][4] = w->bon_link[c]->lw_mtx;
    // The translation of the node's matrix sits in the fourth column.
    for (s32 a = 0; a < 3; ++a) w->bon_mot_pos[c][a] = m[a][3];
    w->bon_mot_pos[c][3] = 1.0f;
  }
  if (w->bw && (w->bw->ctrl & 0x4)) w->flag |= BON_FLAG_DEAD;
  else w->flag &= ~BON_FLAG_DEAD;

  // The states are tested in order of rank: away, throw, charge, dead, then at the hand. An away
  // bonbon that is not returning stays where it is, and charging places nothing here either.
  if (w->flag & BON_FLAG_AWAY) {
    if (w->flag & BON_FLAG_RETURN) {
      // The count is not reset in this function, so it must be 0 when a return begins.
      ++w->proc_time;
      // Written again each frame so that the absence cannot run out during the return; it is
      // cleared on arrival.
      if (w->bw) w->bw->s_absent_time = kAbsentKeep;
      bool moving = false;
      for (s32 c = 0; c < w->bon_c; ++c) {
        _PS2_MODEL* b = w->bon[c];
        f32 v[3];
        for (s32 a = 0; a < 3; ++a) v[a] = kPull * (w->bon_mot_pos[c][a] - b->pos[a]);
        const f32 vl = flen(v);
        // The pull's direction; a bonbon at the hand is pulled nowhere.
        if (vl > 0.0f)
          for (s32 a = 0; a < 3; ++a) w->bon_mv[c][a] += v[a] / vl;
        for (s32 a = 0; a < 3; ++a) b->pos[a] += w->bon_mv[c][a];
        b->rot[0] = b->rot[2] = 0;
        b->rot[1] = w->user ? w->user->rot[1] : 0;
        // One bonbon still moving keeps the return open for all of them. It is at rest when its
        // speed is at most 2 and its scaled offset is too.
        moving = moving || flen(w->bon_mv[c]) > kMoving || vl > kMoving;
      }
      // The pull has no damping: a bonbon from afar may orbit the hand, so a
      // return ends at the latest after kBonReturnMax frames.
      if ((w->proc_time > kReturnSettle && !moving) || w->proc_time >= kBonReturnMax) {
        gh_trace("battle bonbon returned %d after %d frames", w->user_id, w->proc_time);
        w->flag &= ~(BON_FLAG_AWAY | BON_FLAG_RETURN);
        if (w->bw) w->bw->s_absent_time = 0;
        for (s32 c = 0; c < w->bon_c; ++c) {
          at_hand(w, c);
          // The velocity builds up from frame to frame, so a rest left here would push the next
          // return off course.
          for (f32& v : w->bon_mv[c]) v = 0.0f;
        }
      }
    }
  } else if (w->flag & BON_FLAG_THROW) {
    // Bonbon 0 leads and is not placed here; the others are set in relation to it.
    const _PS2_MODEL* lead = w->bon[0];
    for (s32 c = 1; c < w->bon_c; ++c) {
      _PS2_MODEL* b = w->bon[c];
      f32 d[3];
      for (s32 a = 0; a < 3; ++a) d[a] = b->pos[a] - lead->pos[a];
      const f32 dl = flen(d);
      f32 to[3];
      // The follower aims at a point 8 from the leader on the side where it already is. If both
      // are in one place, it aims at the leader, which avoids a division by zero.
      for (s32 a = 0; a < 3; ++a) to[a] = lead->pos[a] + (dl > 0.0f ? d[a] / dl * kTrailGap : 0.0f);
      if (w->flag & BON_FLAG_STICK) copy3(b->pos, to);
      else smooth_vector(b->pos, b->pos, to, kTrailFollow);
      for (s32 a = 0; a < 3; ++a) b->rot[a] = lead->rot[a];
    }
    // The trails are updated after the followers have moved, so they record this frame's places.
    for (s32 c = 0; c < w->bon_c; ++c) {
      copy3(w->d3line[c].pos, w->bon[c]->pos);
      w->d3line[c].pos[3] = 1.0f;
      d3line_one_update(&w->d3line[c], 1);
      if (w->flag & BON_FLAG_FLIGHT_END) w->d3line[c].alpha_sub = kAfterglowFade;
    }
  } else if (w->flag & BON_FLAG_CHARGE) {
  } else if (w->flag & BON_FLAG_DEAD) {
    for (s32 c = 0; c < w->bon_c; ++c) at_hand(w, c);
  } else {
    if (w->shot_proc == 1) {
      // Moving on to 2 makes this follow-up update happen once, not in every frame at the hand.
      w->shot_proc = 2;
      for (s32 c = 0; c < w->bon_c; ++c) d3line_one_update(&w->d3line[c], 0);
    }
    for (s32 c = 0; c < w->bon_c; ++c) at_hand(w, c);
  }
  for (s32 c = 0; c < w->bon_c; ++c) {
    for (s32 a = 0; a < 3; ++a) w->bon[c]->scl[a] = w->bon_link[c]->scale[a];
    // The hook runs last, so it can override the place and scale set above for this frame.
    if (w->ctrl) w->ctrl(w, c);
  }
}

void bon_draw(void* addr, _PRG_CELL*) {
  auto* w = static_cast<_BONBON_WORK*>(addr);
  if (!(GameFlag & GAME_FLAG_BATTLE_EFFECT)) return;
  const _PC_PARAM_WORK* pc = member_param(w);
  // The first scale is for the models. The second, slightly enlarged, is for the effects and
  // trails.
  const f32 s1 = pc_param_bonbon_scale(pc, 0), s2 = pc_param_bonbon_scale(pc, 1) + 0.05f;
  const bool away = w->flag & BON_FLAG_AWAY, returning = w->flag & BON_FLAG_RETURN;
  // While the bonbon is away and not returning, the trail keeps its last scale.
  if (!away || returning) w->line_scl = s2;
  _BATTLE_OBJECT& d = w->draw;
  for (s32 c = 0; c < w->bon_c; ++c) {
    _PS2_MODEL* b = w->bon[c];
    // One battle object draws all bonbons in turn, so after the loop it holds the model and place
    // of the last one.
    d.mdl = b;
    for (s32 a = 0; a < 3; ++a) {
      d.pos[a] = b->pos[a];
      d.rot[a] = b->rot[a];
      d.scale[a] = b->scl[a] * s1;
    }
    // Only the drawing copy is lifted: a model at y 0 is drawn at -2, one at -5 stays there, and
    // b->pos is unchanged. The effects use the lifted place too.
    d.pos[1] = std::min(d.pos[1], kFloorLift);
    d.pos[3] = 1.0f;
    std::memcpy(d.color, w->bon_col[c], sizeof d.color);
    battle_obj_draw(&d);
    for (s32 k = 0; k < kBonCoatingSlots; ++k)
      if (_EFFECT_PLAY_WORK* e = live(w->eff_link[c][k], w->eff_link_back[c][k]))
        place(e, d, s2, w->bon_col[c], k == 1 ? kHalfTurn : 0);
    for (s32 k = 0; k < kBonPartSlots; ++k)
      if (_EFFECT_PLAY_WORK* e = live(w->eff_link2[c][k], w->eff_link2_back[c][k])) place(e, d, s2, w->bon_col[c], 0);
    // An away bonbon is still drawn with its effects, but without a trail.
    if (away) continue;
    _D3LINE_WORK& t = w->d3line[c];
    if (w->flag & BON_FLAG_THROW) {
      t.scale = s2;
    } else if (w->shot_proc == 1) {
      // Outside a throw the trails share the alpha of the first one, so they fade together.
      t.alpha = w->d3line[0].alpha;
      t.scale = w->line_scl;
    } else {
      continue;
    }
    d3line_one_draw(&t);
    d3line_one_draw(&t);
  }
}

void bon_dest(void* cell) {
  auto* w = static_cast<_BONBON_WORK*>(cell);
  // This comes first because running players hold the addresses of end words inside this work.
  // They go on fading after it is gone.
  unbind_all(w);
  for (s32 c = 0; c < w->bon_c; ++c) {
    // Only the clones are deleted; the member's model and its nodes belong elsewhere.
    if (w->bon[c]) u_mdl_delete(w->bon[c]);
    w->bon[c] = nullptr;
  }
  gh_trace("battle bonbon work %d freed", w->user_id);
}
