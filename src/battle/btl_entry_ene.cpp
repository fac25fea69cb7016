// Enemies enter their slots, are replaced in place and leave.
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_boss.h"
#include "battle/btl_entry.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

using namespace btl_entry_impl;

namespace {
// Brings enemies into play, swaps one for another in place and takes them out again. An entry
// links the object into the ring, gives it a work and a task and then runs take_up, which a change
// runs too, for the model, the numbers, the counts and the hit volume. The object's held bits
// remember the enemy count and the sound actor it took, so that a release gives each back once.
// Entry and change may wait for model data and a full release waits for the battle's end, so they
// belong in a task.
constexpr s32 kFixedBoxData = 2999;  // object data whose volume stands fixed in the world
constexpr f32 kFixedBox = 6.0f, kFixedBoxRaise = 4.0f;
constexpr s32 kBossBody = 230, kBossBitFirst = 233, kBossBitLast = 236;
constexpr s32 kNoOutlineA = 187, kNoOutlineB = 188;
constexpr s32 kOutlineBit = 0x80000;
constexpr s32 kFirstMotion = 1, kBossFirstMotion = 36;
constexpr s32 kVisualFade = 15;
constexpr s32 kEscapedFlag = 0x400;  // result.flag2: an enemy escaped
constexpr s32 kEneSmfMax = 999;
constexpr f32 kPartyFront[3] = {0.0f, 0.0f, -50.0f};  // party slot 0

// The eleven state visuals of a combatant with their end words.
_EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*const kVisuals[11] = {
    &_BTL_CHARA_STATE::eff_shield,    &_BTL_CHARA_STATE::eff_sleep,      &_BTL_CHARA_STATE::eff_poison,
    &_BTL_CHARA_STATE::eff_paralysis, &_BTL_CHARA_STATE::eff_seal,       &_BTL_CHARA_STATE::eff_confusion,
    &_BTL_CHARA_STATE::eff_blindness, &_BTL_CHARA_STATE::eff_overlimit, &_BTL_CHARA_STATE::eff_speed_down,
    &_BTL_CHARA_STATE::eff_atk_up,    &_BTL_CHARA_STATE::eff_def_all};
// Entry k belongs to kVisuals[k], so both tables must keep the same order. An end word of 0 means
// the visual still runs; only then does the release fade it and drop its pointer.
s32 _BTL_CHARA_STATE::*const kVisualEnds[11] = {
    &_BTL_CHARA_STATE::_eff_shield,    &_BTL_CHARA_STATE::_eff_sleep,      &_BTL_CHARA_STATE::_eff_poison,
    &_BTL_CHARA_STATE::_eff_paralysis, &_BTL_CHARA_STATE::_eff_seal,       &_BTL_CHARA_STATE::_eff_confusion,
    &_BTL_CHARA_STATE::_eff_blindness, &_BTL_CHARA_STATE::_eff_overlimit, &_BTL_CHARA_STATE::_eff_speed_down,
    &_BTL_CHARA_STATE::_eff_atk_up,    &_BTL_CHARA_STATE::_eff_def_all};

bool boss_body(s32 id) { return (GameFlag & GAME_FLAG_BOSS) && id == kBossBody; }

// The boss ids get their own controllers only under GAME_FLAG_BOSS; without it 230 and 233 to 236
// run as ordinary enemies.
TsFunc task_of(s32 id) {
  if (GameFlag & GAME_FLAG_BOSS) {
    if (id == kBossBody) return ene_action_ctrl_boss;
    if (id >= kBossBitFirst && id <= kBossBitLast) return ene_action_ctrl_boss_bit;
  }
  return ene_action_ctrl;
}

// Steps 4 to 9 of an entry, shared with the change: the model, the facing,
// the work and combatant, the marks and counts, the hit volume and the
// first motion. `nodes` names the missing hit nodes the entry's way (the
// change also asks for "Frame_kao").
void take_up(_BATTLE_OBJECT* w, ENEMY_PARAM_SHEET_TAG* row, _OBJECT_DATA_PACK* data, s32 group, bool change) {
  // Object data ids lie 1000 above the sheet's model_id: model_id 1999 gives 2999, the fixed box.
  const s32 data_id = row->model_id + 1000;
  take_model(w, data, data_id);
  // The sheet holds the scale in percent: 150 becomes 1.5.
  w->scale[0] = w->scale[2] = 0.01f * f32(row->scale_xz);
  w->scale[1] = 0.01f * f32(row->scale_y);
  // Faces party slot 0 unless the sheet bit forbids turning. It reads w->pos, so both callers set
  // the position before take_up.
  if (param_bits_get(row, ENEMY_BITS[9]) == 0) w->rot[1] = -CalcP2PTurn(kPartyFront, w->pos, 0);
  _ENE_PARAM_WORK& work = w->ene_param_work;
  work.tag = row;
  // The order counts: init fills lv_up from the row, update builds now from it, and the combatant
  // record below is drawn from now.
  enemy_param_init(&work, 0);
  enemy_param_update(&work, 0);
  _BTL_CHARA_STATE* bw = w->bw;
  battle_chara_state_set(w, bw, &work, group);
  // Bits of ctrl and stat are added only after battle_chara_state_set, which zeroes the whole
  // record.
  if (GameFlag & GAME_FLAG_EVENT_BATTLE) bw->ctrl |= btl_ctrl::EVENT;
  if (work.now.gimmick != 0) {
    bw->stat |= btl_stat::GIMMICK;
  } else if (group >= 0 && !(w->held & btl_held::ENE_SMF)) {
    // Counted once: a change keeps the count of the enemy it replaces.
    ++bsys.ene_smf;
    w->held |= btl_held::ENE_SMF;
  }
  if (data_id == kFixedBoxData) {
    // The fixed box follows no node, so the node ids are -1 and the volume is placed in the world
    // once. In slot row y 0 its y is 4 less than the enemy's.
    for (s32& n : w->obj_id) n = -1;
    if (w->mdl && (w->bh = bhit_cre(bhit_get_id(), kEnemyGroup, 0, -1, w->mdl))) {
      _BHIT_INFO* bh = w->bh;
      bh->flag |= kBhitBody;
      bh->btl_obj = w;
      bh->btl_state = bw;
      bh->callback = default_damage_callback;
      f32 p[3] = {w->pos[0], w->pos[1], w->pos[2]};
      if (w->y == 0) p[1] -= kFixedBoxRaise;
      bhit_set_pos_world(bh, p);
      bhit_set_shape_box(bh, kFixedBox, kFixedBox, kFixedBox);
    }
  } else {
    find_nodes(w, row->name, change);
    body_volume(w, kEnemyGroup, f32(work.now.box_x), f32(work.now.box_y), f32(work.now.box_z));
  }
  btl_obj_motion_set(w, !change && boss_body(row->id) ? kBossFirstMotion : kFirstMotion);
  if (data_id != kFixedBoxData && w->mot) {
    const s32 end = f2i_sat(w->mot->end_frame);
    // A random start frame keeps like enemies from moving in step: an end frame of 40 gives 0 to
    // 39. The test above keeps the modulo from dividing by zero.
    if (end >= 1) w->f = f32(rand30() % end);
  }
}

void place(_BATTLE_OBJECT* w, const f32 pos[4], const f32 scale[4], s32 x, s32 y, s32 z) {
  std::memcpy(w->pos, pos, sizeof w->pos);
  std::memcpy(w->pos_tmp, pos, sizeof w->pos_tmp);
  std::memcpy(w->scale_tmp, scale, sizeof w->scale_tmp);
  w->x = x, w->y = y, w->z = z;
}
}  // namespace

s32 battle_ene_entry(_BATTLE_OBJECT* w, s32 id, s32 x, s32 y, s32 z, s32 group) {
  btl_obj_ring_init(w);
  w->bw = &w->_bw;
  f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  battle_pos_get(pos, x, y, z);
  ENEMY_PARAM_SHEET_TAG* row = find_ENEMY_PARAM_SHEET(id);
  if (!row) {
    gh_trace("battle entry enemy %d at %d %d %d: no row", id, x, y, z);
    return 0;
  }
  const s32 data_id = row->model_id + 1000;
  // A model_id of 0 or less asks for no data. The entry then still records the slot and returns 1,
  // but without ring, task or model.
  _OBJECT_DATA_PACK* data = data_id > 1000 ? data_wait(data_id) : nullptr;
  if (data) {
    btl_obj_ring_add(w);
    btl_obj_clear(w, 0);
    w->bw = &w->_bw;
    w->held = 0;
    w->x = x, w->y = y, w->z = z;
    std::memcpy(w->pos, pos, sizeof w->pos);
    auto* work = static_cast<_BTL_BOSS_WORK*>(_vq_mallocf(sizeof(_BTL_BOSS_WORK), 0));
    if (work) work->obj = w;
    // Every enemy gets such a work, but only the boss body's is published in bsys.boss; the
    // release unbinds it before freeing it.
    if (boss_body(id)) bsys.boss = work;
    if (id == kNoOutlineA || id == kNoOutlineB) w->obj_stat &= ~kOutlineBit;
    w->tp_data = work;
    w->tp = _TsCreate(&TsCtrlGrp2, task_of(id), kTaskStack);
    if (w->tp) w->tp->work = work;
    n_InitGaugeEnemy(w);
    take_up(w, row, data, group, false);
  }
  place(w, pos, w->scale, x, y, z);
  gh_trace("battle entry enemy %d at %d %d %d group %d: %s", id, x, y, z, group, data ? "in play" : "not in play");
  return 1;
}

s32 battle_ene_change(_BATTLE_OBJECT* w, s32 id) {
  ENEMY_PARAM_SHEET_TAG* row = find_ENEMY_PARAM_SHEET(id);
  // Everything that can fail is tested before the old enemy is touched, so a return of 0 leaves it
  // whole.
  if (!row) return 0;
  const s32 data_id = row->model_id + 1000;
  _OBJECT_DATA_PACK* data = data_id > 1000 ? data_wait(data_id) : nullptr;
  if (!data) {
    gh_dev_line("battle_ene_change: enemy %d has no model data: the enemy stays", id);
    return 0;
  }
  const s32 x = w->x, y = w->y, z = w->z;
  _PS2_MODEL* old = w->mdl;
  _BTL_CHARA_STATE* bw = w->bw ? w->bw : (w->bw = &w->_bw);
  // Read now, because take_up clears the combatant record that holds the group.
  const s32 group = bw->encount_group;
  f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  battle_pos_get(pos, x, y, z);
  bw->ctrl &= ~btl_ctrl::DEAD;
  bw->stat &= ~btl_stat::FATAL;
  bhit_obj_delete(old);
  // The old sound actor ends here because take_model starts one for the new model.
  if (w->held & btl_held::SOUND) End3DActor(w->sound_hd);
  w->held &= ~btl_held::SOUND;
  std::memcpy(w->pos, pos, sizeof w->pos);
  // Saved before take_up and handed to place, so scale_tmp keeps the replaced enemy's values while
  // scale takes the new row's.
  const f32 scale_tmp[4] = {w->scale_tmp[0], w->scale_tmp[1], w->scale_tmp[2], w->scale_tmp[3]};
  take_up(w, row, data, group, true);
  place(w, pos, scale_tmp, x, y, z);
  // The old model goes last, once w->mdl points to the new clone and its hit volumes are gone.
  if (old) u_mdl_delete(old);
  gh_trace("battle change enemy %d at %d %d %d group %d", id, x, y, z, group);
  return 1;
}

void battle_ene_release(_BATTLE_OBJECT* w, s32 opt) {
  _BTL_CHARA_STATE* bw = w->bw;
  gh_trace("battle release enemy at %d %d %d opt %d ene_smf %d", w->x, w->y, w->z, opt, bsys.ene_smf);
  if (opt == 0 && bsys.tgt == w) {
    bsys.tgt = nullptr;
    bsys.tgt_x = bsys.tgt_y = bsys.tgt_z = -1;
    bsys.cur_x = bsys.cur_y = bsys.cur_z = -1;
    bsys.cur_w = 0;
  }
  if (bw && (bw->stat & btl_stat::ENEMY)) {
    // The last enemy released decides this flag: an escape sets it, a later defeat clears it
    // again. Gimmicks and the aura leave it alone.
    if (!(bw->stat & (btl_stat::GIMMICK | btl_stat::AURA))) {
      if (bw->ctrl & btl_ctrl::ESCAPE) bsys.result.flag2 |= kEscapedFlag;
      else bsys.result.flag2 &= ~kEscapedFlag;
    }
    for (s32 k = 0; k < 11; ++k)
      if (bw->*kVisuals[k] && bw->*kVisualEnds[k] == 0) {
        effect_fade_stop(bw->*kVisuals[k], kVisualFade);
        bw->*kVisuals[k] = nullptr;
      }
  }
  if (opt == 0) {
    // Out of the ring before the wait below, yet model, work and count stay held until the battle
    // loop is over.
    w->obj_stat = 0;
    btl_obj_ring_del(w);
  }
  bhit_obj_delete(w->mdl);
  w->bh = nullptr;
  if (opt == 0) {
    // A dying enemy stays until the battle loop has ended.
    while (GameFlag & GAME_FLAG_BATTLE) TsWait(1);
    if (bw) bw->hp = 0;
  }
  if (w->eff && w->eff_back == 0) {
    _EFFECT_PLAY_WORK* e = w->eff;
    w->eff = nullptr;
    effect_stop(e);
  }
  w->eff = nullptr;
  if (opt != 0) return;
  // What a release already under way (one waiting above) has not given
  // back: each is given back once.
  if (w->mdl) u_mdl_delete(w->mdl);
  w->mdl = nullptr;
  if (w->held & btl_held::SOUND) End3DActor(w->sound_hd);
  if (w->held & btl_held::ENE_SMF) {
    const s32 n = bsys.ene_smf - 1;
    // Kept within 0 to 999, so a count already at 0 stays 0.
    bsys.ene_smf = n < 0 ? 0 : n > kEneSmfMax ? kEneSmfMax : n;
  }
  w->held = 0;
  w->stat = 0;
  w->obj_stat = 0;
  if (bw) bw->stat = bw->ctrl = 0;
  _TsSys* t = w->tp;
  void* work = w->tp_data;
  w->tp = nullptr;
  w->tp_data = nullptr;
  // The task is detached from its work before the work is freed, and ended as the very last step,
  // when nothing is left to give back.
  if (t) t->work = nullptr;
  if (work && bsys.boss == work) boss_work_unbind(static_cast<_BTL_BOSS_WORK*>(work));
  if (work) _vq_free(work);
  gh_trace("battle released enemy at %d %d %d ene_smf %d", w->x, w->y, w->z, bsys.ene_smf);
  if (t) TsDoneOne(t);
}
