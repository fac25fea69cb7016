// The sparkle: its phases frame by frame, its end, and its pictures.
#include <cstring>
#include "effect/ef_kira.h"
#include "effect/effect_res.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "tests/gfx/model_gfx.h"
#include "tools/disc/effect_pack.h"
#include "tools/lib/mot_writer.h"
#include "ui/n_easy.h"

using namespace gfxtest;

namespace {
class Kira : public ModelGfx {
 protected:
  void SetUp() override {
    ModelGfx::SetUp();
    if (IsSkipped()) return;
    effect_setup();
    effect_res_test_reset();
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    err_print_buf_cur = err_print_buf_max = 0;
  }
  // The sparkle model in the model list as start-up leaves it, with a
  // motion of `end` frames (0: the disc's own).
  static void model(f32 end = 0, bool motion = true) {
    MdlDesc m = disc_sparkle_model();
    if (!motion) m.motion.clear();
    if (end > 0) {
      MotDesc d;
      d.end_frame = end;
      d.tracks.push_back(MotTrack{});
      m.motion = mot_build(d);
    }
    const std::vector<u8> b = mdl_build(m);
    void* p = _vq_malloc(u32(b.size()));
    std::memcpy(p, b.data(), b.size());
    resource_entry(&mdl_res_root, "effects/e000/e000.mdl", 0, kKiraModel, sizeof(EFF_MODEL_USER), RES_RESIDENT,
                   model_file_init, model_file_done, 0, p, 1);
  }
  static _KIRA_WORK* work() {
    _PRG_CELL* c = gSystemGrp[PRG_CTRL0 + 2].next;
    return c == reinterpret_cast<_PRG_CELL*>(&gSystemGrp[PRG_CTRL0 + 2]) ? nullptr : static_cast<_KIRA_WORK*>(c->addr);
  }
  // One frame: the control list, then (when looked at) the draw list.
  static void frame(bool draw = false) {
    ExecPrgList(&gSystemGrp[PRG_CTRL0 + 2]);
    if (draw) ExecPrgList(&gSystemGrp[PRG_DRAW_EFFECT]);
  }
  // Frames the sparkle stays in the list, and the phases seen at each.
  static std::vector<s32> run(s32 limit = 100) {
    std::vector<s32> phases;
    while (work() && s32(phases.size()) < limit) {
      frame();
      if (work()) phases.push_back(work()->prc);
    }
    return phases;
  }
  static s32 blocks() {
    for (int i = 0; i < 3; ++i) vq_alloc_sync();  // the task's block goes with a delay
    return vq_heap_info(gCurHeap)->block_num;
  }
};

// Phases by frame: the wait, end_frame - 1 frames drawn, one finishing
// frame, removal at the next control call; the object and the cell freed.
TEST_F(Kira, PhasesAndEnd) {
  struct Case {
    f32 end;
    s32 wait;
  };
  for (const Case& c : {Case{20, 0}, Case{20, 3}, Case{1, 0}, Case{0.5f, 2}}) {
    SCOPED_TRACE(testing::Message() << "end " << c.end << " wait " << c.wait);
    model(c.end);
    // What an object made and freed leaves behind on its own (the clone's
    // upkeep), so that only what the sparkle holds is counted.
    const s32 start = blocks();
    n_dest_obj(n_init_obj(mdl_res_root.next->user ? static_cast<EFF_MODEL_USER*>(mdl_res_root.next->user)->model
                                                  : nullptr,
                          nullptr, 1));
    const s32 before = blocks();
    ASSERT_LE(before - start, 1);
    const f32 pos[4] = {320, 240, 0, 1};
    ASSERT_NE(ef_init_kira(pos, c.wait), nullptr);
    const std::vector<s32> phases = run();
    const s32 drawn = c.end > 1 ? s32(c.end) - 1 : 0;
    std::vector<s32> want(size_t(c.wait), 0);
    // The first task frame creates the object and plays frame 1 at once.
    want.insert(want.end(), size_t(drawn ? drawn : 1), drawn ? 1 : 2);
    if (drawn) want.push_back(2);
    want.push_back(3);
    EXPECT_EQ(phases, want);
    EXPECT_EQ(work(), nullptr);
    EXPECT_EQ(blocks(), before + (before - start));  // object, cell, task group all freed
    resource_free_res(mdl_res_root.next);
  }
}

// Without the model, or with a model without motion: nothing is drawn, the
// cell goes at once, with a line.
TEST_F(Kira, NoModelOrNoMotion) {
  const f32 pos[4] = {100, 100, 0, 1};
  const s32 before = blocks();
  ASSERT_NE(ef_init_kira(pos, 0), nullptr);
  EXPECT_EQ(run(), (std::vector<s32>{3}));
  EXPECT_EQ(blocks(), before);
  EXPECT_STREQ(err_print_buf[0], "sparkle: effects/e000/e000 is not loaded");
  model(0, false);
  ASSERT_NE(ef_init_kira(pos, 0), nullptr);
  EXPECT_EQ(run(), (std::vector<s32>{3}));
  EXPECT_STREQ(err_print_buf[1], "sparkle: effects/e000/e000 has no motion");
}

// The disc's sparkle at the middle of the screen, at frames 1, 10 and 18:
// a small upright flake, full size and turned, shrinking and turned further.
class KiraPicture : public Kira, public testing::WithParamInterface<std::tuple<s32, u64>> {};
TEST_P(KiraPicture, AtFrame) {
  model();
  const f32 pos[4] = {320, 240, 0, 1};
  ASSERT_NE(ef_init_kira(pos, 0), nullptr);
  const auto [at, hash] = GetParam();
  for (s32 f = 1; f <= at; ++f) frame(f == at);
  expect_picture(shoot(), ("kira_frame" + std::to_string(at)).c_str(), hash);
}
INSTANTIATE_TEST_SUITE_P(Frames, KiraPicture,
                         testing::Values(std::tuple{1, 0x74813abe67261013ull}, std::tuple{10, 0xae852bb1224df8b3ull},
                                         std::tuple{18, 0x166a7879cfea90bbull}));
}  // namespace
