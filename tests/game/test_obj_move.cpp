// The move step and the movement operations on hand-made objects over small
// attribute maps: contact with other objects, exits, sliding floors, the
// stick, the trail and the party behind the leader, turning.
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
#include "game/u_pad.h"
#include "script/scp_if.h"
#include "tests/game/maplink_fixture.h"
#include "tests/game/obj_move_fixture.h"

namespace {
using atbtest::wall;
using objmovetest::ObjMove;
using objmovetest::d2_ang;

// Contact with a standing solid character (char_r 4 each).
TEST_F(ObjMove, ContactWithASolidCharacter) {
  struct Case {
    const char* what;
    f32 hx, hz;     // the character; the mover starts at (0, 0) unless at_h
    bool at_h;      // the mover starts at the character's position
    f32 mx;         // move along x
    s32 smooth;
    s32 ok;
  } cases[] = {
      {"head-on", 10, 0, false, 3, 1, 0},
      {"shallow pass, smoothed", 4, 7.2f, false, 1, 1, 1},
      {"sideways, overlapping, not smoothed", 3, 6, false, 1, 0, 0},
      {"sideways at equal positions", 50, 50, true, 1, 0, 0},
      {"leader facing it, smoothed", 4, 7.2f, false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* h = add(c.hx, c.hz, OBJ_STAT_SOLID);
    _OBJECT* o = add(c.at_h ? c.hx : 0, c.at_h ? c.hz : 0, OBJ_STAT_SOLID);
    if (c.what[0] == 'l') {  // the leader creeps the less the more it faces the other: here not at all
      o->stat |= OBJ_STAT_LEADER;
      o->rot[1] = CalcP2PAng(o->pos, h->pos);
    }
    const f32 prev[3] = {o->pos[0], o->pos[1], o->pos[2]};
    const f32 before = xz(o, h);
    EXPECT_EQ(obj_move_calc(o, c.mx, 0, 0, 0, c.smooth), c.ok);
    EXPECT_TRUE(o->stat & OBJ_STAT_BLOCKED);
    EXPECT_EQ(o->hit_obj, h);
    for (f32 v : o->pos) EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(o->pos[1], 0.0f);
    if (c.what[0] == 'h' || c.what[0] == 'l') {  // where it was, nothing pushed
      EXPECT_EQ(o->pos[0], prev[0]);
      EXPECT_EQ(o->pos[2], prev[2]);
    } else if (c.smooth) {  // round the character, at its old distance, by 1..10 angle units
      const s32 turned = GetDiffAng2(d2_ang(prev[0] - h->pos[0], prev[2] - h->pos[2]),
                                     d2_ang(o->pos[0] - h->pos[0], o->pos[2] - h->pos[2]));
      EXPECT_GE(std::abs(turned), 1);
      EXPECT_LE(std::abs(turned), 10);
      EXPECT_NEAR(xz(o, h), before, 1e-3);
    } else {  // pushed out by the whole overlap
      EXPECT_NEAR(xz(o, h), 8.0f, 0.02f);
    }
  }
}

// A leader slides around a solid character by the part of the step that its
// facing turns away from the character, full from 12000 angle units on.
TEST_F(ObjMove, ALeaderCreepsByHowFarItFacesAway) {
  f32 full = 0;
  for (s32 t : {-1, 0, 3000, 6000, 12000, 20000}) {
    SCOPED_TRACE(t);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* h = add(4, 7.2f, OBJ_STAT_SOLID);
    _OBJECT* o = add(0, 0, OBJ_STAT_SOLID);
    if (t >= 0) {  // -1: not the leader, the whole slide
      o->stat |= OBJ_STAT_LEADER;
      o->rot[1] = CalcP2PAng(o->pos, h->pos) + t;
    }
    obj_move_calc(o, 1, 0, 0, 0, 1);
    const f32 moved = std::hypot(o->pos[0], o->pos[2]);
    if (t < 0) {
      full = moved;
      ASSERT_GT(full, 0.005f);
    } else {
      EXPECT_NEAR(moved, full * std::min(t / 12000.0f, 1.0f), full * 0.01f);
    }
  }
}

// The push out of an overlap turns away from a wall in steps of 4095 angle
// units, the positive turn first: straight back (-z, by 5) would stand
// within the radius of the wall at z 10, 67.5 degrees to either side
// does not.
TEST_F(ObjMove, PushTurnsAwayFromAWall) {
  floor200(0, 0, 0, {wall(0, 10, 40, 10, 10, -100, 32768)});
  for (u32 walls : {0u, u32(OBJ_STAT_WALL)}) {
    SCOPED_TRACE(walls);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* h = add(20, 20, OBJ_STAT_SOLID);
    _OBJECT* o = add(20, 17, OBJ_STAT_SOLID | walls);
    EXPECT_EQ(obj_move_calc(o, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(o->hit_obj, h);
    EXPECT_NEAR(o->pos[0], walls ? 20 - 5 * 0.92388f : 20.0f, 0.05f);
    EXPECT_NEAR(o->pos[2], walls ? 17 - 5 * 0.38268f : 12.0f, 0.05f);
  }
}

// The sample field t01: the leader starts at the origin, inside the floor
// with walls around it. Walking out west, south or both from there, the
// outer walls at x -30 and z -30 stop it at its radius, on the floor.
TEST_F(ObjMove, TheStartOfT01IsWalledIn) {
  install(atb_sample_t01());
  const struct {
    f32 mx, mz;
  } ways[] = {{-1, 0}, {0, -1}, {-0.7f, -0.7f}};
  for (const auto& w : ways) {
    SCOPED_TRACE(testing::Message() << w.mx << ", " << w.mz);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(0, 0, OBJ_STAT_LEADER | OBJ_STAT_WALL);
    EXPECT_EQ(u_obj_check_wall(o), nullptr);  // well inside
    for (int i = 0; i < 60; ++i) obj_move_calc(o, w.mx, 0, w.mz, 1, 1);
    for (int k : {0, 2}) {
      const f32 m = k == 0 ? w.mx : w.mz;
      if (m < 0) EXPECT_NEAR(o->pos[k], -30 + o->char_r, 0.5f);
      else EXPECT_EQ(o->pos[k], 0.0f);
    }
    EXPECT_EQ(o->pos[1], 0.0f);
  }
}

// Exits touched by the leader: walking takes exit 1; 900 and up only
// record the id.
TEST_F(ObjMove, ExitsTouchedByTheLeader) {
  for (u16 id : {u16(1), u16(900), u16(0x1FFF)}) {
    SCOPED_TRACE(id);
    ScpExitId = 0;
    scp_map_move_id = -1;
    floor200(0, 0, 0, {wall(20, 0, 20, 40, 10, -100, 16384, ATB_KAB_EXIT | id)});
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(15, 20, OBJ_STAT_LEADER | OBJ_STAT_WALL);
    EXPECT_EQ(obj_move_calc(o, 2, 0, 0, 1, 0), 0);
    EXPECT_EQ(ScpExitId, id);
    EXPECT_EQ(scp_map_move_id, id < 900 ? s32(id) : -1);
    EXPECT_EQ(g_atb_last_wall, g_atb_hd_kab->p_kab);
    EXPECT_EQ(o->pos[0], 15.0f);
    atb_term(0);
  }
}

// An exit whose map-link row is marked closed is recorded, not taken.
TEST_F(ObjMove, AMarkedExitIsRecordedNotTaken) {
  MapLinkSheets sheets(kMapLinksT01T02, "map/test/t01/t01");
  MAPLINK_PARAM_SHEET_LINK_TAG* row = find_maplink(nullptr, nullptr, 1);
  ASSERT_NE(row, nullptr);
  for (u8 mark : {u8(0), u8(1)}) {
    SCOPED_TRACE(mark);
    row->flag = mark;
    ScpExitId = 0;
    scp_map_move_id = -1;
    floor200(0, 0, 0, {wall(20, 0, 20, 40, 10, -100, 16384, ATB_KAB_EXIT | 1)});
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(15, 20, OBJ_STAT_LEADER | OBJ_STAT_WALL);
    obj_move_calc(o, 2, 0, 0, 1, 0);
    EXPECT_EQ(ScpExitId, 1);
    EXPECT_EQ(scp_map_move_id, mark ? -1 : 1);
    atb_term(0);
  }
}

// A sliding floor carries the leader by the distance of the field's row
// (spare value 1) in unit rounds; the facing follows the slide.
TEST_F(ObjMove, SlidingFloorRows) {
  floor200(ATB_SRF_AUTO, 1.0f, 0.0f);
  f32 yobi[FLD_YOBI_COUNT] = {};
  _FLD_ENV env{};
  env.yobi = yobi;
  _FLD_SLOT slot{};
  slot.fld = &env;
  struct Case {
    bool field;
    f32 spare;
    f32 dist;
  } cases[] = {{false, 0, 9}, {true, 0, 9}, {true, 0.5f, 0}, {true, 1, 9}, {true, 2.5f, 5}, {true, 3, 2}, {true, 7, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spare);
    CurrentFld = c.field ? &slot : nullptr;
    yobi[1] = c.spare;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(100, 100, OBJ_STAT_LEADER | OBJ_STAT_FLOOR);
    obj_update_height(o);
    EXPECT_EQ(obj_pad_move(o, 1), 2);
    EXPECT_NEAR(o->pos[0], 100 + c.dist, 1e-4);
    EXPECT_EQ(o->pos[2], 100.0f);
    EXPECT_EQ(o->speed, 1.2f);
    EXPECT_EQ(o->pad_move[3], 0.0f);  // our choice: w is only set by the stick
    // The facing turns from the last slide (none) to this one along +x: the
    // angle of -x, a quarter turn; the same slide again turns it no more.
    const s32 turn = c.dist > 0 ? -16384 : 0;
    EXPECT_NEAR(o->rot[1], turn, 1);
    obj_pad_move(o, 1);
    EXPECT_NEAR(o->rot[1], turn, 1);
  }
}

// A door in the way of a slide: the wall hit opens it and its chunk goes
// (freed). The next round still runs along the wall that was hit, from a
// copy taken at the hit, then the slide goes on down the floor through the
// opening.
TEST_F(ObjMove, ASlideRunsAlongTheDoorItOpenedThenThroughIt) {
  floor200(ATB_SRF_AUTO, 1.0f, 0.0f);
  const std::vector<u8> chunk = atb_wall_chunk({wall(104, 90, 104, 110, 10, -100, 16384)});
  const Mtx44 unit = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ASSERT_NE(atb_create_common_wall(reinterpret_cast<const _ATB_KAB_HD*>(chunk.data()), 0x8000, unit, 0), nullptr);
  // The field: part 0 a door (common id 86 loses its wall, no task) by the wall.
  auto zalloc = [](u32 n) { return std::memset(_vq_malloc(n), 0, n); };
  auto* env = static_cast<_FLD_ENV*>(zalloc(sizeof(_FLD_ENV)));
  env->flag = FLD_DONE;
  env->map = static_cast<_FLD_MAP*>(zalloc(16 + 2 * sizeof(_FLD_OBJ)));
  env->map->nobj = 1;
  _FLD_OBJ& door = env->map->obj[0];
  door.common_id = 86;
  door.pos[0] = 104, door.pos[2] = 100;
  for (f32& k : door.scl) k = 1.0f;
  env->mdl = static_cast<_FLD_MDL*>(zalloc(16 + 32));
  env->mdl->nmdl = 1;
  auto* name = static_cast<char*>(zalloc(8));
  std::strcpy(name, "door");
  env->mdl->data[0].name = name;
  _FLD_SLOT slot{};
  slot.fld = env;
  CurrentFld = &slot;
  _OBJECT* o = add(99, 100, OBJ_STAT_LEADER | OBJ_STAT_FLOOR | OBJ_STAT_WALL);
  obj_update_height(o);
  EXPECT_EQ(obj_pad_move(o, 1), 2);
  EXPECT_NE(g_atb_hd_kab->id, 0x8000) << "the door's wall is gone";
  EXPECT_NEAR(std::fabs(o->pos[2] - 100.0f), 1.0f, 0.01f) << "one round along the door's line";
  EXPECT_GT(o->pos[0], 104.0f) << "then through where it stood";
  CurrentFld = nullptr;
}

// The stick of virtual pad 0: 80 runs (3.24, four whole unit steps), 79
// walks (2.7, three), along the stick turned by the camera's yaw.
TEST_F(ObjMove, StickRunsFrom80) {
  _CAMERA cam{};
  CurrentCamera = &cam;
  struct Case {
    s16 x, y;
    f32 ry;
    f32 w;
    f32 dx, dz;
  } cases[] = {{80, 0, 0, 0, 4, 0}, {79, 0, 0, 1, 3, 0}, {0, -80, 0, 0, 0, 4}, {80, 0, -1.5707964f, 0, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    cam.ry = c.ry;
    MPadData[0].stick[1][0] = c.x;
    MPadData[0].stick[1][1] = c.y;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(100, 100, OBJ_STAT_LEADER);
    o->pad_move[3] = 1.0f;
    EXPECT_EQ(obj_pad_move(o, 1), 1);
    EXPECT_EQ(o->pad_move[3], c.w);
    EXPECT_NEAR(o->pos[0], 100 + c.dx, 1e-3);
    EXPECT_NEAR(o->pos[2], 100 + c.dz, 1e-3);
    f32 ahead[4];
    obj_get_move_pos(ahead, o, 0, 1.0f);  // it faces where it went
    const f32 len = std::hypot(c.dx, c.dz);
    EXPECT_NEAR(ahead[0], c.dx / len, 0.01f);
    EXPECT_NEAR(ahead[2], c.dz / len, 0.01f);
    EXPECT_EQ(o->speed, 1.2f);
  }
  MPadData[0].stick[1][0] = MPadData[0].stick[1][1] = 0;
  _OBJECT* o = add(100, 100, OBJ_STAT_LEADER);
  EXPECT_EQ(obj_pad_move(o, 1), 0);
  EXPECT_EQ(o->pos[0], 100.0f);
}

// The trail and the member behind the leader.
TEST_F(ObjMove, PartyMoveN) {
  static _OBJ_TRAIL trail;
  std::memset(&trail, 0, sizeof trail);
  _OBJECT* lead = add(0, 0, OBJ_STAT_LEADER);
  for (int i = 0; i < 20; ++i) trail.tmp_pos[i][0] = -f32(i + 1);
  f32 dst[4];
  trail.tmp_pos_max = 20;
  EXPECT_EQ(party_move_n(&trail, dst, lead, 1, 15.0f), 14);
  EXPECT_EQ(dst[0], -14.0f);  // |remaining| (0) from the point before index 14
  trail.tmp_pos_max = 14;  // 14 units of trail: too short
  EXPECT_EQ(party_move_n(&trail, dst, lead, 1, 15.0f), -1);
  trail.tmp_pos_max = 999;  // a count beyond the trail reads 256 points
  EXPECT_EQ(party_move_n(&trail, dst, lead, 250, 1e9f), -1);
  EXPECT_EQ(party_move_n(&trail, dst, lead, -1, 15.0f), -1);
}

TEST_F(ObjMove, MembersWaitForFifteenUnitsOfTrail) {
  static _OBJ_TRAIL trail;
  std::memset(&trail, 0, sizeof trail);
  _OBJECT* lead = add(100, 100, OBJ_STAT_LEADER | OBJ_STAT_PARTY);
  _OBJECT* member = add(100, 90, OBJ_STAT_PARTY);
  lead->scp_work = &trail;
  ASSERT_EQ(lead->prev, member);
  for (int i = 1; i <= 14; ++i) {
    ASSERT_EQ(obj_move_calc(lead, 1, 0, 0, 1, 0), 1);
    EXPECT_EQ(member->pos[0], 100.0f) << i;
    EXPECT_EQ(trail.tmp_pos_max, i);
  }
  EXPECT_EQ(GameEnv.move_pos_max, 14);
  EXPECT_EQ(GameEnv.move_pos[0][0], 114.0f);
  EXPECT_EQ(GameEnv.move_pos[13][0], 101.0f);
  for (int i = 0; i < 3; ++i) obj_move_calc(lead, 1, 0, 0, 1, 0);
  EXPECT_GT(member->pos[0], 100.0f);  // now it walks
  EXPECT_EQ(trail.tmp_pos[0][3], f32(lead->rot[1]));
}

// A member at alpha 0 gets one fade task, however many steps the leader
// makes before it runs, and the task ends when the member is released.
TEST_F(ObjMove, OneFadeTaskPerMember) {
  static _OBJ_TRAIL trail;
  std::memset(&trail, 0, sizeof trail);
  _OBJECT* lead = add(100, 100, OBJ_STAT_LEADER | OBJ_STAT_PARTY);
  _OBJECT* member = add(100, 90, OBJ_STAT_PARTY);
  member->color[3] = 0.0f;
  lead->scp_work = &trail;
  lead->tp_scp = _TsCreate(&TsCtrlGrp1, [](_TsSys*) {}, 0x4000);
  for (int i = 0; i < 20; ++i) obj_move_calc(lead, 1, 0, 0, 1, 0);
  EXPECT_EQ(lead->tp_scp->child.cnt, 0);  // 20 points: not yet
  for (int i = 0; i < 16; ++i) obj_move_calc(lead, 1, 0, 0, 1, 0);
  ASSERT_EQ(lead->tp_scp->child.cnt, 1);
  auto* task = reinterpret_cast<_TsSys*>(lead->tp_scp->child.next);
  EXPECT_EQ(task->work, member);
  party_fade_release(member);
  EXPECT_EQ(lead->tp_scp->child.cnt, 0);
  obj_move_calc(lead, 1, 0, 0, 1, 0);  // still at alpha 0: a new one
  EXPECT_EQ(lead->tp_scp->child.cnt, 1);
  TsDoneOne(lead->tp_scp);  // the leader's script ends with its children
  lead->tp_scp = _TsCreate(&TsCtrlGrp1, [](_TsSys*) {}, 0x4000);
  obj_move_calc(lead, 1, 0, 0, 1, 0);
  EXPECT_EQ(lead->tp_scp->child.cnt, 1);
}

// With turn_speed 0 it never turns and moves along its facing (rot 0 faces
// -z) by at most the distance to the target, wherever the target lies.
TEST_F(ObjMove, TurnMoveWithoutTurning) {
  struct Case {
    f32 tz, speed, end_z;
  } cases[] = {{-3, 5, -3}, {10, 2, -2}, {1, 5, -1}, {0, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    _OBJECT* o = add(50, 50, 0);
    const f32 target[4] = {50, 0, 50 + c.tz, 1};
    EXPECT_EQ(obj_turn_move(o, target, c.speed, 9, 0, 0, 0, 0, 0), c.end_z != 0);
    EXPECT_EQ(o->rot[1], 0);
    EXPECT_NEAR(o->pos[0], 50.0f, 0.01f);
    EXPECT_NEAR(o->pos[2], 50 + c.end_z, 1e-3);
  }
}
}  // namespace
