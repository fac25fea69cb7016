// The one-word box over the real message window: an empty box shows its
// message, a stored word the box's heading and then the word, and the start
// returns only when the player has closed the window.
#include <string>
#include <vector>
#include "script/scp_state.h"
#include "tests/ui/msg_fixture.h"

namespace {
using MsgSingleWord = MsgTest;
}  // namespace

TEST_F(MsgSingleWord, StartShowsTheWordOrTheEmptyBoxMessageAndWaits) {
  struct Case {
    s32 stored;  // words in the box (word 2 of the disc's sheet)
    std::vector<std::string> shown;
  };
  for (const Case& c : {Case{0, {"msg start 810006"}}, Case{1, {"msg start 810008", "msg start 300002"}}}) {
    GameEnv.single_word_c = c.stored;
    GameEnv.single_word[0] = c.stored ? 2 : 0;
    const size_t from = trace_size();
    script([] { scp_single_word_start(); });
    // Without the decide button the window waits, and the start with it.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_FALSE(done_) << c.stored;
    // The decide button closes the window; then the start returns.
    for (int i = 0; i < 600 && !done_; ++i) frame(0x8);
    ASSERT_TRUE(done_) << c.stored;
    std::vector<std::string> shown;
    for (const std::string& l : trace_from(from, "msg start ")) shown.push_back(l.substr(0, l.find(" flg")));
    EXPECT_EQ(shown, c.shown) << c.stored;
    EXPECT_EQ(trace_from(from, "msg close").size(), 1u) << c.stored;
    ASSERT_TRUE(frames_until([] { return msg_wnd_work == nullptr; }));
  }
}
