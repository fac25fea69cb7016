// The ally's pack "btl/2013.btl" (character 4, model code 13): the party's
// figure and motions (the reactions, charging 701..704 and the item's 901
// among them) with the ally's own: 641 the leap off, 642 the strike at a
// ground target, 643 the strike at an airborne one and 644 the leap back,
// each a length of its own.
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/disc_writer.h"

void disc_ally_pack(const std::filesystem::path& root) {
  const std::vector<std::pair<size_t, MotDesc>> own = {
      {641, disc_battle_pose(9, 0.35f, 0, -0.2f)},   // crouched to spring
      {642, disc_battle_pose(11, -0.5f, 0, 0.3f)},   // struck down, leaning into it
      {643, disc_battle_pose(13, -0.3f, 0, 0.6f)},   // struck upward, looking up
      {644, disc_battle_pose(15, 0.2f, 0, -0.1f)},   // pushed off backward
  };
  disc_write_file(root, "btl/2013.btl", disc_party_pack(2013, own));
}
