// The developer chapter jump answered through the message window: pages
// stepped with "next page", a chapter taken by moving the arrow, the choice
// cancelled; on the real start-up and the disc's item sheet.
#include <cstring>
#include <vector>
#include "script/scp_chapter.h"
#include "script/scp_state.h"
#include "tests/ui/msg_fixture.h"

namespace {
class ChapterMenu : public MsgTest {
 protected:
  static bool choice_open() { return msg_wnd_work && (msg_wnd_work->flg & MSG_WND_CHOICE_OPEN); }
  // Runs the chapter jump: "next page" taken `pages` times, then the word
  // `index` of that page (of `words`) taken, or the choice cancelled for
  // index -1. The arrow starts on the last word, "next page".
  void pick(int pages, int words, int index) {
    script([] { setting_scp_flag(); });
    for (int p = 0; p < pages; ++p) {
      ASSERT_TRUE(frames_until(choice_open));
      frame(0x8);
      ASSERT_TRUE(frames_until([] { return !choice_open(); }));
    }
    ASSERT_TRUE(frames_until(choice_open));
    if (index < 0) {
      frame(0x10);
    } else {
      for (int k = 0; k <= index; ++k) frame(0, 0, 0x1100);  // round from the last word
      ASSERT_EQ(msg_wnd_work->csr, index);
      frame(0x8);
    }
    ASSERT_TRUE(frames_until([] { return done_; }));
    ASSERT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
  }
};
}  // namespace

// A cancel, even after paging on, leaves the game state as it was, byte for
// byte but the frames played; the page shown last is where the next call starts.
TEST_F(ChapterMenu, CancelLeavesTheGameStateAsItWas) {
  scp_page_last = 0;
  flag_bit_set(107);
  GameEnv.headline.playtime = 0;
  std::vector<u8> before(sizeof GameEnv);
  std::memcpy(before.data(), &GameEnv, sizeof GameEnv);
  pick(2, 5, -1);
  EXPECT_GT(GameEnv.headline.playtime, 0) << "frames were played";
  GameEnv.headline.playtime = 0;  // the one word the frames themselves count
  EXPECT_EQ(std::memcmp(before.data(), &GameEnv, sizeof GameEnv), 0);
  EXPECT_EQ(scp_page_last, 2);
}

// Chapters taken through the pages: 8 (page 1) sets the row of 9 and
// reports 9; 31 (page 6) sets 32's milestone and reports 32; 28 chosen
// again clears the story and builds it anew, its starter items exactly 1.
TEST_F(ChapterMenu, ChaptersTakenThroughThePages) {
  scp_page_last = 0;
  pick(1, 4, 1);
  EXPECT_EQ(get_chapter(), 9);
  EXPECT_TRUE(flag_bit(191));
  EXPECT_EQ(scp_page_last, 1);
  scp_page_last = 0;
  pick(6, 6, 2);
  EXPECT_EQ(get_chapter(), 32);
  EXPECT_TRUE(flag_bit(675));
  scp_page_last = 0;
  flag_bit_set(2000);
  pick(5, 6, 0);
  EXPECT_EQ(get_chapter(), 28);
  EXPECT_FALSE(flag_bit(2000)) << "the clean start of a jump back";
  EXPECT_FALSE(flag_bit(675));
  for (const char* name : {"ＲＵＶ", "壁紙１　ブルー", "ミュージアムパス", "金のストラップ", "精霊の詩　白紙"})
    EXPECT_EQ(scp_item_check(name), 1) << name;
  EXPECT_EQ(GameEnv.item[80], 1) << "ＲＵＶ has its own row on the disc";
  EXPECT_EQ(GameEnv.item[0], 0);
}
