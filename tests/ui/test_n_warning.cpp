// The system warning overlay on the real start-up, and the text measuring
// it shares with the message window.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_pkt.h"
#include "game/p_param.h"
#include "tests/support/startup_fixture.h"
#include "ui/n_message.h"
#include "ui/n_warning.h"

namespace {
struct Seen {
  s32 mode;
  std::u16string first_line;
  s64 veil_lists;  // display lists on the system-error list this frame
};
std::vector<Seen> g_seen;

// Runs after the warning cell in the warning layer: what it left this frame.
void probe(void*, _PRG_CELL*) {
  const WARNING_WORK* w = warning_work();
  std::u16string line = w->text && w->text->txt[0] ? std::u16string(w->text->txt[0]->str) : u"";
  g_seen.push_back({w->mode, line, SysErrFontPrim->cur - SysErrFontPrim->top});
}

using Warning = gh_test::StartUp;
}  // namespace

TEST_F(Warning, DiscNoticeComesFirstThenTheRemoteOneWithoutAGap) {
  ASSERT_NE(warning_work(), nullptr);
  EXPECT_EQ(warning_work()->y, -139);
  EntryPrgList(&gSystemGrp[PRG_WARNING], probe, sizeof(_PRG_ENTRY));
  SetWarning(0x9);
  for (int f = 0; f < 3; ++f) game_frame();
  ClrWarning(7);  // the drive is ready again; the remote is still away
  for (int f = 0; f < 3; ++f) game_frame();
  ClrWarning(8);
  game_frame();
  ASSERT_EQ(g_seen.size(), 6u);  // the layer runs only while a bit is up
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(g_seen[f].mode, f < 3 ? 999300 : 999998) << f;
    EXPECT_EQ(g_seen[f].first_line, f < 3 ? u"ディスクを読めませんでした。" : u"！vuredi星からのお知らせ！") << f;
    EXPECT_GE(g_seen[f].veil_lists, 1) << "no veil in frame " << f;
    EXPECT_EQ(g_seen[f].veil_lists, g_seen[0].veil_lists) << f;
  }
  const TEXT_SHEET_TAG* t = warning_work()->text;
  EXPECT_EQ(std::u16string(t->txt[1]->str), u"");
  EXPECT_EQ(std::u16string(t->txt[2]->str), u"電池残量が　減ってきました");
}

TEST(WarningMessage, DiscStatesComeBeforeTheRemote) {
  EXPECT_EQ(warning_message(0), 0);
  EXPECT_EQ(warning_message(0x8), 999998);
  EXPECT_EQ(warning_message(0x9), 999300);
  EXPECT_EQ(warning_message(0xB), 999302);
  EXPECT_EQ(warning_message(0x4), 999302);
}

TEST(MessageText, WidthsAfterTheLeadingBlanks) {
  const char16_t* wide = u"　 あいa";
  const void* cut = str_top_space_cut(wide, 1);
  EXPECT_EQ(cut, wide + 2);
  EXPECT_EQ(str_length(cut, 26, 1), 26 + 26 + 14);
  const char* sjis = "\x81\x40 ab";
  EXPECT_EQ(str_top_space_cut(sjis, 0), sjis + 3);
  EXPECT_EQ(str_length(sjis + 3, 26, 0), 26);
  EXPECT_EQ(str_length("abc", 25, 0), 37);  // 37.5 truncated
}
