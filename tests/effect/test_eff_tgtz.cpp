// Move-toward-target records on driven frames: the push of an element or of
// the attached object, worked out from the node's travel and the target;
// the records that cannot be measured and their lines; the frame window.
#include <cmath>
#include <functional>
#include <vector>
#include "tests/effect/effect_play_fixture.h"
#include "battle/btl.h"
#include "effect/effect_tgtz.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_rand.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "tests/support/btl_fixture.h"
#include "tools/disc/eff_tgtz.h"

using namespace playtest;

namespace {
constexpr f32 kEps = 1e-4f;
const std::string kHeader = "ｴﾌｪｸﾄｺﾏﾝﾄﾞ btl_tgtzに間違いがあります";
const std::string kNoMover = " 移動用ﾓﾃﾞﾙの指定が間違っています";
const std::string kNoModel = " 計算用ﾓﾃﾞﾙの指定が間違っています";
const std::string kNoMotion = " 計算用ﾓｰｼｮﾝが取得できません";
const std::string kNoLink = " ﾘﾝｸ用のｵﾌﾞｼﾞｪｸﾄが取得できません";
const std::string kNoTravel = "btl_tgtz 移動の値が0です";

// The reference model: "Frame_a" under the root travels from (0, 0, 0) at
// frame 0 to (20, 0, 0) at frame 20, the end: near (f, 0, 0) at frame f,
// as the motion's keys hold it (Tgtz::nx).
MdlDesc mover(f32 end = 20) {
  const f32 half[3] = {4, 4, 4};
  MdlDesc d = mdl_plain("Frame_root", {mdl_box(half, 0)}, 0.3f, 0.8f, 0.4f);
  MdlObject a;
  a.name = "Frame_a";
  a.parent = 0;
  d.objects.push_back(a);
  MotDesc m;
  m.end_frame = end;
  m.tracks.resize(2);
  m.tracks[1].pos_at = {{0, {0, 0, 0}}, {20, {20, 0, 0}}};
  d.motion = mot_build(m);
  return d;
}

EffRec tgtz(s16 id, s16 id2, s16 f1, s16 f2, s16 i1, s16 i2, f32 shift, const char* name = "a") {
  EffRec r = element(EFK_TGTZ, 0, f1, f2, name);
  r.tgt_id = id, r.tgt_id2 = id2, r.impact_1 = i1, r.impact_2 = i2, r.shift_1 = r.shift_2 = shift;
  return r;
}

f32 xz_len(const f32* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }

class Tgtz : public PlayTest {
 protected:
  _OBJECT obj{};
  void SetUp() override {
    PlayTest::SetUp();
    if (IsSkipped()) return;
    model_file("fx/mover", mover());
    game_srand(7);
    probe = load(mover());
  }
  _PS2_MODEL* probe = nullptr;
  // The node's x at frame f of the unturned mover at the origin.
  f32 nx(s32 f) {
    PushMatrix();
    UnitCurMatrix();
    CalcMotion(probe, probe->motion, f32(f));
    PopMatrix();
    f32 o[3] = {};
    const f32 zero[3] = {};
    u_CalcLwApply(probe, 1, o, zero);
    return o[0];
  }
  // A world object standing at pos turned by rot, posed by the mover.
  void stand(const f32 pos[3], s32 rot, f32 scale = 1.0f) {
    obj = _OBJECT{};
    obj.stat = OBJ_STAT_VISIBLE;
    obj.mdl = load(mover());
    obj.mot = obj.mdl->motion;
    for (int c = 0; c < 3; ++c) obj.pos[c] = pos[c], obj.scale[c] = scale;
    obj.pos[3] = obj.scale[3] = 1.0f;
    obj.rot[1] = rot;
  }
  // Steps with the attached object's motion frame at each of `frames`.
  static void frames_of(f32* f, std::initializer_list<s32> frames, const std::function<void(s32)>& after = {}) {
    for (s32 k : frames) {
      *f = f32(k);
      step();
      if (after) after(k);
    }
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

// What a record cannot be measured with: its lines, in order, and the
// record inactive; the rest of the effect plays on.
TEST_F(Tgtz, RecordsThatCannotBeMeasured) {
  btl_fixture::reset();
  _BATTLE_OBJECT* scratch = btl_fixture::enemy(0, 0, 0);
  scratch->bw = nullptr;  // a force's scratch object: no combatant record
  scratch->obj_stat |= 0x1;
  scratch->mdl = load(mover());
  scratch->mot = scratch->mdl->motion;
  const EffRec model = element(EFK_MODEL, 0, 0, 20, "fx/mover");
  struct Case {
    const char* what;
    std::vector<EffRec> recs;
    bool on_scratch;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"the attached object to move, nothing attached", {model, tgtz(-1, 0, 0, 20, 10, 10, 0)}, false,
       {kHeader, kNoMover}},
      {"the attached object's model, nothing attached", {model, tgtz(0, -1, 0, 20, 10, 10, 0)}, false,
       {kHeader, kNoModel, kNoMotion, kNoLink}},
      {"a node the model lacks", {model, tgtz(0, 0, 0, 20, 10, 10, 0, "hand")}, false,
       {kHeader, kNoLink, " 指定ｵﾌﾞｼﾞｪ hand が見つかりません"}},
      {"no model of that id", {model, tgtz(0, 3, 0, 20, 10, 10, 0)}, false,
       {kHeader, kNoModel, kNoMotion, kNoLink}},
      {"a battle object without its combatant record", {tgtz(-1, -1, 0, 20, 10, 10, 0)}, true, {kHeader}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_lines();
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play(c.recs, &back);
    ASSERT_NE(w, nullptr);
    if (c.on_scratch) w->btl_obj = scratch;
    step();
    const s32 last = w->effect->tgtz_c - 1;
    EXPECT_EQ(w->tgtz_arg[last].null_id, -1);
    EXPECT_EQ(lines(), c.lines);
    for (f32 d : scratch->draw_shift) EXPECT_EQ(d, 0.0f);
    effect_stop(w);
    step();
  }
}

// The window of the push, the motion's end, the impact frame and the
// travel of 0, on a world object at (100, 0, 50) facing a quarter turn.
// Its draw_shift is worked out from the node at (f, 0, 0): the
// node's travel from frame_1 times pos_scl along the heading, y kept.
TEST_F(Tgtz, ThePushOfAWorldObject) {
  struct Case {
    const char* what;
    EffRec rec;
    std::vector<s32> frames;
    std::vector<bool> pushed;  // at each frame: pushed anew, else left as it was
    s32 impact;                // the impact frame (frame_1: the equal-points rule)
    bool reversed;             // the impact range runs backwards
  };
  const std::vector<Case> cases = {
      {"the window 4..8, impact 8", tgtz(-1, -1, 4, 8, 8, 8, 3), {2, 3, 4, 6, 8, 9, 12}, {0, 0, 1, 1, 1, 0, 0}, 8,
       false},
      {"past the motion's end (20)", tgtz(-1, -1, 16, 30, 18, 18, 3), {16, 19, 20, 25}, {1, 1, 0, 0}, 18, false},
      {"impact at frame_1: travel 0, pushed by the node's own travel", tgtz(-1, -1, 2, 12, 2, 2, 3), {2, 5, 12},
       {1, 1, 1}, 2, false},
      {"an impact range running backwards takes imapct_1", tgtz(-1, -1, 0, 12, 10, 3, 3), {5, 10}, {1, 1}, 10,
       true},
  };
  const f32 at[3] = {100, 0, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_lines();
    stand(at, 0x4000);
    const f32 f1x = nx(c.rec.frame_1);
    const f32 d = c.impact == c.rec.frame_1 ? 0.0f : nx(c.impact) - f1x;
    obj.draw_shift[1] = 7.0f;  // a rider's lift: the push leaves it
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({c.rec}, &back);
    ASSERT_NE(w, nullptr);
    w->obj = &obj;
    const _EFFECT_TGTZ_ARG& t = w->tgtz_arg[0];
    f32 last[4];
    std::memcpy(last, obj.draw_shift, sizeof last);
    for (size_t k = 0; k < c.frames.size(); ++k) {
      obj.f = f32(c.frames[k]);
      step();
      SCOPED_TRACE(c.frames[k]);
      if (k == 0) {
        ASSERT_EQ(t.null_id, 1);
        // p1 is the object's place plus the node's turned offset at frame_1.
        EXPECT_NEAR(std::hypot(t.st_pos[0] - at[0], t.st_pos[2] - at[2]), f1x, kEps);
        EXPECT_NEAR(t.move_obj_ori[0], at[0], kEps);
        // The target: between one and two travels ahead along the heading.
        f32 ahead[4];
        front_dir_pos(ahead, obj.rot[1], 0, 1.0f);
        const f32 run = (t.tgt_pos[0] - at[0]) * ahead[0] + (t.tgt_pos[2] - at[2]) * ahead[2];
        EXPECT_NEAR(std::hypot(t.tgt_pos[0] - at[0], t.tgt_pos[2] - at[2]), std::fabs(run), kEps);
        EXPECT_GE(run, d - kEps);
        EXPECT_LE(run, 2 * d + kEps);
        const f32 want = d == 0 ? 1.0f : (std::hypot(t.st_pos[0] - t.tgt_pos[0], t.st_pos[2] - t.tgt_pos[2]) + 3 - d) / d;
        EXPECT_NEAR(t.pos_scl, want, kEps);
        EXPECT_EQ(has(lines(), kNoTravel), d == 0);
        EXPECT_EQ(lines().size() == 1 && lines()[0].find("backwards") != std::string::npos, c.reversed);
        if (!c.reversed && d != 0) {
          EXPECT_EQ(lines(), std::vector<std::string>{});
        }
      }
      if (!c.pushed[k]) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(obj.draw_shift[i], last[i]);
      } else {
        f32 want[4];
        front_dir_pos(want, obj.rot[1], 0, (nx(c.frames[k]) - f1x) * t.pos_scl);
        EXPECT_NEAR(obj.draw_shift[0], want[0], kEps);
        EXPECT_NEAR(obj.draw_shift[2], want[2], kEps);
        EXPECT_EQ(obj.draw_shift[3], 1.0f);
      }
      EXPECT_EQ(obj.draw_shift[1], 7.0f);
      EXPECT_EQ(obj.pos[0], at[0]);
      EXPECT_EQ(obj.pos[2], at[2]);
      std::memcpy(last, obj.draw_shift, sizeof last);
      // As the object's drawing leaves its model: the push must not measure itself.
      for (int i = 0; i < 3; ++i) obj.mdl->pos[i] = obj.pos[i] + obj.draw_shift[i];
    }
    // The end (of its own past frame_2, or stopped) undoes nothing.
    if (!back) {
      effect_stop(w);
      step();
    }
    EXPECT_EQ(back, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(obj.draw_shift[i], last[i]);
  }
}

// At the impact frame the push is the way from p1 to the target plus the
// shift, less the node's own travel: for a world object, for a battle
// object aiming at its combatant's attack position, and for an element
// of an effect attached to nothing (aiming at the origin).
TEST_F(Tgtz, AtTheImpactTheTargetIsReached) {
  btl_fixture::reset();
  _BATTLE_OBJECT* b = btl_fixture::enemy(0, 0, 0);
  b->obj_stat |= 0x1;
  b->mdl = load(mover());
  b->mot = b->mdl->motion;
  b->rot[1] = 0x2000;
  b->bw->attack_pos[0] = b->pos[0] - 40, b->bw->attack_pos[2] = b->pos[2] + 30;
  const f32 at[3] = {-20, 0, 10};
  stand(at, 0xC000);
  const f32 shift = 2.5f;
  const f32 d = nx(10);  // D: the node's travel from frame 0 to the impact at 10
  // The battle object: p1 is its place (the node at frame 0).
  {
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({tgtz(-1, -1, 0, 20, 10, 10, shift)}, &back);
    w->btl_obj = b;
    const f32 p1[3] = {b->pos[0], b->pos[1], b->pos[2]};
    frames_of(&b->f, {0, 10});
    const _EFFECT_TGTZ_ARG& t = w->tgtz_arg[0];
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.tgt_pos[c], b->bw->attack_pos[c]);
    const f32 to_target = std::hypot(p1[0] - b->bw->attack_pos[0], p1[2] - b->bw->attack_pos[2]);  // 50
    EXPECT_NEAR(xz_len(b->draw_shift), to_target + shift - d, kEps);
    f32 dir[4];
    front_dir_pos(dir, b->rot[1], 0, to_target + shift - d);
    EXPECT_NEAR(b->draw_shift[0], dir[0], kEps);
    EXPECT_NEAR(b->draw_shift[2], dir[2], kEps);
    EXPECT_EQ(b->pos[0], p1[0]);
    effect_stop(w);
    step();
  }
  // The world object: the target one to two travels ahead.
  {
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({tgtz(-1, -1, 0, 20, 10, 10, shift)}, &back);
    w->obj = &obj;
    frames_of(&obj.f, {0, 10});
    const _EFFECT_TGTZ_ARG& t = w->tgtz_arg[0];
    const f32 to_target = std::hypot(at[0] - t.tgt_pos[0], at[2] - t.tgt_pos[2]);
    EXPECT_GE(to_target, d - kEps);
    EXPECT_LE(to_target, 2 * d + kEps);
    EXPECT_NEAR(xz_len(obj.draw_shift), to_target + shift - d, kEps);
    effect_stop(w);
    step();
  }
  // An element on an effect at (30, -50, 40) attached to nothing: the effect's
  // place is added to the node, p1 = (30, -50, 40), the target the origin
  // (50 away); frame 10 gives tgtz 50 + 2.5 - D, frame 4 its share of that.
  {
    s32 back = 0;
    const f32 pos[4] = {30, -50, 40, 1};
    _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/mover"), tgtz(0, 0, 0, 20, 10, 10, shift)}, &back,
                                pos);
    std::vector<f32> pushed;
    for (s32 k = 0; k <= 10; ++k) {
      step();  // the control step at frame k, the draw step moves to k + 1
      pushed.push_back(w->model_arg[0].tgtz);
    }
    const _EFFECT_TGTZ_ARG& t = w->tgtz_arg[0];
    for (f32 c : t.tgt_pos) EXPECT_EQ(c, 0.0f);
    EXPECT_NEAR(t.st_pos[0], 30, kEps);
    EXPECT_NEAR(t.st_pos[2], 40, kEps);
    EXPECT_NEAR(pushed[10], 50 + shift - d, kEps);
    EXPECT_NEAR(pushed[4], nx(4) * (50 + shift - d) / d, kEps);
    EXPECT_EQ(lines(), std::vector<std::string>{});
    effect_stop(w);
    step();
  }
}

// The element's push goes through set_TRS: along the attached object's
// heading, in x and z only.
TEST_F(Tgtz, AnElementIsCarriedAlongTheHeading) {
  const f32 at[3] = {0, 0, 0};
  stand(at, 0x4000);
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/mover"), tgtz(0, 0, 0, 20, 10, 10, 0)}, &back);
  w->obj = &obj;
  frames_of(&obj.f, {0, 6});
  const _EFFECT_ARG& a = w->model_arg[0];
  // p1 = the effect's place (0, -50, 0), the target 10..20 ahead of the object.
  const _EFFECT_TGTZ_ARG& t = w->tgtz_arg[0];
  const f32 d = nx(10);
  EXPECT_NEAR(a.tgtz, nx(6) * (std::hypot(t.tgt_pos[0], t.tgt_pos[2]) - d) / d, kEps);
  Mtx44 m;
  PushMatrix();
  UnitCurMatrix();
  set_TRS(w, &a);
  GetCurMatrix(m);
  PopMatrix();
  f32 dir[4];
  front_dir_pos(dir, obj.rot[1], 0, a.tgtz);
  EXPECT_NEAR(m[0][3], w->pos[0] + dir[0], kEps);
  EXPECT_NEAR(m[1][3], w->pos[1], kEps);
  EXPECT_NEAR(m[2][3], w->pos[2] + dir[2], kEps);
  effect_stop(w);
  step();
}

// Too small a travel to square counts as none; a copy of the node
// matrices that finds no room leaves the record inactive; an inactive
// record still holds the effect to its frame_2; the measurement leaves
// the model's own matrices as they were.
TEST_F(Tgtz, FaultsAndHolds) {
  // A world object scaled to 1e-26: the node's travel squares to 0.
  const f32 at[3] = {0, 0, 0};
  stand(at, 0, 1e-26f);
  {
    clear_lines();
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({tgtz(-1, -1, 0, 20, 10, 10, 3)}, &back);
    w->obj = &obj;
    frames_of(&obj.f, {0, 10});
    EXPECT_EQ(w->tgtz_arg[0].pos_scl, 1.0f);
    EXPECT_TRUE(has(lines(), kNoTravel));
    EXPECT_TRUE(std::isfinite(obj.draw_shift[0]) && std::isfinite(obj.draw_shift[2]));
    effect_stop(w);
    step();
  }
  // The model's matrices survive the measurement.
  stand(at, 0);
  {
    CalcMotion(obj.mdl, obj.mot, 15);
    std::vector<f32> before(&obj.mdl->root_obj[1].lw_mtx[0][0], &obj.mdl->root_obj[1].lw_mtx[0][0] + 16);
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({tgtz(-1, -1, 0, 20, 10, 10, 3)}, &back);
    w->obj = &obj;
    frames_of(&obj.f, {0, 5});
    EXPECT_EQ(std::vector<f32>(&obj.mdl->root_obj[1].lw_mtx[0][0], &obj.mdl->root_obj[1].lw_mtx[0][0] + 16),
              before);
    effect_stop(w);
    step();
  }
  // No room for the copy: inactive, a line, nothing pushed.
  {
    clear_lines();
    obj.draw_shift[0] = obj.draw_shift[2] = 0;
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({tgtz(-1, -1, 0, 20, 10, 10, 3)}, &back);
    w->obj = &obj;
    std::vector<void*> held;
    for (u32 size : {65536u, 1024u, 16u})
      while (void* p = _vq_malloc(size)) held.push_back(p);
    frames_of(&obj.f, {0, 5});
    for (void* p : held) _vq_free(p);
    EXPECT_EQ(w->tgtz_arg[0].null_id, -1);
    EXPECT_EQ(lines(), std::vector<std::string>{"btl_tgtz: no room to measure the node"});
    EXPECT_EQ(obj.draw_shift[0], 0.0f);
    effect_stop(w);
    step();
  }
  // An inactive record alone (frames 0..6) holds the effect: the draw of
  // frame 6 finds nothing pending, the next control step ends it.
  {
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({tgtz(-1, -1, 0, 6, 3, 3, 0)}, &back);
    ASSERT_NE(w, nullptr);
    s32 steps = 0;
    while (!back && steps < 20) step(), ++steps;
    EXPECT_EQ(steps, 8);
  }
}

// The browser's box (the disc's e002: a plate, and a green box on its node
// "Frame_tip", which travels 20 to the right over 20 frames) on an effect at
// (-30, -50, 0) attached to an object there facing +x, with the hit display
// on: at the impact (frame 10) the box stands 15 units past the red wire box
// at the target, which lies one to two travels ahead of the object; the
// plate, left at the root, 10 units behind the box.
TEST_F(Tgtz, PictureOfTheMarkerAndThePushedBox) {
  model_file("effects/e002/e002", disc_tgtz_model());
  const f32 at[4] = {-30, -50, 0, 1};
  stand(at, 0xC001);
  flag_bit_set(DSW_HIT_DISP);
  s32 back = 0;
  _EFFECT_PLAY_WORK* w =
      play({element(EFK_MODEL, 0, 0, 20, "effects/e002/e002"), tgtz(0, 0, 0, 20, 10, 10, 15, "tip")}, &back, at);
  ASSERT_NE(w, nullptr);
  w->obj = &obj;
  for (s32 f = 0; f <= 10; ++f) {
    obj.f = f32(f);
    step();
  }
  flag_bit_clr(DSW_HIT_DISP);
  const _EFFECT_TGTZ_ARG& t = w->tgtz_arg[0];
  ASSERT_EQ(t.null_id, 1);
  // The box's centre: the effect's place, the push and the node's own travel.
  EXPECT_NEAR(at[0] + w->model_arg[0].tgtz + 10, t.tgt_pos[0] + 15, 1e-2f);
  expect_picture(shoot(), "effect_tgtz_marker", 0xabb2182bec42d624ull);
  effect_stop(w);
  step();
}
}  // namespace
