// The aura over real hit volumes and its own task, run frame by frame: the
// spinning descent, the free slot lists, the enemy and way checks, the
// nearest free slot, path plans with their fall-backs, the moving step's
// limits, bobbing, knock-backs, the burst, the end, and the task ended
// from outside.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "battle/bhit.h"
#include "battle/btl_aura.h"
#include "battle/btl_ene.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "force/force.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_etc.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/support/btl_fixture.h"

namespace {
// Static: a record holds its row's address in a 32-bit field.
FORCE_PARAM_SHEET_TAG g_rows[2];
PARAM_SHEET g_sheet;
_BTL_ENE_ACTION g_recs[2];
_PS2_MODEL g_shot_model;

class Aura : public LoaderTest {
 protected:
  _BATTLE_OBJECT* w = nullptr;
  _BTL_CHARA_STATE* b = nullptr;
  _TsSys* task = nullptr;
  _BTL_AURA_WORK* a = nullptr;
  PARAM_SHEET* saved_sheet = nullptr;

  void SetUp() override {
    LoaderTest::SetUp();
    InitMatrixSystem();  // the sine table
    btl_test_reset();
    GameFlag = GAME_FLAG_BATTLE;
    BattleSpeedScale = 1.0f;
    bsys.init = 1;
    w = &battle_obj_tbl.aura;
    btl_obj_ring_init(w);
    btl_obj_ring_add(w);
    btl_obj_clear(w, 0);
    w->bw = b = &w->_bw;
    *b = {};
    b->stat = btl_stat::ENEMY | btl_stat::AURA;
    b->obj = w;
    b->param = &w->ene_param_work;
    b->hp = b->hp_max = 10;
    w->mol = mot_list_of({{0, 1.0f}, {1, 20.0f}, {3, 30.0f}, {26, 16.0f}});
    btl_obj_motion_set(w, 1);
    w->fspd = 1.0f;
    // The body as an entry makes it: an enemy-side box owned by the aura.
    w->bh = world_volume(2, 0, w->pos, 0.0f, 6.0f, 8.0f, 6.0f);
    w->bh->btl_obj = w;
    w->bh->btl_state = b;
    w->bh->callback = default_damage_callback;
    saved_sheet = force_param_sheet;
  }
  void TearDown() override {
    if (task) TsDoneOne(task);
    force_param_sheet = saved_sheet;
    GameFlag = 0;
    btl_test_reset();
    LoaderTest::TearDown();
  }
  static _BHIT_INFO* world_volume(s32 group, u32 flag, const f32* p, f32 r, f32 bx = 0, f32 by = 0, f32 bz = 0) {
    _BHIT_INFO* bh = bhit_cre(bhit_get_id(), group, 0, -1, nullptr);
    bhit_set_pos_world(bh, p);
    if (r > 0.0f) bhit_set_shape_sphere(bh, r);
    else bhit_set_shape_box(bh, bx, by, bz);
    bh->flag |= flag;
    return bh;
  }
  // An ordinary enemy on slot (x, tier, z) with a world volume at q.
  static _BATTLE_OBJECT* blocker(s32 x, s32 tier, s32 z, const f32* q, f32 r, f32 bx = 0, f32 by = 0, f32 bz = 0) {
    _BATTLE_OBJECT* o = btl_fixture::enemy(x, tier, z);
    o->bh = world_volume(2, 0, q, r, bx, by, bz);
    o->bh->btl_obj = o;
    o->bh->btl_state = o->bw;
    return o;
  }
  // The aura's task started as the battle's start starts it.
  void enter() {
    battle_aura_entry(w);
    _QNODE* n = TsCtrlGrp2.next;
    for (s32 i = 0; n && i < TsCtrlGrp2.cnt; ++i, n = n->next) {
      auto* t = reinterpret_cast<_TsSys*>(n);
      if (t->exec_func == battle_aura_ctrl) task = t;
    }
    ASSERT_NE(task, nullptr);
    a = static_cast<_BTL_AURA_WORK*>(task->work);
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      TsGrpExec(&TsCtrlGrp2);
      TsGrpExec(&TsCtrlGrp3);
      btl_obj_motion_update(w);
    }
  }
  // The trace lines starting with head.
  std::vector<std::string> lines(const std::string& head) {
    std::vector<std::string> out;
    for (const auto& l : trace())
      if (l.rfind(head, 0) == 0) out.push_back(l);
    return out;
  }
  // Frames run until a new line starting with head (at most max); -1 never.
  int until_line(const std::string& head, int max = 2000) {
    const size_t had = lines(head).size();
    for (int i = 0; i < max; ++i) {
      frame();
      if (lines(head).size() > had) return i + 1;
    }
    return -1;
  }
  // A work of the aura's by hand, for steps run without its task.
  _BTL_AURA_WORK hand{};
  _BTL_AURA_WORK* by_hand() {
    hand = {};
    hand.obj = w;
    return &hand;
  }
  // The burst's records: all six slots the given record.
  void slots(s32 type) {
    g_rows[0] = g_rows[1] = {};
    g_rows[0].id = 77;
    g_rows[0].target_type = 0;
    g_sheet = {};
    g_sheet.tag = g_rows;
    g_sheet.tag_max = 2;
    force_param_sheet = &g_sheet;
    g_recs[0] = {};
    g_recs[0].type = type;
    if (type == btl_ene_type::FORCE) g_recs[0].work = &g_rows[0];
    for (void*& p : w->ene_param_work.now.action) p = &g_recs[0];
  }
};

// The descent: motion 26, falling faster each frame from 100 above the
// floor, 0x0E38 of spin a frame for 63 frames, then on the floor at a start
// point clear of the enemies; btl_eff_smf held from the entry on.
TEST_F(Aura, DescentLandsAfter63SpinningFrames) {
  const s32 smf = bsys.btl_eff_smf;
  enter();
  EXPECT_EQ(bsys.btl_eff_smf, smf + 1);
  std::vector<s32> turns;
  f32 y_mid = 0.0f;
  for (int i = 0; i < 63; ++i) {
    const s32 rot = w->rot[1];
    frame();
    turns.push_back(w->rot[1] - rot);
    if (i == 31) y_mid = w->pos[1];
  }
  EXPECT_EQ(w->motnum, aura_mot::DRIFT);
  EXPECT_NEAR(y_mid, -100.0f + 0.049f * 32 * 33 / 2, 1e-3);  // 32 frames in
  EXPECT_EQ(turns, std::vector<s32>(63, 0x0E38));
  EXPECT_TRUE(lines("battle aura landed").empty());
  frame();
  ASSERT_EQ(lines("battle aura landed").size(), 1u);
  EXPECT_NE(lines("battle aura landed")[0].find("after 63 frames"), std::string::npos);
  EXPECT_LE(std::fabs(w->pos[1]), 0.07f);  // on the floor, one bobbing step
  EXPECT_LE(std::fabs(w->pos[0]), 50.0f);
  EXPECT_GE(w->pos[2], -30.0f);
  EXPECT_LE(w->pos[2], 150.0f);
  EXPECT_EQ(w->bh->group, 3);
  EXPECT_EQ(w->bh->callback, battle_aura_hit2);
}

// Free lists: a slot is taken by a living combatant in any of the three
// areas; a whole row taken ends at its first place, a free row holds every
// number with the end mark behind it.
TEST_F(Aura, FreeListsLeaveOutSlotsHeldInAnyArea) {
  for (s32 x = 0; x < BTL_ROW_F; ++x) btl_fixture::enemy(x, x % 3, 0);  // row F full across the areas
  btl_fixture::enemy(2, 2, 2);
  btl_fixture::enemy(5, 1, 2);
  btl_fixture::enemy(7, 0, 2)->bw->hp = 0;  // down: free again
  battle_aura_get_no_enemy_pos();
  EXPECT_EQ(setF[0], -1);
  for (s32 x = 0; x < BTL_ROW_C; ++x) EXPECT_EQ(setC[x], x);
  EXPECT_EQ(setC[BTL_ROW_C], -1);
  const std::vector<s32> want_b = {0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, -1};
  EXPECT_EQ(std::vector<s32>(setB, setB + want_b.size()), want_b);
}

// The enemy check against a sphere (0.76 of its radius) and a box (0.76 of
// its sizes, reaching up from its base); the aura itself, a dead or fatal
// enemy never block. A block writes the volume's place.
TEST_F(Aura, EnemyCheckScalesTheVolumes) {
  const f32 qs[3] = {20.0f, 0.0f, 40.0f}, qb[3] = {-20.0f, 0.0f, 40.0f};
  blocker(0, 0, 0, qs, 10.0f);
  blocker(1, 0, 0, qb, 0.0f, 10.0f, 20.0f, 5.0f);
  struct Case {
    f32 x, y, z;
    s32 free;
  } cases[] = {
      {27.5f, 0, 40, 0},   {27.7f, 0, 40, 1},  {20, -7.5f, 40, 0},   {20, -7.7f, 40, 1},  // sphere
      {-12.5f, 0, 40, 0},  {-12.3f, 0, 40, 1}, {-20, 0, 43.7f, 0},  {-20, 0, 43.9f, 1},   // box x, z
      {-20, -15.1f, 40, 0}, {-20, -15.3f, 40, 1}, {-20, 0.1f, 40, 1},                     // box y: above its base only
      {0, 0, 0, 1},                                                                        // the aura's own body is no enemy
  };
  for (const Case& c : cases) {
    const f32 p[4] = {c.x, c.y, c.z, 1.0f};
    f32 q[4] = {};
    EXPECT_EQ(_battle_aura_pos_check(p, q), c.free) << c.x << " " << c.y << " " << c.z;
    if (!c.free) {
      EXPECT_EQ(q[2], 40.0f);
    }
  }
  const f32 p[4] = {20.0f, 0.0f, 40.0f, 1.0f};
  battle_obj_tbl.tbl[0].F[0]._bw.ctrl |= btl_ctrl::DEAD;
  EXPECT_EQ(_battle_aura_pos_check(p, nullptr), 1);
  battle_obj_tbl.tbl[0].F[0]._bw.ctrl = 0;
  battle_obj_tbl.tbl[0].F[0]._bw.stat |= btl_stat::DEATH_G;
  EXPECT_EQ(_battle_aura_pos_check(p, nullptr), 1);
}

// The way check steps 7.2 from the start toward the goal: a small sphere
// on a step blocks, one between two steps does not; 3000 away fails; the
// aura's place and facing stay.
TEST_F(Aura, WayCheckStepsAndGivesUpFarAway) {
  _BTL_AURA_WORK* h = by_hand();
  w->pos[0] = 5.0f, w->rot[1] = 1234;
  const f32 s[4] = {0.0f, 0.0f, 0.0f, 1.0f}, g[4] = {0.0f, 0.0f, 100.0f, 1.0f};
  EXPECT_EQ(battle_aura_pos_check_f2(h, g, s), 1);
  const f32 between[3] = {0.0f, 0.0f, 3.6f};
  _BATTLE_OBJECT* o = blocker(0, 0, 0, between, 1.0f);
  EXPECT_EQ(battle_aura_pos_check_f2(h, g, s), 1) << "between two steps";
  bhit_set_pos_world(o->bh, std::vector<f32>{0.0f, 0.0f, 7.2f}.data());
  EXPECT_EQ(battle_aura_pos_check_f2(h, g, s), 0) << "on the first step";
  bhit_set_pos_world(o->bh, std::vector<f32>{500.0f, 0.0f, 0.0f}.data());
  const f32 near_far[4] = {0.0f, 0.0f, 2999.0f, 1.0f}, far[4] = {0.0f, 0.0f, 3000.0f, 1.0f};
  EXPECT_EQ(battle_aura_pos_check_f2(h, near_far, s), 1);
  EXPECT_EQ(battle_aura_pos_check_f2(h, far, s), 0);
  EXPECT_EQ(w->pos[0], 5.0f);
  EXPECT_EQ(w->rot[1], 1234);
}

// The nearest free slot leaves out the aura's own slot number and takes
// the next nearest; the aura's slot follows; nothing free gives 0.
TEST_F(Aura, NearestFreeSlotSkipsTheAurasOwn) {
  _BTL_AURA_WORK* h = by_hand();
  battle_aura_get_no_enemy_pos();
  f32 from[4] = {0, 0, 0, 1}, dst[4] = {};
  battle_pos_get(from, 4, 0, 1);  // on C4
  w->x = 0;
  ASSERT_EQ(battle_aura_set_target_pos_near(h, dst, from), 1);
  EXPECT_EQ(w->x, 4);
  EXPECT_EQ(w->z, 1);
  EXPECT_EQ(CalcDistanceXZ(dst, from), 0.0f);
  // Now standing on slot number 4: the nearest other one.
  ASSERT_EQ(battle_aura_set_target_pos_near(h, dst, from), 1);
  EXPECT_NE(w->x, 4);
  f32 best = 1e9f;
  for (s32 z = 0; z < 3; ++z)
    for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) {
      if (x == 4) continue;
      f32 p[4] = {0, 0, 0, 1};
      battle_pos_get(p, x, 0, z);
      best = std::min(best, CalcDistanceXZ(p, from));
    }
  EXPECT_FLOAT_EQ(CalcDistanceXZ(dst, from), best);
  setF[0] = setC[0] = setB[0] = -1;
  EXPECT_EQ(battle_aura_set_target_pos_near(h, dst, from), 0);
}

// Fall-backs: every start point blocked puts the aura at away_pos; every
// candidate blocked makes the path that one point.
TEST_F(Aura, BlockedEverywhereHeadsAway) {
  const f32 q[3] = {0.0f, 0.0f, 50.0f};
  blocker(0, 0, 0, q, 1000.0f);
  enter();
  frame(64);
  ASSERT_EQ(lines("battle aura start away").size(), 1u);
  EXPECT_EQ(w->pos[0], 0.0f);
  EXPECT_EQ(w->pos[2], 250.0f);
  _BTL_AURA_WORK* h = by_hand();
  for (int seed = 1; seed <= 4; ++seed) {  // one waypoint or several
    game_srand(u32(seed));
    battle_aura_action_wait(h);
    EXPECT_EQ(h->pos_max, 1);
    EXPECT_EQ(h->next_pos[0][2], 250.0f);
  }
}

// The moving step, one call at a time toward a waypoint 100 ahead (or
// placed for the case): the turn of at most 0x222, no advance while more
// than 0x2000 is left to turn, acceleration by 0.03 up to 1.0, braking by
// half the speed over the distance, a waypoint on the spot at speed 0
// (no division by it), and arrival at speed 0 (last) or 0.1 (others).
TEST_F(Aura, MovingStepTurnsAcceleratesBrakesAndArrives) {
  struct Case {
    const char* what;
    f32 dist;        // the waypoint straight ahead at this distance
    s32 off;         // facing off the waypoint by this much
    f32 speed, down_range;
    s32 pos_c, pos_max;
    f32 want_speed;  // -1: unchanged and no advance
    s32 want_rot;    // turn made
    s32 want_pos_c, want_stat;
  } cases[] = {
      {"turning round", 100, 0x7000, 0.5f, 50, 0, 1, -1, -0x222, 0, 0},
      {"just beyond the hold", 100, 0x2000 + 0x223, 0.5f, 50, 0, 1, -1, -0x222, 0, 0},
      {"within the hold", 100, 0x2000 + 0x222, 0.5f, 50, 0, 1, 0.53f, -0x222, 0, 0},
      {"accelerating", 100, 0, 0.0f, 50, 0, 1, 0.03f, 0, 0, 0},
      {"at the top", 100, 0, 0.99f, 50, 0, 1, 1.0f, 0, 0, 0},
      {"braking", 10, 0, 1.0f, 20, 0, 1, 0.95f, 0, 0, 0},
      {"stopped on the spot (last)", 0, 0, 0.0f, 0, 0, 1, 0.0f, 0, 1, aura_req::PLAN},
      {"last, still moving", 1, 0, 0.15f, 20, 0, 1, 0.075f, 0, 0, 0},
      {"last, stops: several end at a slot", 1, 0, 0.012f, 20, 1, 2, 0.0f, 0, 2, aura_req::STOP},
      {"other, slow enough", 1, 0, 0.15f, 20, 0, 2, 0.075f, 0, 1, 0},
      {"other, from a standstill", 100, 0, 0.0f, 50, 0, 2, 0.03f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _BTL_AURA_WORK* h = by_hand();
    w->pos[0] = w->pos[1] = w->pos[2] = 0.0f;
    for (s32 i = 0; i < 4; ++i) h->next_pos[i][0] = 0.0f, h->next_pos[i][2] = -c.dist - 50.0f * f32(i);
    h->next_pos[c.pos_c][2] = -c.dist;
    const s32 face = CalcP2PAng(w->pos, h->next_pos[c.pos_c]);
    w->rot[1] = face + c.off;
    h->speed = c.speed, h->down_range = c.down_range, h->pos_c = c.pos_c, h->pos_max = c.pos_max;
    battle_aura_action_move2(h);
    EXPECT_EQ(GetDiffAng2(face + c.off, w->rot[1]), c.want_rot);
    if (c.want_speed < 0) {
      EXPECT_EQ(h->speed, c.speed);
      EXPECT_EQ(w->pos[2], 0.0f);
    } else {
      EXPECT_NEAR(h->speed, c.want_speed, 1e-5);
      EXPECT_FALSE(std::isnan(w->pos[0]) || std::isnan(w->pos[2]));
      if (c.want_speed > 0 && c.off == 0) {
        EXPECT_NEAR(-w->pos[2], c.want_speed, 2e-2);
      }
    }
    EXPECT_EQ(h->pos_c, c.want_pos_c);
    EXPECT_EQ(h->my_stat, c.want_stat);
  }
}

// Bobbing: from the floor down to 0.4 below it, up to 1.8 above, and so
// on; the speed's sign is kept for the next aura.
TEST_F(Aura, BobbingFlipsAtItsBoundsAndIsKept) {
  EXPECT_EQ(speed_f, 0.06f) << "a fresh machine";
  std::vector<int> flips;
  w->pos[1] = 0.01f;  // off the grid of steps: no bound is met exactly
  f32 lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < 200; ++i) {
    const f32 before = speed_f;
    battle_aura_bob(w);
    lo = std::min(lo, w->pos[1]), hi = std::max(hi, w->pos[1]);
    if (speed_f != before) flips.push_back(i);
  }
  ASSERT_GE(flips.size(), 3u);
  EXPECT_EQ(flips[0], 6);             // 0.42 > 0.4
  EXPECT_EQ(flips[1] - flips[0], 38);  // 0.43 down past -1.8 to -1.85
  EXPECT_EQ(flips[2] - flips[1], 38);
  EXPECT_NEAR(hi, 0.43f, 1e-3);
  EXPECT_NEAR(lo, -1.85f, 1e-3);
  speed_f = -0.06f;
  w->pos[1] = 0.0f;
  battle_aura_bob(w);
  EXPECT_LT(w->pos[1], 0.0f) << "the next aura starts upward as the last one left it";
}

// Hits on the sphere: a request 4, or 5 when the touching volume's
// combatant casts a force or the request was 5 already; a volume without
// a combatant is no force. Each asks for the knock-back.
TEST_F(Aura, SphereHitsAskForKnockBacks) {
  _BTL_AURA_WORK* h = by_hand();
  const f32 at[3] = {3.0f, 0.0f, 4.0f};
  _BHIT_INFO* sphere = world_volume(3, BHIT_ATTACK, w->pos, 2.0f);
  sphere->user = reinterpret_cast<_BONBON_HIT_USER*>(h);
  _BHIT_INFO* body = world_volume(0, 0, at, 1.0f);
  _BTL_CHARA_STATE caster{};
  struct Case {
    _BTL_CHARA_STATE* who;
    s32 ctrl, before, want;
  } cases[] = {{nullptr, 0, 0, aura_req::HIT},
               {&caster, 0, 0, aura_req::HIT},
               {&caster, btl_ctrl::FORCE_ACT, 0, aura_req::HIT_SPIN},
               {nullptr, 0, aura_req::HIT_SPIN, aura_req::HIT_SPIN}};
  for (const Case& c : cases) {
    body->btl_state = c.who;
    caster.ctrl = c.ctrl;
    h->my_stat = c.before;
    b->ctrl = 0;
    sphere->dmg_skip_c = sphere->hm_skip_c = 7;
    EXPECT_EQ(battle_aura_hit(sphere, body), 0);
    EXPECT_EQ(h->my_stat, c.want);
    EXPECT_EQ(b->ctrl, btl_ctrl::STAGGER);
    EXPECT_EQ(h->hit_pos[2], 4.0f);
    EXPECT_EQ(sphere->dmg_skip_c + sphere->hm_skip_c, 0);
  }
}

// The knock-back run in a task of its own: speed 0.5 and power 0.8 give
// s = 2.76 and n = 2: six frames pushed 2.76 away from the hit, with a
// spin turning 4369 a frame (positive: the hit came from lower x), then 24
// frames turning trunc(65536 k / 360) for k = 24 .. 1; afterwards at rest
// with a new plan. Without a spin only the push; a hit on the aura's own
// place pushes nowhere; a new hit cuts the run and keeps its request.
TEST_F(Aura, KnockBackPushesAndSpins) {
  struct Case {
    const char* what;
    s32 stat;
    f32 hit_x;  // from the aura at x 0
    s32 cut_at;  // frame of a new hit, or -1
    s32 frames;
    f32 moved_x;
    s32 first_turn;
  } cases[] = {
      {"spin", aura_req::HIT_SPIN, -10.0f, -1, 30, 6 * 2.76f, 4369},
      {"spin, hit from higher x", aura_req::HIT_SPIN, 10.0f, -1, 30, -6 * 2.76f, -4369},
      {"no spin", aura_req::HIT, -10.0f, -1, 6, 6 * 2.76f, 0},
      {"on the spot", aura_req::HIT, 0.0f, -1, 6, 0.0f, 0},
      {"cut", aura_req::HIT_SPIN, -10.0f, 3, 3, 3 * 2.76f, 4369},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _BTL_AURA_WORK* h = by_hand();
    w->pos[0] = w->pos[1] = w->pos[2] = 0.0f;
    w->rot[1] = 0;
    h->speed = 0.5f, h->bon_power = 0.8f, h->my_stat = c.stat;
    h->hit_pos[0] = c.hit_x, h->hit_pos[3] = 1.0f;
    b->ctrl = btl_ctrl::STAGGER | btl_ctrl::AURA_STANDS;
    start_task([h] { battle_aura_action_damage(h); });
    std::vector<s32> turns;
    int n = 0;
    for (; n < 60 && !task_done_; ++n) {
      if (n == c.cut_at) {
        b->ctrl |= btl_ctrl::STAGGER;
        h->my_stat = aura_req::HIT_SPIN;
        h->hit_pos[0] = -20.0f;
      }
      const s32 rot = w->rot[1];
      TsGrpExec(&TsCtrlGrp0);
      if (!task_done_) turns.push_back(w->rot[1] - rot);
    }
    EXPECT_EQ(s32(turns.size()), c.frames);
    EXPECT_NEAR(w->pos[0], c.moved_x, 1e-3);
    EXPECT_FALSE(std::isnan(w->pos[1]));
    if (c.first_turn) {
      ASSERT_GE(turns.size(), 1u);
      EXPECT_EQ(turns[0], c.first_turn);
      if (turns.size() == 30) {
        EXPECT_EQ(turns[5], c.first_turn);
        EXPECT_EQ(turns[6], c.first_turn) << "k = 24";
        EXPECT_EQ(turns[7], c.first_turn / 4369 * s32(65536 * 23 / 360));
        EXPECT_EQ(turns[29], c.first_turn / 4369 * 182) << "k = 1";
      }
    } else {
      EXPECT_EQ(turns, std::vector<s32>(size_t(c.frames), 0));
    }
    EXPECT_EQ(h->speed, 0.0f);
    EXPECT_EQ(h->my_stat2, aura_mode::MOVING);
    if (c.cut_at < 0) {
      EXPECT_EQ(h->my_stat, aura_req::PLAN);
      EXPECT_EQ(h->hit_pos[0], 0.0f);
      EXPECT_EQ(h->bon_power, 0.0f);
      EXPECT_EQ(b->ctrl, 0) << "no longer standing";
    } else {
      EXPECT_EQ(h->my_stat, aura_req::HIT_SPIN);
      EXPECT_EQ(h->hit_pos[0], -20.0f) << "the new hit's place is kept";
    }
  }
}

// The body: a bonbon aimed at the aura bursts it (one of six slots drawn;
// a force slot casts on the targets chosen for the thrower, free of
// energy); a bonbon aimed elsewhere, a sweeping wave (0x2000000), a volume
// without a user record or without a combatant only knock it about.
TEST_F(Aura, BodyHitsBurstOnlyWhenAimedAt) {
  force_test_reset();
  _BATTLE_OBJECT* other = btl_fixture::enemy(0, 0, 0);
  _PC_PARAM_WORK pc{};
  _BTL_CHARA_STATE& m = btl_fixture::member_with(0, pc, 10, 10, 100);
  m.energy = 300;
  _BHIT_INFO* body = w->bh;
  body->group = 3, body->callback = battle_aura_hit2;
  _BTL_AURA_WORK* h = by_hand();
  body->user = reinterpret_cast<_BONBON_HIT_USER*>(h);
  static _BONBON_HIT_USER user;
  struct Case {
    const char* what;
    s32 slot_type;
    bool with_user, with_state;
    _BATTLE_OBJECT* aimed;
    u32 flag;
    bool burst, cast;
  } cases[] = {
      {"aimed, force slot", btl_ene_type::FORCE, true, true, w, 0, true, true},
      {"aimed, other slot", btl_ene_type::WAIT, true, true, w, 0, true, false},
      {"aimed elsewhere", btl_ene_type::FORCE, true, true, other, 0, false, false},
      {"sweeping wave", btl_ene_type::FORCE, true, true, w, BHIT_FORCE_SWEEP, false, false},
      {"no user record", btl_ene_type::FORCE, false, true, w, 0, false, false},
      {"no combatant", btl_ene_type::FORCE, true, false, w, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slots(c.slot_type);
    b->hp = 10, b->ctrl = 0;
    *h = {};
    h->obj = w;
    bsys.bonbon_pow = 800;
    user = {};
    user.tgt = c.aimed;
    _BHIT_INFO* shot = world_volume(0, BHIT_ATTACK | c.flag, w->pos, 1.0f);
    shot->obj = &g_shot_model;
    shot->user = c.with_user ? &user : nullptr;
    shot->btl_state = c.with_state ? &m : nullptr;
    const size_t starts = lines("force start id 77").size(), bursts = lines("battle aura burst").size();
    bhit_calc();
    EXPECT_EQ(lines("battle aura burst").size() - bursts, c.burst ? 1u : 0u);
    EXPECT_EQ(lines("force start id 77").size() - starts, c.cast ? 1u : 0u);
    if (c.burst) {
      EXPECT_EQ(b->hp, 0);
      EXPECT_NE(b->ctrl & btl_ctrl::DEAD, 0);
    } else {
      EXPECT_EQ(b->hp, 10);
      EXPECT_EQ(b->ctrl, btl_ctrl::STAGGER);
      EXPECT_EQ(h->my_stat, aura_req::HIT_SPIN);
      EXPECT_FLOAT_EQ(h->bon_power, 0.8f);
    }
    EXPECT_EQ(m.energy, 300) << "no energy spent";
    bhit_delete(shot);
  }
  const std::string cast = lines("force start id 77")[0];
  EXPECT_NE(cast.find("targets 1"), std::string::npos) << cast;
  force_test_reset();
}

// The drawn slot: ((rand << 15) | rand) % 6 of the aura's six records.
TEST_F(Aura, BurstDrawsOneOfSixSlots) {
  _PC_PARAM_WORK pc{};
  _BTL_CHARA_STATE& m = btl_fixture::member_with(0, pc, 10, 10, 100);
  slots(btl_ene_type::WAIT);
  for (u32 seed : {1u, 2u, 3u, 9u}) {
    game_srand(seed);
    u32 next = seed;
    auto rnd = [&next] {
      next = next * 1103515245u + 12345u;
      return s32((next >> 16) & 32767);
    };
    const s32 hi = rnd(), lo = rnd();
    const s32 want = ((hi << 15) | lo) % 6 + 1;
    battle_aura_explosion(&m, b);
    EXPECT_EQ(lines("battle aura burst").back(), "battle aura burst slot " + std::to_string(want) + ": no force");
  }
}

// Drifting over an empty field: a path of one waypoint ends in a new plan;
// a path of several ends at a free slot with a stop of 180 frames in the
// idle motion, standing (ctrl 0x80000) only then.
TEST_F(Aura, PathsEndInANewPlanOrAStopAtAFreeSlot) {
  enter();
  frame(64);
  std::vector<std::string> ev;  // path kinds and stops in order
  int standing = 0, stops = 0;
  std::vector<int> stand_runs;
  auto one_seen = [&] { return std::count(ev.begin(), ev.end(), "path 1") > 0 && ev.back() != "path 1"; };
  for (int i = 0; i < 8000 && (stops < 2 || !one_seen()); ++i) {
    frame();
    const bool stands = (b->ctrl & btl_ctrl::AURA_STANDS) != 0;
    if (stands) {
      ++standing;
      EXPECT_EQ(w->motnum, aura_mot::IDLE);
    } else if (standing) {
      stand_runs.push_back(standing);
      standing = 0;
    }
    for (const auto& l : trace()) {
      if (l.rfind("battle aura path ", 0) == 0) ev.push_back(l.substr(17, 1) == "1" ? "path 1" : "path n");
      if (l == "battle aura stop ended") ev.push_back("stop"), ++stops;
    }
    seen.clear();
  }
  ASSERT_GE(stops, 2) << "two stops within 8000 frames";
  bool one = false;
  for (size_t k = 0; k + 1 < ev.size(); ++k) {
    if (ev[k] == "path 1") {
      one = true;
      EXPECT_NE(ev[k + 1], "stop") << k;
    }
    if (ev[k] == "path n") {
      EXPECT_EQ(ev[k + 1], "stop") << k;
    }
  }
  EXPECT_TRUE(one) << "a one-waypoint path too";
  ASSERT_GE(stand_runs.size(), 2u);
  for (int r : stand_runs) {
    EXPECT_GE(r, AURA_STOP_FRAMES - 1);
    EXPECT_LE(r, AURA_STOP_FRAMES + 20);  // and the idle motion's end
  }
  EXPECT_EQ(setF[0] + setC[0] + setB[0], 0) << "every slot free";
}

// The end: motion 3 for 120 frames, fading from frame 31 to nothing at
// frame 45 (the motion then stands), released, btl_eff_smf back.
TEST_F(Aura, EndFadesReleasesAndLowersTheCount) {
  const s32 smf = bsys.btl_eff_smf;
  enter();
  frame(70);
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  ASSERT_EQ(until_line("battle aura end begun", 3), 1);
  EXPECT_EQ(w->motnum, aura_mot::END);
  std::vector<f32> alpha;
  for (int i = 0; i < 119; ++i) frame(), alpha.push_back(w->color[3]);
  EXPECT_TRUE(lines("battle aura end").size() == 1);  // only "end begun"
  EXPECT_FLOAT_EQ(alpha[28], 1.0f);                  // frame 30
  EXPECT_NEAR(alpha[29], 1.0f - 1.0f / 15, 1e-5);     // frame 31
  EXPECT_GT(alpha[42], 0.0f);                        // frame 44
  EXPECT_EQ(alpha[43], 0.0f);                        // frame 45
  EXPECT_EQ(w->fspd, 0.0f);
  frame();
  EXPECT_EQ(trace_count("battle aura end"), 1);
  EXPECT_EQ(bsys.btl_eff_smf, smf + 1) << "the release waits for the battle loop";
  GameFlag = 0;
  frame();
  EXPECT_EQ(trace_count("battle aura done btl_eff_smf " + std::to_string(smf)), 1);
  EXPECT_EQ(bsys.btl_eff_smf, smf);
  EXPECT_EQ(w->next, w) << "out of the ring";
  task = nullptr;
}

// Ended from outside while it drifts, or by a battle stopped under it:
// the work freed, the sphere gone, the body cut loose, btl_eff_smf lowered
// exactly once.
TEST_F(Aura, EndedFromOutsideLeavesNothingBehind) {
  for (int lost = 0; lost < 2; ++lost) {
    SCOPED_TRACE(lost ? "battle lost" : "task ended");
    GameFlag = GAME_FLAG_BATTLE;
    bsys.btl_eff_smf = 2;
    const s32 volumes = s32(bhit_root.wait);
    const s32 blocks = vq_heap_info(gCurHeap)->block_num;
    enter();
    frame(100);
    EXPECT_EQ(s32(bhit_root.wait), volumes + 1) << "the sphere";
    const void* work = a;
    if (lost) {
      GameFlag = 0;
      frame(AURA_END_FRAMES + 2);
    } else {
      TsDoneOne(task);
    }
    task = nullptr;
    EXPECT_EQ(bsys.btl_eff_smf, 2);
    EXPECT_EQ(lines("battle aura done").size(), size_t(lost + 1));
    EXPECT_EQ(s32(bhit_root.wait), volumes);
    EXPECT_EQ(vq_heap_info(gCurHeap)->block_num, blocks) << "the work and the sphere given back";
    for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root; bh = bh->next) {
      EXPECT_NE(static_cast<const void*>(bh->user), work);
      EXPECT_NE(bh->callback, battle_aura_hit2);
    }
    frame(3);
    EXPECT_EQ(bsys.btl_eff_smf, 2);
    if (!lost) {
      // The next run: the aura object again, its body volume standing.
      w->bh->group = 2;
      btl_obj_ring_del(w);
      btl_obj_ring_add(w);
    }
  }
}
}  // namespace

namespace {
// A scene change under a battle that stopped (a lost one): the scene's
// clean-up ends only the anchor tasks' children, so the aura's task, made
// straight in its group, lives on; the battle's own clean-up then releases
// the aura object and deletes every volume, and the task, finding its aura
// gone, runs its end on its own: no second release, the work given back,
// btl_eff_smf lowered exactly once.
void scene_change(_TsSys* self) {
  MapJumpDoneExe();
  battle_free();
  TsDoneOne(self);
}

TEST_F(Aura, SceneChangeLeavesTheTaskToEndItself) {
  bsys.btl_eff_smf = 0;
  enter();
  frame(100);
  ASSERT_EQ(bsys.btl_eff_smf, 1);
  const s32 blocks = vq_heap_info(gCurHeap)->block_num;
  GameFlag = 0;
  ASSERT_NE(_TsCreate(&TsCtrlGrp0, scene_change, 0x4000), nullptr);
  TsGrpExec(&TsCtrlGrp0);
  bool alive = false;
  _QNODE* n = TsCtrlGrp2.next;
  for (s32 i = 0; n && i < TsCtrlGrp2.cnt; ++i, n = n->next) alive |= reinterpret_cast<_TsSys*>(n) == task;
  ASSERT_TRUE(alive) << "the scene's clean-up ended the aura's task";
  EXPECT_EQ(bhit_root.next, &bhit_root) << "every volume deleted";
  EXPECT_EQ(b->stat, 0) << "the aura object released";
  frame(AURA_END_FRAMES + 2);
  task = nullptr;
  EXPECT_EQ(lines("battle aura end begun").size(), 1u);
  EXPECT_EQ(lines("battle aura done btl_eff_smf 0").size(), 1u);
  EXPECT_EQ(bsys.btl_eff_smf, 0);
  EXPECT_LT(vq_heap_info(gCurHeap)->block_num, blocks) << "the work given back";
  frame(3);
  EXPECT_EQ(bsys.btl_eff_smf, 0);
}
}  // namespace

namespace {
// No room for the work: nothing raised, no task, a development line (the
// won battle's end would otherwise wait for ever).
TEST_F(Aura, EntryWithoutRoomRaisesNothing) {
  alignas(64) static u8 tiny[256];
  _HeapInfo* saved = gCurHeap;
  _HeapInfo* heap = vq_heap_init(tiny, sizeof tiny);
  ASSERT_NE(heap, nullptr);
  gCurHeap = heap;
  while (_vq_malloc(32)) {
  }
  const s32 tasks = TsCtrlGrp2.cnt;
  battle_aura_entry(w);
  gCurHeap = saved;
  EXPECT_EQ(bsys.btl_eff_smf, 0);
  EXPECT_EQ(TsCtrlGrp2.cnt, tasks);
  EXPECT_TRUE(has_dev_line("battle_aura_entry: no room for the aura's work"));
}
}  // namespace
