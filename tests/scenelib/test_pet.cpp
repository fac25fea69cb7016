// The waiting pet's return in-process on the library's host build: with the
// pet marked as waiting outside, scp_sib_pet_message makes it visible from
// alpha 0 and fades it in over 15 frames; not waiting, or no pet in the
// party's fourth place, leaves everything alone.
#include <gtest/gtest.h>
#include <vector>
#include "scp_src/common/scene.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class Pet : public ScpObjTest {
 protected:
  void TearDown() override {
    sib_petflag = 0;
    sib_petmsg = 1;
    ScpObjTest::TearDown();
  }
  // Player1 and n - 1 followers, all visible at full alpha; the last one
  // made is the furthest place.
  static _OBJECT* party(s32 n) {
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_VISIBLE;
    Player1->color[3] = 1.0f;
    _OBJECT* last = Player1;
    for (s32 i = 1; i < n; ++i) {
      last = obj_create(1 + i);
      last->stat = OBJ_STAT_PARTY;
      last->color[3] = 1.0f;
    }
    return last;
  }
};

TEST_F(Pet, WaitingPetFadesInOverFifteenFrames) {
  _OBJECT* pet = party(4);
  ASSERT_EQ(scp_find_object_party(Player1, 3), pet);
  flag_bit_set(27);
  scp_sib_msgset(0);
  EXPECT_EQ(sib_petmsg, 0);
  ASSERT_EQ(sib_petflag, 1);
  static _OBJECT* seen;
  seen = pet;
  start_task([] { scp_sib_pet_message(); });
  // The alphas the fade passes through, frame by frame.
  std::vector<f32> alphas;
  for (s32 n = 0; n < 40 && !task_done_; ++n) {
    frame();
    alphas.push_back(seen->color[3]);
  }
  ASSERT_TRUE(task_done_);
  EXPECT_NE(pet->stat & OBJ_STAT_VISIBLE, 0u);
  EXPECT_FLOAT_EQ(pet->color[3], 1.0f);
  ASSERT_GE(alphas.size(), 2u);
  EXPECT_NEAR(alphas[0], 1.0f / 15, 1e-5f);  // from 0, a fifteenth a frame
  s32 below = 0;
  for (f32 a : alphas) below += a < 1.0f - 1e-5f;
  EXPECT_EQ(below, 14);
  // The others are untouched.
  EXPECT_FLOAT_EQ(Player1->color[3], 1.0f);
}

TEST_F(Pet, NotWaitingOrNoPetLeavesThePartyAlone) {
  struct Case {
    bool waiting;
    s32 members;  // with the pet at 4
  } cases[] = {{false, 4}, {true, 3}};
  for (const Case& c : cases) {
    obj_all_release();
    _OBJECT* last = party(c.members);
    c.waiting ? flag_bit_set(27) : flag_bit_clr(27);
    scp_sib_msgset(1);
    in_task([] { scp_sib_pet_message(); });
    SCOPED_TRACE(testing::Message() << "waiting " << c.waiting << " members " << c.members);
    EXPECT_EQ(last->stat & OBJ_STAT_VISIBLE, 0u);
    EXPECT_FLOAT_EQ(last->color[3], 1.0f);
  }
}
}  // namespace
