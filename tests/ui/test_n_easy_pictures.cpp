// Easy objects drawn through the packets and the renderer, held to exact
// hashes on the pinned renderer and the disc's fonts: sprites mirrored,
// turned about a corner and flat, a half-length line, a blink at a fixed
// phase; texts centred, right-aligned, shadowed and tightened in three cell
// sizes, and under the font-ramp switch.
#include <cstring>
#include "engine/vq_font.h"
#include "engine/vq_prim.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "tests/engine/draw2d_fixture.h"
#include "tools/lib/tpl_writer.h"
#include "ui/n_easy.h"

using namespace gfxtest;

namespace {
class EasyPictures : public Draw2D {
 protected:
  void SetUp() override {
    Draw2D::SetUp();
    if (IsSkipped()) return;
    std::memset(&GameEnv, 0, sizeof GameEnv);
    easy_test_reset();
    fonts_pinned = load_disc_fonts(2);
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
  }
  // A 64 x 32 picture: red rising to the right, green downwards, a blue
  // corner block at the top left, so every mirror shows.
  static void* picture() {
    TplPicture p;
    p.w = 64, p.h = 32;
    for (u32 y = 0; y < p.h; ++y)
      for (u32 x = 0; x < p.w; ++x) {
        const bool corner = x < 16 && y < 12;
        p.rgba.insert(p.rgba.end(), {u8(corner ? 0 : x * 4), u8(corner ? 0 : y * 8), u8(corner ? 255 : 60), 255});
      }
    const std::vector<u8> file = tpl_build({TplImage{p, GX_TF_RGBA8}});
    u8* img = game_alloc(u32(file.size()));
    std::memcpy(img, file.data(), file.size());
    return img;
  }
  // Two frames (an object is drawn from its second), then the picture
  // over a mid-grey ground.
  const GLPicture& shoot() {
    ExecPrgList(&gSystemGrp[1]);
    ExecPrgList(&gSystemGrp[16]);
    prim_draw_square2(FloorPrim, 0, 0, 640, 0, 0, 480, 640, 480, 0x606870FF);
    ExecPrgList(&gSystemGrp[1]);
    ExecPrgList(&gSystemGrp[16]);
    return end_frame();
  }
  bool fonts_pinned = false;
};
}  // namespace

TEST_F(EasyPictures, SpritesLinesAndBlink) {
  void* img = picture();
  struct Row { _EASY_SPR_TBL t; u32 flg; };
  const Row rows[] = {
      {{80, 60, 128, 64, 0, 0, 64, 32, 0xFFFFFFFF, 255, 1, 1, 0}, EASY_NO_BLINK},                   // plain
      {{240, 60, 128, 64, 0, 0, 64, 32, 0xFFFFFFFF, 255, 1, 1, 0}, EASY_NO_BLINK | EASY_MIRROR_U},  // mirrored in u
      {{400, 60, 128, 64, 0, 0, 64, 32, 0xFFFFFFFF, 255, 1, 1, 0}, EASY_NO_BLINK | EASY_MIRROR_V},  // mirrored in v
      {{560, 200, 128, 64, 0, 0, 64, 32, 0xFFFFFFFF, 255, 1, 1, 0}, EASY_NO_BLINK},                 // name plate
      {{120, 300, 160, 80, 0, 0, 0, 0, 0xFF2080E0, 255, 0, 0, 0}, EASY_NO_BLINK},                    // flat quad
      {{320, 300, 100, 100, 0, 0, 0, 0, 0xFFF0D020, 255, 0, 0, 0}, EASY_BLINK},                      // blink
  };
  _EASY_SPR* s[6];
  for (s32 i = 0; i < 6; ++i) {
    s[i] = easy_spr_init_one(&rows[i].t, 0);
    s[i]->inf.flg = rows[i].flg;
    if (rows[i].t.tex_no) easy_spr_tex_set(s[i], img, 0);
  }
  // Turned a quarter back about its top-left corner, which stays put.
  s[3]->spr.rot = -1.5708f;
  s[3]->spr.org[0] = s[3]->spr.org[1] = -1.0f;
  // The blink held at a fixed phase: a sixth of a turn on, alpha factor 3/4.
  s[5]->inf.add_r = 0;
  s[5]->inf.r = 0x2AAA;
  const _EASY_LINE_TBL line = {0, 0, 200, 100, 0xFFFFFFFF, 255, 0, 2, {}};
  _EASY_LINE* l = easy_line_init_one(&line, 0);
  l->inf.pos[0] = 420, l->inf.pos[1] = 260;
  l->inf.scale = 0.5f;
  l->inf.flg = EASY_NO_BLINK;
  expect_picture(shoot(), "easy_sprites", 0x10996cdee60dea3full);
}

TEST_F(EasyPictures, TextsInThreeCellSizes) {
  struct Row { s16 x, y, size; u32 flg; };
  const Row rows[] = {
      {320, 40, 18, EASY_CENTRE}, {320, 80, 22, EASY_CENTRE}, {320, 120, 28, EASY_CENTRE},
      {620, 180, 18, EASY_RIGHT}, {620, 220, 22, EASY_RIGHT}, {620, 260, 28, EASY_RIGHT},
      {20, 320, 22, EASY_SHADOW}, {20, 360, 28, EASY_SHADOW | EASY_TIGHT1 | EASY_TIGHT2 | EASY_TIGHT4},
      {20, 400, 18, EASY_TIGHT4},
  };
  for (const Row& r : rows) {
    const _EASY_FNT_TBL t = {r.x, r.y, r.size, r.size, 0xFFFFF0C0, 255, s16(r.flg | EASY_NO_BLINK), 0, "Easy 2D text 123", {}};
    easy_fnt_init_one(&t, 0);
  }
  const GLPicture& p = shoot();
  if (fonts_pinned) expect_picture(p, "easy_texts", 0x290f27c5b9cee91eull);
}

TEST_F(EasyPictures, TextUnderTheFontRampSwitch) {
  flag_bit_set(DSW_FONT_RAMP);
  const _EASY_FNT_TBL t = {40, 240, 28, 28, 0xFF806040, 255, s16(EASY_NO_BLINK), 0, "Ramp 3854", {}};
  easy_fnt_init_one(&t, 0);
  const GLPicture& p = shoot();
  if (fonts_pinned) expect_picture(p, "easy_text_ramp", 0x3af7bf9daca4a3eull);
}
