// The event-camera editor: the pad moves the script camera's eye, target
// and field of view, builds the keys of scp_event_camera_dbg, plays them
// back and prints them as a source initialiser.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "engine/vq_dbg.h"
#include "engine/vq_rt.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "sdk/pad.h"
#include "script/scp_camera.h"
#include "script/scp_debug_impl.h"
#include "ui/line_shape.h"

namespace {
constexpr f32 kFovMin = 20.0f;
constexpr s32 kEndFrameMax = 99999;
constexpr u32 kMarkerColor = 0x28508080;
constexpr s32 kMarkerSpin = 400;
constexpr f32 kLeaderEyeRise = 30.0f;
constexpr const char* kRule = "-----------------------";

// The values under edit (val[0] is the field of view) and the current key,
// kept for one run of the editor.
f32 look[4], at[4], val[4];
s32 sel_key;
// The marker cube's spin (x and y) and size.
s32 rot[4];
const f32 size[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void copy4(f32 dst[4], const f32 src[4]) { std::memcpy(dst, src, sizeof(f32[4])); }

// The track's key count as the editor may index with it.
s32 keys() { return std::clamp(scp_event_camera_dbg.key_n, 0, kEventCamKeyMax); }

void load_key() {
  const s32 k = std::clamp(sel_key, 0, kEventCamKeyMax - 1);
  copy4(look, scp_event_camera_dbg.look[k]);
  copy4(at, scp_event_camera_dbg.at[k]);
  copy4(val, scp_event_camera_dbg.val[k]);
}

void from_camera() {
  copy4(look, scp_cam.look);
  copy4(at, scp_cam.at);
  val[0] = scp_cam.fov;
}

void insert_key() {
  _EVENT_CAM_DATA& t = scp_event_camera_dbg;
  const s32 n = keys();
  if (n >= kEventCamKeyMax) return;
  sel_key = n == 0 ? 0 : std::clamp(sel_key + 1, 0, n);
  vec_insert(t.look, sel_key, kEventCamKeyMax, look);
  vec_insert(t.at, sel_key, kEventCamKeyMax, at);
  vec_insert(t.val, sel_key, kEventCamKeyMax, val);
  t.key_n = n + 1;
  gh_trace("editor key inserted %d of %d", sel_key, t.key_n);
}

void delete_key() {
  _EVENT_CAM_DATA& t = scp_event_camera_dbg;
  const s32 n = keys();
  if (n <= 0) return;
  const s32 k = std::clamp(sel_key, 0, n - 1);
  vec_delete(t.look, k, kEventCamKeyMax);
  vec_delete(t.at, k, kEventCamKeyMax);
  vec_delete(t.val, k, kEventCamKeyMax);
  t.key_n = n - 1;
  sel_key = std::clamp(sel_key, 0, std::max(t.key_n - 1, 0));
  gh_trace("editor key deleted %d of %d", k, t.key_n);
  if (t.key_n > 0) load_key();
}

// LEFT steps back, RIGHT on, each wrapping; the key's values are taken on
// every frame either is held.
void select_key(u32 trg) {
  const s32 n = keys();
  if (trg & PAD_BUTTON_LEFT) --sel_key;
  if (trg & PAD_BUTTON_RIGHT) ++sel_key;
  if (sel_key < 0) sel_key = n - 1;
  if (sel_key >= n) sel_key = 0;
  if (n == 0) sel_key = 0;
  else load_key();
}

void print_keys(const char* title, const f32 (*keys_of)[4], const char* close) {
  gh_rt_printf("\t// VECTOR\t%s[SCP_CAMERA_POINT_MAX];\n", title);
  gh_rt_printf("\t{\n");
  for (s32 k = 0; k < keys(); ++k)
    gh_rt_printf("\t\t{ %.3f,%.3f,%.3f},\n", double(keys_of[k][0]), double(keys_of[k][1]), double(keys_of[k][2]));
  gh_rt_printf("%s\n", close);
}

void track_print() {
  const _EVENT_CAM_DATA& t = scp_event_camera_dbg;
  gh_rt_printf("%s\n", kRule);
  gh_rt_printf("scp_event_cam_param( %.3ff, %.3ff, %.3ff, %.3ff, %.3ff, %.3ff, %.3ff );\n", double(look[0]),
               double(look[1]), double(look[2]), double(at[0]), double(at[1]), double(at[2]), double(val[0]));
  gh_rt_printf("%s\n", kRule);
  gh_rt_printf("SCP_EVENT_CAMERA_WORK event_cam_data_00 = {\n");
  gh_rt_printf("\t0,\t// float\tframe;\n");
  gh_rt_printf("\t%d,\t// float\tend_frame;\n", f2i_sat(t.end_frame));
  gh_rt_printf("\t%.3ff,\t// float\tfov;\n", double(val[0]));
  gh_rt_printf("\t%d, // int\t\tkey_n;\n", t.key_n);
  print_keys("look", t.look, "\t},");
  print_keys("at", t.at, "\t},");
  print_keys("val", t.val, "\t}");
  gh_rt_printf("};\n");
  gh_rt_printf("%s\n", kRule);
}

// Plays the track from its start and waits for its end, or for debug mode
// or the script camera to end. Answers whether it played.
bool test_play() {
  _EVENT_CAM_DATA& t = scp_event_camera_dbg;
  const s32 n = t.key_n;
  if (n <= 0) return false;
  if (n == 2 || n > kEventCamKeyMax) {
    debug_print_add("scp_event_cam_set()");
    debug_print_add("keyの値は１か３～１６にしてください\n");
    scp_cam.look[3] = 1.0f;
    gh_trace("editor test play refused %d", n);
    return false;
  }
  t.frame = 0.0f;
  scp_event_camera = &t;
  scp_event_camera_fspd = 1.0f;
  scp_cam.look[3] = 1.0f;
  gh_trace("editor test play %d %d", n, f2i_sat(t.end_frame));
  while (t.frame < t.end_frame && scp_dbg_running() && CurrentCamera->type == kScpDbgScriptCamera) TsWait(1);
  scp_event_camera = nullptr;
  scp_cam.look[3] = 0.0f;
  gh_trace("editor test play ended %.1f", double(t.frame));
  return true;
}

// One stick: with R the value, with L the height, else a flat move.
void stick(s16 x, s16 y, u32 held, f32 speed, f32 pos[4], void (*value)(f32 step)) {
  if (!x && !y) return;
  const f32 sign = y > 0 ? 1.0f : -1.0f;
  if ((held & PAD_TRIGGER_R) && y) {
    value(sign * speed);
  } else if ((held & PAD_TRIGGER_L) && y) {
    pos[1] += sign * speed;
  } else {
    const f32 a = scp_dbg_stick_dir(x, y);
    pos[0] += speed * std::sin(a);
    pos[2] += speed * std::cos(a);
  }
}

void fov_step(f32 step) { val[0] += 0.1f * step; }

void end_frame_step(f32 step) {
  f32& end = scp_event_camera_dbg.end_frame;
  end = f32(std::clamp(f2i_sat(end + step), 0, kEndFrameMax));
}

// The pad's buttons, the first line that applies. Answers whether a test
// play ran (its camera is then left as the track left it).
bool buttons(const _CN_DATA& p) {
  if (p.cnt & PAD_TRIGGER_L) {
    if (p.trg & PAD_BUTTON_X) {
      if (Player1) {
        copy4(at, Player1->pos);
        copy4(look, Player1->pos);
        look[1] -= kLeaderEyeRise;
      }
    } else if (p.trg & PAD_BUTTON_Y) {
      track_print();
    } else if (p.trg & PAD_BUTTON_A) {
      return test_play();
    }
  } else if (p.rpt & PAD_BUTTON_A) {
    insert_key();
  } else if (p.rpt & PAD_BUTTON_B) {
    delete_key();
  } else if (p.cnt & (PAD_BUTTON_LEFT | PAD_BUTTON_RIGHT)) {
    select_key(p.trg);
  }
  return false;
}

void texts() {
  const s32 n = scp_event_camera_dbg.key_n;
  db_printf(64, 32, "SCRIPT CAM");
  db_printf(64, 48, "key:%d/%d", n == 0 ? 0 : sel_key + 1, n);
  db_printf(64, 64, "frame:%.3f", double(scp_event_camera_dbg.end_frame));
  db_printf(64, 80, "fov:%.3f", double(val[0]));
}

void show() {
  rot[0] = s32(u32(rot[0]) + kMarkerSpin);
  rot[1] = s32(u32(rot[1]) + kMarkerSpin);
  MakeLineCube(at, rot, size, kMarkerColor);
  scp_cam.look[0] = look[0], scp_cam.look[1] = look[1], scp_cam.look[2] = look[2], scp_cam.look[3] = 1.0f;
  scp_cam.at[0] = at[0], scp_cam.at[1] = at[1], scp_cam.at[2] = at[2];
  scp_cam.fov = val[0];
}
}  // namespace

void scp_dbg_cam_edit() {
  _EVENT_CAM_DATA& t = scp_event_camera_dbg;
  scp_dbg_mode("camera");
  sel_key = 0;
  std::memset(val, 0, sizeof val);
  _EVENT_CAM_DATA* const kept = scp_event_camera;
  if (t.frame == -1.0f) {
    t.frame = 0.0f;
    t.end_frame = 30.0f;
    t.key_n = 0;
    t.fov = scp_cam.fov;
  }
  if (scp_event_camera) {
    copy4(look, t.look[0]);
    copy4(at, t.at[0]);
    val[0] = t.fov;
  } else {
    from_camera();
  }
  scp_event_camera = nullptr;
  while (scp_dbg_running()) {
    if (scp_cam.look[3] == 0.0f) {
      from_camera();
      scp_cam.look[3] = 1.0f;
    }
    if (val[0] < kFovMin) val[0] = kFovMin;
    texts();
    if (CurrentCamera->type != kScpDbgScriptCamera) break;
    const _CN_DATA& p = CnData[0];
    const f32 speed = scp_dbg_speed(p.cnt);
    stick(p.alx, p.aly, p.cnt, speed, look, fov_step);
    stick(p.arx, p.ary, p.cnt, speed, at, end_frame_step);
    if (!buttons(p)) show();
    TsWait(1);
  }
  scp_event_camera = kept;
}

void scp_dbg_cam_reset() {
  std::memset(look, 0, sizeof look);
  std::memset(at, 0, sizeof at);
  std::memset(val, 0, sizeof val);
  sel_key = 0;
  std::memset(rot, 0, sizeof rot);
}
