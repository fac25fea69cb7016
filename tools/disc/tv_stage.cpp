// The TV's dance stage "map/city/c03/scene010_dance": a floor (floor id 1,
// y 60, below the lesson camera's eye at 18) over x -400..0, z -120..120 with a dark back wall behind x -330 and
// two coloured footlight blocks at its front edge; the dancer's pack
// "btl/2069b.btl" (object data 2069, variant 1): the party figure with the
// idle 118, and the lesson's poses 201 to 228, each short and its own.
#include <cmath>
#include "tools/disc/field_shapes.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/btl_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"

using disc_shapes::part;
using disc_shapes::solid;

namespace {
constexpr f32 kX0 = -400, kX1 = 0, kZ = 120, kY = 60;

std::vector<u8> stage_atb() {
  AtbSource s;
  s.floor.push_back(AtbTriSrc{{{kX0, kY, -kZ}, {kX1, kY, -kZ}, {kX1, kY, kZ}}, 1});
  s.floor.push_back(AtbTriSrc{{{kX0, kY, -kZ}, {kX1, kY, kZ}, {kX0, kY, kZ}}, 1});
  s.cell = 40.0f;
  s.walls = {_ATB_KAB{kX0, -kZ, kX1, -kZ, 70, -40, 32768, 0}, _ATB_KAB{kX1, kZ, kX0, kZ, 70, -40, 0, 0},
             _ATB_KAB{kX0, kZ, kX0, -kZ, 70, -40, 49152, 0}, _ATB_KAB{kX1, -kZ, kX1, kZ, 70, -40, 16384, 0}};
  return atb_build(s);
}

MapDesc stage_map() {
  MapDesc d;
  d.name = "scene010_dance";
  d.models = {MapModel{.name = "dance_floor", .mdl = solid((kX1 - kX0) / 2, 1, kZ, 0.55f, 0.35f, 0.2f)},
              MapModel{.name = "dance_wall", .mdl = solid(4, 80, kZ, 0.15f, 0.1f, 0.3f)},
              MapModel{.name = "dance_light_a", .mdl = solid(6, 6, 6, 0.95f, 0.8f, 0.2f)},
              MapModel{.name = "dance_light_b", .mdl = solid(6, 6, 6, 0.2f, 0.8f, 0.95f)}};
  d.parts = {part(0, (kX0 + kX1) / 2, kY + 1, 0), part(1, -334, kY, 0), part(2, -240, kY, -30),
             part(3, -240, kY, 30)};
  disc_shapes::follow_camera(d, {20, 10, 40, 0});
  return d;
}

// A pose of the lesson: the figure leaning and turning by its number, 16
// to 28 frames long.
MotDesc lesson_pose(size_t n) {
  const f32 k = f32(n - 200);
  return disc_party_scaled(
      disc_battle_pose(16 + f32(n % 4) * 4, 0.3f * std::sin(k), 0.15f * std::cos(k * 0.7f), 0.2f * std::sin(k * 1.3f)));
}

std::vector<u8> dancer_pack() {
  MdlDesc m = disc_figure_model();
  disc_party_scale(m);
  m.name = "d069";
  // Entry 0 is the list's fallback.
  std::vector<size_t> numbers = {0, 118};
  const std::vector<u8> idle = mot_build(disc_party_scaled(disc_idle_motion()));
  std::vector<std::vector<u8>> mots = {idle, idle};
  for (size_t n = 201; n <= 228; ++n) {
    numbers.push_back(n);
    mots.push_back(mot_build(lesson_pose(n)));
  }
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(229, numbers, mots);
  return btl_build(d);
}
}  // namespace

GH_DISC_STEP(tv_stage) {
  disc_write_file(root, "map/city/c03/scene010_dance.atb", stage_atb());
  disc_write_file(root, "map/city/c03/scene010_dance.map", map_build(stage_map()));
  disc_write_file(root, "btl/2069b.btl", dancer_pack());
}
