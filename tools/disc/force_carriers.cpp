// The force pack's entries that play a model of their own with a named node
// the force reads: the carriers of forces 4 and 8 (20, 40; the thrower's
// bonbon rides on "Frame_f004" / "Frame_f008"), force 210's drain (1051;
// its return 1052 plays at "Frame_f210") and force 212's maw (1060; the
// struck are thrown toward "Frame_2"). Force 22's wave (110) adds the
// "force" particle set's wave to its field ball. The models are written
// beside the packs, under "effects/".
#include <array>
#include <string>
#include "effect/effect_res.h"
#include "tools/disc/effect_pack.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"

namespace {
struct Carrier {
  s32 entry;
  const char* model;  // the record's name: the file is "<model>.mdl"
  const char* node;
  std::array<f32, 3> node_at;  // y negative upwards
  std::array<f32, 3> rgb;
  f32 radius, height;
  s16 frames;
};

constexpr Carrier kCarriers[] = {
    {20, "effects/f004/f004", "Frame_f004", {0, -5, 0}, {0.45f, 0.9f, 1.0f}, 9.0f, 2.0f, 30},
    {40, "effects/f008/f008", "Frame_f008", {0, -5, 0}, {1.0f, 0.8f, 0.35f}, 9.0f, 2.0f, 30},
    {1051, "effects/f210/f210", "Frame_f210", {0, -24, 0}, {0.7f, 0.35f, 0.9f}, 10.0f, 6.0f, 90},
    {1060, "effects/f212/f212", "Frame_2", {0, -30, 0}, {0.35f, 0.25f, 0.45f}, 16.0f, 10.0f, 120},
};

// A flat cylinder standing on its place, with the node as a child object.
MdlDesc carrier_model(const Carrier& c) {
  MdlMesh body = mdl_cylinder(c.radius, -c.height, 0.0f, 1, 16, 0);
  mdl_cylinder_caps(body, c.radius, -c.height, 0.0f, 16);
  MdlDesc d = mdl_plain("carrier", {body}, c.rgb[0], c.rgb[1], c.rgb[2]);
  MdlObject node;
  node.name = c.node;
  node.parent = 0;
  for (int k = 0; k < 3; ++k) node.pos[k] = c.node_at[size_t(k)];
  d.objects.push_back(node);
  return d;
}

std::vector<u8> carrier_file(const Carrier& c) {
  EffRec m;
  m.kind = EFK_MODEL;
  m.frame_2 = c.frames;
  m.name = c.model;
  return eff_build({m});
}

// Force 22's wave: the field ball of its sweep, and the wave's particles
// over the same 90 frames.
std::vector<u8> wave_file() {
  std::vector<EffRec> r = force_ball_records(110, 90, 6.0f, 14.0f, 20.0f);
  EffRec set;
  set.kind = EFK_BREF_DATA;
  set.name = "force";
  EffRec wave;
  wave.kind = EFK_BREF;
  wave.frame_2 = 90;
  wave.name = "force_wave";
  r.push_back(set);
  r.push_back(wave);
  return eff_build(r);
}

}  // namespace

void force_carrier_entries(std::vector<PackEntry>& out) {
  for (const Carrier& c : kCarriers) force_pack_put(out, c.entry, carrier_file(c));
  force_pack_put(out, 110, wave_file());
}

GH_DISC_STEP(force_carriers) {
  for (const Carrier& c : kCarriers) disc_write_file(root, std::string(c.model) + ".mdl", mdl_build(carrier_model(c)));
}
