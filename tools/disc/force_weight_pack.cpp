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

}  // namespace

void force_weight_entries(std::vector<PackEntry>& out) {
  EffRec ball;
  ball.kind = EFK_MODEL;
  ball.frame_2 = kEnd;
  ball.name = "bonbon/o000/o000_01";  // the bonbons' ball, read at start-up
  const std::array<f32, 4> slate = {0.45f, 0.5f, 0.65f, 1.0f}, gone = {0.45f, 0.5f, 0.65f, 0.0f};
  const std::vector<u8> file =
      eff_build({ball, eff_track(EFK_POS, 0, 0, kFall, {0, -kHigh, 0, 0}, {0, 0, 0, 0}),
                 eff_track(EFK_POS, 0, kFall, kEnd, {0, 0, 0, 0}, {0, 0, 0, 0}),
                 eff_track(EFK_SCL, 0, 0, kEnd, {kSize, kSize, kSize, 1}, {kSize, kSize, kSize, 1}),
                 eff_track(EFK_COLOR, 0, 0, kRest, slate, slate), eff_track(EFK_COLOR, 0, kRest, kEnd, slate, gone)});
  if (out.size() <= 25) out.resize(26);
  out[25] = {"f005", file};
}
