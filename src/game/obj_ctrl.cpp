// The per-frame control pass of the field objects and its hooks: the motion
// effect, the floor effect and the footstep sound.
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_rows.h"
#include "platform/snd_if.h"

namespace {
// map_fld_read leaves a slot's proc at 1; map_fld_set raises it to 2 once the field is set.
constexpr s32 kSlotInstalled = 2;
constexpr s32 kFloorEffectMark = 0x2000;  // floor ids with an effect: bits 0xF000
constexpr s32 kFloorEffectEvery = 4;      // frames between the effects of a walk
constexpr s32 kSeFoot = 202;              // the footstep sound of the effects

// Effect of the common pack by floor kind, 0 for none.
s32 floor_effect_entry(s32 kind) {
  switch (kind) {
    case 1: return 504;
    case 2: return 508;
    case 3: return 510;
    case 4: return 518;
    case 6: return 530;
    default: return 0;
  }
}

// The footstep base of a model, 0 for the models without floor sounds.
s32 foot_base(s32 model_id) {
  switch (model_id) {
    case 2001: case 2002: return 202;
    case 2003: case 2015: return 217;
    case 2004: return 230;
    default: return 0;
  }
}

bool pad_moved(const _OBJECT* obj) {
  return obj->pad_move[0] != 0.0f || obj->pad_move[1] != 0.0f || obj->pad_move[2] != 0.0f;
}
}  // namespace

// The switch is passed as a pointer to member, so one test serves both ctrl and draw.
_FLD_ENV* obj_active_field(s32 _FLD_SLOT::*sw) {
  _FLD_SLOT* slot = CurrentFld;
  if (!slot || slot->proc != kSlotInstalled || !(slot->*sw)) return nullptr;
  return slot->fld;
}

void obj_ctrl_update() {
  if ((GameFlag & GAME_FLAG_MOVIE) || !MainFuncInitFlag) return;
  map_next_read();
  if (_FLD_ENV* f = obj_active_field(&_FLD_SLOT::ctrl)) fld_update(f);
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    // A contact is kept for one pass only; moves made after this line fill it again.
    o->hit_obj = nullptr;
    Set3DActorPos(o->sound_hd, o->pos);
    // Reads pad_move, so it has to run before the loop clears it below.
    obj_floor_effect(o);
    // The older copy is moved first. With x at 5 on the last pass and 7 now, prev_pos2 gets 5 and
    // prev_pos 7; in the other order both would be 7.
    std::memcpy(o->prev_pos2, o->prev_pos, sizeof o->prev_pos2);
    std::memcpy(o->prev_pos, o->pos, sizeof o->prev_pos);
    if (!(GameFlag & GAME_FLAG_BATTLE_EXIT)) obj_motion_update(o);
    if (o->stat & OBJ_STAT_FLOOR) obj_update_height(o);
    // Cleared last, so what is stored here between two passes is seen by the next one.
    o->pad_move[0] = o->pad_move[1] = o->pad_move[2] = 0.0f;
    o->pad_move[3] = 1.0f;
  }
}

void obj_effect_play(_OBJECT* obj) {
  if ((GameFlag & GAME_FLAG_BATTLE_SCENE) || !(obj->stat & OBJ_STAT_VISIBLE) || !obj->data || !obj->data->eff_res)
    return;
  // The old effect is unhooked before it is broken off: the new effect reuses the same eff_back,
  // and the old one must not mark it as ended.
  if (auto* e = static_cast<_EFFECT_PLAY_WORK*>(obj->eff); e && !obj->eff_back) {
    e->eff_back = nullptr;
    effect_break(e);
  }
  effect_play_tp(TsCtrlEff_Dest);
  obj->eff_back = 0;
  _EFFECT_PLAY_WORK* e =
      effect_play_pac(static_cast<_RESOURCE_WORK*>(obj->data->eff_res), obj->pos, obj->rot, 0, 0, obj->motnum);
  obj->eff = e;
  if (e) {
    // The effect learns where to report its end and whose it is; stop_effect checks both before
    // touching it.
    e->eff_back = &obj->eff_back;
    e->obj = obj;
  }
}

void obj_floor_effect(_OBJECT* obj) {
  const s32 k = obj_get_floor_id(obj);
  // Floor id 0x2003 has the mark 0x2000 and leaves kind 3, which plays entry 510. Other floors
  // return here with the counters untouched.
  if ((k & 0xF000) != kFloorEffectMark) return;
  const s32 n = k & ~0xF000;
  s32* w = obj->floor_effect_work;
  if (n != w[0]) {
    w[0] = n;
    // A new kind starts with its counter at 0, so its first moving pass plays at once.
    w[1] = w[2] = w[3] = 0;
  }
  const s32 entry = floor_effect_entry(n);
  if (!entry) return;
  if (pad_moved(obj)) {
    // From 0 the counter drops to -1 and the effect plays, then it is set to 4 and runs 3, 2, 1,
    // 0: moving passes 1, 5 and 9 play.
    if (--w[1] <= 0) {
      w[1] = kFloorEffectEvery;
      effect_play_pac(effect_pac, obj->pos, obj->rot, 0, 0, entry);
    }
  } else {
    // Standing still forgets the kind as well, so the next step plays without waiting.
    w[0] = w[1] = w[2] = w[3] = 0;
  }
}

s32 obj_se_change(_OBJECT* obj, s32 se) {
  if (se != kSeFoot || !obj) return se;
  const s32 base = foot_base(obj->model_id);
  // Models without a base keep the plain footstep, whatever the field says.
  if (!base) return kSeFoot;
  if (!CurrentFld) return kSeFoot;
  const auto* row = static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag);
  // For models with a base, -1 comes back when the field has no row or a negative value, and for
  // everyone but Player1.
  if (!row || row->fld_se_foot < 0 || obj != Player1) return -1;
  // The row's value counts from 202: model 2003 has base 217, so a row value of 203 gives 217 +
  // 203 - 202 = 218.
  return base + row->fld_se_foot - kSeFoot;
}
