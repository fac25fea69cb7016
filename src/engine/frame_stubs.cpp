// STUB TABLE (see frame_stubs.h): stand-ins for parts not built yet.
#include "engine/frame_stubs.h"
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include "engine/mainloop.h"
#include "engine/u_main.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "engine/vqfa.h"
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "sdk/gx.h"
#include "game/map_data.h"
#include "game/cam.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "host/options.h"
#include "host/trace.h"

// --- packets
void stub_set_vtx_attr_fmt7() {}

// --- scenes





// --- cameras
// The field's camera track as the camera until the camera unit lands: the
// eye on the track's position, aimed at its target, with the field's FETC
// field of view.
namespace {
_CAMERA g_track_cam;
constexpr f32 kDefaultFov = 20.0f;

void track_camera(const _FLD_ENV* f) {
  if (!CurrentCamera) {
    camera_init(&g_track_cam);
    CurrentCamera = &g_track_cam;
  }
  _CAMERA* c = CurrentCamera;
  for (int i = 0; i < 3; ++i) c->view[i] = f->cam_pos[i], c->base[i] = f->cam_tag[i];
  const f32 dx = f->cam_tag[0] - f->cam_pos[0], dy = f->cam_tag[1] - f->cam_pos[1], dz = f->cam_tag[2] - f->cam_pos[2];
  c->rx = -std::atan2(dy, std::sqrt(dx * dx + dz * dz));
  c->ry = std::atan2(dx, dz);
  c->fov = f->etc && f->etc->fov > 0.0f ? f->etc->fov : kDefaultFov;
  camera_calc_matrix(c);
}
}  // namespace

void camera_calc() {
  const _FLD_ENV* f = map_fld_get(0);
  if (CurrentFld && CurrentFld->proc == 2 && f && f->emv && f->camera_no > 0) track_camera(f);
}

// --- interface layer: sound settings, GPS card
s32 SoundLibModeToRuvSoundMode(s32 mode) { return mode == 3 ? 1 : 0; }
s32 RuvSoundModeToSoundLibMode(s32 value) { return value == 1 ? 3 : 0; }
void ExecSettingSoundMode(s32) {}
void ExecSettingBgmVolume(s32) {}
void ExecSettingSeVolume(s32) {}
s32 stub_ruv_gps_open;
s32 check_ruv_gps_open() { return stub_ruv_gps_open; }
void ruv_data_init(s32) {}

// --- effects
void effect_sys_ctrl() {}
void effect_sys_draw() {}

// --- pack lookups of the start-up warning screen (sprites: frame_stubs_sprites.cpp)
void* n_vqfa_search(void* pack, u64 size, const char* name, s32* entry_size) {
  return pack ? vqfa_search(pack, size, name, entry_size) : nullptr;
}
