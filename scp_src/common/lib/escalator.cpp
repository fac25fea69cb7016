// The hotel escalator's trigger row: a guest holding breakfast tickets is
// sent down to breakfast, one without is told so, once per approach.
#include "engine/vq_mtx.h"
#include "scp_src/common/scene.h"

namespace {
constexpr f32 kReach = 16.0f;
constexpr u32 kFlagHover = 11;
constexpr s32 kHoverOffFrames = 5;
constexpr s32 kMsgNoTicket = 5379;
}  // namespace

// Never found by the talk search: it triggers by distance.
SCP_LIB chara_list_tag escalator_entry = {
    .uid = 2300, .name = "エスカレータ（進）", .type = 1, .model = -1, .func = escalator_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};

SCP_LIB s32 item_tyousyokuken_cnt = 0;
SCP_LIB s32 range_flag = 0;

SCP_LIB void escalator_func(_TsSys* task) {
  _OBJECT* self = scp_task_obj(task);
  if (!self || !Player1 || scp_end_when_requested(task)) return;
  if (CalcDistance(Player1->pos, self->pos) >= kReach) {
    range_flag = 0;
    return;
  }
  if (range_flag) return;
  range_flag = 1;
  scp_event_mode_set(Player1);
  if (item_tyousyokuken_cnt >= 1) {
    if (flag_bit(kFlagHover)) {
      TsWait(kHoverOffFrames);
      scp_hover_ride(0);
    }
    event_tyousyokuken();
  } else {
    scp_message(kMsgNoTicket);
  }
  _scp_event_end_ex(Player1, nullptr);
}
