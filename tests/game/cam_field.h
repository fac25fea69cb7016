// A field for the follow camera without a map: its camera values (the
// defaults the follow camera's set-up writes: fov 20, height 22, distance
// 90, look-up 40), spare values, environment and slot, and the object the
// camera follows, standing.
#pragma once
#include "engine/vq_fld.h"
#include "game/map_data.h"
#include "game/obj.h"

struct CamField {
  _FLD_ETC etc{};
  f32 yobi[FLD_YOBI_COUNT]{};
  _FLD_ENV env{};
  _FLD_SLOT slot{};
  _OBJECT obj{};
  CamField() { reset(); }
  CamField(const CamField&) = delete;
  void reset() {
    etc = _FLD_ETC{};
    env = _FLD_ENV{};
    slot = _FLD_SLOT{};
    obj = _OBJECT{};
    for (f32& v : yobi) v = 0.0f;
    etc.fov = 20.0f;
    etc.height = 22.0f;
    etc.dist = 90.0f;
    etc.limit_u = 40.0f;
    env.etc = &etc;
    env.yobi = yobi;
    slot.fld = &env;
    slot.proc = 2;
    obj.move_frame = -100;
  }
};
