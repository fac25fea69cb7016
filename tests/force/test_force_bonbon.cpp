// The bonbon and hit-volume forces run for real on the combatant fixture
// (tests/force/shape_fixture.h): force 3 bouncing on to the next enemy or
// off into the field, 4 and 8 dragging their four volumes, 17, 53, 54 and
// 56 flying from the actor's box, 22's volume striking each group as it
// reaches it; the two struck-list callbacks; forces ended from outside.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "battle/bhit.h"
#include "battle/btl_param.h"
#include "battle/btl_shot.h"
#include "force/force_hit.h"
#include "tests/force/shape_fixture.h"

namespace {
using force_test::Shapes;

const f32 kFar[3] = {0.0f, -500.0f, 0.0f};  // over the field, touching nothing

f32 dist3(const f32* a, const f32* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The volumes of group id on mdl, ordered by their number in the group.
std::vector<_BHIT_INFO*> volumes_on(const _PS2_MODEL* mdl) {
  std::vector<_BHIT_INFO*> v;
  for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root; bh = bh->next)
    if (bh->obj == mdl && (bh->flag & BHIT_FORCE_SWEEP)) v.push_back(bh);
  std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->local_id < b->local_id; });
  return v;
}

// A member's body volume (the party's side) at its aim point, as the
// fixture gives the enemies theirs.
void party_body(_BTL_CHARA_STATE* g) {
  _BATTLE_OBJECT* o = g->obj;
  o->bh = bhit_cre(bhit_get_id(), 0, 0, -1, o->mdl);
  Shapes::place(g, o->pos[0], o->pos[1], o->pos[2]);  // the volume at the aim point
  bhit_set_shape_sphere(o->bh, 5.0f);
  o->bh->btl_obj = o;
  o->bh->btl_state = g;
}

std::vector<f32> parse_at(const std::string& line) {
  std::vector<f32> v(3);
  std::sscanf(line.c_str() + line.find(" at ") + 4, "%f %f %f", &v[0], &v[1], &v[2]);
  return v;
}
std::string line_of(const Shapes& s, const std::string& head) {
  for (const auto& f : s.log)
    for (const std::string& l : f.lines)
      if (l.rfind(head, 0) == 0) return l;
  return "";
}

// The callbacks: a struck combatant is listed and (unless it wears the
// all-round defence) held and staggered by force 5, staggered by 22; an
// aura, a volume without a combatant and a full list add nothing; both
// answer 0. The list made the target list takes at most 33.
TEST(ForceHitList, CallbacksListAndMark) {
  struct Case {
    const char* what;
    BhitCallback cb;
    s32 stat;
    bool combatant;
    s32 listed_before;
    s32 count_after;
    s32 ctrl_after;
  };
  const Case cases[] = {
      {"force 5", BHIT_DEF_CALL_BACK_F005, btl_stat::ENEMY, true, 0, 1, 0x8003},
      {"force 22", BHIT_DEF_CALL_BACK_F022, btl_stat::ENEMY, true, 0, 1, 0x3},
      {"an aura", BHIT_DEF_CALL_BACK_F022, btl_stat::ENEMY | 0x10, true, 0, 0, 0},
      {"all-round defence", BHIT_DEF_CALL_BACK_F005, 0x8000, true, 0, 1, 0},
      {"no combatant", BHIT_DEF_CALL_BACK_F005, 0, false, 0, 0, 0},
      {"the 64th", BHIT_DEF_CALL_BACK_F022, 0, true, 63, 64, 0x3},
      {"past 64", BHIT_DEF_CALL_BACK_F005, 0, true, 64, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _BTL_CHARA_STATE g{};
    g.stat = c.stat;
    _FORCE_HIT_LIST l;
    force_hit_list_init(&l, nullptr);
    l.hit_list_c = c.listed_before;
    _BHIT_INFO own{}, struck{};
    own.user = &l;
    struck.btl_state = c.combatant ? &g : nullptr;
    EXPECT_EQ(c.cb(&own, &struck), 0);
    EXPECT_EQ(l.hit_list_c, c.count_after);
    EXPECT_EQ(g.ctrl, c.ctrl_after);
    if (c.count_after > c.listed_before) EXPECT_EQ(l.hit_list[c.listed_before], &g);
  }
  _FORCE_HIT_LIST l;
  force_hit_list_init(&l, nullptr);
  _BTL_CHARA_STATE g[40]{};
  for (s32 i = 0; i < 40; ++i) l.hit_list[l.hit_list_c++] = &g[i];
  _BTL_TGT_WORK t{};
  EXPECT_EQ(force_hit_list_targets(&t, &l), 33);
  EXPECT_EQ(t.tgt_c, 33);
  EXPECT_EQ(t.tgt[32], &g[32]);
}

// The rows as the force table's data: sizes, waits and carrier nodes.
TEST(ForceHitList, TemplateRows) {
  EXPECT_EQ(bonbon_hit_tbl04.size, 4.0f);
  EXPECT_EQ(bonbon_hit_tbl05.size, 40.0f);
  EXPECT_EQ(bonbon_hit_tbl05.wait, 18);
  EXPECT_EQ(bonbon_hit_tbl22.size, 8.0f);
  EXPECT_EQ(bonbon_hit_tbl22.wait, 2);
  EXPECT_EQ(bonbon_hit_tbl08.life, -1);
  EXPECT_STREQ(force_hit_row(8)->node, "Frame_f008");
  EXPECT_STREQ(force_hit_row(5)->node, "Frame_Bone02");
  EXPECT_EQ(force_hit_row(22)->node, nullptr);
  EXPECT_EQ(force_hit_row(6), nullptr);
}

// Force 3 with a second enemy: where the bonbon struck, entry 15 moves on
// from its tenth frame (k = 9) by a fifth of the way a frame, entry 16
// plays at k = 14 where it has come to; the second enemy took the first
// target's place and lock, and it alone gets the results. With one enemy
// the effect flies to a point 20 away on the same height, and nothing
// more is applied.
TEST(ForceBonbons, Force3BouncesOnOrAway) {
  for (const bool two : {true, false}) {
    SCOPED_TRACE(two ? "two enemies" : "one enemy");
    Shapes s;
    if (!two) s.e1->ctrl |= btl_ctrl::NO_TARGET;  // not listed
    s.cast(3, {s.e0});
    std::vector<std::array<f32, 3>> at;  // the bound effect's place each frame
    std::vector<s32> locks0, locks1;
    for (int f = 0; f < 300 && force_live_count(); ++f) {
      s.step();
      s.log.push_back({s.trace.take(), 0, s.t->act_endback, 0, ""});
      const _EFFECT_PLAY_WORK* p = force_live_count() ? Shapes::running->end_back_eff : nullptr;
      at.push_back(p ? std::array<f32, 3>{p->pos[0], p->pos[1], p->pos[2]} : std::array<f32, 3>{});
      locks0.push_back(s.e0->force_lock_smf), locks1.push_back(s.e1->force_lock_smf);
    }
    ASSERT_EQ(force_live_count(), 0);
    const int f15 = s.frame_of("effect play 15 at ");
    ASSERT_GT(f15, 0);
    const std::vector<f32> hit = parse_at(line_of(s, "bonbon flight end hit 1"));
    const std::vector<f32> p15 = parse_at(line_of(s, "effect play 15 at "));
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(p15[size_t(a)], hit[size_t(a)], 0.05f);
    // Still for k = 0..8, moving from k = 9 on.
    EXPECT_EQ(at[size_t(f15 + 8)], at[size_t(f15)]);
    EXPECT_NE(at[size_t(f15 + 9)], at[size_t(f15 + 8)]);
    const f32* o = at[size_t(f15)].data();
    const f32* one = at[size_t(f15 + 9)].data();
    if (two) {
      EXPECT_EQ(s.frame_of("effect play 16 at "), f15 + 14);
      const std::vector<f32> p16 = parse_at(line_of(s, "effect play 16 at "));
      // Six steps of a fifth: 1.2 of the way, along the first step.
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(p16[size_t(a)] - o[a], 6.0f * (one[a] - o[a]), 0.1f);
      EXPECT_EQ(locks1[size_t(f15)], 1);
      EXPECT_EQ(locks0[size_t(f15)], 0);
      EXPECT_EQ(s.e1->hp, 70);  // the force's 30
      EXPECT_FALSE(s.hits_of(0).empty());
    } else {
      EXPECT_EQ(s.frame_of("effect play 16"), -1);
      const f32* end = at[size_t(f15 + 14)].data();
      const f32 dx = end[0] - o[0], dz = end[2] - o[2];
      EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1.2f * 20.0f, 0.05f);
      EXPECT_NEAR(end[1], o[1], 1e-4f);
      EXPECT_TRUE(s.hits_of(0).empty());
      EXPECT_EQ(s.e1->hp, 100);
      // The effect leaves at k = 15: the force ends then.
      EXPECT_LE(int(s.log.size()), f15 + 18);
    }
    EXPECT_EQ(s.e0->force_lock_smf, 0);
    EXPECT_EQ(s.e1->force_lock_smf, 0);
    EXPECT_EQ(s.t->act_endback, 1);
  }
}
// Forces 4 and 8: four volumes of one group on bonbon 0, spread each frame
// over the way it came at 0, 1/4, 1/2 and 3/4, their damage scale a
// hundredth of a draw between the row's power_atk_2 and _3 (80..120),
// striking the target through the plain handler; at the end the effect
// stopped, the volumes gone, the actor released, the trails drawn 16 more
// frames; force 8's second bonbon on the first volume. A far target: the
// bonbon stops 270 from its start.
TEST(ForceBonbons, Forces4And8DragFourVolumes) {
  struct Case {
    s32 id;
    bool far;
  };
  for (const Case c : {Case{4, false}, Case{8, false}, Case{4, true}}) {
    SCOPED_TRACE(testing::Message() << "force " << c.id << (c.far ? " far" : ""));
    Shapes s;
    s.force.power_atk_2 = 80, s.force.power_atk_3 = 120;
    for (int a = 0; a < 3; ++a) s.ball.pos[a] = s.bon.bon_mot_pos[0][a];
    if (c.far) Shapes::place(s.e0, s.e0->obj->pos[0], s.e0->obj->pos[1], s.e0->obj->pos[2] + 1000.0f);
    f32 start[3] = {s.ball.pos[0], s.ball.pos[1], s.ball.pos[2]};
    if (c.id == 8) start[0] = s.m->obj->pos[0], start[1] = s.m->obj->pos[1] - 4.0f, start[2] = s.m->obj->pos[2];
    _PS2_MODEL second{};  // force 8 with two bonbons: the second rides on the first volume
    if (c.id == 8) s.bon.bon_c = 2, s.bon.bon[1] = &second;
    s.cast(c.id, {s.e0});
    int released = -1, four = 0;
    std::set<s32> gauges;
    f32 last[3] = {s.ball.pos[0], s.ball.pos[1], s.ball.pos[2]};  // the bonbon's last place
    for (int f = 0; f < 400 && force_live_count(); ++f) {
      s.step();
      s.log.push_back({s.trace.take(), 0, s.t->act_endback, 0, ""});
      if (released < 0 && s.t->act_endback) released = f;
      const std::vector<_BHIT_INFO*> v = volumes_on(&s.ball);
      if (released >= 0) {
        EXPECT_TRUE(v.empty());
        continue;
      }
      ASSERT_EQ(v.size(), 4u);
      ++four;
      gauges.insert(s32(std::lround(v[0]->at->gauge * 100.0f)));
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k]->at, v[0]->at);
        EXPECT_EQ(v[k]->callback, BHIT_DEF_CALL_BACK5);
        EXPECT_EQ(v[k]->id, v[0]->id);
        f32 want[4];
        for (int a = 0; a < 3; ++a) want[a] = last[a] + 0.25f * f32(k) * (s.ball.pos[a] - last[a]);
        EXPECT_LT(dist3(v[k]->pos_work, want), 1e-3f) << "volume " << k << " frame " << f;
      }
      for (int a = 0; a < 3; ++a) last[a] = s.ball.pos[a];
      if (c.id == 8) EXPECT_LT(dist3(second.pos, v[0]->pos_work), 1e-4f) << "frame " << f;
    }
    ASSERT_EQ(force_live_count(), 0);
    ASSERT_GT(four, 3);
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_GE(*gauges.begin(), 80);
    EXPECT_LE(*gauges.begin(), 120);
    EXPECT_EQ(int(s.log.size()) - 1 - released, 16);  // the trails' frames, then the end
    const std::vector<f32> end = parse_at(line_of(s, "bonbon flight end"));
    const f32 e[3] = {end[0], end[1], end[2]};
    if (c.far) {
      EXPECT_NEAR(dist3(e, start), 270.0f, 6.0f);
      EXPECT_EQ(s.e0->hp, 100);
    } else {
      EXPECT_LT(s.e0->hp, 100);  // the volumes' strike
    }
    EXPECT_EQ(s.trace.count("effect end"), 0u);
  }
}

// Force 4 cast by an enemy (no bonbon work): force 8's start, 4 over its
// feet; the volumes on the scratch model strike the party's side.
TEST(ForceBonbons, Force4ByAnEnemy) {
  Shapes s;
  s.force.power_atk_2 = 100, s.force.power_atk_3 = 100;
  static_cast<_ENE_PARAM_WORK*>(s.e0->param)->now.attack = 60;
  party_body(s.m);
  const f32 ball[3] = {s.ball.pos[0], s.ball.pos[1], s.ball.pos[2]};
  s.cast(4, {s.m}, s.e0);
  s.run();
  ASSERT_EQ(force_live_count(), 0);
  const std::vector<f32> from = parse_at(line_of(s, "effect play 20 at "));
  EXPECT_NEAR(from[1], s.e0->obj->pos[1] - 4.0f, 1e-3f);
  EXPECT_LT(s.m->hp, 100);
  EXPECT_EQ(s.ball.pos[0], ball[0]);
  EXPECT_EQ(s.t->act_endback, 1);
  for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root; bh = bh->next) EXPECT_FALSE(bh->flag & BHIT_FORCE_SWEEP);
}
// Shapes::cast with the results computed for the party's side first, as
// the member's battle task computes them before it starts the force.
void cast_computed(Shapes& s, s32 id, std::initializer_list<_BTL_CHARA_STATE*> tgt, _BTL_CHARA_STATE* by = nullptr) {
  s.force.id = u16(id);
  s.entries(id);
  s.t = &s.force_work(tgt, by);
  s.t->main_tgt = *tgt.begin();
  param_calc(by && (by->stat & btl_stat::ENEMY) ? 2 : 1, s.t);
  Shapes::real = force_func_of(id);
  force_tbl[id] = [](_FORCE_WORK* w) {
    Shapes::running = w;
    Shapes::real(w);
  };
  s.trace.take();
  s.log.clear();
  btl_eff_call(s.t);
}

// Forces 17, 53, 54 and 56: the first effect (85, or id x 5) plays at the
// actor's box point and follows the bonbon while it flies, then fades; the
// second (86 at the target's box, id x 5 + 1 at the bonbon, 281 only on a
// target that has FP and loses some) and the results come after a strike
// and after a flight that ends without one. 53 and 54 sound 1045 and 1047;
// 53 passes a dance the target took on to the actor; 56's own bonbon
// strikes nothing (its volume disabled).
TEST(ForceBonbons, FromTheActorsBox) {
  struct Case {
    s32 id;
    bool strike;
    s32 fp;       // the target's FP
    s32 second;   // the second entry played, -1 none
    s32 sound;    // -1 none
  };
  const Case cases[] = {
      {17, true, 0, 86, -1},    {17, false, 0, 86, -1}, {53, true, 0, 266, 1045}, {54, false, 0, 271, 1047},
      {56, true, 0, -1, -1},    {56, true, 10, 281, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "force " << c.id << (c.strike ? " strikes" : " misses") << " fp " << c.fp);
    Shapes s;
    _BATTLE_OBJECT* o = s.e0->obj;
    if (c.strike) {
      std::memcpy(o->tgt_pos2, o->tgt_pos, sizeof o->tgt_pos2);
    } else {
      bhit_delete(o->bh);  // nothing to strike: it flies to its end
      o->bh = nullptr;
      for (int a = 0; a < 3; ++a) o->tgt_pos2[a] = o->tgt_pos[a] + 40.0f;
    }
    s.e0->fp = s.e0->fp_max = c.fp;
    s.force.fpD_val_2 = s.force.fpD_val_3 = 3;
    if (c.id == 53) s.force.state_type = 14, s.force.state_time_2 = s.force.state_time_3 = 7;
    cast_computed(s, c.id, {s.e0});
    const s32 first = c.id == 17 ? 85 : c.id * 5;
    int flying = 0, disabled = 0;
    bool followed = true;
    for (int f = 0; f < 400 && force_live_count(); ++f) {
      s.step();
      s.log.push_back({s.trace.take(), 0, s.t->act_endback, 0, ""});
      if (!force_live_count() || !Shapes::running->shot) continue;
      auto* req = static_cast<_BONBON_SHOT_ETC*>(Shapes::running->shot);
      auto* fl = static_cast<_BONBON_SHOT_WORK*>(req->main_work);
      const _EFFECT_PLAY_WORK* p = force_held_effect(Shapes::running, 0);
      if (!fl || !p) continue;
      ++flying;
      followed = followed && dist3(p->pos, fl->mdl->pos) < 1e-4f;
      if (flying == 1 && req->bh && (req->bh->flag & BHIT_DISABLE)) ++disabled;
    }
    ASSERT_EQ(force_live_count(), 0);
    EXPECT_GT(flying, 2);
    EXPECT_TRUE(followed);
    EXPECT_EQ(disabled > 0, c.id == 56);
    EXPECT_GE(s.frame_of("effect play " + std::to_string(first) + " at "), 0);
    const bool strikes = c.strike && c.id != 56;
    const int ended = s.frame_of(strikes ? "bonbon flight end hit 1" : "bonbon flight end hit 0");
    ASSERT_GE(ended, 0);
    const s32 second_entry = c.id == 17 ? 86 : c.id == 56 ? 281 : c.id * 5 + 1;
    const int second = s.frame_of("effect play " + std::to_string(second_entry) + " at ");
    if (c.second < 0) {
      EXPECT_EQ(second, -1);
    } else {
      EXPECT_EQ(second_entry, c.second);
      EXPECT_GE(second, ended);
    }
    EXPECT_EQ(s.e0->hp, 70);  // the results, struck or not
    if (c.fp) EXPECT_EQ(s.e0->fp, c.fp - 3);
    EXPECT_EQ(s.frame_of("se play " + std::to_string(c.sound)) >= 0, c.sound >= 0);
    if (c.id == 53) {
      EXPECT_TRUE(s.m->stat & btl_stat::DANCING);
      EXPECT_EQ(s.m->s_dancing_time, s.e0->s_dancing_time);
      EXPECT_EQ(s.m->s_dancing_actc, s.e0->s_dancing_actc);
      EXPECT_GT(s.m->s_dancing_time, 0);
    }
    EXPECT_EQ(s.e0->force_lock_smf, 0);
    EXPECT_EQ(s.t->act_endback, 1);
  }
}
// Force 22: the wave's volume (here carried by hand over the field, as the
// wave's emitter would) strikes each group in the frame it reaches it; the
// force applies the results the frame after, computed afresh for that
// group alone from the work as it was at the start, and ends with the
// wave, its volume gone. By a member on the enemies and by an enemy on the
// party.
TEST(ForceBonbons, Force22StrikesEachGroupAsTheWavePasses) {
  for (const bool by_enemy : {false, true}) {
    SCOPED_TRACE(by_enemy ? "by an enemy" : "by a member");
    Shapes s;
    _BTL_CHARA_STATE* actor = by_enemy ? s.e0 : s.m;
    _BTL_CHARA_STATE* a = by_enemy ? s.m : s.e0;
    _BTL_CHARA_STATE* b = by_enemy ? s.m1 : s.e1;
    if (by_enemy)
      for (_BTL_CHARA_STATE* g : {s.m, s.m1}) party_body(g);
    // Far enough apart that the wave reaches one group at a time.
    Shapes::place(b, b->obj->pos[0] + 60.0f, b->obj->pos[1], b->obj->pos[2] + 60.0f);
    cast_computed(s, 22, {a, b}, actor);
    std::vector<s32> hp_a, hp_b;
    int frames = 0;
    _PS2_MODEL* carrier = actor->obj->mdl;
    for (; frames < 100 && force_live_count(); ++frames) {
      const std::vector<_BHIT_INFO*> v = volumes_on(carrier);
      if (frames > 0) {
        ASSERT_EQ(v.size(), 1u) << frames;
        if (frames == 10) bhit_set_pos_world(v[0], a->obj->tgt_pos);
        if (frames == 20) bhit_set_pos_world(v[0], b->obj->tgt_pos);
        if (frames == 12 || frames == 22) bhit_set_pos_world(v[0], kFar);
        // The wave plays out (the fixture's effects do not advance by themselves).
        if (frames == 40) effect_stop(Shapes::running->end_back_eff);
      }
      s.step();
      hp_a.push_back(a->hp), hp_b.push_back(b->hp);
    }
    ASSERT_EQ(force_live_count(), 0);
    EXPECT_EQ(frames, 42);  // the wave's end read the frame after it ended
    EXPECT_TRUE(volumes_on(carrier).empty());
    // Struck in the hit pass of frame 10 (20), the results on the next.
    EXPECT_EQ(hp_a[10], 100);
    EXPECT_LT(hp_a[11], 100);
    EXPECT_EQ(hp_a.back(), hp_a[11]);  // once
    EXPECT_EQ(hp_b[20], 100);
    EXPECT_LT(hp_b[21], 100);
    EXPECT_EQ(hp_b.back(), hp_b[21]);
    EXPECT_EQ(100 - hp_a[11], 100 - hp_b[21]);  // the same results from the same start
    EXPECT_EQ(a->ctrl & 0x3, 0x3);
    EXPECT_EQ(s.t->act_endback, 1);
  }
}
// Forces ended from outside (a map jump) in mid-flight or mid-sweep: the
// volumes gone at once, the flight let go of the request and of the
// scratch model on the ended force's stack, ending by itself; and force 17
// whose first effect ended early: never touched again, the force goes on.
TEST(ForceBonbons, EndedFromOutside) {
  for (const s32 id : {4, 22}) {
    SCOPED_TRACE(testing::Message() << "force " << id);
    Shapes s;
    for (int a = 0; a < 3; ++a) s.ball.pos[a] = s.bon.bon_mot_pos[0][a];
    cast_computed(s, id, {s.e0});
    for (int f = 0; f < 6; ++f) s.step();
    ASSERT_EQ(force_live_count(), 1);
    _PS2_MODEL* carrier = id == 4 ? &s.ball : s.m->obj->mdl;
    ASSERT_FALSE(volumes_on(carrier).empty());
    _BONBON_SHOT_WORK* flight = nullptr;
    if (id == 4) {
      auto* req = static_cast<_BONBON_SHOT_ETC*>(Shapes::running->shot);
      ASSERT_NE(req, nullptr);
      flight = static_cast<_BONBON_SHOT_WORK*>(req->main_work);
      ASSERT_NE(flight, nullptr);
    }
    TsDoneOne(Shapes::running->task);
    EXPECT_EQ(force_live_count(), 0);
    EXPECT_TRUE(volumes_on(carrier).empty());
    if (flight) {
      EXPECT_EQ(flight->etc, nullptr);
      EXPECT_EQ(flight->bh, nullptr);
    }
    s.trace.take();
    for (int f = 0; f < 10; ++f) s.step();
    EXPECT_EQ(s.trace.count("bonbon flight end"), id == 4 ? 1u : 0u);
    EXPECT_EQ(s.e0->force_lock_smf, 0);
  }
  Shapes s;
  cast_computed(s, 17, {s.e0});
  for (int f = 0; f < 3; ++f) s.step();
  ASSERT_EQ(force_live_count(), 1);
  _EFFECT_PLAY_WORK* first = force_held_effect(Shapes::running, 0);
  ASSERT_NE(first, nullptr);
  effect_stop(first);
  for (int f = 0; f < 200 && force_live_count(); ++f) s.step();
  EXPECT_EQ(force_live_count(), 0);
  EXPECT_EQ(s.e0->hp, 70);
  EXPECT_EQ(s.t->act_endback, 1);
}
}  // namespace
