// The scene entry of the character list: the entries added in read_main,
// the map and model loads of read_main, and what the main task builds: the
// runtime tasks, the party, the leader's script task, the entries and the
// camera.
#include "script/scp_chara.h"
#include <cstdio>
#include <cstring>
#include "engine/u_main.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_if.h"
#include "script/scp_chara_impl.h"
#include "script/scp_debug.h"
#include "script/scp_if.h"
#include "script/scp_place.h"

chara_list* CurrentScene;
s32 stage_bgm_no = -1;
s32 stage_se_grp = -1, stage_se_grp2 = -1, stage_se_id = -1;
char current_floor[32];
_OBJ_TRAIL pc_work;
_FLD_OBJ* unique_obj[kUniqueObjMax];
_FLD_MDL_DATA* unique_data[kUniqueObjMax];
s32 unique_enum_max;

namespace {
constexpr const char* kFallbackMap = "map/space_ship/scene257";
constexpr s32 kPartySlots = 4;
constexpr s32 kPetSlot = 3;
constexpr u32 kPartyStat = 0x2480026;
constexpr u32 kLeaderStat = 0x1000008;
constexpr f32 kPartySpeed = 3.24f;
constexpr f32 kPartyTalkA = 90.0f;
constexpr s32 kSystemStack = 0x2000;
// Story flags of the entry.
constexpr u32 kFlagElvMove = 5, kFlagElvMap = 6, kFlagElvArrived = 7, kFlagKeepAlpha = 21;
constexpr u32 kFlagPetShown = 22, kFlagPetHidden = 23;
constexpr s32 kAlphaParty = 2;  // scp_obj_set_alpha: the members behind the leader
constexpr s32 kPreloadAdded = 1, kEntryAdded = 2;

_PC_PARAM_WORK* party(s32 slot) { return GameEnv2.party_pc[slot].get(); }

// -1 where a sound field of the row holds 0.
s32 sound_or_none(s32 v) { return v == 0 ? -1 : v; }

// The last component of a path (after the last '/' or '\\'), bounded.
void set_current_floor(const char* path) {
  const char* last = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') last = p + 1;
  std::snprintf(current_floor, sizeof current_floor, "%.31s", last);
}

bool pet_shown(const MAPFLAG_PARAM_SHEET_TAG* row) {
  if (flag_bit(kFlagPetShown)) return true;
  if (flag_bit(kFlagPetHidden) || !row) return false;
  return param_bits_get(row, MAPFLAG_BITS[5]) != 0;  // f_pet
}

// Creates party slot `slot`, model `model`; the leader gets its script task.
void party_member(chara_list* list, s32 slot, s32 model, s32 arrival) {
  const chara_list_tag& pc = list->pc;
  _OBJECT* obj = obj_create_set(PC_MODEL_BASE, model, 0, pc.pos, f2i_sat(pc.pos[3]));
  if (!obj) {
    gh_dev_line("scp_chara_list_entry: party slot %d has no object (64 live)", slot);
    return;
  }
  obj->stat |= kPartyStat;
  if (slot == 0) {
    Player1 = obj;
    obj->stat |= kLeaderStat;
    obj->scp_work = &pc_work;
    pc_work.tmp_pos_c = pc_work.tmp_pos_max = 0;
    if (!(GameFlag & GAME_FLAG_LOAD)) GameEnv.move_pos_max = 0;
  } else {
    obj->stat &= ~(OBJ_STAT_WALL | OBJ_STAT_SOLID);
    if (!flag_bit(kFlagElvArrived) && !flag_bit(kFlagKeepAlpha)) obj->color[3] = 0.0f;
  }
  obj_motion_set(obj, OBJ_MOTNUM_STAND);
  obj->speed = kPartySpeed;
  obj_update_height(obj);
  obj->talk_a = kPartyTalkA;
  scp_chara::slope_nodes(obj);
  if (arrival >= 0) obj_exit_stand(obj, arrival);
  if (slot != 0 || !pc.func) return;
  scp_chara::script_task(obj, reinterpret_cast<void*>(pc.func), scp_chara::kLeaderStack);
  gh_trace("leader script task for %d", obj->id);
}

// The three runtime tasks of every scene (they end with it).
void system_tasks() {
  _TsChild(TsCtrlGrp3_Dest, scp_debug_ctrl, kSystemStack);
  _TsChild(TsCtrlGrp2_Dest, scp_system_ctrl, kSystemStack);
  _TsChild(TsCtrlGrp3_Dest, scp_system_ctrl2, kSystemStack);
}

// The field's parts with a uid or a common id, for the developer tools.
void enum_unique(_FLD_ENV* fld) {
  unique_enum_max = fld_enum_unique(fld, unique_obj, unique_data, kUniqueObjMax);
  if (unique_enum_max >= kUniqueObjMax) debug_print_add("デバッグ用のunique objテーブルを超えています");
}

// The inline and added entries; those added only during the preload are
// left out.
void entries(chara_list* list) {
  const s32 n = scp_chara::entry_count(list);
  for (s32 i = 0; i < n; ++i) {
    chara_list_tag* added = list->tag_add[i];
    if (added && list->tag_add_flag[i] == kPreloadAdded) continue;
    chara_list_tag* tag = added ? added : &list->tag[i];
    s32 word = 0;
    const bool model = scp_chara::slot_word(list, tag->model, &word);
    scp_chara::entry(model ? &word : nullptr, tag, i);
  }
}

// The trace camera on the leader, started at rest behind it.
void camera_on_leader() {
  if (!Player1) return;
  trace_camera_set(Player1);
  scp_cam_place(CameraRotKeep);
  gh_trace("trace camera on %d", Player1->id);
}
}  // namespace

s32 scp_model_word_id(s32 word) {
  if (word == 0) {
    // The leader's model; an id outside the characters (none among them)
    // is taken as character 1, never added into another model's number.
    const s32 first = GameEnv.party_id[0];
    return PC_MODEL_BASE + (first > 0 && first < PC_PARAM_NUM ? first : 1);
  }
  return ((static_cast<u32>(word) >> 24) != 0 ? 1000 : 2000) + word;
}

void scp_chara_list_read(chara_list* list) {
  if (InitializeFunc) {
    char path[128];
    bool fallback = false;
    if (std::strcmp(InitializeFunc->name, "scene268") == 0) {
      std::snprintf(path, sizeof path, "%s", g_cur_fld);
    } else {
      char local[128];
      if (get_fld_name_local(local, InitializeFunc->name)) {
        std::snprintf(path, sizeof path, "map/%.123s", local);
      } else {
        // The file is named from the source root: __FILE__ would give the
        // path the build was handed (absolute, or relative to the build
        // folder).
        debug_print_addf("%s %d", "src/script/scp_chara.cpp", 472);
        std::snprintf(path, sizeof path, "%s", kFallbackMap);
        fallback = true;
      }
    }
    if (!fallback) set_current_floor(path);
    map_fld_read(path, 0, 0);
    if (const MAPFLAG_PARAM_SHEET_TAG* row = fallback ? nullptr : find_MAPFLAG_PARAM_SHEET(path)) {
      stage_bgm_no = row->bgm_id;
      stage_se_grp = sound_or_none(row->fld_se_gruop);
      stage_se_grp2 = sound_or_none(row->fld_se_gruop2);
      stage_se_id = sound_or_none(row->fld_se_id);
    }
  }
  const s32 type = (GameFlag & GAME_FLAG_PRELOAD) ? 4 : 2;
  const s32 models = scp_chara::model_count(list);
  for (s32 i = 0; i < models; ++i) obj_data_read(scp_model_word_id(list->model_id[i]), type, 1);
  for (s32 i = 0; i < kPartySlots; ++i)
    if (const _PC_PARAM_WORK* rec = party(i)) obj_data_read(pc_param_model(rec), type, 1);
}

void scp_chara_list_entry(chara_list* list) {
  CurrentScene = list;
  for (s32 i = 0; i < kPartySlots; ++i)
    if (const _PC_PARAM_WORK* rec = party(i); rec && rec->save && rec->save->lv == 0)
      pc_lvup_calc(0, pc_param_id(rec), 1);
  system_tasks();
  ScpExitId = ScpDoorId = 0;
  map_fld_set();
  flag_bit_clr(kFlagElvMove);
  flag_bit_clr(kFlagElvMap);
  _FLD_ENV* fld = map_fld_get(0);
  auto* row = static_cast<MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld ? CurrentFld->map_flag : nullptr);
  if (fld) {
    fld->flag |= 0x40;
    curset_MAPFLAG_PARAM_SHEET(row);
    enum_unique(fld);
    enum_elv_type();
  }
  const s32 arrival = scp_map_next_id;
  scp_map_come_id = arrival;
  scp_poreena_change();
  for (s32 i = 0; i < kPartySlots; ++i) {
    const _PC_PARAM_WORK* rec = party(i);
    const s32 model = rec ? pc_param_model(rec) : 0;
    if (model == 0 || (i == kPetSlot && !pet_shown(row))) continue;
    party_member(list, i, model, arrival);
  }
  if (arrival >= 0 && Player1 && fld) fld_door_open(fld, Player1->pos, 2);
  elv_arrival_place(arrival);
  if (flag_bit(kFlagElvArrived)) scp_obj_set_alpha(Player1, kAlphaParty, 1.0f);
  else if (!flag_bit(kFlagKeepAlpha)) scp_obj_set_alpha(Player1, kAlphaParty, 0.0f);
  scp_map_next_id = -1;
  scp_map_move_id = -1;
  entries(list);
  encount_set_floor(current_floor);
  obj_set_height_all();
  movepack_learning(row);
  gps_map_point_record(row);
  camera_on_leader();
  ScpMapChangeTime = static_cast<s32>(FrameCtrlCount);
  flag_bit_clr(kFlagKeepAlpha);
}

void scp_chara_list_add(chara_list* list, s32 model, chara_list_tag* tag) {
  const s32 models = scp_chara::model_count(list);
  s32 slot = -1;
  if (model != -1) {
    for (s32 i = 0; i < models && slot < 0; ++i)
      if (list->model_id[i] == model) slot = i;
    if (slot < 0 && models + 1 < CHARA_LIST_MAX) {
      list->model_id[models] = model;
      slot = models;
      list->model_max = models + 1;
    } else if (slot < 0) {
      debug_print_add("scp_chara_list_add()");
      debug_print_add(" 追加できるモデル数を超えています");
    }
  }
  const s32 flag = (GameFlag & GAME_FLAG_PRELOAD) ? kPreloadAdded : kEntryAdded;
  const s32 n = scp_chara::entry_count(list);
  for (s32 i = 0; i < n; ++i) {
    if (list->tag_add[i] != tag) continue;
    list->tag_add_flag[i] = flag;
    return;
  }
  if (n + 1 >= CHARA_LIST_MAX) {
    debug_print_add("scp_chara_list_add()");
    debug_print_add(" 追加できるキャラクタ数を超えています");
    return;
  }
  list->tag_add[n] = tag;
  list->tag_add_flag[n] = flag;
  tag->model = slot;
  list->entry_max = n + 1;
}

void scp_chara_list_release() {
  CurrentScene = nullptr;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) o->scp_tbl = nullptr;
}
