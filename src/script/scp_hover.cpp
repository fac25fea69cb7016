// The system event and the hover board (see scp_hover.h).
#include "script/scp_hover.h"
#include "script/scp_elv.h"
#include <algorithm>
#include "base/trace.h"
#include "effect/eff_if.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "effect/effect_res.h"
#include "engine/vq_file_size.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "menu/ruv_pages.h"
#include "platform/snd_if.h"
#include "ui/n_field.h"

// Puts the party on its boards and takes it off again, and keeps each board tied to its rider.
// _scp_hover_sys chooses get_on or get_off from the ride flag; both give the riders hover_draw and
// an effect in drawfunc_work, with drawfunc_work_chk marking that effect as ended. After that
// hover_ctrl follows the rider, drives the hum and ends the board once the flag is clear, while
// hover_draw draws rider and board together. The hum is one shared sound, paused and resumed by
// Player1's board alone.
const HOVER_TBL hover_tbl[2] = {
    {201, 200, 202, 93, 94, 95, 5.625f},
    {206, 205, 207, 96, 97, 98, 6.75f},
};
s32 hover_se = -1;
s32 hover_se_proc;
s32 scp_hover_sys_se_sw_flag;

// The board is the model of its effect's element 0.
_PS2_MODEL* hover_board_model(const _EFFECT_PLAY_WORK* e) {
  return e && e->effect && e->effect->model_c > 0 ? e->model[0] : nullptr;
}

namespace {
constexpr s32 kMaxRiders = 4;
constexpr s32 kHumPause = 8, kHumResume = 2;
constexpr u32 kBoardModelFlag = 0x80000;
constexpr f32 kBoardShadow = 0.5f;  // the drop shadow's intensity factor
constexpr u32 kHumQuiet = GAME_FLAG_MENU | GAME_FLAG_BATTLE_SCENE | GAME_FLAG_SCENE_CHANGE;

bool in_task() { return TsWXFlag != 0; }

void wait_frame() {
  if (in_task()) TsWait(1);
}

// Party members in chain order from Player1.
template <class F>
void each_member(F fn) {
  // The walk stops at the first object without the party bit, so party members must stand next to
  // each other in the chain.
  for (_OBJECT* o = Player1; o && o != &ObjectRoot && (o->stat & OBJ_STAT_PARTY); o = o->prev) fn(o);
}
template <class F>
void each_rider(F fn) {
  each_member([&](_OBJECT* o) {
    if (!(o->scp_stat & OBJ_SCP_HOVER_OWN_MOT)) fn(o);
  });
}

// Looked up afresh at each call, so getting on and getting off each use the row that fits the jet
// at that moment.
const HOVER_TBL& row() { return hover_tbl[hover_jet_held() ? 1 : 0]; }

void motion(_OBJECT* o, s32 n, bool blend) {
  if (blend)
    obj_motion_link(o, n);
  else
    obj_motion_set(o, n);
  if (o == Player1) gh_trace("hover motion %d %d", o->id, n);
}

// Waits until Player1's motion has reached its last frame.
void wait_motion() {
  if (in_task() && Player1) obj_motion_wait(Player1);
}

// The rider's current effect, stopped while it still plays. It ends at its
// next step: cut loose first, so that its end does not mark the rider's
// next board as ended.
void lose_board(_OBJECT* o) {
  auto* e = static_cast<_EFFECT_PLAY_WORK*>(o->drawfunc_work);
  // A set drawfunc_work_chk means the effect has already ended, so the pointer must not be
  // followed.
  if (!e || o->drawfunc_work_chk) return;
  e->eff_back = nullptr;
  effect_stop(e);
}

_EFFECT_PLAY_WORK* board_effect(_OBJECT* o, s32 index, void (*ctrl)(_EFFECT_PLAY_WORK*), void (*done)(_EFFECT_PLAY_WORK*),
                             u32 cb) {
  _EFFECT_PLAY_WORK* e = effect_play_pac(effect_pac, o->pos, o->rot, 0, nullptr, index);
  if (!e) return nullptr;
  e->user = o;
  e->ctrl = ctrl;
  e->done = done;
  e->flag |= cb;
  // The board itself (not its getting on or off) stays until stopped.
  if (index == hover_tbl[0].eff_board || index == hover_tbl[1].eff_board) e->flag |= EFF_LOOP;
  std::copy(o->pos, o->pos + 4, e->shadow_pos);
  e->model_arg[0].flag |= kBoardModelFlag;
  // The effect reports its end through this pointer into the rider, which is why lose_board clears
  // it before it stops an effect.
  e->eff_back = &o->drawfunc_work_chk;
  return e;
}

// Pauses (or resumes) the hum over `fade` frames; the line names the fade.
void hum_pause(bool pause, s32 fade) {
  if (pause) PauseSe(hover_se, fade);
  else ResumeSe(hover_se, fade);
  hover_se_proc = pause ? 0 : 1;
  gh_trace("hover hum %s %d", pause ? "paused" : "resumed", fade);
}

void hum_stop() {
  // The handle is reset to -1 below, so after a ride each board's hover_ctrl may call this and the
  // sound is stopped once only.
  if (hover_se >= 0) {
    StopSe(hover_se, kHumPause);
    gh_trace("hover hum stop");
  }
  hover_se = -1;
  hover_se_proc = 0;
}

void get_on(s32 eve, s32 opt2) {
  // Set before any board gets hover_ctrl, which would end the board at its first step if the flag
  // were clear.
  flag_bit_set(kFlagHoverRide);
  each_rider([](_OBJECT* o) {
    o->scp_stat |= OBJ_SCP_HOVER;
    o->rot[0] = o->rot[2] = 0;
  });
  // Without a leading Player1 the flag and the hover bits stay set, but no board, hum or riding
  // speed is given.
  if (!Player1 || !(Player1->stat & OBJ_STAT_LEADER)) return;
  const HOVER_TBL& t = row();
  _EFFECT_PLAY_WORK* prepared[kMaxRiders] = {};
  if (eve && !opt2) {
    PlaySe(0, t.se_on);
    // Old draw functions and effects are dropped for the whole party, also for members with their
    // own motion; only riders get the getting-on motion.
    each_member([](_OBJECT* o) {
      lose_board(o);
      o->drawfunc = nullptr;
      o->drawfunc_work = nullptr;
      if (!(o->scp_stat & OBJ_SCP_HOVER_OWN_MOT)) motion(o, kMotHoverOn, false);
    });
    s32 k = 0;
    each_rider([&](_OBJECT* o) {
      o->drawfunc = hover_draw;
      o->drawfunc_work_chk = 0;
      o->drawfunc_work = board_effect(o, t.eff_on, hover_ctrl2, hover_done201, EFF_END_CB1);
      // The riding board is made now but hidden, under hover_ctrl2, and waits in prepared until
      // the getting-on motion is over. It is not yet the rider's drawfunc_work, so hover_done200
      // would leave the rider alone if it ended early.
      _EFFECT_PLAY_WORK* b = board_effect(o, t.eff_board, hover_ctrl2, hover_done200, EFF_END_CB0);
      if (b) b->flag &= ~EFF_VISIBLE;
      // Four boards can wait. A fifth rider's is stopped here, and the loop after the wait makes
      // that rider a new one.
      if (k < kMaxRiders) prepared[k] = b;
      else if (b) effect_stop(b);
      ++k;
    });
    wait_motion();
  }
  if (!opt2) {
    hover_se = PlaySe(0, t.se_hum);
    // The hum starts paused with no fade; hover_ctrl resumes it when Player1 first moves.
    hum_pause(true, 0);
  }
  wait_frame();
  s32 k = 0, boards = 0;
  each_rider([&](_OBJECT* o) {
    lose_board(o);
    o->drawfunc = hover_draw;
    if (!opt2) motion(o, kMotHoverStand, false);
    // Boards are matched to riders by count alone, so this walk must meet the riders in the same
    // order as the one that filled prepared.
    _EFFECT_PLAY_WORK* b = k < kMaxRiders ? prepared[k] : nullptr;
    ++k;
    if (b && !opt2) {
      b->flag |= EFF_VISIBLE;
      b->ctrl = hover_ctrl;
    } else if (!opt2) {
      // Reached without the show, or when no prepared board is there for this rider.
      b = board_effect(o, t.eff_board, hover_ctrl, hover_done200, EFF_END_CB0);
    }
    o->drawfunc_work = b;
    // Cleared because lose_board may have left a mark from the previous effect, and hover_draw
    // draws no board while it is set.
    o->drawfunc_work_chk = 0;
    o->speed = t.speed;
    boards += b != nullptr;
  });
  gh_trace("hover boards %d", boards);
}

void get_off(s32 eve, s32 opt2) {
  (void)eve;
  // each_rider tests only the own-motion bit, not OBJ_SCP_HOVER, so the later walks still find the
  // same riders after this bit is cleared.
  each_rider([](_OBJECT* o) {
    o->scp_stat &= ~OBJ_SCP_HOVER;
    o->rot[0] = o->rot[2] = 0;
  });
  const HOVER_TBL& t = row();
  if (scp_hover_sys_se_sw_flag && !opt2) PlaySe(0, t.se_off);
  each_rider([&](_OBJECT* o) {
    if (!opt2) motion(o, kMotHoverOff, false);
    o->draw_shift[1] = 0.0f;
  });
  hum_stop();
  each_rider([&](_OBJECT* o) {
    // The riding board is cut loose before the getting-off effect takes its place in
    // drawfunc_work; hover_done202 clears that pointer when the new effect ends.
    lose_board(o);
    o->drawfunc = hover_draw;
    o->drawfunc_work = opt2 ? nullptr : board_effect(o, t.eff_off, hover_ctrl2, hover_done202, EFF_END_CB2);
    o->drawfunc_work_chk = 0;
  });
  if (!opt2) wait_motion();
  each_rider([&](_OBJECT* o) {
    if (!opt2) motion(o, kMotHoverStand, true);
    o->draw_shift[1] = 0.0f;
    o->speed = kHoverWalkSpeed;
    o->drawfunc = nullptr;
  });
  // Cleared last, because hover_draw adds the effect's model to the rider only while the flag is
  // set.
  flag_bit_clr(kFlagHoverRide);
}

// The end callbacks act only on the rider's current effect of their kind.
_OBJECT* current_rider(_EFFECT_PLAY_WORK* e, u32 cb) {
  auto* o = e ? e->user : nullptr;
  // All three tests matter: an effect that has been replaced, or one of another kind, must not
  // clear the rider's present pointer.
  return o && o->drawfunc_work == e && (e->flag & cb) ? o : nullptr;
}
}  // namespace

s32 hover_jet_held() {
  const ITEM_PARAM_SHEET_TAG* jet = find_name_ITEM_PARAM_SHEET("ホバージェット");
  return jet && check_item_num_all(jet->id) > 0 ? 1 : 0;
}

void _scp_hover_sys(s32 eve, s32 opt, s32 opt2) {
  // Read before get_on or get_off changes the flag. A nonzero opt gets on even when the party
  // already rides, which init_hover needs to rebuild the boards.
  const bool on = opt || !flag_bit(kFlagHoverRide);
  gh_trace("hover %s %d", on ? "on" : "off", eve);
  if (on)
    get_on(eve, opt2);
  else
    get_off(eve, opt2);
  if (eve || opt2) wait_frame();
}

void scp_start_system_event() {
  gh_trace("system event");
  RoomNameDisplay();
  StartStatus();
  if (!flag_bit(kFlagElevatorSkip) && flag_bit(kFlagElevatorArrive)) scp_elv_out_obj(Player1);
  // Both flags are cleared whether or not the arrival ran, so a skip holds for one scene start
  // only.
  flag_bit_clr(kFlagElevatorArrive);
  flag_bit_clr(kFlagElevatorSkip);
}

void init_hover() {
  const void* map_row = CurrentFld ? CurrentFld->map_flag : nullptr;
  // The map's veto is applied before the rebuild, so no boards are made on a map that forbids
  // them.
  if (flag_bit(kFlagHoverRide) && map_row && param_bits_get(map_row, MAPFLAG_BITS[0]) != 0) {
    flag_bit_clr(kFlagHoverRide);
    gh_trace("hover dropped");
  }
  if (flag_bit(kFlagHoverRide)) _scp_hover_sys(0, 1, 0);
}

void scp_hover_ride(s32) { _scp_hover_sys(1, 0, 0); }

void scp_hover_off() {
  if (MainFuncInitFlag && in_task()) {
    scp_hover_off2();
    return;
  }
  // Only the flag, speed and shift change here; boards still running see the clear flag in
  // hover_ctrl and end themselves and the hum.
  flag_bit_clr(kFlagHoverRide);
  each_member([](_OBJECT* o) {
    o->draw_shift[1] = 0.0f;
    o->speed = kHoverWalkSpeed;
  });
}

void scp_hover_off2() {
  if (flag_bit(kFlagHoverRide)) _scp_hover_sys(1, 0, 0);
}

void scp_hover_sys(s32 opt) {
  if (opt == 0) {
    GameFlag |= GAME_FLAG_HOVER_REQ;
    return;
  }
  _scp_hover_sys(0, opt, 0);
}

void scp_hover_sys_se_sw(s32 sw) { scp_hover_sys_se_sw_flag = sw; }

s32 scp_hover_fill(s32 n) { return hover_jet_held() ? n + 5 : n; }

void hover_ctrl(_EFFECT_PLAY_WORK* e) {
  _OBJECT* o = e->user;
  if (!o) return;
  const s32* rot = o->mdl ? o->mdl->rot : o->rot;
  std::copy(rot, rot + 4, e->rot);
  std::copy(o->pos, o->pos + 4, e->pos);
  if (o == Player1 && hover_se >= 0) {
    // In a menu, battle scene or scene change the hum is paused once and stays so, whatever the
    // player does.
    if (GameFlag & kHumQuiet) {
      if (hover_se_proc) hum_pause(true, kHumPause);
    } else {
      // Height is left out, so rising or falling alone does not count as moving; stick input
      // counts even when the position stays put, as against a wall.
      const bool moving = o->pos[0] != o->prev_pos[0] || o->pos[2] != o->prev_pos[2] || o->pad_move[0] != 0.0f ||
                          o->pad_move[1] != 0.0f || o->pad_move[2] != 0.0f;
      // Acts only when the state changes, so a fade is not restarted each frame: 2 frames to
      // resume, 8 to pause.
      if (moving != (hover_se_proc != 0)) hum_pause(!moving, moving ? kHumResume : kHumPause);
    }
  }
  e->model_arg[0].col[3] = o->near_alpha;
  // Follows the board's x scale: at scale 1 the shift is -2.8692, at 0.5 it is -1.4346.
  o->draw_shift[1] = kHoverShift * e->scl[0];
  std::copy(o->pos, o->pos + 3, e->shadow_pos);
  e->shadow_pos[3] = (o->stat & OBJ_STAT_FLOOR) ? 1.0f : 2.0f;
  if (o->stat & OBJ_STAT_VISIBLE)
    e->flag |= EFF_VISIBLE;
  else
    e->flag &= ~EFF_VISIBLE;
  if (!flag_bit(kFlagHoverRide)) {
    hum_stop();
    o->draw_shift[1] = 0.0f;
    // The callback and its flags go first, since the rider is already cleaned up here and the end
    // must not do it again.
    e->done = nullptr;
    e->flag &= ~EFF_END_CB_MASK;
    // The work is freed when the board ends: the rider keeps no pointer to it.
    if (o->drawfunc_work == e) o->drawfunc_work = nullptr;
    effect_stop(e);
  }
}

void hover_ctrl2(_EFFECT_PLAY_WORK* e) {
  if (e->user) e->model_arg[0].col[3] = e->user->near_alpha;
}

void hover_done200(_EFFECT_PLAY_WORK* e) {
  if (_OBJECT* o = current_rider(e, EFF_END_CB0)) {
    // A riding board that ends takes the draw function and shift with it; the two callbacks below
    // drop only the pointer, because get_on and get_off still manage the rest.
    o->drawfunc = nullptr;
    o->drawfunc_work = nullptr;
    o->draw_shift[1] = 0.0f;
  }
}
void hover_done201(_EFFECT_PLAY_WORK* e) {
  if (_OBJECT* o = current_rider(e, EFF_END_CB1)) o->drawfunc_work = nullptr;
}
void hover_done202(_EFFECT_PLAY_WORK* e) {
  if (_OBJECT* o = current_rider(e, EFF_END_CB2)) o->drawfunc_work = nullptr;
}

void hover_draw(_OBJECT* obj) {
  if (obj->mot)
    obj_motion_draw(obj);
  else if (obj->mdl)
    DrawModel(obj->mdl);
  auto* e = static_cast<_EFFECT_PLAY_WORK*>(obj->drawfunc_work);
  // The rider is drawn above in any case; only the board depends on these tests.
  if (obj->drawfunc_work_chk || !e || !flag_bit(kFlagHoverRide) || !obj->mdl) return;
  _PS2_MODEL* b = hover_board_model(e);
  if (!b) return;
  // Replaces the near_alpha that hover_ctrl stored, until its next step stores it again.
  e->model_arg[0].col[3] = 0.0f;
  b->pos[0] = obj->mdl->pos[0];
  // The height comes from the object and not from its model, so a vertical offset between the two
  // is not passed on to the board.
  b->pos[1] = obj->pos[1];
  b->pos[2] = obj->mdl->pos[2];
  std::copy(obj->mdl->rot, obj->mdl->rot + 4, b->rot);
  std::copy(e->scl, e->scl + 4, b->scl);
  // Posed with its own motion at the rider's frame (the pose keeps it
  // within the motion's frames).
  if (b->motion) DrawMotion(b, b->motion, obj->f);
  else DrawModel(b);
  // Its drop shadow, on the floor under it when the rider follows the floor.
  DrawMdlShadow(b, (obj->stat & OBJ_STAT_FLOOR) ? SDW_FLOOR | SDW_NODE0 : SDW_NO_FOLLOW, kBoardShadow, nullptr);
  _PS2_BBOX& box = obj->mdl->bbox;
  // The rider's box grows to take in the board, so whatever reads it covers both.
  for (int i = 0; i < 3; ++i) {
    box.min[i] = std::min(box.min[i], b->bbox.min[i]);
    box.max[i] = std::max(box.max[i], b->bbox.max[i]);
  }
}
