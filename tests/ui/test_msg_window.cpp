// The message window and its print task, driven frame by frame: typing
// speed, speaker hearts, the advance input, the queue, the choice box and
// the sound rows.
#include <cstring>
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "tests/ui/msg_fixture.h"

namespace {
using MsgWindow = MsgTest;
using Lines = std::vector<std::string>;

constexpr u32 kDecide = 0x8, kCancel = 0x10, kUp = 0x1000, kDown = 0x2000;

// Per frame from the page's load on: characters of line 0 shown, until the
// line is done.
std::vector<s32> line0_progress(MsgWindow& t, s32 id) {
  MessagePrintStartPro(id, 0);
  std::vector<s32> seen;
  for (int f = 0; f < 80; ++f) {
    MsgTest::frame();
    if (msg_work->msg_id_bak != id) continue;
    if (msg_work->line != 0) break;
    seen.push_back(msg_work->num);
  }
  (void)t;
  return seen;
}
}  // namespace

// Option 0: one character every 6 frames; 9: five characters a frame.
// Page 480010's first line has 10 characters and no speaker.
TEST_F(MsgWindow, TypingSpeedFollowsTheOption) {
  struct Case {
    s8 opt;
    std::vector<s32> want;
  };
  std::vector<s32> slow;
  for (int c = 0; c < 10; ++c)
    for (int f = 0; f < 6; ++f) slow.push_back(f == 5 ? c + 1 : c);
  for (const Case& c : {Case{0, slow}, Case{9, {5, 10}}, Case{6, {2, 4, 6, 8, 10}}}) {
    GameEnv.opt_msg_spd = c.opt;
    EXPECT_EQ(line0_progress(*this, 480010), c.want) << int(c.opt);
    close_talk();
  }
}

// A speaker prefix names a colony row: its friendship point fills the
// hearts. A mark at position 0 or 1 (or none) shows no hearts and typing
// starts at the mark; a friend id outside 1..64 shows none either.
TEST_F(MsgWindow, SpeakerHeartsFollowTheFriendshipPoint) {
  COLONY_PARAM_SHEET_TAG* nel = find_name_COLONY_PARAM_SHEET_uni(u"ネル");
  ASSERT_NE(nel, nullptr);
  struct Case {
    s32 page;
    s32 friend_id;
    s32 start;   // num after the first frame at opt 0
    s32 point;   // -2: no hearts
  };
  GameEnv.friend_level[7 - 1] = 4;  // point 3
  GameEnv.opt_msg_spd = 0;
  for (const Case& c : {Case{480001, 7, 3, 3}, Case{480011, 7, 1, -2}, Case{480010, 7, 0, -2},
                        Case{480001, 65, 3, -2}, Case{480001, 0, 3, -2}}) {
    nel->id = u16(c.friend_id);
    MessagePrintStartPro(c.page, 0);
    // The page is in once its opening sound has played.
    ASSERT_TRUE(frames_until([&] { return msg_work->msg_id_bak == c.page && (msg_wnd_work->flg & MSG_WND_TEXT); }));
    EXPECT_EQ(msg_work->num, c.start) << c.page;
    for (int k = 0; k < 8; ++k) {
      const _EASY_SPR* h = msg_wnd_work->spr_ctrl[1 + k];
      EXPECT_EQ(h->inf.alpha_max, c.point == -2 ? 0.0f : 255.0f) << c.page << " id " << c.friend_id << " heart " << k;
      if (c.point != -2) {
        EXPECT_EQ(h->spr.v, k <= c.point ? 0 : 15) << k;
      }
    }
    close_talk();
  }
}

// Advance while typing shows the page at once; further presses do nothing
// while its sound sequence runs (page 480002 plays sound 2 as play2); then
// the page waits for the script.
TEST_F(MsgWindow, AdvanceShowsThePageThenWaitsForItsEnd) {
  GameEnv.opt_msg_spd = 0;
  MessagePrintStartPro(480002, 0);
  ASSERT_TRUE(frames_until([] { return msg_work->msg_id_bak == 480002; }));
  EXPECT_EQ(msg_work->line, 0);
  frame(kDecide);
  EXPECT_EQ(msg_work->line, 3);
  EXPECT_EQ(msg_work->num, 0);
  frame();
  ASSERT_TRUE(msg_work->flg & MSG_PAGE_TYPED);
  ASSERT_FALSE(msg_work->flg & MSG_PAGE_DONE) << "sound 2 lasts longer than two frames";
  const s32 id = msg_work->msg_id;
  frame(kDecide);
  frame(0, kDown);
  EXPECT_EQ(msg_work->msg_id, id);
  EXPECT_EQ(msg_work->wait_mode, 0);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(msg_work->wait_mode, 1);
  EXPECT_TRUE(msg_work->flg & MSG_PAGE_DONE);
}

// Two pages queued behind a page: each advance shows the next; the third
// ends waiting for the script. A 33rd queued message is dropped.
TEST_F(MsgWindow, QueuedPagesFollowOnAdvanceAndTheQueueHoldsThirtyTwo) {
  MessagePrintStartPro(480010, 0);
  MessagePrintStartPro(480011, 0);
  MessagePrintStartPro(480012, MSG_CENTRE0);
  EXPECT_EQ(msg_work->msg_stack_num, 2);
  for (s32 next : {480011, 480012}) {
    ASSERT_TRUE(frames_until([] { return (msg_work->flg & MSG_PAGE_DONE) != 0; }));
    frame();
    EXPECT_EQ(msg_wnd_work->spr_ctrl[9]->inf.alpha_max, 255.0f) << "page-end cursor";
    EXPECT_EQ(msg_work->wait_mode, 0);
    frame(kDecide);
    EXPECT_EQ(msg_work->msg_id, next);
  }
  EXPECT_EQ(msg_work->msg_flg, MSG_CENTRE0);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(msg_work->wait_mode, 1);
  EXPECT_EQ(msg_work->msg_id, 480012);

  MessagePrintStartPro(480010, 0);  // restarts: the page was finished
  for (s32 k = 0; k < 33; ++k) MessagePrintStartPro(100 + k, 0);
  EXPECT_EQ(msg_work->msg_stack_num, 32);
  EXPECT_EQ(msg_work->msg_stack[31], 131);
  EXPECT_EQ(trace_from(0, "msg queue 132").size(), 0u);
}

// Four words: the box grows by 60 pixels upwards, its body is (60 + 60) / 2
// high in half-size units, the cursor starts on the last word unless a
// start was set; a cancel answers -1 and sets page bit 0x10; with cancel
// off the cancel button only plays sound 84.
TEST_F(MsgWindow, FourWordBoxLayoutStartAndCancel) {
  struct Case {
    s32 start;      // scp_message_set_start_cursor, -1 none
    bool no_cancel;
    s32 csr0;       // cursor when the box opens
  };
  for (const Case& c : {Case{-1, false, 3}, Case{1, false, 1}, Case{9, true, 3}}) {
    static s32 result;
    static Case cur;
    cur = c;
    result = 99;
    script([] {
      scp_message(480005);
      if (cur.start >= 0) scp_message_set_start_cursor(cur.start);
      if (cur.no_cancel) scp_message_select_cancel_off();
      result = scp_message_select("ａ", "ｂ", "ｃ", "ｄ", nullptr, nullptr, nullptr);
    });
    ASSERT_TRUE(frames_until([] { return MessageSelecting() == 1; }));
    const _MSG_WND_WORK* w = msg_wnd_work;
    EXPECT_EQ(w->sel_max, 4);
    EXPECT_EQ(w->csr, c.csr0);
    EXPECT_EQ(w->spr_ctrl[10]->spr.size[1], 60.0f);
    EXPECT_EQ(w->spr_ctrl[11]->inf.destination[1], -121.0f - 60.0f);
    EXPECT_EQ(w->spr_ctrl[13]->inf.destination[1], -75.0f - 30.0f * c.csr0);
    const size_t from = trace_size();
    frame(kCancel);
    if (c.no_cancel) {
      EXPECT_EQ(trace_from(from, "se play 84"), Lines{"se play 84"});
      frames_until([] { return false; }, 12);
      EXPECT_EQ(MessageSelecting(), 1) << "the box stays open";
      frame(kDecide);
      ASSERT_TRUE(frames_until([] { return done_; }));
      EXPECT_EQ(result, c.csr0);
    } else {
      ASSERT_TRUE(frames_until([] { return done_; }));
      EXPECT_EQ(result, -1);
      EXPECT_TRUE(msg_work->flg & MSG_PAGE_CANCEL);
      EXPECT_FALSE(msg_work->flg & (MSG_PAGE_CHOICE_0 | MSG_PAGE_CHOICE_N));
    }
    EXPECT_EQ(MessageSelecting(), 0);
    close_talk();
  }
}

// The cursor wraps both ways and every move plays sound 80.
TEST_F(MsgWindow, CursorWrapsAndMovesPlayTheCursorSound) {
  static s32 result;
  script([] { scp_message(480005); result = scp_message_select("ａ", "ｂ", "ｃ", nullptr, nullptr, nullptr, nullptr); });
  ASSERT_TRUE(frames_until([] { return MessageSelecting() == 1; }));
  EXPECT_EQ(msg_wnd_work->csr, 2);
  const size_t from = trace_size();
  frame(0, 0, kUp);
  EXPECT_EQ(msg_wnd_work->csr, 0);
  frame(0, 0, kDown);
  EXPECT_EQ(msg_wnd_work->csr, 2);
  frame(0, 0, kDown);
  EXPECT_EQ(msg_wnd_work->csr, 1);
  EXPECT_EQ(trace_from(from, "se play 80").size(), 3u);
  frame(kDecide);
  ASSERT_TRUE(frames_until([] { return done_; }));
  EXPECT_EQ(result, 1);
}

// Steps that add only U+3000 or U+0020 play no typing sound (se_id 1: 81).
TEST_F(MsgWindow, BlankStepsPlayNoTypingSound) {
  GameEnv.opt_msg_spd = 0;
  MessagePrintStartPro(480012, 0);
  std::u16string sounded;
  for (int f = 0; f < 200 && !(msg_work->flg & MSG_PAGE_TYPED); ++f) {
    const size_t from = trace_size();
    const s32 line = msg_work->line, num = msg_work->num;
    frame();
    if (!trace_from(from, "se play 81").empty() && msg_work->line == line && msg_work->num > num)
      sounded += msg_work->text->txt[line]->str[msg_work->num - 1];
  }
  EXPECT_EQ(sounded, u"あいAB");
}

// Sound rows: with a group (load into slot 3, play1 waited for, play2
// while typing, play3 after, play4 at the close with the slot freed after
// it); play2 alone; a row of no sounds.
TEST_F(MsgWindow, SoundRowsWithAndWithoutAGroup) {
  struct Case {
    s32 page;
    Lines want;
  };
  GameEnv.opt_msg_spd = 9;
  for (const Case& c : {Case{480001, {"se load 3 4", "se play 85", "se play 86", "se play 87", "se play 88", "se free 3"}},
                        Case{480002, {"se play 2"}}, Case{480004, {}}}) {
    const size_t from = trace_size();
    static s32 page;
    page = c.page;
    in_task([] {
      scp_message(page);
      scp_message_wait();
    });
    close_talk();
    Lines seen;
    for (const std::string& l : trace_from(from, "se "))
      if (l.rfind("se play 8", 0) != 0 || l.size() != 10 || l[9] > '4' || l[9] < '1') seen.push_back(l);
    EXPECT_EQ(seen, c.want) << c.page;
  }
}

// The window fades out over the close and ends 31 frames later; a message
// in between keeps it.
TEST_F(MsgWindow, ClosingWindowEndsAfterThirtyOneFramesUnlessReopened) {
  const auto close_now = [] {
    script([] {
      scp_message(480010);
      scp_message_wait();
    });
    for (int i = 0; i < 600 && !done_; ++i) frame(kDecide);
    script([] { scp_message_close(); });
    frame(kDecide);
    ASSERT_TRUE(done_);
    EXPECT_EQ(msg_work, nullptr);
    ASSERT_NE(msg_wnd_work, nullptr);
    EXPECT_TRUE(msg_wnd_work->flg & MSG_WND_CLOSING);
  };
  close_now();
  frames_until([] { return false; }, 10);
  MessagePrintStartPro(480011, 0);
  frames_until([] { return false; }, 40);
  ASSERT_NE(msg_wnd_work, nullptr) << "reopened";
  EXPECT_FALSE(msg_wnd_work->flg & MSG_WND_CLOSING);
  close_now();
  int frames = 0;
  while (msg_wnd_work && frames < 100) frame(), ++frames;
  EXPECT_EQ(frames, 31);
}
