// The data the staged global loader reads at start-up: the three common
// effect packs, the field images of common field objects and the dance
// motion. Small stand-ins of the right kind: the effect packs are empty
// packs, each field image (from the map writer) is a field with no parts and
// no models; the motion is the disc character's walk. The particle sets are optional and not written.
#include <cstring>
#include "tools/disc/motions.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/pack_writer.h"

GH_DISC_STEP(global_data) {
  for (const char* pack : {"system/effect.bin", "system/coating.bin", "system/force.bin"})
    disc_write_file(root, pack, pack_build({}));
  for (const char* map : {"common/system/a_t_box01_1.map", "common/system/hkey02.map", "common/search/a_kouseki_1.map",
                          "common/search/a_kouseki_aft_1.map", "common/search/gomikm.map",
                          "common/search/gomikn.map", "common/search/gomijw.map"}) {
    const char* base = std::strrchr(map, '/') + 1;
    MapDesc d;  // a field with no parts and no models
    d.name = base;
    disc_write_file(root, map, map_build(d));
  }
  disc_write_file(root, "character/m066/m066_test.mot", mot_build(disc_walk_motion()));
}
