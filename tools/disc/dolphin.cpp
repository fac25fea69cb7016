// The dolphin of the dolphin-ride test scenes, "btl/2124.btl" (model word
// 124): the disc's figure (opaque, no glow) at the party's size with the
// three riders' nodes "Frame_a", "Frame_b" and "Frame_c" above it, one behind the other,
// and the motions the swim plays, 101 (arriving) and 102 (swimming). Its
// rooms: the sample field as "map/test/t05/tsdolphin" and the swim's far
// end "map/space_ship/scene092", joined by link 199, and the skip row's
// scene "tsskip" with the rooms it jumps to, "scene008" (link 1, in t05)
// and "map/space_ship/scene091" (link 131). A link of 100..299 pairs with
// the same exit in another world, hence the far ends' folder.
#include <string>
#include "tools/disc/dolphin.h"
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/btl_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/map_writer.h"

MdlDesc disc_dolphin_model() {
  MdlDesc m = disc_figure_model();
  // Before the party scale (1/5): 24 above the head, 40 apart along z.
  const struct {
    const char* name;
    f32 z;
  } nodes[] = {{"Frame_a", 40}, {"Frame_b", 0}, {"Frame_c", -40}};
  for (const auto& n : nodes) {
    MdlObject o;
    o.name = n.name;
    o.parent = 0;
    o.pos[1] = -124;
    o.pos[2] = n.z;
    m.objects.push_back(o);
  }
  disc_party_scale(m);
  m.name = "p124";
  return m;
}

namespace {
constexpr u16 kRideExit = 199;

std::vector<u8> dolphin_pack() {
  const MdlDesc m = disc_dolphin_model();
  const std::vector<size_t> motions = {0, 101, 102};
  const std::vector<std::vector<u8>> mots = {mot_build(disc_party_scaled(disc_idle_motion())),
                                             mot_build(disc_party_scaled(disc_idle_motion())),
                                             mot_build(disc_party_scaled(disc_walk_motion()))};
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(103, motions, mots);
  d.events = mot_list_build({mot_build(disc_party_scaled(disc_walk_motion(true)))});
  return btl_build(d);
}
}  // namespace

GH_DISC_STEP(dolphin) {
  disc_write_file(root, "btl/2124.btl", dolphin_pack());
  // The skip row's rooms: its own with link 131 (its link 1 has no exit
  // there), and the two it jumps to.
  const struct {
    const char* name;
    u16 exit;
    const char* folder;
  } rooms[] = {{"tsdolphin", kRideExit, "test/t05"},
               {"scene092", kRideExit, "space_ship"},
               {"tsskip", 131, "test/t05"},
               {"scene091", 131, "space_ship"},
               {"scene008", 1, "test/t05"}};
  for (const auto& r : rooms) {
    const std::string base = std::string("map/") + r.folder + "/" + r.name;
    disc_write_file(root, base + ".atb", atb_sample_t01(r.exit));
    disc_write_file(root, base + ".map", map_build(map_sample_t01()));
  }
}
