// The model viewer's character "character/c001": its base model and, per
// motion, a model file for the browser to list with the motion of the same
// name beside it; at the party figures' size. The part of a name after '_'
// gives the motion number: "idle" is motion 1; the walk and the run are
// named by their field numbers ("2" is 102, "3" is 103), since "walk" and
// "run" are not motion names and would both read as 0.
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/disc_writer.h"

GH_DISC_STEP(viewer_chara) {
  MdlDesc m = disc_character_model();
  disc_party_scale(m);
  m.name = "c001";
  m.motion = mot_build(disc_party_scaled(disc_talk_motion()));  // what the model viewer plays
  const std::vector<u8> model = mdl_build(m);
  disc_write_file(root, "character/c001/c001_base.mdl", model);
  const std::pair<const char*, MotDesc> motions[] = {
      {"idle", disc_idle_motion()}, {"2", disc_walk_motion()}, {"3", disc_run_motion()}};
  for (const auto& [name, mot] : motions) {
    const std::string stem = std::string("character/c001/c001_") + name;
    disc_write_file(root, stem + ".mdl", model);
    disc_write_file(root, stem + ".mot", mot_build(disc_party_scaled(mot)));
  }
}
