// The picture select of the shared scene library, in-process: rows outside
// its table and a question that finds no message window end the choice
// without a photo, leaving the game state as it was.
#include <gtest/gtest.h>
#include <cstring>
#include "scp_src/common/scene.h"
#include "ui/n_message.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class PictureSelect : public ScpObjTest {
 protected:
  void SetUp() override {
    ScpObjTest::SetUp();
    message_test_reset();
    std::memset(GameEnv.ruv_photo_no, 0, sizeof GameEnv.ruv_photo_no);
  }
  void TearDown() override {
    message_test_reset();
    ScpObjTest::TearDown();
  }
  static inline s32 row;
};

TEST_F(PictureSelect, RowsOutsideTheTableAreRefused) {
  for (s32 r : {-1, 5, 32767}) {
    SCOPED_TRACE(r);
    row = r;
    in_task([] { scp_picture_select(row); });
    EXPECT_TRUE(has_dev_line(("picture select: row " + std::to_string(r) + " is not in the table").c_str()));
    for (const auto& l : trace()) EXPECT_NE(l.rfind("picture set", 0), 0u) << l;
  }
  for (s32 p : GameEnv.ruv_photo_no) EXPECT_EQ(p, 0);
}

// The window goes while the first question waits: the answer is -1, and
// the choice ends at once instead of asking again for ever.
TEST_F(PictureSelect, NoMessageWindowEndsTheChoiceWithoutAPhoto) {
  start_task([] { scp_picture_select(4); });
  frames(3);
  ASSERT_FALSE(task_done_);
  message_test_reset();
  ASSERT_TRUE(run_until([] { return task_done_; }));
  EXPECT_TRUE(has_dev_line("picture select: row 4 asked without a message window"));
  for (s32 p : GameEnv.ruv_photo_no) EXPECT_EQ(p, 0);
}
}  // namespace
