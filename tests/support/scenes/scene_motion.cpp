// Scene module for the motion tests ("tsmot"): the disc's fallback
// character from "btl/1031.btl" (model entry 0, motion list entry 1: idle
// and walk) walks, blends into the idle, turns its head toward a point and
// blinks, under the fixed camera of the model test scene. It traces each
// step with the frame it begins in.
//
// The timeline counts from frame kStart of the whole run, not from the
// scene's own first frame, so that a picture of frame N shows the same pose
// whenever the start-up hands over. The automatic blinking is held open and
// the blink is a one-shot program: the random pauses would make the
// pictures depend on every earlier draw of the generator.
#include "engine/mainloop.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/u_etc.h"
#include "base/trace.h"
#include "scene_character.h"

namespace {
constexpr u32 kStart = 120;  // frame of the run where the walk begins (the scene starts near 50)
constexpr s32 kBlend = 48;  // steps of the timeline
constexpr s32 kIdle = 60;
constexpr s32 kBlink = 80;

void pose(_PS2_MODEL* mdl, _PS2_MOTION* walk, _PS2_MOTION* idle, s32 n) {
  if (n < kBlend) {
    DrawMotion(mdl, walk, f32(n % 24));
  } else if (n < kIdle) {
    DrawMotionLink(mdl, walk, idle, f32(n % 24), f32(n - kBlend), f32(n - kBlend) / f32(kIdle - kBlend));
  } else {
    DrawMotion(mdl, idle, f32((n - kIdle) % 48));
  }
}

void step(_PS2_MODEL* mdl, s32 n) {
  if (n == 0) gh_trace("scene tsmot walk frame %u", FrameCount2);
  if (n == kBlend) gh_trace("scene tsmot blend frame %u", FrameCount2);
  if (n == kIdle) {
    gh_trace("scene tsmot idle and head turn frame %u", FrameCount2);
    head_rotate2_head(mdl, 12, 100, -60, -100);
  }
  if (n == kIdle + 12) gh_trace("scene tsmot head %d %d %d", mdl->head_rot[0], mdl->head_rot[1], mdl->head_rot[2]);
  if (n == kBlink) {
    gh_trace("scene tsmot blink frame %u", FrameCount2);
    init_eye_anime(mdl, 0, 0, PRG_EYE);
  }
}

void main_ctrl(_TsSys*) {
  void* pack = scene_character_pack(2);
  _PS2_MODEL* mdl = pack ? u_mdl_init(vqfa_data(pack, 0)) : nullptr;
  _PS2_MOTION_LIST* list = pack ? InitMotionList(static_cast<_PS2_MOTION_LIST*>(vqfa_data(pack, 1))) : nullptr;
  _PS2_MOTION* idle = GetMotion(list, 0);
  _PS2_MOTION* walk = GetMotion(list, 1);
  const bool ok = mdl && mdl->version != 0 && CheckMotion(list, 0) && CheckMotion(list, 1);
  gh_trace("scene tsmot model %s motions %d", mdl ? mdl->name : "none", ok ? list->nmot : 0);
  if (ok) set_eye_anime(mdl, 0);  // held open: the blink below is the only one
  for (;;) {
    if (ok) {
      scene_character_camera();
      const s32 n = FrameCount2 < kStart ? -1 : s32(FrameCount2 - kStart);
      step(mdl, n);
      pose(mdl, walk, idle, n < 0 ? 0 : n);
    }
    TsWait(1);
  }
}

void read_main() {}
const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
