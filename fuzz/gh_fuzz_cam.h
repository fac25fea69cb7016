// Shared by the fuzz targets that run the follow camera over a field: the
// field in a slot of its own, the followed object where the target put it,
// the eye somewhere around it, then steps of the follow camera with pad
// input taken from the input. The eye must stay a number (the target stops
// with a report otherwise).
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include "engine/vq_fld.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"

// The follow camera holds still while a message choice is open: no message
// window in these targets.
s32 MessageSelecting() { return 0; }

inline bool gh_fuzz_cam_finite(const _TRACE_CAMERA& w) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(w.cam.view[i]) || !std::isfinite(w.look1[i]) || !std::isfinite(w.look2[i]) ||
        !std::isfinite(w.cam.base[i]))
      return false;
  return std::isfinite(w.cam.rx) && std::isfinite(w.cam.ry) && std::isfinite(w.dist_smooth);
}

inline void gh_fuzz_trace_steps(FuzzedDataProvider& q, _FLD_ENV* env, _OBJECT* obj) {
  static _FLD_SLOT slot;
  static _TRACE_CAMERA w;
  slot = _FLD_SLOT{};
  slot.fld = env;
  slot.proc = 2;
  CurrentFld = &slot;
  w = _TRACE_CAMERA{};
  w.cam.type = 2;
  w.cam.other_work = &w;
  w.cam.obj = obj;
  w.cam.look[1] = -10.0f;
  const f32 ang = f32(q.ConsumeIntegral<u16>()) * (6.2831853f / 65536.0f);
  const f32 dist = f32(q.ConsumeIntegralInRange<u16>(0, 400));
  for (int i = 0; i < 3; ++i) w.look1[i] = w.look2[i] = w.at1[i] = w.at2[i] = w.prev_look2[i] = obj->pos[i];
  w.look1[0] += dist * std::sin(ang);
  w.look1[2] += dist * std::cos(ang);
  w.look2[0] = w.look1[0];
  w.look2[2] = w.look1[2];
  w.flag = q.ConsumeIntegralInRange<s32>(0, 3);
  w.valf = f32(q.ConsumeIntegralInRange<u8>(0, 100)) / 100.0f;
  w.proc = q.ConsumeIntegralInRange<s32>(0, 4);
  w.rot_end = q.ConsumeIntegralInRange<s32>(-0x8000, 0x8000);
  w.rot_add = q.ConsumeIntegralInRange<s32>(-3200, 3200);
  const int steps = q.ConsumeIntegralInRange<int>(1, 24);
  for (int k = 0; k < steps; ++k) {
    MPadData[0] = _MPAD_DATA{};
    MPadData[0].trg = q.ConsumeIntegral<u32>();
    MPadData[0].cnt = q.ConsumeIntegral<u32>();
    MPadData[0].stick[1][2] = q.ConsumeIntegral<s8>();
    MPadData[0].stick[1][3] = q.ConsumeIntegral<s8>();
    ++FrameCtrlCount;
    if (q.ConsumeBool()) {  // the object walks a little
      obj->pos[0] += f32(q.ConsumeIntegral<s8>()) / 8.0f;
      obj->pos[2] += f32(q.ConsumeIntegral<s8>()) / 8.0f;
      obj->move_frame = s32(FrameCtrlCount);
    }
    obj->rot[1] = q.ConsumeIntegral<u16>();
    trace_camera2_calc(&w);
    if (!gh_fuzz_cam_finite(w)) {
      std::fprintf(stderr, "follow camera: eye not a number after step %d\n", k);
      std::abort();
    }
  }
  CurrentFld = nullptr;
}
