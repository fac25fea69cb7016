// The per-frame camera step: the current record's behaviour by its type
// (a battle's cut-in drawn over the battle camera), then its matrices; the
// kept matrices while a menu or movie holds the screen; the camera's debug
// text. And the field's camera track as a plain
// (type 0) record, which the step leaves to its owner: put on the track's
// position each frame, aimed at the track's target, with the field's field
// of view.
#include <algorithm>
#include "base/trace.h"
#include "engine/frame_stubs.h"
#include "engine/vq_cam.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/u_effect.h"
#include "game/u_etc.h"
#include "game/viewer_cam.h"
#include "platform/jx_fsys.h"
#include "platform/jx_home.h"
#include "script/scp_if.h"
#include "sdk/gx.h"

namespace {
constexpr u32 kCameraTextSwitch = 3846;
constexpr u32 kTextBox = 0x00000060u;  // black, alpha 0x60

// The event camera: the playing key track writes eye, target and field of
// view; the record looks from the eye at the target.
void scp_camera_step(_SCP_CAMERA* s) {
  if (scp_event_camera) scp_event_cam_calc();
  s->cam.fov = s->fov;
  for (int i = 0; i < 3; ++i) s->cam.view[i] = s->look[i];
  camera_calc_direction(&s->cam, s->at);
}

// The follow camera's step, drawn from the eye blended toward the second
// camera; the record keeps its own eye.
void trace_camera_step(_TRACE_CAMERA* w) {
  trace_camera2_calc(w);
  f32 kept[4];
  for (int i = 0; i < 4; ++i) kept[i] = w->cam.view[i];
  if (w->flag & 0x1) smooth_vector(w->cam.view, w->cam.view, w->b_look, w->blend);
  camera_calc_matrix(&w->cam);
  for (int i = 0; i < 4; ++i) w->cam.view[i] = kept[i];
}

// The battle camera's step. A cut-in (the follow camera's bit 0x4: a
// sub-field's camera track, played by the boss battle, leaves its eye and
// target in b_look and b_at) is drawn over it: from the eye blended toward
// the track's, turned toward its target by the same weight, roll and field
// of view the battle's. The record keeps what the battle task wrote, as the
// follow camera keeps its own eye, so the frame the cut-in ends (or begins)
// shows the battle view (or the cut-in) whichever task changed the bit.
// While the screen is held (`live` 0) the projection stays, as ever.
bool cut_in_shown;

void battle_camera_step(_CAMERA* c, bool live) {
  if (live) c->projection = CalcCameraProjection(c->fov);
  const bool cut_in = (trace_cam.flag & 0x4) != 0;
  if (cut_in != cut_in_shown) {
    const f32* e = trace_cam.b_look;
    if (cut_in) gh_trace("camera cut-in eye %.1f %.1f %.1f", double(e[0]), double(e[1]), double(e[2]));
    else gh_trace("camera cut-in over");
    cut_in_shown = cut_in;
  }
  if (!cut_in) {
    camera_calc_matrix(c);
    return;
  }
  f32 view[4];
  for (int i = 0; i < 4; ++i) view[i] = c->view[i];
  const f32 rx = c->rx, ry = c->ry;
  const f32 w = std::clamp(trace_cam.blend, 0.0f, 1.0f);
  smooth_vector(c->view, c->view, trace_cam.b_look, w);
  camera_aim_at(c, trace_cam.b_at);
  c->rx = rx + w * (c->rx - rx);
  c->ry = ry + w * RoundRad(c->ry - ry);
  camera_calc_matrix(c);
  for (int i = 0; i < 4; ++i) c->view[i] = view[i];
  c->rx = rx, c->ry = ry;
}

void camera_text(const _CAMERA* c) {
  if (DbgFontPrimBk) SquareDraw2D(10, 146, 190, 298, kTextBox, DbgFontPrimBk, 0);
  db_printf(15, 150, "CAMERA");
  db_printf(15, 164, "   x:%.3f", double(c->view[0]));
  db_printf(15, 178, "   y:%.3f", double(c->view[1]));
  db_printf(15, 192, "   z:%.3f", double(c->view[2]));
  db_printf(15, 206, "  rx:%.3f", double(c->rx));
  db_printf(15, 220, "  ry:%.3f", double(c->ry));
  db_printf(15, 234, "  rz:%.3f", double(c->rz));
  db_printf(15, 248, " fov:%.3f", double(c->fov));
  db_printf(15, 262, "near:%.3f", double(c->near_z));
  db_printf(15, 276, " far:%.3f", double(c->far_z));
}
}  // namespace

void camera_calc() {
  const bool live = tHOME_GetButtonMenuSwitch() == 0 && tFSYS_GetWarningMsg() < 0;
  if (!(GameFlag & GAME_FLAG_BATTLE_SCENE) && (GameFlag & (GAME_FLAG_MOVIE | GAME_FLAG_MENU) || GameDebugMenu)) {
    camera_reload_matrix();
    return;
  }
  if (!MainFuncInitFlag || !CurrentCamera) return;
  _CAMERA* cur = CurrentCamera;
  switch (cur->type) {
    case 1:
      // The developer camera stays put like the others while the home-button
      // menu or a disc warning holds the screen.
      if (live && cur->other_work) debug_camera_calc(static_cast<_DEBUG_CAMERA*>(cur->other_work));
      camera_calc_matrix(&debug_cam.cam);
      break;
    case 2:
      if (live && cur->other_work) {
        trace_camera_step(static_cast<_TRACE_CAMERA*>(cur->other_work));
      } else {
        camera_calc_matrix(cur);
      }
      break;
    case 3:
      if (live && cur->other_work) scp_camera_step(static_cast<_SCP_CAMERA*>(cur->other_work));
      camera_calc_matrix(cur);
      break;
    case 4:
      if (live) {
        viewer_camera_move();
      } else {
        camera_calc_matrix(gViewerCaemra);
      }
      break;
    case 5:
      if (live && cur->other_work) {
        battle_camera_step(static_cast<_CAMERA*>(cur->other_work), true);
      } else {
        battle_camera_step(&battle_cam.cam, false);
      }
      break;
    default:  // 0: its owner positions it and builds its matrices
      break;
  }
  if (!GameDebugMenu && flag_bit(kCameraTextSwitch)) camera_text(CurrentCamera);
}

void camera_cut_in_forget() { cut_in_shown = false; }

namespace {
// The record the field-track camera uses when no camera is current.
_CAMERA g_track_cam;
constexpr f32 kDefaultFov = 20.0f;
}  // namespace

void camera_track_calc(const _FLD_ENV* f) {
  if (!f || !f->emv || f->camera_no <= 0) return;
  if (!CurrentCamera) {
    camera_init(&g_track_cam);
    CurrentCamera = &g_track_cam;
  }
  _CAMERA* c = CurrentCamera;
  if (c->type != 0) return;  // another record's owner steers
  for (int i = 0; i < 3; ++i) c->view[i] = f->cam_pos[i], c->base[i] = f->cam_tag[i];
  camera_aim_at(c, f->cam_tag);
  c->fov = f->etc && f->etc->fov > 0.0f ? f->etc->fov : kDefaultFov;
  camera_calc_matrix(c);
}
