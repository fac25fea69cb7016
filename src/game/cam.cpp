/*
 * Sets up the camera records and turns one of them into the matrices the scene is drawn with. The
 * set functions reset records and point CurrentCamera at one; camera_calc then moves that record
 * each frame by its type and hands it to camera_calc_matrix, which loads projection and view and
 * keeps copies. camera_reload_matrix loads those copies while a menu or movie holds the screen. A
 * record's type and other_work go together, because the step casts other_work by type.
 */
#include "game/cam.h"
#include <cmath>
#include <bit>
#include <cstring>
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "game/debug_print.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/viewer_cam.h"
#include "sdk/gx.h"

f32 ViewScreenMatrix[4][4];
_CAMERA* CurrentCamera;
_CAMERA CalcCam;
s32 CameraMatrixInit;
f32 ViewVector2[4];
_TRACE_CAMERA trace_cam;
_SCP_CAMERA scp_cam;
_BATTLE_CAMERA battle_cam;
_DEBUG_CAMERA debug_cam;
// Battle camera presets: 0 a target on tier 0, 1 on tiers 1 and 2, 2 a
// target with a camera kind (and the effect camera of menu action 6), 3 the
// effect camera of menu action 5.
const _BATTLE_CAMERA_BASE battle_camera_base[] = {
    {{0.0f, -46.0f, -138.0f, 0.0f}, {-0.235f, 0.0f, 0.0f, 19.5f}},
    {{0.0f, -35.0f, -143.0f, 0.0f}, {-0.113f, 0.0f, 0.0f, 19.5f}},
    {{0.0f, -14.0f, -143.0f, 0.0f}, {0.13f, 0.0f, 0.0f, 21.0f}},
    {{0.0f, -113.0f, -183.0f, 0.0f}, {-0.418f, 0.0f, 0.0f, 19.503f}},
};
s32 debug_camera_sel, debug_camera_mode;
// The free camera's last orbit centre on the ground, used again when its view ray is too level to
// meet y = 0.
f32 old_pos[4];
f32 BillboardMatrixY[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
_CAMERA* CurrentCameraPush;

namespace {
_CAMERA* CamPush;
s32 free_cam;
constexpr u32 kFreeCameraSwitch = 3843;
constexpr f32 kPi = 3.1415927f;
constexpr f32 kAspect = 1.212f;
// The last matrices built, reloaded while the camera step is skipped.
f32 kept_screen[4][4];
f32 kept_view[4][4];
// The values of the projection last refused and reported: the same values
// refused frame after frame add no further line until a projection is
// accepted or the cameras are set up again.
// The values are kept as bit patterns, so that a NaN matches itself.
struct RefusedProjection {
  // Sets a reported refusal apart from the cleared state, so that fov, near and far all 0 still
  // get their line.
  bool reported;
  u32 fov, near_z, far_z;
  bool operator==(const RefusedProjection&) const = default;
} refused;

void report_refused(const _CAMERA* cam) {
  const RefusedProjection now{true, std::bit_cast<u32>(cam->fov), std::bit_cast<u32>(cam->near_z),
                              std::bit_cast<u32>(cam->far_z)};
  if (refused == now) return;
  refused = now;
  debug_print_addf("camera: projection refused: fov %.3f near %.3f far %.3f", cam->fov, cam->near_z, cam->far_z);
}
}  // namespace

void camera_calc_matrix(_CAMERA* cam) {
  CalcCam = *cam;
  // A field of view outside (0, 90) or clip distances out of order give no
  // projection: the previous one stays.
  if (cam->fov > 0.0f && cam->fov < 90.0f && cam->near_z < cam->far_z) {
    // The record holds half the vertical angle, so a fov of 19.5 gives a 39 degree projection. A
    // NaN fails the comparisons above and is refused too.
    My_MTXPerspective(ViewScreenMatrix, 2.0f * cam->fov, kAspect, cam->near_z, cam->far_z);
    refused = {};
  } else {
    report_refused(cam);
  }
  GXSetProjection(ViewScreenMatrix, GX_PERSPECTIVE);
  // The current matrix serves as scratch from here to PopMatrix, which gives the caller's back.
  PushMatrix();
  UnitCurMatrix();
  // Places the camera in the world, then inverts that into the view matrix. The half turn added to
  // rx flips the y and z axes, so that zero angles look along +z in a world where y grows
  // downward.
  Translate(cam->view);
  RotateZRad(cam->rz);
  RotateYRad(cam->ry);
  RotateXRad(kPi + cam->rx);
  InverseCurMatrix2(WorldViewMatrix);
  WorldViewMatrix[3][0] = WorldViewMatrix[3][1] = WorldViewMatrix[3][2] = 0.0f;
  WorldViewMatrix[3][3] = 1.0f;
  SetWsMatrix(WorldViewMatrix);
  UnitCurMatrix();
  // Yaw alone, so that parts turned by this matrix stay upright however the camera pitches or
  // rolls.
  RotateYRad(cam->ry);
  GetCurMatrix(BillboardMatrixY);
  UnitCurMatrix();
  // The camera's rotation again without its translation, since a direction must not depend on
  // where the eye is.
  RotateZRad(cam->rz);
  RotateYRad(cam->ry);
  RotateXRad(kPi + cam->rx);
  const f32 z[3] = {0.0f, 0.0f, 1.0f};
  ApplyCurMatrix33(ViewVector2, z);
  PopMatrix();
  CameraMatrixInit = 1;
  // After a refused projection this copies the previous one, so a reload shows the same picture.
  std::memcpy(kept_screen, ViewScreenMatrix, sizeof kept_screen);
  std::memcpy(kept_view, WorldViewMatrix, sizeof kept_view);
}

void camera_reload_matrix() {
  if (!CameraMatrixInit) return;
  GXSetProjection(kept_screen, GX_PERSPECTIVE);
  SetWsMatrix(kept_view);
}

// Yaw comes from the XZ offset and pitch from the height over the XZ distance. With the eye at the
// origin, tgt (10, 0, 10) and look (0, -10, 0), the offset is (10, -10, 10): ry is 45 degrees and
// rx about 35, upward.
void camera_calc_direction(_CAMERA* cam, const f32 tgt[3]) {
  const f32 dx = tgt[0] + cam->look[0] - cam->view[0];
  const f32 dy = tgt[1] + cam->look[1] - cam->view[1];
  const f32 dz = tgt[2] + cam->look[2] - cam->view[2];
  cam->rx = -std::atan2(dy, std::sqrt(dx * dx + dz * dz));
  cam->ry = std::atan2(dx, dz);
}

void camera_aim_at(_CAMERA* cam, const f32 tgt[3]) {
  // The offset is only set aside: later camera_calc_direction calls on this record still need it.
  const f32 keep[3] = {cam->look[0], cam->look[1], cam->look[2]};
  cam->look[0] = cam->look[1] = cam->look[2] = 0.0f;
  camera_calc_direction(cam, tgt);
  for (int i = 0; i < 3; ++i) cam->look[i] = keep[i];
}

void trace_camera_init(_TRACE_CAMERA* w, _OBJECT* obj, s32 rot, f32 dis, f32 height, const f32 shift[4]) {
  // Has to come first, as it resets type to 0 and other_work to null.
  camera_init(&w->cam);
  w->cam.other_work = w;
  w->cam.type = 2;
  w->cam.obj = obj;
  w->rot = rot;
  w->dis = dis;
  w->at_height = 0.0f;
  w->height = height;
  // Clearing flag also ends a blend (0x1) and a battle cut-in (0x4), which battle_camera_step
  // reads from trace_cam.
  w->flag = w->time2 = w->time = w->rot_smooth = w->rot_smooth2 = w->proc = 0;
  w->dist_smooth = w->blend = 0.0f;
  w->cam.shake_time = 0;
  w->cam.shake_pow = 0.0f;
  for (int i = 0; i < 4; ++i) w->shift[i] = shift[i];
}

void camera_init(_CAMERA* cam) {
  cam->base[0] = cam->base[1] = cam->base[2] = -30.0f;
  cam->rx = cam->ry = cam->rz = 0.0f;
  cam->look[0] = 0.0f;
  cam->look[1] = -10.0f;
  cam->look[2] = 0.0f;
  cam->range = 40.0f;
  cam->limit = 999.0f;
  cam->type = 0;
  cam->stat = 0;
  cam->projection = 700.0f;
  cam->offset = -35.0f;
  cam->near_z = 1.0f;
  cam->far_z = 10000.0f;
  cam->other_work = nullptr;
}

void camera_push() {
  CamPush = CurrentCamera;
  // Read before the switch is cleared, so that camera_pop can restore it.
  free_cam = flag_bit(kFreeCameraSwitch);
  flag_bit_clr(kFreeCameraSwitch);
}

// Call once per push: without one, CamPush is null and no camera stays current. If CurrentCamera
// has become null meanwhile, the saved camera and switch are dropped.
void camera_pop() {
  if (CurrentCamera) {
    CurrentCamera = CamPush;
    if (free_cam) flag_bit_set(kFreeCameraSwitch);
  }
  free_cam = 0;
  CamPush = nullptr;
}

namespace {
// The view of the battle and developer cameras: defaults, then the fixed
// aim point.
void fixed_camera_init(_CAMERA* cam, u16 type, void* owner) {
  camera_init(cam);
  cam->type = type;
  cam->other_work = owner;
  cam->stat = 0;
  cam->near_z = 1.0f;
  cam->far_z = 10000.0f;
  cam->projection = 700.0f;
  cam->base[0] = -42.0f;
  cam->base[1] = -30.0f;
  cam->base[2] = -1.0f;
}
}  // namespace

void battle_camera_init(_BATTLE_CAMERA* b) {
  fixed_camera_init(&b->cam, 5, b);
  const _BATTLE_CAMERA_BASE& s = battle_camera_base[0];
  for (int i = 0; i < 3; ++i) b->cam.view[i] = s.pos[i];
  b->cam.rx = s.rot[0];
  b->cam.ry = s.rot[1];
  b->cam.rz = s.rot[2];
  b->cam.fov = s.rot[3];
}

void debug_camera_init(_DEBUG_CAMERA* d, _OBJECT* obj) {
  debug_camera_sel = debug_camera_mode = 0;
  fixed_camera_init(&d->cam, 1, d);
  d->cam.obj = obj;
  d->cam.view[0] = 0.0f;
  d->cam.view[1] = -2.0f;
  d->cam.view[2] = -40.0f;
  // About 2 degrees downward: over the 40 units to the origin the view ray falls about 1.4,
  // passing some 0.6 above it.
  d->cam.rx = -0.0349066f;
}

void camera_system_init() {
  refused = {};
  camera_cut_in_forget();
  const f32 shift[4] = {};
  trace_camera_init(&trace_cam, nullptr, 0x7FFF, 90.0f, 30.0f, shift);
  camera_init(&scp_cam.cam);
  scp_cam.cam.other_work = &scp_cam;
  scp_cam.cam.type = 3;
  scp_cam.flag = 0;
  for (int i = 0; i < 4; ++i) scp_cam.look[i] = scp_cam.at[i] = 0.0f;
  // camera_init leaves fov alone, and the event camera's step copies this value over the record's
  // each frame, so it starts from the record's own.
  scp_cam.fov = scp_cam.cam.fov;
  battle_camera_init(&battle_cam);
  viewer_camera_init(nullptr);
  debug_camera_init(&debug_cam, nullptr);
}

void scp_camera_set() {
  camera_system_init();
  CurrentCamera = &scp_cam.cam;
}

// Resets the battle record alone; trace_cam keeps its state, cut-in bit included.
void battle_camera_set() {
  battle_camera_init(&battle_cam);
  CurrentCamera = &battle_cam.cam;
}

void trace_camera_set(_OBJECT* pc) {
  // Must precede the lines below, since it sets the follow camera's object to null.
  camera_system_init();
  CurrentCamera = &trace_cam.cam;
  trace_cam.cam.obj = pc;
  _FLD_ENV* fld = CurrentFld ? CurrentFld->fld : nullptr;
  if (!fld || !fld->etc) return;
  _FLD_ETC* e = fld->etc;
  // Defaults go into the field's own values because trace_camera2_calc reads them from there at
  // each step.
  if (e->fov == 0.0f) e->fov = 20.0f;
  if (e->height == 0.0f) e->height = 22.0f;
  if (e->dist == 0.0f) e->dist = 90.0f;
  CurrentCamera->fov = e->fov;
  if (e->limit_u == 0.0f) e->limit_u = 40.0f;
  // The step's turn_limit reads 0 as no limit. With a nonzero value here the field's limits stay,
  // and the step ignores the pad's turn input.
  if (fld_get_yobi(fld, 3) == 0.0f) e->limit_r = e->limit_l = 0.0f;  // free turning
}
