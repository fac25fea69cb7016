// Scene module for the field display pieces, entered as "scp_src/tsfield",
// built from the templates on a copy of the sample field under its name
// ("map/test/t01/tsfield"). The party of three stands at the origin facing
// north; the status display is always shown (opt_stat_draw 0). A marker
// (進行役, uid 171, no model, never talked to) runs the timeline from its
// script, counting frames from its first, and logs into the run's trace:
//   frame 2:  the room name (switch on), then a four-line line-mode list in
//             its place; the status display;
//   frame 3:  the sample sub-field loaded, placed ahead of the party,
//             drawn and animated; its camera track 1 set and unset;
//   frame 20: its frame, the map's parts found, faded (the house to half)
//             and moved;
//   frame 40: the hover board given and ridden, and left again;
//   frame 60: the sub-field freed, the list and the status ended;
//   frame 62: what is left; the status display again, member 3 leaves;
//   frame 90: the status display shown only while the player stands
//             (opt_stat_draw 1), for the scripted walk.
// An onlooker (見物人, uid 180, no model) west of the start answers a talk;
// exit 8 on the east wall leads to tst02.
#include "scp_src/common/scene.h"
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/obj.h"
#include "script/scp_hover.h"
#include "script/scp_state.h"
#include "script/scp_subfld.h"
#include "ui/n_field.h"

namespace {
_SCP_SUBFLD* g_sub;

void timeline_func(_TsSys*) {
  for (int frame = 1;; ++frame) {
    if (frame == 2) {
      RoomNameDisplaySwitch(1);
      RoomNameDisplay();
      gh_trace("scene tsfield room name %d", str_list_work ? str_list_work->regist_num : 0);
      CenterStrListEnd();
      for (int line = 0; line < 4; ++line) CenterStrListCtrl(line == 2 ? "SCORE 120" : "LINE", line);
      gh_trace("scene tsfield lines add %d", CenterStrListAdd("x", 0));
      StartStatus();
      gh_trace("scene tsfield status %d", status_work != nullptr);
    }
    if (frame == 3) {
      g_sub = scp_subfld_entry("common/system/test_sub01.map");
      const f32 pos[3] = {15, 0, 25}, rot[3] = {0, 0, 0};
      scp_subfld_pos_rot(g_sub, pos, rot);
      scp_subfld_flag(g_sub, 1, 1);
      scp_subfld_atb_create(g_sub);
      scp_subfld_camera_no_set(g_sub, 1);
      scp_subfld_camera_update(g_sub);
      scp_subfld_camera_no_set(g_sub, 0);
      gh_trace("scene tsfield sub end %d", scp_subfld_endframe(g_sub));
    }
    if (frame == 5 || frame == 11 || frame == 18) gh_trace("scene tsfield door at %d", scp_subfld_frame(g_sub));
    if (frame == 20) {
      gh_trace("scene tsfield sub frame %d", scp_subfld_frame(g_sub));
      _SCP_FLD_FIND f{};
      gh_trace("scene tsfield find %d", scp_fld_find_name(&f, "t01_spin"));
      scp_fld_alpha_name("t01_spin", 0.5f);
      scp_fld_alpha_name("t01_house", 0.5f);
      const f32 up[3] = {0, -2, 0};
      scp_fld_pos_uid(f.uid, up, 1);
      scp_sub_fld_disp_uid(g_sub, 8, 0);
      scp_bref_z_scale_offset(1.0f, 0.0f);
    }
    if (frame == 40) {
      scp_item_calc("ホバーボード", 1);
      scp_hover_sys_se_sw(1);
      scp_hover_ride();
      gh_trace("scene tsfield riding %d", flag_bit(kFlagHoverRide) ? 1 : 0);
      scp_hover_ride();
      scp_hover_sys_se_sw(0);
      gh_trace("scene tsfield riding %d", flag_bit(kFlagHoverRide) ? 1 : 0);
    }
    if (frame == 60) {
      scp_subfld_free(g_sub);
      g_sub = nullptr;
      CenterStrListEnd();
      EndStatus();
    }
    if (frame == 62) {
      gh_trace("scene tsfield left %d %d", str_list_work != nullptr, status_work != nullptr);
      StartStatus();
      scp_party_set_del(3, 0);
    }
    if (frame == 90) {
      GameEnv.opt_stat_draw = 1;
      gh_trace("scene tsfield stat draw 1");
    }
    TsWait(1);
  }
}

constexpr s32 kMsgOnlooker = 991600;

void onlooker_func(_TsSys* task) {
  auto* self = static_cast<_OBJECT*>(task->work);
  if (!self || !(self->stat & OBJ_STAT_EVENT)) return;
  scp_message(kMsgOnlooker);
  _scp_event_end_ex(self, nullptr);
}
}  // namespace

struct chara_list chara_list = {
    .model_max = 1,
    .model_id = {0},
    .pc = {.uid = 0, .name = "主人公", .type = 1, .model = 0, .func = pc_func, .pos = {0.0f, 0.0f, 0.0f, 0.0f}},
    .entry_max = 2,
    .tag = {
        {.uid = 171, .name = "進行役", .type = 1, .model = -1, .func = timeline_func,
         .pos = {-30.0f, 0.0f, 30.0f, 0.0f}, .talk_r = -1.0f},
        {.uid = 180, .name = "見物人", .type = 1, .model = -1, .func = onlooker_func,
         .pos = {-15.0f, 0.0f, 0.0f, 0.0f}, .talk_r = 15.0f},
    },
};

void read_main() {
  scp_chara_list_add(&chara_list, -1, &save_stand_entry);
  scp_chara_list_read(&chara_list);
}

void init_func(_TsSys*) {
  scp_init_bgm(0);
  GameEnv.opt_stat_draw = 0;
  scp_party_set_add(2, 0);
  scp_party_set_add(3, 0);
  scp_party_full_hpfp();
}

SCP_MAIN_CTRL(SCP_TEMPLATE)
SCP_SCENE_ENTRY()
