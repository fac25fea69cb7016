// The save stand's row and the first set-up step of every scene. The
// revival talk, the scene-entry commands and the pet messages are
// STAND-INS here until they are built: each leaves a trace line.
#include "base/trace.h"
#include "scp_src/common/scene.h"

// Never found by the talk search (talk_r -1); it starts its own event when
// a revival talk is due.
SCP_LIB chara_list_tag save_stand_entry = {
    .uid = 2400, .name = "セーブスタンド", .type = 1, .model = -1, .func = save_stand_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};

SCP_LIB void scp_chara_list_add_save_stand(struct chara_list* list) { scp_chara_list_add(list, -1, &save_stand_entry); }
SCP_LIB void scp_read_main_a() { scp_chara_list_add_save_stand(&chara_list); }

SCP_LIB void scp_init_bgm(s32) {
  init_func_flag = scp_load_check() ? 1 : 2;
  gh_trace("stub scp_init_bgm entry %d", init_func_flag);
}

// STAND-IN: no revival talk is ever due (stand_start stays 0); a request
// ends at once.
SCP_LIB void save_stand_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  gh_trace("stub save_stand_func");
  stand_start = 0;
  _scp_event_end_ex(self, nullptr);
}

SCP_LIB void scp_init_pet_dashiire() { gh_trace("stub scp_init_pet_dashiire"); }
