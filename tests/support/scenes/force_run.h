// The battle test scene's force run (built with FORCE_RUN): the leader
// knows the sample sheet's force 40 (a party force of 4 FP) and casts it
// through the command window by the run's input; then a task of its own in
// control level 2 has the leader cast every other row of the force table in
// turn on the first enemy (a force row of its own for each id, costing
// nothing, dealing nothing; its HP full again before each), each once the
// previous one has ended; then
// the enemy casts a sealed force whose name is printed. Each cast and the
// enemy's energy are traced ("force run …").
#pragma once
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_cmd.h"
#include "engine/vq_sys.h"
#include "force/eff_func.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"

namespace force_run {
// The row cast through the window, in the sample sheet with a category of
// page 02B and battle use.
constexpr s32 kWindowRow = 40;
constexpr s32 kClockHeld = 3 * 30 + 29;  // 0:03 on the battle clock
FORCE_PARAM_SHEET_TAG rows[80];
FORCE_PARAM_SHEET_TAG sealed;
s32 next = 0, rest = 0;
bool enemy_cast = false;
bool fields = false;  // a lasting field was cast

_BTL_CHARA_STATE* first_enemy() {
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o && o != &btl_obj_root; o = o->next)
    if (o->bw && (o->bw->stat & btl_stat::ENEMY) && o->bw->hp > 0) return o->bw;
  return nullptr;
}

void cast(_BTL_CHARA_STATE* by, _BTL_CHARA_STATE* on, FORCE_PARAM_SHEET_TAG* row) {
  _BTL_TGT_WORK& t = by->t;
  std::memset(&t, 0, sizeof t);
  t.bw = by;
  t.main_tgt = t.tgt[0] = on;
  t.tgt_c = 1;
  t.gauge = -1.0f, t.hit_per = 1.0f;
  t.force = row;
  btl_eff_call(&t);
}

void task(_TsSys*) {
  _BTL_CHARA_STATE* leader = &bsys.pc_stat[0];
  _BTL_CHARA_STATE* enemy = bsys.init ? first_enemy() : nullptr;
  if (!enemy || !leader->obj || bsys.timer_wait < 40 || enemy_cast) return;
  // The table's forces play longer than the battle's five seconds: the
  // clock is held at 3 while they are cast.
  if (GameEnv.energy_timer < kClockHeld) GameEnv.energy_timer = kClockHeld;
  // The window's cast first, till it released the leader.
  const _BTL_CMD_RET& w = btl_cmd::ret_work;
  if (next == 0 && (w.ret != 1 || w.ruv_ret_work.act_no != kWindowRow || !leader->t.act_endback)) return;
  // The last cast still holds the leader, still plays, or its bonbon is not
  // back in the hand.
  // A lasting field (26, 140) plays on after it let the leader go: it is
  // not waited for (the next field ends the last one).
  if (next > 0 && (!leader->t.act_endback || force_live_count() > (fields ? 1 : 0) ||
                   (bonbon_work_flag(leader->bonwork) & BON_FLAG_THROW)))
    return;
  if (next < force_rows_c && force_rows[next].id == kWindowRow) ++next;
  if (next < force_rows_c) {
    // Bonbons that strike by themselves (forces 1 to 3, 10, 11) must not
    // defeat the enemy before the table is through.
    enemy->hp = enemy->hp_max;
    FORCE_PARAM_SHEET_TAG& r = rows[next];
    std::memset(&r, 0, sizeof r);
    r.id = force_rows[next].id;
    gh_trace("force run cast %d", s32(r.id));
    cast(leader, enemy, &r);
    if (r.id == 26 || r.id == 140) fields = true;
    ++next;
    rest = 30;  // the last cast's texts fade before the enemy's
    return;
  }
  if (--rest > 0) return;
  std::memset(&sealed, 0, sizeof sealed);
  sealed.id = 13;
  const char name[] = "テストフォース";
  std::memcpy(sealed.name, name, sizeof name);
  sealed.energy = 10;
  sealed.bits154[0] = 0x80 | 0x40;  // name_print and seal, the first two bits (FORCE_BITS)
  enemy->stat |= 0x100;
  enemy->s_seal_time = enemy->s_seal_actc = -1;  // for good, as the damage step stores it
  const s32 before = enemy->energy;
  cast(enemy, leader, &sealed);
  gh_trace("force run enemy energy spent %d", before - enemy->energy);
  enemy_cast = true;
}

void start() { _TsCreate(&TsCtrlGrp2, task, 0); }

// The window's force known to the leader (read before the field).
void teach() { GameEnv.pc_param_work[1].save.equip.force[kWindowRow >> 3] |= u8(1u << (kWindowRow & 7)); }
}  // namespace force_run
