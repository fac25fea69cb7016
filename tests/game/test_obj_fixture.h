// Shared set-up of the field-object tests: the loader fixture with an empty
// object ring, the party's character pack on the disc, and task code run to
// its end.
#pragma once
#include <cstring>
#include "effect/eff_if.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_resource.h"
#include "tests/game/test_loader_fixture.h"

class ObjTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    ObjectDataRoot.next = ObjectDataRoot.prev = &ObjectDataRoot;
    ObjectDataReadSmf = 0;
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    total_obj_max = 0;
    Player1 = Player2 = MapObject = nullptr;
    CurrentFld = nullptr;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    GameFlag = 0;
    BattleSpeedScale = 1.0f;
    resource_head_init(&pac_res_root);
    from_disc("btl/2001.btl");
    from_disc("btl/2002.btl");
    from_disc("effects/chara/p001.bin");
  }
  void TearDown() override {
    obj_all_release();
    LoaderTest::TearDown();
  }
  // Runs body as task code (it may yield) until it returns.
  static void in_task(void (*body)()) {
    start_task(body);
    ASSERT_TRUE(run_until([] { return task_done_; }));
  }
  static s32 live() {
    s32 n = 0;
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) ++n;
    return n;
  }
};
