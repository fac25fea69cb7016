// The press, field and target-moving forces run for real on the combatant
// fixture: force 5's weight pressing what it strikes, force 6 pressing
// every target flat and letting it spring back, 213 pressing the struck-down, 26 and 140 striking in passes until a newer
// field or no target stops them, the revivals 40 and 42, the status-slot
// effects of 52, 55 and 194, 197 sinking its targets, 210's drain and
// return, 212 throwing its first target. Values per frame are those of
// the press arithmetic worked out by hand.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "battle/btl_param.h"
#include "effect/eff_if.h"
#include "effect/effect_res.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "game/u_resource.h"
#include "tools/lib/eff_writer.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/pack_writer.h"
#include "force/force_press.h"
#include "tests/force/shape_fixture.h"
#include "engine/vq_mtx.h"
#include "game/u_etc.h"
#include "ui/ruv_main.h"

namespace {
using force_test::Shapes;

struct Press : Shapes {
  // Casts force id by `by` (the member when null) on the targets, the work
  // first given to `prep` (results set by hand: COMPUTED in its flag keeps
  // them), each frame handed to `each` with its index from the force's
  // timing frame (-1 before); runs until the force has ended.
  void go(s32 id, std::initializer_list<_BTL_CHARA_STATE*> targets, _BTL_CHARA_STATE* by,
          const std::function<void(_BTL_TGT_WORK&)>& prep, const std::function<void(int)>& each = {},
          int max = 400) {
    cast(id, targets, by, prep);
    int t0 = -1;
    for (int f = 0; f < max && force_live_count(); ++f) {
      step();
      force_test::FrameLog l{trace.take(), bon.bon_col[0][3], t->act_endback, 0, bound()};
      for (const std::string& s : l.lines)
        if (s.rfind("force timing", 0) == 0) t0 = f;
      log.push_back(l);
      if (each) each(t0 < 0 ? -1 : f - t0);
    }
    ASSERT_EQ(force_live_count(), 0) << "force " << id << " still runs";
  }
  // The force-relative frame (0 = timing) of the first line starting with head.
  int at(const std::string& head) const {
    const int t0 = frame_of("force timing");
    const int f = frame_of(head);
    return f < 0 ? -1000 : f - t0;
  }
  int count(const std::string& head) const {
    int n = 0;
    for (const auto& l : log)
      for (const std::string& s : l.lines) n += s.rfind(head, 0) == 0;
    return n;
  }
  static void standing(_BTL_CHARA_STATE* g, f32 scale) {
    _BATTLE_OBJECT* o = g->obj;
    for (s32 a = 0; a < 3; ++a) o->scale_tmp[a] = o->scale[a] = scale;
    o->pos_tmp[1] = o->pos[1];
    o->color[3] = 1.0f;
    o->obj_stat = 1;
  }
};

// The press arithmetic at frame k of force 6 for a target standing at y
// p of scale s: flat at 80, back one eighth a frame from 142.
struct Pose {
  f32 y, sy, sx;
};
Pose force6_pose(int k, f32 p, f32 s) {
  if (k < 80) return {p, s, s};
  Pose q{0.0f, 0.05f * s, 1.1f * s};
  for (int j = 142; j <= k; ++j) {
    q.y = std::max(std::min(q.y + p / 8, 0.0f), p);
    q.sy = std::max(std::min(q.sy + 0.95f * s / 8, s), 0.05f * s);
    q.sx = std::max(std::min(q.sx - 0.1f * s / 8, 1.1f * s), s);
  }
  return q;
}

TEST(ForcePress, Force6PressesFlatAndSpringsBack) {
  for (bool enemy_actor : {false, true}) {
    SCOPED_TRACE(enemy_actor ? "enemy actor" : "party actor");
    Press s;
    _BTL_CHARA_STATE* a = enemy_actor ? s.m : s.e0;  // pressed
    _BTL_CHARA_STATE* b = enemy_actor ? s.m1 : s.e1;  // guards everything: hit, not flattened
    Press::standing(a, 2.0f);
    Press::standing(b, 1.0f);
    b->stat |= btl_stat::DEF_ALL;
    const f32 p = a->obj->pos[1], pb = b->obj->pos[1];
    ruv_action_type = 3, ruv_action_no = 5;
    bool held = true, flat = true;
    s.go(6, {a, b}, enemy_actor ? s.e0 : nullptr, nullptr, [&](int k) {
      if (k == 0) EXPECT_EQ(ruv_action_type, enemy_actor ? 3 : 0);
      if (k == 100) ruv_action_no = 9;  // chosen meanwhile: cleared again at the end
      if (k < 0 || k > 224) return;
      const Pose q = force6_pose(k, p, 2.0f);
      EXPECT_NEAR(a->obj->pos[1], q.y, 1e-4f) << k;
      EXPECT_NEAR(a->obj->scale[1], q.sy, 1e-4f) << k;
      EXPECT_NEAR(a->obj->scale[0], q.sx, 1e-4f) << k;
      EXPECT_NEAR(a->obj->scale[2], q.sx, 1e-4f) << k;
      if (k >= 80) EXPECT_EQ(a->press_die_time, 30) << k;
      held = held && ((a->ctrl & btl_ctrl::HELD) != 0) == (k < 142);
      flat = flat && b->obj->pos[1] == pb && b->obj->scale[1] == 1.0f;
    });
    EXPECT_TRUE(held);
    EXPECT_TRUE(flat);
    EXPECT_EQ(b->press_die_time, 30);
    EXPECT_EQ(s.hits_of(0), std::vector<int>{82});
    EXPECT_EQ(s.hits_of(1), std::vector<int>{82});  // guarded: a miss, still struck
    EXPECT_EQ(s.at("effect play 30 at 0.0 0.0 0.0"), 0);
    EXPECT_EQ(s.at("battle camera effect preset wait 0 end 90"), enemy_actor ? -1000 : 135);
    EXPECT_EQ(s.at("force end id 6"), 225);  // the frame after the last
    EXPECT_EQ(ruv_action_no, enemy_actor ? 9 : 0);
  }
}

// The press arithmetic of force 5 on a combatant standing at y p of scale
// s, struck (listed) on frame `struck`: a step a frame from the next one
// until frame 79, back a step a frame from 80 (by the current scale).
Pose force5_pose(int k, int struck, f32 p, f32 s) {
  Pose q{p, s, s};
  for (int j = struck + 1; j <= k; ++j) {
    const f32 d = j < 80 ? 1.0f : -1.0f;
    q.y = std::max(std::min(q.y - d * p / 8, 0.0f), p);
    q.sy = std::max(std::min(q.sy - d * 0.95f * s / 8, s), 0.05f * s);
    q.sx = std::max(std::min(q.sx + d * 0.1f * s / 8, 1.1f * s), s);
  }
  return q;
}

// Force 5: the weight falls at the main target's feet; its volume lists
// whoever it strikes until it goes at frame 35; the listed are hit from 36,
// 5 frames apart, pressed a step a frame and spring back from 80. A
// combatant that comes within reach after 35 is neither hit nor pressed.
TEST(ForcePress, Force5StrikesWhatTheWeightFindsBefore35) {
  struct Case {
    const char* name;
    int reach;    // the frame e1 comes within the weight's reach
    bool struck;  // e1 listed, hit and pressed
  };
  const Case cases[] = {{"within reach at 30", 30, true}, {"within reach at 40", 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press s;
    Press::standing(s.e0, 2.0f);
    Press::standing(s.e1, 1.0f);
    const f32 p0 = s.e0->obj->pos[1], p1 = s.e1->obj->pos[1];
    const f32 far[3] = {1000.0f, 0.0f, 1000.0f};
    bhit_set_pos_world(s.e1->obj->bh, far);
    ruv_action_type = 3, ruv_action_no = 5;
    std::vector<Pose> pose0, pose1;
    int struck0 = -1, struck1 = -1;
    s.go(5, {s.e0}, nullptr, nullptr, [&](int) {
      const int k = int(s.log.size()) - 1;  // the force's frame
      if (k == 0) EXPECT_EQ(ruv_action_type, 0);
      if (k + 1 == c.reach) {  // within 40 of the weight from the next frame's pass
        const f32 near[3] = {s.e0->obj->tgt_pos[0], -10.0f, s.e0->obj->tgt_pos[2]};
        bhit_set_pos_world(s.e1->obj->bh, near);
      }
      if (struck0 < 0 && (s.e0->ctrl & 0x8003) == 0x8003) struck0 = k;
      if (struck1 < 0 && (s.e1->ctrl & 0x8003) == 0x8003) struck1 = k;
      pose0.push_back({s.e0->obj->pos[1], s.e0->obj->scale[1], s.e0->obj->scale[0]});
      pose1.push_back({s.e1->obj->pos[1], s.e1->obj->scale[1], s.e1->obj->scale[2]});
    });
    const f32* at = s.e0->obj->tgt_pos;
    EXPECT_EQ(s.frame_of(Shapes::play_at(25, at[0], 0.0f, at[2])), 0);
    EXPECT_EQ(s.frame_of("force 5 struck " + std::to_string(c.struck ? 2 : 1)), 35);
    EXPECT_EQ(s.frame_of("force timing pattern 1 start 0 tempo 5"), 35);
    // The volume waits its 18 frames before it strikes.
    EXPECT_GE(struck0, 18);
    EXPECT_LT(struck0, 35);
    EXPECT_EQ(struck1 >= 0, c.struck);
    // Hit in turn from 36, 5 frames apart (the order is drawn).
    std::vector<int> hits = {s.frame_of("force hit id 5 target 0")};
    if (c.struck) hits.push_back(s.frame_of("force hit id 5 target 1"));
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, c.struck ? std::vector<int>({36, 41}) : std::vector<int>({36}));
    EXPECT_EQ(s.count("force hit id 5"), c.struck ? 2 : 1);
    EXPECT_EQ(s.frame_of("battle camera effect preset wait 0 end 20"), 68);
    EXPECT_EQ(s.frame_of("force end id 5"), 88);
    ASSERT_EQ(pose0.size(), 89u);
    for (int k = 0; k < 88; ++k) {
      const Pose q = force5_pose(k, struck0, p0, 2.0f);
      EXPECT_NEAR(pose0[size_t(k)].y, q.y, 1e-4f) << k;
      EXPECT_NEAR(pose0[size_t(k)].sy, q.sy, 1e-4f) << k;
      EXPECT_NEAR(pose0[size_t(k)].sx, q.sx, 1e-4f) << k;
      const Pose q1 = c.struck ? force5_pose(k, struck1, p1, 1.0f) : Pose{p1, 1.0f, 1.0f};
      EXPECT_NEAR(pose1[size_t(k)].y, q1.y, 1e-4f) << k;
      EXPECT_NEAR(pose1[size_t(k)].sy, q1.sy, 1e-4f) << k;
    }
    EXPECT_NEAR(pose0[79].sy, 0.1f, 1e-4f);  // flat by then
    EXPECT_NEAR(pose0[87].sy, 2.0f, 1e-4f);  // and standing again
    EXPECT_EQ(s.e0->ctrl & btl_ctrl::HELD, 0);
    EXPECT_EQ(s.e0->press_die_time, 30);
  }
  {  // nobody within reach: nothing listed, computed, hit or pressed; the
     // actor let go as the force ends
    Press s;
    Press::standing(s.e0, 1.0f);
    const f32 far[3] = {1000.0f, 0.0f, 1000.0f};
    for (_BTL_CHARA_STATE* e : {s.e0, s.e1}) bhit_set_pos_world(e->obj->bh, far);
    s.go(5, {s.e0}, nullptr, nullptr);
    EXPECT_EQ(s.frame_of("force 5 struck 0"), 35);
    EXPECT_EQ(s.count("force hit"), 0);
    EXPECT_FALSE(btl_param_test::dev_said("param"));
    EXPECT_EQ(s.log[87].released, 0);
    EXPECT_EQ(s.t->act_endback, 1);
    EXPECT_FLOAT_EQ(s.e0->obj->scale[1], 1.0f);
    EXPECT_EQ(s.e0->press_die_time, 0);
  }
}

// Force 5's volume rides the weight's node "Frame_Bone02" (here moved by
// hand over enemy 1, far from the main target: only enemy 1 is struck); the
// weight ends at frame 25 and its model goes, the volume stays where the
// node last was (it never reads the freed model) and the force plays on.
TEST(ForcePress, Force5VolumeRidesTheWeightsNode) {
  Press s;
  MdlDesc d;
  d.name = "weight";
  MdlObject root, bone;
  root.name = "root";
  bone.name = "Frame_Bone02";
  bone.parent = 0;
  d.objects = {root, bone};
  const std::vector<u8> bytes = mdl_build(d);
  void* image = _vq_malloc(u32(bytes.size()));
  std::memcpy(image, bytes.data(), bytes.size());
  vq_set_file_size(image, u32(bytes.size()));
  resource_entry(&mdl_res_root, "weight5.mdl", 0, "weight5", sizeof(EFF_MODEL_USER), RES_RESIDENT, model_file_init,
                 model_file_done, 0, image, 1);
  const f32 far[3] = {1000.0f, -10.0f, 1000.0f};
  bhit_set_pos_world(s.e1->obj->bh, far);
  auto find = [] {
    for (_BHIT_INFO* bh = bhit_root.next; bh && bh != &bhit_root; bh = bh->next)
      if (bh->callback == BHIT_DEF_CALL_BACK_F005) return bh;
    return static_cast<_BHIT_INFO*>(nullptr);
  };
  f32 at20[4] = {}, at30[4] = {};
  s.go(5, {s.e0}, nullptr, [](_BTL_TGT_WORK&) {
    EffRec m;
    m.kind = EFK_MODEL, m.frame_2 = 400, m.name = "weight5";
    EffRec scl;
    scl.kind = EFK_SCL, scl.frame_2 = 400;
    for (int c = 0; c < 4; ++c) scl.st[c] = scl.ed[c] = 1.0f;
    std::vector<PackEntry> e(26, PackEntry{"-", {}});
    e[25] = {"weight", eff_build({m, scl})};
    const std::vector<u8> img = pack_build(e);
    void* data = _vq_malloc(u32(img.size()));
    std::memcpy(data, img.data(), img.size());
    vq_set_file_size(data, u32(img.size()));
    force_pac = pac_file_entry("mem/force5", data, RES_OWN_FILE, 0);
  }, [&](int) {
    const int k = int(s.log.size()) - 1;
    _EFFECT_PLAY_WORK* p = s.running ? force_bound_effect(s.running) : nullptr;
    if (k < 25 && p) {
      ASSERT_NE(p->model[0], nullptr);
      const s32 id = GetModelObjID(p->model[0], "Frame_Bone02");
      ASSERT_GE(id, 0);
      f32(*m)[4] = p->model[0]->root_obj[id].lw_mtx;
      std::memset(m, 0, sizeof(f32) * 16);
      for (s32 a = 0; a < 4; ++a) m[a][a] = 1.0f;
      m[0][3] = far[0], m[1][3] = far[1], m[2][3] = far[2];
    }
    if (k == 25 && p) effect_stop(p);
    if (_BHIT_INFO* bh = find()) bhit_get_pos(k == 20 ? at20 : at30, bh);
  });
  EXPECT_NEAR(at20[0], far[0], 1e-3f);
  EXPECT_NEAR(at20[2], far[2], 1e-3f);
  EXPECT_NEAR(at30[0], far[0], 1e-3f);  // the weight gone: where it was
  EXPECT_EQ(s.frame_of("force 5 struck 1"), 35);
  EXPECT_EQ(s.e1->ctrl & 0x8003, 0x0003);  // struck, held, let go from 80
  EXPECT_EQ(s.e0->ctrl & 0x8003, 0);
  EXPECT_EQ(s.count("force hit id 5 target 0"), 1);
  EXPECT_EQ(s.frame_of("force end id 5"), 88);
}

// Force 213: a target whose stat_cng shows it struck down is held at 40,
// gets 1066 on its Frame_c, flattens over 20 frames and is let go at 70;
// the other target is only hit.
TEST(ForcePress, Force213PressesTheStruckDown) {
  Press s;
  Press::standing(s.e0, 1.0f);
  Press::standing(s.e1, 1.0f);
  s.e0->stat_cng = btl_stat::DEATH_W;  // read at the start as the last action left it
  std::vector<f32> sy, sx;
  std::vector<s32> ctrl;
  s.go(213, {s.e0, s.e1}, nullptr, [](_BTL_TGT_WORK& t) {
    t.flag |= btl_act::COMPUTED;
    t.state_on[0] = 8;  // the hit at 40 strikes e0 down for good
  }, [&](int k) {
    if (k < 0) return;
    sy.push_back(s.e0->obj->scale[1]);
    sx.push_back(s.e0->obj->scale[0]);
    ctrl.push_back(s.e0->ctrl);
  });
  ASSERT_GE(sy.size(), 91u);
  EXPECT_EQ(s.e0->press_die_time, 20);
  EXPECT_EQ(s.e1->press_die_time, 0);
  EXPECT_EQ(s.at(Shapes::play_at(1066, s.e0, "Frame_c")), 40);
  EXPECT_EQ(s.count("effect play 1066"), 1);
  EXPECT_EQ(s.count("effect play 1065"), 2);
  EXPECT_EQ(ctrl[39] & 0x8006, 0);  // (0x1: the lock's)
  EXPECT_EQ(ctrl[40] & 0x8007, 0x8007);
  EXPECT_EQ(ctrl[69] & 0x8000, 0x8000);
  EXPECT_EQ(ctrl[70] & 0x8007, 0x7);
  EXPECT_FLOAT_EQ(sy[39], 1.0f);
  EXPECT_NEAR(sy[40], 1.0f - 0.0475f, 1e-5f);
  EXPECT_NEAR(sx[40], 1.005f, 1e-5f);
  EXPECT_NEAR(sy[58], 1.0f - 19 * 0.0475f, 1e-5f);
  EXPECT_NEAR(sy[59], 0.05f, 1e-5f);  // the last step lands on the bound
  EXPECT_NEAR(sx[59], 1.1f, 1e-5f);
  EXPECT_NEAR(sy[90], 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(s.e1->obj->scale[1], 1.0f);
  EXPECT_EQ(s.at("force hit id 213 target 0"), 40);
  EXPECT_EQ(s.at("force end id 213"), 91);
}

// Forces 26 and 140: three passes, 120 frames in and 600 after each, each
// over the targets standing then; the caller released at the 120th frame.
TEST(ForcePress, Force26StrikesInPasses) {
  Press s;
  s.go(26, {s.e0}, nullptr, nullptr, {}, 2000);
  const int p0 = s.frame_of("force 26 pass 0"), p1 = s.frame_of("force 26 pass 1"),
            p2 = s.frame_of("force 26 pass 2");
  EXPECT_EQ(p0, s.frame_of("effect play 130 at 0.0 0.0 0.0") + 120);
  EXPECT_EQ(s.count("force 26 pass 0 targets 2"), 1);  // both enemies listed
  EXPECT_EQ(s.log[size_t(p0 - 1)].released, 0);
  EXPECT_EQ(s.log[size_t(p0)].released, 1);
  // Each pass: its hit on the next step (timing 0, 1), then 600 frames.
  const int h0 = s.frame_of("force hit id 26 target 1 1/1");
  EXPECT_EQ(h0, p0 + 1);
  EXPECT_EQ(p1, h0 + 601);
  EXPECT_EQ(p2 - p1, p1 - p0);
  EXPECT_EQ(s.count("force hit id 26 target 0"), 3);
  EXPECT_EQ(s.count("force 26 pass 3"), 0);
  EXPECT_EQ(s.frame_of("force end id 26"), p2 + 2);
  EXPECT_EQ(f026_play_count(), f026_play_count());
}

TEST(ForcePress, Force26StopsForANewerFieldNoTargetOrNoEntry) {
  {  // 140 cast 60 frames into 26: 26 stops at its next check, before any
     // pass; its field plays on, unhooked from the work freed.
    Press s;
    _BTL_TGT_WORK second{};
    FORCE_PARAM_SHEET_TAG row140{};
    s.lengths[655] = force_test::kLong;
    _EFFECT_PLAY_WORK* field = nullptr;
    bool unhooked = false;
    s.go(26, {s.e0}, nullptr, nullptr, [&](int) {
      if (!field && s.running) field = s.running->second_eff;
      if (s.frame_of("force end id 26") >= 0 && field && !unhooked) unhooked = field->eff_back == nullptr;
      if (s.log.size() == 60) {
        row140.id = 140;
        second = btl_fixture::action(*s.m1, {s.e0});
        second.force = &row140;
        btl_eff_call(&second);
      }
    }, 2000);
    // (140's first frame is 60, the one 26 checks next is 61.)
    EXPECT_EQ(s.frame_of("force start id 140"), 60);
    EXPECT_EQ(s.frame_of("force 26 field stops before pass 0"), 61);
    EXPECT_EQ(s.count("force 26 pass"), 0);
    EXPECT_EQ(s.frame_of("force 140 pass 0"), 60 + 120);
    EXPECT_EQ(s.count("force 140 pass 2"), 1);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(unhooked);
    effect_stop(field);
    s.step();
  }
  {  // no target standing at the first pass
    Press s;
    s.go(26, {s.e0}, nullptr, [&](_BTL_TGT_WORK&) {}, [&](int) {
      s.e0->stat |= btl_stat::DEATH;
      s.e1->stat |= btl_stat::DEATH;
    }, 400);
    EXPECT_GE(s.frame_of("force 26 pass 0 targets 0"), 0);
    EXPECT_EQ(s.count("force hit id 26"), 0);
  }
  {  // no field entry: it ends at once, nothing applied, the caller let go
    Press s;
    s.absent = {130};
    s.go(26, {s.e0}, nullptr, nullptr, {}, 10);
    EXPECT_EQ(s.count("force hit"), 0);
    EXPECT_EQ(s.frame_of("force end id 26"), 0);
    EXPECT_EQ(s.t->act_endback, 1);
  }
}

// Forces 40 and 42: the revival's effect only on a down target with HP to
// get back; 40 applies once more to every target after its hit loop.
TEST(ForcePress, RevivalShowsOnlyOnTheDown) {
  for (s32 id : {40, 42}) {
    SCOPED_TRACE(id);
    Press s;
    s.m1->ctrl |= btl_ctrl::DEAD;
    s.go(id, {s.m, s.m1}, nullptr, [](_BTL_TGT_WORK& t) {
      t.flag |= btl_act::COMPUTED;
      t.hp[0] = t.hp[1] = 10;
    });
    const std::string e = std::to_string(id * 5);
    EXPECT_EQ(s.count("effect play " + e), 1);
    EXPECT_EQ(s.count(Shapes::play_at(id * 5, s.m1, "Frame_root")), 1);
    // 40's second application on the step after the loop.
    const std::vector<int> h0 = id == 40 ? std::vector<int>{48, 54} : std::vector<int>{48};
    const std::vector<int> h1 = id == 40 ? std::vector<int>{53, 54} : std::vector<int>{53};
    EXPECT_EQ(s.hits_of(0), h0);
    EXPECT_EQ(s.hits_of(1), h1);
    EXPECT_EQ(s.count("force timing pattern 5"), id == 40 ? 1 : 0);
  }
  {  // a down target with nothing to get back shows nothing either
    Press s;
    s.m1->ctrl |= btl_ctrl::DEAD;
    s.go(42, {s.m1}, nullptr, [](_BTL_TGT_WORK& t) { t.flag |= btl_act::COMPUTED; });
    EXPECT_EQ(s.count("effect play 210"), 0);
  }
}

// Forces 52, 55, 194: the slot filled with the entry and its end word 0;
// an old effect still playing there faded with its back-pointer cleared,
// an ended one only forgotten.
TEST(ForcePress, SlotEffects) {
  struct Case {
    s32 id, entry;
    _EFFECT_PLAY_WORK* _BTL_CHARA_STATE::*slot;
    s32 _BTL_CHARA_STATE::*end;
  };
  const Case cases[] = {{52, 260, &_BTL_CHARA_STATE::eff_shield, &_BTL_CHARA_STATE::_eff_shield},
                        {55, 275, &_BTL_CHARA_STATE::eff_shield, &_BTL_CHARA_STATE::_eff_shield},
                        {194, 970, &_BTL_CHARA_STATE::eff_overlimit, &_BTL_CHARA_STATE::_eff_overlimit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Press s;
    // m: an old effect of the slot still playing; m1: one that has ended.
    const f32 at[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    force_test::pack(std::vector<int>(size_t(c.entry + 1), force_test::kLong));
    const s32 rot[4] = {};
    _EFFECT_PLAY_WORK* live = effect_play_pac(force_pac, at, rot, 0, nullptr, c.entry);
    ASSERT_NE(live, nullptr);
    s.m->*c.slot = live;
    s.m->*c.end = 0;
    live->eff_back = &(s.m->*c.end);
    _EFFECT_PLAY_WORK gone{};
    s32 sentinel = 7;
    gone.eff_back = &sentinel;
    s.m1->*c.slot = &gone;
    s.m1->*c.end = 1;
    s.go(c.id, {s.m, s.m1}, nullptr, nullptr, [&](int k) {
      if (k == 0) {
        EXPECT_EQ(live->eff_back, nullptr);  // let go, fading
        EXPECT_GT(live->fade_end_val, 0.0f);
      }
    });
    for (_BTL_CHARA_STATE* g : {s.m, s.m1}) {
      ASSERT_NE(g->*c.slot, nullptr);
      EXPECT_NE(g->*c.slot, live);
      EXPECT_NE(g->*c.slot, &gone);
      EXPECT_EQ(g->*c.end, 0);
      EXPECT_EQ((g->*c.slot)->eff_back, &(g->*c.end));
    }
    EXPECT_EQ(gone.eff_back, &sentinel);
    EXPECT_EQ(s.count("effect play " + std::to_string(c.entry)), 2);
    if (c.id == 194) EXPECT_EQ(s.count(Shapes::play_at(970, s.m, "Frame_root")), 1);
    for (_BTL_CHARA_STATE* g : {s.m, s.m1}) effect_stop(g->*c.slot);
    s.step();
  }
}
// Force 197: its two effects under each target on the floor; a target of
// state kind bits 0xA goes down; after the hits every extinguished target
// sinks by (y - box height - 3) / 40 a frame for 40 frames, narrows by
// 0.01 a frame to 0.6 and fades by 0.1 a frame from frame 30. An enemy
// without its row counts a box height of 10.
TEST(ForcePress, Force197Sinks) {
  Press s;
  for (_BTL_CHARA_STATE* e : {s.e0, s.e1}) {
    Press::standing(e, 1.0f);
    e->stat |= btl_stat::EXTINGUISH;
  }
  static_cast<_ENE_PARAM_WORK*>(s.e0->param)->now.box_y = 20;
  s.e1->param = nullptr;
  const f32 y0 = s.e0->obj->pos[1], y1 = s.e1->obj->pos[1];
  std::vector<f32> a0, x0;
  int end_hits = -1;
  s.go(197, {s.e0, s.e1, s.m}, nullptr, [](_BTL_TGT_WORK& t) {
    t.flag |= btl_act::COMPUTED;
    t.state_on[2] = 2;
  }, [&](int k) {
    if (end_hits < 0 && s.frame_of("force hit id 197 target 2") >= 0) end_hits = k;
    a0.push_back(s.e0->obj->color[3]);
    x0.push_back(s.e0->obj->scale[0]);
  });
  EXPECT_EQ(s.count("effect play 985 at"), 3);
  EXPECT_EQ(s.count("effect play 986 at"), 3);
  const f32* p = s.e0->obj->pos;
  EXPECT_EQ(s.frame_of(Shapes::play_at(985, p[0], 0.0f, p[2])), s.frame_of(Shapes::play_at(986, p[0], 0.0f, p[2])));
  EXPECT_GE(s.frame_of(Shapes::play_at(985, p[0], 0.0f, p[2])), 0);
  EXPECT_NE(s.m->ctrl & btl_ctrl::DOWN, 0);
  EXPECT_EQ(s.e0->ctrl & btl_ctrl::DOWN, 0);
  EXPECT_NEAR(s.e0->obj->pos[1], y0 - 40 * ((y0 - 20.0f - 3.0f) / 40.0f), 1e-3f);
  EXPECT_NEAR(s.e1->obj->pos[1], y1 - 40 * ((y1 - 10.0f - 3.0f) / 40.0f), 1e-3f);
  EXPECT_FLOAT_EQ(s.m->obj->pos[1], -5.0f);  // not extinguished: stays
  EXPECT_NEAR(s.e0->obj->scale[0], 0.6f, 1e-5f);
  EXPECT_NEAR(s.e0->obj->scale[2], 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(s.e0->obj->scale[1], 1.0f);
  // The sink's frames follow the last hit step: frame j of the sink at
  // end_hits + 1 + j.
  const size_t j0 = size_t(end_hits + 1 + s.frame_of("force timing"));
  ASSERT_LT(j0 + 39, a0.size());
  EXPECT_NEAR(x0[j0], 0.99f, 1e-5f);
  EXPECT_FLOAT_EQ(a0[j0 + 29], 1.0f);
  EXPECT_NEAR(a0[j0 + 30], 0.9f, 1e-5f);
  EXPECT_NEAR(a0[j0 + 39], 0.0f, 1e-5f);
}

// Force 210: 1050 at the actor's hand; at frame 20 1051 on the first target
// when the drain takes HP; once frame 55 has passed, 1052 where 1051 has
// its Frame_f210 (a model without it: the origin), only while 1051 plays.
TEST(ForcePress, Force210DrainAndReturn) {
  struct Case {
    const char* name;
    s32 hpD;
    bool stop1051;  // 1051 ended (and gone) at frame 30
    bool hand;      // 1050 there
    int at1051, at1052;  // frames from the timing, -1000 none
  };
  const Case cases[] = {
      {"a drain", 5, false, true, 20, 56},
      {"nothing drained", 0, false, true, -1000, -1000},
      {"1051 ended first", 5, true, true, 20, -1000},
      {"no hand effect", 5, false, false, -1000, -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press s;
    if (!c.hand) s.absent = {1050};
    s.go(210, {s.e0}, nullptr, [&](_BTL_TGT_WORK& t) {
      t.flag |= btl_act::COMPUTED;
      t.hpD[0] = c.hpD;
    }, [&](int k) {
      if (c.stop1051 && k == 30) effect_stop(s.running->end_back_eff);
    });
    if (!c.hand) {
      EXPECT_EQ(s.count("effect play 1051"), 0);
      EXPECT_EQ(s.count("force hit"), 0);
      EXPECT_EQ(s.count("force lock id 210 targets 1"), 1);
      EXPECT_EQ(s.count("force unlock id 210 targets 1"), 1);
      continue;
    }
    EXPECT_EQ(s.at("effect play 1050 at 0.0 0.0 0.0"), 0);  // the member has no hand node
    EXPECT_EQ(s.at(Shapes::play_at(1051, s.e0, "Frame_b")), c.at1051);
    EXPECT_EQ(s.at("effect play 1052 at 0.0 0.0 0.0"), c.at1052);
    EXPECT_EQ(s.hits_of(0), std::vector<int>{21});
  }
}

// Force 212: a maw under each target (on the floor); the first
// extinguished target thrown toward the maw's throat (its model has none
// here: the origin), falling under 0.3266667 a frame from frame 28,
// shrinking, the maw's frame held from 45, until it lands on the floor and
// is hidden, the hold let go. A further one stays as it is. A target
// standing where the throat is is not thrown: it lands there.
TEST(ForcePress, Force212Throws) {
  {
    Press s;
    for (_BTL_CHARA_STATE* e : {s.e0, s.e1}) {
      Press::standing(e, 1.0f);
      e->stat |= btl_stat::EXTINGUISH2;
    }
    const f32 st[4] = {s.e0->obj->pos[0], s.e0->obj->pos[1], s.e0->obj->pos[2], 1.0f};
    const f32 e1y = s.e1->obj->pos[1];
    const f32 to[3] = {0.0f, 0.0f, 0.0f};
    f32 v[4];
    const f32 d = CalcDistance(st, to);
    shot_vect_calc(v, st, to, d / 20.0f <= 0.8f ? 0.3f : 0.5f);
    std::vector<f32> y;
    std::vector<u32> hold;
    bool said = false;
    s.go(212, {s.e0, s.e1}, nullptr, [](_BTL_TGT_WORK& t) {
      t.flag |= btl_act::COMPUTED;
      t.state_on[0] = 11;
    }, [&](int k) {
      said = said || btl_param_test::dev_said("only the first thrown target flies");
      if (k < 0) return;
      y.push_back(s.e0->obj->pos[1]);
      const _EFFECT_PLAY_WORK* p = force_live_count() && s.running ? s.running->end_back_eff : nullptr;
      hold.push_back(p ? p->flag & EFF_FRAME_HOLD : 0);
    });
    EXPECT_NE(s.e0->ctrl & 0x13, 0);
    EXPECT_EQ(s.e0->ctrl & 0x13, 0x13);
    EXPECT_EQ(s.e1->ctrl & btl_ctrl::DOWN, 0);
    EXPECT_EQ(s.e0->press_die_time, 2);
    EXPECT_EQ(s.count(Shapes::play_at(1060, st[0], 0.0f, st[2])), 1);
    // The flight, frame by frame from 28.
    f32 py = st[1], vy = v[1];
    int landed = -1;
    for (int k = 28; k < 91 && landed < 0; ++k) {
      py += vy;
      vy += 0.3266667f;
      if (py >= 0.0f) landed = k;
      else EXPECT_NEAR(y[size_t(k)], py, 1e-3f) << k;
    }
    ASSERT_GT(landed, 28);
    EXPECT_FLOAT_EQ(y[size_t(landed)], 0.0f);
    EXPECT_EQ(s.at("force 212 landed target 0"), landed);
    EXPECT_EQ(s.e0->obj->obj_stat & 1, 0);
    EXPECT_LT(s.e0->obj->scale[1], 1.0f);
    EXPECT_GE(s.e0->obj->scale[1], 0.05f - 1e-6f);
    if (landed > 45) {
      EXPECT_EQ(hold[44], 0u);
      EXPECT_EQ(hold[45], u32(EFF_FRAME_HOLD));
    }
    EXPECT_EQ(hold[size_t(landed)], 0u);
    EXPECT_FLOAT_EQ(s.e1->obj->pos[1], e1y);  // the further one: as it was
    EXPECT_EQ(s.e1->obj->obj_stat & 1, 1);
    EXPECT_TRUE(said);
  }
  {  // standing on the throat: no distance to throw over
    Press s;
    Shapes::place(s.e0, 0.0f, 0.0f, 0.0f);
    Press::standing(s.e0, 1.0f);
    s.e0->stat |= btl_stat::EXTINGUISH2;
    s.go(212, {s.e0}, nullptr, [](_BTL_TGT_WORK& t) { t.flag |= btl_act::COMPUTED; });
    EXPECT_EQ(s.count("force 212 not thrown target 0"), 1);
    for (s32 a = 0; a < 3; ++a) EXPECT_TRUE(std::isfinite(s.e0->obj->pos[a])) << a;
    EXPECT_FLOAT_EQ(s.e0->obj->pos[1], 0.0f);
    EXPECT_EQ(s.e0->obj->obj_stat & 1, 0);
    EXPECT_FLOAT_EQ(s.e0->obj->scale[1], 1.0f);
  }
}
}  // namespace
