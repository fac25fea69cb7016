// The story rooms "map/space_ship/scene143", "scene172", "scene257", each a
// copy of the sample field t02 with its west exit numbered for the room's
// map-link row (data/param/maps.txt; the escape-pod room, whose row leads
// nowhere, has the wall closed); the bedroom "map/test/t01/bedroom", beside
// tst02, whose exit 28 joins the two; and the character packs their
// rows name: the subordinates (model words 7 and 8) and the children (word
// 141 and its variants 1..6); and the test rooms of the picture select,
// the first-start dialog and the settings and key pages.
#include <string>
#include "tools/disc/obj_data.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"

namespace {
struct Room {
  const char* name;
  u16 exit;
};
constexpr Room kRooms[] = {{"scene143", 25}, {"scene172", 25}, {"scene257", 0}};
constexpr int kChildVariants = 6;
}  // namespace

GH_DISC_STEP(story_rooms) {
  for (const Room& r : kRooms) {
    const std::string base = std::string("map/space_ship/") + r.name;
    disc_write_file(root, base + ".atb", atb_sample_room(r.exit));
    disc_write_file(root, base + ".map", map_build(map_sample_t02()));
  }
  disc_write_file(root, "map/test/t01/bedroom.atb", atb_sample_bedroom());
  disc_write_file(root, "map/test/t01/bedroom.map", map_build(map_sample_bedroom()));
  // The picture select's test scene on the sample field under its name.
  disc_write_file(root, "map/test/t05/tspicture.atb", atb_sample_t01(27));
  disc_write_file(root, "map/test/t05/tspicture.map", map_build(map_sample_t01()));
  // And the first-start dialog's and the settings and key pages' test scenes.
  disc_write_file(root, "map/test/t05/tsfirst.atb", atb_sample_t01(28));
  disc_write_file(root, "map/test/t05/tsfirst.map", map_build(map_sample_t01()));
  disc_write_file(root, "map/test/t05/tskeys.atb", atb_sample_t01(29));
  disc_write_file(root, "map/test/t05/tskeys.map", map_build(map_sample_t01()));
  for (int n : {2007, 2008, 2141}) disc_write_file(root, "btl/" + std::to_string(n) + ".btl", disc_party_pack(n));
  for (int v = 1; v <= kChildVariants; ++v)
    disc_write_file(root, std::string("btl/2141") + char('a' + v) + ".btl", disc_party_pack(2141));
}
