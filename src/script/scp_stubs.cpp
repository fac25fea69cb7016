// STAND-IN for the event-script runtime until it is built: the scene
// change and the game flow call these, and the answers are those of a
// scene that asks for no music and no ambient sound (tests may set another
// music answer, scp_stub_stage_bgm).
#include "base/trace.h"
#include "script/scp_if.h"

s32 stage_se_hd = -1;
s32 _stage_bgm_no = -1, _stage_se_grp = -1, _stage_se_grp2 = -1, _stage_se_id = -1;

_EVENT_CAM_DATA* scp_event_camera;
// STAND-IN until the event cameras land: no track plays, the event camera
// keeps what its set-up wrote.
s32 scp_event_cam_calc() { return 1; }

void scp_fade_set(s32 type, s32 frames, s32 fill) { gh_trace("stub scp_fade_set %d %d %d", type, frames, fill); }
void scp_bref_z_scale_offset(f32, f32) {}
void scp_effect_set_prim(s32) {}
s32 scp_cam_keep_rot() { return 0; }
void scp_cam_set(u32, s32) {}
s32 scp_stub_stage_bgm = -1;
s32 scp_get_stage_bgm() { return scp_stub_stage_bgm; }
void scp_push_stage_sound() {
  _stage_bgm_no = scp_stub_stage_bgm;
  _stage_se_grp = stage_se_grp;
  _stage_se_grp2 = stage_se_grp2;
  _stage_se_id = stage_se_id;
}

s32 scp_mapname_change(char*, const char*) { return 0; }
void common_obj_restore() { gh_trace("stub common_obj_restore"); }

// STAND-INS until the common map objects land: no id has a handler, and
// the built-in handlers only trace.
CommonObjFunc common_obj_tbl_get(s32) { return nullptr; }
void common_obj_func(s32 uid, s32 id) { gh_trace("stub common_obj_func %d %d", uid, id); }
// STAND-IN until the elevators land: the map has none.
s32 enum_elv_type() {
  gh_trace("stub enum_elv_type");
  return 0;
}
// STAND-IN until the hover board lands.
void init_hover() { gh_trace("stub init_hover"); }

void scp_stub_test_reset() {
  stage_se_grp = stage_se_grp2 = stage_se_id = stage_se_hd = -1;
  _stage_bgm_no = _stage_se_grp = _stage_se_grp2 = _stage_se_id = -1;
  scp_stub_stage_bgm = -1;
  scp_event_camera = nullptr;
  for (_FLD_OBJ*& o : unique_obj) o = nullptr;
  for (_FLD_MDL_DATA*& d : unique_data) d = nullptr;
  unique_enum_max = 0;
}
// STAND-INS until the scripted battles and walls land.
void scp_battle_on() { gh_trace("stub scp_battle_on"); }
void scp_change_wall_atb(s32 wall, s32 state) { gh_trace("stub scp_change_wall_atb %d %d", wall, state); }
