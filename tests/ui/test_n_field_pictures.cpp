// The string list's box drawn through the packets and the renderer, held to
// exact hashes on the pinned renderer and the disc's fonts and menu pack:
// the room name of one and two lines, one mid-fade, and a four-line
// line-mode list.
#include <cstring>
#include "engine/vq_cmp.h"
#include "engine/vq_font.h"
#include "engine/vq_prim.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "tests/engine/draw2d_fixture.h"
#include "ui/n_easy.h"
#include "ui/n_field.h"
#include "ui/ruv_data.h"

using namespace gfxtest;

namespace {
class FieldPictures : public Draw2D {
 protected:
  void SetUp() override {
    Draw2D::SetUp();
    if (IsSkipped()) return;
    std::memset(&GameEnv, 0, sizeof GameEnv);
    easy_test_reset();
    InitVqTsCommonGrp();
    str_list_work = nullptr;
    fonts_pinned = load_disc_fonts(3);
    load_disc_menu_pack();
    FrameIndex ^= 1;
    PktSwap(s32(FrameIndex));
  }
  void TearDown() override {
    ruv_data = nullptr;
    ruv_data_size = 0;
    str_list_work = nullptr;
    Draw2D::TearDown();
  }
  // Frames of the list's task and objects (each object is drawn from its
  // second), then the picture over a mid-grey ground.
  const GLPicture& shoot(int frames = 12) {
    for (int i = 0; i < frames; ++i) {
      TsGrpExec(&TsCtrlGrp1);
      ExecPrgList(&gSystemGrp[1]);
    }
    prim_draw_square2(FloorPrim, 0, 0, 640, 0, 0, 480, 640, 480, 0x606870FF);
    ExecPrgList(&gSystemGrp[16]);
    ExecPrgList(&gSystemGrp[16]);
    return end_frame();
  }
  bool fonts_pinned = false;
};
}  // namespace

TEST_F(FieldPictures, RoomNameBoxes) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    int frames;
    u64 hash;
  };
  const Case cases[] = {
      {"field_room_one", {"試験の村"}, 12, 0xe0086af146b861b6ull},
      {"field_room_two", {"試験の村", "ひがしの　ひろば"}, 12, 0xc5ed7b2c8a679c48ull},
  };
  for (const Case& c : cases) {
    for (const char* l : c.lines) CenterStrListAdd(l, 0);
    const GLPicture& p = shoot(c.frames);
    if (fonts_pinned) expect_picture(p, c.name, c.hash);
    CenterStrListEnd();
    ExecPrgList(&gSystemGrp[1]);
  }
}

TEST_F(FieldPictures, MidFadeAndLineMode) {
  CenterStrListAdd("試験の村", 1);
  const GLPicture& p = shoot(5);  // 0.8^3 of its alpha left
  if (fonts_pinned) expect_picture(p, "field_room_fade", 0xd787e5c5d2b658b3ull);
  CenterStrListEnd();
  ExecPrgList(&gSystemGrp[1]);
  CenterStrListCtrl("のこり 12", 0);
  CenterStrListCtrl("ひろった 3", 1);
  CenterStrListCtrl("", 2);
  CenterStrListCtrl("スコア 120", 3);
  const GLPicture& q = shoot();
  if (fonts_pinned) expect_picture(q, "field_line_mode", 0xced1afd07a4e124cull);
}
