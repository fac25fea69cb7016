// The data the staged global loader reads at start-up: the three common
// effect packs, the field images of common field objects and the dance
// motion, and the tent the night shows. Small stand-ins of the right kind:
// the effect packs are empty packs but for the hover boards' models in the
// common one; the open chest, found key and the deposit's two images are
// small models of their own (tools/disc/common_maps.cpp), the litter pieces
// too (tools/disc/field_maps.cpp); the motion is the disc character's walk.
// The particle sets are optional and not written.
#include <cstring>
#include <tuple>
#include "tools/disc/common_maps.h"
#include "tools/disc/effect_pack.h"
#include "tools/disc/motions.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

// The common effect pack holds the hover boards' models: a flat board 8 wide
// and 14 long, plain blue and the jet's orange, each with a motion of its own
// (24 frames of its rest pose) that the rider's frame poses.
std::vector<PackEntry> effect_pack_entries() {
  std::vector<PackEntry> out;
  MotDesc rest;
  rest.end_frame = 24;
  rest.tracks.resize(1);
  for (auto [name, r, g, b] : {std::tuple{"hover_board.mdl", 0.25f, 0.45f, 0.9f}, std::tuple{"hover_jet.mdl", 0.95f, 0.5f, 0.15f}}) {
    const f32 half[3] = {4, 0.6f, 7};
    MdlDesc d = mdl_plain("board", {mdl_box(half, 0)}, r, g, b);
    d.motion = mot_build(rest);
    out.push_back({name, mdl_build(d)});
  }
  return out;
}

GH_DISC_STEP(global_data) {
  for (const char* pack : {"system/coating.bin", "system/force.bin"})
    disc_write_file(root, pack, pack_build({}));
  disc_write_file(root, "system/effect.bin", pack_build(effect_pack_entries()));
  disc_write_file(root, "common/system/a_t_box01_1.map", map_build(map_common_chest_open()));
  disc_write_file(root, "common/system/hkey02.map", map_build(map_common_key_found()));
  disc_write_file(root, "common/search/a_kouseki_1.map", map_build(map_common_rock_break()));
  disc_write_file(root, "common/search/a_kouseki_aft_1.map", map_build(map_common_rock_broken()));
  disc_write_file(root, "common/system/a_ptent01_1.map", map_build(map_common_tent()));
  disc_write_file(root, "character/m066/m066_test.mot", mot_build(disc_walk_motion()));
}
