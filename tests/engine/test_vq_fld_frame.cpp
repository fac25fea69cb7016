// The field in the frame: the object passes' field steps and the camera
// from the field's camera track.
#include <cmath>
#include "engine/frame_stubs.h"
#include "game/cam.h"
#include "fld_run_fixture.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"

using namespace fldtest;

namespace {
class FldFrame : public FldRun {
 protected:
  void SetUp() override {
    FldRun::SetUp();
    // This is the state in which the field steps run. The tests change single values from here to
    // see the step stop.
    slot = _FLD_SLOT{};
    slot.proc = 2;
    slot.ctrl = slot.draw = 1;
    CurrentFld = &slot;
    MainFuncInitFlag = 1;
    GameFlag = 0;
  }
  void TearDown() override {
    // The slot is a member of the test object, so the global pointer is cleared before that object
    // goes away.
    CurrentFld = nullptr;
    FldRun::TearDown();
  }
  _FLD_SLOT slot{};
};
}  // namespace

TEST_F(FldFrame, ControlPassAdvancesTheInstalledFieldOnly) {
  _FLD_ENV* f = field(1);
  _FLD_MOT* m = track(std::vector<_FLD_PMV_KEY>{pkey(0, 0), pkey(10, 10)}, 10);
  f->pmv = group<_FLD_PMV>({m});
  slot.fld = f;
  obj_ctrl_update();
  EXPECT_EQ(m->cur_frame, 2);
  struct Case {
    s32 proc, ctrl;
    u32 game_flag;
    s32 init;
  } cases[] = {{1, 1, 0, 1}, {2, 0, 0, 1}, {2, 1, GAME_FLAG_MOVIE, 1}, {2, 1, 0, 0}};
  // Each row departs from the running state in one value: the slot's proc, its ctrl, the movie
  // flag or the init flag. Any one of them is enough to keep the track at frame 2.
  for (const Case& c : cases) {
    slot.proc = c.proc;
    slot.ctrl = c.ctrl;
    GameFlag = c.game_flag;
    MainFuncInitFlag = c.init;
    obj_ctrl_update();
    EXPECT_EQ(m->cur_frame, 2);
  }
}

TEST_F(FldFrame, CameraLooksAlongTheFieldsCameraTrack) {
  _FLD_ENV* f = field(0);
  auto* etc = zalloc<_FLD_ETC>(sizeof(_FLD_ETC));
  etc->fov = 30;
  f->etc = etc;
  // The eye and the target differ by (40, -40, 70), whose length is the square root of 8100, or
  // 90.
  _FLD_EMV_KEY k{0, {10, -20, 30}, {50, -60, 100}, {0, -1, 0}};
  f->emv = group<_FLD_EMV>({track(std::vector<_FLD_EMV_KEY>{k}, 10)});
  slot.fld = f;
  CurrentCamera = nullptr;
  camera_track_calc(f);
  EXPECT_EQ(CurrentCamera, nullptr);  // no camera track plays yet
  // Camera numbers count from 1, and 0 means no track, so this picks the first entry of the group.
  fld_set_camera_no(f, 1);
  camera_track_calc(f);
  ASSERT_NE(CurrentCamera, nullptr);
  EXPECT_EQ(CurrentCamera->type, 0);
  EXPECT_EQ(CurrentCamera->fov, 30.0f);
  EXPECT_EQ(CurrentCamera->view[2], 30.0f);
  f32 eye[3], tag[3];
  // A correct view matrix takes the eye to the origin and the target onto the z axis, 90 away. The
  // absolute value leaves open which way along z the view looks.
  ApplyMatrix(eye, WorldViewMatrix, f->cam_pos);
  ApplyMatrix(tag, WorldViewMatrix, f->cam_tag);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(eye[i], 0.0f, 1e-3f);
  EXPECT_NEAR(tag[0], 0.0f, 1e-3f);
  EXPECT_NEAR(tag[1], 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(tag[2]), std::sqrt(40.0f * 40 + 40 * 40 + 70 * 70), 1e-3f);
  EXPECT_NE(ViewScreenMatrix[0][0], 0.0f);
  // The frame's camera step leaves the plain record to its owner.
  const f32 before[3] = {CurrentCamera->view[0], CurrentCamera->rx, CurrentCamera->ry};
  // The 5 added by hand must survive the camera step, which would undo it if it rebuilt this
  // record from the track.
  CurrentCamera->view[0] += 5.0f;
  camera_calc();
  EXPECT_EQ(CurrentCamera->view[0], before[0] + 5.0f);
  EXPECT_EQ(CurrentCamera->rx, before[1]);
  EXPECT_EQ(CurrentCamera->ry, before[2]);
  // The pointer is global and is cleared for later tests.
  CurrentCamera = nullptr;
}
