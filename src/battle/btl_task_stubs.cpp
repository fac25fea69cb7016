// STAND-INS for the bosses, the party's allies until
// they are built, each with a trace line: enough for a battle to run from
// its start to a result. Bosses act by spending full gauges. See
// docs/battle.md.
#include <cstring>
#include "base/trace.h"
#include "battle/bhit.h"
#include "battle/btl_bonbon_parts.h"
#include "battle/btl_cmd.h"
#include "battle/btl_if.h"
#include "battle/btl_line.h"
#include "battle/btl_result.h"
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

void enemy_gone(_BATTLE_OBJECT* w) {
  _BTL_CHARA_STATE& b = w->_bw;
  battle_result_ene_add(&w->ene_param_work, b.stat);
  b.ctrl |= btl_ctrl::DEAD;
  b.hp = 0;
  gh_trace("battle enemy %d at %d %d %d down", w->ene_param_work.now.id, w->x, w->y, w->z);
  battle_ene_release(w, 0);
}

}  // namespace

namespace {
// The boss forms until their behaviour is built: a full gauge is spent.
void boss_stand_in(_TsSys* task) {
  auto* work = static_cast<_BTL_BOSS_WORK*>(task->work);
  _BATTLE_OBJECT* w = work ? work->obj : nullptr;
  if (!w) return;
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
}  // namespace

void ene_action_ctrl_boss(_TsSys* task) { boss_stand_in(task); }
void ene_action_ctrl_boss_bit(_TsSys* task) { boss_stand_in(task); }

namespace {
// A party object entered raises bsys.pc_die_smf; the ally's task lowers
// it while the ally is down (marking it so with ctrl 0x10, as the fall
// sequence does) and raises it again when it stands.
void member_down_mark(_TsSys* task) {
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    if (bsys.pc_tp[i] != task) continue;
    _BTL_CHARA_STATE& st = bsys.pc_stat[i];
    if (!st.obj) return;
    const bool down = (st.ctrl & btl_ctrl::DEAD) != 0, marked = (st.ctrl & btl_ctrl::DOWN) != 0;
    if (down && !marked) {
      st.ctrl |= btl_ctrl::DOWN;
      if (bsys.pc_die_smf > 0) --bsys.pc_die_smf;
      gh_trace("battle pc %d down pc_die_smf %d", i, bsys.pc_die_smf);
    } else if (!down && marked) {
      st.ctrl &= ~btl_ctrl::DOWN;
      ++bsys.pc_die_smf;
      gh_trace("battle pc %d stands pc_die_smf %d", i, bsys.pc_die_smf);
    }
    return;
  }
}
}  // namespace
void npc_task_ctrl(_TsSys* task) { member_down_mark(task); }
void boss_battle_update() {}

void btl_test_reset() {
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&battle_obj_tbl, 0, sizeof battle_obj_tbl);
  btl_obj_ring_reset();
  std::memset(&def_btl_entry, 0, sizeof def_btl_entry);
  ACTION_ENERGY_MAX = 1000;
  btl_obj_enum_c = pc_stat_enum_c = 0;
  // The hit volumes lay in the old memory.
  bhit_root.next = bhit_root.prev = &bhit_root;
  bhit_root.wait = 0.0f;
  currenct_fld_tmp = nullptr;
  bmap_unique = 0;
  btl_line_test_reset();
  btl_hud_test_reset();
  btl_input_test_reset();
  btl_cmd_test_reset();
  bon_item_eff_test_reset();
}
