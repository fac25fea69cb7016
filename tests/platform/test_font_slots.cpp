// Font slots made from disc files: loading, refusal, and deleting with the
// sharing rule.
#include "tests/platform/fs_fixture.h"
#include "engine/vq_font.h"
#include "game/game_env.h"
#include "platform/jx_font.h"
#include "tools/lib/font_writer.h"

// A font linked into the program as constant data, so it has no heap block to free.
extern const u8 system_font_26[];

namespace {
// Puts one small 16-pixel font on the disc and keeps its bytes in font for comparison. The base
// set-up comes first, since it makes the disc folder and the heaps.
class FontSlots : public FsTest {
 protected:
  void SetUp() override {
    FsTest::SetUp();
    FontDesc desc;
    desc.pixel_size = 16;
    desc.chars = {u'A', u'あ'};
    font = font_build(desc);
    put("font/a.brfnt", font);
    // tFONT_ctl is global: slots filled by an earlier test would otherwise point into heaps that
    // have since been reset.
    tFONT_Init();
  }
  std::vector<u8> font;
};
}  // namespace

TEST_F(FontSlots, CreateLoadsTheFileIntoTheSlot) {
  EXPECT_TRUE(tFONT_Create(1, "font/a.brfnt"));
  const tFONT_CTL& c = tFONT_ctl[1];
  // own is the slot's own number when filled and -1 when empty; dup is -1 unless the slot uses
  // another slot's data, and then it is that slot's number.
  EXPECT_EQ(c.own, 1);
  EXPECT_EQ(c.dup, -1);
  ASSERT_NE(c.buf, nullptr);
  EXPECT_TRUE(same(c.buf, font));
  EXPECT_EQ(tFONT_GetWidth(1), 16);
  EXPECT_EQ(tFONT_GetWidth(0), 0);
  EXPECT_EQ(tFONT_GetHeight(0), 0);
}

TEST_F(FontSlots, MissingOrDamagedFileStops) {
  // The load ends the process, so it runs in a child whose exit code and message are checked. The
  // line number in the message is left open.
  EXPECT_EXIT(tFONT_Create(0, "font/none.brfnt"), ::testing::ExitedWithCode(70), "jx_font:[0-9]+: Font Load failed.");
  // One missing byte is enough: the file is found and read, but the font is refused, with a
  // different message.
  font.resize(font.size() - 1);
  put("font/cut.brfnt", font);
  EXPECT_EXIT(tFONT_Create(0, "font/cut.brfnt"), ::testing::ExitedWithCode(70),
              "jx_font:[0-9]+: NW4R:Failed assertion bSuccess");
}

TEST_F(FontSlots, DeleteFreesTheOwnersBlockOnceAndEmptiesItsSharers) {
  ASSERT_TRUE(tFONT_Create(0, "font/a.brfnt"));
  // Slot 1 shares slot 0's data.
  tFONT_CTL& share = tFONT_ctl[1];
  ASSERT_TRUE(share.res.SetResource(tFONT_ctl[0].buf, font.size()));
  share.buf = tFONT_ctl[0].buf;
  share.own = 1;
  share.dup = 0;
  // The heap's header lies directly before the data, and its info is null once the block is free.
  // The address is taken now because deleting clears buf.
  auto* block = reinterpret_cast<_HeapList*>(static_cast<u8*>(tFONT_ctl[0].buf) - sizeof(_HeapList));
  ASSERT_NE(block->info.get(), nullptr);
  tFONT_Delete(0);
  // Slot 1 is emptied too, though just slot 0 was deleted; otherwise it would keep pointing at
  // freed memory.
  for (s32 i : {0, 1}) {
    EXPECT_EQ(tFONT_ctl[i].own, -1);
    EXPECT_EQ(tFONT_ctl[i].dup, -1);
    EXPECT_EQ(tFONT_ctl[i].buf, nullptr);
    EXPECT_FALSE(tFONT_ctl[i].res.IsValid());
  }
  EXPECT_EQ(block->info.get(), nullptr);  // freed
  tFONT_Delete(0);  // an empty slot is left alone
  EXPECT_TRUE(tFONT_Create(0, "font/a.brfnt"));
}

TEST_F(FontSlots, InitEmptiesSlotsThatStillHoldAFont) {
  ASSERT_TRUE(tFONT_Create(1, "font/a.brfnt"));
  ASSERT_TRUE(tFONT_CreateWait(3, system_font_26));
  tFONT_Init();  // a second start-up, the fonts never deleted
  for (s32 i : {1, 3}) {
    EXPECT_EQ(tFONT_ctl[i].own, -1);
    EXPECT_FALSE(tFONT_ctl[i].res.IsValid());
  }
  EXPECT_TRUE(tFONT_Create(1, "font/a.brfnt"));
  EXPECT_TRUE(tFONT_CreateWait(3, system_font_26));
  EXPECT_EQ(tFONT_GetWidth(3), 26);
}

TEST_F(FontSlots, DeletingTheBuiltInFontFreesNothing) {
  ASSERT_TRUE(tFONT_CreateWait(3, system_font_26));
  EXPECT_EQ(tFONT_GetWidth(3), 26);
  tFONT_Delete(3);
  EXPECT_EQ(tFONT_ctl[3].own, -1);
  // The first byte of the font's signature is still readable, and the same data can fill the slot
  // again.
  EXPECT_EQ(system_font_26[0], 'G');  // still there, not handed to the heap
  EXPECT_TRUE(tFONT_CreateWait(3, system_font_26));
}

TEST_F(FontSlots, StartUpFillsTheFourSlotsAndSelectsTheFirst) {
  FontDesc desc;
  desc.chars = {u'A'};
  // The files must be on the disc before InitFont runs, since a font that cannot be loaded ends
  // the process.
  for (u32 px : {26u, 16u}) {
    desc.pixel_size = px;
    const std::vector<u8> f = font_build(desc);
    if (px == 26) put("font/TTL4JTCS4_U16_26.brfnt", f);
    if (px == 16) put("font/TTL4JTCS4_U16_16.brfnt", f), put("font/MSGothic_u16_16_2.brfnt", f);
  }
  // Cleared so that bit 0, checked below, can only come from this start-up.
  GameInitFlag = 0;
  // This step fills slot 3 from the built-in font and leaves slot 0 empty; the slots loaded from
  // disc follow in InitFont.
  font_init();
  EXPECT_EQ(tFONT_ctl[3].own, 3);
  EXPECT_EQ(tFONT_ctl[0].own, -1);
  EXPECT_EQ(font_type_get(), 0);
  InitFont(0);
  for (s32 i = 0; i < 4; ++i) EXPECT_EQ(tFONT_ctl[i].own, i);
  EXPECT_EQ(GameInitFlag & 1, 1);
  EXPECT_EQ(font_type_get(), 0);
  EXPECT_EQ(gFontWork.font_w, 26);
  EXPECT_EQ(tFONT_GetWidth(1), 16);
  EXPECT_EQ(font_opt.font_shadow, 32);
}
