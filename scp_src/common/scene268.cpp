// The map-viewer scene "scene268", which also runs whenever a scene has no
// module file. The viewer itself is not built yet: its read function sets
// up the field the developer start named, and its main task does what
// every scene's main task must, so that a scene change into it completes,
// and meanwhile shows the start-up warning screen once, so that a run of
// the synthetic disc shows a picture. It places the party leader, standing,
// at a fixed point of the sample field (the field's start position is not
// read yet), traces where the floor put it, and gives it a player task that
// walks it by the pad with the trace camera following (STAND-IN for the
// field loop's walking).
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/cam.h"
#include "host/trace.h"
#include "script/scp_if.h"
#include "engine/vq_fld_run.h"

namespace {
void read_main() {
  if (g_cur_fld[0] == 0) return;
  map_fld_read(g_cur_fld, 0, 0);
  map_fld_set();
}

s32 warning_done;
bool warning_shown;

// The leader's place on the sample field "map/test/t01/t01": above the
// ground, which is at y 0 there.
constexpr f32 kLeaderAt[4] = {10.0f, -5.0f, 20.0f, 1.0f};
constexpr s32 kLeaderId = 2000;
constexpr s32 kLeaderModel = 2001;
// The bits a scene gives its party members and then its leader.
constexpr u32 kPartyStat = 0x2480026;
constexpr u32 kLeaderStat = 0x1000008;

// The walk, run and stand motions from what the pad did this frame; the
// leader's position when it moved, and the door and exit it touched when
// they change.
void player_ctrl(_TsSys*) {
  s32 door = 0, exit = 0;
  for (;;) {
    _OBJECT* pc = Player1;
    const s32 r = pc ? obj_pad_move(pc, 1) : 0;
    if (pc) {
      const s32 mot = r == 0 ? OBJ_MOTNUM_STAND : pc->pad_move[3] >= 1.0f ? OBJ_MOTNUM_WALK : OBJ_MOTNUM_RUN;
      if (mot != pc->motnum) obj_motion_linkf(pc, mot, 0.0f);
      if (r)
        gh_trace("leader moved %d to %.1f %.1f %.1f", r, double(pc->pos[0]), double(pc->pos[1]), double(pc->pos[2]));
    }
    if (ScpDoorId != door || ScpExitId != exit) {
      door = ScpDoorId;
      exit = ScpExitId;
      gh_trace("leader touched door %d exit %d pending %d", door, exit, scp_map_move_id);
    }
    TsWait(1);
  }
}

void place_leader() {
  _OBJECT* obj = obj_create_set(kLeaderId, kLeaderModel, 0, kLeaderAt, 0);
  if (!obj) return;
  obj->stat |= kPartyStat | kLeaderStat;
  Player1 = obj;
  obj_motion_set(obj, OBJ_MOTNUM_STAND);
  obj->tp_scp = _TsChild(TsCtrlGrp1_Dest, player_ctrl, 0x4000);
  // The follow camera takes its values from the field: none without one.
  if (map_fld_get(0)) trace_camera_set(obj);
  TsWait(1);  // one control pass puts it on the floor
  if (Player1 == obj)
    gh_trace("leader at %.1f %.1f %.1f floor %d motion %d", double(obj->pos[0]), double(obj->pos[1]),
             double(obj->pos[2]), obj->atb_index, obj->motnum);
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;  // the scene change waits for this
  if (!warning_shown) {
    warning_shown = true;
    StartStrapWarning(&warning_done);
  }
  if (!Player1) place_leader();
  for (;;) {
    camera_track_calc(map_fld_get(0));
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
