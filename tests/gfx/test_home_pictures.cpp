// Home-button menu pictures: the prohibited icon at full alpha under its
// projection, and the open menu (the disc's layout) with the cursor on the
// reset button, over a plain backdrop. No font is loaded here, so the
// labels are absent; test_home_run.cpp has the whole menu with its labels
// over the game's saved frame.
#include <cstring>
#include <vector>
#include "platform/jx_home.h"
#include "sdk/hbm.h"
#include "sdk/mtx.h"
#include "sdk/tpl.h"
#include "tests/gfx/gfx_harness.h"
#include "tools/lib/home_menu_writer.h"

namespace {
using namespace gfxtest;

u8* copy_in(const std::vector<u8>& bytes) {
  u8* p = game_alloc(u32(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  return p;
}

void menu_projection(f32 left, f32 right) {
  Mtx44 m;
  C_MTXOrtho(m, 228.0f, -228.0f, left, right, 0.0f, -16777215.0f);
  GXSetProjection(m, GX_ORTHOGRAPHIC);
}

using HomePicture = Gfx;

TEST_F(HomePicture, ProhibitedIconAtFullAlpha) {
  const std::vector<u8> icon = home_icon_build();
  auto* tpl = reinterpret_cast<TPLPalette*>(copy_in(icon));
  ASSERT_TRUE(TPLBind(tpl, u32(icon.size())));
  tHOME_UseGameServices();
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x406080FF);
  menu_projection(-304.0f, 304.0f);
  const f32 xy[4][2] = {{-256, 132}, {-256, 188}, {-200, 188}, {-200, 132}};
  const f32 st[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  ASSERT_TRUE(hbm_draw_tpl_quad(tpl, 0, xy, st, 0xFFFFFFFFu));
  const GLPicture& p = finish();
  // The icon's ring is red, near the top left; the backdrop elsewhere.
  EXPECT_EQ(pixel(p, 600, 400), 0x406080FFu);
  expect_picture(p, "home_icon", 0x68bbb72532bf8d76ull);
}

TEST_F(HomePicture, OpenMenuWithTheCursorOnReset) {
  const HomeMenuDesc d = home_menu_default();
  const std::vector<u8> layout = home_layout_build(d), csv = home_labels_build(d), cfg = home_config_build(d),
                        spk = home_speaker_sound_build();
  HBMDataInfo info{};
  info.layoutBuf = copy_in(layout), info.layoutSize = u32(layout.size());
  info.msgBuf = copy_in(csv), info.msgSize = u32(csv.size());
  info.configBuf = copy_in(cfg), info.configBufSize = u32(cfg.size());
  info.spkSeBuf = copy_in(spk), info.spkSeSize = u32(spk.size());
  info.mem = game_alloc(kHbmWorkSize), info.memSize = kHbmWorkSize;
  info.adjust = {52.0f / 38.0f, 1.0f};
  tHOME_UseGameServices();
  ASSERT_TRUE(HBMCreate(&info));
  HBMSetAdjustFlag(1);
  HBMInit();
  KPADStatus k{};
  k.dev_type = WPAD_DEV_CLASSIC;
  HBMControllerData con{};
  con.wiiCon[0] = HBMKPadData{&k, {0.3f, -0.1f}, WPAD_DEV_CLASSIC};
  EXPECT_EQ(HBMCalc(&con), -1);
  ASSERT_EQ(hbm_highlight(), 2);  // the reset button
  desc_pos_clr();
  rect(0, 0, 640, 480, 0x406080FF);
  menu_projection(-416.0f, 416.0f);
  HBMDraw();
  const GLPicture& p = finish();
  expect_picture(p, "home_menu", 0xf73730ea9e794564ull);
}
}  // namespace
