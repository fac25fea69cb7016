// The sample scene "tst01", built from the templates: the standard
// main_ctrl with its own init_func, the save stand's row and the standard
// done_func. Its map is the sample field under the scene's name
// ("map/test/t01/tst01"); the party stands at the origin facing north (-z).
//   村人 (uid 101): ahead of the start, a little east, so that the leader
//       is seen beside it from the start. The first talk shows message
//       990101 and sets story flag 1300; later ones take the flag's branch
//       (message 990102).
//   見張り (uid 103): a talk only from its front (talk_a 90, set up by
//       init_func); a talk shows 990104, sets flag 1302, and the script runs
//       the search and event operations of the runtime once.
//   扉 (uid 0): a door marker in the south wall, never talked to (talk_r -1).
// Built a second time as the test module "tst01t" (TST01_TEST_ROWS), which
// the scene tests install under tst01's name: it adds the characters only
// their runs talk to or watch, kept out of the sample a player sees:
//   台の上の人 (uid 102, type 3): on the raised floor at the east end; a talk
//       shows 990103 and sets flag 1301.
//   呼び鈴 (uid 105): a marker on the ramp that hands its talk over to
//       見張り.
// and the road's talkers but Nel (tst01_talk.cpp) and the walkers
// (tst01_walk.cpp).
//   客 (uid 104): added by read_main only while flag 1300 is set.
//   試験のベッド (uid 200): the bed on the platform (tst01_bed.cpp).
//   腕試し (uid 230): the trial fighter by the south wall (tst01_battle.cpp).
// Each talk of a character: the character turns to the player, its message, its flag, and
// _scp_event_end_ex (the character turns back to its list facing).
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr u32 kFlagMet = 1300, kFlagTop = 1301, kFlagGuard = 1302;
// Never set by the scene: the operations behind it are named, not run.
constexpr u32 kFlagNever = 4000;
constexpr s32 kMsgFirst = 990101, kMsgAgain = 990102, kMsgTop = 990103, kMsgGuard = 990104, kMsgGuest = 990105;

_OBJECT* self_of(_TsSys* task) { return static_cast<_OBJECT*>(task->work); }

// The common body of a talk: the character faces the player, says id, sets
// flag and ends the event.
void answer(_OBJECT* self, s32 id, u32 flag) {
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(id);
  flag_bit_set(flag);
  _scp_event_end_ex(self, nullptr);
}

bool requested(const _OBJECT* self) { return self && (self->stat & OBJ_STAT_EVENT); }

void villager_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (requested(self)) answer(self, flag_bit(kFlagMet) ? kMsgAgain : kMsgFirst, kFlagMet);
}

#ifdef TST01_TEST_ROWS
void top_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (requested(self)) answer(self, kMsgTop, kFlagTop);
}
#endif

void guest_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (requested(self)) answer(self, kMsgGuest, kFlagMet);
}

// The runtime's search and event operations, once, from inside a talk.
void runtime_round(_OBJECT* self) {
  f32 dis = 0.0f;
  scp_find_dir_target(Player1, &dis, 0, 0);
  scp_find_check_obj(Player1);
  scp_check_look(Player1, 0);
  scp_look_common_uid(1);
  scp_question(self, 20.0f);
  scp_exclamation(self, 20.0f);
  scp_obj_drawfuncB_set(self, nullptr);
  scp_task_switch_all(0);
  scp_task_switch_all(1);
  scp_event_mode_set_party(Player1);
  scp_set_motion_init(self, OBJ_MOTNUM_STAND, -1, -1);
  if (flag_bit(kFlagNever)) {
    scp_task_switch(self, 1);
    _scp_event_end(Player1);
    scp_chara_entry(0, nullptr, 0);
    _scp_obj_wait_func(self->tp_scp);
    scp_game_start_param();
  }
}

#ifdef TST01_TEST_ROWS
SCP_HANDOVER_FUNC(bell_func, "見張り")
#endif

void guard_func(_TsSys* task) {
  _OBJECT* self = self_of(task);
  if (!requested(self)) return;
  runtime_round(self);
  answer(self, kMsgGuard, kFlagGuard);
}

// The save stand's row is added by read_main; the guest only while flag
// 1300 is set.
chara_list_tag guest_entry = {.uid = 104, .name = "客", .type = 1, .model = 2, .func = guest_func,
                              .pos = {-20.0f, 0.0f, -20.0f, 16384.0f}, .talk_r = 15.0f};
}  // namespace

struct chara_list chara_list = {
    .model_max = 3,
    .model_id = {0, kSampleWord1, kSampleWord2},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
#ifdef TST01_TEST_ROWS
    .entry_max = 5,
#else
    .entry_max = 3,
#endif
    .tag = {
        {.uid = 0, .name = "扉", .type = 1, .model = -1, .pos = {0.0f, 0.0f, 44.0f, 0.0f}, .talk_r = -1.0f},
        {.uid = 101, .name = "村人", .type = 1, .model = 1, .func = villager_func, .pos = {7.0f, 0.0f, -17.0f, 0.0f}},
#ifdef TST01_TEST_ROWS
        {.uid = 102, .name = "台の上の人", .type = 3, .model = 2, .func = top_func,
         .pos = {128.0f, -20.0f, 34.0f, 49152.0f}},
#endif
        {.uid = 103, .name = "見張り", .type = 1, .model = 1, .func = guard_func,
         .pos = {-20.0f, 0.0f, 20.0f, 16384.0f}},
#ifdef TST01_TEST_ROWS
        {.uid = 105, .name = "呼び鈴", .type = 1, .model = -1, .func = bell_func, .pos = {104.0f, -12.0f, 36.0f, 0.0f}},
#endif
    },
};

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  tst01_talk_rows();
  tst01_hover_read();
  tst01_camp_read();
  if (flag_bit(kFlagMet)) scp_chara_list_add(&chara_list, -1, &guest_entry);
#ifdef TST01_TEST_ROWS
  tst01_walk_add(&chara_list);
#endif
  tst01_friend_rows();
  tst01_shop_rows();
  tst01_battle_rows();
  tst01_bed_read();
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  tst01_bed_init();
  tst01_menu_state();
  if (_OBJECT* guard = scp_find_object("見張り")) guard->talk_a = 90.0f;
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
