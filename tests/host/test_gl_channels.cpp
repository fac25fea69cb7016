// Which colour channels reach a pixel: the vertex stage lights only those.
#include <gtest/gtest.h>
#include "host/gl_state.h"

namespace {
// Fills a fresh glr::State from each table row and compares the channel mask that
// glr::channels_read derives from it with the expected one.
struct Case {
  const char* name;
  // Both tev entries are copied into the state whatever this says, so a row with 1 here can show
  // that the second is ignored.
  u32 stages;
  glr::TevStage tev[2];
  u16 texgen_src;  // of texture coordinate 0
  // Bit mask: 1 for colour channel 0, 2 for channel 1; texgen source 19 with a stage reading
  // channel 1 gives 1 | 2 = 3.
  u32 want;
};

// Inputs not set here keep TevStage's defaults.
glr::TevStage stage(u8 chan, u8 c_arg, u8 a_arg) {
  glr::TevStage t;
  t.chan = chan;
  t.cin[2] = c_arg;
  t.ain[3] = a_arg;
  return t;
}

TEST(GlChannels, OnlyChannelsAStageOrTexgenReadsAreLit) {
  const glr::TevStage plain;  // texture colour only
  const Case cases[] = {
      {"the texture alone", 1, {stage(4, 15, 7), plain}, 4, 0},
      {"colour 0 as rgb", 1, {stage(4, 10, 7), plain}, 4, 1},
      {"colour 0 as alpha into colour", 1, {stage(0, 11, 7), plain}, 4, 1},
      {"alpha 1 into alpha", 1, {stage(3, 15, 5), plain}, 4, 2},
      {"colour 1 ordered but unread", 1, {stage(5, 8, 4), plain}, 4, 0},
      {"a second stage past the count", 1, {plain, stage(5, 10, 7)}, 4, 0},
      {"a second stage in use", 2, {plain, stage(5, 10, 7)}, 4, 2},
      {"zero colour read", 1, {stage(6, 10, 5), plain}, 4, 0},
      {"texgen from colour 1", 1, {plain, plain}, 20, 2},
      {"texgen from colour 0, stage colour 1", 1, {stage(1, 10, 7), plain}, 19, 3},
  };
  for (const Case& c : cases) {
    glr::State s;
    s.num_stages = c.stages;
    s.tev[0] = c.tev[0];
    s.tev[1] = c.tev[1];
    s.texgen[0].src = c.texgen_src;
    EXPECT_EQ(glr::channels_read(s), c.want) << c.name;
  }
}
}  // namespace
