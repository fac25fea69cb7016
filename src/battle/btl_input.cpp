// The player's turn: the member whose gauge is full aims with the stick,
// charges the bonbon by tilting it (the energy drains into the charge) and
// throws by letting go; the menu button opens the command window for a
// force or an item, the shoulder buttons hand the turn to another member.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_cmd.h"
#include "battle/btl_hud.h"
#include "battle/btl_if.h"
#include "battle/btl_obj.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "force/force_if.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/item_param.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "ui/ruv_data.h"

namespace {
constexpr s32 kSeCharge = 118, kSeSwing = 119, kSeFull = 133;
constexpr s32 kChargeFade = 15, kSwingFade = 8, kSwingTicks = 4;
constexpr s32 kDeadZone = 64 * 64;
constexpr s32 kFaceStep = 0x444, kCastTurnStep = 0x38E, kCastTurnFrames = 24, kCastStart = 20;
constexpr s32 kFullPart = 87, kFullForce = 173, kFullEffect = 165;
constexpr s32 kSealedCharaA = 5, kSealedCharaB = 6;  // throw with variant 0 only
constexpr s32 kCmdForce = 1, kCmdItem = 2;

struct Turn {
  _BTL_CHARA_STATE* bw;
  s32 result;
  s32 charge_se, swing_se;
  u32 swing_tick;
};

// The member whose turn began with the last call (its begin traced once).
_BTL_CHARA_STATE* g_holder;

_PC_PARAM_WORK* pc_of(const _BTL_CHARA_STATE* bw) { return static_cast<_PC_PARAM_WORK*>(bw->param); }
s32 chara_id(const _BTL_CHARA_STATE* bw) { return bw->param ? pc_param_id(pc_of(bw)) : 0; }

// Turns obj toward p by the turn clamped to +-step, when more than `least`
// is left; the turn that was left.
s32 turn_toward(_BATTLE_OBJECT* obj, const f32 p[3], s32 step, s32 least) {
  const s32 d = CalcP2PTurn(p, obj->pos, obj->rot[1]);
  if (std::abs(d) > least) obj->rot[1] -= std::clamp(d, -step, step);
  return d;
}

void face_target(_BTL_CHARA_STATE* bw) {
  _BATTLE_OBJECT* t = target_obj_get();
  if (bw->obj && t) turn_toward(bw->obj, t->pos, kFaceStep, kFaceStep);
}

bool fit_for_turn(const _BTL_CHARA_STATE& b, s32 slot) {
  return GameEnv.party_id[slot] != 0 && b.hp != 0 && b.energy >= ACTION_ENERGY_MAX && GameEnv.energy_timer != 0 &&
         !(b.stat & btl_stat::STOPPED) && !(b.ctrl & btl_ctrl::NPC);
}

// The turn handed to the next fit member in the direction asked; false
// when there is none.
bool hand_over(_BTL_CHARA_STATE* bw, u32 trg) {
  const s32 me = bw->party_id;
  if (me < 0 || me >= BTL_PC_MAX) return false;
  const s32 dir = (trg & MPAD_L) ? 1 : (trg & MPAD_R) ? -1 : 0;
  if (!dir) return false;
  for (s32 k = 1; k < BTL_PC_MAX; ++k) {
    const s32 i = (me + dir * k + BTL_PC_MAX) % BTL_PC_MAX;
    _BTL_CHARA_STATE& o = bsys.pc_stat[i];
    if (!fit_for_turn(o, i)) continue;
    bw->ctrl &= ~btl_ctrl::TURN;
    o.ctrl |= btl_ctrl::TURN;
    gh_trace("battle turn hand over %d -> %d", me, i);
    return true;
  }
  return false;
}

// The swing sound follows fast stick movements late in the charge.
void swing(Turn& t, f32 c, f32 speed) {
  const s32 step = btl_swing_rule(c, speed, FrameCtrlCount, &t.swing_tick, t.swing_se >= 0);
  if (step > 0) {
    t.swing_se = PlaySe(0, kSeSwing);
  } else if (step < 0) {
    StopSe(t.swing_se, kSwingFade);
    t.swing_se = -1;
  }
  if (t.swing_se >= 0) SetSeVolume(t.swing_se, c, 0);
}

void place_bonbons(_BONBON_WORK* bon, f32 c, bool held) {
  const s32 n = std::clamp(bon->bon_c, 0, kBonWorkBonMax);
  const f32 a = 2.0f * std::sin(0.78625f * 4.0f * (c - 0.75f));
  const s32 spin = s32(5.0f + 50.0f * c) * 65536 / 360;
  for (s32 b = 0; b < n; ++b) {
    _PS2_MODEL* m = bon->bon[b];
    if (!m) continue;
    f32 p[3] = {bon->bon_mot_pos[b][0], bon->bon_mot_pos[b][1], bon->bon_mot_pos[b][2] - (3.0f + 3.0f * c)};
    if (!held) {
      p[0] += 0.04f * f32(bsys.bonbon_x) * c;
      p[1] += 0.04f * f32(bsys.bonbon_y) * c;
    }
    if (c > 0.75f)
      for (f32& v : p) v += float_rand2(-a, a);
    smooth_vector(m->pos, m->pos, p, 0.2f);
    m->rot[0] += spin;
  }
}

// Charge full: the sound, the gauge's sparkle and, with part 87 worn, its
// force on the member.
void charge_full(_BTL_CHARA_STATE* bw) {
  PlaySe(0, kSeFull);
  n_GaugeKiraEffect(bw->gauge_id);
  gh_trace("battle charge full pc %d", bw->party_id);
  _PC_PARAM_WORK* pc = pc_of(bw);
  FORCE_PARAM_SHEET_TAG* force = find_FORCE_PARAM_SHEET(kFullForce);
  if (!pc || !pc_equip_check(pc, kFullPart) || !force) return;
  force_eff_call(bw, 0, kFullEffect, 1);
  if (pc_battle_target_enum_pc(&bw->t, bw, force->target_type, bw) == 0) return;
  bw->t.force = force;
  param_calc(1, &bw->t);
  param_calc_set(&bw->t);
  battle_bonbon_parts_consumpt(pc, find_ITEM_PARAM_SHEET(kFullPart), 0);
  gh_trace("battle charge full part %d: hp %d fp %d", kFullPart, bw->hp, bw->fp);
}

void charge_frame(Turn& t, s32 sx, s32 sy) {
  _BTL_CHARA_STATE* bw = t.bw;
  _BONBON_WORK* bon = bw->bonwork;
  const f32 c = f32(bsys.bonbon_pow) / f32(ACTION_ENERGY_MAX);
  const bool held = (MPadData[0].cnt & MPAD_BTL_HOLD) != 0;
  if (!(bon->flag & BON_FLAG_CHARGE)) {
    const s32 id = chara_id(bw);
    bon->shot_mot = id == kSealedCharaA || id == kSealedCharaB ? 0 : s32(u32(game_rand() << 15 | game_rand()) % 5);
    bw->stat &= ~btl_stat::KILLER;
    t.charge_se = PlaySe(0, kSeCharge);
    gh_trace("battle charge begin pc %d", bw->party_id);
  }
  const s32 ox = bsys.bonbon_x, oy = bsys.bonbon_y;
  bsys.bonbon_x = s32(1.5f * f32(sx));
  bsys.bonbon_y = s32(1.5f * f32(sy));
  if (t.swing_se >= 0) SetSePan(t.swing_se, 1.5f * f32(sx) / 128.0f);
  const f32 dx = f32(bsys.bonbon_x - ox), dy = f32(bsys.bonbon_y - oy);
  swing(t, c, std::clamp(0.01f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f));
  bon->flag |= BON_FLAG_CHARGE;
  place_bonbons(bon, c, held);
  face_target(bw);
  s32 step = btl_charge_step(c);
  if (bw->energy > 0) {
    step = std::min(step, bw->energy);
    bsys.bonbon_pow += step;
    bw->energy -= step;
    if (bw->energy == 0 && bsys.bonbon_pow == ACTION_ENERGY_MAX) charge_full(bw);
  }
  t.result = btl_turn::THROW;
  bsys.bonbon_type = bsys.bonbon_y < 0 ? 0 : 1;
}

// The force or item the window chose, cast by the member: its motion, and
// at frame 20 the cost paid and the action started.
s32 cast(_BTL_CHARA_STATE* bw, ruv_ret_work cmd) {  // a copy: the window's record is shared
  const bool force = cmd.act_type == kCmdForce;
  bw->t = cmd.w;
  _BATTLE_OBJECT* obj = bw->obj;
  _BONBON_WORK* bon = bw->bonwork;
  const _BTL_CHARA_STATE* tgt0 = bw->t.tgt_c > 0 ? bw->t.tgt[0] : nullptr;
  const bool own_side = tgt0 && (tgt0->stat & btl_stat::ENEMY) == (bw->stat & btl_stat::ENEMY);
  gh_trace("battle action start pc %d kind %d id %d", bw->party_id, s32(cmd.act_type), cmd.act_no);
  if (!own_side && obj) btl_cast_turn(obj, &bw->t, nullptr);
  const s32 use = force ? (own_side ? BON_FLAG_USE3 : BON_FLAG_USE2) : BON_FLAG_ITEM;
  if (bon) bon->flag |= use;
  if (obj)
    btl_obj_motion_set(obj, force ? (own_side ? btl_pc_mot::FORCE_OWN : btl_pc_mot::FORCE_OTHER) : btl_pc_mot::ITEM);
  bool started = false;
  for (s32 f = 0; obj && !btl_obj_motion_ended(obj) && !(bw->ctrl & btl_ctrl::DEAD); ++f) {
    if (f == kCastStart) {
      ruv_battle_itemfp_reduce(&cmd);
      btl_eff_call(&bw->t);
      started = true;
      gh_trace("battle action begun pc %d fp %d", bw->party_id, bw->fp);
    }
    TsWait(1);
  }
  if (obj) btl_obj_motion_link(obj, btl_obj_health_idle(obj));
  bw->ctrl &= ~(btl_ctrl::REACT | btl_ctrl::STAGGER);
  if (started)
    while (bw->t.act_endback == 0 && !(bw->ctrl & btl_ctrl::DEAD)) TsWait(1);
  else
    gh_trace("battle action dropped pc %d", bw->party_id);
  if (bon) bon->flag &= ~(force ? (BON_FLAG_USE2 | BON_FLAG_USE3) : (BON_FLAG_ITEM | BON_FLAG_USE2 | BON_FLAG_USE3));
  return force ? btl_turn::FORCE : btl_turn::ITEM;
}

// The command window, open until it answers (or no enemy is left); 0 when
// nothing is to be cast, else the turn's result.
s32 command(_BTL_CHARA_STATE* bw) {
  _BTL_CMD_RET* r = battle_command(bsys.active_pc_stat, bsys.tp);
  GameFlag |= GAME_FLAG_BONBON_INPUT;
  while (r->ret == 0 && battle_check_enemy_alive(0)) TsWait(1);
  GameFlag &= ~GAME_FLAG_BONBON_INPUT;
  // Enemies gone with the window still open: it closes with them.
  if (r->ret == 0 && btl_cmd::work && btl_cmd::work->tp) TsDoneOne(btl_cmd::work->tp);
  const ruv_ret_work cmd = r->ruv_ret_work;
  if (cmd.w.tgt_c == 0 || !battle_check_enemy_alive(0) || r->ret != 1 ||
      (cmd.act_type != kCmdForce && cmd.act_type != kCmdItem)) {
    // The pages can change the equipment.
    btl_equip_effect_change(bw->bonwork);
    pc_param_update(bw->bonwork ? bw->bonwork->user_id : chara_id(bw));
    return 0;
  }
  return cast(bw, cmd);
}

s32 turn_loop(Turn& t) {
  _BTL_CHARA_STATE* bw = t.bw;
  for (;;) {
    const _MPAD_DATA& pad = MPadData[0];
    if (!(bw->ctrl & btl_ctrl::TURN) || (bw->stat & btl_stat::STOPPED)) {
      bw->ctrl &= ~btl_ctrl::TURN;
      return btl_turn::THROW;
    }
    if (bsys.bonbon_pow == 0) {
      if ((pad.trg & MPAD_MENU) && !(GameFlag & GAME_FLAG_PARTY_SWAP) && !GameDebugMenu && IsTargetCurOn()) {
        if (const s32 r = command(bw)) return r;
      }
      if ((pad.trg & (MPAD_L | MPAD_R)) && hand_over(bw, pad.trg)) return btl_turn::NONE;
    }
    if (!battle_check_enemy_alive(0)) return t.result;
    target_select(0);
    if (bw->ctrl & (btl_ctrl::REACT | btl_ctrl::STAGGER)) {
      TsWait(1);
      continue;
    }
    // Before a charge the aim button gives the stick to the target cursor.
    const bool still = bsys.bonbon_pow == 0 && (pad.cnt & MPAD_BTL_HOLD);
    const s32 sx = still ? 0 : MPadData[0].stick[1][2], sy = still ? 0 : MPadData[0].stick[1][3];
    // A member without a bonbon work has nothing to charge.
    if ((bw->stat & btl_stat::ABSENT) || !bw->bonwork || (sx * sx <= kDeadZone && sy * sy <= kDeadZone)) {
      face_target(bw);
      return t.result;
    }
    charge_frame(t, sx, sy);
    TsWait(1);
  }
}
}  // namespace

void btl_cast_turn(_BATTLE_OBJECT* obj, const _BTL_TGT_WORK* t, const _BATTLE_OBJECT* tgt) {
  for (s32 i = 0; i < kCastTurnFrames; ++i) {
    f32 centre[3];
    if (tgt) std::memcpy(centre, tgt->pos, sizeof centre);
    else param_calc_center_pos(centre, t);
    if (turn_toward(obj, centre, kCastTurnStep, 0) == 0) break;
    TsWait(1);
  }
}

s32 btl_turn_cast(_BTL_CHARA_STATE* bw, const ruv_ret_work* cmd) { return cmd ? cast(bw, *cmd) : btl_turn::NONE; }

s32 btl_charge_step(f32 c) {
  const s32 k = (s32(16384.0f * c) >> 3) + 2048;
  return s32(1.248f * (1.0f + 15.0f * SinTbl[std::clamp(k, 0, kSinTblSize - 1)]));
}

_BTL_DMG_NUM_WORK* btl_dmg_num_take() {
  s32& c = bsys.btl_dmg_num_work_c;
  if (c < 0 || c >= BTL_TGT_MAX) c = 0;
  _BTL_DMG_NUM_WORK* r = &bsys.btl_dmg_num_work[c];
  c = (c + 1) % BTL_TGT_MAX;
  const s32 smf = r->smf;
  std::memset(r, 0, sizeof *r);
  r->smf = smf;
  return r;
}

s32 btl_swing_rule(f32 c, f32 s, u32 now, u32* last_fast, bool playing) {
  if (c <= 0.7f) return 0;
  if (s >= 0.5f) {
    *last_fast = now;
    return playing ? 0 : 1;
  }
  return playing && now - *last_fast >= u32(kSwingTicks) ? -1 : 0;
}

s32 bonbon_input(_BTL_CHARA_STATE* bw) {
  if (bw->energy < ACTION_ENERGY_MAX) return btl_turn::NONE;
  if (!(bw->ctrl & btl_ctrl::TURN) || g_holder != bw) gh_trace("battle turn pc %d", bw->party_id);
  g_holder = bw;
  bw->ctrl |= btl_ctrl::TURN;
  bw->num = btl_dmg_num_take();
  bsys.bonbon_pow = 0;
  bsys.bonbon_x = bsys.bonbon_y = 0;
  Turn t{bw, btl_turn::NONE, -1, -1, 0};
  const s32 r = turn_loop(t);
  if (bw->bonwork) bw->bonwork->flag &= ~BON_FLAG_CHARGE;
  StopSe(t.charge_se, kChargeFade);
  StopSe(t.swing_se, 0);
  if (r != btl_turn::NONE) {
    g_holder = nullptr;
    gh_trace("battle turn pc %d result %d pow %d", bw->party_id, r, bsys.bonbon_pow);
  }
  return r;
}

void btl_input_test_reset() { g_holder = nullptr; }
