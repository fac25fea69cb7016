// Pictures of the effect player: a model moved and tinted by its tracks,
// translucent models (outlined and with direct alpha), and a world element
// beside one at the effect position.
#include "tests/effect/effect_play_fixture.h"

using namespace playtest;

namespace {
class PlayPicture : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (IsSkipped()) return;
    model_file("fx/box", box_model());
  }
};

// A white box travelling from x -60 to 60 over frames 0..10 while its
// colour track tints it blue: at frames 0, 5 and 10.
class TrackPicture : public PlayPicture, public testing::WithParamInterface<std::tuple<s32, u64>> {};
TEST_P(TrackPicture, AtFrame) {
  const auto [at, hash] = GetParam();
  model_file("fx/white", box_model(-2, {"Frame_root"}, 1, 1, 1));
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/white"),
                               track(EFK_POS, 0, 0, 10, {-60, 0, 0, 0}, {60, 0, 0, 0}),
                               track(EFK_COLOR, 0, 0, 10, {1, 1, 1, 1}, {0.2f, 0.4f, 1, 1})},
                              &back);
  ASSERT_NE(w, nullptr);
  for (s32 f = 0; f <= at; ++f) step();
  EXPECT_EQ(w->frame, at + 1);
  expect_picture(shoot(), ("effect_track_frame" + std::to_string(at)).c_str(), hash);
}
INSTANTIATE_TEST_SUITE_P(Frames, TrackPicture,
                         testing::Values(std::tuple{0, 0xdace4484ea3ed423ull}, std::tuple{5, 0x658a8da240f88f83ull},
                                         std::tuple{10, 0x113c1c32cfcf3a83ull}));

// Left: half alpha, outlined (the outline pass in the outline colour);
// right: half alpha drawn directly (constant alpha, no outline).
TEST_F(PlayPicture, TranslucentOutlinedAndDirectAlpha) {
  s32 back[2] = {};
  const f32 left[4] = {-40, -50, 0, 1}, right[4] = {40, -50, 0, 1};
  EffRec outline;
  outline.kind = EFK_OUTLINE;
  _EFFECT_PLAY_WORK* a = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), outline}, &back[0], left);
  _EFFECT_PLAY_WORK* b = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), outline}, &back[1], right);
  ASSERT_TRUE(a && b);
  a->col[3] = 0.5f;
  b->col[3] = 0.5f;
  b->flag |= EFF_DIRECT_ALPHA;
  step();
  EXPECT_EQ(a->model_arg[0].flag & EFA_OUTLINE, EFA_OUTLINE);
  expect_picture(shoot(), "effect_translucent", 0x76d8fbd57628b107ull);
}

// An effect at x 80 with two boxes: the world one at the origin, the other
// at the effect's position.
TEST_F(PlayPicture, AWorldElementAtTheOrigin) {
  model_file("fx/blue", box_model(-2, {"Frame_root"}, 0.2f, 0.4f, 0.9f));
  EffRec world;
  world.kind = EFK_WORLD;
  world.id = 1;
  s32 back = 0;
  const f32 at[4] = {80, -50, 0, 1};
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/box"), element(EFK_MODEL, 1, 0, 20, "fx/blue"),
                               world},
                              &back, at);
  ASSERT_NE(w, nullptr);
  step();
  EXPECT_EQ(w->pos[0], 80.0f) << "the work's position back after the step";
  expect_picture(shoot(), "effect_world", 0xa115d13a8bf6646bull);
}
}  // namespace
