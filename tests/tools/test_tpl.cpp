// The TPL writer and the platform's TPL binding: every texture format
// written from a picture, bound in game memory and decoded again; malformed
// files refused before anything is rewritten.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include "engine/endian.h"
#include "host/gl_png.h"
#include "sdk/gx.h"
#include "sdk/gx_texfmt.h"
#include "sdk/os_arena.h"
#include "tests/support/fresh_machine.h"
#include "sdk/tpl.h"
#include "engine/vqfa.h"
#include "tools/disc/menu.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/tpl_writer.h"

namespace {
// Copies bytes into game memory (TPLBind only binds files that lie there).
u8* in_game_memory(const std::vector<u8>& bytes) {
  static u8* next = nullptr;
  static u64 seen = 0;
  if (first_in_test(seen)) next = static_cast<u8*>(OSGetMEM2ArenaLo());
  u8* p = next;
  next += GH_ALIGN_UP(bytes.size() + 64, size_t{32});
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

TplPicture picture(u32 w, u32 h, u32 (*colour)(u32 x, u32 y)) {
  TplPicture p;
  p.w = w;
  p.h = h;
  for (u32 y = 0; y < h; ++y)
    for (u32 x = 0; x < w; ++x) {
      const u32 c = colour(x, y);
      for (int s = 24; s >= 0; s -= 8) p.rgba.push_back(u8(c >> s));
    }
  return p;
}

// The picture a bound single-image TPL shows, through the renderer's decoder.
std::vector<u8> decode_bound(TPLPalette* tpl, u32 id = 0) {
  TPLDescriptor* d = TPLGet(tpl, id);
  EXPECT_NE(d, nullptr);
  if (!d) return {};
  const TPLHeader* h = TPLGetHeader(d);
  gxtex::Palette pal;
  if (const TPLClutHeader* c = TPLGetClutHeader(d))
    gxtex::decode_palette(static_cast<const u8*>(TPLGetClutData(c)), c->numEntries, c->format, pal);
  std::vector<u8> out(size_t(h->width) * h->height * 4);
  EXPECT_TRUE(gxtex::decode(static_cast<const u8*>(TPLGetImageData(h)), h->width, h->height, h->format, &pal,
                            out.data()));
  return out;
}

std::vector<u8> write_and_read(const TplPicture& pic, u32 fmt, u32 clut_fmt = GX_TL_RGB5A3) {
  std::vector<u8> file = tpl_build({TplImage{pic, fmt, clut_fmt}}, TPL_VERSION);
  auto* tpl = reinterpret_cast<TPLPalette*>(in_game_memory(file));
  EXPECT_TRUE(TPLBind(tpl, u32(file.size())));
  return decode_bound(tpl);
}

int max_error(const std::vector<u8>& a, const std::vector<u8>& b) {
  int e = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) e = std::max(e, std::abs(int(a[i]) - int(b[i])));
  return a.size() == b.size() ? e : 1000;
}

// Greys whose alpha is their intensity (what I4 and I8 show), greys with their
// own alpha, opaque colours, colours with alpha, few colours with alpha.
u32 grey_i(u32 x, u32 y) { const u32 v = (x * 9 + y * 23) & 255; return v * 0x01010101u; }
u32 grey_a(u32 x, u32 y) { const u32 v = (x * 9 + y * 23) & 255; return v * 0x01010100u | ((x * 31 + y) & 255); }
u32 opaque(u32 x, u32 y) { return ((x * 11) & 255) << 24 | ((y * 13) & 255) << 16 | ((x * y) & 255) << 8 | 255; }
u32 any(u32 x, u32 y) { return opaque(x, y) ^ ((x * 37 + y * 5) & 255); }
u32 few(u32 x, u32 y) { const u32 k = (x / 3 + y / 5) % 12; return 0x30000000u * (k % 5) + 0x00220000u * k + 0x2200 + (k < 6 ? 255 : 96); }
u32 few_opaque(u32 x, u32 y) { return few(x, y) | 255; }
}  // namespace

// Each format: the first pass loses at most its quantisation step; what it
// shows then round-trips exactly (lossless on the values the format holds).
TEST(TplWriter, EveryFormatRoundTripsThroughBindAndDecode) {
  struct Case {
    const char* name;
    u32 fmt, clut;
    u32 (*colour)(u32, u32);
    int bound;
  };
  const Case cases[] = {
      {"I4", GX_TF_I4, 0, grey_i, 8},         {"I8", GX_TF_I8, 0, grey_i, 0},
      {"IA4", GX_TF_IA4, 0, grey_a, 8},       {"IA8", GX_TF_IA8, 0, grey_a, 0},
      {"RGB565", GX_TF_RGB565, 0, opaque, 7}, {"RGB5A3", GX_TF_RGB5A3, 0, any, 31},
      {"RGBA8", GX_TF_RGBA8, 0, any, 0},      {"C4 RGB5A3", GX_TF_C4, GX_TL_RGB5A3, few, 31},
      {"C8 RGB565", GX_TF_C8, GX_TL_RGB565, few_opaque, 7}, {"C8 IA8", GX_TF_C8, GX_TL_IA8, grey_a, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Odd sizes: partial blocks at the right and bottom edges.
    const TplPicture src = picture(21, 13, c.colour);
    const std::vector<u8> first = write_and_read(src, c.fmt, c.clut);
    EXPECT_LE(max_error(src.rgba, first), c.bound);
    TplPicture again = src;
    again.rgba = first;
    EXPECT_EQ(write_and_read(again, c.fmt, c.clut), first);
  }
}

TEST(TplWriter, ColourIndexedMergesColoursUntilThePaletteFits) {
  const TplPicture src = picture(32, 32, any);  // about a thousand colours
  std::vector<u16> pal;
  tpl_encode(src, GX_TF_C4, GX_TL_RGB5A3, &pal);
  EXPECT_LE(pal.size(), 16u);
  tpl_encode(src, GX_TF_C8, GX_TL_RGB5A3, &pal);
  EXPECT_LE(pal.size(), 256u);
  EXPECT_GT(pal.size(), 16u);
}

// CMPR is lossy: colours that two 565 end points hold come back exactly; a
// smooth gradient stays within 12 per channel; texels of alpha below 128
// become transparent black.
TEST(TplWriter, CmprKeepsEndPointsExactAndGradientsClose) {
  const TplPicture two = picture(16, 8, [](u32 x, u32 y) { return (x + y) % 3 ? 0xFF0000FFu : 0x0041FFFFu; });
  EXPECT_EQ(write_and_read(two, GX_TF_CMPR), two.rgba);
  const TplPicture grad =
      picture(24, 24, [](u32 x, u32 y) { return (x * 10) << 24 | (x * 5 + y) << 16 | (255 - x * 8) << 8 | 255u; });
  EXPECT_LE(max_error(grad.rgba, write_and_read(grad, GX_TF_CMPR)), 12);
  const TplPicture holes = picture(8, 8, [](u32 x, u32 y) { return (x + y) % 2 ? 0u : 0x80C0E0FFu; });
  const std::vector<u8> back = write_and_read(holes, GX_TF_CMPR);
  EXPECT_EQ(back[4 * 1 + 3], 0);  // texel (1, 0) transparent
  EXPECT_EQ(back[3], 255);
  EXPECT_LE(max_error(holes.rgba, back), 8);
}

TEST(TplWriter, FlagsWordTellsTranslucency) {
  const TplPicture solid = picture(8, 8, opaque), clear = picture(8, 8, any);
  EXPECT_EQ(load_be32(tpl_build({TplImage{solid, GX_TF_RGB5A3}}).data()), 0u);
  EXPECT_EQ(load_be32(tpl_build({TplImage{clear, GX_TF_RGB5A3}}).data()), 1u);
  EXPECT_EQ(load_be32(tpl_build({TplImage{clear, GX_TF_RGB565}}).data()), 0u);  // no alpha in the format
  EXPECT_EQ(load_be32(tpl_build({TplImage{solid, GX_TF_I8}}, 0x2).data()), 2u);
}

TEST(TplWriter, PngInTplOut) {
  const TplPicture src = picture(16, 16, any);
  const auto path = std::filesystem::temp_directory_path() / ("tpl_png_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(gl_png_write(path.string(), src.rgba.data(), src.w, src.h));
  const TplPicture back = tpl_read_png(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(back.rgba, src.rgba);
  EXPECT_EQ(write_and_read(back, GX_TF_RGBA8), src.rgba);
  EXPECT_THROW(tpl_read_png(path.string()), std::runtime_error);
}

TEST(TplBind, TwoImagesWithAPaletteBindToAddresses) {
  const TplPicture a = picture(8, 4, few), b = picture(4, 4, opaque);
  std::vector<u8> file = tpl_build({TplImage{a, GX_TF_C8}, TplImage{b, GX_TF_RGB565}}, TPL_VERSION);
  u8* mem = in_game_memory(file);
  auto* tpl = reinterpret_cast<TPLPalette*>(mem);
  EXPECT_EQ(TPLGet(tpl, 0), nullptr);  // not bound yet: word 2 is an offset
  ASSERT_TRUE(TPLBind(tpl, u32(file.size())));
  EXPECT_EQ(tpl->descriptorArray.get(), addr32(mem + 12));
  ASSERT_NE(TPLGet(tpl, 1), nullptr);
  EXPECT_EQ(TPLGet(tpl, 2), nullptr);
  EXPECT_NE(TPLGetClutHeader(TPLGet(tpl, 0)), nullptr);
  EXPECT_EQ(TPLGetClutHeader(TPLGet(tpl, 1)), nullptr);
  EXPECT_EQ(decode_bound(tpl, 1), write_and_read(b, GX_TF_RGB565));
  EXPECT_EQ(TPLGetHeader(TPLGet(tpl, 1))->width, 4);
}

TEST(TplBind, MalformedFilesAreRefusedUntouched) {
  const std::vector<u8> good = tpl_build({TplImage{picture(8, 8, any), GX_TF_C4}}, TPL_VERSION);
  const u32 img_hdr = load_be32(&good[12]), clut_hdr = load_be32(&good[16]);
  struct Case {
    const char* what;
    void (*spoil)(std::vector<u8>&, u32 img, u32 clut);
    u32 cut;  // bytes given as the file size (0 = the whole file)
  };
  const Case cases[] = {
      {"version", [](std::vector<u8>& f, u32, u32) { store_be32(&f[0], 1); }, 0},
      {"table past the end", [](std::vector<u8>& f, u32, u32) { store_be32(&f[8], u32(f.size()) - 4); }, 0},
      {"huge count", [](std::vector<u8>& f, u32, u32) { store_be32(&f[4], 0x20000000); }, 0},
      {"image header outside", [](std::vector<u8>& f, u32, u32) { store_be32(&f[12], 0xFFFFFFF0u); }, 0},
      {"texels outside", [](std::vector<u8>& f, u32 i, u32) { store_be32(&f[i + 8], u32(f.size()) - 16); }, 0},
      {"texels too big", [](std::vector<u8>& f, u32 i, u32) { store_be16(&f[i], 1024); }, 0},
      {"unknown format", [](std::vector<u8>& f, u32 i, u32) { store_be32(&f[i + 4], 7); }, 0},
      {"palette outside", [](std::vector<u8>& f, u32, u32 c) { store_be32(&f[c + 8], 0x7FFFFFFF); }, 0},
      {"palette entries", [](std::vector<u8>& f, u32, u32 c) { store_be16(&f[c], 0xFFFF); }, 0},
      {"palette format", [](std::vector<u8>& f, u32, u32 c) { store_be32(&f[c + 4], 3); }, 0},
      {"file cut short", [](std::vector<u8>&, u32, u32) {}, 40},
      // Binding rewrites headers in place: one must not lie over another.
      {"palette header inside the image header", [](std::vector<u8>& f, u32 i, u32) { store_be32(&f[16], i + 24); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bad = good;
    c.spoil(bad, img_hdr, clut_hdr);
    u8* mem = in_game_memory(bad);
    EXPECT_FALSE(TPLBind(reinterpret_cast<TPLPalette*>(mem), c.cut ? c.cut : u32(bad.size())));
    EXPECT_EQ(std::memcmp(mem, bad.data(), bad.size()), 0);
  }
  // Outside game memory nothing is bound at all.
  std::vector<u8> host = good;
  EXPECT_FALSE(TPLBind(reinterpret_cast<TPLPalette*>(host.data()), u32(host.size())));
}

// One image header: width and height past what the graphics processor holds
// are refused even where their texels would fit the file, and sizes past 32
// bits do not wrap to a small one.
TEST(TplBind, DimensionsPastTheProcessorAreRefused) {
  struct Case {
    const char* what;
    u16 w, h;
    u32 fmt;
    u32 texels;  // bytes of texel data after the 96-byte head
    bool ok;
  };
  const Case cases[] = {
      {"32768 x 32768 RGBA8, 4 GB in a 96-byte file", 32768, 32768, GX_TF_RGBA8, 0, false},
      {"65535 x 65535 RGBA8", 65535, 65535, GX_TF_RGBA8, 0, false},
      {"2048 x 4 I8 with its texels", 2048, 4, GX_TF_I8, 8192, false},
      {"4 x 2048 I8 with its texels", 4, 2048, GX_TF_I8, 8192, false},
      {"1024 x 4 I8 with its texels", 1024, 4, GX_TF_I8, 4096, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> f(96 + c.texels, 0);
    store_be32(&f[0], TPL_VERSION);
    store_be32(&f[4], 1);
    store_be32(&f[8], 12);
    store_be32(&f[12], 32);  // image header
    store_be16(&f[32], c.h);
    store_be16(&f[34], c.w);
    store_be32(&f[36], c.fmt);
    store_be32(&f[40], 96);  // texels
    u8* mem = in_game_memory(f);
    EXPECT_EQ(TPLBind(reinterpret_cast<TPLPalette*>(mem), u32(f.size())), c.ok);
    if (!c.ok) {
      EXPECT_EQ(std::memcmp(mem, f.data(), f.size()), 0);
    }
  }
}

TEST(TplBind, SizeUnknownIsHeldToTheBankOfGameMemory) {
  std::vector<u8> file = tpl_build({TplImage{picture(8, 8, any), GX_TF_RGBA8}}, TPL_VERSION);
  store_be32(&file[8], 0x7FFFFFF0u);  // table far past the end of game memory
  EXPECT_FALSE(TPLBind(reinterpret_cast<TPLPalette*>(in_game_memory(file))));
  file = tpl_build({TplImage{picture(8, 8, any), GX_TF_RGBA8}}, TPL_VERSION);
  EXPECT_TRUE(TPLBind(reinterpret_cast<TPLPalette*>(in_game_memory(file))));
}

TEST(TplWriter, TpleHoldsFramesAndPalettes) {
  const std::vector<u8> f0 = tpl_build({TplImage{picture(8, 8, any), GX_TF_RGBA8}});
  const std::vector<u8> f1 = tpl_build({TplImage{picture(4, 4, any), GX_TF_I8}});
  const std::vector<u8> t = tple_build("anim", {f0, f1}, {{1, 2, 3}, {4}});
  EXPECT_EQ(load_be32(&t[0]), 0x54504C45u);
  EXPECT_EQ(load_be32(&t[4]), 2u);   // palettes
  EXPECT_EQ(load_be32(&t[8]), 6u);   // bytes each: the largest
  EXPECT_EQ(load_be32(&t[16]), 2u);  // images
  EXPECT_EQ(load_be32(&t[20]), u32(f0.size()));
  const u32 off = load_be32(&t[24]);
  EXPECT_EQ(std::memcmp(&t[off], f0.data(), f0.size()), 0);
  EXPECT_EQ(std::memcmp(&t[off + GH_ALIGN_UP(f0.size(), size_t{32})], f1.data(), f1.size()), 0);
  EXPECT_EQ(load_be16(&t[load_be32(&t[12]) + 6]), 4u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&t[28]), "anim");
  EXPECT_THROW(tple_build(std::string(32, 'x'), {f0}), std::invalid_argument);
}

// The start-up warning pack on the synthetic disc: two 640 x 480 pictures of
// 256 colours that bind; the second one is see-through around its panel.
TEST(TplDisc, StrapPackHoldsTheTwoWarningPictures) {
  const std::vector<u8> pack = read_whole_file(std::filesystem::path(GH_DISC_DIR) / "menu/strap/strap.dat");
  u8* mem = in_game_memory(pack);
  const char* names[2] = {"strapa_640x480_256.tpl", "strapb_640x480_256.tpl"};
  for (u32 i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    s32 size = 0;
    auto* tpl = static_cast<TPLPalette*>(vqfa_search(mem, pack.size(), names[i], &size));
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->versionNumber.get(), i);  // the flags word: 0x1 = translucent texels
    tpl->versionNumber = TPL_VERSION;
    ASSERT_TRUE(TPLBind(tpl, u32(size)));
    const TPLHeader* h = TPLGetHeader(TPLGet(tpl, 0));
    EXPECT_EQ(h->width, 640);
    EXPECT_EQ(h->height, 480);
    EXPECT_EQ(h->format, u32(GX_TF_C8));
    EXPECT_NE(TPLGetClutHeader(TPLGet(tpl, 0)), nullptr);
  }
}

// The message window's texture: beside the hearts, the page-end cursor's
// 18 x 18 cell at (478, 31) holds an arrowhead pointing down on a clear
// ground (not a piece of the panel).
TEST(TplDisc, WindowTextureHoldsThePageEndCursor) {
  std::vector<u8> tpl_file;
  for (const PackEntry& e : menu_pack_textures(std::string(GH_SOURCE_DIR) + "/data/menu/ruv.txt"))
    if (e.name == "window01.tpl") tpl_file = e.data;
  ASSERT_FALSE(tpl_file.empty());
  auto* tpl = reinterpret_cast<TPLPalette*>(in_game_memory(tpl_file));
  tpl->versionNumber = TPL_VERSION;  // the writer's flags word
  ASSERT_TRUE(TPLBind(tpl, u32(tpl_file.size())));
  const std::vector<u8> px = decode_bound(tpl);
  const TPLHeader* h = TPLGetHeader(TPLGet(tpl, 0));
  ASSERT_EQ(h->width, 512);
  auto at = [&](u32 x, u32 y) { return px[(size_t(31 + y) * h->width + 478 + x) * 4 + 3]; };  // alpha
  for (u32 c : {0u, 17u}) {  // the cell's corners and edges are clear
    EXPECT_EQ(at(c, 0), 0) << c;
    EXPECT_EQ(at(c, 17), 0) << c;
    EXPECT_EQ(at(0, c), 0) << c;
  }
  EXPECT_EQ(at(8, 9), 255);  // the arrowhead's middle
  // Wide at the top, narrowing to the tip: opaque texels per row fall.
  auto width = [&](u32 y) {
    u32 n = 0;
    for (u32 x = 0; x < 18; ++x) n += at(x, y) == 255;
    return n;
  };
  EXPECT_GT(width(4), width(10));
  EXPECT_GT(width(10), width(14));
  EXPECT_GT(width(14), 0u);
}
