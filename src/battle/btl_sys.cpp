// The battle task: the clock, the enemy side's energy and regeneration, the
// per-frame state update and the battle camera. Turns, costs and the small
// shared services are btl_turn.cpp.
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "battle/btl_sys.h"
#include "engine/vq_dbg.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "ui/ruv_main.h"

namespace {
// Runs the battle as an endless loop: it finds the aimed object, steps the clock, updates the
// states of the party and then the enemies, and moves the camera. `bsys` holds the state these
// steps share, while the clock's frame count is in `GameEnv.energy_timer`. The aim is resolved
// once at the top, so the camera uses the object named before the state updates ran. Party energy
// is not stepped in the loop but in battle_pc_energy_update, through the same step function that
// the enemy side uses.
constexpr u32 kFreeCameraSwitch = 3843, kCameraTuneSwitch = 3864;
constexpr s32 kClockStart = 30;
constexpr s32 kRegenFrames = 150;
constexpr u32 kBattlePadBit = 0x2;
constexpr s32 kTraceCamClockStop = 0x4;
constexpr f32 kTargetShift = 0.14516f;
constexpr f32 kVmax = 1.10533f, kAccel = 1.31709f;

void copy_camera(_CAMERA& dst, const _CAMERA& src) {
  for (int i = 0; i < 3; ++i) dst.view[i] = src.view[i];
  dst.rx = src.rx, dst.ry = src.ry, dst.rz = src.rz, dst.fov = src.fov;
}

void clock_step() {
  if (GameDebugMenu || dbg_menu_num() || !(GameFlag & GAME_FLAG_BATTLE)) return;
  // The wait counter rises only on frames that pass the test above. From 0, thirty such frames
  // return here and the 31st is the first to touch the clock.
  if (++bsys.timer_wait <= kClockStart) return;
  if (!(trace_cam.flag & kTraceCamClockStop)) {
    if (GameEnv.energy_timer > 0) --GameEnv.energy_timer;
    // The timer counts frames and is passed on divided by 30, rounded down: 89 gives 2.
    SetBattleTimer(GameEnv.energy_timer / 30, -1);
  }
  // Outside the camera-flag test, so a timer already at 0, or auto_fail, takes TURN away even
  // while the clock is stopped.
  if (GameEnv.energy_timer == 0 || bsys.auto_fail)
    for (_BTL_CHARA_STATE& pc : bsys.pc_stat) pc.ctrl &= ~btl_ctrl::TURN;
}

void regeneration(_BTL_CHARA_STATE* bw) {
  auto* ep = static_cast<_ENE_PARAM_WORK*>(bw->param);
  if (!ep || !ep->tag || ep->tag->recovery_2 == 0) return;
  // From 0, 150 calls return here and the 151st recovers; the counter restarts at the end.
  if (++bw->recovery_time <= kRegenFrames) return;
  // Recovery goes through the normal target work with the enemy as both user and only target, so
  // the previous action's contents must be cleared first.
  std::memset(&bw->t, 0, sizeof bw->t);
  bw->t.bw = bw;
  bw->t.tgt_c = 1;
  bw->t.tgt[0] = bw;
  // The spread is recovery_3 - recovery_2 + 1, held to at least 1 so the remainder never divides
  // by zero. With 10 and 14 the draw is taken modulo 5 and added to now.recovery.
  bw->t.hp[0] = ep->now.recovery + game_rand() % (ep->tag->recovery_3 - ep->tag->recovery_2 + 1 > 0
                                                      ? ep->tag->recovery_3 - ep->tag->recovery_2 + 1
                                                      : 1);
  param_calc_set(&bw->t);
  bw->recovery_time = 0;
}

bool can_gain(const _BTL_CHARA_STATE* bw) {
  return bw->hp != 0 && !(bw->stat & (btl_stat::STOPPED | btl_stat::ABSENT)) && !(bw->ctrl & btl_ctrl::NO_ENERGY);
}

void enemy_side() {
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next) {
    _BTL_CHARA_STATE* bw = o->bw;
    if (!bw || (bw->ctrl & btl_ctrl::DEAD) || (bw->stat & btl_stat::FATAL) || !(bw->stat & btl_stat::ENEMY)) continue;
    if (can_gain(bw)) battle_energy_step(bw);
    regeneration(bw);
    battle_state_update(bw, 0);
  }
}

void camera_step(const _BATTLE_OBJECT* tgt) {
  // Without a target the cam_tgt values of the last one stay, so the camera keeps its preset.
  if (tgt) {
    const auto* ep = tgt->bw ? static_cast<const _ENE_PARAM_WORK*>(tgt->bw->param) : nullptr;
    bsys.cam_tgt_cam_type = (tgt->bw && (tgt->bw->stat & btl_stat::ENEMY) && ep) ? ep->now.cam_type : 0;
    bsys.cam_tgt_y = tgt->y;
    for (int i = 0; i < 4; ++i) bsys.cam_tgt_pos_tmp[i] = tgt->pos_tmp[i];
  }
  _CAMERA& cam = bsys.cam;
  // Element 3 holds the starting fov, and 0 there means no glide has begun. A new aim cell also
  // restarts the glide from the camera's current place.
  if (bsys.prev_cam_rot[3] == 0.0f || bsys.tgt_x != bsys.cur_x || bsys.tgt_y != bsys.cur_y || bsys.tgt_z != bsys.cur_z) {
    bsys.cur_x = bsys.tgt_x, bsys.cur_y = bsys.tgt_y, bsys.cur_z = bsys.tgt_z;
    bsys.cur_spd = 0.01f;
    bsys.cur_time = 0;
    bsys.cur_dis = 0.0f;
    for (int i = 0; i < 4; ++i) bsys.prev_cam_pos[i] = cam.view[i];
    bsys.prev_cam_rot[0] = cam.rx, bsys.prev_cam_rot[1] = cam.ry, bsys.prev_cam_rot[2] = cam.rz;
    bsys.prev_cam_rot[3] = cam.fov;
  }
  const s32 p = bsys.cam_tgt_cam_type != 0 ? 2 : (bsys.cam_tgt_y < 1 ? 0 : 1);
  f32 vmax = kVmax, accel = kAccel;
  if (flag_bit(kCameraTuneSwitch)) {
    vmax += f32(debug_val[0]) / 100.0f;
    accel += f32(debug_val[1]) / 100.0f;
  }
  vmax *= 0.5f;
  s32 no = 0;
  if (GetRUVSelectAction(&no) == 1 && (no == 5 || no == 6)) {
    const _BATTLE_CAMERA_BASE& e = battle_camera_base[no == 5 ? 3 : 2];
    for (int i = 0; i < 4; ++i) bsys.ef_cam.pos[i] = e.pos[i], bsys.ef_cam.rot[i] = e.rot[i];
    bsys.ef_cam_end = no == 5 ? 20.0f : 30.0f;
    bsys.ef_cam_c = bsys.ef_cam_wait = bsys.ef_cam_opt = 0.0f;
  }
  const _BATTLE_CAMERA_BASE& pre = battle_camera_base[p];
  f32 g[4] = {pre.pos[0] + kTargetShift * bsys.cam_tgt_pos_tmp[0], pre.pos[1], pre.pos[2], 0.0f};
  f32 d[3] = {g[0] - cam.view[0], g[1] - cam.view[1], g[2] - cam.view[2]};
  const f32 len = flen(d);
  f32 step[3];
  _NormalizeXYZ(step, d);
  for (f32& s : step) s *= bsys.cur_spd;
  const f32 e[3] = {g[0] - bsys.prev_cam_pos[0], g[1] - bsys.prev_cam_pos[1], g[2] - bsys.prev_cam_pos[2]};
  const f32 whole = flen(e);
  // Share of the path covered: 10 units at the start and 4 left gives 0.6. A path of zero length
  // counts as finished, which avoids dividing by zero.
  const f32 progress = whole == 0.0f ? 1.0f : 1.0f - len / whole;
  f32 rot[4];
  smooth_vector4(rot, bsys.prev_cam_rot, pre.rot, progress);
  cam.rx = rot[0], cam.ry = rot[1], cam.rz = rot[2], cam.fov = rot[3];
  if (len > 0.1f) {
    // cur_dis sums the speeds gained while accelerating and serves as the braking distance. Once
    // no more than that remains, speed shrinks by 2 - accel, about 0.683 untuned, for as long as
    // cur_time is above 2.
    if (len <= bsys.cur_dis) {
      if (bsys.cur_time > 2) {
        --bsys.cur_time;
        bsys.cur_spd *= 2.0f - accel;
      } else {
        step[0] = step[1] = step[2] = 0.0f;
      }
    } else {
      bsys.cur_spd *= accel;
      if (bsys.cur_spd < vmax) {
        bsys.cur_dis += bsys.cur_spd;
        ++bsys.cur_time;
      }
      if (bsys.cur_spd > vmax) bsys.cur_spd = vmax;
    }
    for (int i = 0; i < 3; ++i) cam.view[i] += step[i];
  }
  copy_camera(battle_cam.cam, cam);
  if (bsys.ef_cam_end != 0.0f) {
    if (bsys.ef_cam_wait != 0.0f) {
      bsys.ef_cam_wait -= 1.0f;
    } else {
      // At count 5 of 20 the effect camera weighs 0.25, or 0.75 when ef_cam_opt is set. The blend
      // is written to battle_cam only, so the glide in bsys.cam goes on undisturbed.
      const f32 a = bsys.ef_cam_c / bsys.ef_cam_end;
      const f32 wc = bsys.ef_cam_opt != 0.0f ? a : 1.0f - a, we = 1.0f - wc;
      _CAMERA& b = battle_cam.cam;
      for (int i = 0; i < 3; ++i) b.view[i] = wc * cam.view[i] + we * bsys.ef_cam.pos[i];
      b.rx = wc * cam.rx + we * bsys.ef_cam.rot[0];
      b.ry = wc * cam.ry + we * bsys.ef_cam.rot[1];
      b.rz = wc * cam.rz + we * bsys.ef_cam.rot[2];
      b.fov = wc * cam.fov + we * bsys.ef_cam.rot[3];
      bsys.ef_cam_c = std::floor(std::fmin(bsys.ef_cam_c + 1.0f, bsys.ef_cam_end));
    }
  }
}
}  // namespace

void battle_energy_step(_BTL_CHARA_STATE* bw) {
  const bool below = bw->energy < ACTION_ENERGY_MAX;
  // Summed in 64 bits so that a large energy_add cannot overflow before the clamp.
  bw->energy = btl_energy_clamp(s64(bw->energy) + bw->energy_add);
  if (below && bw->energy >= ACTION_ENERGY_MAX) bw->active_frame = s32(FrameCtrlCount);
}

void battle_pc_energy_update() {
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    if (!GameEnv.party_id[i]) continue;
    _BTL_CHARA_STATE* bw = &bsys.pc_stat[i];
    if ((bw->ctrl & btl_ctrl::PC_NO_ENERGY) || bsys.first_attack != 0 || !can_gain(bw)) continue;
    battle_energy_step(bw);
  }
}

void battle_sys_ctrl(_TsSys*) {
  for (;;) {
    _BATTLE_OBJECT* tgt = target_obj_get();
    game_rand();
    float_rand();
    if (flag_bit(kFreeCameraSwitch)) {
      CnData[0].flag &= ~kBattlePadBit;
      if (CurrentCamera) copy_camera(battle_cam.cam, *CurrentCamera);
    } else {
      CnData[0].flag |= kBattlePadBit;
    }
    clock_step();
    for (s32 i = 0; i < BTL_PC_MAX; ++i)
      if (GameEnv.party_id[i]) battle_state_update(&bsys.pc_stat[i], 0);
    enemy_side();
    camera_step(tgt);
    TsWait(1);
  }
}
