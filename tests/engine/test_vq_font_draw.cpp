// Text drawn through the packets and the renderer, compared by exact hash
// on the pinned renderer. The font files' own hashes are checked first, so
// that a changed font (FreeType or the font package) is told apart from a
// changed drawing: picture hashes are only held against the pinned fonts.
#include "tests/support/fnv.h"
#include <set>
#include "tests/engine/draw2d_fixture.h"
#include "engine/vq_dbg.h"
#include "engine/vq_font.h"
#include "engine/vq_msg.h"
#include "engine/vq_prim.h"
#include "game/game_env.h"
#include "game/u_pad.h"
#include "platform/jx_font.h"
#include "sdk/gx_stream.h"
#include "tools/lib/disc_writer.h"
#include "ui/n_warning.h"

extern const u8 system_font_26[];
extern const u32 system_font_26_size;

using namespace gfxtest;

namespace {
u64 bytes_hash(const u8* p, size_t n) {
  return gh_test::fnv1a(p, n);
}

class FontDraw : public Draw2D {
 protected:
  void SetUp() override {
    Draw2D::SetUp();
    if (IsSkipped()) return;
    std::memset(&GameEnv, 0, sizeof GameEnv);
    font_init();
    fonts_pinned = check_font("built-in", system_font_26, system_font_26_size, kBuiltinHash);
    load(0, "font/TTL4JTCS4_U16_26.brfnt", kDisc26Hash);
    load(1, "font/TTL4JTCS4_U16_16.brfnt", kDisc16Hash);
    load(2, "font/MSGothic_u16_16_2.brfnt", kDisc16Hash);
    font_select(0);
    // A frame starts: the font lists take their screen set-up.
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    prim_draw_square(0, 0, 640, 480, 0, 0x305070FF);  // a ground the shadow shows on
  }
  bool check_font(const char* what, const u8* p, size_t n, u64 want) {
    const u64 got = bytes_hash(p, n);
    EXPECT_EQ(got, want) << what << " font changed (FreeType or the font package differ from the pinned ones)";
    return got == want;
  }
  void load(s32 slot, const char* name, u64 want) {
    const std::vector<u8> f = read_whole_file(std::filesystem::path(GH_DISC_DIR) / name);
    fonts_pinned &= check_font(name, f.data(), f.size(), want);
    void* p = _vq_malloc(u32(f.size()));
    std::memcpy(p, f.data(), f.size());
    ASSERT_TRUE(tFONT_CreateWait(slot, p));
  }
  // Holds the picture to its hash when the fonts are the pinned ones.
  void expect_text_picture(const GLPicture& p, const char* name, u64 want) {
    if (fonts_pinned) expect_picture(p, name, want);
  }
  static u32 grey_levels(const GLPicture& p, u32 x0, u32 y0, u32 x1, u32 y1) {
    std::set<u32> levels;
    for (u32 y = y0; y < y1; ++y)
      for (u32 x = x0; x < x1; ++x) levels.insert(pixel(p, x, y));
    return u32(levels.size());
  }
  // FreeType 2.12.1, fonts-ipafont-gothic 00303.
  static constexpr u64 kBuiltinHash = 0xe82dd20e04c8a465ull, kDisc26Hash = 0x1cd74b358496fdc5ull,
                       kDisc16Hash = 0x022af3f29c9452c4ull;
  bool fonts_pinned = false;
};
}  // namespace

TEST_F(FontDraw, KanaAndKanjiWithTheirShadow) {
  const s32 w = font_puts_sjis(40, 100, 0, 0xFFFFFFFF, "ひらがな・カタカナ・漢字の表示");
  EXPECT_EQ(w, 15 * 26);
  font_puts(40, 160, 0, 0xFFE080FF, u"UTF-16: メッセージ\n２行目");
  const GLPicture& p = end_frame();
  EXPECT_EQ(pixel(p, 20, 20), 0x305070FFu);
  // The shadow: pixels darker than the ground below and right of the text.
  u32 dark = 0;
  for (u32 y = 100; y < 135; ++y)
    for (u32 x = 40; x < 440; ++x) dark += (pixel(p, x, y) >> 24) < 0x30;
  EXPECT_GT(dark, 100u);
  expect_text_picture(p, "font_kana_kanji", 0x1f97b5291e74a1f4ull);
}

TEST_F(FontDraw, DebugLineInSlotTwo) {
  dbg_font_puts(16, 16, 0xFFFF00FF, "DEBUG 0123 デバッグ表示");
  EXPECT_EQ(font_type_get(), 0);
  const GLPicture& p = end_frame();
  expect_text_picture(p, "font_debug", 0x25a3e2baf33f1712ull);
}

// The debug font's underscore is a stroke under half a pixel thick: it still
// draws a row (labels like " snd_test", paths like "c001_idle.mdl").
TEST_F(FontDraw, DebugUnderscoresShow) {
  dbg_font_puts(16, 16, 0xFFFFFFFF, "___");
  const GLPicture& p = end_frame();
  u32 lit = 0;
  for (u32 y = 16; y < 48; ++y)
    for (u32 x = 16; x < 80; ++x) lit += (pixel(p, x, y) >> 24) > 0x90;
  EXPECT_GE(lit, 16u);
}

TEST_F(FontDraw, TwelveByTwelveCharacters) {
  font_puts_sjis_wh(40, 200, 0, 12, 12, 0xFFFFFFFF, "12x12: 小さな文字 small");
  font_puts_sjis(40, 240, 0, 0xFFFFFFFF, "26: 普通の文字");
  const GLPicture& p = end_frame();
  expect_text_picture(p, "font_12x12", 0x3bf864f4e7adacbbull);
}

TEST_F(FontDraw, LinearFilteringOnAndOff) {
  FONT_OPT o{0, 0, 0, 0, 0};
  font_opt_set(&o);
  prim_draw_square(0, 0, 640, 480, 0, 0x000000FF);
  font_puts_sjis_wh(20, 100, 0, 104, 104, 0xFFFFFFFF, "字A");
  tFONT_SetLinearFilter(0);
  font_puts_sjis_wh(320, 100, 0, 104, 104, 0xFFFFFFFF, "字A");
  tFONT_SetLinearFilter(1);
  const GLPicture& p = end_frame();
  // Nearest sampling keeps the 16 levels of the sheet; linear blends them.
  EXPECT_LE(grey_levels(p, 320, 100, 620, 220), 16u);
  EXPECT_GT(grey_levels(p, 20, 100, 300, 220), 16u);
  expect_text_picture(p, "font_filter", 0x6bfd61392e2a2371ull);
}

// A debug menu of 30 items driven down to row 19: 20 rows shown (items 0 to
// 19), the position "20/30" above them, row 19 in yellow with the marker.
TEST_F(FontDraw, ThirtyItemMenuAtRowNineteen) {
  static char labels[30][16];
  static _DBG_ITEM items[30];
  for (int i = 0; i < 30; ++i) {
    std::snprintf(labels[i], sizeof labels[i], "item %02d", i);
    items[i] = {};
    items[i].str = labels[i];
  }
  static u8 bits[1] = {0x1};
  items[3] = {DBG_ITEM_NBIT, labels[3], bits, {}, 0, 0};
  _DBG_SELECT* tp = dbg_select_create(120, 40, items, 30, nullptr, 5);
  auto control = [](u32 trg) {
    CnData[0].trg = CnData[0].cnt = trg;
    CnData[0].rpt = trg;
    ExecPrgList(&gSystemGrp[3]);
  };
  control(0);  // the menu's first frame
  for (int i = 0; i < 19; ++i) control(DBG_PAD_DOWN);
  control(0);
  ASSERT_EQ(tp->cursor.y, 19);
  EXPECT_EQ(tp->hofs, 0);
  ExecPrgList(&gSystemGrp[18]);
  const GLPicture& p = end_frame();
  // The backdrop: the ground at half brightness beside the labels.
  const u32 b = pixel(p, 117, 100);
  EXPECT_NEAR(double(b >> 24), 0x18, 1.0);
  EXPECT_NEAR(double((b >> 8) & 255), 0x38, 1.0);
  EXPECT_EQ(pixel(p, 20, 100), 0x305070FFu);
  // Yellow in row 19 only, white in the rows above.
  auto yellow = [&](u32 y0) {
    u32 n = 0;
    for (u32 y = y0; y < y0 + 18; ++y)
      for (u32 x = 120; x < 220; ++x) n += (pixel(p, x, y) >> 24) > 200 && ((pixel(p, x, y) >> 8) & 255) < 100;
    return n;
  };
  EXPECT_GT(yellow(40 + 18 * 19), 20u);
  EXPECT_EQ(yellow(40 + 18 * 18), 0u);
  expect_text_picture(p, "font_menu_row19", 0x936293e5d9b74a45ull);
}

// The battery notice (message 999998, built-in table) in slot 3, centred
// over the veil, on a frame with text of its own.
TEST_F(FontDraw, BatteryWarningOverTheVeil) {
  ASSERT_EQ(msgDataInit(system_msg_data, system_msg_data_size), 1);
  font_puts_sjis(40, 60, 0, 0xFFFFFFFF, "セーブしています");
  InitWarning();
  SetWarning(8);
  const u32 dev_lines = gxs::dev_line_count();
  ExecPrgList(&gSystemGrp[PRG_WARNING]);
  ClrWarning(8);
  EXPECT_EQ(font_type_get(), 0);  // the slot is put back
  const GLPicture& p = end_frame();
  EXPECT_EQ(gxs::dev_line_count(), dev_lines);  // the built-in font's sheets are in game memory
  // The ground under the veil: a quarter of its brightness.
  const u32 g = pixel(p, 20, 400);
  EXPECT_NEAR(double(g >> 24), 0x30 * 63 / 255.0, 1.5);
  EXPECT_NEAR(double((g >> 8) & 255), 0x70 * 63 / 255.0, 1.5);
  // Glyphs, not boxes: their edges give many levels of grey.
  EXPECT_GT(grey_levels(p, 150, 200, 490, 226), 16u);
  expect_text_picture(p, "font_battery_warning", 0x8c313ba4cc536222ull);
}
