// The viewer's configuration menu: its opener, its items, the backdrop
// colour, Reset All, the cache clear and the field-part listing.
#include <numbers>
#include "engine/vq_disp.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs.h"
#include "engine/vq_gs.h"
#include "game/cam.h"
#include "game/obj.h"
#include "tests/engine/fld_run_fixture.h"
#include "tests/game/viewer_menu_fixture.h"

namespace {
using ViewerConfig = ViewerMenus;

TEST_F(ViewerConfig, OpenerAnswersOneWhileOpenThenZeroOnceAfterItCloses) {
  EXPECT_EQ(viewer_config_menu(), 1);
  ASSERT_EQ(menus().size(), 1u);
  _DBG_SELECT* tp = newest();
  EXPECT_EQ(tp->id, VIEWER_MENU_CONFIG);
  EXPECT_EQ(tp->xtop, 32);
  EXPECT_EQ(tp->ytop, 52);
  EXPECT_EQ(tp->parent, nullptr);
  EXPECT_EQ(gViewerFlag, VIEWER_CONFIG_OPEN);
  frame();
  EXPECT_EQ(viewer_config_menu(), 1);  // still open: nothing new
  EXPECT_EQ(menus().size(), 1u);
  frame(DBG_PAD_START);
  EXPECT_TRUE(menus().empty());
  EXPECT_EQ(gViewerFlag, VIEWER_CLOSED);
  EXPECT_EQ(viewer_config_menu(), 0);
  EXPECT_EQ(gViewerFlag, 0);
  EXPECT_TRUE(menus().empty());
  EXPECT_EQ(viewer_config_menu(), 1);  // the next call opens it again
  EXPECT_EQ(menus().size(), 1u);
}

TEST_F(ViewerConfig, TheEighteenItemsWithTheirKindsAndTargets) {
  constexpr s32 F = DBG_ITEM_FUNC, B = DBG_ITEM_BIT, N = DBG_ITEM_NBIT, S = DBG_ITEM_S16, W = DBG_ITEM_S32,
                R = DBG_ITEM_FLOAT;
  // What lo means depends on the kind: for the two bit kinds it is the bit number, for the others
  // the lower limit. Only the float rows use step.
  struct Row {
    const char* label;
    s32 kind;
    const void* data;
    s32 lo, hi;
    intptr_t step;
  };
  // The camera number is a 32-bit word and is edited as one.
  const Row want[] = {
      {"Reset All    ", F, nullptr, 0, 0, 0},
      {"flag edit    ", F, nullptr, 0, 0, 0},
      {"Light No.    ", S, &g_fld_light_no, 0, 4, 0},
      {"Emv No.      ", W, &g_fld_camera_no, 0, 5, 0},
      {"BackColor    ", F, nullptr, 0, 0, 0},
      {"MotionLoop    ", N, GameEnv.bit_flag, 3884, 0, 0},
      {"MotionStep    ", B, GameEnv.bit_flag, 3885, 0, 0},
      {"DispFrame     ", B, GameEnv.bit_flag, 3886, 0, 0},
      {"DamageModel   ", S, &g_damge_model, 0, 8, 0},
      {"Reload cel.tm2", F, nullptr, 0, 0, 0},
      {"Cel Shading   ", B, GameEnv.bit_flag, 3887, 0, 0},
      {"Cache Clear   ", F, nullptr, 0, 0, 0},
      {"Walk V1       ", R, &g_walk_v1, -100, 100, 100},
      {"Walk K        ", R, &g_walk_k, -100, 100, 100},
      {"RUV MENU      ", B, GameEnv.bit_flag, 0, 0, 0},
      {"SceneAmbient  ", R, &g_scene_ambient, 0, 1, 10},
      {"HideWall      ", N, GameEnv.bit_flag, 3915, 0, 0},
      {"RsdSeach        ", F, nullptr, 0, 0, 0},
  };
  ASSERT_EQ(viewer_config_menu(), 1);
  _DBG_SELECT* tp = newest();
  ASSERT_EQ(tp->ny, kViewerConfigItems);
  // Checked before the loop, which indexes this table by the menu's row.
  ASSERT_EQ(std::size(want), size_t(kViewerConfigItems));
  for (s32 i = 0; i < tp->ny; ++i) {
    const _DBG_ITEM& it = tp->item[i];
    const Row& w = want[i];
    SCOPED_TRACE(w.label);
    EXPECT_STREQ(it.str, w.label);
    EXPECT_EQ(it.type, w.kind);
    // Function items are only checked for having a function; they have no target or range to
    // compare.
    if (w.kind == F) {
      EXPECT_NE(it.action.func, nullptr);
      continue;
    }
    EXPECT_EQ(it.data, w.data);
    EXPECT_EQ(it.val_min, w.lo);
    // A bit item keeps its bit number in val_min and has no upper limit, so val_max is left out
    // for both bit kinds.
    if (w.kind != B && w.kind != N) {
      EXPECT_EQ(it.val_max, w.hi);
    }
    if (w.kind == R) {
      EXPECT_EQ(it.action.step, w.step);
    }
  }
}

// A 16-bit item over the 32-bit camera number would write only half of it.
TEST_F(ViewerConfig, TheCameraNumberIsEditedAsAWholeWord) {
  ASSERT_EQ(viewer_config_menu(), 1);
  frame();
  newest()->cursor.y = 3;
  // The low half of this value is 0x1170. One step down is still above the limit, so the word
  // becomes 5; writing only the low half would have left 0x10005.
  g_fld_camera_no = 0x11170;
  frame(0, DBG_PAD_LEFT);
  EXPECT_EQ(g_fld_camera_no, 5);
  // All bits set, so a step up must carry through both halves to give 0.
  g_fld_camera_no = -1;
  frame(0, DBG_PAD_RIGHT);
  EXPECT_EQ(g_fld_camera_no, 0);
  g_fld_camera_no = 0;
}

TEST_F(ViewerConfig, BackdropColourStartsFromTheBytesAndIsWrittenEveryFrame) {
  ASSERT_EQ(viewer_config_menu(), 1);
  frame();
  // The bytes from the top are red 0x20, green 0x40 and blue 0x60. The lowest byte is not edited
  // and comes back as 0, giving 0x20406000.
  g_back_color = 0x204060FF;
  choose(4);
  ASSERT_EQ(menus().size(), 2u);
  _DBG_SELECT* tp = newest();
  EXPECT_EQ(tp->id, VIEWER_MENU_BACK_COLOR);
  EXPECT_EQ(tp->parent, menus()[0]);
  ASSERT_EQ(tp->ny, 3);
  const char* labels[] = {"R", "G", "B"};
  // The menu edits these three 16-bit values and not the packed word, which is built from them
  // again in each of its frames.
  const s16* values[] = {&g_back_r, &g_back_g, &g_back_b};
  for (s32 i = 0; i < 3; ++i) {
    EXPECT_STREQ(tp->item[i].str, labels[i]);
    EXPECT_EQ(tp->item[i].type, DBG_ITEM_S16_LOOP);
    EXPECT_EQ(tp->item[i].data, values[i]);
    EXPECT_EQ(tp->item[i].val_min, 0);
    EXPECT_EQ(tp->item[i].val_max, 255);
  }
  EXPECT_EQ(g_back_r, 0x20);
  EXPECT_EQ(g_back_g, 0x40);
  EXPECT_EQ(g_back_b, 0x60);
  frame();  // the menu's first frame only starts it
  frame();
  EXPECT_EQ(u32(g_back_color), 0x20406000u);
  EXPECT_EQ(GetBkColor(), 0x20406000u);
  // Red wraps from 0 down to 255; blue from 255 up to 0.
  g_back_r = 0;
  g_back_b = 255;
  // The cursor is still on R, so red goes from 0 to 255 while blue keeps its 255: 0xFF40FF00.
  // Right on row 2 then takes blue to 0.
  frame(0, DBG_PAD_LEFT);
  EXPECT_EQ(u32(g_back_color), 0xFF40FF00u);
  tp->cursor.y = 2;
  frame(0, DBG_PAD_RIGHT);
  EXPECT_EQ(u32(g_back_color), 0xFF400000u);
  EXPECT_EQ(GetBkColor(), 0xFF400000u);
}

TEST_F(ViewerConfig, ResetAllClosesTheMenusAndReturnsToTheStartScene) {
  _CAMERA cam{};
  CurrentCamera = &cam;
  g_damge_model = 5;
  // Two flags are set to show that the reset clears GAME_FLAG_KEEP alone and leaves the map viewer
  // bit.
  GameFlag = GAME_FLAG_KEEP | GAME_FLAG_MAP_VIEWER;
  // Any non-null address will do: the test only looks at whether the pointer is cleared.
  g_gmo = reinterpret_cast<_PS2_MODEL*>(&cam);
  ASSERT_EQ(viewer_config_menu(), 1);
  frame();
  choose(0);
  EXPECT_EQ(g_damge_model, 0);
  EXPECT_EQ(CurrentCamera, nullptr);
  EXPECT_EQ(GameFlag & GAME_FLAG_KEEP, 0u);
  EXPECT_NE(GameFlag & GAME_FLAG_MAP_VIEWER, 0u);
  EXPECT_EQ(g_gmo, nullptr);
  bool requested = false;
  for (const std::string& l : gh_test::read_lines(trace_path)) requested |= l == "scene request m_null mode 3";
  EXPECT_TRUE(requested);
  // The choice requests the close, and the menus go in the next frame.
  frame();
  EXPECT_TRUE(menus().empty());
  EXPECT_EQ(viewer_config_menu(), 0);
}

TEST_F(ViewerConfig, CacheClearEmptiesTheFileCacheAndClosesTheMenus) {
  put("cached.bin", std::vector<u8>(4096, 7));
  // Reading the file once puts it in the cache. The returned block is freed at once, yet the cache
  // still counts its own entry.
  _vq_free(FsAllocWX("cached.bin", nullptr));
  ASSERT_EQ(fs_cache_count(), 1);
  ASSERT_EQ(viewer_config_menu(), 1);
  frame();
  choose(11);
  EXPECT_EQ(fs_cache_count(), 0);
  frame();
  EXPECT_TRUE(menus().empty());
}

TEST_F(ViewerConfig, RsdSearchListsThePartsWithinFiftyUnits) {
  _FLD_ENV* f = fldtest::field(4, 2);
  _FLD_OBJ* o = f->map->obj;
  // About 22.4 units from the player, so it is listed; part 1 at 60 is not, and part 3 at 49 is
  // just inside.
  o[0].pos[0] = 10.0f;
  o[0].pos[2] = -20.0f;
  o[0].uid = 7;
  o[1].pos[0] = 60.0f;  // out of range
  o[2].mdl_id = 1;
  o[2].pos[1] = 1.25f;
  // Angles are stored in radians and listed in degrees: half of pi prints as 90.0 and minus pi as
  // -180.0.
  o[2].rot[1] = std::numbers::pi_v<f32> / 2;
  o[2].rot[2] = -std::numbers::pi_v<f32>;
  o[2].scl[0] = 2.5f;
  o[3].pos[2] = 49.0f;
  const f32 player[3] = {0, 0, 0};
  viewer_rsd_list(f, player);
  // A null field must add no part line; the expected lines below cover both calls together.
  viewer_rsd_list(nullptr, player);
  const std::vector<std::string> want = {
      "------------------ RSD SEARCH --------------------",
      "m0:0(7):(10.0,0.0,-20.0) (0.0,0.0,0.0) (1.0,1.0,1.0)",
      "m1:2(0):(0.0,1.2,0.0) (0.0,90.0,-180.0) (2.5,1.0,1.0)",
      "m0:3(0):(0.0,0.0,49.0) (0.0,0.0,0.0) (1.0,1.0,1.0)",
      "------------------ RSD SEARCH --------------------",
  };
  EXPECT_EQ(reports(), want);
}

// Without a player the search lists nothing; either way the menus close.
TEST_F(ViewerConfig, RsdSearchWithoutAPlayerGivesOnlyItsHeader) {
  // The menu item takes the position from this global, so null stands for a scene without a
  // player.
  Player1 = nullptr;
  ASSERT_EQ(viewer_config_menu(), 1);
  frame();
  choose(17);
  EXPECT_EQ(reports(), std::vector<std::string>{"------------------ RSD SEARCH --------------------"});
  frame();
  EXPECT_TRUE(menus().empty());
}
}  // namespace
