// The movement tests' fixture: hand-made objects linked into the ring over
// small attribute maps written by the writer.
#pragma once
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/u_etc.h"
#include "script/scp_if.h"
#include "tests/game/test_atb_fixture.h"

namespace objmovetest {
using atbtest::wall;

class ObjMove : public atbtest::Atb {
 protected:
  void SetUp() override {
    Atb::SetUp();
    InitVqTsCommonGrp();
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    Player1 = nullptr;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    BattleSpeedScale = 1.0f;
    ScpExitId = ScpDoorId = 0;
    scp_map_move_id = -1;
    CurrentFld = nullptr;
    CurrentCamera = nullptr;
  }
  // A new object at the ring's front (newest), like obj_create.
  _OBJECT* add(f32 x, f32 z, u32 stat, f32 char_r = 4.0f) {
    _OBJECT& o = objs.emplace_back(atbtest::at(x, 0, z, 4.0f));
    o.stat = stat;
    o.char_r = char_r;
    o.speed = 1.2f;
    o.color[3] = 1.0f;
    o.next = ObjectRoot.next;
    o.prev = &ObjectRoot;
    ObjectRoot.next->prev = &o;
    ObjectRoot.next = &o;
    return &o;
  }
  // One flat floor over [0, 200] x [0, 200]; surface kind srf with the
  // sliding vector (ax, 0, az).
  void floor200(u16 srf = 0, f32 ax = 0, f32 az = 0, std::vector<_ATB_KAB> walls = {}) {
    AtbSource s;
    s.floor.push_back({{{0, 0, 0}, {200, 0, 0}, {200, 0, 200}}, 1, srf, {ax, 0, az}});
    s.floor.push_back({{{0, 0, 0}, {200, 0, 200}, {0, 0, 200}}, 1, srf, {ax, 0, az}});
    s.cell = 50.0f;
    s.walls = std::move(walls);
    install(s);
  }
  static f32 xz(const _OBJECT* a, const _OBJECT* b) { return std::hypot(a->pos[0] - b->pos[0], a->pos[2] - b->pos[2]); }
  std::deque<_OBJECT> objs;
};

inline s32 d2_ang(f32 x, f32 z) {
  f32 ov[2];
  GetD2Ang(ov, x, z);
  return f2i_sat(ov[0] * 10430.4f);
}

}  // namespace objmovetest
