// tst01's board seller: ボード屋 (uid 131) stands on the raised floor at the
// east end. A talk shows message 990131 and, when the party has no hover
// board yet, gives one; the hover button then puts the party on boards.
#include "scp_src/common/scene.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kMsgBoard = 990131;

void seller_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(kMsgBoard);
  if (!scp_item_check("ホバーボード")) scp_item_calc("ホバーボード", 1);
  _scp_event_end_ex(self, nullptr);
}

chara_list_tag seller_entry = {.uid = 131, .name = "ボード屋", .type = 3, .model = 2, .func = seller_func,
                               .pos = {140.0f, -20.0f, -12.0f, 49152.0f}};
}  // namespace

void tst01_hover_read() { scp_chara_list_add(&chara_list, -1, &seller_entry); }
