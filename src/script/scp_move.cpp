// Map moves and map jumps: the per-frame check that takes a pending exit,
// the pit redirection of a few moves, the jumps of the scripts, and the
// reset of the exit switches at every scene change.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "engine/u_main.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param_util.h"
#include "game/p_param.h"
#include "game/transcript.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "script/scp_if.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"

namespace {
constexpr s32 kMovePathMax = 128;  // destination path and name buffers

char g_change_name[kMovePathMax];  // _scp_map_move_change_name
s32 g_change_rot;                  // _scp_map_move_change_rot

// The six pairs {current map, destination} a move into a pit scene takes.
struct PitRow {
  const char* from;
  const char* to;
  const char* pit;
};
constexpr PitRow kPit[] = {
    {"scene060", "scene089", "sceneq01"}, {"scene076", "scene089", "sceneq01"},
    {"scene089", "scene199", "sceneq01"}, {"scene199", "scene089", "scene249"},
    {"scene089", "scene076", "scene249"}, {"scene089", "scene060", "scene249"},
};

bool is_map_scene(const char* name) { return std::strcmp(name, kMainFuncFallback) == 0; }

// "scene268" by its bare name, any other scene behind "scp_src/". A name
// too long for a scene field is left for the scene change to refuse.
void scene_of(char (&out)[kMovePathMax], const char* name) {
  if (is_map_scene(name)) std::snprintf(out, sizeof out, "%s", name);
  else std::snprintf(out, sizeof out, "scp_src/%s", name);
}

// The common end of every move and jump: player control locked, the player
// held in event mode (its facing is not saved), the arrival id, the scene
// change. With wait the calling task stays here until the change ends it.
void change_scene(const char* scene, s32 next_id, s32 time, s32 time2, bool wait, bool is_jump) {
  transcript_map_move(is_jump, CurrentMainFunc ? CurrentMainFunc->name : nullptr, scene, next_id);
  GameFlag |= GAME_FLAG_CTRL_LOCK;
  if (Player1) Player1->stat |= OBJ_STAT_EVENT;
  scp_map_next_id = next_id;
  scp_map_move_id = -1;
  main_func_change2(scene, 3, time, time2, 1);
  while (wait) TsWait(1);
}

// A dropped move also ends an elevator move it began, so the map's other
// exits still work.
void step_back(_OBJECT* obj) {
  scp_map_move_id = -1;
  flag_bit_clr(kElvFlagMove);
  for (int i = 0; i < 3; ++i) obj->pos[i] = obj->prev_pos[i];
}

// An exit on a map with elevators: the party walks into the car of the
// exit's elevator part and rides away under the fade. A link without an
// elevator part (or one of no kind) is walked like any other.
void elevator_exit(_OBJECT* obj, s32 id) {
  flag_bit_set(kElvFlagMove);
  _FLD_FIND part{};
  ELV_WORL_TBL* t = elv_part_find(id, &part, nullptr);
  if (!t) {
    gh_trace("elevator exit %d walked", id);
    return;
  }
  GameFlag |= GAME_FLAG_CTRL_LOCK;
  flag_bit_set(kElvFlagArrive);
  scp_event_mode_set(obj);
  const f32 pos[4] = {part.mobj->pos[0], part.mobj->pos[1], part.mobj->pos[2], 0.0f};
  scp_elv_move_party(obj, pos, elv_part_facing(part.mobj), 0, t->raid_type);
  scp_elv_move(obj, id, nullptr, 0, 0, 0);
}

void jump(const char* map_name, s32 id, s32 time, s32 time2) {
  char scene[kMovePathMax];
  scene_of(scene, map_name ? map_name : "");
  change_scene(scene, id >= 0 ? id : 0, time, time2, id >= 0, true);
}
}  // namespace

s32 scp_fld_change_time() { return static_cast<s32>(FrameCtrlCount - static_cast<u32>(ScpMapChangeTime)); }

void scp_jump_work_init() {
  init_work_maplink();
  GameEnv2.next_read_id = 0;
}

void scp_event_mode_set(_OBJECT* obj) {
  if (!obj) return;
  obj->scp_prev_rot = obj->rot[1];
  obj->stat |= OBJ_STAT_EVENT;
}

void scp_map_move_func(_OBJECT* obj) {
  if (!obj || flag_bit(kElvFlagMove)) return;
  const s32 id = scp_map_move_id;
  if (id < 0) return;
  char path[kMovePathMax] = {}, name[kMovePathMax] = {};
  if (!find_maplink(path, name, id)) {
    step_back(obj);
    return;
  }
  if (flag_bit(kElvFlagMap)) elevator_exit(obj, id);
  if (CurrentMainFunc && is_map_scene(CurrentMainFunc->name)) {
    std::snprintf(g_cur_fld, sizeof g_cur_fld, "%s", path);
    change_scene(kMainFuncFallback, id, 8, 16, true, false);
    return;
  }
  scp_map_move_change(name, name, id);
  char file[kMovePathMax + 16];
  std::snprintf(file, sizeof file, "dll/scp_src/%s.dll", name);
  if (!file_chk(file)) {
    debug_print_addf("スクリプトが用意されていないマップです");
    debug_print_addf("%s", name);
    step_back(obj);
    return;
  }
  char scene[kMovePathMax];
  scene_of(scene, name);
  change_scene(scene, id, 8, 16, true, false);
}

s32 scp_map_move_change(char* dst, const char* name, s32 id) {
  const auto* row = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr;
  if (!row || !name) return id;
  for (const PitRow& p : kPit) {
    if (!param_util::text_eq(row->fld_file, p.from) || std::strcmp(name, p.to) != 0) continue;
    std::snprintf(g_change_name, sizeof g_change_name, "%s", name);
    g_change_rot = Player1 ? Player1->rot[1] : 0;
    std::snprintf(dst, kMovePathMax, "%s", p.pit);
    break;
  }
  return id;
}
const char* scp_map_move_change_name() { return g_change_name; }
s32 scp_map_move_change_rot() { return g_change_rot; }

void scp_map_jump(const char* map_name, s32 id) { jump(map_name, id, 30, 50); }
void scp_map_jump2(const char* map_name, s32 id, s32 time, s32 time2) { jump(map_name, id, time, time2); }

s32 scp_movepack_jump(s32 id) {
  constexpr s32 kMovePackItem = 37;
  if (GameEnv.item[kMovePackItem] > 0) --GameEnv.item[kMovePackItem];
  movepack_func(id);
  return 1;
}

f32 scp_fabsf(f32 x) { return std::fabs(x); }
f32 scp_atan2f(f32 y, f32 x) { return std::atan2(y, x); }
