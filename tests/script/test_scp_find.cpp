// Finding objects by name, party place and character id, and the drawing
// and collision switches of scripts.
#include <functional>
#include "game/game_env.h"
#include "script/scp_chara.h"
#include "script/scp_find.h"
#include "tests/script/scp_test_fixture.h"

namespace {
class ScpFind : public ScpObjTest {
 public:
  // Objects point into this array through scp_tbl, so it belongs to the fixture and outlives the
  // test body.
  chara_list_tag tags[3] = {};
  // The player leading n followers (created after it).
  static void party(int followers) {
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_VISIBLE;
    // A new object goes in before the leader in the ring, so Player1->prev is the first follower
    // and prev->prev the second.
    for (int i = 0; i < followers; ++i) obj_create(2 + i)->stat = OBJ_STAT_PARTY | OBJ_STAT_VISIBLE;
  }
};

TEST_F(ScpFind, ByNameTheOlderOfTwoAndNeverAnEntryWithoutAName) {
  tags[0].name = "npc1";
  tags[1].name = "npc1";
  tags[2].name = nullptr;
  // This object is the oldest and its entry has a null name, so the search has to skip it rather
  // than compare it.
  _OBJECT* nameless = obj_create(10);
  nameless->scp_tbl = &tags[2];
  _OBJECT* older = obj_create(11);
  older->scp_tbl = &tags[0];
  obj_create(12);  // no entry
  obj_create(13)->scp_tbl = &tags[1];
  EXPECT_EQ(scp_find_object("npc1"), older);
  EXPECT_EQ(scp_find_object("npc2"), nullptr);
  EXPECT_EQ(scp_find_object(""), nullptr);
  EXPECT_EQ(scp_find_object(nullptr), nullptr);
}

TEST_F(ScpFind, PartyPlacesAndCharacterIds) {
  party(1);
  _OBJECT* follower = Player1->prev;
  EXPECT_EQ(scp_find_object_party(Player1, 0), Player1);
  EXPECT_EQ(scp_find_object_party(Player1, 1), follower);
  EXPECT_EQ(scp_find_object_party(Player1, 2), nullptr);
  EXPECT_EQ(scp_find_object_party(Player1, 3), nullptr);
  EXPECT_EQ(scp_find_object_party(Player1, 4), nullptr);
  EXPECT_EQ(scp_find_object_party(Player1, -1), nullptr);
  EXPECT_EQ(scp_find_object_party(follower, 0), nullptr);  // not the leader
  // Slot 1 empty: the character of slot 2 is the member at chain place 1.
  const s32 slots[4] = {1, 0, 3, 0};
  // The object made with id 2 is the follower, but its character id is 3. The lookup goes by
  // party_id, so asking for 2 finds nothing.
  for (int i = 0; i < 4; ++i) GameEnv.party_id[i] = slots[i];
  EXPECT_EQ(scp_find_object_pc_id(1), Player1);
  EXPECT_EQ(scp_find_object_pc_id(3), follower);
  EXPECT_EQ(scp_find_object_pc_id(2), nullptr);
}

TEST_F(ScpFind, VisiblePartyHidesTheFollowersOnly) {
  party(2);
  // party() made the leader visible as well, so its bit would show a wrong clear here.
  scp_obj_visible_party(Player1, 0);
  EXPECT_NE(Player1->stat & OBJ_STAT_VISIBLE, 0u);
  EXPECT_EQ(Player1->prev->stat & OBJ_STAT_VISIBLE, 0u);
  EXPECT_EQ(Player1->prev->prev->stat & OBJ_STAT_VISIBLE, 0u);
  // Any nonzero value switches on, not just 1.
  scp_obj_visible_party(Player1, 5);
  EXPECT_NE(Player1->prev->prev->stat & OBJ_STAT_VISIBLE, 0u);
}

TEST_F(ScpFind, EachSwitchSetsAndClearsItsOwnBitOnly) {
  struct Row {
    void (*op)(_OBJECT*, s32);
    u32 bit;
  } const rows[] = {{scp_obj_visible, 0x1}, {scp_obj_outline, 0x80000}, {scp_obj_shadow, 0x20},
                    {scp_obj_floor, 0x4},   {scp_obj_wall, 0x2},         {scp_obj_chit, 0x8}};
  _OBJECT* o = obj_create(5);
  // Each switch runs from two starting words. Starting at 0x40000000, a bit outside the table,
  // shows that nothing else gets set; starting at all ones shows that nothing else gets cleared.
  // For the outline the results are 0x40080000 and 0xFFF7FFFF.
  for (const Row& r : rows) {
    o->stat = 0x40000000;
    r.op(o, -1);
    EXPECT_EQ(o->stat, 0x40000000u | r.bit) << std::hex << r.bit;
    o->stat = ~0u;
    r.op(o, 0);
    EXPECT_EQ(o->stat, ~r.bit) << std::hex << r.bit;
    r.op(nullptr, 1);  // no object: a development line only
  }
  scp_obj_far_fadeout(o, 250.0f);
  EXPECT_EQ(o->far_fadeout, 250.0f);
}
}  // namespace
