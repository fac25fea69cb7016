// The enemy book viewer's model packs "book_mdl/book_m%03d.dat" for three
// enemies of the book, each a pack of "m%03d_base.mdl" (the model),
// "m%03d_idle.mot" (its idle motion) and "m%03d.bin" (its effect pack):
// enemy 1 the standing figure breathing, SL01-compressed; enemy 2 the
// talking character without a motion entry (the talk motion its model holds
// plays); enemy 100 the figure without an effect entry. The other known enemies
// have no pack.
#include <cstdio>
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/disc/obj_data.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/sl_writer.h"

namespace {
std::string named(const char* fmt, int id) {
  char s[32];
  std::snprintf(s, sizeof s, fmt, id);
  return s;
}

std::vector<u8> book_pack(int id, const MotDesc* motion, bool effect, const MdlDesc& model) {
  std::vector<PackEntry> e{{named("m%03d_base.mdl", id), mdl_build(model)}};
  if (motion) e.push_back({named("m%03d_idle.mot", id), mot_build(*motion)});
  if (effect) e.push_back({named("m%03d.bin", id), pack_build({})});
  return pack_build(e);
}
}  // namespace

GH_DISC_STEP(book_models) {
  MdlDesc figure = disc_figure_model();
  disc_party_scale(figure);
  figure.name = "m001";
  const MotDesc idle = disc_party_scaled(disc_idle_motion());
  disc_write_file(root, "book_mdl/book_m001.dat", sl01_encode(book_pack(1, &idle, true, figure)));
  MdlDesc talker = disc_character_model();
  disc_party_scale(talker);
  talker.name = "m002";
  talker.motion = mot_build(disc_party_scaled(disc_talk_motion()));
  disc_write_file(root, "book_mdl/book_m002.dat", book_pack(2, nullptr, true, talker));
  // A fifth of the size: its row's scale 2 brings the camera near.
  disc_party_scale(figure);
  figure.name = "m100";
  const MotDesc small_idle = disc_party_scaled(idle);
  disc_write_file(root, "book_mdl/book_m100.dat", book_pack(100, &small_idle, false, figure));
}
