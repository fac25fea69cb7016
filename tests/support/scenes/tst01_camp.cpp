// tst01's camper: キャンパー (uid 150) stands on the platform's north edge
// (126, -24), out of the start's view, facing east. A talk shows message 992010 and asks for
// the tent's night (the field control runs it on its next pass).
// Hidden keys can be found on this map: flag 4 is set by read_main when the
// scene is entered (before its map is set up), not when it is read ahead.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kMsgCamp = 992010;

void camper_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(kMsgCamp);
  scp_message_close();
  _scp_event_end_ex(self, nullptr);
  if (Player1 && scp_tent_check()) scp_tent_event(Player1);
}

chara_list_tag camper_entry = {.uid = 150, .name = "キャンパー", .type = 1, .model = 1, .func = camper_func,
                               .pos = {126.0f, -20.0f, -24.0f, 49152.0f}};
}  // namespace

void tst01_camp_read() {
  if (!(GameFlag & GAME_FLAG_PRELOAD)) flag_bit_set(kFlagKeysFindable);
  scp_chara_list_add(&chara_list, -1, &camper_entry);
}
