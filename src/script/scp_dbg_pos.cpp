// The position editor: the pad moves, lifts, turns and grounds the object
// under edit, changes its talk radius, steps along the ring of objects and
// prints the placement as a row for the scene sources.
#include <cmath>
#include "base/trace.h"
#include "engine/vq_dbg.h"
#include "engine/vq_pkt.h"
#include "engine/vq_rt.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_effect.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "sdk/pad.h"
#include "script/scp_debug.h"
#include "script/scp_debug_impl.h"

namespace {
constexpr f32 kTwoPi = 6.28318530718f;
constexpr f32 kStep = 0.1f;     // height and talk radius, a press
constexpr f32 kTurn = 800.0f;   // heading, a press
constexpr f32 kAngleToDeg = 0.00549316f;
constexpr u32 kBoxColor = 0x60;  // black, alpha 0x60

// The object after (or before) obj in the ring, the head skipped.
_OBJECT* ring_step(_OBJECT* obj, bool forward) {
  _OBJECT* o = forward ? obj->next : obj->prev;
  if (o == &ObjectRoot) o = forward ? o->next : o->prev;
  return o && o != &ObjectRoot ? o : obj;
}

_OBJECT* select(_OBJECT* obj, bool forward) {
  _OBJECT* o = ring_step(obj, forward);
  obj->stat &= ~u32(OBJ_STAT_NO_CHECK);
  o->stat |= OBJ_STAT_NO_CHECK;
  gh_trace("editor edits %d", o->id);
  return o;
}

void print_placement(const _OBJECT* o) {
  gh_rt_printf(" { %.3ff, %.3ff, %.3ff, %d }, %.3f\n", double(o->pos[0]), double(o->pos[1]), double(o->pos[2]),
               o->rot[1] & 0xFFFF, double(o->talk_r));
  const s32 deg = f2i_sat(f32(CalcP2PAng(trace_cam.look1, trace_cam.at1)) * kAngleToDeg);
  gh_rt_printf(" DEG_ANG(%d)\n", deg);
}

// The mode the held buttons choose, its label and its work; answers the
// object edited from now on.
_OBJECT* mode(_OBJECT* o, const _CN_DATA& p, f32 speed) {
  const u32 held = p.cnt, trg = p.trg, rpt = p.rpt;
  if (held & PAD_BUTTON_A) {
    scp_dbg_mode("position POS ROT");
    db_printf(64, 32, "            [POS ROT]");
    if (rpt & PAD_BUTTON_UP) o->pos[1] -= kStep * speed;
    else if (rpt & PAD_BUTTON_DOWN) o->pos[1] += kStep * speed;
    else if (rpt & PAD_BUTTON_LEFT) o->rot[1] = f2i_sat(f32(o->rot[1]) + kTurn * speed);
    else if (rpt & PAD_BUTTON_RIGHT) o->rot[1] = f2i_sat(f32(o->rot[1]) - kTurn * speed);
  } else if (held & PAD_BUTTON_X) {
    scp_dbg_mode("position OTHER");
    db_printf(64, 32, "            [OTHER]");
    if (trg & PAD_BUTTON_DOWN) {
      obj_update_height(o);
      gh_trace("editor grounded %d %.3f", o->id, double(o->pos[1]));
    } else if (trg & PAD_BUTTON_UP) {
      print_placement(o);
    }
  } else if (held & PAD_BUTTON_Y) {
    scp_dbg_mode("position TALK");
    db_printf(64, 32, "            [TALK]");
    if (rpt & (PAD_BUTTON_LEFT | PAD_BUTTON_DOWN)) o->talk_r -= kStep * speed;
    else if (rpt & (PAD_BUTTON_RIGHT | PAD_BUTTON_UP)) o->talk_r += kStep * speed;
  } else if (held & PAD_BUTTON_B) {
    scp_dbg_mode("position CHARA SELECT");
    db_printf(64, 32, "            [CHARA SELECT]");
    if (trg & PAD_BUTTON_LEFT) return select(o, true);
    if (trg & PAD_BUTTON_RIGHT) return select(o, false);
  } else {
    scp_dbg_mode("position");
  }
  return o;
}
}  // namespace

_OBJECT* scp_dbg_pos_edit(_OBJECT* obj) {
  for (;;) {
    _OBJECT* const live = scp_dbg_live(obj);
    if (live != obj) {
      gh_trace("editor object gone, edits %d", live ? live->id : -1);
      if (!live) return nullptr;
      live->stat |= OBJ_STAT_NO_CHECK;
      obj = live;
    }
    if (!scp_dbg_running() || (obj->stat & OBJ_STAT_EVENT)) return obj;
    if (DbgFontPrimBk) SquareDraw2D(56, 24, 314, 56, kBoxColor, DbgFontPrimBk, 0);
    db_printf(64, 32, "SCRIPT POS");
    if (CurrentCamera->type == kScpDbgScriptCamera) {
      flag_bit_clr(kScpDebugFlag);
      return obj;
    }
    const _CN_DATA& p = CnData[0];
    const f32 speed = scp_dbg_speed(p.cnt);
    if ((p.alx || p.aly) && obj != Player1) {
      const f32 a = scp_dbg_stick_dir(p.alx, p.aly);
      obj->pos[0] += speed * std::sin(a);
      obj->pos[2] += speed * std::cos(a);
      obj->rot[1] = s32((u32(f2i_sat(a * 65536.0f / kTwoPi)) + 0x8000u) & 0xFFFFu);
    }
    obj = mode(obj, p, speed);
    TsWait(1);
  }
}
