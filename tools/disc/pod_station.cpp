// The pod stations of the scene modules: "map/city/c01/scene162" and
// "map/city/c02/scene160", one shape: ground (floor id 1, y 0) over x
// -60..60, z -300..60, a ramp up to y -35 at z 90 and the boarding platform
// at y -35 from z 90 to 200, walls about it all; the map object
// "podgate2anime" (hidden by the scene) over the platform; and the pod's
// animations "a_NAME_1.map" (departure: the pod at the pod point rises from
// frame 625 and is gone by 700) and "a_NAME_2.map" (arrival: it comes down
// over the first 220 frames, 300 in all) beside the field.
// Gate-1 fields: the test field "map/test/t01/tspod" and the gate of pod
// destination 2, "map/city/c02/scene077".
#include <string>
#include <utility>
#include "tools/disc/field_shapes.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"

using disc_shapes::part;
using disc_shapes::solid;

namespace {
constexpr f32 kX = 60, kZ0 = -300, kRamp0 = 60, kRamp1 = 90, kZ1 = 200, kTop = -35;
constexpr f32 kGateZ0 = -100, kGateZ1 = 130;

void tri(AtbSource& s, f32 x0, f32 z0, f32 y0, f32 x1, f32 z1, f32 y1, f32 x2, f32 z2, f32 y2) {
  s.floor.push_back(AtbTriSrc{{{x0, y0, z0}, {x1, y1, z1}, {x2, y2, z2}}, 1});
}

// Two triangles over [-kX, kX] x [z0, z1], y ya at z0 and yb at z1.
void strip(AtbSource& s, f32 z0, f32 z1, f32 ya, f32 yb) {
  tri(s, -kX, z0, ya, kX, z0, ya, kX, z1, yb);
  tri(s, -kX, z0, ya, kX, z1, yb, -kX, z1, yb);
}

// The pod at the pod point (0, y, 180) at each keyed height.
MapTrack pod_track(s32 end, const std::vector<std::pair<s32, f32>>& heights) {
  std::vector<MapPartKey> keys;
  for (const auto& [f, y] : heights) keys.push_back({f, {0, y, 180}});
  return map_part_track(0, end, keys);
}

MapDesc pod_anim(const std::string& station, bool departure) {
  MapDesc d;
  d.name = "a_" + station + (departure ? "_1" : "_2");
  d.models = {MapModel{.name = "pod", .mdl = solid(14, 30, 14, 0.85f, 0.85f, 0.9f)}};
  d.parts = {part(0, 0, -35, 180)};
  d.pmv = std::vector<MapTrack>{departure ? pod_track(700, {{0, -35}, {625, -35}, {700, -400}})
                                          : pod_track(300, {{0, -400}, {220, -35}, {300, -35}})};
  return d;
}
}  // namespace

std::vector<u8> atb_sample_pod_station() {
  AtbSource s;
  strip(s, kZ0, kRamp0, 0, 0);
  strip(s, kRamp0, kRamp1, 0, kTop);
  strip(s, kRamp1, kZ1, kTop, kTop);
  s.cell = 20.0f;
  s.walls = {_ATB_KAB{-kX, kZ0, kX, kZ0, 10, -100, 32768, 0}, _ATB_KAB{kX, kZ1, -kX, kZ1, 10, -100, 0, 0},
             _ATB_KAB{-kX, kZ1, -kX, kZ0, 10, -100, 49152, 0}, _ATB_KAB{kX, kZ0, kX, kZ1, 10, -100, 16384, 0}};
  return atb_build(s);
}

MapDesc map_sample_pod_station(const char* name) {
  MapDesc d;
  d.name = name;
  d.models = {MapModel{.name = d.name + "_ground", .mdl = solid(kX, 1, (kRamp0 - kZ0) / 2, 0.5f, 0.55f, 0.6f)},
              MapModel{.name = d.name + "_platform", .mdl = solid(kX, 35, (kZ1 - kRamp1) / 2, 0.6f, 0.6f, 0.65f)},
              MapModel{.name = "podgate2anime", .mdl = solid(14, 30, 14, 0.9f, 0.3f, 0.3f)}};
  d.parts = {part(0, 0, 1, (kRamp0 + kZ0) / 2), part(1, 0, 0, (kZ1 + kRamp1) / 2), part(2, 0, kTop, 180)};
  disc_shapes::follow_camera(d, {30, 35, 50, 0});
  return d;
}

GH_DISC_STEP(pod_station) {
  for (const auto& [dir, name] : {std::pair{"map/city/c01/", "scene162"}, std::pair{"map/city/c02/", "scene160"}}) {
    const std::string at = std::string(dir) + name;
    disc_write_file(root, at + ".atb", atb_sample_pod_station());
    disc_write_file(root, at + ".map", map_build(map_sample_pod_station(name)));
    disc_write_file(root, std::string(dir) + "a_" + name + "_1.map", map_build(pod_anim(name, true)));
    disc_write_file(root, std::string(dir) + "a_" + name + "_2.map", map_build(pod_anim(name, false)));
  }
}

// The gate-1 test field "map/test/t01/tspod": the ride corridor with gate
// men (map objects uid 100..105; no 106) standing at x -2 every 30 from z
// 40, on the gate's way; no exits.
MapDesc map_sample_pod_gate_test() {
  MapDesc d = map_sample_ride_corridor();
  d.name = "tspod";
  const s32 m = s32(d.models.size());
  d.models.push_back(MapModel{.name = "gate_man", .mdl = solid(2, 12, 2, 0.95f, 0.8f, 0.2f)});
  for (s32 k = 0; k < 6; ++k) {
    d.parts.push_back(part(m, -2, 0, 40 + 30.0f * k));
    d.parts.back().uid = 100 + k;
  }
  return d;
}

GH_DISC_STEP(pod_gate_test) {
  disc_write_file(root, "map/test/t01/tspod.atb", atb_sample_ride_corridor(false));
  disc_write_file(root, "map/test/t01/tspod.map", map_build(map_sample_pod_gate_test()));
}

// The gate of pod destination 2, "map/city/c02/scene077": ground over x
// -60..60, z -100..130 with walls about it; exit 65 (where the party
// arriving by pod stands) in the middle of the +z wall; the seven gate men
// (uids 100..106) at x -3 every 15 from z 20, on the way out.
std::vector<u8> atb_sample_pod_gate() {
  constexpr f32 z0 = kGateZ0, z1 = kGateZ1, e = 20;
  AtbSource s;
  strip(s, z0, z1, 0, 0);
  s.cell = 20.0f;
  s.walls = {_ATB_KAB{-kX, z0, kX, z0, 10, -100, 32768, 0}, _ATB_KAB{kX, z1, e, z1, 10, -100, 0, 0},
             _ATB_KAB{e, z1, -e, z1, 10, -100, 0, u16(ATB_KAB_EXIT | 65)}, _ATB_KAB{-e, z1, -kX, z1, 10, -100, 0, 0},
             _ATB_KAB{-kX, z1, -kX, z0, 10, -100, 49152, 0}, _ATB_KAB{kX, z0, kX, z1, 10, -100, 16384, 0}};
  return atb_build(s);
}

MapDesc map_sample_pod_gate() {
  MapDesc d;
  d.name = "scene077";
  d.models = {MapModel{.name = "scene077_ground", .mdl = solid(kX, 1, (kGateZ1 - kGateZ0) / 2, 0.45f, 0.5f, 0.45f)},
              MapModel{.name = "gate_man", .mdl = solid(2, 12, 2, 0.95f, 0.8f, 0.2f)}};
  d.parts = {part(0, 0, 1, (kGateZ0 + kGateZ1) / 2)};
  for (s32 k = 0; k < 7; ++k) {
    d.parts.push_back(part(1, -3, 0, 20 + 15.0f * k));
    d.parts.back().uid = 100 + k;
  }
  disc_shapes::follow_camera(d, {35, 40, 35, 0});
  return d;
}

GH_DISC_STEP(pod_gate) {
  disc_write_file(root, "map/city/c02/scene077.atb", atb_sample_pod_gate());
  disc_write_file(root, "map/city/c02/scene077.map", map_build(map_sample_pod_gate()));
}
