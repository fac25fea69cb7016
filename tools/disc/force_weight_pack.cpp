// The force pack's entry of force 5's falling weight (25): a large slate
// ball that drops from high over its place to the floor in the frames its
// hit volume waits, rests there while the struck are pressed and fades as
// they spring back.
#include "tools/disc/effect_pack.h"
#include <array>
#include "effect/effect_res.h"
#include "tools/lib/eff_writer.h"

namespace {
constexpr s16 kFall = 18, kRest = 80, kEnd = 96;
constexpr f32 kHigh = 60.0f, kSize = 5.0f;

EffRec track(u8 kind, s16 f1, s16 f2, std::array<f32, 4> st, std::array<f32, 4> ed) {
  EffRec r;
  r.kind = kind, r.frame_1 = f1, r.frame_2 = f2;
  for (int c = 0; c < 4; ++c) r.st[c] = st[c], r.ed[c] = ed[c];
  return r;
}
}  // namespace

void force_weight_entries(std::vector<PackEntry>& out) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = kEnd;
  ball.name = "bonbon/o000/o000_01";  // the bonbons' ball, read at start-up
  const std::array<f32, 4> slate = {0.45f, 0.5f, 0.65f, 1.0f}, gone = {0.45f, 0.5f, 0.65f, 0.0f};
  const std::vector<u8> file =
      eff_build({ball, track(EFK_POS, 0, kFall, {0, -kHigh, 0, 0}, {0, 0, 0, 0}),
                 track(EFK_POS, kFall, kEnd, {0, 0, 0, 0}, {0, 0, 0, 0}),
                 track(EFK_SCL, 0, kEnd, {kSize, kSize, kSize, 1}, {kSize, kSize, kSize, 1}),
                 track(EFK_COLOR, 0, kRest, slate, slate), track(EFK_COLOR, kRest, kEnd, slate, gone)});
  if (out.size() <= 25) out.resize(26);
  out[25] = {"f005", file};
}
