// The battle arenas "map/btl/btl01/btl01" and the boss's "btl34" (field image and attribute map)
// and the field of the battle test scene "btst01", the sample field under that name with its exit
// numbered 46 (leading nowhere).
#include "tools/disc/field_shapes.h"
#include "tools/disc/models.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"

using namespace disc_shapes;

namespace {
// The ground the slots stand on: the party at z -50, the enemies' rows out
// to z 130 and x 62 each way (the slot tables), with room around them.
constexpr f32 kX0 = -110, kX1 = 110, kZ0 = -110, kZ1 = 170;
constexpr f32 kPost = 4;  // half width of the boundary posts

void arena_light(MapDesc& d);

// A sandy floor, a darker ring of posts along its edge and a back wall
// behind the enemies' rows; the camera data gives a dusky sky and the
// battle camera's view (the battle sets its own camera from its presets).
MapDesc arena() {
  MapDesc d;
  d.name = "btl01";
  const f32 cx = (kX0 + kX1) / 2, cz = (kZ0 + kZ1) / 2;
  d.models = {MapModel{.name = "btl01_floor", .mdl = solid((kX1 - kX0) / 2, 1, (kZ1 - kZ0) / 2, 0.76f, 0.66f, 0.45f)},
              MapModel{.name = "btl01_post", .mdl = solid(kPost, 24, kPost, 0.35f, 0.25f, 0.18f)},
              MapModel{.name = "btl01_back", .mdl = solid((kX1 - kX0) / 2, 40, 2, 0.45f, 0.5f, 0.6f)}};
  d.parts = {part(0, cx, 1, cz)};
  for (f32 x = kX0; x <= kX1; x += 44) {
    d.parts.push_back(part(1, x, 0, kZ0));
    d.parts.push_back(part(1, x, 0, kZ1));
  }
  for (f32 z = kZ0 + 40; z < kZ1; z += 40) {
    d.parts.push_back(part(1, kX0, 0, z));
    d.parts.push_back(part(1, kX1, 0, z));
  }
  d.parts.push_back(part(2, cx, 0, kZ1 + 8));
  d.etc = MapEtc{.bg_color = {60, 50, 80, 255}, .fov = 20, .height = 46, .dist = 138};
  arena_light(d);
  return d;
}

template <class K>
MapTrack still_track(const K& k0, const K& k1, s32 end) {
  MapTrack t;
  t.key_size = sizeof(K);
  t.end_frame = end;
  t.keys = {map_key(k0), map_key(k1)};
  return t;
}

// A sun high behind the party and a far, dusky fog: the arena's own, so
// that nothing of the field the battle left colours it.
void arena_light(MapDesc& d) {
  const f32 sun[4] = {-0.3f, 1, -0.6f, 0}, none[3] = {0, 0, 0}, white[3] = {0.85f, 0.85f, 0.8f};
  d.lgt = {still_track(light_key(0, sun, none, white), light_key(10, sun, none, white), 10)};
  const _FLD_FOG_KEY fog{0, 400, 900, 0, {60 / 255.0f, 50 / 255.0f, 80 / 255.0f, 1}};
  _FLD_FOG_KEY fog1 = fog;
  fog1.frame = 10;
  d.fog = {still_track(fog, fog1, 10)};
}

std::vector<u8> arena_atb() {
  AtbSource s;
  const AtbTriSrc a{{{kX0, 0, kZ0}, {kX1, 0, kZ0}, {kX1, 0, kZ1}}};
  const AtbTriSrc b{{{kX0, 0, kZ0}, {kX1, 0, kZ1}, {kX0, 0, kZ1}}};
  s.floor = {a, b};
  s.cell = 40.0f;
  s.walls = {_ATB_KAB{kX0, kZ0, kX1, kZ0, 10, -100, 32768, 0}, _ATB_KAB{kX1, kZ0, kX1, kZ1, 10, -100, 16384, 0},
             _ATB_KAB{kX1, kZ1, kX0, kZ1, 10, -100, 0, 0}, _ATB_KAB{kX0, kZ1, kX0, kZ0, 10, -100, 49152, 0}};
  return atb_build(s);
}

}  // namespace

GH_DISC_STEP(battle_arena) {
  disc_write_file(root, "map/btl/btl01/btl01.map", map_build(arena()));
  disc_write_file(root, "map/btl/btl01/btl01.atb", arena_atb());
  // The boss battle's arena: the same ground under its own name.
  MapDesc boss = arena();
  boss.name = "btl34";
  disc_write_file(root, "map/btl/btl34/btl34.map", map_build(boss));
  disc_write_file(root, "map/btl/btl34/btl34.atb", arena_atb());
  disc_write_file(root, "map/test/t01/btst01.atb", atb_sample_t01(46));
  disc_write_file(root, "map/test/t01/btst01.map", map_build(map_sample_t01()));
}
