// The developer menu's screens drawn through the packets and the renderer,
// held to exact hashes on the pinned renderer and fonts: the main menu, the
// switch list, Perform on a driven clock, the value editor, a floating
// text mid-bounce, the battle-position picker's box and the hit volumes.
#include <cstring>
#include "battle/bhit.h"
#include "engine/dev.h"
#include "engine/vq_font.h"
#include "engine/vq_gs.h"
#include "engine/vq_prim.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_pad.h"
#include "game/viewer_cam.h"
#include "platform/jx_font.h"
#include "sdk/os_time.h"
#include "sdk/pad.h"
#include "tests/engine/draw2d_fixture.h"
#include "tools/lib/disc_writer.h"
#include "ui/line_shape.h"

using namespace gfxtest;

namespace {
class DebugPictures : public Draw2D {
 protected:
  void SetUp() override {
    Draw2D::SetUp();
    if (IsSkipped()) return;
    std::memset(&GameEnv, 0, sizeof GameEnv);
    font_init();
    // The debug font of the disc; hashes are held only against the pinned one.
    // FreeType 2.12.1, fonts-ipafont-gothic 00303
    fonts_pinned = load_disc_font(2, "font/MSGothic_u16_16_2.brfnt") == 0x022af3f29c9452c4ull;
    font_select(0);
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    // A ground under everything, the 3D overlays included.
    prim_draw_square2(FloorPrim, 0, 0, 640, 0, 0, 480, 640, 480, 0x305070FF);
    debug_menu_reset();
    std::memset(CnData, 0, sizeof CnData);
    MainFuncInitFlag = 1;
    GameFlag = 0;
    FrameCtrlCount = 0;  // the cursor's ">" shows in the first 30 frames of 60
  }
  void frame(u32 trg, u32 held = 0) {
    CnData[0].trg = CnData[0].rpt = trg;
    CnData[0].cnt = trg | held;
    GameDebugCtrl();
  }
  void draw() { GameDebugDraw(); }
  // A camera over the battle ground, on black: the ground would cover the
  // 3D list.
  static void battle_view() {
    InitMatrixSystem();
    FloorPrim->cur = FloorPrim->top;
    _CAMERA cam;
    viewer_camera_init(&cam);
    cam.view[0] = 0.0f, cam.view[1] = -60.0f, cam.view[2] = -120.0f;
    cam.rx = -0.35f, cam.ry = 0.0f;
    camera_calc_matrix(&cam);
  }
  void expect_screen(const char* name, u64 want) {
    const GLPicture& p = end_frame();
    if (fonts_pinned) expect_picture(p, name, want);
  }
  bool fonts_pinned = false;
};
}  // namespace

TEST_F(DebugPictures, MainMenu) {
  frame(PAD_TRIGGER_Z);
  frame(PAD_BUTTON_DOWN);
  draw();
  EXPECT_EQ(menu_list_rect[0], 8);
  EXPECT_EQ(menu_list_rect[1], 20);
  EXPECT_EQ(menu_list_rect[3], 20 + 13 * 23);
  expect_screen("debug_main_menu", 0x6619d75ef32329a7ull);
}

TEST_F(DebugPictures, MessageScreen) {
  debug_print_add("param: row 12 of the item sheet refused");
  debug_print_add("pack: damaged directory (32 bytes) looking for c000");
  draw();
  expect_screen("debug_message_screen", 0xbc4f08f248eb7206ull);
}

TEST_F(DebugPictures, SwitchListBesideTheDimmedMainMenu) {
  flag_bit_set(DSW_PERFORM);
  flag_bit_set(DSW_SCP_DISP);
  frame(PAD_TRIGGER_Z);
  for (int i = 0; i < 10; ++i) frame(PAD_BUTTON_DOWN);
  frame(PAD_BUTTON_A);
  frame(PAD_BUTTON_DOWN);
  frame(0);
  _CPU_TIME = 0, _DRAW_TIME = 0;
  draw();
  expect_screen("debug_switch_list", 0xed06434719afc007ull);
}

// A list an entry holds is drawn by the drawing pass alone: the control pass
// records nothing on the debug text lists, not even on the frame B gives the
// list back (its dimmed row would show over the full list the drawing pass
// draws then, two frames' menus on one picture).
TEST_F(DebugPictures, TheControlPassDrawsNoHeldList) {
  const u32 Z = PAD_TRIGGER_Z, A = PAD_BUTTON_A, B = PAD_BUTTON_B, D = PAD_BUTTON_DOWN;
  const std::vector<u32> to_switches = {Z, D, D, D, D, D, D, D, D, D, D, A};
  const std::vector<u32> to_params = {Z, D, D, D, D, D, D, D, D, A, 0, A};  // the party list
  struct Case {
    const char* what;
    std::vector<u32> keys;
    u32 measured;
  };
  auto plus = [](std::vector<u32> v, std::initializer_list<u32> more) {
    v.insert(v.end(), more);
    return v;
  };
  const Case cases[] = {
      {"main list dimmed beside the switch list", to_switches, 0},
      {"B back from the switch list", to_switches, B},
      {"parameter menu's top list dimmed", to_params, 0},
      {"party list dimmed beside the money editor", plus(to_params, {D, A}), 0},
      {"money being edited", plus(to_params, {D, A, A}), 0},
      {"B back from the money editor", plus(to_params, {D, A}), B},
  };
  auto entries = [] { return u32((DbgFontPrim->cur - DbgFontPrim->top) + (DbgFontPrimBk->cur - DbgFontPrimBk->top)); };
  for (const Case& c : cases) {
    debug_menu_reset();
    DebugMenuFuncP = nullptr;
    for (u32 k : c.keys) {
      FrameIndex ^= 1;
      PktSwap(s32(FrameIndex));
      frame(k);
      draw();
    }
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
    const u32 before = entries();
    frame(c.measured);
    EXPECT_EQ(entries(), before) << c.what;
    draw();
    EXPECT_GT(entries(), before) << c.what << ": the drawing pass shows the menu";
  }
}

// CPU 50 % (16666 microseconds) and GPU 99 % (red) of a frame.
TEST_F(DebugPictures, PerformOnADrivenClock) {
  flag_bit_set(DSW_PERFORM);
  _CPU_TIME = s32(OSMicrosecondsToTicks(16667));
  _DRAW_TIME = u32(OSMicrosecondsToTicks(33000));
  draw();
  expect_screen("debug_perform", 0xbc543823174a31e6ull);
}

TEST_F(DebugPictures, ValueEditorWithNamedNumbers) {
  flag_bit_set(DSW_VAL_EDIT);
  flag_bit_set(DSW_FONT_ADJUST);
  frame(0);  // the names of switch 3853
  debug_val[0] = 1.25f, debug_val[3] = -0.5f, debug_val[9] = 12.0f;
  CnData[0].rpt = PAD_BUTTON_DOWN;
  draw();  // the cursor moves to 1
  expect_screen("debug_value_editor", 0xdef9e0cc1104d7e4ull);
}

// Six control steps in: the text has risen by 2 x (4 x 7 - 2 x 2) pixels.
TEST_F(DebugPictures, FloatingTextMidBounce) {
  _DMY_TEXT* t = dmy_text_set("MISS", 16, 24, 0, 40, 1, 320.0f, 240.0f, 0.0f);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 6; ++i) {
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 3]);
    ++t->time;
  }
  EXPECT_EQ(t->yadd, -48);
  ExecPrgList(&gSystemGrp[PRG_DRAW0 + 2]);
  expect_screen("debug_floating_text", 0x95b40fd59a6ddf5cull);
}

TEST_F(DebugPictures, BattlePositionPickerBox) {
  battle_view();
  system_data_init = 4;
  frame(PAD_TRIGGER_Z);
  for (int i = 0; i < 5; ++i) frame(PAD_BUTTON_DOWN);
  frame(PAD_BUTTON_A);   // " BattleChara"
  frame(PAD_BUTTON_DOWN);  // row C
  frame(PAD_BUTTON_RIGHT); // slot 1
  frame(PAD_TRIGGER_L);    // height M
  frame(0);
  draw();
  expect_screen("debug_battle_picker", 0x2a1574366060a286ull);
}

// HitDisp: a sphere and a box standing on its point; a disabled volume is
// not drawn.
TEST_F(DebugPictures, HitVolumesAsWireShapes) {
  battle_view();
  const f32 sphere_at[3] = {-25.0f, -10.0f, 0.0f}, box_at[3] = {25.0f, 0.0f, 0.0f}, off_at[3] = {0, 0, 0};
  _BHIT_INFO* sphere = bhit_cre(bhit_get_id(), 0, 0, -1, nullptr);
  bhit_set_pos_world(sphere, sphere_at);
  bhit_set_shape_sphere(sphere, 12.0f);
  _BHIT_INFO* box = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
  bhit_set_pos_world(box, box_at);
  bhit_set_shape_box(box, 16.0f, 30.0f, 16.0f);
  _BHIT_INFO* off = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
  bhit_set_pos_world(off, off_at);
  bhit_set_shape_box(off, 40.0f, 40.0f, 40.0f);
  off->flag |= BHIT_DISABLE;
  flag_bit_set(DSW_HIT_DISP);
  draw();
  expect_screen("debug_hit_volumes", 0x6f0386584d58579cull);
  bhit_all_delete();
}

// The field overlay and the camera target's motion line,
// over a made-up player, field slot and day.
TEST_F(DebugPictures, FieldOverlayAndCameraTargetMotion) {
  static _OBJECT player;
  player.pos[0] = 12.5f, player.pos[1] = -3.0f, player.pos[2] = 40.25f;
  player.rot[1] = 16384;  // 90 degrees
  player.motnum = 7, player.f = 12.0f, player.fspd = 0.5f;
  Player1 = &player;
  static _FLD_SLOT slot;
  std::snprintf(slot.name, sizeof slot.name, "map/t01/t01.map");
  CurrentFld = &slot;
  game_day_set(GameEnv.headline, 12);
  static _CAMERA cam;
  cam.obj = &player;
  CurrentCamera = &cam;
  flag_bit_set(DSW_CAM_TARGET);
  flag_bit_set(DSW_SCP_DISP);
  draw();
  expect_screen("debug_field_overlay", 0xc0af3c24512a5d71ull);
  CurrentCamera = nullptr, CurrentFld = nullptr, Player1 = nullptr;
}
