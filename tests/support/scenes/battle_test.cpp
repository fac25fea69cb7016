// The battle test scene "btst01", on the sample field under its name
// ("map/test/t01/btst01", whose floor name is the battle test's encounter
// row 20). Two seconds after its set-up a marker row starts a scripted
// battle on row 20 (kind 0, mode 1): the arena btl01 with one enemy 100 in
// the centre row, five seconds on the clock; each A while a member holds
// the turn throws. The answer is traced ("btst01 battle R") and the scene
// goes on on its field. Built with BATTLE_ROW, the same scene starts that
// row's battle instead (the formation and surprise runs); with AURA_FLAG,
// that story flag is set first (the rare enemy it lets appear); with
// PARTY_OF_THREE, members 2 and 3 join the leader before the field is read
// (with PARTY_GROWN, gaining speed, and member 2 strength; with
// PARTY_STRONG, all three gaining strength and speed; with PARTY_ALLY,
// member 2 joining weak and the ally, character 4; with POWER_ROD, the
// bag holding the power rod); with NO_RISE, the leader set at a level its
// battle's experience does not pass;
// with BONBON_EQUIP, the leader's bonbon wears a coating and three parts
// and the leader knows force 41;
// with FORCE_RUN, the forces of tests/support/scenes/force_run.h are cast;
// with STATE_PARTS, the states and parts of tests/support/scenes/
// state_parts_run.h;
// with THROW_PARTS, the throw's parts 69, 73 and 96; with WINDOW_CAST, the
// leader knows the force 43 (an enemy force of 5 FP), has 12 FP and 20 HP and carries
// two of item 52 (a party item) in its battle-item slots.
// With FIELD_ENCOUNTER, no scripted battle: at the same time the field's
// battles are let on (switch 3878 off) on the encounter floor "試験の野",
// so that walking meets one; each time the scene's scripts run again after
// a pause the leader's place and GameFlag are traced beside those of the
// frame before the pause.
#include "base/trace.h"
#include "game/game.h"
#include "game/game_env.h"
#ifdef FIELD_ENCOUNTER
#include "battle/btl_encount.h"
#include "game/obj.h"
#endif
#include "scp_src/common/scene.h"
#include "tests/support/scenes/one_talker.h"
#include "script/scp_battle.h"
#include "script/scp_state.h"
#ifdef FORCE_RUN
#include "tests/support/scenes/force_run.h"
#endif
#ifdef STATE_PARTS
#include "tests/support/scenes/state_parts_run.h"
#endif

namespace {
constexpr s32 kStartFrames = 60;
#ifndef BATTLE_ROW
#define BATTLE_ROW 20
#endif
constexpr s32 kBattleRow = BATTLE_ROW;

#ifdef FIELD_ENCOUNTER
void examiner_func(_TsSys*) {
  static s32 wait = kStartFrames;
  static u32 last_frame;
  static f32 last_pos[3];
  static u32 last_flag;
  if (wait >= 0 && --wait <= 0) {
    wait = -1;
    flag_bit_clr(3878);
    encount_set_floor("試験の野");
  }
  if (!Player1) return;
  if (last_frame != 0 && FrameCtrlCount > last_frame + 1)
    gh_trace("btst01 resumed at %.1f %.1f %.1f flag 0x%x (before %.1f %.1f %.1f flag 0x%x)", double(Player1->pos[0]),
             double(Player1->pos[1]), double(Player1->pos[2]), unsigned(GameFlag), double(last_pos[0]),
             double(last_pos[1]), double(last_pos[2]), unsigned(last_flag));
  last_frame = FrameCtrlCount;
  for (int k = 0; k < 3; ++k) last_pos[k] = Player1->pos[k];
  last_flag = GameFlag;
}
#else
void examiner_func(_TsSys*) {
  static s32 wait = kStartFrames;
  if (wait < 0 || --wait > 0) return;
  wait = -1;
#ifdef AURA_FLAG
  flag_bit_set(AURA_FLAG);
#endif
#ifdef FORCE_RUN
  force_run::start();
#endif
#ifdef STATE_PARTS
  state_parts::start();
#endif
  const s32 r = scp_battle_start(kBattleRow, 1, 0);
  gh_trace("btst01 battle %d", r);
}
#endif
}  // namespace

GH_TEST_ONE_TALKER(0, "試験官", examiner_func);

#ifdef PARTY_OF_THREE
void read_main() {
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
#ifdef POWER_ROD
  scp_item_calc("パワーロッド", 1);
#endif
#ifdef PARTY_GROWN
  // Members 2 and 3 gain speed (their energy rises, so they take turns
  // again) and member 2 strength (its throws wound).
  GameEnv.pc_param_work[2].save.etc_up.speed = 8;
  GameEnv.pc_param_work[3].save.etc_up.speed = 8;
  GameEnv.pc_param_work[2].save.etc_up.power = 6;
#endif
#ifdef PARTY_STRONG
  // All three gain strength enough to fell any enemy of the formation with
  // one small throw, and speed, so that their turns come round quickly.
  for (s32 id = 1; id <= 3; ++id) {
    GameEnv.pc_param_work[id].save.etc_up.power = 40;
    GameEnv.pc_param_work[id].save.etc_up.speed = 12;
  }
#endif
  scp_tpl_read_main();
}
#elif defined(PARTY_ALLY)
// Member 2 joins the leader weak (4 HP, a fifth of its health or less) and
// the ally, character 4, fights beside them; the leader and the ally whole.
void read_main() {
  scp_party_set_add(2, 0);
  scp_party_set_add(4, 0);
  GameEnv.pc_param_work[1].save.hp = 31;
  GameEnv.pc_param_work[2].save.hp = 4;
  GameEnv.pc_param_work[4].save.hp = 30;
  scp_tpl_read_main();
}
#elif defined(NO_RISE)
// The leader at level 2 with 100 experience: one kill of enemy 114 (100 to
// 120) stays below level 3's 300, so the win is graded by the time left.
void read_main() {
  GameEnv.pc_param_work[1].save.lv = 2;
  GameEnv.pc_param_work[1].save.exp = 100;
  scp_tpl_read_main();
}
#elif defined(BONBON_EQUIP)
// The leader wears coating 40 and the parts 100, 101 and 102 on its bonbon,
// and knows the sample state's party heal, force 41.
void read_main() {
  _PC_EQUIP& eq = GameEnv.pc_param_work[1].save.equip;
  eq.force[41 >> 3] |= u8(1u << (41 & 7));
  eq.bonbon_coating[0][0] = 40;
  const u8 parts[3] = {100, 101, 102};
  for (int k = 0; k < 3; ++k) eq.bonbon_parts[k][0] = parts[k];
  scp_tpl_read_main();
}
#elif defined(THROW_PARTS)
// The leader's bonbon wears the parts 69 (no catching), 73 (a chime at the
// throw) and 96 (the sweep and the piercing handler).
void read_main() {
  _PC_EQUIP& eq = GameEnv.pc_param_work[1].save.equip;
  const u8 parts[3] = {69, 73, 96};
  for (int k = 0; k < 3; ++k) eq.bonbon_parts[k][0] = parts[k];
  scp_tpl_read_main();
}
#elif defined(STATE_PARTS)
void read_main() {
  state_parts::wear();
  scp_tpl_read_main();
}
#elif defined(FORCE_RUN)
void read_main() {
  force_run::teach();
  scp_tpl_read_main();
}
#elif defined(WINDOW_CAST)
void read_main() {
  _PC_SAVE& save = GameEnv.pc_param_work[1].save;
  save.equip.force[43 >> 3] |= u8(1u << (43 & 7));
  save.fp = 12;
  save.hp = 20;
  save.equip.btl_item[0][0] = save.equip.btl_item[1][0] = 52;
  scp_tpl_read_main();
}
#else
SCP_READ_MAIN()
#endif
SCP_MAIN_CTRL(SCP_BGM_ONLY)
SCP_SCENE_ENTRY()
