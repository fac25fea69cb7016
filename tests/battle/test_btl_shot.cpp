// The bonbon throw on fixture objects: launch values by charge and aim,
// the player's and a request's volume, flights (curve and homing, the
// sweep along a row, the straight throw, a caught bonbon, the end point
// with and without flying on), the bonbon work at rest afterwards, shots
// keeping their own values, refused requests, and every record freed once
// however a flight ends.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "base/trace.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "tests/battle/btl_shot_fixture.h"

namespace {
// One expected launch: `c` is the charge from 0 to 1, `normal` is false for a throw with the aim
// button held, and the rest is what bonbon_shot_launch must return. In each row hm_a and hm_b add
// up to 1, so a change to one weight has to move the other.
struct LaunchRow {
  f32 c;
  bool normal;
  f32 speed, hm_a, hm_b, k;
};
const LaunchRow kLaunch[] = {
    {0.0f, true, 1.2f, 0.2f, 0.8f, 0.0f},      {0.1f, true, 2.2561f, 0.22f, 0.78f, 1.3f},
    {0.5f, true, 6.1135f, 0.3f, 0.7f, 5.0f},   {1.0f, true, 9.0f, 0.4f, 0.6f, 5.0f},
    {0.0f, false, 1.2f, 0.2f, 0.8f, 0.0f},     {0.5f, false, 7.2405f, 0.3f, 0.7f, 5.0f},
    {1.0f, false, 10.8f, 0.4f, 0.6f, 5.0f},
};

TEST(BonbonLaunch, SpeedSteeringAndSideWeightByCharge) {
  for (const LaunchRow& r : kLaunch) {
    SCOPED_TRACE(testing::Message() << r.c << (r.normal ? " normal" : " held"));
    const ShotLaunch l = bonbon_shot_launch(r.c, r.normal);
    EXPECT_NEAR(l.speed, r.speed, 2e-3);
    EXPECT_NEAR(l.hm_a, r.hm_a, 1e-5);
    EXPECT_NEAR(l.hm_b, r.hm_b, 1e-5);
    EXPECT_NEAR(l.k, r.k, 1e-5);
  }
}

// With the switch on, the speeds of the table above no longer apply: the values set here give 3 +
// 3 sin(0.785), about 5.12, at half charge, where the table has 6.1135.
TEST(BonbonLaunch, TheDeveloperSwitchTakesTheTuningValues) {
  flag_bit_set(DSW_BONBON_SHOT);
  const f32 e[8] = {1.0f, 2.0f, 3.0f, 10.0f, 4.0f, 1.0f, 0.1f, 0.2f};
  for (s32 i = 0; i < 8; ++i) debug_val[i] = e[i];
  const ShotLaunch l = bonbon_shot_launch(0.5f, true);
  EXPECT_NEAR(l.speed, 1.0f + 1.0f + 1.0f + 3.0f * std::sin(0.785f), 1e-4);
  EXPECT_NEAR(l.hm_a, 0.2f, 1e-5);
  EXPECT_NEAR(l.hm_b, 0.8f, 1e-5);
  EXPECT_NEAR(l.k, 4.0f, 1e-5);  // 10 c clamped to 1..4
  // The switch and debug_val are globals and this test has no fixture to restore them. Left set,
  // they would change the launch values of the tests that run after it in the same process.
  flag_bit_clr(DSW_BONBON_SHOT);
  for (f32& v : debug_val) v = 0.0f;
}

class BonbonShot : public ShotTest {
 protected:
  // The attack volume in the ring (the newest first).
  static _BHIT_INFO* shot_volume(s32 nth = 0) {
    // The ring is circular with bhit_root as its sentinel, so the walk ends on coming back to it.
    // `nth` drops only on attack volumes, because the flag test comes first; other volumes are
    // stepped over uncounted.
    for (_BHIT_INFO* b = bhit_root.next; b != &bhit_root; b = b->next)
      if ((b->flag & BHIT_ATTACK) && nth-- == 0) return b;
    return nullptr;
  }
  // The player's throw finds its target through this slot in bsys, while a request carries its own
  // `tgt`. Tests that throw as the player therefore aim first.
  void aim_at(const _BATTLE_OBJECT* e) { bsys.tgt_x = e->x, bsys.tgt_y = e->y, bsys.tgt_z = e->z; }
  // Builds a request with neutral scales and the rest zeroed. The flight writes `bh`, `main_work`,
  // `hit` and `end` back into the caller's copy, so that copy must stay alive until the flight has
  // ended.
  _BONBON_SHOT_ETC request(_BATTLE_OBJECT* tgt, f32 pow, s32 hit_func = 0) {
    _BONBON_SHOT_ETC r{};
    r.bw = me_;
    r.tgt = tgt;
    r.pow = pow;
    r.speed_scl = 1.0f;
    r.damage_scl = 1.0f;
    r.hit_eff = 1;
    r.hit_func = hit_func;
    return r;
  }
  // The first trace line beginning with `head`.
  std::string line(const std::string& head) {
    for (const auto& l : trace())
      if (l.rfind(head, 0) == 0) return l;
    return "";
  }
  int count(const std::string& head) {
    int k = 0;
    for (const auto& l : trace()) k += l.rfind(head, 0) == 0;
    return k;
  }
  // Distance of p from the line through a and b, in XZ.
  static f32 off_line(const f32* p, const f32* a, const f32* b) {
    // The cross product of the two XZ vectors divided by the line's length. Height is ignored, so
    // an arc up or down does not count as a side curve; a and b must differ in XZ or this divides
    // by zero.
    const f32 dx = b[0] - a[0], dz = b[2] - a[2], l = std::sqrt(dx * dx + dz * dz);
    return std::fabs((p[0] - a[0]) * dz - (p[2] - a[2]) * dx) / l;
  }
};

TEST_F(BonbonShot, ThePlayersVolumeByChargeAndAim) {
  struct Row {
    s32 charge, x, y;
    bool hold;
    f32 gauge;
    s32 eff_no, dir;
    bool strong;
  };
  // The aim's sector (x, 0, y) from the origin gives the direction: y > 0
  // up (1), y < 0 down (2), x < 0 left (3), x > 0 right (4); held: front.
  const Row rows[] = {
      {0, 0, 100, false, 1.0f, 1, 1, false},   {300, 100, 0, false, 1.1f, 1, 4, false},
      {400, -100, 0, false, 1.1f, 2, 3, false}, {600, 0, -100, false, 1.2f, 2, 2, false},
      {800, 0, 100, false, 1.4f, 3, 1, false}, {1000, 0, 0, true, 1.5f, 3, 0, true},
  };
  // Gauge and effect number step at different charges: 300 and 400 share the gauge 1.1 but have
  // effects 1 and 2, while 400 and 600 share effect 2 with gauges 1.1 and 1.2. BHIT_STRONG is
  // expected just for the held throw at 1000.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.charge);
    _BATTLE_OBJECT* e = foe(4);
    aim_at(e);
    throw_player(r.charge, r.x, r.y, r.hold);
    step();
    _BHIT_INFO* bh = shot_volume();
    ASSERT_NE(bh, nullptr);
    EXPECT_FLOAT_EQ(bh->at->gauge, r.gauge);
    EXPECT_EQ(bh->at->eff_no, r.eff_no);
    EXPECT_EQ(bh->shot_dir, r.dir);
    EXPECT_EQ((bh->flag & BHIT_STRONG) != 0, r.strong);
    EXPECT_NE(bh->flag & BHIT_GUARD, 0u);
    EXPECT_EQ(bh->group, 0);
    EXPECT_EQ(bh->callback, BHIT_DEF_CALL_BACK2);
    EXPECT_FLOAT_EQ(bh->shape_work[0], 4.0f);
    EXPECT_EQ(bh->btl_state, me_);
    EXPECT_EQ(bh->user->tgt, e);
    EXPECT_FLOAT_EQ(bsys.bonbon_shot_pow, f32(r.charge) / 1000.0f);
    // The throw has to finish before the object ring, the volumes and the foe count are cleared.
    // The rows share one fixture, so the next one would otherwise meet this row's enemy and
    // volume.
    ASSERT_TRUE(run_throw());
    MPadData[0].cnt = 0;
    btl_obj_ring_reset();
    bhit_all_delete();
    ene_c_ = 0;
  }
}

TEST_F(BonbonShot, ARequestsVolumeHandlerSideAndLife) {
  _BATTLE_OBJECT* e = foe(4);
  const BhitCallback handlers[] = {BHIT_DEF_CALL_BACK3, BHIT_DEF_CALL_BACK4, BHIT_DEF_CALL_BACK5,
                                   BHIT_DEF_CALL_BACK6, nullptr};
  // hit_func indexes the handler table: 0 to 3 pick call backs 3 to 6, and 4 leaves the volume
  // without one.
  for (s32 f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    _BONBON_SHOT_ETC r = request(e, 0.5f, f);
    r.speed_scl = 1.5f;
    bonbon_shot(&r);
    ASSERT_NE(r.bh, nullptr);
    ASSERT_NE(r.main_work, nullptr);
    auto* s = static_cast<_BONBON_SHOT_WORK*>(r.main_work);
    EXPECT_EQ(r.bh->callback, handlers[f]);
    // speed_scl widens the volume as well as speeding up the shot: the base size 4 times 1.5 gives
    // 6.
    EXPECT_FLOAT_EQ(r.bh->shape_work[0], 6.0f);
    EXPECT_EQ(r.bh->flag & (BHIT_GUARD | BHIT_STRONG), 0u);
    const f32 speed = 1.5f * bonbon_shot_launch(0.5f, true).speed;
    EXPECT_NEAR(s->speed, speed, 1e-4);
    f32 d = 0.0f;
    for (s32 a = 0; a < 3; ++a) d += (e->tgt_pos[a] - bon_.bon_mot_pos[0][a]) * (e->tgt_pos[a] - bon_.bon_mot_pos[0][a]);
    // Life is 30 frames plus one and a half times the straight flight time, cut to a whole number.
    // At half charge the speed is 1.5 * 6.1135, about 9.17, so a distance of 40 would give 30 +
    // 6.5, stored as 36.
    EXPECT_EQ(s->life, s32(30.0f + 1.5f * std::sqrt(d) / speed));
    // A caller stops a flight by setting `end` itself. The flight sees it when stepped and clears
    // both pointers in the request, and the further frames let it run out before the next request
    // throws the same bonbon.
    r.end = 1;  // stopped by its caller
    step();
    step();
    EXPECT_EQ(r.bh, nullptr);
    EXPECT_EQ(r.main_work, nullptr);
    frames(12);
  }
  // An enemy thrower's volume is on the enemy side.
  _BATTLE_OBJECT* thrower = foe(6);
  // With SHOT_ETC_OWN_OBJ the shot moves the caller's object and model in place of the thrower's
  // bonbon. Both are locals here, so the flight is ended and given three frames before they go out
  // of scope.
  _PS2_MODEL own{};
  _BATTLE_OBJECT carrier{};
  _BONBON_SHOT_ETC r = request(me_->obj, 0.5f, 2);
  r.bw = thrower->bw;
  r.flag = SHOT_ETC_OWN_OBJ;
  r.obj = &carrier;
  r.mdl = &own;
  bonbon_shot(&r);
  ASSERT_NE(r.bh, nullptr);
  EXPECT_EQ(r.bh->group, 2);
  r.end = 1;
  frames(3);
}

TEST_F(BonbonShot, ASmallChargeCurvesAsideThenHomes) {
  _BATTLE_OBJECT* e = foe(4);
  aim_at(e);
  // Taken before the throw, since the position is needed as the fixed start of the straight line
  // that the curve is measured against.
  const f32 start[3] = {bon_.bon_mot_pos[0][0], bon_.bon_mot_pos[0][1], bon_.bon_mot_pos[0][2]};
  throw_player(100, 100, 0);
  f32 widest = 0.0f, first_side = 0.0f;
  for (s32 i = 0; i < 200 && !task_done_; ++i) {
    step();
    const f32 off = off_line(ball_.pos, start, e->tgt_pos);
    // Sampled on the fourth step, early enough to show which way the curve bulges before the
    // homing pulls the ball back to the enemy.
    if (i == 3) first_side = ball_.pos[0] - start[0];
    widest = std::max(widest, off);
  }
  ASSERT_TRUE(task_done_);
  EXPECT_GT(widest, 2.0f) << "no side curve";
  EXPECT_LT(first_side, 0.0f) << "aimed right, the bulge goes the other way first";
  EXPECT_LT(e->_bw.hp, 100) << "it homed in and struck";
  EXPECT_EQ(count("bhit contact hit"), 1);
}

TEST_F(BonbonShot, TheAimButtonThrowsStraight) {
  _BATTLE_OBJECT* e = foe(4);
  aim_at(e);
  const f32 start[3] = {bon_.bon_mot_pos[0][0], bon_.bon_mot_pos[0][1], bon_.bon_mot_pos[0][2]};
  throw_player(100, 100, 0, true);
  f32 widest = 0.0f;
  for (s32 i = 0; i < 200 && !task_done_; ++i) {
    step();
    // Once the flight has ended the ball's position is no longer part of the path, so the loop
    // leaves before measuring it.
    if (bon_.flag & BON_FLAG_FLIGHT_END) break;
    widest = std::max(widest, off_line(ball_.pos, start, e->tgt_pos));
  }
  EXPECT_LT(widest, 0.01f);
  ASSERT_TRUE(run_throw());
  EXPECT_LT(e->_bw.hp, 100);
  char head[96];
  // Charge 100 is 0.1 for the launch function. Formatting the speed of the held launch into the
  // expected line shows that the throw used that value and not the normal one.
  std::snprintf(head, sizeof head, "bonbon throw pc 0 at 4 0 0 charge 100 aim 100 0 speed %.3f life",
                bonbon_shot_launch(0.1f, false).speed);
  EXPECT_EQ(count(head), 1) << "the held throw's speed";
}

TEST_F(BonbonShot, PartSixtyAtFullChargeSweepsLeftFromTheRowsLastSlot) {
  // The three enemies stand in one row and the middle one is aimed at. Sweeping left, the throw
  // starts at slot 6 and then passes 4 and 2, so all three are struck although the target was 4.
  _BATTLE_OBJECT* a = foe(2);
  _BATTLE_OBJECT* b = foe(4);
  _BATTLE_OBJECT* c = foe(6);
  aim_at(b);
  wear({60});
  throw_player(1000, -100, 0);
  ASSERT_TRUE(run_throw());
  EXPECT_NE(line("bonbon throw pc 0 at 6 0 0 charge 1000 aim -100 0"), "") << "starts at the row's last slot";
  // The first 24 characters of a sweep line end just after the slot's three coordinates, which
  // drops the life that follows them. The lives are read separately below.
  std::vector<std::string> sweeps;
  for (const auto& l : trace())
    if (l.rfind("bonbon sweep slot", 0) == 0) sweeps.push_back(l.substr(0, 24));
  EXPECT_EQ(sweeps, (std::vector<std::string>{"bonbon sweep slot 4 0 0 ", "bonbon sweep slot 2 0 0 "}));
  // Each slot lengthened the life.
  s32 life[2] = {};
  s32 k = 0;
  for (const auto& l : trace())
    if (l.rfind("bonbon sweep slot", 0) == 0 && k < 2) std::sscanf(l.c_str(), "bonbon sweep slot %*d %*d %*d life %d", &life[k++]);
  EXPECT_GT(life[1], life[0]);
  EXPECT_LT(a->_bw.hp, 100);
  EXPECT_LT(b->_bw.hp, 100);
  EXPECT_LT(c->_bw.hp, 100);
  EXPECT_EQ(count("bhit contact hit hit_per 1.000"), 3) << "a sweep hits fully";
  // Without the part (or below full charge) there is no sweep.
  pc_.save->equip.bonbon_parts[0][0] = 0;
  throw_player(1000, -100, 0);
  ASSERT_TRUE(run_throw());
  // The trace still holds the first throw, so a total of 2 means the second throw added no sweep
  // line.
  EXPECT_EQ(count("bonbon sweep slot"), 2);
}

TEST_F(BonbonShot, ACaughtBonbonFadesWithoutBouncing) {
  _BATTLE_OBJECT* e = foe(4);
  aim_at(e);
  throw_player(500, 0, 0);
  for (s32 i = 0; i < 4; ++i) step();
  me_->stat |= btl_stat::ABSENT;  // an enemy took the bonbon
  // One step lets the flight notice the flag. The position is recorded after it, and from then on
  // the ball must stay exactly there with its fourth colour component at 0.
  step();
  f32 held[3];
  for (s32 a = 0; a < 3; ++a) held[a] = ball_.pos[a];
  for (s32 i = 0; i < 6; ++i) {
    step();
    for (s32 a = 0; a < 3; ++a) EXPECT_EQ(ball_.pos[a], held[a]);
    EXPECT_EQ(bon_.bon_col[0][3], 0.0f);
  }
  ASSERT_TRUE(run_throw());
  EXPECT_EQ(e->_bw.hp, 100);
  EXPECT_EQ(count("bonbon flight end hit 0"), 1);
}

TEST_F(BonbonShot, AtItsEndPointAShotStopsUnlessItFliesOn) {
  _BATTLE_OBJECT* e = foe(4);
  // Flies one request at the end point and returns the frames until `end`, capped at 200. The
  // request is a local, so the 14 frames afterwards also let the flight finish before it goes
  // away.
  const auto flight_frames = [&](bool fly_on) {
    _BONBON_SHOT_ETC r = request(e, 0.5f);
    r.flag = SHOT_ETC_TGT_POS;  // an end point 40 ahead, far from the enemy
    for (s32 a = 0; a < 3; ++a) r.tgt_pos[a] = bon_.bon_mot_pos[0][a];
    r.tgt_pos[2] += 40.0f;
    r.tgt_pos[0] -= 30.0f;
    bonbon_shot(&r);
    // FLY_ON belongs to the flight's work and not to the request, so it can be set only after
    // bonbon_shot has created that work.
    if (fly_on) static_cast<_BONBON_SHOT_WORK*>(r.main_work)->flag |= shot_flag::FLY_ON;
    s32 n = 0;
    while (!r.end && n < 200) step(), ++n;
    EXPECT_EQ(r.hit, 0);
    frames(14);
    return n;
  };
  // The end point is 40 ahead and 30 aside, 50 in a straight line, which is the 40 * 1.25 here. At
  // a speed of 6.1135 that takes 9 frames; 3 more are allowed for the curve and the frame steps.
  const s32 speed_frames = s32(std::ceil(40.0f * 1.25f / bonbon_shot_launch(0.5f, true).speed));
  const s32 stop = flight_frames(false);
  EXPECT_LE(stop, speed_frames + 3);
  EXPECT_EQ(flight_frames(true), 31) << "flies on to its life of 30 once the curve is over";
  EXPECT_EQ(e->_bw.hp, 100);
}

TEST_F(BonbonShot, TheBonbonWorkRestsAfterAThrow) {
  _BATTLE_OBJECT* e = foe(4);
  aim_at(e);
  wear({83});
  throw_player(500, 30, 0);
  step();
  EXPECT_EQ(bon_.flag & (BON_FLAG_THROW | BON_FLAG_STICK), BON_FLAG_THROW | BON_FLAG_STICK);
  EXPECT_EQ(bon_.shot_proc, 1);
  ASSERT_TRUE(run_throw());
  EXPECT_EQ(bon_.flag & (BON_FLAG_THROW | BON_FLAG_CHARGE | BON_FLAG_FLIGHT_END | BON_FLAG_STICK), 0);
  EXPECT_EQ(bon_.shot_proc, 0);
  EXPECT_EQ(bon_.bon_col[0][3], 1.0f);
  // The OR of the three angles is 0 only when each of them is 0.
  EXPECT_EQ(ball_.rot[0] | ball_.rot[1] | ball_.rot[2], 0);
  EXPECT_EQ(shot_volume(), nullptr);
  EXPECT_EQ(count("bonbon flight end hit 1"), 1);
}

TEST_F(BonbonShot, TwoShotsInFlightKeepTheirOwnValues) {
  _BATTLE_OBJECT* e = foe(4);
  // Both requests have the same thrower and power, so any difference between the flights comes
  // from their own scales. The second brings its own object and model because the first is already
  // moving the thrower's bonbon.
  _BONBON_SHOT_ETC r1 = request(e, 0.3f), r2 = request(e, 0.3f);
  _PS2_MODEL m2{};
  _BATTLE_OBJECT o2{};
  r1.damage_scl = 1.1f, r1.hit_eff = 1;
  r2.damage_scl = 1.5f, r2.hit_eff = 3, r2.speed_scl = 2.0f;
  r2.flag = SHOT_ETC_OWN_OBJ, r2.obj = &o2, r2.mdl = &m2;
  bonbon_shot(&r1);
  bonbon_shot(&r2);
  ASSERT_NE(r1.bh, nullptr);
  ASSERT_NE(r2.bh, nullptr);
  EXPECT_FLOAT_EQ(r1.bh->at->gauge, 1.1f);
  EXPECT_EQ(r1.bh->at->eff_no, 1);
  EXPECT_FLOAT_EQ(r1.bh->shape_work[0], 4.0f);
  EXPECT_FLOAT_EQ(r2.bh->at->gauge, 1.5f);
  EXPECT_EQ(r2.bh->at->eff_no, 3);
  EXPECT_FLOAT_EQ(r2.bh->shape_work[0], 8.0f);
  // The scales must go into each shot's own volume. Written into these shared rows, the second
  // request would change the first one's gauge and size, and later throws would start from scaled
  // values.
  EXPECT_FLOAT_EQ(bonbon_hit_atk_tbl.gauge, 0.0f);  // the shared rows stay as they are
  EXPECT_FLOAT_EQ(bonbon_hit_tbl.size, 4.0f);
  // Waits until both have hit, whichever is first; the cap of 200 keeps a missed shot from hanging
  // the test.
  s32 n = 0;
  while ((!r1.hit || !r2.hit) && n++ < 200) step();
  EXPECT_EQ(r1.hit, 1);
  EXPECT_EQ(r2.hit, 1);
  frames(14);
}

TEST_F(BonbonShot, RefusedRequestsEndAtOnce) {
  _BATTLE_OBJECT* e = foe(4);
  const u32 before = free_bytes();
  _BONBON_SHOT_ETC none = request(e, 0.5f);
  none.bw = nullptr;
  _BONBON_SHOT_ETC no_target = request(nullptr, 0.5f);
  _BONBON_SHOT_ETC still = request(e, 0.5f);
  still.speed_scl = 0.0f;  // its life would divide by a speed of 0
  _BTL_CHARA_STATE bare{};
  bare.obj = me_->obj;
  _BONBON_SHOT_ETC no_bonbon = request(e, 0.5f);
  no_bonbon.bw = &bare;  // neither bonbon work nor an object of its own
  // This one names an object of its own but no model, so SHOT_ETC_OWN_OBJ alone is not enough to
  // be accepted.
  _BONBON_SHOT_ETC no_model = no_bonbon;
  no_model.flag = SHOT_ETC_OWN_OBJ;
  no_model.obj = me_->obj;
  for (_BONBON_SHOT_ETC* r : {&none, &no_target, &still, &no_bonbon, &no_model}) {
    // The request is filled with non-null pointers so that the checks below can tell clearing from
    // leaving alone. A refusal must still set `end`, or a caller waiting on it would wait for
    // ever.
    r->main_work = r;  // stale pointers from an earlier flight
    r->bh = reinterpret_cast<_BHIT_INFO*>(r);
    bonbon_shot(r);
    EXPECT_EQ(r->end, 1);
    EXPECT_EQ(r->hit, 0);
    EXPECT_EQ(r->main_work, nullptr);
    EXPECT_EQ(r->bh, nullptr);
  }
  EXPECT_EQ(shot_volume(), nullptr);
  EXPECT_EQ(free_bytes(), before);
  bonbon_shot_init(&bare);  // no bonbon work: nothing
  EXPECT_EQ(bare.bonwork, nullptr);
}

TEST_F(BonbonShot, EveryRecordIsFreedOnceHoweverAFlightEnds) {
  _BATTLE_OBJECT* e = foe(4);
  aim_at(e);
  // A whole flight first: what the first one leaves for good is not counted.
  _BONBON_SHOT_ETC warm = request(e, 1.0f);
  bonbon_shot(&warm);
  for (s32 i = 0; i < 40; ++i) step();
  ASSERT_EQ(warm.hit, 1);
  // The warm-up flight struck this enemy, so its HP is put back before the counted flights, and
  // the memory baseline is taken only now.
  e->_bw.hp = 100;
  const u32 before = free_bytes();
  // Stopped by its caller mid-flight.
  _BONBON_SHOT_ETC r = request(e, 0.2f);
  bonbon_shot(&r);
  step();
  r.end = 1;
  for (s32 i = 0; i < 14; ++i) step();
  EXPECT_EQ(r.main_work, nullptr);
  EXPECT_EQ(free_bytes(), before);
  // The battle task ended with a request's flight under it (the battle
  // torn down): the request learns it has ended.
  bsys.tp = _TsCreate(&TsCtrlGrp1, [](_TsSys*) {}, 0);
  _BONBON_SHOT_ETC r2 = request(e, 0.2f);
  bonbon_shot(&r2);
  step();
  ASSERT_NE(r2.main_work, nullptr);
  // Ending the battle task must end the flight within this call: no frame is stepped before the
  // checks, yet `end` is set, the volume is gone and the memory is back.
  TsDoneOne(bsys.tp);
  bsys.tp = nullptr;
  EXPECT_EQ(r2.end, 1);
  EXPECT_EQ(r2.bh, nullptr);
  EXPECT_EQ(shot_volume(), nullptr);
  EXPECT_EQ(bon_.flag & BON_FLAG_THROW, 0);
  EXPECT_EQ(free_bytes(), before);
  // The player's throw ends with the task it waits in.
  static _TsSys* player;
  // A null request is the player's own throw, which takes its power and target from bsys. It holds
  // the calling task until the throw is over, so that task's id is saved before the call.
  bsys.bonbon_pow = 200;
  start_task([] {
    player = TsCurID;
    bonbon_shot(nullptr);
  });
  step();
  step();
  ASSERT_NE(shot_volume(), nullptr);
  TsDoneOne(player);
  EXPECT_EQ(shot_volume(), nullptr);
  EXPECT_EQ(bon_.flag & BON_FLAG_THROW, 0);
  // The task was ended in the middle of its body, so the fixture still holds that body; it is
  // dropped here before the free memory is compared with the baseline.
  task_body_ = nullptr;
  EXPECT_EQ(free_bytes(), before);
}
}  // namespace
