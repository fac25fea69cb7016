// scene172's subordinates as host code, in-process: while the player talks
// to one of them the other turns to it and waits for it to go back to its
// idle motion; without the other one there is nothing to wait on.
#include <gtest/gtest.h>
#include "scp_src/common/scene.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/script/scp_test_fixture.h"

void npc1_func(_TsSys* task);

namespace {
class Scene172 : public ScpObjTest {
 protected:
  static inline _TsSys task{};
  chara_list_tag tag_a{}, tag_b{};
  _OBJECT* make(chara_list_tag& tag, const char* name, s16 id, f32 z) {
    tag.name = name;
    _OBJECT* o = obj_create(id);
    o->scp_tbl = &tag;
    o->pos[2] = z;
    o->mol = mot_list_of({{0, 10}, {101, 10}, {102, 10}, {150, 10}}, 151);
    obj_motion_set(o, 0);
    return o;
  }
  void SetUp() override {
    ScpObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_EVENT;  // talking
    task = {};
  }
};

TEST_F(Scene172, SubordinateWaitsOnlyForATalkingOther) {
  _OBJECT* a = make(tag_a, "父の部下A", 1001, 10.0f);
  task.work = a;
  // Without B: A takes its idle motion at once.
  in_task([] { npc1_func(&task); });
  EXPECT_EQ(a->motnum, 150);

  // B talked to (in event mode, standing): A stands, turns to B and waits
  // until B is back in its idle motion.
  _OBJECT* b = make(tag_b, "父の部下B", 1002, 20.0f);
  b->stat |= OBJ_STAT_EVENT;
  obj_motion_set(b, 101);
  start_task([] { npc1_func(&task); });
  frames(40);
  EXPECT_FALSE(task_done_);
  EXPECT_EQ(a->motnum, 101);
  obj_motion_set(b, 150);
  frames(2);
  EXPECT_TRUE(task_done_);
}
}  // namespace
