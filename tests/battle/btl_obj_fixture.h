// A battle object of its own for the motion player's tests: an enemy on
// slot (0, 0, 0) of the table, cleared as the battle clears it, with a
// motion list of the given motions (number, end frame), linked in the ring,
// and an effect pack whose plays the trace counts ("effect play N at ...").
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/u_resource.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_mot_list_fixture.h"

class BtlObjTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    btl_test_reset();
    GameFlag = GAME_FLAG_BATTLE_EFFECT;
    BattleSpeedScale = 1.0f;
  }
  void TearDown() override {
    GameFlag = 0;
    MainFuncInitFlag = 0;
    btl_test_reset();
    LoaderTest::TearDown();
  }
  _BATTLE_OBJECT* enemy(const std::vector<std::pair<int, f32>>& motions, s32 first = 1) {
    _BATTLE_OBJECT* w = &battle_obj_tbl.tbl[0].F[0];
    btl_obj_clear(w, 0);
    w->bw = &w->_bw;
    w->_bw.stat = btl_stat::ENEMY;
    w->_bw.hp = w->_bw.hp_max = 10;
    w->_bw.obj = w;
    for (s32& n : w->obj_id) n = -1;
    data_.eff_res = &pack_;
    w->data = &data_;
    std::vector<std::pair<int, f32>> list = {{0, 1.0f}};  // the list's fallback entry
    list.insert(list.end(), motions.begin(), motions.end());
    w->mol = mot_list_of(list);
    btl_obj_ring_init(w);
    btl_obj_ring_add(w);
    btl_obj_motion_set(w, first);
    return w;
  }
  // Effect plays of motion n so far.
  int plays(s32 n) {
    const std::string head = "effect play " + std::to_string(n) + " at";
    int k = 0;
    for (const auto& l : trace()) k += l.rfind(head, 0) == 0;
    return k;
  }
  _OBJECT_DATA_PACK data_{};
  _RESOURCE_WORK pack_{};
};
