// The message operations as scene scripts call them, in a task of their
// own, with the pad given frame by frame.
#include <cstring>
#include "base/dev_line.h"
#include "engine/vq_msg.h"
#include "game/obj.h"
#include "script/scp_talk.h"
#include "tests/ui/msg_fixture.h"

namespace {
using ScpMsg = MsgTest;
using Lines = std::vector<std::string>;
constexpr u32 kMsgDecide = 0x8, kMsgCancel = 0x10, kMsgUp = 0x1000;
}  // namespace

// scp_message(0) and (-1) on a page waiting for the script wait for the
// advance input and acknowledge it without showing anything.
TEST_F(ScpMsg, MessageBelowOneAcknowledgesTheWaitingPage) {
  for (s32 id : {0, -1}) {
    static s32 arg;
    arg = id;
    in_task([] {
      scp_message(480010);
      scp_message_wait();
    });
    ASSERT_EQ(msg_work->wait_mode, 1);
    script([] { scp_message(arg); });
    frames_until([] { return false; }, 5);
    EXPECT_FALSE(done_) << "waits for the advance input";
    EXPECT_EQ(msg_wnd_work->spr_ctrl[9]->inf.alpha_max, 255.0f) << "page-end cursor";
    frame(kMsgDecide);
    ASSERT_TRUE(frames_until([] { return done_; }));
    EXPECT_EQ(msg_work->wait_mode, 2) << id;
    EXPECT_EQ(msg_work->msg_id, 480010);
    EXPECT_EQ(msg_work->msg_stack_num, 0);
    close_talk();
  }
  EXPECT_EQ(msg_work, nullptr);
  EXPECT_EQ(scp_message_wait(), -1);
}

// scp_message_wait returns once the lines are typed and the sound
// sequence (play1 .. play3 of page 480001's row) has ended.
TEST_F(ScpMsg, WaitReturnsAfterTypingAndTheSoundSequence) {
  static s32 result;
  static s32 flg_at_return;
  result = 99;
  script([] {
    scp_message(480001);
    result = scp_message_wait();
    flg_at_return = msg_work->flg;
  });
  ASSERT_TRUE(frames_until([] { return done_; }));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(flg_at_return & MSG_PAGE_TYPED);
  EXPECT_TRUE(flg_at_return & MSG_PAGE_DONE);
  const int played3 = trace_line("se play 87"), done = trace_line("msg page 480001 done");
  ASSERT_GE(played3, 0);
  EXPECT_GT(done, played3);
}

// Yes/no: decided on the start word (yes) gives 1, cancelled gives 0 with
// page bit 0x10; a list of three words starts on the third unless a start
// cursor was set; deciding the first word gives 0.
TEST_F(ScpMsg, YesNoAndThreeWordChoices) {
  struct Case {
    int kind;    // 0 yes/no, 1 list, 2 list with start cursor 0
    u32 press;   // after the box opened
    s32 want;
    s32 page_bit;
  };
  for (const Case& c : {Case{0, kMsgDecide, 1, MSG_PAGE_CHOICE_N}, Case{0, kMsgCancel, 0, MSG_PAGE_CANCEL},
                        Case{1, kMsgDecide, 2, MSG_PAGE_CHOICE_N}, Case{2, kMsgDecide, 0, MSG_PAGE_CHOICE_0}}) {
    static s32 result, kind;
    kind = c.kind;
    result = 99;
    script([] {
      scp_message(kind == 0 ? 480004 : 480005);
      if (kind == 2) scp_message_set_start_cursor(0);
      result = kind == 0 ? scp_message_YN() : scp_message_select("ａ", "ｂ", "ｃ", nullptr, nullptr, nullptr, nullptr);
    });
    ASSERT_TRUE(frames_until([] { return MessageSelecting() == 1; }));
    EXPECT_EQ(msg_wnd_work->sel_max, c.kind == 0 ? 2 : 3);
    EXPECT_STREQ(msg_wnd_work->select_word[1], c.kind == 0 ? "はい" : "ｂ");
    frame(c.press);
    ASSERT_TRUE(frames_until([] { return done_; }));
    EXPECT_EQ(result, c.want) << c.kind;
    EXPECT_EQ(msg_work->flg & (MSG_PAGE_CHOICE_0 | MSG_PAGE_CHOICE_N | MSG_PAGE_CANCEL), c.page_bit) << c.kind;
    close_talk();
  }
}

// Without a message the choices answer at once.
TEST_F(ScpMsg, ChoicesWithoutAMessage) {
  static s32 yn, sel;
  in_task([] {
    yn = scp_message_YN();
    sel = scp_message_select("ａ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(yn, -1);
  EXPECT_EQ(sel, MSG_SEL_NO_MESSAGE);
}

// Words longer than 63 bytes are cut, never inside a double-byte
// character: 80 bytes of "あ" keep 31 characters (62 bytes).
TEST_F(ScpMsg, LongChoiceWordsAreCutOnACharacterBoundary) {
  static std::string wide, narrow;
  wide.clear(), narrow.assign(80, 'x');
  for (int k = 0; k < 40; ++k) wide += "あ";
  static s32 result;
  script([] {
    scp_message(480005);
    result = scp_message_select(wide.c_str(), narrow.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  ASSERT_TRUE(frames_until([] { return MessageSelecting() == 1; }));
  EXPECT_EQ(std::strlen(msg_wnd_work->select_word[0]), 62u);
  EXPECT_EQ(std::strlen(msg_wnd_work->select_word[1]), 63u);
  EXPECT_EQ(msg_wnd_work->length, 63 * 26 / 2 + 53);
  frame(kMsgDecide);
  ASSERT_TRUE(frames_until([] { return done_; }));
  EXPECT_EQ(result, 1);
}

// Value slots: full-width digits (a negative number led by U+FF0D),
// Shift-JIS texts whose trail bytes are 0x5C, both cut at 15 characters;
// a slot outside 0..34 is left alone.
TEST_F(ScpMsg, ValueSlots) {
  struct Case {
    s32 slot;
    s32 value;
    const char* text;
    std::u16string want;
  };
  for (const Case& c : {Case{2, 0, nullptr, u"０"}, Case{34, 12345, nullptr, u"１２３４５"},
                        Case{0, -7, nullptr, u"－７"}, Case{12, 0, "ソ表示", u"ソ表示"},
                        Case{13, 0, "0123456789abcdefghij", u"0123456789abcde"}}) {
    if (c.text) scp_message_val_str_set(c.slot, c.text);
    else scp_message_val_int_set(c.slot, c.value);
    EXPECT_EQ(std::u16string(gNum[c.slot]), c.want) << c.slot;
  }
  std::u16string before(gNum[34]);
  scp_message_val_int_set(40, 5);
  scp_message_val_int_set(-1, 5);
  scp_message_val_str_set(35, "x");
  EXPECT_EQ(std::u16string(gNum[34]), before);
  EXPECT_TRUE(trace_from(0, "msg slot 40").empty());  // written: under the sanitizer, a report
}

// scp_message2 shows a run of messages; a reversed run shows nothing.
TEST_F(ScpMsg, MessageSeriesShowsEachNumber) {
  in_task([] { scp_message2(5, 3); });
  EXPECT_EQ(msg_work, nullptr);
  in_task([] { scp_message2(5, 5); });
  ASSERT_NE(msg_work, nullptr);
  EXPECT_EQ(msg_work->msg_id, 5);
  EXPECT_EQ(count_trace("msg start 5 flg 0"), 1);
}

// A talk motion with no object shows the message without motion; a type
// outside 0..4, or opt with a type other than 2, shows nothing.
TEST_F(ScpMsg, TalkMotionWithoutObjectOrWithAnUnknownType) {
  static s32 r1, r2, r3;
  in_task([] {
    r1 = scp_message_motion(480010, 200, 0, nullptr, 7, 0);
    r2 = scp_message_motion(480010, 200, 0, nullptr, 3, 1);
  });
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(r2, 1);
  EXPECT_EQ(msg_work, nullptr);
  in_task([] { r3 = scp_message_motion(480010, 200, 0, nullptr, 2, 0); });
  EXPECT_EQ(r3, 0);
  ASSERT_NE(msg_work, nullptr);
  EXPECT_EQ(msg_work->msg_id, 480010);
  EXPECT_EQ(msg_work->wait_mode, 1);
}
