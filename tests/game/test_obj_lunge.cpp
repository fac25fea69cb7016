// The party character's lunge (motion 199 of the disc's pack): its motion
// effect in "effects/chara/p001.bin" pushes the drawn model forward along
// the heading while the object stays where it is, and carries a ball with it.
#include <cmath>
#include "effect/eff_if.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "engine/vq_mtx.h"
#include "tests/game/test_obj_fixture.h"

namespace {
class ObjLunge : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    InitMatrixSystem();  // the matrix stack and the sine table the poses use
    from_disc("bonbon/p000/p000_01.mdl");  // the ball, which start-up reads
  }
};

TEST_F(ObjLunge, TheLungeCarriesTheDrawnModelForward) {
  static _OBJECT* o;
  in_task([] {
    const f32 pos[4] = {0, 0, 0, 1};
    o = obj_create_set(0, 2001, 0, pos, 0);
  });
  ASSERT_NE(o, nullptr);
  o->pos[0] = 30, o->pos[2] = -10;
  o->rot[1] = 0x4000;
  const f32 at[3] = {o->pos[0], o->pos[1], o->pos[2]};
  obj_motion_set(o, 199);
  auto* e = static_cast<_EFFECT_PLAY_WORK*>(o->eff);
  ASSERT_NE(e, nullptr);
  f32 ahead[4];
  front_dir_pos(ahead, o->rot[1], 0, 1.0f);
  f32 prev = -1;
  for (s32 f = 0; f <= 12; ++f) {
    SCOPED_TRACE(f);
    TsGrpExec(&TsCtrlGrp3);
    TsGrpExecDraw(&TsCtrlGrp3);
    if (f == 0) {
      ASSERT_EQ(e->tgtz_arg[0].null_id >= 0 && e->tgtz_arg[1].null_id >= 0, true);
    }
    // Forward along the heading, growing; the lift and the place untouched.
    const f32 run = o->draw_shift[0] * ahead[0] + o->draw_shift[2] * ahead[2];
    EXPECT_NEAR(std::hypot(o->draw_shift[0], o->draw_shift[2]), run, 1e-3f);
    EXPECT_GT(run, prev);
    EXPECT_EQ(o->draw_shift[1], 0.0f);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(o->pos[c], at[c]);
    prev = run;
    obj_motion_update(o);
  }
  // At the impact (frame 12) the drawn model has covered the way to the
  // target, 2 to 4 units past it: Frame_a's own travel (20) and the push.
  const _EFFECT_TGTZ_ARG& t = e->tgtz_arg[0];
  const f32 to_target = std::hypot(t.tgt_pos[0] - at[0], t.tgt_pos[2] - at[2]);
  EXPECT_GE(to_target, 20 - 1e-2f);
  EXPECT_LE(to_target, 40 + 1e-2f);
  EXPECT_GE(prev + 20, to_target + 2 - 1e-2f);
  EXPECT_LE(prev + 20, to_target + 4 + 1e-2f);
  EXPECT_GT(e->model_arg[0].tgtz, 0.0f);  // the ball goes along
  EXPECT_EQ(trace_count("dev: ｴﾌｪｸﾄｺﾏﾝﾄﾞ btl_tgtzに間違いがあります"), 0);
}
}  // namespace
