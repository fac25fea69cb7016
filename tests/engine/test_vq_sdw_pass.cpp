// The frame's shadow pass: which casters draw, and what FloorTransPrim
// records in which order.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "engine/vq_sdw.h"
#include "game/cam.h"
#include "game/obj.h"
#include "sdk/gx_stream.h"
#include "test_vq_gs_draw_fixture.h"

namespace mdltest {
namespace {

class ShadowPass : public Draw {
 protected:
  void SetUp() override {
    Draw::SetUp();
    cam.view[1] = -100.0f;  // above the floor (y grows downward)
    CurrentCamera = &cam;
    mdl = InitModelData(load(mdl_build(two_boxes())));
    obj.mdl = mdl;
    obj.stat = OBJ_STAT_VISIBLE | OBJ_STAT_SHADOW;
    obj.shadow_col = 128;
    obj.atb_index = -1;
  }
  void TearDown() override {
    DrawShadowReset();
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    CurrentCamera = nullptr;
  }
  void link() {
    obj.next = ObjectRoot.next;
    obj.prev = &ObjectRoot;
    ObjectRoot.next->prev = &obj;
    ObjectRoot.next = &obj;
  }
  // The pass as a string of events: c a copy, & an AND quad, m a mesh
  // OR-ed into red (shadow), | the OR quad, b a blended quad.
  struct Events : gxs::Visitor {
    std::string s;
    u32 blend = 0, op = 0;
    void state(u8 cmd, const u32* w, u32) override {
      if (cmd == gxs::kCopyTex) s += 'c';
      if (cmd == gxs::kBlendMode) blend = w[0], op = w[3];
    }
    void draw(u8, u32, u32 count, const u8*, u32, const gxs::VtxState&) override {
      if (blend != GX_BM_LOGIC) s += 'b';
      else if (op == GX_LO_AND) s += '&';
      else s += count == 4 ? '|' : 'm';
    }
  };
  static std::string events() {
    Events ev;
    gxs::VtxState vs;
    u8* fmts = gxrec::game_mem(4096);
    GXBeginDisplayList(fmts, 4096);
    PktSetVtxFormats();
    EXPECT_TRUE(gxs::run(fmts, GXEndDisplayList(), nullptr, vs));
    for (_PRIM_ENTRY* e = FloorTransPrim->top; e < FloorTransPrim->cur; ++e)
      EXPECT_TRUE(gxs::run(from_addr32<const u8>(e->addr), e->size, &ev, vs));
    return ev.s;
  }
  _CAMERA cam{};
  _OBJECT obj{};
  _PS2_MODEL* mdl = nullptr;
};

TEST_F(ShadowPass, NothingRecordedWithoutObjectsOrQueue) {
  DrawModel(mdl);
  DrawShadowAll();
  EXPECT_EQ(count(FloorTransPrim), 0);
  EXPECT_EQ(gPktPrimPri, 160);
}

// The whole pass: red saved, cleared, the caster's meshes, the mask copied,
// red cleared and put back, the mask laid over; the same frame without a
// qualifying caster records all but the meshes.
TEST_F(ShadowPass, QualificationAndRecordedOrder) {
  const std::string none = "c&c&|b";
  struct Case {
    const char* name;
    u32 stat;
    bool drawn, culled, below;
    f32 alpha_scale;
    bool shadow;
  };
  const u32 on = OBJ_STAT_VISIBLE | OBJ_STAT_SHADOW;
  const Case cases[] = {
      {"shadow on", on, true, false, false, 1.0f, true},
      {"alpha scale 0.5", on | OBJ_STAT_ALPHA_SCALE, true, false, false, 0.5f, true},
      {"shadow off", OBJ_STAT_VISIBLE, true, false, false, 1.0f, false},
      {"not drawn this frame", on, false, false, false, 1.0f, false},
      {"culled", on, true, true, false, 1.0f, false},
      {"camera below the floor", on, true, false, true, 1.0f, false},
      {"alpha scale 0", on | OBJ_STAT_ALPHA_SCALE, true, false, false, 0.0f, false},
  };
  link();
  for (const Case& c : cases) {
    FloorTransPrim->cur = FloorTransPrim->top;
    obj.stat = c.stat;
    ObjAlphaScale = c.alpha_scale;
    cam.view[1] = c.below ? 100.0f : -100.0f;
    mdl->draw_frame = FrameCount2 + 1;
    if (c.drawn) DrawModel(mdl);
    if (c.culled) mdl->flag |= MDL_NOT_DRAWN;
    DrawShadowAll();
    const std::string ev = events();
    // The model qualifies when it was drawn this frame and not culled.
    EXPECT_EQ(obj_shadow_sub(&obj, mdl, SDW_NO_FOLLOW, 128, ShadowVector), c.drawn && !c.culled) << c.name;
    mdl->flag &= ~MDL_NOT_DRAWN;
    if (c.shadow) {
      EXPECT_EQ(ev.substr(0, 2), "c&") << c.name;
      EXPECT_EQ(ev.substr(ev.size() - 4), "c&|b") << c.name;
      EXPECT_EQ(ev.find_first_not_of('m', 2), ev.size() - 4) << c.name << " " << ev;
      EXPECT_GT(ev.size(), none.size()) << c.name;
    } else {
      EXPECT_EQ(ev, none) << c.name;
    }
    EXPECT_EQ(gPktPrimPri, 160);
  }
  ObjAlphaScale = 1.0f;
}

// Queued casters draw like objects and leave no entry behind.
TEST_F(ShadowPass, QueueDrawnAndEmptied) {
  DrawModel(mdl);
  const s32 before = vq_heap_info(gCurHeap)->block_num;
  DrawMdlShadow(mdl, 0x20, 1.0f, nullptr);
  DrawMdlShadow(mdl, 0, 0.5f, nullptr);
  DrawShadowAll();
  EXPECT_EQ(ShadowBuf.next, nullptr);
  EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, before);
  const std::string ev = events();
  EXPECT_EQ(ev.substr(0, 2), "c&");
  EXPECT_EQ(ev.substr(ev.size() - 4), "c&|b");
  EXPECT_GT(ev.size(), 6u);
}

// A parallel light along the floor reaches no floor: the caster qualifies
// but draws no shadow (no infinite matrix).
TEST_F(ShadowPass, LightAlongThePlaneDrawsNoShadow) {
  DrawModel(mdl);
  obj.pos[1] = -5.0f;
  const f32 along[4] = {1, 0, 0, 0};
  EXPECT_EQ(obj_shadow_sub(&obj, mdl, SDW_NO_FOLLOW, 128, along), 1);
  EXPECT_EQ(count(FloorTransPrim), 0);
  EXPECT_EQ(obj_shadow_sub(&obj, mdl, SDW_NO_FOLLOW, 128, ShadowVector), 1);
  EXPECT_GT(count(FloorTransPrim), 0);
}

// The node number `shadow` outside the model's nodes (or no number) means
// node 0: the same shadow as node 0's, and no read past the nodes.
TEST_F(ShadowPass, ShadowNodeOutsideTheModelIsNodeZero) {
  DrawModel(mdl);
  // The nodes at different heights: the plane follows the chosen one.
  mdl->root_obj[0].lw_mtx[1][3] = -3.0f;
  mdl->root_obj[1].lw_mtx[1][3] = -7.0f;
  auto recorded = [&](f32 node) {
    FloorTransPrim->cur = FloorTransPrim->top;
    obj.shadow = node;
    EXPECT_EQ(obj_shadow_sub(&obj, mdl, SDW_FLOOR | SDW_NODE, 128, ShadowVector), 1) << node;
    std::vector<u8> bytes;
    for (_PRIM_ENTRY* e = FloorTransPrim->top; e < FloorTransPrim->cur; ++e) {
      const u8* p = from_addr32<const u8>(e->addr);
      bytes.insert(bytes.end(), p, p + e->size);
    }
    return bytes;
  };
  const std::vector<u8> zero = recorded(0.0f);
  EXPECT_FALSE(zero.empty());
  EXPECT_NE(recorded(1.0f), zero);
  for (f32 node : {2.0f, -1.0f, 1e30f, -1e30f, std::nanf("")}) EXPECT_EQ(recorded(node), zero) << node;
}

}  // namespace
}  // namespace mdltest
