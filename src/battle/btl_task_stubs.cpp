// STAND-INS for the combatants, the party's turn, states and results until
// they are built, each with a trace line: enough for a battle to run from
// its start to a result. Enemies act by spending full gauges; a throw takes
// half an enemy's maximum HP. See docs/battle.md.
#include <cstring>
#include "base/trace.h"
#include "battle/btl_if.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_fb.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"

namespace {
constexpr u32 kDecide = 0x8;
constexpr s32 kShotWait = 10;
constexpr s32 kTaskStack = 0x4000;
constexpr const ParamBits& kGimmick = ENEMY_BITS[8];
static_assert(ENEMY_BITS[8].offset == 540 && ENEMY_BITS[8].bit == 2);

bool ordinary(const _BTL_CHARA_STATE& b) { return !(b.stat & btl_stat::GIMMICK); }

void enemy_gone(_BATTLE_OBJECT* w) {
  _BTL_CHARA_STATE& b = w->_bw;
  _BTL_RESULT& r = bsys.result;
  if (r.ene_c < BTL_RESULT_MAX) {
    r.ene[r.ene_c] = &w->ene_param_work;
    r.ene_stat[r.ene_c] = b.stat;
    ++r.ene_c;
  }
  b.ctrl |= btl_ctrl::DEAD;
  b.hp = 0;
  gh_trace("battle enemy %d at %d %d %d down", w->ene_param_work.now.id, w->x, w->y, w->z);
  if (ordinary(b)) --bsys.ene_smf;
  battle_ene_release(w, 0);
}

// The enemy the throw hits: the aimed one, else the first still standing.
_BATTLE_OBJECT* shot_target() {
  _BATTLE_OBJECT* t = target_obj_get();
  if (t && t->bw && t->bw->hp > 0 && (t->stat & 0x1)) return t;
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next)
    if (o->bw && (o->bw->stat & btl_stat::ENEMY) && o->bw->hp > 0 && !(o->bw->ctrl & btl_ctrl::DEAD)) return o;
  return nullptr;
}

void closing(s32 mode, s32 opt) {
  EndBattleTimer();
  FadeSet(10, 30);
  while (!IsFadeEnd()) TsWait(1);
  GameFlag = (GameFlag & ~GAME_FLAG_BATTLE_EFFECT) | GAME_FLAG_RESULT_FADE;
  if (opt != 0) {
    effect_all_free();
    TsWait(2);
    battle_end(0);
    TsWait(1);
    return;
  }
  battle_scp_pop_data(mode, 0);
  // The field's positions and camera back, the follow camera aimed again.
  obj_pos_pop_all();
  camera_pop();
  if (CurrentCamera && CurrentCamera->type == 2 && !(trace_cam.flag & 0x1)) trace_camera_set(CurrentCamera->obj);
  gh_trace("stub battle result: camera back type %d", CurrentCamera ? CurrentCamera->type : -1);
}

void result_stub(const char* name, s32 mode, s32 opt) {
  const bool out = GameEnv.energy_timer == 0 || bsys.auto_fail || opt != 0 || bsys.result.ene_c == 0;
  bsys.result.flag = out ? 0x10 : 8;
  gh_trace("stub %s %d %d: flag %d", name, mode, opt, bsys.result.flag);
  closing(mode, opt);
}
}  // namespace

s32 battle_ene_entry(_BATTLE_OBJECT* w, s32 id, s32 x, s32 y, s32 z, s32 group) {
  ENEMY_PARAM_SHEET_TAG* row = find_ENEMY_PARAM_SHEET(id);
  if (!row) return 0;
  _BTL_CHARA_STATE& b = w->_bw;
  w->bw = &b;
  _ENE_PARAM& now = w->ene_param_work.now;
  w->ene_param_work.tag = row;
  now.id = row->id;
  now.model_id = row->model_id;
  now.hp_max = row->hp_max_2;
  now.force_max = row->force_max_2;
  now.speed = row->speed_2;
  now.recovery = row->recovery_2;
  now.gimmick = param_bits_get(row, kGimmick);
  now.cam_type = param_bits_get(row, ENEMY_BITS[7]);
  w->ene_param_work.lv_up = now;
  b.param = &w->ene_param_work;
  b.hp = b.hp_max = now.hp_max;
  b.fp = b.fp_max = now.force_max;
  b.energy_add = now.speed;
  b.stat = btl_stat::ENEMY | (now.gimmick ? btl_stat::GIMMICK : 0);
  b.encount_group = group;
  b.obj = w;
  w->x = x, w->y = y, w->z = z;
  w->model_id = row->model_id + 1000;
  battle_pos_get(w->pos_tmp, x, y, z);
  w->pos_tmp[3] = 1.0f;
  std::memcpy(w->pos, w->pos_tmp, sizeof w->pos);
  for (s32& n : w->obj_id) n = -1;
  w->stat |= 0x1;
  btl_obj_ring_init(w);
  btl_obj_ring_add(w);
  if (_TsSys* t = _TsCreate(&TsCtrlGrp2, ene_action_ctrl, kTaskStack)) {
    t->work = w;
    w->tp = t;
  }
  if (ordinary(b)) ++bsys.ene_smf;
  gh_trace("stub battle_ene_entry %d at %d %d %d group %d hp %d speed %d", id, x, y, z, group, b.hp, b.energy_add);
  return 1;
}

void battle_ene_release(_BATTLE_OBJECT* w, s32 opt) {
  gh_trace("stub battle_ene_release %d %d %d %d", w->x, w->y, w->z, opt);
  if (opt != 0) return;
  btl_obj_ring_del(w);
  w->stat &= ~0x1;
  _TsSys* t = w->tp;
  w->tp = nullptr;
  if (t) TsDoneOne(t);
}

_BATTLE_OBJECT* battle_pc_entry(s32 model_id, s32 slot) {
  _OBJECT_DATA_PACK* data = obj_data_find_wait(model_id);
  gh_trace("stub battle_pc_entry %d %d: %s", model_id, slot, data && data->proc == OBJ_DATA_READY ? "in" : "none");
  if (!data || data->proc != OBJ_DATA_READY) return nullptr;
  _BATTLE_OBJECT* w = &battle_obj_tbl.pc[slot];
  std::memset(w, 0, sizeof *w);
  w->bw = &bsys.pc_stat[slot];
  w->data = data;
  w->model_id = model_id;
  battle_pos_get_pc(w->pos_tmp, slot);
  std::memcpy(w->pos, w->pos_tmp, sizeof w->pos);
  for (s32& n : w->obj_id) n = -1;
  w->stat |= 0x1;
  btl_obj_ring_init(w);
  btl_obj_ring_add(w);
  return w;
}

void battle_pc_release(_BATTLE_OBJECT* w) {
  gh_trace("stub battle_pc_release %d", s32(w - battle_obj_tbl.pc));
  btl_obj_ring_del(w);
  w->stat &= ~0x1;
}

void ene_action_ctrl(_TsSys* task) {
  auto* w = static_cast<_BATTLE_OBJECT*>(task->work);
  _BTL_CHARA_STATE& b = w->_bw;
  if (b.hp <= 0 || (b.ctrl & btl_ctrl::DEAD)) return enemy_gone(w);
  if (b.energy < ACTION_ENERGY_MAX) return;
  if (bsys.first_attack && (b.stat & btl_stat::FIRST_HELD)) {
    if (b.stat & btl_stat::FIRST_BEGUN) return;
    b.stat |= btl_stat::FIRST_BEGUN;
  }
  gh_trace("battle turn enemy %d at %d %d %d", b.param ? w->ene_param_work.now.id : 0, w->x, w->y, w->z);
  battle_energy_use(&b, nullptr, nullptr, nullptr, 0);
}

void pc_task_ctrl(_TsSys*) {}
void npc_task_ctrl(_TsSys*) {}
void boss_battle_update() {}
void battle_aura_entry(_BATTLE_OBJECT*) { gh_trace("stub battle_aura_entry"); }
void* bonbon_change(_PS2_MODEL*, s32 chara, _BTL_CHARA_STATE*) {
  gh_trace("stub bonbon_change %d", chara);
  return nullptr;
}
void param_calc_set(_BTL_TGT_WORK* work) {
  if (!work || work->tgt_c < 1 || !work->tgt[0]) return;
  _BTL_CHARA_STATE* t = work->tgt[0];
  const s64 hp = s64(t->hp) + work->hp[0];
  t->hp = s32(hp > t->hp_max ? t->hp_max : hp < 0 ? 0 : hp);
  gh_trace("stub param_calc_set hp %d", t->hp);
}
void battle_state_update(_BTL_CHARA_STATE*, s32) {}
void battle_state_action_end_update(_BTL_CHARA_STATE*, s32) {}

s32 bonbon_input(_BTL_CHARA_STATE* bw) {
  if (!(bw->ctrl & btl_ctrl::TURN)) {
    bw->ctrl |= btl_ctrl::TURN;
    bw->num = &bsys.btl_dmg_num_work[bsys.btl_dmg_num_work_c++ % BTL_TGT_MAX];
    bw->num->dmg_num_c = 0;
    gh_trace("battle turn pc %d", bw->party_id);
  }
  return (MPadData[0].trg & kDecide) ? 1 : 0;
}

void bonbon_shot(void*) {
  _BTL_CHARA_STATE* pc = bsys.active_pc_stat;
  if (_BATTLE_OBJECT* t = shot_target()) {
    _BTL_CHARA_STATE* b = t->bw;
    const s32 dmg = (b->hp_max + 1) / 2;
    b->hp = b->hp > dmg ? b->hp - dmg : 0;
    if (b->hp == 0) b->ctrl |= btl_ctrl::DEAD;
    gh_trace("stub bonbon_shot %d %d %d: %d left", t->x, t->y, t->z, b->hp);
  }
  if (pc) battle_energy_use(pc, nullptr, nullptr, nullptr, 0);
  TsWait(kShotWait);
}

void battle_result_msg_all(s32 mode, s32 opt) { result_stub("battle_result_msg_all", mode, opt); }
void battle_result_msg_all2(s32 mode, s32 opt) { result_stub("battle_result_msg_all2", mode, opt); }
void battle_result_msg_all3(s32 mode, s32 opt) { result_stub("battle_result_msg_all3", mode, opt); }
void battle_result_msg_all4(s32 mode, s32 opt) { result_stub("battle_result_msg_all4", mode, opt); }
void battle_result_msg_all5(s32 mode, s32 opt) { result_stub("battle_result_msg_all5", mode, opt); }

namespace {
s32 g_wipe = 0;  // 0 none, 1 running, 2 paused
}  // namespace
// The wipe ends at once: done as soon as it is not held.
void screen_wipe_start(s32 time, s32 kind) {
  g_wipe = 1;
  gh_trace("stub screen_wipe_start %d %d", time, kind);
}
void screen_wipe_pause(s32 on) { g_wipe = on ? 2 : (g_wipe ? 1 : 0); }
s32 screen_wipe_done() { return g_wipe != 2; }
void screen_wipe_end() { g_wipe = 0; }

void btl_test_reset() {
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&battle_obj_tbl, 0, sizeof battle_obj_tbl);
  btl_obj_ring_reset();
  std::memset(&def_btl_entry, 0, sizeof def_btl_entry);
  ACTION_ENERGY_MAX = 1000;
  btl_obj_enum_c = pc_stat_enum_c = 0;
  currenct_fld_tmp = nullptr;
  bmap_unique = 0;
  g_wipe = 0;
}
