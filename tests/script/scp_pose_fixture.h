// Objects for the tests of heads, looks, turns and talk poses: the party's
// character (its head node "Frame_turn2" 10 units above its feet) placed
// on the plane y 0, script code run frame by frame with the frames counted,
// and the head programs it started.
#pragma once
#include <cstring>
#include <functional>
#include "engine/s_system.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "tests/script/scp_head_node.h"
#include "tests/script/scp_test_fixture.h"

class ScpPoseTest : public ScpObjTest {
 public:
  void SetUp() override {
    ScpObjTest::SetUp();
    InitMatrixSystem();  // the sine table of the turns and rows
  }
  // The character at (x, 0, z) facing rot in motion 101, with its head node
  // matrix placed (the drawing would do it): 10 above its feet.
  static _OBJECT* modelled(s32 id, f32 x, f32 z, s32 rot) {
    static _OBJECT* made;
    static s32 id_;
    id_ = id;
    in_task([] {
      const f32 pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      made = obj_create_set(id_, 2001, 0, pos, 0);
    });
    if (!made) return nullptr;
    obj_motion_set(made, OBJ_MOTNUM_STAND);
    made->pos[0] = x;
    made->pos[2] = z;
    made->rot[1] = rot;
    place_head(made);
    return made;
  }
  static void place_head(_OBJECT* o) { scp_place_head_node(o); }
  // Runs body in a task of its own, frame by frame (the head programs run
  // too); `each` sees the frame number between frames. Answers the frames
  // the call held its task: 0 when it returned in its first run.
  static int frames_of(void (*body)(), const std::function<void(int)>& each = {}) {
    start_task(body);
    int n = 0;
    for (; n < 300 && !task_done_; ++n) {
      frame();
      ExecPrgList(&gSystemGrp[PRG_HEAD]);
      if (each && !task_done_) each(n);
    }
    return n - 1;
  }
  // The head programs running, oldest first.
  static std::vector<_HEAD_PRG*> heads() {
    std::vector<_HEAD_PRG*> v;
    for (_PRG_CELL* p = gSystemGrp[PRG_HEAD].next; p != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[PRG_HEAD]);
         p = p->next)
      v.push_back(static_cast<_HEAD_PRG*>(p->addr));
    return v;
  }
  static _HEAD_PRG* newest_head() {
    const auto v = heads();
    return v.empty() ? nullptr : v.back();
  }
  // The newest head program of obj's model, or null.
  static _HEAD_PRG* head_of(const _OBJECT* obj) {
    _HEAD_PRG* found = nullptr;
    for (_HEAD_PRG* h : heads())
      if (obj->mdl && h->mdl == obj->mdl) found = h;
    return found;
  }
};
