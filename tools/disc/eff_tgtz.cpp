// The disc's move-toward-target effects: the lunge's effect in the party's
// effect pack, and the effect browser's "effects/bin/tgtz.bin", whose box
// is carried forward by the travel of its own node.
#include "tools/disc/eff_tgtz.h"
#include "effect/effect_res.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mot_writer.h"

namespace {
constexpr size_t kLungeEffect = 199;  // the lunge's motion number
constexpr const char* kBlueBall = "bonbon/p000/p000_01";  // read at start-up

EffRec tgtz(s16 id, s16 id2, const char* node, s16 f1, s16 f2, s16 i1, s16 i2, f32 s1, f32 s2) {
  EffRec r;
  r.kind = EFK_TGTZ;
  r.tgt_id = id, r.tgt_id2 = id2;
  r.name = node;
  r.frame_1 = f1, r.frame_2 = f2, r.impact_1 = i1, r.impact_2 = i2, r.shift_1 = s1, r.shift_2 = s2;
  return r;
}

EffRec element(u8 kind, u8 id, s16 f1, s16 f2, const char* name) {
  EffRec r;
  r.kind = kind, r.id = id, r.frame_1 = f1, r.frame_2 = f2, r.name = name;
  return r;
}

EffRec held(u8 kind, u8 id, s16 f1, s16 f2, std::array<f32, 4> v) {
  EffRec r = element(kind, id, f1, f2, "");
  for (int c = 0; c < 4; ++c) r.st[c] = r.ed[c] = v[c];
  return r;
}

// The lunge's effect: the character is pushed over frames 0..12 by the
// travel of its head's "Frame_a" (the impact at 12, 2 to 4 units past the
// target); a blue ball at its chest, three times its size, is pushed by
// the same travel.
std::vector<u8> lunge_file() {
  return eff_build({element(EFK_MODEL, 1, 0, 24, kBlueBall), held(EFK_POS, 1, 0, 24, {0, -12, 0, 0}),
                    held(EFK_SCL, 1, 0, 24, {3, 3, 3, 1}), tgtz(-1, -1, "a", 0, 12, 12, 12, 2, 4),
                    tgtz(1, -1, "a", 0, 12, 12, 12, 2, 4)});
}
}  // namespace

std::vector<PackEntry> chara_effect_entries() {
  std::vector<PackEntry> out(kLungeEffect + 1);
  for (size_t i = 0; i < kLungeEffect; ++i) out[i].name = "-";
  out[kLungeEffect] = {"lunge", lunge_file()};
  return out;
}

MdlDesc disc_tgtz_model() {
  const f32 plate[3] = {3, 0.5f, 3}, half[3] = {5, 5, 5};
  MdlDesc m = mdl_plain("Frame_root", {mdl_box(plate, 0)}, 0.3f, 0.85f, 0.4f);
  MdlObject tip;
  tip.name = "Frame_tip";
  tip.parent = 0;
  tip.meshes = {mdl_box(half, 0)};
  m.objects.push_back(tip);
  MotDesc d;
  d.end_frame = 20;
  d.tracks.resize(2);
  d.tracks[1].pos_at = {{0, {0, 0, 0}}, {20, {20, 0, 0}}};
  m.motion = mot_build(d);
  m.name = "e002";
  return m;
}

GH_DISC_STEP(eff_tgtz) {
  disc_write_file(root, "effects/e002/e002.mdl", mdl_build(disc_tgtz_model()));
  // The browser's file: the box (element 0) for its motion's 20 frames,
  // pushed over frames 0..20 by its node's travel toward the origin (the
  // impact at 10, 15 units past it). The browser plays it at the leader,
  // attached to nothing: the push is measured, the box shows its node's
  // own travel.
  disc_write_file(root, "effects/bin/tgtz.bin",
                  eff_build({element(EFK_MODEL, 0, 0, 20, "effects/e002/e002"), tgtz(0, 0, "tip", 0, 20, 10, 10, 15, 15)}));
}
