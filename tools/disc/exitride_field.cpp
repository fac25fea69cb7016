// The ride corridor "map/test/t01/tst06" of the sample scene tst06: a
// corridor 80 wide and 7,600 long along z (x -40..40, z -3800..3800), exit
// 20 (to tst02) in the middle of its -z end and exit 21 in its +z end; the
// standing wagons "wagon" at z -3504 and "wagon2" at z 3504; posts every
// 200 along both sides; and the two moving wagons' sub-fields
// "map/test/t01/tst06_wagon_1.map" and "tst06_wagon2_1.map", each a wagon
// at its own origin with a 270-frame track.
#include <string>
#include "tools/disc/field_shapes.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"

using disc_shapes::part;
using disc_shapes::solid;

namespace {
constexpr f32 kHalfX = 40, kHalfZ = 3800, kExitHalf = 20;
constexpr f32 kWagonZ = 3504;

// A wagon: a floor 30 wide and 72 long with side walls 8 high and low
// rails at both ends, around its origin.
MdlDesc wagon_model(f32 r, f32 g, f32 b) {
  return map_block_model({{15, 1, 36, 0, 0}, {1, 8, 36, -15, 0}, {1, 8, 36, 15, 0}, {14, 3, 1, 0, -36}, {14, 3, 1, 0, 36}},
                r, g, b);
}

_FLD_LGT_KEY sun_key(s32 f, f32 r, f32 g, f32 b) {
  const f32 pos[4] = {-0.5f, -1, -0.4f, 0}, none[3] = {0, 0, 0}, diffuse[3] = {r, g, b};
  _FLD_LGT_KEY k = disc_shapes::light_key(f, pos, none, diffuse);
  for (int i = 0; i < 3; ++i) k.amb[i] = 0.4f;
  return k;
}

MapTrack light(f32 r, f32 g, f32 b) {
  MapTrack t;
  t.key_size = sizeof(_FLD_LGT_KEY);
  t.end_frame = 10;
  t.repeat_num = t.restore_repeat_num = -1;
  for (s32 f : {0, 10}) t.keys.push_back(map_key(sun_key(f, r, g, b)));
  return t;
}

// A light that is off: its track has played out (no plays left).
MapTrack light_off() {
  MapTrack t = light(0, 0, 0);
  t.repeat_num = t.restore_repeat_num = 0;
  return t;
}

// The light tracks fill set after set, eight lights a set: set 0 the
// field's sun, set 1 unused, sets 2 and 3 the journeys' (the sun dimmer
// and tinted by the wagon that runs: blue from the -z end, red from +z);
// the other lights of each set are off.
std::vector<MapTrack> corridor_lights() {
  std::vector<MapTrack> lgt;
  auto set = [&lgt](const MapTrack& sun) {
    lgt.push_back(sun);
    for (s32 i = 1; i < 8; ++i) lgt.push_back(light_off());
  };
  set(light(0.8f, 0.8f, 0.8f));
  set(light_off());
  set(light(0.55f, 0.6f, 0.8f));
  lgt.push_back(light(0.8f, 0.6f, 0.55f));
  return lgt;
}
}  // namespace

// Light sets 0, 2 and 3 (corridor_lights), a sun high in the south-west.
MapDesc map_sample_ride_corridor() {
  MapDesc d;
  d.name = "tst06";
  d.models = {MapModel{.name = "tst06_floor", .mdl = solid(kHalfX, 1, kHalfZ, 0.55f, 0.55f, 0.5f)},
              MapModel{.name = "tst06_post", .mdl = solid(2, 30, 2, 0.7f, 0.45f, 0.3f)},
              MapModel{.name = "wagon", .mdl = wagon_model(0.3f, 0.45f, 0.75f)},
              MapModel{.name = "wagon2", .mdl = wagon_model(0.75f, 0.4f, 0.3f)}};
  d.parts = {part(0, 0, 1, 0)};  // its top at y 0
  for (f32 z = -3800; z <= 3800; z += 200) {
    d.parts.push_back(part(1, -kHalfX + 3, 0, z));
    d.parts.push_back(part(1, kHalfX - 3, 0, z));
  }
  d.parts.push_back(part(2, 0, 0, -kWagonZ));
  d.parts.push_back(part(3, 0, 0, kWagonZ));
  disc_shapes::follow_camera(d, {30, 30, 45, 0});
  // A narrower view than the other fields': the wagon runs fast and the
  // follow camera trails it, so halfway along the rider would be a speck.
  d.etc->fov = 20;
  d.lgt = corridor_lights();
  return d;
}

MapDesc map_sample_ride_wagon(bool second) {
  MapDesc d;
  d.name = second ? "tst06_wagon2_1" : "tst06_wagon_1";
  d.models = {MapModel{.name = second ? "wagon2_run" : "wagon_run",
                       .mdl = second ? wagon_model(0.75f, 0.4f, 0.3f) : wagon_model(0.3f, 0.45f, 0.75f)}};
  d.parts = {part(0, 0, 0, 0)};
  d.pmv = std::vector<MapTrack>{map_part_track(0, 270, {{0, {0, 0, 0}}, {270, {0, 0, 0}}})};
  return d;
}

std::vector<u8> atb_sample_ride_corridor(bool exits) {
  AtbSource s;
  auto wall = [](f32 x0, f32 z0, f32 x1, f32 z1, u16 angle, u16 id = 0) {
    return _ATB_KAB{x0, z0, x1, z1, 10, -100, angle, id};
  };
  const f32 x0 = -kHalfX, x1 = kHalfX, z0 = -kHalfZ, z1 = kHalfZ;
  s.floor.push_back(AtbTriSrc{{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}}, 1});
  s.floor.push_back(AtbTriSrc{{{x0, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, 1});
  s.cell = 40.0f;
  s.walls = {wall(-kExitHalf, z0, kExitHalf, z0, 32768, exits ? u16(ATB_KAB_EXIT | 20) : u16(0)),
             wall(kExitHalf, z1, -kExitHalf, z1, 0, exits ? u16(ATB_KAB_EXIT | 21) : u16(0)),
             wall(x0, z0, -kExitHalf, z0, 32768), wall(kExitHalf, z0, x1, z0, 32768),
             wall(x1, z1, kExitHalf, z1, 0), wall(-kExitHalf, z1, x0, z1, 0),
             wall(x0, z1, x0, z0, 49152), wall(x1, z0, x1, z1, 16384)};
  return atb_build(s);
}

GH_DISC_STEP(ride_corridor) {
  disc_write_file(root, "map/test/t01/tst06.atb", atb_sample_ride_corridor());
  disc_write_file(root, "map/test/t01/tst06.map", map_build(map_sample_ride_corridor()));
  disc_write_file(root, "map/test/t01/tst06_wagon_1.map", map_build(map_sample_ride_wagon(false)));
  disc_write_file(root, "map/test/t01/tst06_wagon2_1.map", map_build(map_sample_ride_wagon(true)));
}
