// The developer overlay of the object drawing (switch 3847): labels and
// boxes of objects and map-field objects, read back from what the text
// layer and the wire shapes record: glyph quads on the debug text list and
// line cubes on the normal list.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "engine/endian.h"
#include "engine/vq_fld.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "game/debug_print.h"
#include "game/obj_draw_dev.h"
#include "platform/jx_font.h"
#include "script/scp_if.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "tests/game/test_obj_draw_fixture.h"
#include "tools/lib/font_writer.h"
#include "ui/wfnt.h"

namespace {
using objdraw::ObjDraw;

// One glyph quad: its top left corner and the rest of its first vertex
// (colour and texture coordinates) as recorded.
struct Glyph {
  f32 x, y;
  std::vector<u8> rest;
};

// One text call's character faces; (x, y) is the first one's corner.
struct Label {
  int x, y;
  unsigned col;
  std::vector<Glyph> glyphs;
};

struct Recorder : gxs::Visitor {
  std::vector<Glyph> glyphs;
  std::vector<std::string> cubes;
  f32 mtx[12] = {};
  void state(u8 cmd, const u32* w, u32 n) override {
    if (cmd == gxs::kPosMtx && n >= 13) std::memcpy(mtx, w + 1, sizeof mtx);
  }
  void draw(u8 prim, u32 fmt, u32 count, const u8* data, u32, const gxs::VtxState& vs) override {
    const u32 vsz = gxs::vertex_size(vs, fmt);
    if (prim == GX_LINES && count == 24) {
      cube(data, vsz);
      return;
    }
    for (u32 q = 0; q + 4 <= count; q += 4) {
      const u8* a = data + q * vsz;
      glyphs.push_back({load_bef32(a), load_bef32(a + 4), std::vector<u8>(a + 12, a + vsz)});
    }
  }
  // Where the cube stands in the world (the eye's matrix flips y and z),
  // its turn about y, its edge and its colour.
  void cube(const u8* data, u32 vsz) {
    f32 lo = 1e30f, hi = -1e30f;
    for (u32 i = 0; i < 24; ++i) {
      const f32 x = load_bef32(data + i * vsz);
      lo = std::min(lo, x), hi = std::max(hi, x);
    }
    const bool turned = std::fabs(mtx[2]) > 1e-4f;
    char line[128];
    std::snprintf(line, sizeof line, "line cube at %.1f %.1f %.1f %s size %.1f %08X", mtx[3], -mtx[7], -mtx[11],
                  turned ? "turned" : "rot 0", hi - lo, load_be32(data + 12));
    cubes.push_back(line);
  }
};

// The glyphs and cubes recorded on a list since entry `from`.
Recorder read_back(_PRIM_LIST* list, _PRIM_ENTRY* from) {
  Recorder r;
  gxs::VtxState vs;
  for (_PRIM_ENTRY* e = from; e < list->cur; ++e) {
    Recorder one;
    EXPECT_TRUE(gxs::run(from_addr32<const u8>(e->addr), e->size, &one, vs));
    r.glyphs.insert(r.glyphs.end(), one.glyphs.begin(), one.glyphs.end());
    r.cubes.insert(r.cubes.end(), one.cubes.begin(), one.cubes.end());
  }
  return r;
}

// Each character comes as its shadow quad (2 pixels down and right) and
// then its face: the faces.
std::vector<Glyph> faces(const std::vector<Glyph>& quads) {
  std::vector<Glyph> out;
  for (size_t i = 1; i < quads.size(); i += 2) out.push_back(quads[i]);
  return out;
}

class ObjOverlay : public ObjDraw {
 protected:
  void SetUp() override {
    ObjDraw::SetUp();
    font_init();
    // The debug font slot, with the marks the overlay uses.
    FontDesc desc;
    desc.pixel_size = 16;
    for (const char16_t* c = u"abcdefghijklmnopqrstuvwxyzN\u2193\u25B2\u25CB\u25CF"; *c; ++c) desc.chars.push_back(u16(*c));
    const std::vector<u8> bytes = font_build(desc);
    void* p = _vq_malloc(u32(bytes.size()));
    std::memcpy(p, bytes.data(), bytes.size());
    ASSERT_TRUE(tFONT_CreateWait(2, p));
    flag_bit_set(kObjDevOverlayFlag);
    MainFuncInitFlag = 1;
    unique_enum_max = 0;
  }
  void TearDown() override {
    MainFuncInitFlag = 0;
    unique_enum_max = 0;
    ObjDraw::TearDown();
  }
  // The labels of one frame's overlay, one per text entry in order, and
  // the boxes.
  std::vector<Label> frame(std::vector<std::string>* boxes = nullptr) {
    _PRIM_ENTRY* text_from = DbgFontPrim->cur;
    _PRIM_ENTRY* line_from = NormalPrim->cur;
    obj_draw_update();
    std::vector<Label> out;
    gxs::VtxState vs;
    for (_PRIM_ENTRY* e = text_from; e < DbgFontPrim->cur; ++e) {
      Recorder r;
      EXPECT_TRUE(gxs::run(from_addr32<const u8>(e->addr), e->size, &r, vs));
      const std::vector<Glyph> g = faces(r.glyphs);
      if (g.empty()) continue;
      out.push_back({int(g[0].x), int(g[0].y), load_be32(g[0].rest.data()), g});
    }
    if (boxes) *boxes = read_back(NormalPrim, line_from).cubes;
    return out;
  }
  // Whether the label shows `text`: the same glyphs as the text layer
  // draws for it, shifted alike. Its origin (the call's x, y) comes back.
  static bool shows(const Label& l, const char* text, int* x = nullptr) {
    _PRIM_ENTRY* from = DbgFontPrim->cur;
    wfnt_puts_wh_sjis2(text, 0, 0, 0, 12, 20, l.col, -1);
    const std::vector<Glyph> ref = faces(read_back(DbgFontPrim, from).glyphs);
    DbgFontPrim->cur = from;
    if (ref.size() != l.glyphs.size() || ref.empty()) return false;
    const f32 dx = l.glyphs[0].x - ref[0].x, dy = l.glyphs[0].y - ref[0].y;
    for (size_t i = 0; i < ref.size(); ++i)
      if (l.glyphs[i].x - ref[i].x != dx || l.glyphs[i].y - ref[i].y != dy || l.glyphs[i].rest != ref[i].rest)
        return false;
    if (x) *x = int(dx);
    return true;
  }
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
  EXPECT_TRUE(shows(l[0], "\x81\xAB"));  // "↓" in Shift-JIS
  EXPECT_EQ(l[0].col, 0u);
  EXPECT_EQ(l[1].col, 0xFF2000FFu);
  EXPECT_EQ(l[0].x, l[1].x + 2);
  EXPECT_EQ(l[0].y, l[1].y + 2);
  int x = 0;
  EXPECT_TRUE(shows(l[3], "guard", &x));
  EXPECT_EQ(l[3].col, 0xFFFF20FFu);
  EXPECT_EQ(x, 320 - 5 * 3);  // centred: 12 pixels per two bytes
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
  EXPECT_TRUE(shows(l[1], std::string(64, 'N').c_str()));
  flag_bit_clr(kObjDevOverlayFlag);
  EXPECT_TRUE(frame().empty());
}

// Map-field objects near Player1: the kind mark and lift by common id, the
// far colour beyond 60, nothing beyond 90, a line for unknown ids; none
// during a screen capture; once a pass, however many objects there are.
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
  EXPECT_TRUE(shows(l[3], "\x81\xA3plain"));  // "▲"
  EXPECT_EQ(l[3].col, 0x2280FFFFu);
  EXPECT_TRUE(shows(l[5], "\x81\x9C" "common"));  // "●": id 5 has a handler (the vending machine)
  EXPECT_EQ(l[5].col, 0x2280FFFFu);
  EXPECT_EQ(l[3].y - l[5].y, -20);  // lifted 40 and 20 at the same point
  EXPECT_TRUE(shows(l[7], "\x81\xA3" "far"));
  EXPECT_EQ(l[7].col, 0x2280FF40u);
  EXPECT_EQ(err_print_buf_max, 2);
  EXPECT_EQ(boxes.size(), 4u);
  GameFlag = GAME_FLAG_CAPTURE;
  EXPECT_EQ(frame().size(), 2u);
  GameFlag = 0;
  // A second object adds its own two labels, not the map objects' again.
  add(2, 110);
  err_print_buf_max = err_print_buf_cur = 0;
  EXPECT_EQ(frame(&boxes).size(), 10u);
  EXPECT_EQ(boxes.size(), 5u);
  EXPECT_EQ(err_print_buf_max, 2);
}
}  // namespace
