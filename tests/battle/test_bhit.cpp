// Battle hit volumes: groups, the contact rules, the frame pass with its
// repeat filter, ageing and node-local places.
#include <gtest/gtest.h>
#include <vector>
#include "battle/bhit.h"
#include "engine/vq_gs_mdl.h"
#include "game/game_env.h"
#include "tests/engine/test_vq_alloc_fixture.h"

namespace {
// Pairs (striker, struck) in the order of the callbacks. SetUp empties it, and a test that loops
// or starts a second phase must clear it itself.
std::vector<std::pair<_BHIT_INFO*, _BHIT_INFO*>> calls;
s32 spend;  // what the recording callback answers
s32 record_call(_BHIT_INFO* own, _BHIT_INFO* struck) {
  calls.emplace_back(own, struck);
  return spend;
}

class Bhit : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    gCurHeap = make_heap(1 << 20);
    ASSERT_NE(gCurHeap, nullptr);
    calls.clear();
    spend = 0;
    // At scale 1 a bhit_calc takes 1 off a wait or a life, so the frame counts in the tests can be
    // read directly. Setting it here also undoes the 0.5 that one test leaves behind.
    BattleSpeedScale = 1.0f;
  }
  void TearDown() override { bhit_all_delete(); }

  // A volume at a world point: a sphere of radius r, or a box when size is given.
  static _BHIT_INFO* at(u32 id, s32 group, u32 flag, f32 x, f32 y, f32 z, f32 r, _PS2_MODEL* obj = nullptr,
                        const f32* box = nullptr, s32 wait = 0, s32 life = -1) {
    // With the defaults a volume is active at once (wait 0) and never times out (life -1).
    _BHIT_INFO* bh = bhit_cre(id, group, wait, life, obj);
    const f32 p[3] = {x, y, z};
    bhit_set_pos_world(bh, p);
    if (box) bhit_set_shape_box(bh, box[0], box[1], box[2]);
    else bhit_set_shape_sphere(bh, r);
    // The flags are ORed in after the position and shape calls, so bits those calls set themselves
    // are kept.
    bh->flag |= flag;
    return bh;
  }
  // The sentinel bhit_root is no volume, and its wait field holds the number of linked volumes
  // instead of a delay.
  static s32 live() { return s32(bhit_root.wait); }
};

// Left all zero: the tests that use these two need only their addresses, as owners, targets and
// skip list entries.
_PS2_MODEL model_a, model_b;

TEST_F(Bhit, GroupMembersAreNumberedAndShareTheOldestMembersSkipLists) {
  const u32 id = bhit_get_id();
  EXPECT_EQ(bhit_get_id(), id + 1);
  _BHIT_INFO* first = at(id, 0, 0, 0, 0, 0, 1);
  // Filled in before second and third exist, so finding model_b in third's list shows that a
  // joining volume takes over the list of the oldest member.
  first->hm_skip_list[0] = &model_b, first->hm_skip_c = 1;
  _BHIT_INFO* other = at(id + 1, 0, 0, 0, 0, 0, 1);
  _BHIT_INFO* second = at(id, 0, 0, 0, 0, 0, 1);
  _BHIT_INFO* third = at(id, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(live(), 4);
  EXPECT_EQ(bhit_root.next, third);  // new volumes at the front
  EXPECT_EQ(other->local_id, 1);
  // A volume alone in its group is a ring of one, so walking next2 needs no null test.
  EXPECT_EQ(other->next2, other);
  EXPECT_EQ(first->local_id, 1);
  EXPECT_EQ(second->local_id, 2);
  EXPECT_EQ(third->local_id, 3);
  // Joining raises the maximum on the members already there too, not just on the new one.
  for (const _BHIT_INFO* m : {first, second, third}) EXPECT_EQ(m->local_id_max, 3);
  // Each joins right after the oldest member.
  EXPECT_EQ(first->next2, third);
  EXPECT_EQ(third->next2, second);
  EXPECT_EQ(second->next2, first);
  EXPECT_EQ(third->hm_skip_c, 1);
  EXPECT_EQ(third->hm_skip_list[0], &model_b);
}

TEST_F(Bhit, DeletesPickByIdAndOwnerModel) {
  const u32 id = bhit_get_id();
  _BHIT_INFO* a1 = at(id, 0, 0, 0, 0, 0, 1, &model_a);
  at(id, 0, 0, 0, 0, 0, 1, &model_b);
  at(id + 7, 0, 0, 0, 0, 0, 1, &model_a);
  at(id, 0, 0, 0, 0, 0, 1);
  // A null owner matches nothing here, although the last volume made has no owner.
  bhit_obj_delete(nullptr);  // nothing
  EXPECT_EQ(live(), 4);
  bhit_delete_id(id, &model_b);
  EXPECT_EQ(live(), 3);
  // The ring was a1, the ownerless member, the model_b member. With the last one gone, two steps
  // lead back to a1.
  EXPECT_EQ(a1->next2->next2, a1);  // the group ring closed over the gap
  // This goes by owner across groups: a1 and the volume of id + 7 both go, 3 - 2 = 1.
  bhit_obj_delete(&model_a);
  EXPECT_EQ(live(), 1);
  // The one left is the ownerless member of id, and here a null model does take it, unlike in
  // bhit_obj_delete.
  bhit_delete_id(id, nullptr);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(bhit_root.next, &bhit_root);
  at(id, 0, 0, 0, 0, 0, 1);
  at(id, 0, 0, 0, 0, 0, 1);
  bhit_all_delete();
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(bhit_root.prev, &bhit_root);
}

TEST_F(Bhit, ContactRules) {
  // The x and z sizes are full widths centred on the point, and y grows downward. Half of z 6 plus
  // a radius of 2 reaches 5, so a sphere at z 5.01 misses. The top lies at y -20, so the same
  // sphere still touches at -22.
  const f32 box[3] = {10.0f, 20.0f, 6.0f};  // stands on its point, reaching up to y - 20
  // The flags fa and fb decide the side: bit 1 marks an attacker, and a pair can touch only when
  // exactly one of the two has it. The groups ga and gb are a separate test that 0x40 turns round.
  struct Case {
    const char* what;
    u32 fa, fb;
    s32 ga, gb;
    f32 a[3];
    bool a_box;
    f32 b[3];
    bool b_box;
    s32 want;
  } cases[] = {
      {"spheres at the sum of the radii", 1, 0, 0, 2, {0, 0, 0}, false, {5, 0, 0}, false, 1},
      {"spheres just beyond", 1, 0, 0, 2, {0, 0, 0}, false, {5.01f, 0, 0}, false, 0},
      {"same side never", 1, 1, 0, 2, {0, 0, 0}, false, {1, 0, 0}, false, 0},
      {"same side never, body volumes", 0, 0, 0, 2, {0, 0, 0}, false, {1, 0, 0}, false, 0},
      {"equal groups do not collide", 1, 0, 2, 2, {0, 0, 0}, false, {1, 0, 0}, false, 0},
      {"0x40: only equal groups", 1 | 0x40, 0, 2, 2, {0, 0, 0}, false, {1, 0, 0}, false, 1},
      {"0x40 on the other: different groups refused", 1, 0x40, 0, 2, {0, 0, 0}, false, {1, 0, 0}, false, 0},
      {"disabled never", 1, 0x10, 0, 2, {0, 0, 0}, false, {1, 0, 0}, false, 0},
      {"sphere on the box's top", 1, 0, 0, 2, {0, -22, 0}, false, {0, 0, 0}, true, 1},
      {"sphere above the box's top", 1, 0, 0, 2, {0, -22.01f, 0}, false, {0, 0, 0}, true, 0},
      {"sphere under the box's point", 1, 0, 0, 2, {0, 2, 0}, false, {0, 0, 0}, true, 1},
      {"sphere beyond the box's z", 1, 0, 0, 2, {0, -10, 5.01f}, false, {0, 0, 0}, true, 0},
      {"box first, sphere beside x", 0, 1, 0, 2, {0, 0, 0}, true, {7, -10, 0}, false, 1},
      {"two boxes never", 1, 0, 0, 2, {0, 0, 0}, true, {0, 0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    // The first sphere has radius 2 and the second 3, so they touch up to a distance of 5. Both
    // volumes have id 0, which does not stop a contact: bhit_check goes by group, not by id.
    _BHIT_INFO* a = at(0, c.ga, c.fa, c.a[0], c.a[1], c.a[2], 2.0f, nullptr, c.a_box ? box : nullptr);
    _BHIT_INFO* b = at(0, c.gb, c.fb, c.b[0], c.b[1], c.b[2], 3.0f, nullptr, c.b_box ? box : nullptr);
    f32 pa[4], pb[4];
    bhit_get_pos(pa, a);
    bhit_get_pos(pb, b);
    EXPECT_EQ(bhit_check(pa, a, pb, b), c.want) << c.what;
    // The answer must not depend on which volume comes first, so each row is tried both ways.
    EXPECT_EQ(bhit_check(pb, b, pa, a), c.want) << c.what << " (swapped)";
    bhit_all_delete();
  }
}

TEST_F(Bhit, PairFilterOfTheFramePass) {
  struct Case {
    const char* what;
    u32 fa, fb;
    s32 gb;
    _PS2_MODEL *oa, *ob;
    s32 wait_a, wait_b;
    size_t want;
  } cases[] = {
      {"plain contact", 1, 0, 2, &model_a, &model_b, 0, 0, 1},
      {"0x800 with the same owner", 1 | 0x800, 0, 2, &model_a, &model_a, 0, 0, 0},
      {"0x800 on the struck, other owners", 1, 0x800, 2, &model_a, &model_b, 0, 0, 1},
      {"0x400 with other owners", 1, 0x400, 2, &model_a, &model_b, 0, 0, 0},
      {"0x400 with the same owner", 1 | 0x400, 0, 2, &model_a, &model_a, 0, 0, 1},
      {"struck volume waiting", 1, 0, 2, &model_a, &model_b, 0, 2, 0},
      {"waiting attacker against a plain volume", 1, 0, 2, &model_a, &model_b, 2, 0, 0},
      // The waiting attacker is placed where it was: at the origin, its set point being away.
      {"waiting attacker against a 0x40 volume", 1 | 0x40, 0x40, 0, &model_a, &model_b, 2, 0, 1},
  };
  for (const Case& c : cases) {
    calls.clear();
    // It lies within the attacker's reach but shares its group 0, so it is not struck. In the last
    // row 0x40 lets equal groups meet, but there the attacker is waiting and this volume lacks
    // 0x40.
    at(0, 0, 0, 0, 0, 0, 1, nullptr);  // a bystander without a callback
    _BHIT_INFO* b = at(0, c.gb, c.fb, 0, 0, 0, 1, c.ob, nullptr, c.wait_b);
    // The radii add up to 2, so an active attacker at x 0.5 overlaps b, while one at 50 could not
    // reach it.
    _BHIT_INFO* a = at(1, 0, c.fa, c.wait_a ? 50.0f : 0.5f, 0, 0, 1, c.oa, nullptr, c.wait_a);
    a->callback = record_call;
    bhit_calc();
    // This has to be an ASSERT, since the checks below read calls[0].
    ASSERT_EQ(calls.size(), c.want) << c.what;
    if (c.want) {
      EXPECT_EQ(calls[0].first, a) << c.what;
      EXPECT_EQ(calls[0].second, b) << c.what;
    }
    bhit_all_delete();
  }
}

TEST_F(Bhit, AModelIsStruckOnceByAGroupUntilTheListIsFull) {
  const u32 id = bhit_get_id();
  _BHIT_INFO* shot = at(id, 0, 1, 0, 0, 0, 5, &model_a);
  // At x 100 it is far beyond the reach of 5 + 1 and never touches the target, so its skip entry
  // can only come from the strike of shot.
  _BHIT_INFO* twin = at(id, 0, 1, 100, 0, 0, 5, &model_a);
  shot->callback = twin->callback = record_call;
  at(0, 2, 0, 0, 0, 0, 1, &model_b);
  bhit_calc();
  bhit_calc();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(twin->hm_skip_c, 1);  // recorded for the whole group
  EXPECT_EQ(twin->hm_skip_list[0], &model_b);
  // Full lists record nothing more: an unrecorded model is struck every frame.
  for (_BHIT_INFO* m : {shot, twin}) m->hm_skip_c = BHIT_SKIP_MAX;
  bhit_delete_id(0, &model_b);
  static _PS2_MODEL model_c;
  at(0, 2, 0, 0, 0, 0, 1, &model_c);
  calls.clear();
  bhit_calc();
  bhit_calc();
  // With no room to record model_c, the filter cannot hold it back: two frames give two strikes.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(shot->hm_skip_c, BHIT_SKIP_MAX);
}

TEST_F(Bhit, SpentAbsorbedAndTimedOutVolumesDieWithTheirMark) {
  // One mark for each attacker. The volume sets it to 1 when it dies, whether by a hit or by age.
  s32 back[3] = {};
  // Each in a group of its own: a group shares its skip lists.
  _BHIT_INFO* spent = at(1, 0, 1, 0, 0, 0, 1, &model_a);
  spent->callback = record_call, spent->hit_back = &back[0];
  _BHIT_INFO* absorbed = at(2, 0, 1, 40, 0, 0, 1, &model_a);
  absorbed->callback = record_call, absorbed->hit_back = &back[1];
  // Life 2 and nothing near it, so this one can end only by age. The three places lie 40 apart
  // with radii of 1, which keeps the pairs from mixing.
  _BHIT_INFO* timed = at(3, 0, 1, 80, 0, 0, 1, &model_a, nullptr, 0, 2);
  timed->hit_back = &back[2];
  _BHIT_INFO* target = at(4, 2, 0, 0, 0, 0, 1, &model_b);
  _BHIT_INFO* sponge = at(5, 2, 0x8000, 40, 0, 0, 1, &model_b);
  // A nonzero answer from the callback uses up the striking volume.
  spend = 1;
  bhit_calc();
  EXPECT_EQ(calls.size(), 1u);  // the absorber takes the life without the callback
  for (const _BHIT_INFO* d : {spent, absorbed}) {
    EXPECT_EQ(d->life, 0.0f);
    EXPECT_EQ(d->flag & (BHIT_DEAD | BHIT_DISABLE), BHIT_DEAD | BHIT_DISABLE);
  }
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], 1);
  EXPECT_EQ(back[2], 0);
  bhit_calc();
  EXPECT_EQ(back[2], 1);  // life 2: two frames
  EXPECT_FALSE(target->flag & BHIT_DEAD);  // negative life never runs out
  EXPECT_FALSE(sponge->flag & BHIT_DEAD);
  EXPECT_EQ(live(), 5);  // the dead stay until their owners delete them
}

TEST_F(Bhit, WaitAtHalfSpeedAndLifeZeroStillTested) {
  BattleSpeedScale = 0.5f;
  // Wait 1 and life 0. At half speed the wait goes 1, 0.5, 0 over two frames, and the frame that
  // brings it to 0 does not test the volume yet.
  _BHIT_INFO* shot = at(0, 0, 1, 0, 0, 0, 1, &model_a, nullptr, 1, 0);
  shot->callback = record_call;
  at(0, 2, 0, 0, 0, 0, 1, &model_b);
  bhit_calc();
  EXPECT_EQ(shot->wait, 0.5f);
  bhit_calc();
  EXPECT_EQ(shot->wait, 0.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(shot->flag & BHIT_DEAD);
  bhit_calc();  // first active frame: tested, then dies
  // Contacts are tested before the life runs out, so even a life of 0 gets one frame in which it
  // can strike.
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(shot->flag & BHIT_DEAD);
}

TEST_F(Bhit, NodeLocalVolumesFollowTheNodeAndStayWhereTheyDie) {
  // Static storage keeps the nodes and the model alive until TearDown deletes the volumes that
  // point at them.
  static _PS2_OBJ nodes[2];
  for (_PS2_OBJ& n : nodes)
    for (s32 i = 0; i < 4; ++i)
      for (s32 j = 0; j < 4; ++j) n.lw_mtx[i][j] = i == j ? 1.0f : 0.0f;
  // Column 3 of the matrix is the translation, so an offset of (1, 2, 3) on this node lands at x 1
  // + 100 = 101 and y 2 - 20 = -18.
  nodes[1].lw_mtx[0][3] = 100.0f, nodes[1].lw_mtx[1][3] = -20.0f;
  static _PS2_MODEL m;
  m.root_obj = nodes, m.nobj = 2;
  const _BHIT_TEMPLATE row{{1.0f, 2.0f, 3.0f, 9.0f}, 4.0f, 1, 0, 2, 0};
  _BHIT_INFO* bh = bhit_cre_template(&m, &model_b, &row, 0x1000, 5, record_call, nullptr, 0);
  ASSERT_NE(bh, nullptr);
  EXPECT_EQ(bh->flag, 0x1000u | BHIT_POS_LW | BHIT_SPHERE);
  EXPECT_EQ(bh->shape_work[0], 4.0f);
  EXPECT_EQ(bh->tgt, &model_b);
  EXPECT_EQ(bhit_cre_template(&m, nullptr, nullptr, 0, 5, nullptr, nullptr, 0), nullptr);
  bhit_calc();
  EXPECT_EQ(bh->now_pos[0], 101.0f);
  EXPECT_EQ(bh->now_pos[1], -18.0f);
  // The 9 in the row's fourth component is not carried over; a computed place has 1 there.
  EXPECT_EQ(bh->now_pos[3], 1.0f);
  // After its first frame a volume has no earlier place, so prev_pos must not be read until this
  // bit is set.
  EXPECT_FALSE(bh->flag & BHIT_POS_PREV);
  nodes[1].lw_mtx[0][3] = 200.0f;  // it dies this frame, at 201
  bhit_calc();
  EXPECT_EQ(bh->prev_pos[0], 101.0f);
  EXPECT_TRUE(bh->flag & BHIT_POS_PREV);
  EXPECT_TRUE(bh->flag & BHIT_DEAD);
  nodes[1].lw_mtx[0][3] = 300.0f;
  // A live volume would now answer 301. A dead one no longer follows its node and keeps the 201 of
  // its last frame.
  f32 p[4];
  bhit_get_pos(p, bh);
  EXPECT_EQ(p[0], 201.0f);
  // A node the model lacks: the volume stays where it was.
  _BHIT_INFO* lost = bhit_cre(6, 0, 0, -1, &m);
  const f32 off[3] = {1, 1, 1};
  // The model has nodes 0 and 1 only, so index 7 gives no matrix, and bhit_get_pos falls back on
  // now_pos, set by hand below.
  bhit_set_pos_lw(lost, off, 7, &m);
  lost->now_pos[0] = 12.0f;
  bhit_get_pos(p, lost);
  EXPECT_EQ(p[0], 12.0f);
  EXPECT_EQ(p[3], 1.0f);
}
}  // namespace
