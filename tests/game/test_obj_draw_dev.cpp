// The developer overlay of the object drawing (switch 3847): labels and
// boxes of objects and map-field objects, read from the trace lines the
// text and box stand-ins write.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/vq_fld.h"
#include "game/debug_print.h"
#include "game/obj_draw_dev.h"
#include "host/trace.h"
#include "script/scp_if.h"
#include "tests/game/test_obj_draw_fixture.h"
#include "tests/support/startup_fixture.h"

namespace {
using objdraw::ObjDraw;

struct Label {
  int x, y;
  unsigned col;
  std::string text;
};

class ObjOverlay : public ObjDraw {
 protected:
  void SetUp() override {
    ObjDraw::SetUp();
    dir = gh_test::temp_dir("obj_overlay");
    ASSERT_TRUE(gh_trace_open((dir / "trace.txt").c_str()));
    flag_bit_set(kObjDevOverlayFlag);
    MainFuncInitFlag = 1;
    unique_enum_max = 0;
  }
  void TearDown() override {
    gh_trace_close();
    std::filesystem::remove_all(dir);
    MainFuncInitFlag = 0;
    unique_enum_max = 0;
    ObjDraw::TearDown();
  }
  // The labels of one frame's overlay, in order, and the box lines.
  std::vector<Label> frame(std::vector<std::string>* boxes = nullptr) {
    gh_trace_close();
    std::filesystem::remove(dir / "trace.txt");
    gh_trace_open((dir / "trace.txt").c_str());
    obj_draw_update();
    gh_trace_close();
    std::vector<Label> out;
    for (const std::string& l : gh_test::read_lines(dir / "trace.txt")) {
      Label b{};
      int n = 0;
      if (std::sscanf(l.c_str(), "wfnt %d %d 12x20 %x %n", &b.x, &b.y, &b.col, &n) == 3 && n > 0) {
        b.text = l.substr(size_t(n));
        out.push_back(b);
      } else if (boxes && l.rfind("line cube", 0) == 0) {
        boxes->push_back(l);
      }
    }
    gh_trace_open((dir / "trace.txt").c_str());
    return out;
  }
  std::filesystem::path dir;
};

// Each label twice: black 2 pixels down and right, then in its colour; the
// box on the object, coloured by its state.
TEST_F(ObjOverlay, ObjectLabelsAndBoxes) {
  struct Head {
    s32 uid;
    const char* name;
  } head{7, "guard"};
  _OBJECT* named = add(1, 100);
  named->scp_tbl = &head;
  named->char_r = 8.0f;
  _OBJECT* event = add(2, 120);
  event->stat |= OBJ_STAT_EVENT;
  std::vector<std::string> boxes;
  const std::vector<Label> l = frame(&boxes);
  ASSERT_EQ(l.size(), 4u);
  // Ring order: the event object (no entry: "↓") first.
  EXPECT_EQ(l[0].text, "\x81\xAB");  // "↓" in Shift-JIS
  EXPECT_EQ(l[0].col, 0u);
  EXPECT_EQ(l[1].col, 0xFF2000FFu);
  EXPECT_EQ(l[0].x, l[1].x + 2);
  EXPECT_EQ(l[0].y, l[1].y + 2);
  EXPECT_EQ(l[3].text, "guard");
  EXPECT_EQ(l[3].col, 0xFFFF20FFu);
  EXPECT_EQ(l[3].x, 320 - 5 * 3);  // centred: 12 pixels per two bytes
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "line cube at 0.0 -2.5 120.0 rot 0 size 5.0 FF3000FF");
  EXPECT_EQ(boxes[1], "line cube at 0.0 -4.0 100.0 rot 0 size 8.0 40FF80FF");
}

// A name is read at most 64 bytes; behind the eye there is no label; with
// the switch off, nothing.
TEST_F(ObjOverlay, BoundedNamesAndNothingOutOfView) {
  static char name[70];
  std::memset(name, 'N', sizeof name);  // not ended
  struct Head {
    s32 uid;
    const char* name;
  } head{1, name};
  _OBJECT* o = add(1, 100);
  o->scp_tbl = &head;
  add(2, -100);
  const std::vector<Label> l = frame();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1].text, std::string(64, 'N'));
  flag_bit_clr(kObjDevOverlayFlag);
  EXPECT_TRUE(frame().empty());
}

// Map-field objects near Player1: the kind mark and lift by common id, the
// far colour beyond 60, nothing beyond 90, a line for unknown ids; none
// during a screen capture.
TEST_F(ObjOverlay, MapFieldObjects) {
  _OBJECT* player = add(1, 100);
  player->stat |= OBJ_STAT_NO_DRAW;  // its own label only
  Player1 = player;
  static char names[4][8] = {"plain", "common", "far", "odd"};
  static _FLD_OBJ mobj[5];
  static _FLD_MDL_DATA data[5];
  const struct {
    f32 x, z;
    s32 common;
  } at[5] = {{0, 100, 0}, {0, 100, 5}, {0, 170, 0}, {0, 100, 200}, {0, 200, 0}};
  for (int i = 0; i < 5; ++i) {
    mobj[i] = _FLD_OBJ{};
    mobj[i].pos[0] = at[i].x;
    mobj[i].pos[2] = at[i].z;
    data[i] = _FLD_MDL_DATA{};
    data[i].common_id = at[i].common;
    data[i].name = ptr32<char>(names[i < 4 ? i : 2]);
    unique_obj[i] = &mobj[i];
    unique_data[i] = &data[i];
  }
  unique_enum_max = 5;
  err_print_buf_max = err_print_buf_cur = 0;
  std::vector<std::string> boxes;
  const std::vector<Label> l = frame(&boxes);
  // The player's two, then plain, common and far (the fifth is beyond 90).
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[3].text, "\x81\xA3plain");  // "▲"
  EXPECT_EQ(l[3].col, 0x2280FFFFu);
  EXPECT_EQ(l[5].text, "\x81\x9B" "common");  // "○": no handler
  EXPECT_EQ(l[5].col, 0x2280FFFFu);
  EXPECT_EQ(l[3].y - l[5].y, -20);  // lifted 40 and 20 at the same point
  EXPECT_EQ(l[7].text, "\x81\xA3" "far");
  EXPECT_EQ(l[7].col, 0x2280FF40u);
  EXPECT_EQ(err_print_buf_max, 2);
  EXPECT_EQ(boxes.size(), 4u);
  GameFlag = GAME_FLAG_CAPTURE;
  EXPECT_EQ(frame().size(), 2u);
  GameFlag = 0;
}
}  // namespace
