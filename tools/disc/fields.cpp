// The fields: the sample field "map/test/t01/t01" and the fallback
// "map/btl/btl00/btl00", their attribute maps (docs/formats/atb.md) and field
// images (docs/formats/map.md, tools/disc/field_maps.cpp); the common model
// pack; and the developer start file naming the sample.
#include <string>
#include "tools/disc/common_maps.h"
#include "tools/disc/field_shapes.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/sl_writer.h"

namespace {
// Two triangles over the XZ rectangle [x0, x1] x [z0, z1], with the heights
// ya at x0 and yb at x1.
void quad(std::vector<AtbTriSrc>& v, f32 x0, f32 x1, f32 z0, f32 z1, f32 ya, f32 yb, u16 id, u16 srf = 0,
          f32 ax = 0, f32 az = 0) {
  AtbTriSrc a{{{x0, ya, z0}, {x1, yb, z0}, {x1, yb, z1}}, id, srf, {ax, 0, az}};
  AtbTriSrc b{{{x0, ya, z0}, {x1, yb, z1}, {x0, ya, z1}}, id, srf, {ax, 0, az}};
  v.push_back(a);
  v.push_back(b);
}

_ATB_KAB wall(f32 x0, f32 z0, f32 x1, f32 z1, s16 y0, s16 y1, u16 angle, u16 atb_id = 0) {
  return _ATB_KAB{x0, z0, x1, z1, y0, y1, angle, atb_id};
}

// Outer walls of [x0, x1] x [z0, z1] but the side at x1, each blocking the
// way out.
void box(std::vector<_ATB_KAB>& v, f32 x0, f32 z0, f32 x1, f32 z1, s16 y0, s16 y1) {
  v.push_back(wall(x0, z0, x1, z0, y0, y1, 32768));
  v.push_back(wall(x1, z1, x0, z1, y0, y1, 0));
  v.push_back(wall(x0, z1, x0, z0, y0, y1, 49152));
}

// The camera's room around the walkable [x0, x1] x [z0, z1]: its surface
// rises from y -75 at x = xa to -95 at x = xb (in the same slope beyond),
// and its walls stand kCameraRoom outside the field's walls. A leader at
// a wall is then at least that far from the eye the walls pull in: nearer,
// the eye would stand in the leader and the leader fade away.
constexpr f32 kCameraRoom = 40;
void camera_room(AtbSource& s, f32 x0, f32 z0, f32 x1, f32 z1, f32 xa, f32 xb) {
  const f32 cx0 = x0 - kCameraRoom, cz0 = z0 - kCameraRoom, cx1 = x1 + kCameraRoom, cz1 = z1 + kCameraRoom;
  auto height = [&](f32 x) { return -75 - 20 * (x - xa) / (xb - xa); };
  quad(s.cam, cx0, cx1, cz0, cz1, height(cx0), height(cx1), 0);
  box(s.cam_walls, cx0, cz0, cx1, cz1, 10, -100);
  s.cam_walls.push_back(wall(cx1, cz0, cx1, cz1, 10, -100, 16384));
}
}  // namespace

// Ground (floor id 1, a sliding patch at x 40..60) along x -30..160; a ramp
// (id 2) from y 0 at x 80 up to y -20 at x 120; a platform (id 3) at y -20
// over the ground from x 120 to 160; each over z -30..40. The start, the
// origin, lies 30 inside the outer walls at x -30 and z -30. Exit 1 and the
// closed gate 2 lead the wall table; a low wall keeps ground walkers from
// under the platform. The sample scene's copy numbers its exit otherwise.
namespace {
AtbSource source_t01(u16 exit_id) {
  constexpr f32 x0 = -30, z0 = -30;
  AtbSource s;
  quad(s.floor, x0, 40, z0, 40, 0, 0, 1);
  quad(s.floor, 40, 60, z0, 40, 0, 0, 1, ATB_SRF_AUTO, 0.5f, 0.0f);
  quad(s.floor, 60, 160, z0, 40, 0, 0, 1);
  quad(s.floor, 80, 120, z0, 40, 0, -20, 2);
  quad(s.floor, 120, 160, z0, 40, -20, -20, 3);
  s.cell = 20.0f;
  box(s.walls, x0, z0, 160, 40, 10, -100);
  s.walls.push_back(wall(160, z0, 160, 10, 10, -100, 16384));
  s.walls.push_back(wall(160, 10, 160, 30, 10, -100, 16384, u16(ATB_KAB_EXIT | exit_id)));
  s.walls.push_back(wall(160, 30, 160, 40, 10, -100, 16384));
  s.walls.push_back(wall(20, 10, 20, 30, 10, -100, 16384, ATB_KAB_CLOSE | 2));
  s.walls.push_back(wall(120, 40, 120, z0, 10, -8, 16384));
  camera_room(s, x0, z0, 160, 40, 0, 160);
  return s;
}
}  // namespace

std::vector<u8> atb_sample_t01(u16 exit_id) { return atb_build(source_t01(exit_id)); }

// The exit at x 160 split in two: exit 3 (to tst02) at z 10..20, exit 2 (to
// a scene without a module) at z 20..30. Exit 1 of the world's link rows is
// t01's, and a link id serves both of its ends.
std::vector<u8> atb_sample_tst01() {
  AtbSource s = source_t01(3);
  for (_ATB_KAB& w : s.walls)
    if (w.atb_id == u16(ATB_KAB_EXIT | 3)) w.z1 = 20;
  s.walls.push_back(wall(160, 20, 160, 30, 10, -100, 16384, u16(ATB_KAB_EXIT | 2)));
  return atb_build(s);
}

namespace {
// Level ground (floor id) over [0, x1] x [0, z1] walled all round.
AtbSource walled_ground(f32 x1, f32 z1, u16 id, f32 cell) {
  AtbSource s;
  quad(s.floor, 0, x1, 0, z1, 0, 0, id);
  s.cell = cell;
  box(s.walls, 0, 0, x1, z1, 10, -100);
  s.walls.push_back(wall(x1, 0, x1, z1, 10, -100, 16384));
  return s;
}
}  // namespace

std::vector<u8> atb_sample_btl00() { return atb_build(walled_ground(200, 200, 0, 25.0f)); }

// tst01's common objects (cmn rows in data/param/maps.txt), clear of the
// guard and the guest: by the west wall facing east, from north to south,
// the chests 1000 (money) and 1001 (an item), the hidden key 1002, the ore
// deposit 1003 and the sign 1004; by the south wall facing north, the
// recovery post 1005 and the save post 1006.
MapDesc map_sample_tst01() {
  MapDesc d = map_sample_t01();
  constexpr f32 kEast = -1.5707963f;
  map_common_parts(d, {{"t_box01", 1000, -26, 0, -13, kEast},
                       {"t_box01", 1001, -26, 0, -4, kEast},
                       {"hkey01", 1002, -27, 0, 4, kEast},
                       {"kouseki", 1003, -26, 0, 12, kEast},
                       {"kanban01", 1004, -27, 0, 30, kEast},
                       {"r_post", 1005, -17, 0, 37, 0},
                       {"save_post001", 1006, -9, 0, 37, 0}});
  return d;
}

namespace {
// The sample scene's own map: tst01's with the bed drawn where its bed row
// lies the player down (135, -20, 18; tests/support/scenes/tst01_bed.cpp),
// south of the platform's house, the pillow at its west end.
MapDesc map_sample_tst01_own() {
  MapDesc d = map_sample_tst01();
  const s32 bed = s32(d.models.size());
  d.models.push_back(MapModel{.name = "t01_bed", .mdl = disc_shapes::bed_model()});
  d.parts.push_back(disc_shapes::part(bed, 137, -20, 21));
  return d;
}
}  // namespace

GH_DISC_STEP(fields) {
  disc_write_file(root, "map/test/t01/t01.atb", atb_sample_t01());
  disc_write_file(root, "map/btl/btl00/btl00.atb", atb_sample_btl00());
  disc_write_file(root, "map/test/t01/t01.map", map_build(map_sample_t01()));
  // The sample scene "tst01" finds its map by its own name; its exits 3 and
  // 2 lead to the scene "tst02" and to a scene without a module.
  disc_write_file(root, "map/test/t01/tst01.atb", atb_sample_tst01());
  disc_write_file(root, "map/test/t01/tst01.map", map_build(map_sample_tst01_own()));
  // The jump test scene "tsjump" on the sample field under its own name.
  disc_write_file(root, "map/test/t01/tsjump.atb", atb_sample_t01());
  disc_write_file(root, "map/test/t01/tsjump.map", map_build(map_sample_t01()));
  // The field display test scene "tsfield", the same way, its exit numbered
  // 8 (to tst02).
  disc_write_file(root, "map/test/t01/tsfield.atb", atb_sample_t01(8));
  disc_write_file(root, "map/test/t01/tsfield.map", map_build(map_sample_t01()));
  // The field named "scene094" (its revivals add the fee to the debt), the
  // sample field again in a folder of its own; its exit 35 leads nowhere.
  disc_write_file(root, "map/test/t94/scene094.atb", atb_sample_t01(35));
  disc_write_file(root, "map/test/t94/scene094.map", map_build(map_sample_t01()));
  // The common-object test scene "tscmn" on tst01's field, its exit 45.
  disc_write_file(root, "map/test/t01/tscmn.atb", atb_sample_t01(45));
  disc_write_file(root, "map/test/t01/tscmn.map", map_build(map_sample_tst01()));
  disc_write_file(root, "map/btl/btl00/btl00.map", map_build(map_sample_btl00()));
  disc_write_file(root, "common/common.mdl", sl01_encode(common_pack_sample()));  // the loader decodes it
  const std::string start = "map/test/t01/t01\r\n";
  disc_write_file(root, "system/start_fld.txt", std::vector<u8>(start.begin(), start.end()));
}

// The sample's neighbour: ground (floor id 1) along x 0..100, with a patch
// of floor effect 1 (0x2001) at x 20..40 and a patch where no hover board may
// be taken (0x2005) at x 60..80. Exit 1, back to t01, is the middle of the
// wall at x 0.
namespace {
AtbSource source_t02() {
  AtbSource s;
  quad(s.floor, 0, 20, 0, 40, 0, 0, 1);
  quad(s.floor, 20, 40, 0, 40, 0, 0, 0x2001);
  quad(s.floor, 40, 60, 0, 40, 0, 0, 1);
  quad(s.floor, 60, 80, 0, 40, 0, 0, 0x2005);
  quad(s.floor, 80, 100, 0, 40, 0, 0, 1);
  s.cell = 20.0f;
  s.walls.push_back(wall(0, 30, 0, 10, 10, -100, 49152, ATB_KAB_EXIT | 1));
  s.walls.push_back(wall(0, 0, 100, 0, 10, -100, 32768));
  s.walls.push_back(wall(100, 40, 0, 40, 10, -100, 0));
  s.walls.push_back(wall(100, 0, 100, 40, 10, -100, 16384));
  s.walls.push_back(wall(0, 40, 0, 30, 10, -100, 49152));
  s.walls.push_back(wall(0, 10, 0, 0, 10, -100, 49152));
  camera_room(s, 0, 0, 100, 40, 0, 100);
  return s;
}
}  // namespace

std::vector<u8> atb_sample_t02() { return atb_build(source_t02()); }

std::vector<u8> atb_sample_room(u16 exit_id) {
  AtbSource s = source_t02();
  for (_ATB_KAB& w : s.walls)
    if (w.atb_id == u16(ATB_KAB_EXIT | 1)) w.atb_id = exit_id ? u16(ATB_KAB_EXIT | exit_id) : 0;
  return atb_build(s);
}

// The bedroom's room: t02 with its west side from z 0 to 30 one exit, 28
// (to tst02), and the wall north of it.
std::vector<u8> atb_sample_bedroom() {
  AtbSource s = source_t02();
  std::erase_if(s.walls, [](const _ATB_KAB& w) { return w.x0 == 0 && w.x1 == 0 && w.z0 == 10 && w.z1 == 0; });
  for (_ATB_KAB& w : s.walls)
    if (w.atb_id == u16(ATB_KAB_EXIT | 1)) {
      w.z1 = 0;
      w.atb_id = u16(ATB_KAB_EXIT | 28);
    }
  return atb_build(s);
}

// The second sample scene's copy: its exit numbered 3 (back to tst01), and
// a wall standing free across x 50 from the north side to z 25, blocking
// both ways, for the wanderers and the straight-way test; exit 15 to
// the elevator floor tst03 in the west wall north of exit 3 (z 0..10), a
// corner the wanderers and the patrol keep away from; exits 20 and 21 to
// the ride corridor tst06; exit 28 to the bedroom.
std::vector<u8> atb_sample_tst02() {
  AtbSource s = source_t02();
  for (_ATB_KAB& w : s.walls)
    if (w.atb_id == u16(ATB_KAB_EXIT | 1)) w.atb_id = u16(ATB_KAB_EXIT | 3);
  for (_ATB_KAB& w : s.walls)
    if (w.x0 == 0 && w.x1 == 0 && w.z0 == 10 && w.z1 == 0) w.atb_id = u16(ATB_KAB_EXIT | 15);
  s.walls.push_back(wall(50, 0, 50, 25, 10, -100, 16384));
  s.walls.push_back(wall(50, 25, 50, 0, 10, -100, 49152));
  // Exits 20 and 21 to the ride corridor tst06 in the north wall (z 40) at
  // x 5..15 and 15..25, straight ahead of the start's left side.
  for (_ATB_KAB& w : s.walls)
    if (w.z0 == 40 && w.z1 == 40 && w.x0 == 100 && w.x1 == 0) w.x1 = 25;
  s.walls.push_back(wall(25, 40, 15, 40, 10, -100, 0, u16(ATB_KAB_EXIT | 21)));
  s.walls.push_back(wall(15, 40, 5, 40, 10, -100, 0, u16(ATB_KAB_EXIT | 20)));
  s.walls.push_back(wall(5, 40, 0, 40, 10, -100, 0));
  // Exit 28 to the bedroom: the west wall south of exit 3 (z 30..40).
  for (_ATB_KAB& w : s.walls)
    if (w.x0 == 0 && w.x1 == 0 && w.z0 == 40 && w.z1 == 30) w.atb_id = u16(ATB_KAB_EXIT | 28);
  return atb_build(s);
}

GH_DISC_STEP(field_t02) {
  disc_write_file(root, "map/test/t01/t02.atb", atb_sample_t02());
  disc_write_file(root, "map/test/t01/t02.map", map_build(map_sample_t02()));
  // The sample scene "tst02" on the same field under its own name.
  disc_write_file(root, "map/test/t01/tst02.atb", atb_sample_tst02());
  disc_write_file(root, "map/test/t01/tst02.map", map_build(map_sample_t02()));
  // The field behind tst01's exit 2, whose scene has no module: its map is
  // there (the neighbours' maps are read ahead), the move is refused.
  disc_write_file(root, "map/test/t01/tst09.atb", atb_sample_t02());
  disc_write_file(root, "map/test/t01/tst09.map", map_build(map_sample_t02()));
}

// The elevator floors "tst03" and "tst04": ground (floor id 1) over x
// 0..100, z 0..40 and the cars' room behind the line z 40 up to z 70. The
// line is a wall but for the exits 11..14 in front of the four cars (at x
// 15, 38, 62, 85). tst03 also has exit 15 (from tst02) in the west wall at
// z 10..30.
namespace {
constexpr f32 kElvCars[4] = {15, 38, 62, 85};

AtbSource source_elevator_floor(bool from_tst02) {
  AtbSource s;
  quad(s.floor, 0, 100, 0, 70, 0, 0, 1);
  s.cell = 20.0f;
  s.walls.push_back(wall(0, 0, 100, 0, 10, -100, 32768));
  s.walls.push_back(wall(100, 0, 100, 70, 10, -100, 16384));
  s.walls.push_back(wall(100, 70, 0, 70, 10, -100, 0));
  if (from_tst02) {
    s.walls.push_back(wall(0, 30, 0, 10, 10, -100, 49152, u16(ATB_KAB_EXIT | 15)));
    s.walls.push_back(wall(0, 70, 0, 30, 10, -100, 49152));
    s.walls.push_back(wall(0, 10, 0, 0, 10, -100, 49152));
  } else {
    s.walls.push_back(wall(0, 70, 0, 0, 10, -100, 49152));
  }
  f32 x = 100;
  for (s32 i = 3; i >= 0; --i) {
    const f32 c = kElvCars[i];
    s.walls.push_back(wall(x, 40, c + 8, 40, 10, -100, 0));
    s.walls.push_back(wall(c + 8, 40, c - 8, 40, 10, -100, 0, u16(ATB_KAB_EXIT | (11 + i))));
    x = c - 8;
  }
  s.walls.push_back(wall(x, 40, 0, 40, 10, -100, 0));
  camera_room(s, 0, 0, 100, 70, 0, 100);
  return s;
}

}  // namespace

std::vector<u8> atb_sample_elevator_floor(bool from_tst02) { return atb_build(source_elevator_floor(from_tst02)); }

GH_DISC_STEP(elevator_floors) {
  disc_write_file(root, "map/test/t01/tst03.atb", atb_sample_elevator_floor(true));
  disc_write_file(root, "map/test/t01/tst03.map", map_build(map_sample_elevator_floor(0)));
  disc_write_file(root, "map/test/t01/tst04.atb", atb_sample_elevator_floor(false));
  disc_write_file(root, "map/test/t01/tst04.map", map_build(map_sample_elevator_floor(1)));
}

// The litter and crowd square "tst05": ground (floor id 1) over x 0..160,
// z 0..80 with walls about it.
std::vector<u8> atb_sample_tst05() {
  AtbSource s = walled_ground(160, 80, 1, 20.0f);
  camera_room(s, 0, 0, 160, 80, 0, 160);
  return atb_build(s);
}

GH_DISC_STEP(field_tst05) {
  disc_write_file(root, "map/test/t01/tst05.atb", atb_sample_tst05());
  // The surf-jet test scene "tsjet" on the same square under its own name.
  disc_write_file(root, "map/test/t01/tsjet.atb", atb_sample_tst05());
  disc_write_file(root, "map/test/t01/tsjet.map", map_build(map_sample_tst05()));
  // The litter round that ends by its timer, "tsgomitime", in the test area t05.
  disc_write_file(root, "map/test/t05/tsgomitime.atb", atb_sample_tst05());
  disc_write_file(root, "map/test/t05/tsgomitime.map", map_build(map_sample_tst05()));
}
