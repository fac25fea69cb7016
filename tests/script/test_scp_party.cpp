// The party's line-up, pooling of goods when it splits and rejoins, the
// follower chain among field objects and the leader's trail.
#include <gtest/gtest.h>
#include <array>
#include <climits>
#include "game/obj.h"
#include "script/scp_event.h"
#include "tests/script/scp_state_fixture.h"

using namespace state_test;

namespace {
using Ids = std::array<s32, 4>;
Ids ids() { return {GameEnv.party_id[0], GameEnv.party_id[1], GameEnv.party_id[2], GameEnv.party_id[3]}; }

class Party : public StateTest {};

TEST_F(Party, AddAndRemoveMembersAndPets) {
  struct Case {
    Ids start;
    bool add;
    s32 id, mode, pet_kind;
    Ids want;
    s32 result;  // of an add
  } cases[] = {
      {{1, 2, 3, 0}, false, 1, 0, 0, {2, 3, 0, 0}, 0},   // the leader leaves
      {{1, 2, 3, 0}, false, 2, 0, 0, {1, 3, 0, 0}, 0},   // the middle member
      {{1, 2, 3, 9}, false, 7, 0, 0, {1, 2, 3, 9}, 0},   // not in the party
      {{1, 2, 3, 9}, false, 1, 1, 0, {1, 2, 3, 0}, 0},   // mode 1 empties the pet slot
      {{1, 2, 0, 0}, true, 3, 0, 0, {1, 2, 3, 0}, 1},
      {{1, 0, 0, 0}, true, 3, 2, 0, {1, 3, 0, 0}, 1},    // any mode but 1
      {{1, 2, 3, 0}, true, 2, 0, 0, {1, 2, 3, 0}, 0},    // full
      {{1, 0, 0, 0}, true, -1, 1, 8, {1, 0, 0, 8}, 0},
      {{1, 0, 0, 0}, true, -1, 1, 1, {1, 0, 0, 9}, 0},
      {{1, 0, 0, 0}, true, -1, 1, 3, {1, 0, 0, 11}, 0},
      {{1, 0, 0, 0}, true, -1, 1, 9, {1, 0, 0, 9}, 0},
      {{1, 0, 0, 0}, true, -1, 1, 200, {1, 0, 0, 9}, 0},
      {{1, 0, 0, 5}, true, -1, 1, 0, {1, 0, 0, 5}, 0},   // no kind chosen: nothing
      {{1, 0, 0, 5}, true, -1, 1, -4, {1, 0, 0, 5}, 0},
      {{1, 0, 0, 0}, true, 12, 1, 0, {1, 0, 0, 12}, 0},  // another id is put as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.add << " " << c.id << " " << c.mode << " " << c.pet_kind);
    party({c.start[0], c.start[1], c.start[2], c.start[3]});
    flag_int_set(kScpPetFlag, s16(c.pet_kind));
    if (c.add) EXPECT_EQ(scp_party_set_add(c.id, c.mode), c.result);
    else scp_party_set_del(c.id, c.mode);
    EXPECT_EQ(ids(), c.want);
    EXPECT_EQ(scp_get_party_pet(), c.want[3]);
    for (s32 i = 0; i < 4; ++i) EXPECT_EQ(GameEnv2.party_pc[i].get() != nullptr, c.want[i] >= 1 && c.want[i] <= 3) << i;
  }
}

TEST_F(Party, SplitThenRejoinGivesTheGoodsBackButNotTheMovePacks) {
  GameEnv.money = 300;
  GameEnv.bank = 50;
  GameEnv.coupon = 7;
  GameEnv.item[5] = 10;
  GameEnv.item[1] = 1;    // key items stay with the new party
  GameEnv.item[120] = 2;
  GameEnv.movepack_flag = 0x6;
  scp_party_set_new(2, SCP_POOL_STASH);
  EXPECT_EQ(ids(), (Ids{2, 0, 0, 0}));
  EXPECT_EQ(GameEnv.money, 0);
  EXPECT_EQ(GameEnv.bank, 0);
  EXPECT_EQ(GameEnv.coupon, 0);
  EXPECT_EQ(GameEnv.item[5], 0);
  EXPECT_EQ(GameEnv.item[1], 1);
  EXPECT_EQ(GameEnv.item[120], 2);
  EXPECT_EQ(GameEnv.movepack_flag, 0u);
  EXPECT_EQ(GameEnv.movepack_flag2, 0x6u);
  // The split party earns and learns on its own.
  GameEnv.money = 999999990;
  GameEnv.coupon = 99995;
  GameEnv.item[5] = 95;
  GameEnv.movepack_flag = 0x10;
  scp_party_set_new(1, SCP_POOL_REJOIN);
  EXPECT_EQ(GameEnv.money, 999999999);
  EXPECT_EQ(GameEnv.bank, 50);
  EXPECT_EQ(GameEnv.coupon, 99999);
  EXPECT_EQ(GameEnv.item[5], 99);
  EXPECT_EQ(GameEnv.item[1], 1);  // 1 + 1, then a key item is held once
  EXPECT_EQ(GameEnv.item[120], 1);
  EXPECT_EQ(GameEnv.movepack_flag, 0x10u);
  EXPECT_EQ(GameEnv.movepack_flag2, 0x6u);
}

TEST_F(Party, PoolingSumsFromASaveNeitherOverflowNorGoNegative) {
  struct Case {
    s32 have, saved, want;
  } cases[] = {{INT_MAX, INT_MAX, 999999999}, {5, INT_MIN, 0}, {INT_MIN, INT_MIN, 0}, {-5, 10, 5}};
  for (const Case& c : cases) {
    GameEnv.money = GameEnv.bank = GameEnv.coupon = c.have;
    GameEnv.money2 = GameEnv.bank2 = GameEnv.coupon2 = c.saved;
    scp_party_set_new(1, SCP_POOL_REJOIN);
    EXPECT_EQ(GameEnv.money, c.want) << c.have << " " << c.saved;
    EXPECT_EQ(GameEnv.bank, c.want);
    EXPECT_EQ(GameEnv.coupon, std::min(c.want, 99999));
  }
}

TEST_F(Party, BagOperations) {
  struct Case {
    s32 mode;
    s8 item5, item1, want5, want1, want2_5;  // item[5], item[1] before; item[5], item[1], item2[5] after
  } cases[] = {
      {SCP_BAG_SWAP, 10, 3, 60, 2, 10}, {SCP_BAG_SAVE, 10, 3, 10, 3, 10}, {SCP_BAG_RESTORE, 10, 3, 60, 2, 60},
      {SCP_BAG_MERGE, 50, 3, 99, 1, 60}, {SCP_BAG_CLEAR, 10, 3, 0, 0, 60}, {SCP_BAG_KEYS_ONLY, 10, 3, 0, 3, 60},
      {6, 10, 3, 10, 3, 60},            {-1, 10, 3, 10, 3, 60},
  };
  for (const Case& c : cases) {
    GameEnv.item[5] = c.item5;
    GameEnv.item[1] = c.item1;
    GameEnv.item2[5] = 60;
    GameEnv.item2[1] = 2;
    scp_party_item(c.mode);
    EXPECT_EQ(GameEnv.item[5], c.want5) << c.mode;
    EXPECT_EQ(GameEnv.item[1], c.want1) << c.mode;
    EXPECT_EQ(GameEnv.item2[5], c.want2_5) << c.mode;
  }
}

TEST_F(Party, CountWithAndWithoutThePet) {
  struct Case {
    Ids party;
    const char* map;  // null: no map loaded
    bool flag23;
    s32 mode, want;
  } cases[] = {
      {{1, 2, 3, 9}, "t01", false, 2, 3},  // f_pet clear
      {{1, 2, 3, 9}, "c01", false, 2, 4},  // f_pet set
      {{1, 2, 3, 9}, "c01", true, 2, 3},
      {{1, 2, 3, 9}, nullptr, false, 2, 4},
      {{1, 2, 3, 9}, "t01", false, 1, 3},
      {{1, 2, 3, 9}, "t01", true, 0, 4},
      {{1, 2, 3, 9}, "t01", true, 5, 4},
      {{1, 2, 0, 0}, "t01", true, 1, 2},  // without a pet every mode counts the same
      {{1, 2, 0, 0}, "c01", false, 2, 2},
  };
  for (const Case& c : cases) {
    std::copy(c.party.begin(), c.party.end(), GameEnv.party_id);
    map(c.map);
    if (c.flag23) flag_bit_set(23);
    else flag_bit_clr(23);
    EXPECT_EQ(scp_get_party_num(c.mode), c.want) << (c.map ? c.map : "-") << " " << c.flag23 << " " << c.mode;
  }
}

TEST_F(Party, NamesOfSlotsAndErrorForTheRest) {
  party({1, 2, 0, 4});  // character 4 has no record
  EXPECT_STREQ(scp_get_party_name(0), "one");
  EXPECT_STREQ(scp_get_party_name(1), "two");
  for (s32 slot : {2, 3, 4, -1, INT_MIN}) EXPECT_STREQ(scp_get_party_name(slot), "エラー") << slot;
}

// A ring of field objects: root, then the leader, two followers and two
// bystanders, linked by next (prev backwards); the followers are reached
// from the leader through prev.
struct Ring {
  _OBJECT root{}, obj[5]{};
  _OBJ_TRAIL trail{};
  Ring() {
    _OBJECT* order[] = {&root, &obj[4], &obj[3], &obj[2], &obj[1], &obj[0]};
    const size_t n = std::size(order);
    for (size_t i = 0; i < n; ++i) {
      order[i]->next = order[(i + 1) % n];
      order[i]->prev = order[(i + n - 1) % n];
    }
    Player1 = &obj[0];
    obj[0].stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY;
    obj[1].stat = obj[2].stat = OBJ_STAT_PARTY | OBJ_STAT_FLOOR | OBJ_STAT_VISIBLE;
    obj[3].stat = obj[4].stat = OBJ_STAT_WALL | OBJ_STAT_FLOOR | OBJ_STAT_SOLID | OBJ_STAT_VISIBLE;
    obj[0].scp_work = &trail;
    obj[0].speed = 1.0f;
  }
  ~Ring() { Player1 = nullptr; }
  // Whether every next and prev agree.
  bool sound() const {
    const _OBJECT* o = &root;
    for (int i = 0; i < 6; ++i, o = o->next)
      if (o->next->prev != o) return false;
    return o == &root;
  }
};

TEST_F(Party, FollowerChainInsertAndDeleteKeepTheRingAndSetTheBits) {
  Ring r;
  EXPECT_EQ(scp_party_move_insert(&r.obj[4]), 0);
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(r.obj[2].prev, &r.obj[4]);  // the last follower
  EXPECT_EQ(r.obj[4].prev, &r.obj[3]);
  EXPECT_EQ(r.obj[4].stat, OBJ_STAT_PARTY | OBJ_STAT_FLOOR | OBJ_STAT_VISIBLE);
  EXPECT_EQ(scp_party_move_delete(&r.obj[1]), 0);
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(r.obj[0].prev, &r.obj[2]);  // the chain closes up
  EXPECT_EQ(r.obj[0].next->next, &r.obj[1]);  // right after the leader's next neighbour
  EXPECT_EQ(r.obj[1].stat, OBJ_STAT_WALL | OBJ_STAT_FLOOR | OBJ_STAT_SOLID | OBJ_STAT_VISIBLE);
  // The object right behind the last follower joins where it stands.
  EXPECT_EQ(scp_party_move_insert(&r.obj[3]), 0);
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(r.obj[4].prev, &r.obj[3]);
  EXPECT_NE(r.obj[3].stat & OBJ_STAT_PARTY, 0u);
  // A null object, or no leader: nothing.
  EXPECT_EQ(scp_party_move_insert(nullptr), 0);
  EXPECT_EQ(scp_party_move_delete(nullptr), 0);
  Player1 = nullptr;
  const u32 stat = r.obj[1].stat;
  EXPECT_EQ(scp_party_move_insert(&r.obj[1]), 0);
  EXPECT_EQ(r.obj[1].stat, stat);
  EXPECT_TRUE(r.sound());
}

void place(_OBJECT& o, f32 x, f32 z, s32 rot) {
  o.pos[0] = x;
  o.pos[2] = z;
  o.pos[1] = 2.0f;
  o.rot[1] = rot;
}

TEST_F(Party, TrailRebuildStepsFromMemberToMember) {
  Ring r;
  place(r.obj[0], 0, 0, 0);
  place(r.obj[1], 1, 0, 65536 - 16384);  // a quarter turn the shorter way: -16384
  place(r.obj[2], 1, 0, 100);            // on the first follower's spot: no points
  scp_party_move_reset();
  ASSERT_EQ(r.trail.tmp_pos_max, 10);  // 1.0 at 0.1 a step
  EXPECT_EQ(GameEnv.move_pos_max, 10);
  EXPECT_FLOAT_EQ(r.trail.tmp_pos[0][0], 0.0f);
  EXPECT_FLOAT_EQ(r.trail.tmp_pos[0][3], -1638.4f);
  EXPECT_FLOAT_EQ(r.trail.tmp_pos[9][0], 0.9f);
  EXPECT_FLOAT_EQ(r.trail.tmp_pos[9][1], 2.0f);
  EXPECT_FLOAT_EQ(r.trail.tmp_pos[9][3], -16384.0f);
  EXPECT_EQ(std::memcmp(GameEnv.move_pos, r.trail.tmp_pos, sizeof(f32) * 4 * 10), 0);
}

TEST_F(Party, TrailIsCutAt256AndASpeedOfZeroIsNoFault) {
  struct Case {
    f32 speed, far;
    s32 want;
  } cases[] = {{1.0f, 100.0f, 256}, {0.0f, 3.0f, 256}, {0.0f, 0.0f, 0}, {-1.0f, 3.0f, 0}};
  for (const Case& c : cases) {
    Ring r;
    r.obj[0].speed = c.speed;
    place(r.obj[1], c.far, 0, 0);
    place(r.obj[2], c.far, c.far, 0);
    scp_party_move_reset();
    EXPECT_EQ(r.trail.tmp_pos_max, c.want) << c.speed << " " << c.far;
  }
  Ring r;
  r.obj[0].scp_work = nullptr;  // no trail record: nothing
  GameEnv.move_pos_max = 77;
  scp_party_move_reset();
  EXPECT_EQ(GameEnv.move_pos_max, 77);
}

TEST_F(Party, NewcomerPlaceOnTheTrail) {
  Ring r;
  for (s32 i = 0; i < 40; ++i) r.trail.tmp_pos[i][0] = f32(i);
  r.trail.tmp_pos_max = 40;
  f32 pos[4];
  party({1, 2, 3, 0});  // 15 x 3 = 45 lies beyond 40 points
  EXPECT_EQ(scp_get_new_party_pos(pos), 0);
  EXPECT_FLOAT_EQ(pos[0], 39.0f);
  party({1, 2, 0, 0});
  EXPECT_EQ(scp_get_new_party_pos(pos), 1);
  EXPECT_FLOAT_EQ(pos[0], 30.0f);
  // 30 must lie below the count: at 30 points the last one, at 31 point 30.
  r.trail.tmp_pos_max = 30;
  EXPECT_EQ(scp_get_new_party_pos(pos), 0);
  EXPECT_FLOAT_EQ(pos[0], 29.0f);
  r.trail.tmp_pos_max = 31;
  EXPECT_EQ(scp_get_new_party_pos(pos), 1);
  EXPECT_FLOAT_EQ(pos[0], 30.0f);
  r.trail.tmp_pos_max = 0;
  place(r.obj[0], 7, 8, 0);
  EXPECT_EQ(scp_get_new_party_pos(pos), 0);
  EXPECT_FLOAT_EQ(pos[0], 7.0f);
  EXPECT_FLOAT_EQ(pos[2], 8.0f);
  r.trail.tmp_pos_max = 100000;  // a damaged count reads within the trail
  EXPECT_EQ(scp_get_new_party_pos(pos), 1);
}

TEST_F(Party, PortraitOfCharacterThreeByTheKindOfMap) {
  struct Case {
    Ids party;
    const char* map;
    bool flag45;
    s32 photo, want, want_photo;
    bool flag30;
  } cases[] = {
      {{1, 2, 0, 0}, "c01", true, 5, -1, 5, false},
      {{1, 2, 3, 0}, "c01", true, 5, 1, 0, true},
      {{3, 0, 0, 0}, "f07a", true, 2, 1, 0, true},
      {{1, 2, 3, 0}, "c01", false, 5, 0, 2, false},
      {{1, 2, 3, 0}, "t01", true, 0, 0, 2, false},
      {{1, 2, 3, 0}, nullptr, true, 2, 0, 2, false},
  };
  for (const Case& c : cases) {
    std::copy(c.party.begin(), c.party.end(), GameEnv.party_id);
    map(c.map);
    if (c.flag45) flag_bit_set(45);
    else flag_bit_clr(45);
    flag_bit_set(30);
    if (c.want < 0) flag_bit_clr(30);
    GameEnv.ruv_photo_no[2] = c.photo;
    EXPECT_EQ(scp_poreena_change(), c.want) << (c.map ? c.map : "-");
    EXPECT_EQ(GameEnv.ruv_photo_no[2], c.want_photo);
    EXPECT_EQ(flag_bit(30), c.flag30);
  }
}
// A new game clears the state but the eight option bytes, and starts with
// character 1 alone in the party, at full HP and FP, people rank 1, no job.
TEST_F(Party, ANewGameKeepsTheOptionsAndStartsWithCharacterOneAlone) {
  party({2, 3, 0, 9});
  flag_bit_set(30);
  GameEnv.money = 500;
  GameEnv.people_rank_id[0] = 6;
  GameEnv.today_job_id[0] = 4;
  GameEnv.opt_snd_mode = 1, GameEnv.opt_vol_bgm = 7, GameEnv.opt_key = 2;
  GameEnv.flag = 1;  // before the options: cleared
  scp_game_start_param();
  EXPECT_EQ(ids(), (Ids{1, 0, 0, 0}));
  ASSERT_NE(GameEnv2.party_pc[0].get(), nullptr);
  EXPECT_EQ(GameEnv2.party_pc[1].get(), nullptr);
  const _PC_PARAM_WORK& pc = *GameEnv2.party_pc[0].get();
  EXPECT_GT(pc.now.hp_max, 0);
  EXPECT_EQ(save(1).hp, pc.now.hp_max);
  EXPECT_EQ(save(1).fp, pc.now.force_max);
  EXPECT_EQ(GameEnv.people_rank_id[0], 1);
  EXPECT_EQ(GameEnv.today_job_id[0], 0);
  EXPECT_EQ(flag_bit(30), 0);
  EXPECT_EQ(GameEnv.money, 0);
  EXPECT_EQ(GameEnv.flag, 0u);
  EXPECT_EQ(GameEnv.opt_snd_mode, 1);
  EXPECT_EQ(GameEnv.opt_vol_bgm, 7);
  EXPECT_EQ(GameEnv.opt_key, 2);
}

}  // namespace
