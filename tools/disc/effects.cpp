// The disc's effect packs and the models their files read. "system/effect.bin"
// holds the hover boards' effects (200-202 the board, 205-207 the jet: a
// model record each) and the named effects of the sample scenes; the other
// packs are empty but for what the scenes ask of them.
#include <tuple>
#include "effect/effect_res.h"
#include "tools/disc/effect_pack.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"

namespace {
// A file of one model record, element 0 living for the whole effect.
std::vector<u8> one_model(const char* model) {
  EffRec r;
  r.kind = EFK_MODEL;
  r.frame_2 = -1;
  r.name = model;
  return eff_build({r});
}

void put(std::vector<PackEntry>& out, size_t index, const std::string& name, std::vector<u8> data) {
  if (out.size() <= index) out.resize(index + 1);
  out[index] = {name, std::move(data)};
}
}  // namespace

std::vector<PackEntry> effect_pack_entries() {
  std::vector<PackEntry> out;
  for (size_t i : {200, 201, 202}) put(out, i, "e" + std::to_string(i), one_model("effects/e200/e200"));
  for (size_t i : {205, 206, 207}) put(out, i, "e" + std::to_string(i), one_model("effects/e205/e205"));
  // The surprise and question marks, and the elevator's arrival lamp with a
  // sound of group 1.
  put(out, 503, "e503", eff_build({}));
  put(out, 505, "e505", eff_build({}));
  EffRec lamp;
  lamp.kind = EFK_SE_DATA;
  lamp.sound = "se_beep";
  put(out, 506, "elv_arrive_lamp", eff_build({lamp}));
  for (PackEntry& e : out)
    if (e.name.empty()) e.name = "-";
  return out;
}

GH_DISC_STEP(effects) {
  disc_write_file(root, "system/effect.bin", pack_build(effect_pack_entries()));
  // The boards: a flat board 8 wide and 14 long, plain blue and the jet's orange.
  for (auto [name, r, g, b] : {std::tuple{"effects/e200/e200.mdl", 0.25f, 0.45f, 0.9f},
                               std::tuple{"effects/e205/e205.mdl", 0.95f, 0.5f, 0.15f}}) {
    const f32 half[3] = {4, 0.6f, 7};
    disc_write_file(root, name, mdl_build(mdl_plain("board", {mdl_box(half, 0)}, r, g, b)));
  }
}
