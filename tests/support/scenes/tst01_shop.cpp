// tst01's shopkeeper and scribe, added by read_main through
// tst01_shop_rows(): both on the platform's north edge facing south (z -27,
// x 146 and 156), clear of the walks to the board seller and the bed:
//   店番 (uid 220): a greeting (990140), then scene shop 6; its answer
//       picks the parting line: 990141 after a purchase or a sale, 990142
//       when nothing was done.
//   書記 (uid 221): shows word 4's message (400004) and work 4's (100203):
//       the word and the work are registered, and each party member new to
//       the work gains an artistic point (999106 in the message layer).
#include "scp_src/common/scene.h"
#include "tests/support/scenes/sample_words.h"
#include "tests/support/scenes/tst01_parts.h"

namespace {
constexpr s32 kShop = 6;
constexpr s32 kMsgShopHello = 990140, kMsgShopThanks = 990141, kMsgShopBye = 990142;
constexpr s32 kMsgWord = 400004, kMsgWork = 100203;

_OBJECT* requested(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  return self && (self->stat & OBJ_STAT_EVENT) ? self : nullptr;
}

void shopkeeper_func(_TsSys* task) {
  _OBJECT* self = requested(task);
  if (!self) return;
  tst01_show(self, kMsgShopHello);
  tst01_show(self, scp_start_shop(kShop) != 0 ? kMsgShopThanks : kMsgShopBye);
  _scp_event_end_ex(self, nullptr);
}

void scribe_func(_TsSys* task) {
  _OBJECT* self = requested(task);
  if (!self) return;
  tst01_show(self, kMsgWord);
  tst01_show(self, kMsgWork);
  _scp_event_end_ex(self, nullptr);
}

struct Row {
  s32 model;
  chara_list_tag tag;
};
Row g_rows[] = {
    {kSampleWord1, {.uid = 220, .name = "店番", .type = 1, .func = shopkeeper_func, .pos = {146.0f, -20.0f, -27.0f, 32768.0f}}},
    {kSampleWord2, {.uid = 221, .name = "書記", .type = 1, .func = scribe_func, .pos = {156.0f, -20.0f, -27.0f, 32768.0f}}},
};
}  // namespace

void tst01_show(_OBJECT* self, s32 msg) {
  if (Player1) scp_obj_turn(self, Player1->pos, 8);
  scp_message(msg);
  scp_message_wait();
  scp_message_close();
}

void tst01_shop_rows() {
  for (Row& r : g_rows) scp_chara_list_add(&chara_list, r.model, &r.tag);
}
