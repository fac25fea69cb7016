// tst01's trial fighter, added by read_main through tst01_battle_rows():
// on the ground south-east of the start, facing west, clear of the paths
// of the other runs (the way south to the wall and east along it, the
// common objects by the west wall and the south wall west of the gate):
//   腕試し (uid 230): its offer (990150) with a choice: "まとめて" (the
//       arrow's start) the formation battle of row 120 in place (kind 0: it
//       pays money; mode 1: the field comes back), "なかまと" the battle of
//       row 29 beside the ally: character 4 takes the third member's place
//       and story flag 9 lets the rare enemy appear for that battle, both
//       undone when the field is back; 990151 after a win, 990152 after
//       anything else.
#include "scp_src/common/scene.h"
#include "script/scp_battle.h"
#include "tests/support/scenes/sample_words.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kFormation = 120, kAllyBattle = 29;
constexpr s32 kAlly = 4, kThird = 3;
constexpr u16 kAllyHp = 30;  // character row 4's health
constexpr u32 kFlagRare = 9;
constexpr s32 kMsgOffer = 990150, kMsgWon = 990151, kMsgNotWon = 990152;

void fighter_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(kMsgOffer);
  // The arrow starts on the last word: the formation.
  const s32 pick = scp_message_select("なかまと", "まとめて", nullptr, nullptr, nullptr, nullptr, nullptr);
  scp_message_close();
  s32 r = 0;
  if (pick == 0) {
    scp_party_set_del(kThird, 0);
    scp_party_set_add(kAlly, 0);
    // Joining first sets the ally up at level 1 without health: it comes
    // to the fight rested.
    if (GameEnv.pc_param_work[kAlly].save.hp == 0) GameEnv.pc_param_work[kAlly].save.hp = kAllyHp;
    flag_bit_set(kFlagRare);
    r = scp_battle_start(kAllyBattle, 1, 0);
    flag_bit_clr(kFlagRare);
    scp_party_set_del(kAlly, 0);
    scp_party_set_add(kThird, 0);
  } else {
    r = scp_battle_start(kFormation, 1, 0);
  }
  tst01_show(self, r == 1 ? kMsgWon : kMsgNotWon);
  _scp_event_end_ex(self, nullptr);
}

chara_list_tag g_fighter = {.uid = 230, .name = "腕試し", .type = 1, .func = fighter_func,
                            .pos = {24.0f, 0.0f, 22.0f, 49152.0f}};
}  // namespace

void tst01_battle_rows() { scp_chara_list_add(&chara_list, kSampleWord1, &g_fighter); }
