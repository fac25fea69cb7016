// Scene module for the field display pieces, entered as "scp_src/tsfield".
// Its main task works on fixed frames and logs into the run's trace:
//   frame 2:  the room name (switch on), then a four-line line-mode list in
//             its place; the status display;
//   frame 3:  the sample sub-field loaded, placed before the camera, drawn
//             and animated; its camera track 1 set and unset;
//   frame 20: its frame, the map's parts found, faded and moved;
//   frame 40: the hover board given and ridden, and left again;
//   frame 60: the sub-field freed, the list and the status ended;
//   frame 62: what is left.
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

void read_main() {}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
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
      const f32 pos[3] = {0, 0, -40}, rot[3] = {0, 0, 0};
      scp_subfld_pos_rot(g_sub, pos, rot);
      scp_subfld_flag(g_sub, 1, 1);
      scp_subfld_atb_create(g_sub);
      scp_subfld_camera_no_set(g_sub, 1);
      scp_subfld_camera_update(g_sub);
      scp_subfld_camera_no_set(g_sub, 0);
      gh_trace("scene tsfield sub end %d", scp_subfld_endframe(g_sub));
    }
    if (frame == 20) {
      gh_trace("scene tsfield sub frame %d", scp_subfld_frame(g_sub));
      _SCP_FLD_FIND f{};
      gh_trace("scene tsfield find %d", scp_fld_find_name(&f, "t01_spin"));
      scp_fld_alpha_name("t01_spin", 0.5f);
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
    if (frame == 62) gh_trace("scene tsfield left %d %d", str_list_work != nullptr, status_work != nullptr);
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
