// Field parts: lookups by place, uid and name, lists, display switches,
// scale, placement, optional values and the priority shift.
#include <cmath>
#include "fld_run_fixture.h"

using namespace fldtest;

namespace {
class FldPart : public FldRun {};

// A list ends at the first record with a null name, so its length is counted and not stored.
s32 listed(const _FLD_FIND* l) {
  s32 n = 0;
  while (l[n].name) ++n;
  return n;
}
}  // namespace

TEST_F(FldPart, FindListsPartsWithinTheRadiusAndAHeightBand) {
  _FLD_ENV* f = field(4, 2);
  // The same value on x and z puts a part 49.9 away across the ground, just inside 50. Parts 0 and
  // 1 differ only in height, 3.1 against 3.2, and only the first is listed. Part 2 lies outside at
  // 50.1, and part 3 shows that the height may also be negative.
  const f32 d = 49.9f / std::sqrt(2.0f);
  f->map->obj[0].pos[0] = f->map->obj[0].pos[2] = d;
  f->map->obj[0].pos[1] = 3.1f;
  f->map->obj[1].pos[0] = f->map->obj[1].pos[2] = d;
  f->map->obj[1].pos[1] = 3.2f;
  f->map->obj[2].pos[0] = 50.1f;
  f->map->obj[3].pos[1] = -3.1f;
  f->map->obj[3].mdl_id = 1;
  f->map->obj[3].uid = 9;
  f->mdl->data[1].common_id = 88;
  const f32 pos[3] = {0, 0, 0};
  _FLD_FIND* l = fld_find_obj(f, pos, 50.0f);
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(listed(l), 2);
  EXPECT_EQ(l[0].mobj, &f->map->obj[0]);
  EXPECT_STREQ(l[0].name, "m0");
  EXPECT_EQ(l[1].no, 3);
  EXPECT_EQ(l[1].uid, 9);
  EXPECT_EQ(l[1].common_id, 88);
  EXPECT_STREQ(l[1].name, "m1");
  // The list is a heap block that the caller has to free.
  _vq_free(l);
  // Even without a field the result is a list, empty but allocated, so callers can walk and free
  // it without a special case.
  _FLD_FIND* none = fld_find_obj(nullptr, pos, 50.0f);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none[0].name, nullptr);
  _vq_free(none);
}

// A part without a model name is passed over, so the parts after it are
// still listed.
TEST_F(FldPart, FindPassesOverPartsWithoutAModelName) {
  _FLD_ENV* f = field(3, 2);
  // A null name marks the end of the list, so a record written for this part would hide parts 1
  // and 2.
  f->map->obj[0].mdl_id = -1;
  const f32 pos[3] = {0, 0, 0};
  _FLD_FIND* l = fld_find_obj(f, pos, 1.0f);
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(listed(l), 2);
  EXPECT_EQ(l[0].no, 1);
  EXPECT_EQ(l[1].no, 2);
  _vq_free(l);
}

TEST_F(FldPart, FindStopsAtItsLastRecord) {
  _FLD_ENV* f = field(200);
  const f32 pos[3] = {0, 0, 0};
  _FLD_FIND* l = fld_find_obj(f, pos, 1.0f);
  ASSERT_NE(l, nullptr);
  // All 200 parts are in range, but the last record is kept for the null name that ends the list.
  EXPECT_EQ(listed(l), FLD_FIND_MAX - 1);
  _vq_free(l);
}

TEST_F(FldPart, FindByUidAndByNameWithinAUidRange) {
  _FLD_ENV* f = field(3, 2);
  // Parts 1 and 2 share the model name m1, so only the uid range tells them apart: 6 to 10 finds
  // uid 7, and 0 to 5 finds uid 5, the upper bound included. The result pointer may be null when
  // only the answer matters.
  f->map->obj[1].uid = 5;
  f->map->obj[2].uid = 7;
  f->map->obj[2].mdl_id = 1;
  f->map->obj[1].mdl_id = 1;
  _FLD_FIND r{};
  EXPECT_EQ(fld_find_obj_uid(f, 7, &r), 1);
  EXPECT_EQ(r.no, 2);
  EXPECT_EQ(fld_find_obj_uid(f, 8, &r), 0);
  EXPECT_EQ(fld_find_obj_uid(nullptr, 7, &r), 0);
  EXPECT_EQ(fld_find_obj_name(f, "m1", 6, 10, &r), 1);
  EXPECT_EQ(r.no, 2);
  EXPECT_EQ(fld_find_obj_name(f, "m1", 0, 5, nullptr), 1);
  EXPECT_EQ(fld_find_obj_name(f, "m0", 1, 10, &r), 0);
  EXPECT_EQ(fld_find_obj_name(f, "nothing", -100, 100, &r), 0);
}

TEST_F(FldPart, EnumStopsAtItsTableAndStoresNothingWithoutRoom) {
  _FLD_ENV* f = field(5);
  _FLD_OBJ* tbl[3] = {nullptr, nullptr, nullptr};
  // The table has three places but the call is told two, so the third must stay null although five
  // parts match.
  EXPECT_EQ(fld_enum_obj_name(f, "m0", tbl, 2), 2);
  EXPECT_EQ(tbl[1], &f->map->obj[1]);
  EXPECT_EQ(tbl[2], nullptr);
  _FLD_OBJ* guard[1] = {nullptr};
  // A limit of zero or below must return 0 and leave the table alone.
  for (s32 max : {0, -1}) {
    EXPECT_EQ(fld_enum_obj_name(f, "m0", guard, max), 0);
    EXPECT_EQ(fld_enum_obj_uid(f, 0, guard, max), 0);
    EXPECT_EQ(guard[0], nullptr);
  }
  f->map->obj[3].uid = 4;
  EXPECT_EQ(fld_enum_obj_uid(f, 4, tbl, 3), 1);
  EXPECT_EQ(tbl[0], &f->map->obj[3]);
  _FLD_MDL_DATA* data[3] = {};
  // Five parts of one model count as a single entry.
  EXPECT_EQ(fld_enum_unique(f, tbl, data, 3), 1);
  EXPECT_EQ(data[0], &f->mdl->data[0]);
}

TEST_F(FldPart, DisplaySwitchesByNameUidAndGroup) {
  _FLD_ENV* f = field(4, 2);
  f->map->obj[3].mdl_id = 1;
  EXPECT_EQ(fld_obj_disp_by_name(f, "nothing", 0), nullptr);
  // Every part of the name is switched, and the last one switched is returned; null means that
  // none matched.
  EXPECT_EQ(fld_obj_disp_by_name(f, "m0", 0), &f->map->obj[2]);
  for (s32 i = 0; i < 3; ++i) EXPECT_TRUE(f->map->obj[i].flag & FOBJ_HIDDEN);
  EXPECT_FALSE(f->map->obj[3].flag & FOBJ_HIDDEN);
  f->map->obj[1].uid = 3;
  EXPECT_EQ(fld_obj_disp_by_uid(f, 3, 1), 0);
  EXPECT_FALSE(f->map->obj[1].flag & FOBJ_HIDDEN);

  // The group bits sit 8 above the mask given to the call: mask 0x05 becomes 0x500 and so hides
  // 0x100 and 0x400. Part 3 is in no group and is left as it is.
  const s32 groups[4] = {0x100, 0x400, 0x200, 0};
  for (s32 i = 0; i < 4; ++i) f->map->obj[i].flag = groups[i];
  fld_group_disp(f, 0x05, 0);
  EXPECT_TRUE(f->map->obj[0].flag & FOBJ_HIDDEN);
  EXPECT_TRUE(f->map->obj[1].flag & FOBJ_HIDDEN);
  EXPECT_FALSE(f->map->obj[2].flag & FOBJ_HIDDEN);
  EXPECT_FALSE(f->map->obj[3].flag & FOBJ_HIDDEN);
  fld_group_disp(f, 0x105, 1);  // only the low 8 bits count
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_HIDDEN);
}

TEST_F(FldPart, ScalePlacementValuesAndPriorityShift) {
  _FLD_ENV* f = field(1);
  fld_obj_scale(&f->map->obj[0], 2, 3, 4);
  EXPECT_EQ(f->map->obj[0].scl[2], 4.0f);
  // The scale is stored twice. The second copy is the base that a part-move track multiplies its
  // own scale by.
  EXPECT_EQ(f->map->obj[0].scl2[1], 3.0f);
  const f32 pos[3] = {10, 20, 30};
  fld_set_pos(f, pos);
  EXPECT_EQ(f->mtx[0][3], 10.0f);
  EXPECT_EQ(f->mtx[2][3], 30.0f);
  EXPECT_EQ(f->mtx[0][0], 1.0f);

  EXPECT_EQ(fld_get_yobi(f, 3), 0.0f);  // no FOPT
  EXPECT_EQ(fld_get_yobi(nullptr, 3), 0.0f);
  // The values sit between entries of -1, so a read outside the range would return -1 and not the
  // expected 0.
  f32 yobi[8] = {-1, 1, 2, 3, 4, 5, -1, -1};
  f->yobi = yobi + 1;
  EXPECT_EQ(fld_get_yobi(f, 3), 4.0f);
  EXPECT_EQ(fld_get_yobi(f, 6), 0.0f);
  EXPECT_EQ(fld_get_yobi(f, -1), 0.0f);

  // The switch only sets or clears the field flag; the priorities are shifted when the field is
  // drawn.
  fld_pri_shift(f, 1);
  EXPECT_TRUE(f->flag & FLD_PRI_SHIFT);
  fld_pri_shift(f, 0);
  EXPECT_FALSE(f->flag & FLD_PRI_SHIFT);
}
