// The effect viewer over files of a disc: "effects/bin/NAME.bin" read and
// played once it is ready (30 frames after), its elements loaded; a file
// the disc lacks, or one it refuses, shows "effect_play" and the name, and
// the task ends instead of waiting for ever.
#include <cstring>
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "game/debug_print.h"
#include "tests/game/test_loader_fixture.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"

namespace {
class EffectViewerRun : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    effect_res_test_reset();
    effect_play_test_reset();
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    err_print_buf_cur = err_print_buf_max = 0;
  }
  void TearDown() override {
    effect_all_free();
    LoaderTest::TearDown();
  }
  static s32 count(_TsSys* group) {
    s32 n = 0;
    for (_QNODE* q = group->child.next; q != qlist_end(&group->child); q = q->next) ++n;
    return n;
  }
};

TEST_F(EffectViewerRun, PlaysAReadyFileOrSaysWhy) {
  const f32 half[3] = {5, 5, 5};
  put("fx/cube.mdl", mdl_build(mdl_plain("cube", {mdl_box(half, 0)}, 1, 1, 1)));
  EffRec cube;
  cube.kind = EFK_MODEL;
  cube.name = "fx/cube";
  cube.frame_2 = 50;
  put("effects/bin/e007.bin", eff_build({cube}));
  put("effects/bin/bad.bin", {1, 2, 3});
  struct Case {
    const char* name;
    bool played;
  };
  for (const Case& c : {Case{"e007.bin", true}, Case{"missing.bin", false}, Case{"bad.bin", false}}) {
    SCOPED_TRACE(c.name);
    err_print_buf_cur = err_print_buf_max = 0;
    effect_play_viewer(c.name);
    ASSERT_EQ(count(TsCtrlGrp1_Dest), 1);
    EXPECT_TRUE(run_until([] { return count(TsCtrlGrp1_Dest) == 0; })) << "the viewer task ends";
    EXPECT_EQ(count(TsCtrlEff_Dest), c.played ? 1 : 0);
    if (c.played) {
      const auto* w = static_cast<_EFFECT_PLAY_WORK*>(reinterpret_cast<_TsSys*>(TsCtrlEff_Dest->child.next)->work);
      EXPECT_NE(w->model[0], nullptr) << "its model read";
      EXPECT_EQ(w->flag & EFF_VIEWER, EFF_VIEWER);
      effect_all_free();
    } else {
      bool said = false;
      for (s32 i = 0; i + 1 < err_print_buf_max; ++i)
        said |= std::strcmp(err_print_buf[i], "effect_play") == 0 &&
                std::strncmp(err_print_buf[i + 1], c.name, std::strlen(c.name) - 4) == 0;
      EXPECT_TRUE(said);
    }
  }
}
}  // namespace
