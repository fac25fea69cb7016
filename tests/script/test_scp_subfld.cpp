// Sub-fields of scripts and the parts of the current map, on the writer's
// sample sub-field: flags, frames, the free, the camera track, damaged maps,
// and the part operations by name and uid.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "script/scp_subfld.h"
#include "tests/script/scp_test_fixture.h"
#include "tools/lib/map_writer.h"

namespace {
constexpr const char* kSub = "common/system/test_sub01.map";

class SubFld : public ScpObjTest {
 protected:
  static inline _SCP_SUBFLD* made_;
  static inline const char* name_;
  _FLD_SLOT slot_{};

  void SetUp() override {
    ScpObjTest::SetUp();
    image_ = map_build(map_sample_sub01());
    put(kSub, image_);
    gomi_start = 0;
    trace_cam = {};
  }
  void TearDown() override {
    DeleteAllPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
    CurrentFld = nullptr;
    gomi_start = 0;
    ScpObjTest::TearDown();
  }
  // scp_subfld_entry as task code.
  _SCP_SUBFLD* entry(const char* name = kSub) {
    name_ = name;
    made_ = nullptr;
    in_task([] { made_ = scp_subfld_entry(name_); });
    return made_;
  }
  // One control pass of the sub-field lists.
  static void ctrl(int n = 1) {
    for (int i = 0; i < n; ++i) ExecPrgList(&gSystemGrp[SUBFLD_CTRL_LIST]);
  }
  static s32 cells() {
    s32 n = 0;
    auto* head = reinterpret_cast<_PRG_CELL*>(&gSystemGrp[SUBFLD_CTRL_LIST]);
    for (_PRG_CELL* c = head->next; c != head; c = c->next) ++n;
    return n;
  }
  // The sub-field's field as the current map.
  void as_current(_SCP_SUBFLD* sub) {
    slot_.fld = sub->fld;
    slot_.draw = 1;
    CurrentFld = &slot_;
  }
  std::vector<u8> image_;
};
}  // namespace

// Animate and draw bits: frames advance only with animate; drawing needs
// the draw bit and neither the menu nor a battle scene.
TEST_F(SubFld, FlagsDecideFramesAndDrawing) {
  struct Case {
    s32 a, b;
    u32 game_flag;
    bool advances, drawn;
  };
  const Case cases[] = {
      {0, 0, 0, false, false},
      {1, 0, 0, true, false},
      {0, 1, 0, false, true},
      {1, 1, GAME_FLAG_MENU, true, false},
      {1, 1, GAME_FLAG_BATTLE_SCENE, true, false},
      {1, 1, 0, true, true},
  };
  for (const Case& c : cases) {
    _SCP_SUBFLD* sub = entry();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->flag, 0);
    EXPECT_EQ(sub->fld->flag & FLD_SUB, FLD_SUB);
    EXPECT_EQ(scp_subfld_endframe(sub), 60);
    ctrl(3);
    EXPECT_EQ(scp_subfld_frame(sub), 0) << "created still";
    sub->flag |= 0x100;
    scp_subfld_flag(sub, c.a, c.b);
    EXPECT_EQ(sub->flag & 0x100, 0x100) << "other bits kept";
    GameFlag = c.game_flag;
    ctrl(5);
    EXPECT_EQ(scp_subfld_frame(sub) > 0, c.advances) << c.a << c.b << " " << c.game_flag;
    EXPECT_EQ(scp_subfld_visible(sub), c.drawn) << c.a << c.b << " " << c.game_flag;
    GameFlag = 0;
    scp_subfld_free(sub);
    ctrl();
    EXPECT_EQ(cells(), 0);
  }
}

// The door swings a quarter turn over 30 frames (two track units a frame,
// each pass showing the frame before its step), then holds.
TEST_F(SubFld, TheDoorTrackTakesThirtyFrames) {
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  scp_subfld_flag(sub, 1, 1);
  ctrl(15);
  EXPECT_EQ(scp_subfld_frame(sub), 30);
  ctrl();
  EXPECT_NEAR(sub->fld->map->obj[0].rot[1], 3.14159265f / 4, 1e-4f);
  ctrl(14);
  EXPECT_LT(sub->fld->map->obj[0].rot[1], 3.14159265f / 2 - 1e-3f);
  ctrl();
  EXPECT_NEAR(sub->fld->map->obj[0].rot[1], 3.14159265f / 2, 1e-4f);
  ctrl(10);
  EXPECT_NEAR(sub->fld->map->obj[0].rot[1], 3.14159265f / 2, 1e-4f);
}

// Bit 0x4 frees at the next pass unless the litter game runs; a free is
// done once at the next pass even when asked twice; a scene change frees
// every sub-field; the heaps come back to where they were.
TEST_F(SubFld, FreesAndSceneChangeBalanceTheHeaps) {
  const s32 before = blocks();
  _SCP_SUBFLD* kept = entry();
  ASSERT_NE(kept, nullptr);
  kept->flag |= SUBFLD_LITTER;
  gomi_start = 1;
  ctrl(2);
  EXPECT_EQ(cells(), 1);
  gomi_start = 0;
  ctrl();
  EXPECT_EQ(cells(), 0);
  EXPECT_EQ(trace_count("subfld gone"), 1);

  _SCP_SUBFLD* twice = entry();
  scp_subfld_free(twice);
  scp_subfld_free(twice);
  EXPECT_EQ(cells(), 1);  // gone only at the next pass
  ctrl();
  EXPECT_EQ(cells(), 0);
  EXPECT_EQ(trace_count("subfld gone"), 2);

  entry();
  entry();
  EXPECT_EQ(cells(), 2);
  MapJumpDoneExe();
  EXPECT_EQ(cells(), 0);
  EXPECT_EQ(trace_count("subfld gone"), 4);
  EXPECT_EQ(blocks(), before);
}

// Camera track 1 turns the follow camera's blend on at 1.0, 0 off; an
// update copies the track's eye, target and up vector into the blend
// target.
TEST_F(SubFld, CameraTrackFeedsTheFollowCamera) {
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  scp_subfld_camera_no_set(sub, 1);
  EXPECT_EQ(trace_cam.blend, 1.0f);
  EXPECT_EQ(trace_cam.flag & 1, 1);
  scp_subfld_camera_update(sub);
  scp_subfld_camera_update(sub);
  // cam_key(f, x): eye (x, -45, -65), target (x + 10, -5, 20); x 0 -> 30 over 60 units.
  EXPECT_NEAR(trace_cam.b_look[0], sub->fld->cam_pos[0], 1e-5f);
  EXPECT_GT(trace_cam.b_look[0], 0.0f);
  EXPECT_LT(trace_cam.b_look[0], 30.0f);
  EXPECT_EQ(trace_cam.b_look[1], -45.0f);
  EXPECT_NEAR(trace_cam.b_at[0], trace_cam.b_look[0] + 10, 1e-4f);
  EXPECT_EQ(trace_cam.b_at[2], 20.0f);
  EXPECT_EQ(trace_cam.b_vec[1], -1.0f);
  scp_subfld_camera_blend_set(0.25f);
  EXPECT_EQ(trace_cam.blend, 0.25f);
  scp_subfld_camera_no_set(sub, 0);
  EXPECT_EQ(trace_cam.blend, 0.0f);
  EXPECT_EQ(trace_cam.flag & 1, 0);
}

// Placement: T(pos) Rx Ry Rz from radians, then the scale.
TEST_F(SubFld, PlacementBuildsTheBaseMatrix) {
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  const f32 pos[3] = {10, -2, 5}, rot[3] = {0, 3.14159265f / 2, 0}, scl[3] = {2, 2, 2};
  scp_subfld_pos(sub, pos);
  EXPECT_EQ(sub->fld->mtx[0][3], 10.0f);
  EXPECT_EQ(sub->fld->mtx[0][0], 1.0f);
  scp_subfld_pos_rot_scl(sub, pos, rot, scl);
  EXPECT_NEAR(sub->fld->mtx[0][0], 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(sub->fld->mtx[0][2]), 2.0f, 1e-4f);
  EXPECT_EQ(sub->fld->mtx[2][3], 5.0f);
  // Three axes at once: the product of the single turns, x first, z last.
  const f32 zero[3] = {0, 0, 0}, angles[3] = {0.3f, 0.5f, 0.7f};
  f32 one[3][4][4];
  for (int a = 0; a < 3; ++a) {
    f32 r[3] = {0, 0, 0};
    r[a] = angles[a];
    scp_subfld_pos_rot(sub, zero, r);
    std::memcpy(one[a], sub->fld->mtx, sizeof one[a]);
  }
  scp_subfld_pos_rot(sub, zero, angles);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      f32 want = 0;
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) want += one[0][i][k] * one[1][k][l] * one[2][l][j];
      EXPECT_NEAR(sub->fld->mtx[i][j], want, 1e-4f) << i << " " << j;
    }
  const f32 nan_rot[3] = {std::nanf(""), 0, 0};
  scp_subfld_pos_rot(sub, pos, nan_rot);  // an angle that is no number counts as 0
  EXPECT_EQ(sub->fld->mtx[1][1], 1.0f);
  scp_subfld_alpha(sub, 0.5f);
  EXPECT_EQ(sub->fld->map->obj[2].alpha, 127);
}

// Missing and damaged maps give no sub-field and a development line; an
// image from memory that is refused is freed; every call on null does
// nothing.
TEST_F(SubFld, DamagedMapsAreRefused) {
  const s32 before = blocks();
  std::vector<u8> cut(image_.begin(), image_.begin() + image_.size() / 2);
  std::vector<u8> bad = image_;
  for (size_t i = 16; i < bad.size(); i += 7) bad[i] ^= 0x5A;
  put("common/system/cut.map", cut);
  put("common/system/bad.map", bad);
  put("common/system/empty.map", {});
  for (const char* name : {"common/system/none.map", "common/system/cut.map", "common/system/bad.map",
                           "common/system/empty.map"}) {
    std::memset(err_print_buf, 0, sizeof err_print_buf);
    EXPECT_EQ(entry(name), nullptr) << name;
    EXPECT_EQ(trace_count(std::string("subfld entry refused ") + name), 1) << name;
  }
  void* block = _vq_malloc(u32(bad.size()));
  std::memcpy(block, bad.data(), bad.size());
  EXPECT_EQ(scp_subfld_entry_mem(block, &gSystemGrp[SUBFLD_CTRL_LIST], 1), nullptr);
  EXPECT_EQ(scp_subfld_entry_mem(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(cells(), 0);
  EXPECT_EQ(blocks(), before);

  const f32 v[3] = {1, 2, 3};
  scp_subfld_flag(nullptr, 1, 1);
  scp_subfld_free(nullptr);
  scp_subfld_pos_rot_scl(nullptr, v, v, v);
  scp_subfld_alpha(nullptr, 1);
  scp_subfld_atb_create(nullptr);
  scp_subfld_camera_no_set(nullptr, 1);
  scp_subfld_camera_update(nullptr);
  scp_sub_fld_disp_uid2(nullptr, 7, 0);
  EXPECT_EQ(scp_subfld_frame(nullptr), 0);
  EXPECT_EQ(scp_subfld_endframe(nullptr), 0);
  EXPECT_EQ(trace_cam.blend, 0.0f);
}

// A good image from memory goes on the given control list.
TEST_F(SubFld, FromMemoryOnTheGivenList) {
  void* block = _vq_malloc(u32(image_.size()));
  std::memcpy(block, image_.data(), image_.size());
  _SCP_SUBFLD* sub = scp_subfld_entry_mem(block, &gSystemGrp[SUBFLD_CTRL_LIST], 0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(cells(), 1);
  EXPECT_EQ(sub->fld->map->nobj, 3);
  scp_subfld_free(sub);
  ctrl();
  EXPECT_EQ(cells(), 0);
}

// ---- parts of the current map (the sample sub-field's field as the map):
// door "sub_door" uid 7, lids "sub_lid" uid 8 (x 12) and 9 (x -12) ----

TEST_F(SubFld, PartAlphaAndPlacement) {
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  as_current(sub);
  _FLD_OBJ* o = sub->fld->map->obj;
  struct Case {
    f32 alpha;
    s32 stored;
  };
  for (const Case& c : {Case{1.5f, 255}, Case{-0.2f, 0}, Case{0.5f, 127}, Case{std::nanf(""), 0}}) {
    scp_fld_alpha_uid(8, c.alpha);
    EXPECT_EQ(o[1].alpha, c.stored) << c.alpha;
  }
  EXPECT_EQ(o[2].alpha, 255);
  scp_fld_alpha_name("sub_lid", 0.5f);
  EXPECT_EQ(o[1].alpha, 127);
  EXPECT_EQ(o[2].alpha, 127);
  EXPECT_EQ(o[0].alpha, 255);

  const f32 step[3] = {1, 0, -2};
  scp_fld_pos_uid(8, step, 1);
  scp_fld_pos_uid(8, step, 1);
  EXPECT_EQ(o[1].pos[0], 14.0f);
  EXPECT_EQ(o[1].pos[2], -4.0f);
  scp_fld_pos_uid(8, step, 0);
  EXPECT_EQ(o[1].pos[0], 1.0f);
  const f32 at[3] = {5, 6, 7}, turn[3] = {0, 1, 0};
  scp_fld_pos_rot("sub_lid", at, turn);
  for (int k : {1, 2}) {
    EXPECT_EQ(o[k].pos[1], 6.0f) << k;
    EXPECT_EQ(o[k].rot[1], 1.0f) << k;
  }
  scp_fld_pos_rot_uid(9, step, turn, 1);
  EXPECT_EQ(o[2].rot[1], 2.0f);
  scp_fld_disp_name("sub_lid", 0);
  EXPECT_TRUE(o[1].flag & FOBJ_HIDDEN);
  EXPECT_TRUE(o[2].flag & FOBJ_HIDDEN);
  scp_fld_disp_uid(9, 1);
  EXPECT_FALSE(o[2].flag & FOBJ_HIDDEN);
  scp_fld_disp_all(0);
  EXPECT_EQ(slot_.draw, 0);
}

TEST_F(SubFld, FindingParts) {
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  as_current(sub);
  _FLD_OBJ* o = sub->fld->map->obj;
  _SCP_FLD_FIND f{};
  ASSERT_EQ(scp_fld_find_id(&f, 9), 1);
  EXPECT_EQ(f.obj, &o[2]);
  EXPECT_STREQ(f.name, "sub_lid");
  EXPECT_EQ(f.no, 2);
  EXPECT_EQ(f.uid, 9);
  o[1].uid = 20001;
  ASSERT_EQ(scp_fld_find_name(&f, "sub_lid"), 1);
  EXPECT_EQ(f.no, 2);
  o[2].uid = 20001;
  f.no = -5;
  EXPECT_EQ(scp_fld_find_name(&f, "sub_lid"), 0);
  EXPECT_EQ(scp_fld_find_id(&f, 4), 0);
  EXPECT_EQ(f.no, -5) << "left untouched";
  _FLD_OBJ* list[2] = {};
  EXPECT_EQ(scp_fld_enum_id(list, 2, 20001), 2);
  EXPECT_EQ(list[1], &o[2]);
  EXPECT_EQ(scp_fld_enum_id(list, 1, 20001), 1);
  EXPECT_EQ(scp_fld_enum_id(list, 0, 20001), 0);
}

// Display groups on the map: the parts sharing a bit of the low byte go
// and come back; the others stay as they are.
TEST_F(SubFld, DisplayGroupsOnTheMap) {
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  as_current(sub);
  _FLD_OBJ* o = sub->fld->map->obj;
  const u32 groups[3] = {0x01, 0x02, 0x06};
  for (int k = 0; k < 3; ++k) o[k].flag = (o[k].flag & ~u32(FOBJ_GROUP_MASK | FOBJ_HIDDEN)) | groups[k] << FOBJ_GROUP_SHIFT;
  auto hidden = [&] {
    std::vector<bool> h;
    for (int k = 0; k < 3; ++k) h.push_back((o[k].flag & FOBJ_HIDDEN) != 0);
    return h;
  };
  scp_fld_disp_group(0x02, 0);
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true, true}));
  scp_fld_disp_group(0x04, 1);
  EXPECT_EQ(hidden(), (std::vector<bool>{false, true, false}));
}

// The uid2 form takes the part's walls away with it and back.
TEST_F(SubFld, DisplayWithWalls) {
  g_atb_hd_kab = nullptr;
  _SCP_SUBFLD* sub = entry();
  ASSERT_NE(sub, nullptr);
  auto walls = [] {
    s32 n = 0;
    for (_ATB_KAB_HD* h = g_atb_hd_kab; h; h = h->next) ++n;
    return n;
  };
  scp_subfld_atb_create(sub);
  const s32 with = walls();
  EXPECT_GT(with, 0);
  scp_sub_fld_disp_uid2(sub, 7, 0);
  EXPECT_LT(walls(), with);
  scp_sub_fld_disp_uid2(sub, 7, 1);
  EXPECT_EQ(walls(), with);
  as_current(sub);
  scp_fld_disp_uid2(7, 0);
  EXPECT_LT(walls(), with);
  scp_fld_disp_name2("sub_door", 1);
  EXPECT_EQ(walls(), with);
  scp_subfld_atb_delete(sub);
  EXPECT_EQ(walls(), 0);
}

// Without a current field every part operation does nothing.
TEST_F(SubFld, NoCurrentFieldDoesNothing) {
  CurrentFld = nullptr;
  const f32 v[3] = {1, 1, 1};
  scp_fld_disp_all(0);
  scp_fld_disp_name("sub_lid", 0);
  scp_fld_disp_uid2(7, 0);
  scp_fld_disp_group(0xFF, 0);
  scp_fld_pos("sub_lid", v);
  scp_fld_pos_rot_uid(7, v, v, 1);
  scp_fld_alpha_name("sub_lid", 0);
  _SCP_FLD_FIND f{};
  EXPECT_EQ(scp_fld_find_id(&f, 7), 0);
  EXPECT_EQ(scp_fld_find_name(&f, "sub_lid"), 0);
  _FLD_OBJ* list[1];
  EXPECT_EQ(scp_fld_enum_id(list, 1, 7), 0);
  _FLD_SLOT empty{};
  CurrentFld = &empty;
  scp_fld_disp_all(0);
  scp_fld_disp_all(1);
  EXPECT_EQ(empty.draw, 1);
  scp_bref_z_scale_offset(0.5f, 2.0f);
  EXPECT_EQ(bref_z_scale, 0.5f);
  EXPECT_EQ(bref_z_offset, 2.0f);
  scp_bref_z_scale_offset(1.0f, 0.0f);
}
