// The object-pass tests' fixture: model drawing into fresh lists, an eye
// at the origin looking along +z, and objects linked into the ring by hand
// whose drawing callbacks record each draw in place of the model.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>
#include "engine/vq_fld.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "tests/engine/test_vq_gs_draw_fixture.h"
#include "tests/support/obj_record.h"

namespace objdraw {
using mdltest::Draw;

struct Drawn {
  s32 id;
  f32 alpha;
};
inline std::vector<Drawn> g_drawn;  // draws, in order
inline std::vector<s32> g_after;    // drawfuncB calls, in order

inline void record_draw(_OBJECT* o) { g_drawn.push_back({o->id, o->color[3]}); }
inline void record_after(_OBJECT* o) { g_after.push_back(o->id); }
// A callback that changes what it should not keep.
inline void meddle(_OBJECT* o) {
  record_draw(o);
  o->stat = (o->stat | OBJ_STAT_TALK) & ~OBJ_STAT_SHADOW;
  o->outline_col = 0;
  o->color[3] = 0.25f;
}

class ObjDraw : public Draw {
 protected:
  void SetUp() override {
    Draw::SetUp();
    // The eye at the origin looking along +z, -y up.
    const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    PSMTX44Copy(view, WorldViewMatrix);
    Mtx44 proj;
    My_MTXPerspective(proj, 45.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
    SetWsMatrix(WorldViewMatrix);
    cam = _CAMERA{};
    CurrentCamera = &cam;
    CurrentFld = nullptr;
    Player1 = nullptr;
    ObjAlphaScale = 1.0f;
    GameFlag = 0;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    mdl = InitModelData(load(mdl_build(mdltest::two_boxes())));
    reset();
  }
  // An empty ring and no draws recorded.
  void reset() {
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    CurrentFld = nullptr;
    g_drawn.clear();
    g_after.clear();
  }
  void TearDown() override {
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    CurrentCamera = nullptr;
    CurrentFld = nullptr;
    g_atb_hd = nullptr;
  }
  // A visible object at distance z straight ahead, newest in the ring.
  _OBJECT* add(s32 id, f32 z, u32 stat = 0) {
    _OBJECT* o = gh_test::obj_record(&objs.emplace_back(), 0, 0, z, stat, mdl);
    o->id = s16(id);
    o->drawfunc = record_draw;
    o->drawfuncB = record_after;
    return o;
  }
  // The field's spare values, the fourth the far distance.
  void field_far(f32 far) {
    yobi[4] = far;
    fld = _FLD_ENV{};
    fld.yobi = yobi;
    slot = _FLD_SLOT{};
    slot.fld = &fld;
    CurrentFld = &slot;
  }
  static f32 alpha_of(s32 id) {
    for (const Drawn& d : g_drawn)
      if (d.id == id) return d.alpha;
    return -1.0f;  // not drawn
  }
  static bool after_ran(s32 id) { return std::find(g_after.begin(), g_after.end(), id) != g_after.end(); }

  _CAMERA cam{};
  _PS2_MODEL* mdl = nullptr;
  std::deque<_OBJECT> objs;
  f32 yobi[FLD_YOBI_COUNT] = {};
  _FLD_ENV fld{};
  _FLD_SLOT slot{};
};

}  // namespace objdraw
