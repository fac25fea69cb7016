// STAND-IN for the event-script runtime until it is built: the scene
// change and the game flow call these.
#include "base/trace.h"
#include "script/scp_if.h"


void scp_stub_test_reset() {
  stage_se_grp = stage_se_grp2 = stage_se_id = stage_se_hd = -1;
  _stage_bgm_no = _stage_se_grp = _stage_se_grp2 = _stage_se_id = -1;
  scp_event_camera = nullptr;
  stage_bgm_no = -1;
  CameraRotKeep = 0;
  scp_event_camera_fspd = 1.0f;
  scp_event_camera_dbg = {-1.0f, 30.0f, 20.0f, 0, {}, {}, {}};
  for (_FLD_OBJ*& o : unique_obj) o = nullptr;
  for (_FLD_MDL_DATA*& d : unique_data) d = nullptr;
  unique_enum_max = 0;
}
