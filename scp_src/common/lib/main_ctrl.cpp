// The standard read_main, main_ctrl and init_func bodies and their set-up
// variants (chosen by one line of a scene source, scene.h).
#include "scp_src/common/scene.h"

namespace {
constexpr u32 kFlagPetAway = 22, kFlagPetCaged = 23, kFlagPetCage = 398;

void pet_flags_clear() {
  flag_bit_clr(kFlagPetAway);
  flag_bit_clr(kFlagPetCaged);
}

// A named character of the scene, when present, put into a motion.
void pose(const char* name, s32 mot) {
  _OBJECT* obj = name ? scp_find_object(name) : nullptr;
  if (!obj) return;
  scp_set_motion_init(obj, mot, -1, -1);
  obj_motion_set2(obj, mot);
}
}  // namespace

SCP_LIB void scp_main_ctrl_a() {
  pet_flags_clear();
  // The caged flag is derived anew from flag 398 after the clear, so an old value does not
  // survive.
  if (flag_bit(kFlagPetCage)) flag_bit_set(kFlagPetCaged);
}

SCP_LIB void scp_main_ctrl_b() {
  pet_flags_clear();
  if (sib_petmsg == 1) scp_init_pet_dashiire();
}

// The save stand and the extra entries must be in chara_list before it is read. Either extra may
// be null and is then skipped.
SCP_LIB void scp_tpl_read_main(chara_list_tag* extra0, chara_list_tag* extra1) {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  for (chara_list_tag* t : {extra0, extra1})
    if (t) scp_chara_list_add(&chara_list, -1, t);
  scp_chara_list_read(&chara_list);
}

SCP_LIB void scp_tpl_setup(_TsSys* task, const ScpSetup& setup) {
  // A scene with its own set-up gets no scp_init_bgm from here; its init_func has to see to that.
  // The library's init_func comes back through this routine with SCP_BGM_ONLY.
  if (setup.kind == ScpSetup::own) {
    init_func(task);
    return;
  }
  scp_init_bgm(0);
  switch (setup.kind) {
    case ScpSetup::dolphin: scp_init_func_iruka(); break;
    case ScpSetup::pod_gate: scp_init_func_podgate2(); break;
    case ScpSetup::posed:
      for (const char* name : setup.names) pose(name, setup.motion);
      break;
    default: break;
  }
}

SCP_LIB void init_func(_TsSys* task) { scp_tpl_setup(task, SCP_BGM_ONLY); }

// Runs the set-up once and then stays in the frame loop for good, so nothing after the call is
// reached.
SCP_LIB void scp_tpl_main_ctrl(_TsSys* task, const ScpSetup& setup, void (*each_frame)()) {
  scp_main_ctrl_a();
  encount_param_set(0, 0.0f);
  scp_chara_list_entry(&chara_list);
  task->done_func = done_func;
  scp_tpl_setup(task, setup);
  game_load_obj_set();
  init_hover();
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  scp_start_system_event();
  // The pet messages can wait for the player, so each_frame is first called after they are done.
  scp_main_ctrl_b();
  for (;;) {
    if (each_frame) each_frame();
    TsWait(1);
  }
}
