// Objects by name, party place and character id; the drawing and collision
// switches of objects; a movie played in the middle of an event.
#include "script/scp_find.h"
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "engine/vq_disp.h"
#include "engine/vq_fb.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "platform/jx_movie.h"
#include "platform/snd_if.h"
#include "platform/thp_simple.h"
#include "script/scp_chara.h"
#include "script/scp_event.h"

namespace {
constexpr s32 kPartyLast = 3;
constexpr u32 kDecide = 0x8;
constexpr s32 kMovieFadeIn = 0x2, kMovieFadeOut = 0x4;
// The fade out starts 32 frames before the end and lasts 30, which leaves two frames of margin.
constexpr s32 kFadeFrames = 30, kFadeOutLead = 32;
constexpr s32 kFadeInMode = 6, kFadeOutMode = 10;

// Shared body of the six stat switches below. what is the caller's name for the development line,
// and a null obj changes nothing.
void switch_bit(_OBJECT* obj, u32 bit, s32 sw, const char* what) {
  if (!obj) {
    gh_dev_line("%s: no object", what);
    return;
  }
  if (sw) obj->stat |= bit;
  else obj->stat &= ~bit;
}
}  // namespace

_OBJECT* scp_find_object(const char* name) {
  if (!name) return nullptr;
  // The ring holds the newest first: the oldest is found walking back.
  for (_OBJECT* o = ObjectRoot.prev; o != &ObjectRoot; o = o->prev) {
    const auto* tag = static_cast<const chara_list_tag*>(o->scp_tbl);
    if (tag && tag->name && std::strcmp(tag->name, name) == 0) return o;
  }
  return nullptr;
}

// Walking prev goes from older to newer objects, so the followers must stand directly after the
// leader in creation order: one object without the party bit between them ends the chain. The bit
// is tested before the index, so the leader needs it too, even for n 0.
_OBJECT* scp_find_object_party(_OBJECT* obj, s32 n) {
  if (!obj || !(obj->stat & OBJ_STAT_LEADER) || n < 0 || n > kPartyLast) return nullptr;
  _OBJECT* o = obj;
  for (s32 i = 0;; ++i) {
    if (o == &ObjectRoot || !(o->stat & OBJ_STAT_PARTY)) return nullptr;
    if (i == n) return o;
    o = o->prev;
  }
}

// k counts only filled slots, because the chain has no gaps: with slots that begin 5, 0, 9 the id
// 9 is place 1 behind Player1. An id of 0 finds nothing, since empty slots are skipped before the
// comparison.
_OBJECT* scp_find_object_pc_id(s32 id) {
  s32 k = 0;
  for (const s32 slot : GameEnv.party_id) {
    if (slot == 0) continue;
    if (slot == id) return scp_find_object_party(Player1, k);
    ++k;
  }
  return nullptr;
}

void scp_obj_visible(_OBJECT* obj, s32 sw) { switch_bit(obj, OBJ_STAT_VISIBLE, sw, "scp_obj_visible"); }
void scp_obj_outline(_OBJECT* obj, s32 sw) { switch_bit(obj, OBJ_STAT_OUTLINE, sw, "scp_obj_outline"); }
void scp_obj_shadow(_OBJECT* obj, s32 sw) { switch_bit(obj, OBJ_STAT_SHADOW, sw, "scp_obj_shadow"); }
void scp_obj_floor(_OBJECT* obj, s32 sw) { switch_bit(obj, OBJ_STAT_FLOOR, sw, "scp_obj_floor"); }
void scp_obj_wall(_OBJECT* obj, s32 sw) { switch_bit(obj, OBJ_STAT_WALL, sw, "scp_obj_wall"); }
void scp_obj_chit(_OBJECT* obj, s32 sw) { switch_bit(obj, OBJ_STAT_SOLID, sw, "scp_obj_chit"); }

void scp_obj_visible_party(_OBJECT* obj, s32 sw) {
  for (s32 n = 1; n <= kPartyLast; ++n)
    if (_OBJECT* o = scp_find_object_party(obj, n)) scp_obj_visible(o, sw);
}

void scp_obj_far_fadeout(_OBJECT* obj, f32 distance) {
  if (!obj) {
    gh_dev_line("scp_obj_far_fadeout: no object");
    return;
  }
  obj->far_fadeout = distance;
}

s32 scp_movie_play(const char* name, s32 skip, s32 opt) {
  const u32 bk = ScreenEnv.bk_color;
  if (skip) MPadData[0].trg &= ~kDecide;
  tMOVIE_Open(name);
  // Event mode first: the stat kept by the hiding then holds it, so that the
  // restore does not take it away.
  if (Player1) Player1->stat |= OBJ_STAT_EVENT;
  obj_stat_del(OBJ_STAT_VISIBLE);
  // The calling task is spared by this switch, so the loop below goes on running while the other
  // scripts stand still.
  scp_task_switch_all(0);
  if (CurrentFld) CurrentFld->draw = 0;
  GameFlag |= GAME_FLAG_MOVIE;
  SetBkColor(0);
  const s32 volume = f2i_sat(127.0f * GetBgmMasterVolume());
  THPSimpleSetVolume(volume, 0);
  gh_trace("scp movie volume %d", volume);
  tMOVIE_Start();
  gh_trace("scp movie %s started", name);
  if (opt & kMovieFadeIn) FadeSet(kFadeInMode, kFadeFrames);
  s32 skipped = 0;
  bool fade_traced = false;
  while (tMOVIE_IsPlay()) {
    if (skip && (MPadData[0].trg & kDecide)) {
      tMOVIE_Stop();
      skipped = 1;
      gh_trace("scp movie skipped at frame %d", tMOVIE_frame);
    }
    // An exact match: with an end frame of 300 it holds at frame 268. It can hold in more than one
    // pass if the frame number stands still, and fade_traced then keeps the trace to one line.
    if ((opt & kMovieFadeOut) && tMOVIE_frame == tMOVIE_end_frame - kFadeOutLead) {
      FadeSet(kFadeOutMode, kFadeFrames);
      if (!fade_traced) gh_trace("scp movie fade out at frame %d", tMOVIE_frame);
      fade_traced = true;
    }
    TsWait(1);
  }
  tMOVIE_Close();
  // With a non-zero opt the objects stay hidden, the scripts paused and the map undrawn, so the
  // caller must undo all of it, background colour included. The movie flag is cleared either way.
  if (opt == 0) {
    SetBkColor(bk);
    obj_stat_clr();
    scp_task_switch_all(1);
    if (CurrentFld) CurrentFld->draw = 1;
  }
  GameFlag &= ~GAME_FLAG_MOVIE;
  gh_trace("scp movie %s ended: %d", name, skipped);
  return skipped;
}
