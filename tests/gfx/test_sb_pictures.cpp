// Screen-copy model effects: the disc's character over a patterned
// background with fake alpha, the outline pass in its variants, and the
// area marker of the developer switch.
#include "game/cam.h"
#include "game/game_env.h"
#include "game/u_effect.h"
#include "game/u_sb.h"
#include "model_gfx.h"
#include <cmath>
#include <cstdlib>
#include <vector>
#include "engine/dev.h"
#include "engine/vq_disp.h"
#include "engine/vq_lgt.h"
#include "engine/vq_prim.h"
#include "game/u_etc.h"
#include "host/gl_replay.h"

using namespace gfxtest;

namespace {
constexpr u32 kStripeA = 0xD0B040FFu, kStripeB = 0x2060A0FFu, kScreenBg = 0x28283CFFu;

class SbGfx : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    m = load(mdl_figure());
  }
  // Vertical stripes 16 pixels wide, crossed by one horizontal band: the
  // background has edges everywhere the character stands.
  static void pattern() {
    for (s32 x = 0; x < 640; x += 32) SquareDraw2D(x, 0, x + 16, 480, kStripeA, NormalPrim, 0);
    SquareDraw2D(0, 200, 640, 232, kStripeB, NormalPrim, 0);
  }
  // The character as the object drawing draws it: entries reserved first.
  void draw_model() {
    ReservePrim(NormalPrim, 10);
    DrawModel(m);
    ASSERT_EQ(m->flag & MDL_NOT_DRAWN, 0);
  }
  // The frame shown, then the lists emptied for another frame.
  GLPicture frame() {
    const GLPicture p = shoot();
    for (_PRIM_LIST* l : {NormalPrim, TransPrim}) l->cur = l->top;
    return p;
  }
  // The character drawn plainly over the pattern: the colours to expect.
  GLPicture plain() {
    pattern();
    draw_model();
    return frame();
  }
  // The pattern alone at a point.
  u32 behind(u32 x, u32 y) {
    pattern();
    return pixel(frame(), x, y);
  }
  // The character over the pattern with an effect recorded after it.
  template <class Effect>
  GLPicture with(Effect effect) {
    pattern();
    draw_model();
    effect();
    return frame();
  }
  // A green plane over the whole screen at depth z, tested (less or equal)
  // and writing no depth: it shows where the depth is farther than z.
  static void plane_at(s32 z) {
    BeginDisplayList2();
    BeginDisplay2D();
    prim_flat_state(0x40C040FFu);
    GXSetZMode(1, GX_LEQUAL, 0);
    GXBegin(GX_QUADS, GXVtxFmt(kPrimVtxFmt), 4);
    static constexpr s16 kCorner[4][2] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    for (const auto& c : kCorner) GXPosition3s16(c[0], c[1], s16(z));
    EndDisplay2D();
    EndDisplayList2(NormalPrim, 0);
  }
  GLPicture outlined(s32 variant, u32 mode, s32 alpha) {
    return with([&] { outline_draw(m, rect, variant, mode, alpha); });
  }
  _PS2_MODEL* m = nullptr;
  s32 rect[4] = {};
};

// Row 260 crosses the body; x 320 is its middle, and the pattern shows at
// x 8 whatever the effect.
constexpr u32 kRow = 260, kBody = 320;

// a over b with weight w / 255 per channel (alpha blending of 8-bit colours).
bool blended(u32 got, u32 a, u32 b, u32 w) {
  for (int sh = 8; sh < 32; sh += 8) {
    const s32 ca = s32((a >> sh) & 255), cb = s32((b >> sh) & 255), cg = s32((got >> sh) & 255);
    if (std::abs(cg - (ca * s32(w) + cb * (255 - s32(w))) / 255) > 2) return false;
  }
  return true;
}
// The first pixel of row y left of the model that differs from the plain
// frame, scanning from x toward the left edge.
u32 first_change_left(const GLPicture& p, const GLPicture& ref, u32 x, u32 y) {
  while (x > 0 && pixel(p, x, y) == pixel(ref, x, y)) --x;
  return x;
}

}  // namespace

// The character at opacity 0.3: where it stands the stripes show through
// at 0.7 (background alpha trunc(255 - 76.5) = 178), the rectangle is
// aligned, outside it nothing changes.
TEST_F(SbGfx, FakeAlphaOverAPatternedBackground) {
  const GLPicture ref = plain();
  const u32 bg = behind(kBody, kRow);
  const GLPicture p = with([&] { nise_alpha_end(m, rect, 0.3f); });
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i] % 4, 0) << i;
  EXPECT_TRUE(blended(pixel(p, kBody, kRow), bg, pixel(ref, kBody, kRow), 178)) << std::hex << pixel(p, kBody, kRow);
  EXPECT_EQ(pixel(p, 8, 8), kStripeA);
  expect_picture(p, "sb_fake_alpha", 0xaea5bdc99d6b3b3cull);
}

// Opacities the conversion cannot hold (NaN, huge) draw no background; a
// negative one draws all of it.
TEST_F(SbGfx, FakeAlphaOfOddOpacities) {
  const GLPicture ref = plain();
  const u32 bg = behind(kBody, kRow);
  const struct {
    f32 a;
    u32 want;
  } cases[] = {{std::nanf(""), pixel(ref, kBody, kRow)}, {3e9f, pixel(ref, kBody, kRow)}, {-1.0f, bg}};
  for (const auto& c : cases)
    EXPECT_EQ(pixel(with([&] { nise_alpha_end(m, rect, c.a); }), kBody, kRow), c.want) << c.a;
}

// A black outline one pixel wide around the character; the character and
// everything outside the outline as drawn plainly.
TEST_F(SbGfx, OutlineVariant0) {
  const GLPicture ref = plain();
  const GLPicture p = outlined(0, 0x000000FFu, 255);
  EXPECT_EQ(pixel(p, kBody, kRow), pixel(ref, kBody, kRow));
  const u32 edge = first_change_left(p, ref, kBody, kRow);
  EXPECT_EQ(pixel(p, edge, kRow), 0x000000FFu);
  EXPECT_EQ(pixel(p, edge - 1, kRow), pixel(ref, edge - 1, kRow));
  EXPECT_EQ(pixel(p, 8, 8), kStripeA);
  expect_picture(p, "sb_outline0", 0x6c6e576986badc18ull);
}

// Variant 1 draws the same outline over everything; variant 0 leaves it at
// the depth of the model's position. A plane drawn afterwards between that
// depth and the model's far side covers the outline of variant 1 only.
TEST_F(SbGfx, OutlineVariant1) {
  GLPicture p[2];
  for (s32 variant = 0; variant < 2; ++variant) {
    p[variant] = with([&] {
      outline_draw(m, rect, variant, 0x000000FFu, 255);
      plane_at((calc_mdl_bbox_z(m, 0) + calc_mdl_bbox_z(m, 1)) / 2);
    });
  }
  const u32 edge = first_change_left(p[0], p[1], kBody, kRow);
  EXPECT_EQ(pixel(p[0], edge, kRow), 0x000000FFu);
  EXPECT_EQ(pixel(p[1], edge, kRow), 0x40C040FFu);
  EXPECT_EQ(pixel(p[1], kBody, kRow), pixel(p[0], kBody, kRow));
  expect_picture(p[0], "sb_outline0_plane", 0x3fdd2071af84b3d8ull);
  expect_picture(p[1], "sb_outline1_plane", 0x9cf6378eb079c958ull);
}

// The renderer draws the outline's mask quads only within the boxes where
// the copied mask may be non-zero (each of them discards its fragments where
// the mask reads 0). A plane drawn afterwards just behind the model's far
// side shows where the spread masks wrote depth: every pixel, colour and
// depth, must come out as with every quad drawn whole.
TEST_F(SbGfx, OutlineMasksWithinTheCharacterGiveTheWholePicture) {
  for (s32 variant = 0; variant < 2; ++variant) {
    GLPicture p[2];
    u64 limited[2] = {};
    for (int limit = 0; limit < 2; ++limit) {
      gl_render_limit_masks(limit != 0);
      const u64 before = gl_render_stats().draws_limited;
      p[limit] = with([&] {
        outline_draw(m, rect, variant, 0x000000FFu, 255);
        plane_at(calc_mdl_bbox_z(m, 0) + 1);
      });
      limited[limit] = gl_render_stats().draws_limited - before;
    }
    gl_render_limit_masks(true);
    EXPECT_EQ(limited[0], 0u) << variant;
    // Four spread masks, the subtraction and the two black masks.
    EXPECT_GE(limited[1], 7u) << variant;
    ASSERT_EQ(p[0].rgba.size(), p[1].rgba.size());
    u32 differ = 0;
    for (size_t i = 0; i < p[0].rgba.size(); ++i) differ += p[0].rgba[i] != p[1].rgba[i];
    EXPECT_EQ(differ, 0u) << variant;
  }
}

// Mode 0 at alpha 127: no outline, the background at 128 over the character.
TEST_F(SbGfx, Mode0AtHalfAlpha) {
  const GLPicture ref = plain();
  const u32 bg = behind(kBody, kRow);
  const GLPicture p = outlined(0, 0, 127);
  EXPECT_TRUE(blended(pixel(p, kBody, kRow), bg, pixel(ref, kBody, kRow), 128));
  const u32 edge = first_change_left(p, ref, kBody, kRow);
  EXPECT_NE(pixel(p, edge, kRow), 0x000000FFu);
  expect_picture(p, "sb_mode0_half", 0x41c90ca9a37c3f6dull);
}

// The outline at alpha 128: character and outline with the background at
// 127 over them.
TEST_F(SbGfx, OutlineAtAlpha128) {
  const GLPicture ref = plain();
  const u32 bg = behind(kBody, kRow);
  const GLPicture p = outlined(0, 0x000000FFu, 128);
  EXPECT_TRUE(blended(pixel(p, kBody, kRow), bg, pixel(ref, kBody, kRow), 127));
  expect_picture(p, "sb_outline_a128", 0x560c7a400779c792ull);
}

// Developer switch 3865: the aligned area under a translucent rectangle.
TEST_F(SbGfx, Switch3865MarksTheArea) {
  const GLPicture ref = plain();
  flag_bit_set(kOutlineMarkFlag);
  const GLPicture p = outlined(0, 0x000000FFu, 255);
  const u32 x = u32(rect[0]), y = u32(rect[1]);
  EXPECT_TRUE(blended(pixel(p, x, y), kOutlineMarkColor, pixel(ref, x, y), kOutlineMarkColor & 0xFF))
      << std::hex << pixel(p, x, y);
  EXPECT_EQ(pixel(p, x - 1, y), pixel(ref, x - 1, y));
  expect_picture(p, "sb_marker", 0xe31f5491e9452c5aull);
}

// A model outside the view has an empty rectangle: the effects record
// nothing and the frame is the one without them.
TEST_F(SbGfx, EmptyRectangleDrawsNothing) {
  m->pos[0] = 5000;
  auto draw_unseen = [&] {
    pattern();
    ReservePrim(NormalPrim, 10);
    DrawModel(m);
  };
  draw_unseen();
  const u64 without = picture_hash(frame());
  draw_unseen();
  _PRIM_ENTRY* const before = NormalPrim->cur;
  nise_alpha_start(m, rect);
  nise_alpha_end(m, rect, 0.5f);
  outline_start(m, rect, 1);
  outline_draw(m, rect, 0, 0x000000FFu, 128);
  EXPECT_EQ(NormalPrim->cur, before);
  EXPECT_EQ(NormalPrim->nreserve, 10);
  EXPECT_EQ(picture_hash(frame()), without);
}

namespace {
// The state commands of display lists, in order.
struct Commands : gxs::Visitor {
  std::vector<std::vector<u32>> seen;  // command, then its words
  void state(u8 cmd, const u32* w, u32 n) override {
    std::vector<u32> c{cmd};
    c.insert(c.end(), w, w + n);
    seen.push_back(c);
  }
  void draw(u8, u32, u32, const u8*, u32, const gxs::VtxState&) override {}
  void run(const _PRIM_ENTRY& e) {
    gxs::VtxState vs;
    gxs::run(from_addr32<const u8>(e.addr), e.size, this, vs);
  }
  // The commands among `cmds`, as (command, first word, second word).
  std::vector<std::vector<u32>> only(std::initializer_list<u32> cmds) const {
    std::vector<std::vector<u32>> out;
    for (const auto& c : seen)
      for (u32 k : cmds)
        if (c[0] == k) out.push_back({c[0], c.size() > 1 ? c[1] : 0, c.size() > 2 ? c[2] : 0});
    return out;
  }
};
}  // namespace

// The background copy goes into the first entry reserved before the model:
// copy filter off, copy clear black with alpha 0 and the far depth, the
// copy clearing its area, the texture cache invalidated, the copy clear
// back to the screen colour, the copy filter back to the render mode's.
TEST_F(SbGfx, BackgroundCopyInTheReservedEntry) {
  GXRenderModeObj mode{};
  mode.aa = 0;
  Rmode = &mode;
  SetBkColor(0x203040FFu);
  pattern();
  _PRIM_ENTRY* const reserved = NormalPrim->cur;
  draw_model();
  _PRIM_ENTRY* const outline = NormalPrim->cur;
  outline_draw(m, rect, 0, 0x000000FFu, 255);
  Rmode = nullptr;
  Commands c;
  c.run(*reserved);
  using V = std::vector<std::vector<u32>>;
  const u32 w = u32(rect[2] - rect[0]), h = u32(rect[3] - rect[1]);
  EXPECT_EQ(c.only({gxs::kCopyFilter, gxs::kCopyClear, gxs::kTexCopySrc, gxs::kTexCopyDst, gxs::kCopyTex,
                    gxs::kInvalidateTex}),
            (V{{gxs::kCopyFilter, 0, 0}, {gxs::kCopyClear, 0x00000000u, 0xFFFFFF}, {gxs::kTexCopySrc, u32(rect[0]), u32(rect[1])},
               {gxs::kTexCopyDst, w, h}, {gxs::kCopyTex, addr32(ScreenTempBuf), 1}, {gxs::kInvalidateTex, 0, 0},
               {gxs::kCopyClear, 0x20304000u, 0xFFFFFF}, {gxs::kCopyFilter, 0, 1}}));
  // The copies after the model: the B8 and RGBA8 copies in one list, the
  // outline's B8 copy in another, each between the filter off and back.
  Commands after;
  for (_PRIM_ENTRY* e = outline; e < NormalPrim->cur; ++e) after.run(*e);
  const V copies = after.only({gxs::kCopyFilter, gxs::kTexCopyDst, gxs::kCopyTex});
  EXPECT_EQ(copies, (V{{gxs::kCopyFilter, 0, 0}, {gxs::kTexCopyDst, w, h}, {gxs::kCopyTex, addr32(ScreenTempBuf2H), 0},
                       {gxs::kTexCopyDst, w, h}, {gxs::kCopyTex, addr32(ScreenTempBuf2), 0}, {gxs::kCopyFilter, 0, 1},
                       {gxs::kCopyFilter, 0, 0}, {gxs::kTexCopyDst, w, h}, {gxs::kCopyTex, addr32(ScreenTempBuf2HB), 0},
                       {gxs::kCopyFilter, 0, 1}}));
}

// The GL work of a frame with the outline pass (copies kept as textures,
// blends, lit model) recorded and played back bare after another frame
// (its copies in the same textures, a red outline) reads back the picture
// that frame showed.
TEST_F(SbGfx, ARecordedFramePlayedBackShowsItsPicture) {
  glr::GLRecording& rec = glr::gl_render_recording();
  rec.on = true;
  pattern();
  draw_model();
  outline_draw(m, rect, 0, 0x000000FFu, 255);
  PktSend();
  const GLPicture shown = finish();
  rec.on = false;
  for (_PRIM_LIST* l : {NormalPrim, TransPrim}) l->cur = l->top;
  EXPECT_GT(rec.draws(), 10u);
  const GLPicture other = outlined(0, 0xFF0000FFu, 255);
  ASSERT_NE(picture_hash(other), picture_hash(shown));
  gl_render_with_context([&] { rec.play(); });
  EXPECT_TRUE(rec.last_read() == shown.rgba);
  gl_render_with_context([&] { rec.reset(); });
}
