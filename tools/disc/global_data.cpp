// The data the staged global loader reads at start-up: the three common
// effect packs, the field images of common field objects and the dance
// motion, and the tent the night shows. Small stand-ins of the right kind:
// the effect packs are tools/disc/effects.cpp; the open chest, found key and the deposit's two images are
// small models of their own (tools/disc/common_maps.cpp), the litter pieces
// too (tools/disc/field_maps.cpp); the motion is the disc character's walk.
// The particle sets are optional and not written.
#include <cstring>
#include <tuple>
#include "tools/disc/common_maps.h"
#include "tools/disc/motions.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

GH_DISC_STEP(global_data) {
  disc_write_file(root, "common/system/a_t_box01_1.map", map_build(map_common_chest_open()));
  disc_write_file(root, "common/system/hkey02.map", map_build(map_common_key_found()));
  disc_write_file(root, "common/search/a_kouseki_1.map", map_build(map_common_rock_break()));
  disc_write_file(root, "common/search/a_kouseki_aft_1.map", map_build(map_common_rock_broken()));
  disc_write_file(root, "common/system/a_ptent01_1.map", map_build(map_common_tent()));
  disc_write_file(root, "character/m066/m066_test.mot", mot_build(disc_walk_motion()));
}
