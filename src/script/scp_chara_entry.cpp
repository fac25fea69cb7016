// One character of the list made a field object (scp_chara_entry), the
// motion set-up of the scripts (scp_set_motion_init) and the body of every
// script task.
#include <cstdlib>
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "base/dev_line.h"
#include "base/trace.h"
#include "script/scp_chara.h"
#include "script/scp_chara_impl.h"
#include "script/scp_talk.h"

namespace {
// Turns list entries into field objects and runs their scripts. An entry's slot is first resolved
// to a model word, and entry then builds either a bare marker or a character from it, applies the
// type, talk radius and collision size, and starts a script task if the tag has a function. That
// task finds its object through the task's work pointer and waits for the run flag before its
// first call. The motion set-up is separate and acts on objects that already exist.
constexpr s32 kMarkerIdBase = 1000;
constexpr u32 kMarkerStat = OBJ_STAT_TALK;
constexpr u32 kCharaStat = 0xc8002c;  // talk, solid, floor, shadow, near fade, outline
constexpr f32 kMarkerTalkR = 20.0f;
constexpr s32 kShadowWide = 256;
constexpr f32 kCollisionScale = 0.7f;
constexpr s32 kLookMotion = 166, kSeatMotion = 107;
// In units of 65536 a turn, so 800 is about 4.4 degrees; a smaller look causes no body turn.
constexpr s32 kLookTurnMin = 800;
constexpr s32 kLookFrames = 15;

// Collision size by model word; any other word, and no model, 10.
struct Size {
  s32 word;
  f32 value;
};
// Matched on the whole word, so 141 and 0x1008d each need their own row.
constexpr Size kSize[] = {{14, 19},     {18, 5},       {47, 25},      {134, 25},     {107, 15},     {119, 15},
                          {0x1006b, 15}, {120, 10},     {141, 8},      {0x1008d, 8},  {0x2008d, 8},  {0x3008d, 8},
                          {0x4008d, 8}, {0x5008d, 8},  {0x6008d, 8}};
constexpr f32 kSizeDefault = 10.0f;
// Small characters (their heads never turn in a talk pose).
constexpr s32 kSmall[] = {117, 118, 120, 121, 122, 123, 141, 0x1008d, 0x2008d, 0x3008d, 0x4008d, 0x5008d, 0x6008d};
// Characters whose seat (motion 107) takes less room.
constexpr s32 kSeatShrink[] = {44, 45, 50, 51, 52, 99};

f32 size_of(const s32* word) {
  if (word)
    for (const Size& s : kSize)
      if (s.word == *word) return s.value;
  return kSizeDefault;
}

bool small(const s32* word) {
  if (word)
    for (s32 w : kSmall)
      if (w == *word) return true;
  return false;
}

// Returns the nearer limit and logs it but leaves the list's field unchanged: 70 against 0 to 63
// reads as 63.
s32 clamp_count(const char* what, s32 v, s32 lo, s32 hi) {
  if (v >= lo && v <= hi) return v;
  gh_dev_line("character list: %s %d read as %d", what, v, v < lo ? lo : hi);
  return v < lo ? lo : hi;
}

// The body turn that follows a look: towards facing + turn over 15 frames
// in the turn motion, then back to the motion that played.
void turn_after_look(_OBJECT* obj, s32 turn) {
  // Read before the turn motion replaces it, since this is the motion to return to; the leader
  // goes back to standing instead.
  const s32 back = obj == Player1 ? OBJ_MOTNUM_STAND : obj->motnum;
  // Added as unsigned so that an angle passing the s32 range wraps instead of overflowing.
  const s32 target = static_cast<s32>(static_cast<u32>(obj->rot[1]) + static_cast<u32>(turn));
  const s32 step = GetDiffAng2(obj->rot[1], target) / kLookFrames;
  obj_motion_linkf(obj, obj->turn_mot, 0.0f);
  for (s32 i = 0; i < kLookFrames; ++i) {
    obj->rot[1] = static_cast<s32>(static_cast<u32>(obj->rot[1]) + static_cast<u32>(step));
    TsWait(1);
  }
  // The step is rounded towards zero, so the loop can fall short: a turn of 1000 gives 15 steps of
  // 66, or 990. This sets the exact angle.
  obj->rot[1] = target;
  obj_motion_linkf(obj, back, 0.0f);
}
}  // namespace

namespace scp_chara {
// The lower limit is 1, so a count of 0 still leaves slot 0 usable.
s32 model_count(const chara_list* list) { return clamp_count("model_max", list->model_max, 1, CHARA_LIST_LIMIT); }
s32 entry_count(const chara_list* list) { return clamp_count("entry_max", list->entry_max, 0, CHARA_LIST_LIMIT); }

// A slot of -1 means no model and is not logged; any other slot out of range is logged and treated
// the same. On false, word is left untouched.
bool slot_word(const chara_list* list, s32 slot, s32* word) {
  if (slot == -1) return false;
  if (slot < 0 || slot >= model_count(list)) {
    gh_dev_line("character list: model slot %d read as no model", slot);
    return false;
  }
  *word = list->model_id[slot];
  return true;
}

// The first node name wins, so a model with both gets just OBJ_STAT_TILT.
void slope_nodes(_OBJECT* obj) {
  if (!obj->mdl) return;
  if (GetModelObjID(obj->mdl, "Frame_saka") >= 0) obj->stat |= OBJ_STAT_TILT;
  else if (GetModelObjID(obj->mdl, "Frame_saka2") >= 0) obj->stat |= OBJ_STAT_RUN_TILT;
}

void script_task(_OBJECT* obj, void* func, s32 stack) {
  obj->func_zz = func;
  _TsSys* task = _TsChild(TsCtrlGrp2_Dest, _scp_obj_wait_func, stack);
  obj->tp_scp = task;
  // The task body ends at once if it finds no object here, so this must be set before the task
  // first runs.
  if (task) task->work = obj;
}

// A null word makes a marker with position, facing and talk radius but no model. Null comes back
// for type 0 and when no object could be created.
_OBJECT* entry(const s32* word, chara_list_tag* tag, s32 index) {
  const s32 type = tag->type;
  if (type == 0) return nullptr;
  const bool no_floor = type == 2 || type == 4;
  const s32 id = index + kMarkerIdBase;
  _OBJECT* obj;
  if (!word) {
    obj = obj_create(id);
    if (obj) {
      obj->stat |= kMarkerStat;
      for (int i = 0; i < 4; ++i) obj->pos[i] = tag->pos[i];
      obj->rot[1] = f2i_sat(tag->pos[3]);
      obj->talk_r = kMarkerTalkR;
    }
  } else {
    obj = obj_create_set(id, scp_model_word_id(*word), 0, tag->pos, f2i_sat(tag->pos[3]));
    if (obj) {
      obj->stat |= kCharaStat;
      obj_motion_set(obj, OBJ_MOTNUM_STAND);
    }
  }
  if (!obj) {
    gh_dev_line("scp_chara_entry: entry %d (uid %d) has no object (64 live)", index, tag->uid);
    return nullptr;
  }
  // Above 0 replaces the radius, below 0 switches talking off, and exactly 0 keeps what creation
  // gave, which is 20 for a marker.
  if (tag->talk_r > 0.0f) {
    obj->talk_r = tag->talk_r;
  } else if (tag->talk_r < 0.0f) {
    obj->talk_r = 0.0f;
    obj->stat &= ~OBJ_STAT_TALK;
  }
  if (no_floor) {
    obj->stat &= ~OBJ_STAT_FLOOR;
    // Puts back the height from the tag, as these types must not be fitted to the floor.
    obj->pos[1] = tag->pos[1];
  } else {
    obj_update_height(obj);
  }
  if (type == 3) obj->scp_stat |= SCP_STAT_WIDE_HEIGHT;
  if (type == 4) obj->shadow_type = kShadowWide;
  slope_nodes(obj);
  // The object keeps a pointer into the tag, so the tag must outlive it or scp_chara_list_release
  // must clear the pointer first.
  obj->scp_tbl = tag;
  if (tag->func) script_task(obj, reinterpret_cast<void*>(tag->func), kScriptStack);
  // The default size 10 gives a radius of 7, and a size of 25 gives 17.5.
  obj->r = obj->char_r = kCollisionScale * size_of(word);
  if (small(word)) obj->scp_stat |= SCP_STAT_SMALL;
  return obj;
}
}  // namespace scp_chara

// The tag decides whether there is a model: with its slot at -1, model_word is ignored.
_OBJECT* scp_chara_entry(s32 model_word, chara_list_tag* tag, s32 index) {
  if (!tag) return nullptr;
  return scp_chara::entry(tag->model == -1 ? nullptr : &model_word, tag, index);
}

u32 scp_load_check() { return GameFlag & GAME_FLAG_LOAD; }

// For eye and shadow, -1 takes the motion's default and 0 changes nothing; in particular 0 does
// not switch a shadow back on.
void scp_set_motion_init(_OBJECT* obj, s32 mot, s32 eye, s32 shadow) {
  if (!obj) return;
  if (eye == -1) eye = scp_get_motdef_eye_close(mot);
  if (shadow == -1) shadow = scp_get_motdef_shadow_off(mot);
  if (eye && obj->mdl) set_eye_anime(obj->mdl, 2);
  if (shadow) obj->stat &= ~OBJ_STAT_SHADOW;
  if (mot == kLookMotion && obj->mdl) {
    const s32 ry = obj->mdl->head_rot[1], rx = obj->mdl->head_rot[0];
    gh_trace("ry=%d", ry);
    // Widened before abs because the lowest s32 has no positive counterpart in 32 bits.
    if (std::abs(static_cast<s64>(ry)) >= kLookTurnMin) {
      // The head's yaw returns to 0 over the same 15 frames in which the body turns by ry, so the
      // character ends up facing where it looked. The pitch is kept, converted to degrees: 8192
      // becomes 45.
      head_rotate2(obj->mdl, kLookFrames, 360.0f * static_cast<f32>(rx) / 65536.0f, 0.0f, 0.0f);
      turn_after_look(obj, ry);
    }
  }
  if (mot == kSeatMotion) scp_seat_shrink(obj);
}

void scp_seat_shrink(_OBJECT* obj) {
  if (!obj) return;
  // Undoes the 2000 that scp_model_word_id adds; the 16-bit cut drops higher bits, so word 0x1002c
  // also matches 44.
  const s32 c = static_cast<u16>(obj->model_id) - 2000;
  for (s32 k : kSeatShrink) {
    if (k != c) continue;
    const f32 r = obj->char_r;
    // Comes to five sevenths: 7 gives half of 7 + 3, which is 5. It works from the current radius,
    // so a second call shrinks it again.
    obj->char_r = obj->r = 0.5f * (r + r * 3.0f / 7.0f);
    break;
  }
}

void _scp_obj_wait_func(_TsSys* task) {
  auto* obj = static_cast<_OBJECT*>(task->work);
  const auto func = obj ? reinterpret_cast<ScpFunc>(obj->func_zz) : nullptr;
  if (!func) return;
  while (!(GameFlag & GAME_FLAG_SCRIPT_RUN)) TsWait(1);
  // A script that returns is started again on the next frame; the wait keeps one that returns at
  // once from holding up the other tasks.
  for (;;) {
    func(task);
    TsWait(1);
  }
}
