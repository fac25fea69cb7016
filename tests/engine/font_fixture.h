// The text layer over fresh heaps, packets and the built-in font in slot 3:
// what a drawing call records onto a primitive list, read back as glyph quads.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_pkt.h"
#include "game/game_env.h"
#include "platform/jx_font.h"
#include "sdk/gx.h"
#include "sdk/gx_stream.h"
#include "tools/lib/font_writer.h"
#include "tests/engine/pkt_fixture.h"

// The built-in font (written into the program at build time).
extern const u8 system_font_26[];
extern const u32 system_font_26_size;

namespace fonttest {

// One glyph quad as recorded: top left, bottom right, depth and colour.
struct Quad {
  f32 x0, y0, x1, y1, z;
  u32 color;
};

struct QuadLog : gxs::Visitor {
  std::vector<Quad> quads;
  std::vector<std::vector<u32>> tex_loads;  // words of each texture load
  void state(u8 cmd, const u32* w, u32 n) override {
    if (cmd == gxs::kLoadTexObj) tex_loads.emplace_back(w, w + n);
  }
  void draw(u8, u32 fmt, u32 count, const u8* data, u32, const gxs::VtxState& vs) override {
    const u32 vsz = gxs::vertex_size(vs, fmt);
    for (u32 q = 0; q + 4 <= count; q += 4) {
      const u8* a = data + q * vsz;
      const u8* c = a + 2 * vsz;
      quads.push_back({load_bef32(a), load_bef32(a + 4), load_bef32(c),
                       load_bef32(c + 4), load_bef32(a + 8), load_be32(a + 12)});
    }
  }
};

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pkttest::fresh_packets();
    std::memset(&GameEnv, 0, sizeof GameEnv);
    font_init();
  }
  void TearDown() override { GXHostResetForTest(); }

  // A font rendered here, in a heap block, put into a slot.
  static void make_slot(s32 slot, u32 pixels, const char16_t* chars) {
    FontDesc desc;
    desc.pixel_size = pixels;
    for (const char16_t* c = chars; *c; ++c) desc.chars.push_back(u16(*c));
    const std::vector<u8> bytes = font_build(desc);
    void* p = _vq_malloc(u32(bytes.size()));
    std::memcpy(p, bytes.data(), bytes.size());
    ASSERT_TRUE(tFONT_CreateWait(slot, p));
  }

  // Runs draw and reads back the display lists it entered into list.
  template <class F>
  static QuadLog record(_PRIM_LIST* list, F&& draw, u32* entries = nullptr) {
    _PRIM_ENTRY* from = list->cur;
    draw();
    QuadLog log;
    gxs::VtxState vs;
    for (_PRIM_ENTRY* e = from; e < list->cur; ++e)
      EXPECT_TRUE(gxs::run(reinterpret_cast<const u8*>(uintptr_t(e->addr)), e->size, &log, vs));
    if (entries) *entries = u32(list->cur - from);
    return log;
  }
  template <class F>
  static QuadLog record(F&& draw, u32* entries = nullptr) {
    return record(WindowPrim, draw, entries);
  }
};

}  // namespace fonttest
