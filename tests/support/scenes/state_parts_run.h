// The battle test scene's states-and-parts run (built with STATE_PARTS):
// the leader's bonbon wears the parts 105, 106 and 107 (item forces 150,
// 152 and 156), so that a full-charge hit fires their item hits; once the
// battle runs, a task of its own in control level 2 puts the sheet's
// overlimit force 69 on the leader through the damage steps, so that the
// leader slows after it, and gives it the overlimit's visual as the
// over-limit force's choreography (194) leaves it: entry 970 at its
// "Frame_root" in its over-limit slot, which the state update fades when
// the overlimit ends. The enemies enter poisoned (140) and with their
// attack raised (141). The overlimit's numbers are traced ("state parts …").
#pragma once
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "battle/btl_param.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/game_env.h"
#include "game/p_param.h"

namespace state_parts {
constexpr s32 kOverlimitForce = 69;
constexpr s32 kOverlimitVisual = 970;
constexpr u8 kParts[3] = {105, 106, 107};
bool done = false;
_BTL_TGT_WORK work;

void task(_TsSys*) {
  _BTL_CHARA_STATE* leader = &bsys.pc_stat[0];
  if (done || !bsys.init || !leader->obj || bsys.timer_wait < 40) return;
  done = true;
  FORCE_PARAM_SHEET_TAG* row = find_FORCE_PARAM_SHEET(kOverlimitForce);
  if (!row) return;
  std::memset(&work, 0, sizeof work);
  work.bw = leader;
  work.main_tgt = work.tgt[0] = leader;
  work.tgt_c = 1;
  work.gauge = work.hit_per = 1.0f;
  work.force = row;
  force_param_calc(1, &work, 0);
  param_calc_set(&work);
  f32 root[4] = {leader->obj->pos_tmp[0], leader->obj->pos_tmp[1], leader->obj->pos_tmp[2], 1.0f};
  force_node_pos(leader, "Frame_root", root);
  force_slot_drop(leader->eff_overlimit, leader->_eff_overlimit);
  force_slot_fill(leader->eff_overlimit, leader->_eff_overlimit, kOverlimitVisual, root);
  gh_trace("state parts overlimit on the leader: stat 0x%x time %d actc %d visual %s", unsigned(leader->stat),
           leader->s_overlimit_time, leader->s_overlimit_actc, leader->eff_overlimit ? "on" : "none");
}

void start() { _TsCreate(&TsCtrlGrp2, task, 0); }

// The parts on the leader's bonbon (read before the field).
void wear() {
  _PC_EQUIP& eq = GameEnv.pc_param_work[1].save.equip;
  for (int k = 0; k < 3; ++k) eq.bonbon_parts[k][0] = kParts[k];
}
}  // namespace state_parts
