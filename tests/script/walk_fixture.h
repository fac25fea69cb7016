// Walkers for the tests of wandering and scripted moves: objects made from
// character entries, with a motion list holding the walk and idle motions,
// the sine table filled, the game's generator at its power-on value, and
// walls of the attribute map built in memory.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/fy_atb.h"
#include "script/scp_chara.h"
#include "script/scp_walk.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/script/scp_test_fixture.h"

class ScpWalkTest : public ScpObjTest {
 protected:
  std::vector<std::unique_ptr<chara_list_tag>> tags;
  static constexpr s32 kWallsMax = 16;
  _ATB_KAB_HD* wall_hd = nullptr;  // in game memory: the list's links are 32 bits
  _ATB_KAB_HD* old_walls = nullptr;

  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();
    game_srand(kGameRandPowerOn);
    old_walls = g_atb_hd_kab;
  }
  void TearDown() override {
    g_atb_hd_kab = old_walls;
    if (wall_hd) _vq_free(wall_hd);
    ScpObjTest::TearDown();
  }
  // A solid walker at (x, 0, z) facing rot, speed 1.5, from an entry whose
  // home is where it stands.
  _OBJECT* walker(f32 x, f32 z, s32 rot = 0) {
    _OBJECT* o = obj_create(1001 + static_cast<s32>(tags.size()));
    auto& tag = tags.emplace_back(std::make_unique<chara_list_tag>());
    tag->pos[0] = x;
    tag->pos[2] = z;
    o->scp_tbl = tag.get();
    o->pos[0] = x;
    o->pos[2] = z;
    o->rot[1] = rot;
    o->speed = 1.5f;
    o->r = o->char_r = 2.0f;
    o->stat |= OBJ_STAT_WALL | OBJ_STAT_SOLID;
    o->mol = mot_list_of({{0, 20}, {101, 20}, {102, 20}, {120, 20}, {124, 20}, {157, 20}});
    obj_motion_set(o, OBJ_MOTNUM_STAND);
    return o;
  }
  static chara_list_tag* tag_of(const _OBJECT* o) { return static_cast<chara_list_tag*>(o->scp_tbl); }
  // A wall from (x0, z0) to (x1, z1) that stops objects coming from the side
  // its facing (65536 a turn) points to.
  void wall(f32 x0, f32 z0, f32 x1, f32 z1, s32 facing) {
    if (!wall_hd) {
      wall_hd = static_cast<_ATB_KAB_HD*>(_vq_malloc(sizeof(_ATB_KAB_HD) + kWallsMax * sizeof(_ATB_KAB)));
      std::memset(wall_hd, 0, sizeof(_ATB_KAB_HD));
      wall_hd->next = old_walls;
      wall_hd->p_kab = reinterpret_cast<_ATB_KAB*>(wall_hd + 1);
      g_atb_hd_kab = wall_hd;
    }
    ASSERT_LT(wall_hd->n_kab, kWallsMax);
    wall_hd->p_kab[wall_hd->n_kab++] = _ATB_KAB{x0, z0, x1, z1, 100, -100, u16(facing & 0xFFFF), 0};
  }
  // A closed square of half width h about (x, z).
  void box(f32 x, f32 z, f32 h) {
    wall(x - h, z - h, x + h, z - h, 0x8000);  // north side, faces +z
    wall(x - h, z + h, x + h, z + h, 0);       // south side, faces -z
    wall(x + h, z - h, x + h, z + h, 0x4000);  // east side, faces -x
    wall(x - h, z - h, x - h, z + h, 0xC000);  // west side, faces +x
  }
  // Runs body as a task; `each` sees the frame number after every frame, up
  // to max frames. Answers the frames until the body returned (max when not).
  static int run(const std::function<void()>& body, int max, const std::function<void(int)>& each = {}) {
    static std::function<void()> body_;
    static bool done;
    body_ = body;
    done = false;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      body_();
      done = true;
      TsDoneOne(t);
    }, 0x4000);
    int n = 0;
    for (; n < max && !done; ++n) {
      frame();
      if (each) each(n);
    }
    if (!done) TsGrpDone(&TsCtrlGrp0);
    return n;
  }
};
