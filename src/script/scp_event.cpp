// Event mode of the party, the end of an event (the character turns back to
// its list facing), the script-task switches, the emote marks, the second
// draw callback and the new-game reset.
#include <cstddef>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_face.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "ui/scp_msg.h"
#include "base/dev_line.h"
#include "script/scp_chara.h"

namespace {
// Ending an event closes the message, clears the event bits and returns a listed character to its
// routine, turning it back to its list facing where its wander_proc is 0. These steps wait across
// frames, so a new event can start meanwhile; the code rechecks the event bit and then leaves the
// character alone. The remaining functions are independent: they pause script tasks, play marks,
// set a draw callback and reset the game state.
constexpr u32 kHeadHeld = OBJ_SCP_TALK_POSE;  // scp_stat 0x800
constexpr s32 kHeadReturnFrames = 4;
constexpr s32 kTurnBackWait = 35, kTurnBackWaitRoute = 10;
constexpr s64 kSmallTurnSq = 828100;  // below 910 units
constexpr s32 kSmallTurnFrames = 4, kTurnFrames = 15;

bool in_event(const _OBJECT* obj) { return (obj->stat & OBJ_STAT_EVENT) != 0; }

void head_rest(_OBJECT* obj) {
  if (!obj->mdl) return;
  head_return(obj->mdl, kHeadReturnFrames);
  obj->scp_stat &= ~kHeadHeld;
}

s32 add_ang(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }

// Back to the list facing: a small difference in 4 frames in the motion
// that plays, a larger one in 15 in the turn motion.
void turn_back(_OBJECT* obj, s32 target) {
  // The facing may hold any integer: the square is taken in 64 bits.
  const s64 d = static_cast<s64>(obj->rot[1]) - target;
  // 828100 is 910 squared: a difference of 909 takes the short turn, 910 the long one.
  const bool small = d * d < kSmallTurnSq;
  const s32 frames = small ? kSmallTurnFrames : kTurnFrames;
  const s32 step = GetDiffAng2(obj->rot[1], target) / frames;
  const s32 back = obj->motnum;
  if (!small) obj_motion_linkf(obj, obj->turn_mot, 0.0f);
  for (s32 i = 0; i < frames; ++i) {
    obj->rot[1] = add_ang(obj->rot[1], step);
    TsWait(1);
  }
  // The step loses the division's remainder, so the exact facing is written at the end.
  obj->rot[1] = target;
  if (!small) obj_motion_linkf(obj, back, 0.0f);
}

void emote(_OBJECT* obj, f32 height, const char* name) {
  if (!obj) return;
  const f32 pos[4] = {obj->pos[0], obj->pos[1] + height, obj->pos[2], 1.0f};
  const s32 rot[4] = {};
  effect_play_pac(effect_pac, pos, rot, 0, name, 0);
}
}  // namespace

void scp_event_mode_set_party(_OBJECT* obj) {
  if (!obj) return;
  scp_event_mode_set(obj);
  // The walk stops at the first object without the party bit, so members must sit next to each
  // other before obj in the list.
  for (_OBJECT* o = obj->prev; o != &ObjectRoot && (o->stat & OBJ_STAT_PARTY); o = o->prev) scp_event_mode_set(o);
}

void _scp_event_end(_OBJECT* obj) {
  if (!obj) return;
  scp_message_wait();
  scp_message_close();
  obj->stat &= ~OBJ_STAT_EVENT;
  if (Player1) Player1->stat &= ~OBJ_STAT_EVENT;
  clear_hold();
  if (obj != Player1 && Player1) head_rest(Player1);
  head_rest(obj);
  auto* tag = static_cast<chara_list_tag*>(obj->scp_tbl);
  // The player and objects without a list entry have no routine to go back to.
  if (obj == Player1 || !tag) return;
  bool turn = false;
  s32 wait = kTurnBackWait;
  switch (tag->wander_proc) {
    case 0: turn = true; break;
    case 1:
    case 2:
      // State 2 falls back to 1 with its timer cleared, so wandering starts afresh.
      tag->wander_proc = 1;
      tag->wander_time = 0;
      break;
    case 3:
    case 4: wait = kTurnBackWaitRoute; break;
    default: break;
  }
  if (!obj->mdl) return;
  for (s32 i = 0; i < wait && !in_event(obj); ++i) TsWait(1);
  // A new event during the wait now controls the facing, so the turn is dropped.
  if (in_event(obj) || !turn) return;
  turn_back(obj, f2i_sat(tag->pos[3]));
}

void _scp_event_end_ex(_OBJECT* obj, s32* ex_motion) {
  if (!obj) return;
  _scp_event_end(obj);
  if (!ex_motion || *ex_motion == 0) return;
  // If another event has taken over, only the motion number is recorded and the playing motion
  // isn't changed.
  if (in_event(obj)) {
    obj->motnum = *ex_motion;
    return;
  }
  scp_set_motion_init(obj, *ex_motion, -1, -1);
  obj_motion_linkf(obj, *ex_motion, 0.0f);
}

void scp_task_switch(_OBJECT* obj, s32 sw) {
  if (!obj || !obj->tp_scp) {
    gh_dev_line("scp_task_switch: object %d has no script task", obj ? obj->id : -1);
    return;
  }
  if (sw) obj->tp_scp->status &= ~TS_ST_PAUSED;
  else obj->tp_scp->status |= TS_ST_PAUSED;
}

void scp_task_switch_all(s32 sw) {
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    _TsSys* t = o->tp_scp;
    if (!t) continue;
    // The calling task is spared, since pausing itself would stop the script that has to resume
    // the others.
    if (sw) t->status &= ~TS_ST_PAUSED;
    else if (t != TsCurID) t->status |= TS_ST_PAUSED;
  }
}

void scp_question(_OBJECT* obj, f32 height) { emote(obj, height, "e505"); }
void scp_exclamation(_OBJECT* obj, f32 height) { emote(obj, height, "e503"); }

void scp_obj_drawfuncB_set(_OBJECT* obj, void (*func)(_OBJECT*)) {
  if (obj) obj->drawfuncB = func;
}

void scp_game_start_param() {
  // The range runs from opt_snd_mode through the first byte of opt_key. Options survive a new game
  // only while they are declared between these two, and opt_key must stay one byte wide.
  constexpr std::size_t first = offsetof(_GAME_ENV, opt_snd_mode), n = offsetof(_GAME_ENV, opt_key) + 1 - first;
  u8 options[n];
  std::memcpy(options, reinterpret_cast<const u8*>(&GameEnv) + first, n);
  std::memset(&GameEnv, 0, sizeof GameEnv);
  std::memcpy(reinterpret_cast<u8*>(&GameEnv) + first, options, n);
  // Set after the wipe and before the party calls below, which would otherwise find an empty
  // party.
  GameEnv.party_id[0] = 1;
  party_change_end();
  party_full_hpfp();
  GameEnv.people_rank_id[0] = 1;
  GameEnv.today_job_id[0] = 0;
}
