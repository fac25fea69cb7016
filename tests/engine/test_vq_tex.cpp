// Texture records: binding in place with the flags word, "TPLE" frames and
// palettes, the TEV set-ups TexSet and TexSet2 record, refused images, and
// the model texture table.
#include <gtest/gtest.h>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_tex.h"
#include "game/debug_print.h"
#include "sdk/os_arena.h"
#include "test_vq_tex_record.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/tpl_writer.h"

using gxrec::game_copy;
using gxrec::Log;

namespace {
TplPicture pic(u32 w, u32 h, u32 seed = 0) {
  TplPicture p;
  p.w = w;
  p.h = h;
  for (u32 i = 0; i < w * h; ++i)
    for (u32 c = 0; c < 4; ++c) p.rgba.push_back(u8(i * (7 + c) + seed * 31 + c * 50));
  return p;
}
std::vector<u8> tpl(u32 flags, std::vector<TplImage> images) { return tpl_build(images, flags); }
std::vector<u8> tpl1(u32 flags, u32 w = 8, u32 h = 8, u32 fmt = GX_TF_RGBA8) {
  return tpl(flags, {TplImage{pic(w, h), fmt}});
}
u32 word2(const void* img) { return load_be32(static_cast<const u8*>(img) + 8); }

class Tex : public ::testing::Test {
 protected:
  void SetUp() override { gxrec::gx_open(); }
  _PSI_TEX rec{};
};
}  // namespace

TEST_F(Tex, FlagsWordStaysAndAnImageIsBoundOnce) {
  const std::vector<u8> file = tpl1(1);
  u8* img = game_copy(file);
  PsiTexInit(&rec, img, u32(file.size()));
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(load_be32(img), 1u);
  EXPECT_EQ(word2(img), addr32(img + 12));  // bound: the table's address
  EXPECT_EQ(rec.ntex, 1);
  EXPECT_EQ(rec.w, 8);
  EXPECT_EQ(rec.h, 8);
  EXPECT_EQ(rec.head.get(), img);
  EXPECT_NE(rec.data.get(), nullptr);
  const std::vector<u8> bound(img, img + file.size());
  _PSI_TEX again{};
  PsiTexInit(&again, img, u32(file.size()));
  EXPECT_EQ(std::vector<u8>(img, img + file.size()), bound);  // not bound a second time
  EXPECT_EQ(std::memcmp(&again.tex_obj[0], &rec.tex_obj[0], sizeof(GXTexObj)), 0);
  EXPECT_EQ(again.flag, 1);
}

TEST_F(Tex, TpleBindsEveryFrameAndFallsBackToFrameZero) {
  const std::vector<u8> f[3] = {tpl1(0, 8, 8), tpl1(0, 16, 4), tpl1(1, 4, 12)};
  const std::vector<u8> file = tple_build("eye_blink", {f[0], f[1], f[2]});
  u8* img = game_copy(file);
  PsiTexInit(&rec, img, u32(file.size()));
  const u32 first = load_be32(img + 24), stride = GH_ALIGN_UP(u32(f[0].size()), 32u);
  for (u32 k = 0; k < 3; ++k) EXPECT_GE(word2(img + first + k * stride), 4096u) << "image " << k;
  EXPECT_EQ(TexGetImageNum(&rec), 3);
  EXPECT_STREQ(TexGetName(&rec), "eye_blink");
  EXPECT_EQ(rec.flag, 0);  // image 0's flags
  EXPECT_EQ(rec.w, 8);
  TexSetImageFrame(&rec, 1);
  EXPECT_EQ(rec.w, 16);
  EXPECT_EQ(rec.h, 4);
  EXPECT_EQ(rec.head.get(), img);
  TexSetImageFrame(&rec, 2);
  EXPECT_EQ(rec.h, 12);
  for (s32 out_of_range : {3, 5, -1}) {
    TexSetImageFrame(&rec, 2);
    TexSetImageFrame(&rec, out_of_range);
    EXPECT_EQ(rec.w, 8) << out_of_range;
    EXPECT_EQ(rec.h, 8) << out_of_range;
  }
}

TEST_F(Tex, PlainTplHasNoNameOneImageAndIgnoresFrames) {
  const std::vector<u8> file = tpl1(0);
  PsiTexInit(&rec, game_copy(file), u32(file.size()));
  EXPECT_STREQ(TexGetName(&rec), "");
  EXPECT_EQ(TexGetImageNum(&rec), 1);
  const _PSI_TEX before = rec;
  TexSetImageFrame(&rec, 1);
  TexSetPaletteFrame(&rec, 1);
  EXPECT_EQ(std::memcmp(&before, &rec, sizeof rec), 0);
}

TEST_F(Tex, PaletteFramesPointPaletteZeroKeepingFormatAndCount) {
  TplImage ci{pic(8, 8), GX_TF_C4, GX_TL_RGB565};
  const std::vector<std::vector<u16>> pals = {std::vector<u16>(16, 1), std::vector<u16>(16, 2),
                                              std::vector<u16>(16, 3)};
  const std::vector<u8> file = tple_build("pal", {tpl(0, {ci})}, pals);
  u8* img = game_copy(file);
  PsiTexInit(&rec, img, u32(file.size()));
  const GXTlutObj own = rec.clut_obj[0];
  ASSERT_NE(own.lut, 0u);
  const u32 pal0 = addr32(img + load_be32(img + 12)), size = load_be32(img + 8);
  TexSetPaletteFrame(&rec, 2);
  EXPECT_EQ(rec.clut_obj[0].lut, pal0 + 2 * size);
  EXPECT_EQ(rec.clut_obj[0].format, own.format);
  EXPECT_EQ(rec.clut_obj[0].entries, own.entries);
  TexSetPaletteFrame(&rec, 3);
  EXPECT_EQ(rec.clut_obj[0].lut, pal0);
}

// A palette frame smaller than the entries palette 0 reads is not shown: the
// palette stays as it was and a developer line says why.
TEST_F(Tex, PaletteFrameShorterThanTheEntriesIsRefused) {
  TplImage ci{pic(8, 8), GX_TF_C4, GX_TL_RGB565};
  const std::vector<u8> file = tple_build("pal", {tpl(0, {ci})}, {{1, 2}, {3, 4}});
  PsiTexInit(&rec, game_copy(file), u32(file.size()));
  const GXTlutObj own = rec.clut_obj[0];
  ASSERT_GT(own.entries * 2, 4);  // palette frames hold 2 entries
  const s32 lines = err_print_buf_max;
  TexSetPaletteFrame(&rec, 1);
  EXPECT_EQ(std::memcmp(&rec.clut_obj[0], &own, sizeof own), 0);
  EXPECT_EQ(err_print_buf_max, lines + 1);
}

TEST_F(Tex, ColourIndexedDescriptorUsesPaletteNameOfItsIndex) {
  const std::vector<u8> file =
      tpl(0, {TplImage{pic(8, 8), GX_TF_RGB565}, TplImage{pic(8, 8, 1), GX_TF_C8, GX_TL_RGB5A3}});
  PsiTexInit(&rec, game_copy(file), u32(file.size()));
  ASSERT_EQ(rec.ntex, 2);
  EXPECT_EQ(rec.tex_obj[0].ci, 0);
  EXPECT_EQ(rec.tex_obj[1].ci, 1);
  EXPECT_EQ(rec.tex_obj[1].tlut, 1);
  EXPECT_EQ(rec.clut_obj[0].lut, 0u);
  EXPECT_EQ(rec.cdata.get(), from_addr32<void>(rec.clut_obj[1].lut));
  const Log log = gxrec::record([&] { EXPECT_EQ(TexSet(&rec), 2); });
  const auto tluts = log.all(gxs::kLoadTlut);
  ASSERT_EQ(tluts.size(), 1u);
  EXPECT_EQ(tluts[0][0], 1u);  // loaded into palette 1
  EXPECT_EQ(log.last(gxs::kLoadTexObj, 1)[10], 1u);
  EXPECT_EQ(log.last(gxs::kLoadTexObj, 0)[4], u32(GX_TF_RGB565));
}

TEST_F(Tex, TexSetStagesForOneAndTwoImages) {
  const std::vector<u8> one = tpl1(0), two = tpl(0, {TplImage{pic(8, 8), GX_TF_RGBA8}, TplImage{pic(8, 8), GX_TF_I8}});
  PsiTexInit(&rec, game_copy(one), u32(one.size()));
  Log log = gxrec::record([&] { EXPECT_EQ(TexSet(&rec), 1); });
  EXPECT_EQ(log.all(gxs::kNumTevStages).back(), std::vector<u32>{1});
  EXPECT_EQ(log.all(gxs::kNumTexGens).back(), std::vector<u32>{1});
  EXPECT_EQ(log.last(gxs::kTevColorIn, 0), (std::vector<u32>{0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_C2}));
  EXPECT_EQ(log.last(gxs::kTevAlphaIn, 0), (std::vector<u32>{0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}));
  EXPECT_EQ(log.last(gxs::kTevOrder, 0), (std::vector<u32>{0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0}));

  _PSI_TEX rec2{};
  PsiTexInit(&rec2, game_copy(two), u32(two.size()));
  log = gxrec::record([&] { EXPECT_EQ(TexSet(&rec2), 2); });
  EXPECT_EQ(log.last(gxs::kTevOrder, 1), (std::vector<u32>{1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0}));
  EXPECT_EQ(log.last(gxs::kTevColorIn, 1), (std::vector<u32>{1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}));
  EXPECT_EQ(log.last(gxs::kTevAlphaIn, 1), (std::vector<u32>{1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}));
  EXPECT_EQ(log.all(gxs::kLoadTexObj).size(), 2u);
}

TEST_F(Tex, CombinerTexturesSampleNearestAndUseFourStages) {
  const std::vector<u8> file =
      tpl(TEX_FLAG_COMBINE, {TplImage{pic(8, 8), GX_TF_I8}, TplImage{pic(8, 8), GX_TF_RGB565},
                             TplImage{pic(8, 8), GX_TF_RGBA8}});
  PsiTexInit(&rec, game_copy(file), u32(file.size()));
  for (const GXTexObj& o : rec.tex_obj) {
    EXPECT_EQ(o.min_filter, GX_NEAR);
    EXPECT_EQ(o.mag_filter, GX_NEAR);
  }
  const Log log = gxrec::record([&] { EXPECT_EQ(TexSet(&rec), 4); });
  EXPECT_EQ(log.all(gxs::kNumTevStages).back(), std::vector<u32>{4});
  EXPECT_EQ(log.last(gxs::kTevColor, GX_TEVREG0), (std::vector<u32>{GX_TEVREG0, 0x1F1F1F1F}));
  EXPECT_EQ(log.last(gxs::kTevColorOp, 0)[3], u32(GX_CS_SCALE_2));
  EXPECT_EQ(log.last(gxs::kTevColorOp, 1)[3], u32(GX_CS_SCALE_4));
  EXPECT_EQ(log.last(gxs::kTevOrder, 2)[2], u32(GX_TEXMAP1));
  EXPECT_EQ(log.last(gxs::kTevOrder, 3)[2], u32(GX_TEXMAP2));
  EXPECT_EQ(log.last(gxs::kTevAlphaIn, 3), (std::vector<u32>{3, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO}));
}

TEST_F(Tex, RecordWithoutImagesRecordsNothing) {
  _PSI_TEX empty{};
  const Log log = gxrec::record([&] {
    EXPECT_EQ(TexSet(&empty), 0);
    EXPECT_EQ(TexSet2(&empty), 0);
  });
  EXPECT_TRUE(log.cmds.empty());
}

TEST_F(Tex, Tim2LeavesTheRecordAlone) {
  std::vector<u8> file = tpl1(0);
  store_be32(file.data(), TEX_ID_TIM2);
  rec.flag = 77;
  PsiTexInit(&rec, game_copy(file), u32(file.size()));
  EXPECT_EQ(rec.flag, 77);
  EXPECT_EQ(rec.head.get(), nullptr);
}

// A malformed image gives a record without images and a developer line; the
// same goes for a "TPLE" whose frames lie outside it.
TEST_F(Tex, MalformedImagesGiveAnEmptyRecord) {
  std::vector<u8> bad = tpl1(1);
  store_be32(&bad[load_be32(&bad[12]) + 8], 0x00FFFFF0);  // texels far outside
  const s32 lines = err_print_buf_max;
  PsiTexInit(&rec, game_copy(bad), u32(bad.size()));
  EXPECT_EQ(rec.ntex, 0);
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(err_print_buf_max, lines + 1);
  const Log log = gxrec::record([&] { EXPECT_EQ(TexSet(&rec), 0); });
  EXPECT_TRUE(log.cmds.empty());

  std::vector<u8> tple = tple_build("x", {tpl1(0), tpl1(0)});
  store_be32(&tple[16], 1000);  // a thousand frames
  _PSI_TEX r2{};
  PsiTexInit(&r2, game_copy(tple), u32(tple.size()));
  EXPECT_EQ(r2.ntex, 0);
  EXPECT_EQ(TexGetImageNum(&r2), 1000);
}

// Whether an image is bound is known only from binding itself: a file whose
// table word holds an address (its own, one of a file bound there before, or
// any other) is not followed but bound as a file, and so refused.
TEST_F(Tex, TableAddressesInAnUnboundFileAreNotFollowed) {
  // A table elsewhere in game memory that names a header and texels there.
  std::vector<u8> lie = tpl1(0);
  u8* elsewhere = game_copy(lie);
  const u32 hdr = load_be32(&lie[12]);
  store_be32(elsewhere + 12, addr32(elsewhere + hdr));
  store_be32(elsewhere + hdr + 8, addr32(elsewhere));
  const std::vector<u8> good = tpl1(0);
  u8* img = game_copy(good);
  PsiTexInit(&rec, img, u32(good.size()));  // bound once, right here
  ASSERT_EQ(rec.ntex, 1);
  const u32 own_table = word2(img);
  struct Case {
    const char* what;
    u32 table;
  };
  const Case cases[] = {{"table elsewhere in game memory", addr32(elsewhere + 12)},
                        {"the table address of the file bound here before", own_table},
                        {"its own address", addr32(img)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bad = tpl1(0);
    store_be32(&bad[8], c.table);
    std::memcpy(img, bad.data(), bad.size());  // a new file where the bound one was
    _PSI_TEX r{};
    const s32 lines = err_print_buf_max;
    PsiTexInit(&r, img, u32(bad.size()));
    EXPECT_EQ(r.ntex, 0);
    EXPECT_EQ(r.data.get(), nullptr);
    EXPECT_EQ(err_print_buf_max, lines + 1);
  }
  // A good file laid there again binds as usual.
  std::memcpy(img, good.data(), good.size());
  _PSI_TEX again{};
  PsiTexInit(&again, img, u32(good.size()));
  EXPECT_EQ(again.ntex, 1);
  EXPECT_EQ(word2(img), addr32(img + 12));
  // The same bound bytes given as a file too short for its texels (a smaller
  // file laid there, its tail left over) are not trusted.
  _PSI_TEX cut{};
  const s32 lines = err_print_buf_max;
  PsiTexInit(&cut, img, u32(good.size()) - 16);
  EXPECT_EQ(cut.ntex, 0);
  EXPECT_EQ(err_print_buf_max, lines + 1);
}

// Nothing of an image is read before its size is known to hold it: images
// that end at the very end of a bank of game memory (the next page is not
// mapped) are refused without a read past them.
TEST_F(Tex, HeaderWordsAreReadOnlyInsideTheImage) {
  u8* bank_end = reinterpret_cast<u8*>(os_mem::kMem1Base + os_mem::kMem1Size);
  struct Case {
    const char* what;
    std::vector<u8> head;  // the bytes that end at the bank's end
  };
  std::vector<u8> tple = tple_build("x", {tpl1(0)});
  tple.resize(20);
  std::vector<u8> plain = tpl1(0);
  plain.resize(8);
  const Case cases[] = {{"two bytes", {0x54, 0x50}}, {"a TPL cut after its count", plain},
                        {"a \"TPLE\" header cut short", tple}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u8* img = bank_end - c.head.size();
    const std::vector<u8> saved(img, bank_end);
    std::memcpy(img, c.head.data(), c.head.size());
    _PSI_TEX r{};
    const s32 lines = err_print_buf_max;
    PsiTexInit(&r, img);
    EXPECT_EQ(r.ntex, 0);
    EXPECT_EQ(err_print_buf_max, lines + 1);
    std::memcpy(img, saved.data(), saved.size());
  }
}

TEST_F(Tex, AtMostFourImagesAreTaken) {
  std::vector<TplImage> six(6, TplImage{pic(4, 4), GX_TF_I8});
  const std::vector<u8> file = tpl(0, six);
  PsiTexInit(&rec, game_copy(file), u32(file.size()));
  EXPECT_EQ(rec.ntex, 4);
}

// The table of a model: one record per pack entry, an absent entry gives an
// empty record; freeing hands back only what the records own, 2 frames late.
TEST(TexTable, BuiltFromTheTexturePackAndFreed) {
  gxrec::gx_open();
  heap_init();
  FrameCount = 0;
  const std::vector<u8> pack = pack_build({{"a.tpl", tpl1(1)}, {"gone.tpl", {}},
                                           {"b.tple", tple_build("b", {tpl1(0), tpl1(0)})}});
  auto* mem = static_cast<u8*>(_vq_malloc(u32(pack.size())));
  std::memcpy(mem, pack.data(), pack.size());
  _LinearHeap* heap = _linear_heap_init(65536);
  _TEX_LIST* list = vq_tex_list_create(mem, u32(pack.size()), 3, heap);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(addr32(list) % 32, 0u);
  EXPECT_EQ(list->ref, 1);
  EXPECT_EQ(list->nsize, 3);
  EXPECT_EQ(vq_tex_list_get(list, 0)->flag, 1);
  EXPECT_EQ(vq_tex_list_get(list, 0)->ntex, 1);
  EXPECT_EQ(vq_tex_list_get(list, 1)->flag, 0);
  EXPECT_EQ(vq_tex_list_get(list, 1)->data.get(), nullptr);
  EXPECT_EQ(vq_tex_list_get(list, 1)->ntex, 0);
  EXPECT_EQ(TexGetImageNum(vq_tex_list_get(list, 2)), 2);
  EXPECT_EQ(vq_tex_list_create(mem, u32(pack.size()), 0, heap), nullptr);

  // Record 0 owns a palette block of the heap; record 2 claims to own its
  // texels by its flags word alone, which are inside the pack: not freed.
  _PSI_TEX* r0 = vq_tex_list_get(list, 0);
  r0->cdata = _vq_malloc(64);
  r0->flag |= TEX_FLAG_OWN_CLUT;
  vq_tex_list_get(list, 2)->flag |= TEX_FLAG_OWN_DATA;
  const s32 waiting = vq_get_delay_free_count();
  vq_tex_list_free(list);
  EXPECT_EQ(vq_get_delay_free_count(), waiting + 1);
  EXPECT_EQ(r0->flag & TEX_FLAG_OWN_CLUT, 0);
  EXPECT_EQ(vq_tex_list_get(list, 2)->flag & TEX_FLAG_OWN_DATA, 0);
}

// A texture pack whose entry lies past its end gives empty records: nothing
// past the pack is bound (binding would rewrite it) or read.
TEST(TexTable, DamagedTexturePackGivesEmptyRecords) {
  gxrec::gx_open();
  heap_init();
  std::vector<u8> pack = pack_build({{"a.tpl", tpl1(1)}, {"b.tpl", tpl1(0)}});
  const u32 loc = u32(load_le16(&pack[4]));
  store_le32(&pack[8 + loc], u32(pack.size()));  // entry 1 starts at the pack's end
  const std::vector<u8> after = tpl1(0);  // what lies behind the pack: a file not in it
  auto* mem = static_cast<u8*>(_vq_malloc(u32(pack.size() + after.size())));
  std::memcpy(mem, pack.data(), pack.size());
  std::memcpy(mem + pack.size(), after.data(), after.size());
  const s32 lines = err_print_buf_max;
  _TEX_LIST* list = vq_tex_list_create(mem, u32(pack.size()), 2, _linear_heap_init(65536));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(vq_tex_list_get(list, 0)->ntex, 0);
  EXPECT_EQ(vq_tex_list_get(list, 1)->ntex, 0);
  EXPECT_EQ(std::memcmp(mem + pack.size(), after.data(), after.size()), 0);
  EXPECT_EQ(err_print_buf_max, lines + 1);
}

TEST(TexTable, CreatedAndFreedRecordsFromTheSmallHeap) {
  gxrec::gx_open();
  heap_init();
  const std::vector<u8> file = tpl1(0);
  auto* img = static_cast<u8*>(_vq_malloc(u32(file.size())));
  std::memcpy(img, file.data(), file.size());
  _PSI_TEX* r = PsiCreateTex(img);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ntex, 1);
  EXPECT_EQ(r->sys.size, 0);
  PsiTexFree(r);
  std::vector<u8> tim = file;
  store_be32(tim.data(), TEX_ID_TIM2);
  auto* timg = static_cast<u8*>(_vq_malloc(u32(tim.size())));
  std::memcpy(timg, tim.data(), tim.size());
  r = PsiCreateTex(timg);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ntex, 0);
  PsiTexFree(r);
}
