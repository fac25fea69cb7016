// The player's talk and check search: what lies in front (a common map
// object's wall, a character), the hand-over of a talk through the event
// bit, and the handlers of common map objects.
#include <cstdio>
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "base/trace.h"
#include "game/transcript.h"
#include "script/scp_chara.h"
#include "script/scp_event.h"
#include "script/scp_if.h"

namespace {
constexpr u32 kBtnCheck = 0x4;
constexpr u32 kCommonWall = 0x8000;
constexpr s32 kHandlerIdEnd = 167;  // common ids with a table handler lie below
constexpr f32 kHeightWindow = 100.0f, kHeightWindowWide = 200.0f;
constexpr s32 kHandlerWait = 10, kTalkEndWait = 5;

s32 look_common_uid;

_FLD_ENV* field() { return map_fld_get(0); }

// The object still lives as it was when the talk began (the ring holds it
// under the same id) and still has its script task.
bool still_there(const _OBJECT* target, s16 id) {
  for (const _OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next)
    if (o == target) return o->id == id && !o->dest && o->tp_scp;
  return false;
}

// The character in front of obj: one it touches when moved forward by its
// radius (talkable), else the nearest in the forward sector within its own
// talk radius; never one marked out of the search.
_OBJECT* chara_search(_OBJECT* obj) {
  f32 mv[4] = {};
  front_dir_pos(mv, obj->rot[1], 0, obj->r);
  _OBJECT* hit = obj_check_obj(obj, mv[0], 0.0f, mv[2]);
  _OBJECT* found = hit && (hit->stat & OBJ_STAT_TALK) ? hit : nullptr;
  if (!found) {
    f32 d = 0.0f;
    found = scp_find_dir_target(obj, &d, 0, 0);
    if (found && d > found->talk_r) found = nullptr;
  }
  if (found && (found->stat & OBJ_STAT_NO_CHECK)) found = nullptr;
  return found;
}

// A common object's row lets a character in front win over the part.
bool chara_may_win(const CMN_PARAM_SHEET_TAG* row) {
  return row && (row->filename[0] == 0 || row->item_name[0] == '0' || row->msg == 0 || row->msg2 == 0);
}

// The handler of a common map object, with the player held in event mode.
void run_handler(CommonObjFunc handler) {
  SCP_FLD_OBJ_PARAM p = {};
  _FLD_FIND part = {};
  if (look_common_uid != 0 && fld_find_obj_uid(field(), look_common_uid, &part) && part.mobj) {
    for (int i = 0; i < 3; ++i) p.pos[i] = part.mobj->pos[i];
    p.rot = f2i_sat(part.mobj->rot[1]);
    p.obj = part.mobj;
  }
  p.uid = look_common_uid;
  obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
  scp_event_mode_set(Player1);
  handler(&p);
  _scp_event_end(Player1);
  TsWait(kHandlerWait);
}

// The talk: the bit on both, the player held until the character's script
// clears it (or the character is gone or without its task), then 5 frames.
void talk(_OBJECT* target) {
  scp_event_mode_set(Player1);
  scp_event_mode_set(target);
  const s16 id = target->id;
  scp_talk_event(target, 1);
  while (Player1 && (Player1->stat & OBJ_STAT_EVENT)) {
    TsWait(1);
    if (still_there(target, id)) continue;
    if (Player1) Player1->stat &= ~OBJ_STAT_EVENT;
    gh_trace("talk target %d gone", id);
    target = nullptr;
    break;
  }
  scp_talk_event(target, 0);
  TsWait(kTalkEndWait);
}
}  // namespace

void scp_talk_event(const _OBJECT* target, s32 begun) {
  gh_trace("talk %s %d", begun ? "begun" : "ended", target ? target->id : -1);
  // The entry's name is copied at the start: the end may come after the
  // character (and its entry's module data) is gone.
  static char name[64];
  static s32 uid;
  if (begun) {
    const auto* tag = target ? static_cast<const chara_list_tag*>(target->scp_tbl) : nullptr;
    std::snprintf(name, sizeof name, "%s", tag && tag->name ? tag->name : "");
    uid = tag ? tag->uid : -1;
    transcript_talk_begin(name, uid);
  } else {
    transcript_talk_end(name, uid);
  }
}

_OBJECT* scp_find_dir_target(_OBJECT* obj, f32* dis, s32 dir_type, s32 dir_mode) {
  _OBJECT* best = nullptr;
  f32 best_d = 0.0f;
  for (_OBJECT* o = ObjectRoot.next; obj && o != &ObjectRoot; o = o->next) {
    if (o == obj || !(o->stat & OBJ_STAT_TALK)) continue;
    const f32 dy = obj->pos[1] - o->pos[1];
    if (!(dy * dy < ((o->scp_stat & SCP_STAT_WIDE_HEIGHT) ? kHeightWindowWide : kHeightWindow))) continue;
    const f32 d = obj_distanceD2(obj, o);
    if (best && !(d < best_d)) continue;
    if (d > o->talk_r) continue;
    if (calc_target_dir4(obj->pos, o->pos, obj->rot[1], dir_mode) != dir_type) continue;
    if (o->talk_a != 0.0f) {
      const f32 deg = static_cast<f32>(CalcP2PTurn(obj->pos, o->pos, o->rot[1])) * 360.0f / 65536.0f;
      if (!(deg > -o->talk_a / 2.0f && deg < o->talk_a / 2.0f)) continue;
    }
    best = o;
    best_d = d;
  }
  if (dis) *dis = best_d;
  return best;
}

_OBJECT* scp_find_check_obj(_OBJECT* obj) { return obj ? chara_search(obj) : nullptr; }

s32 scp_check_look(_OBJECT* obj, s32) {
  look_common_uid = 0;
  if (!obj) return 0;
  f32 keep[4];
  for (int i = 0; i < 4; ++i) keep[i] = obj->pos[i];
  move_posi_calc(obj->pos, keep, obj->rot[1], obj->r - 0.1f);
  g_atb_common_id = -1;
  const bool wall = obj_check_wall(obj) != nullptr;
  for (int i = 0; i < 4; ++i) obj->pos[i] = keep[i];
  s32 kind = 0;
  bool chara_wins = true;
  if (wall && g_atb_common_id != -1 && (g_atb_common_id & kCommonWall)) {
    kind = fld_get_common_id(field(), g_atb_common_id);
    look_common_uid = fld_get_common_uid(field(), g_atb_common_id);
    if (kind == 0) return -2;
    chara_wins = chara_may_win(find_CMN_PARAM_SHEET(look_common_uid));
  }
  if (kind != 0 && !chara_wins) return kind;
  return chara_search(obj) ? -1 : kind;
}

s32 scp_look_common_uid(s32 clear) {
  const s32 uid = look_common_uid;
  if (clear) look_common_uid = 0;
  return uid;
}

s32 scp_pc_check_obj() {
  if (!Player1 || !(MPadData[0].trg & kBtnCheck)) return 0;
  const s32 kind = scp_check_look(Player1, 0);
  if (kind == -2) return 0;
  if (kind != -1) {
    if (GameFlag & GAME_FLAG_ATTENDANT) return 0;
    const CommonObjFunc handler = common_obj_tbl_get(kind);
    const CMN_PARAM_SHEET_TAG* row = find_CMN_PARAM_SHEET(look_common_uid);
    if (kind < kHandlerIdEnd && handler && (!row || row->msg == 0)) {
      gh_trace("common %d uid %d table", kind, look_common_uid);
      run_handler(handler);
    } else {
      gh_trace("common %d uid %d own", kind, look_common_uid);
      obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
      common_obj_func(look_common_uid, kind);
    }
    return 0;
  }
  _OBJECT* target = chara_search(Player1);
  if (!target || !target->tp_scp) return 0;
  talk(target);
  return 1;
}
