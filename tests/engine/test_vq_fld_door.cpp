// Doors: kinds, locks, opening and closing, the door tasks and their trace,
// and part-move tracks from duration tables.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include "engine/s_system.h"
#include "fld_run_fixture.h"
#include "base/trace.h"
#include "tools/lib/map_writer.h"

using namespace fldtest;

namespace {
// Gives parts door numbers through their common ids, calls the lock and open functions at a point
// near them, and then checks three things: part flags and positions, the number of tasks in the
// door list, and the lines written to the trace file. Opening only starts tasks; the movement
// happens when update() runs the list, so tests of the slide call it a set number of times. The
// trace is used up by reading, so a test that needs several facts from the same lines must fetch
// them in one call.
class FldDoor : public FldRun {
 protected:
  void SetUp() override {
    FldRun::SetUp();
    // tasks() walks the door list until it is back at the head, so the lists must be set up and
    // empty before a test counts.
    InitListAll();
    // One file a process: ctest runs the door tests side by side.
    path = std::string(::testing::TempDir()) + "fld_door_trace_" + std::to_string(::getpid()) + ".txt";
    gh_trace_open(path.c_str());
  }
  void TearDown() override {
    // Closed before the file is removed, and the base fixture is torn down last, the reverse of
    // SetUp.
    gh_trace_close();
    std::remove(path.c_str());
    FldRun::TearDown();
  }
  // Trace lines so far that contain `what`.
  std::vector<std::string> traced(const std::string& what) {
    // Closing puts the buffered lines into the file so that they can be read back.
    gh_trace_close();
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
      if (l.find(what) != std::string::npos) out.push_back(l);
    gh_trace_open(path.c_str());  // the file starts again
    return out;
  }
  // A field whose parts have the given common ids (all near the origin).
  _FLD_ENV* doors(std::vector<s32> common) {
    _FLD_ENV* f = field(s32(common.size()));
    for (size_t i = 0; i < common.size(); ++i) f->map->obj[i].common_id = common[i];
    return f;
  }
  static s32 tasks() {
    s32 n = 0;
    // The list is a ring whose head lives in gSystemGrp. The head's own address marks the end, and
    // an empty list gives 0.
    for (_PRG_CELL* c = gSystemGrp[FLD_DOOR_CTRL_LIST].next; c != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[FLD_DOOR_CTRL_LIST]); c = c->next) ++n;
    return n;
  }
  static void update() { ExecPrgList(&gSystemGrp[FLD_DOOR_CTRL_LIST]); }
  std::string path;
  // The point handed to the lock and open calls; doors() leaves its parts close enough to count as
  // near.
  const f32 at[3] = {0, 0, 0};
};
}  // namespace

TEST_F(FldDoor, KindsFromTheCommonId) {
  struct Case {
    s32 common, kind;
  } cases[] = {{84, 0}, {85, 1}, {127, 1}, {129, 1}, {130, 3}, {132, 2}, {135, 0}, {137, 0},
               {140, 5}, {145, 6}, {146, 7}, {147, 8}, {148, 9}, {149, 10}, {150, 0}, {-5, 0}};
  for (const Case& c : cases) {
    _FLD_ENV* f = doors({c.common});
    EXPECT_EQ(fld_is_door(f, 0), c.kind) << c.common;
    // Bit 0x8000 marks a part with a common model, as in wall ids, and must be dropped before the
    // part is looked up.
    EXPECT_EQ(fld_is_door(f, 0x8000), c.kind) << c.common;
  }
  _FLD_ENV* f = doors({85});
  // With a door's id in the spare record, a missing check against the part count would show up as
  // kind 1 instead of 0.
  f->map->obj[1].common_id = 85;  // the spare record after the parts
  EXPECT_EQ(fld_is_door(f, 1), 0);  // past the parts
  EXPECT_EQ(fld_is_door(f, 0x7FFF), 0);
  EXPECT_EQ(fld_is_door(nullptr, 0), 0);
  // Common id 127 is slot 2: opening animation 2, closing 7.
  EXPECT_EQ(door_anim_tbl[2].key[1].pos[1], -30.0f);
  // Closing starts at the height where opening ended, -30, so the door does not jump.
  EXPECT_EQ(door_anim_tbl[7].key[0].pos[1], -30.0f);
  EXPECT_EQ(door_anim_tbl[16].key, nullptr);
}

TEST_F(FldDoor, PlainPairOpensWithTwoTasksAndOneSound) {
  _FLD_ENV* f = doors({85, 86, 1});
  // A height other than 0 tells movement relative to the placement from absolute movement: the
  // slide must reach 1 - 20 = -19, not -20.
  f->map->obj[1].pos[1] = 1.0f;
  EXPECT_EQ(fld_door_open(f, at, 1), 0);
  EXPECT_EQ(tasks(), 2);
  // Fetched once with a wide filter, since a second traced() call would no longer find the sound
  // and start lines.
  const std::vector<std::string> lines = traced("door");
  s32 sounds = 0, starts = 0;
  for (const std::string& l : lines) sounds += l.find("door sound 243") != std::string::npos;
  for (const std::string& l : lines) starts += l.find("door task start") != std::string::npos;
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(starts, 2);
  // The slot-1 door slides 20 down over 12 units, then both end by the 14th update.
  for (int i = 0; i < 7; ++i) update();
  EXPECT_NEAR(f->map->obj[1].pos[1], 1.0f - 20.0f, 1e-4f);
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_HIDDEN);
  for (int i = 0; i < 6; ++i) update();
  // Thirteen updates so far: both tasks still run and the doors are still shown.
  EXPECT_EQ(tasks(), 2);
  EXPECT_FALSE(f->map->obj[1].flag & FOBJ_HIDDEN);
  update();
  EXPECT_EQ(tasks(), 0);
  for (s32 i = 0; i < 2; ++i) EXPECT_TRUE(f->map->obj[i].flag & FOBJ_HIDDEN);
  // The slide is undone once the door is hidden, so a door shown again stands where it was placed.
  EXPECT_EQ(f->map->obj[1].pos[1], 1.0f);
  EXPECT_EQ(traced("door task end").size(), 2u);
}

TEST_F(FldDoor, TraceNamesPartKindAnimationAndMode) {
  _FLD_ENV* f = doors({1, 127});
  EXPECT_EQ(fld_door_open(f, at, 1), 1);  // slot 0 empty: no task
  EXPECT_EQ(tasks(), 0);
  // Common id 125 fills slot 0, which the pair above lacked, so this time both doors start.
  f = doors({125, 127});
  EXPECT_EQ(fld_door_open(f, at, 1), 0);
  const std::vector<std::string> start = traced("door task start");
  ASSERT_EQ(start.size(), 2u);
  EXPECT_NE(start[1].find("part 1 kind 1 animation 2 mode 1"), std::string::npos) << start[1];
}

TEST_F(FldDoor, SlotOneAloneLosesItsWallButStartsNothing) {
  _FLD_ENV* f = doors({86});
  // A result of 1 means that no task was started; 86 belongs to slot 1 and nothing fills slot 0.
  EXPECT_EQ(fld_door_open(f, at, 1), 1);
  EXPECT_EQ(tasks(), 0);
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_HIDDEN);
}

TEST_F(FldDoor, ZeroClosesAndLockedDoorsAreSkipped) {
  _FLD_ENV* f = doors({85, 90});
  f->map->obj[0].flag |= FOBJ_HIDDEN;
  f->map->obj[1].flag |= FOBJ_HIDDEN;
  f->map->obj[1].pos[0] = 10;
  const f32 near1[3] = {10, 0, 0};
  fld_door_lock(f, near1, 1);
  EXPECT_TRUE(f->map->obj[0].flag & FOBJ_DOOR_LOCKED);  // 10 away: also near
  fld_door_lock(f, near1, 0);
  EXPECT_FALSE(f->map->obj[1].flag & FOBJ_DOOR_LOCKED);
  // Set by hand because fld_door_lock at either point would reach both doors.
  f->map->obj[1].flag |= FOBJ_DOOR_LOCKED;
  EXPECT_EQ(fld_door_open(f, at, 0), 0);
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_HIDDEN);  // shown at once, slides back
  EXPECT_TRUE(f->map->obj[1].flag & FOBJ_HIDDEN);
  EXPECT_EQ(tasks(), 1);
  const std::vector<std::string> start = traced("door task start");
  ASSERT_EQ(start.size(), 1u);
  // Closing takes the slot's opening number plus 5: slot 0 gives 5 here, as slot 2 gives 7. The
  // trace shows mode 2 although the call passed 0.
  EXPECT_NE(start[0].find("animation 5 mode 2"), std::string::npos) << start[0];
  // Opening at once hides the door without a task.
  f->map->obj[1].flag &= ~(FOBJ_DOOR_LOCKED | FOBJ_HIDDEN);
  // The result is 1 although the door did open, because no task was needed.
  EXPECT_EQ(fld_door_open(f, at, 2), 1);
  EXPECT_TRUE(f->map->obj[1].flag & FOBJ_HIDDEN);
}

TEST_F(FldDoor, LockMarksDoorsOnly) {
  _FLD_ENV* f = doors({85, 3});
  fld_door_lock(f, at, 1);
  EXPECT_TRUE(f->map->obj[0].flag & FOBJ_DOOR_LOCKED);
  EXPECT_FALSE(f->map->obj[1].flag & FOBJ_DOOR_LOCKED);
  fld_door_lock(f, at, 0);
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_DOOR_LOCKED);
}

TEST_F(FldDoor, SubFieldDoorWithoutItsCommonModelStaysAsItIs) {
  _FLD_ENV* f = doors({148, 149});
  f->map->obj[0].uid = f->map->obj[1].uid = 4;
  err_print_buf_max = err_print_buf_cur = 0;
  EXPECT_EQ(fld_door_open(f, at, 1), 1);
  EXPECT_FALSE(f->map->obj[0].flag & FOBJ_HIDDEN);
  EXPECT_FALSE(f->map->obj[1].flag & FOBJ_HIDDEN);
  EXPECT_EQ(tasks(), 0);
  EXPECT_NE(last_dev_line().find("common model"), std::string::npos);
}

TEST_F(FldDoor, DurationTableBecomesATrackFromThePartsPlacement) {
  _FLD_ENV* f = doors({85});
  _FLD_OBJ& o = f->map->obj[0];
  // Position, rotation and scale each get a value of their own, so the checks below can tell that
  // the keys start from this part's placement.
  o.pos[0] = 5;
  o.rot[1] = 1;
  o.scl[2] = 2;
  _FLD_MOT* m = fld_pmv_create(&o, door_anim_tbl[12].key, door_anim_tbl[12].nkey);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nkey, 3);
  EXPECT_EQ(m->end_frame, 50);
  EXPECT_EQ(m->repeat_num, 1);
  // One frame word and nine floats for position, rotation and scale: 4 + 36 = 40 bytes.
  EXPECT_EQ(m->key_size, 40);
  const auto* k = reinterpret_cast<const _FLD_PMV_KEY*>(fld_mot_key(m, 0));
  EXPECT_EQ(k[0].frame, 0);
  // Frames are running sums of the table's durations: 40, then 10 more gives 50, which is also
  // end_frame.
  EXPECT_EQ(k[1].frame, 40);
  EXPECT_EQ(k[2].frame, 50);
  EXPECT_EQ(k[0].pos[0], 5.0f);
  // The table's quarter turn is added to the part's own rotation, in radians.
  EXPECT_FLOAT_EQ(k[1].rot[1], 1.0f + 3.1415927f / 2.0f);
  EXPECT_EQ(k[2].scl[2], 2.0f);
  EXPECT_EQ(fld_pmv_create(&o, door_anim_tbl[12].key, 0), nullptr);
  _vq_free(m);
}

TEST_F(FldDoor, SubFieldDoorWithoutPartnerAnimatesAlone) {
  const std::vector<u8> pack = common_pack_sample();
  g_common_mdl = _vq_malloc(u32(pack.size()));
  std::memcpy(g_common_mdl, pack.data(), pack.size());
  g_common_mdl_size = u32(pack.size());
  _FLD_ENV* f = doors({148, 1});
  f->map->obj[0].uid = 4;
  f->map->obj[1].uid = 5;
  err_print_buf_max = err_print_buf_cur = 0;
  EXPECT_EQ(fld_door_open(f, at, 1), 0);
  EXPECT_EQ(tasks(), 1);
  // The part is hidden at once, as the sub-field set up from the pack is shown in its place.
  EXPECT_TRUE(f->map->obj[0].flag & FOBJ_HIDDEN);
  EXPECT_FALSE(f->map->obj[1].flag & FOBJ_HIDDEN);
  EXPECT_NE(last_dev_line().find("no partner"), std::string::npos);
  EXPECT_EQ(traced("door sub-field set up: model 150").size(), 1u);
  for (int i = 0; i < 31; ++i) update();
  EXPECT_EQ(tasks(), 1);  // an opened sub-field door stands until the lists are cleared
  DeleteAllPrgList(&gSystemGrp[FLD_DOOR_CTRL_LIST]);
  EXPECT_EQ(tasks(), 0);
  // Other tests rely on there being no pack, such as the one that expects the common model to be
  // missing.
  g_common_mdl = nullptr;
  g_common_mdl_size = 0;
}

// A door of kind 2 takes slot 0 even when a door before it has it, so one
// task runs, the kind-2 door's, with its sound.
TEST_F(FldDoor, KindTwoAlwaysTakesSlotZero) {
  _FLD_ENV* f = doors({85, 132});
  EXPECT_EQ(fld_door_open(f, at, 1), 0);
  EXPECT_EQ(tasks(), 1);
  const std::vector<std::string> lines = traced("door");
  s32 starts = 0, sounds = 0;
  for (const std::string& l : lines) {
    if (l.find("door task start") == std::string::npos) continue;
    ++starts;
    EXPECT_NE(l.find("part 1 kind 2"), std::string::npos) << l;
  }
  // Compares the whole line, so a longer number starting with 407 would not count.
  for (const std::string& l : lines) sounds += l == "door sound 407";
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(sounds, 1);
  DeleteAllPrgList(&gSystemGrp[FLD_DOOR_CTRL_LIST]);
}

// The partner of a lone sub-field door (the next part with its unique id)
// plays the other sub-field animation: 151 beside 150 and 150 beside 151.
TEST_F(FldDoor, ASubFieldDoorsPartnerPlaysTheOtherAnimation) {
  const std::vector<u8> pack = common_pack_sample();
  g_common_mdl = _vq_malloc(u32(pack.size()));
  std::memcpy(g_common_mdl, pack.data(), pack.size());
  g_common_mdl_size = u32(pack.size());
  struct Case {
    s32 common, own, partner;
  } cases[] = {{148, 150, 151}, {149, 151, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.common);
    _FLD_ENV* f = doors({c.common, 1, 1});
    f->map->obj[0].uid = f->map->obj[2].uid = 4;
    // The part in between has another unique id, so the search for the partner must pass over it
    // to reach part 2.
    f->map->obj[1].uid = 5;
    EXPECT_EQ(fld_door_open(f, at, 1), 0);
    EXPECT_EQ(tasks(), 2);
    const std::vector<std::string> set_up = traced("door sub-field set up");
    ASSERT_EQ(set_up.size(), 2u);
    // The door's own sub-field is set up before its partner's, so the order of the lines tells
    // them apart.
    EXPECT_NE(set_up[0].find("model " + std::to_string(c.own)), std::string::npos) << set_up[0];
    EXPECT_NE(set_up[1].find("model " + std::to_string(c.partner)), std::string::npos) << set_up[1];
    EXPECT_TRUE(f->map->obj[2].flag & FOBJ_HIDDEN);
    EXPECT_FALSE(f->map->obj[1].flag & FOBJ_HIDDEN);
    // Opened sub-field tasks do not end by themselves; left in the list, they would raise the next
    // case's count above 2.
    DeleteAllPrgList(&gSystemGrp[FLD_DOOR_CTRL_LIST]);
  }
  g_common_mdl = nullptr;
  g_common_mdl_size = 0;
}
