// Damaged message pages typed and drawn in the window: a line longer than
// a line record, a speaker mark at a line's very end (the longest speaker
// name), an insertion of value slot 40, a choice word of 80 bytes. Each
// shows within its records (the sanitizer build reports any read outside).
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_msg.h"
#include "game/p_param.h"
#include "tests/ui/msg_fixture.h"
#include "tools/lib/msg_writer.h"

namespace {
using MsgDamaged = MsgTest;

std::vector<u16> units(const std::u16string& s) { return {s.begin(), s.end()}; }

// The damaged pages as the message table in use.
void damaged_table() {
  std::u16string long_line(40, u'あ');
  std::u16string mark_at_end = std::u16string(22, u'ネ') + u"「";
  std::vector<u16> slot40 = units(u"ゆ");
  slot40.push_back(kMsgInsert);
  slot40.push_back(40);
  for (char16_t c : std::u16string(u"と")) slot40.push_back(c);
  const std::vector<u8> image = msg_table_build_unchecked({
      {490001, 0, 1, units(long_line + u"\n" + long_line), 1},
      {490002, 0, 9, units(mark_at_end + u"\n" + mark_at_end), 2},
      {490003, 0, 1, slot40, 3},
  });
  void* copy = _vq_malloc(image.size());
  std::memcpy(copy, image.data(), image.size());
  ASSERT_EQ(msgDataInit(copy, image.size()), 1);
  message_data = copy;
}
}  // namespace

TEST_F(MsgDamaged, PagesShowWithinTheirRecords) {
  damaged_table();
  for (s32 opt : {0, 9}) {
    GameEnv.opt_msg_spd = s8(opt);
    for (s32 id : {490001, 490002, 490003}) {
      static s32 page;
      page = id;
      script([] {
        scp_message(page);
        scp_message_wait();
      });
      s32 frames = 0;
      while (!done_ && frames++ < 600) {
        frame();
        ASSERT_NE(msg_work, nullptr);
        if (msg_work->line < kTextLines && msg_work->text && msg_work->text->txt[msg_work->line]) {
          EXPECT_LE(msg_work->num, s32(std::char_traits<char16_t>::length(msg_work->text->txt[msg_work->line]->str)))
              << id;
        }
      }
      ASSERT_TRUE(done_) << id;
      const TEXT_SHEET_TAG* t = msg_work->text;
      ASSERT_NE(t, nullptr);
      for (int k = 0; k < kTextLines; ++k)
        if (t->txt[k]) {
          EXPECT_LE(std::char_traits<char16_t>::length(t->txt[k]->str), 23u) << id << " line " << k;
        }
      // The 22-unit speaker names no colony row: no hearts.
      if (id == 490002) {
        EXPECT_EQ(msg_wnd_work->spr_ctrl[1]->inf.alpha_max, 0.0f);
      }
      close_talk();
    }
  }
  // A word of 80 bytes on show in the box, drawn frame after frame.
  static std::string word;
  word.assign(80, 'w');
  script([] {
    scp_message(490003);
    scp_message_select(word.c_str(), "b", nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  ASSERT_TRUE(frames_until([] { return MessageSelecting() == 1; }));
  frames_until([] { return false; }, 20);
  EXPECT_EQ(std::strlen(msg_wnd_work->select_word[0]), 63u);
  frame(0x8);
  ASSERT_TRUE(frames_until([] { return done_; }));
  close_talk();
}
