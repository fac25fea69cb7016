// The effect player on driven frames: starts refused, elements starting
// and ending by their frames, the end of an effect, stops, fades, breaks,
// modes and hidden objects, tracks, links, sounds and the lines of bad
// element ids.
#include <cmath>
#include <functional>
#include "tests/effect/effect_play_fixture.h"
#include "engine/vq_mot.h"
#include "engine/vq_sdw.h"
#include "game/debug_menu.h"
#include "game/obj.h"
#include "game/u_pad.h"

using namespace playtest;

namespace {
// The frames a case ran before its end word was set (limit: still alive).
struct Driven {
  std::vector<s32> drawn;  // frames (of the player) at which model 0 was drawn
  s32 ended = -1;          // steps until the end word was set, -1 never
};

class Play : public PlayTest {
 protected:
  // Runs up to `limit` steps; before each, `each(step, w)` may act on the work.
  Driven drive(_EFFECT_PLAY_WORK* w, s32* back, s32 limit,
               const std::function<void(s32, _EFFECT_PLAY_WORK*)>& each = {}) {
    Driven d;
    for (s32 i = 0; i < limit && !*back; ++i) {
      if (each) each(i, w);
      const s32 f = w->frame;
      step();
      if (*back) {
        d.ended = i + 1;
        break;
      }
      if (w->model[0] && w->model[0]->draw_frame == FrameCount2) d.drawn.push_back(f);
    }
    return d;
  }
};

// Nothing to play: no task is made.
TEST_F(Play, RefusedStartsMakeNoTask) {
  _RESOURCE_WORK* p = pack({{element(EFK_MODEL, 0, 0, 0, "fx/none")}, {}, {}});
  const f32 at[4] = {};
  // Entry 1 is empty (size 0) in the pack: absent.
  std::vector<PackEntry> e = {{"a", eff_build({})}, {"b", {}}};
  const std::vector<u8> img = pack_build(e);
  void* data = _vq_malloc(u32(img.size()));
  std::memcpy(data, img.data(), img.size());
  vq_set_file_size(data, u32(img.size()));
  _RESOURCE_WORK* holes = pac_file_entry("mem/holes", data, RES_OWN_FILE, 0);
  _RESOURCE_WORK unloaded{};
  EXPECT_EQ(effect_play_pac(holes, at, nullptr, 0, nullptr, 1), nullptr);
  EXPECT_EQ(effect_play_pac(holes, at, nullptr, 0, nullptr, 7), nullptr);
  EXPECT_EQ(effect_play_pac(p, at, nullptr, 0, "no_such", 0), nullptr);
  EXPECT_EQ(effect_play_pac(&unloaded, at, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(effect_play_pac(nullptr, at, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(effect_play_res(nullptr, at, nullptr, 0), nullptr);
  EXPECT_EQ(players(TsCtrlEff_Dest) + players(TsCtrlBtlEff_Dest), 0);
  // A refused play drops the group choice too.
  effect_play_tp(TsCtrlBtlEff_Dest);
  EXPECT_EQ(effect_play_pac(holes, at, nullptr, 0, nullptr, 1), nullptr);
  ASSERT_NE(effect_play_pac(p, at, nullptr, 0, "f0", 0), nullptr);
  EXPECT_EQ(players(TsCtrlEff_Dest), 1);
  // The by-index line for every request, played or not.
  const auto t = trace();
  EXPECT_NE(std::find(t.begin(), t.end(), "effect play 7 at 0.0 0.0 0.0"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "effect play no_such at 0.0 0.0 0.0"), t.end());
}

// The group of the next play only; else the field group, or the battle
// group (and the battle mark) while effects are the battle's.
TEST_F(Play, TheGroupOfTheNextPlayOnly) {
  _RESOURCE_WORK* p = pack({{}});
  const f32 at[4] = {};
  effect_play_tp(TsCtrlBtlEff_Dest);
  _EFFECT_PLAY_WORK* a = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
  _EFFECT_PLAY_WORK* b = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(players(TsCtrlBtlEff_Dest), 1);
  EXPECT_EQ(players(TsCtrlEff_Dest), 1);
  EXPECT_EQ(a->flag, EFF_VISIBLE);
  GameFlag |= GAME_FLAG_BATTLE_EFFECT;
  _EFFECT_PLAY_WORK* c = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->flag, EFF_VISIBLE | EFF_BATTLE);
  EXPECT_EQ(players(TsCtrlBtlEff_Dest), 2);
  EXPECT_EQ(c->effect->res->id, 0);
  effect_all_free();
  EXPECT_EQ(players(TsCtrlEff_Dest) + players(TsCtrlBtlEff_Dest), 0);
}

// Start values: the work is cleared and every element, a model element
// without its model too, starts at its values.
TEST_F(Play, StartValues) {
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 5, "fx/missing"), element(EFK_BREF, 1, 0, 5, "one_shot")},
                              &back);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->model[0], nullptr);
  for (const _EFFECT_ARG* a : {&w->model_arg[0], &w->model_arg[31]}) {
    EXPECT_EQ(a->pos[3], 0.0f);
    EXPECT_EQ(a->scl[0], 1.0f);
    EXPECT_EQ(a->col[3], 1.0f);
    EXPECT_EQ(a->_lpos[3], 1.0f);
    EXPECT_EQ(a->lobj, nullptr);
    EXPECT_EQ(a->flag, 0u);
  }
  EXPECT_EQ(w->bref_arg[0].pos[3], 1.0f);
  EXPECT_EQ(w->ptc_arg[15].pos[3], 1.0f);
  EXPECT_EQ(w->bref_id[31], -1);
  EXPECT_EQ(w->se3d_id[0], -1);
  EXPECT_EQ(w->se_id[15], -1);
  EXPECT_EQ(w->tgtz_arg[0].null_id, -1);
  EXPECT_EQ(w->tgtz_arg[31].move_arg, nullptr);
  EXPECT_EQ(w->col[3], 1.0f);
  EXPECT_EQ(w->bref_scl[2], 1.0f);
  EXPECT_EQ(w->obj, nullptr);
  EXPECT_EQ(w->shadow_pos[3], 0.0f);
  EXPECT_EQ(w->frame, 0);
}

// The frames of elements and of the effect, case by case.
TEST_F(Play, DrivenFrames) {
  model_file("fx/box", box_model());
  model_file("fx/moving", box_model(5));
  static s32 hooks;
  struct Case {
    const char* what;
    std::vector<EffRec> recs;
    std::function<void(s32, _EFFECT_PLAY_WORK*)> each;
    std::vector<s32> drawn;
    s32 ended;
  };
  _OBJECT holder{};
  const std::vector<Case> cases = {
      {"a model of frames 0..0: drawn at 0, stop at the draw of 1, ended at the next control",
       {element(EFK_MODEL, 0, 0, 0, "fx/box")}, {}, {0}, 3},
      {"a model of frames 2..4 and a silent hold to 6", {element(EFK_MODEL, 0, 2, 4, "fx/box"), eff_silent_hold(6)},
       {}, {2, 3, 4}, 8},
      {"active cleared: ends at the next draw", {element(EFK_MODEL, 0, 0, 20, "fx/box")},
       [](s32 i, _EFFECT_PLAY_WORK* w) { if (i == 3) w->flag &= ~EFF_VISIBLE; }, {0, 1, 2}, 5},
      {"active cleared on a loop: restarts at 0", {element(EFK_MODEL, 0, 0, 20, "fx/box")},
       [](s32 i, _EFFECT_PLAY_WORK* w) {
         if (i == 0) w->flag |= EFF_LOOP;
         if (i == 3) w->flag &= ~EFF_VISIBLE;
         if (i == 5) w->flag |= EFF_VISIBLE;
         if (i == 7) effect_stop(w);
       }, {0, 1, 2, 0, 1}, 8},
      {"held frame: drawn at 0 until stopped", {element(EFK_MODEL, 0, 0, 3, "fx/box")},
       [](s32 i, _EFFECT_PLAY_WORK* w) {
         if (i == 0) w->flag |= EFF_FRAME_HOLD;
         if (i == 4) effect_stop(w);
       }, {0, 0, 0, 0}, 5},
      {"break: the started element finishes, the later one is never drawn",
       {element(EFK_MODEL, 0, 0, 3, "fx/box"), element(EFK_MODEL, 1, 6, 9, "fx/box")},
       [](s32 i, _EFFECT_PLAY_WORK* w) { if (i == 1) effect_break(w); }, {0, 1, 2, 3}, 5},
      {"a battle effect while the field runs: nothing drawn, the frame held, the hooks run, a fade ends it",
       {element(EFK_MODEL, 0, 0, 3, "fx/box")},
       [](s32 i, _EFFECT_PLAY_WORK* w) {
         if (i == 0) w->flag |= EFF_BATTLE, w->ctrl = [](_EFFECT_PLAY_WORK*) { ++hooks; };
         if (i == 10) {
           EXPECT_EQ(w->frame, 0);
           EXPECT_EQ(hooks, 10);
           s32* back = w->eff_back;
           effect_fade_stop(w, 2);
           EXPECT_EQ(*back, 1);
           *back = 0, w->eff_back = back;  // watched again for the end
         }
       }, {}, 14},
      {"on a hidden object: the same", {element(EFK_MODEL, 0, 0, 3, "fx/box")},
       [&holder](s32 i, _EFFECT_PLAY_WORK* w) {
         if (i == 0) w->obj = &holder;
         if (i == 6) effect_stop(w);
       }, {}, 7},
      // A motion ending at -1 or NaN has no length to wrap the frame to: frame 0.
      {"a motion ending at -1", {element(EFK_MODEL, 0, 0, 2, "fx/moving")},
       [](s32 i, _EFFECT_PLAY_WORK* w) { if (i == 0) w->model[0]->motion->end_frame = -1.0f; }, {0, 1, 2}, 4},
      {"a motion of NaN frames", {element(EFK_MODEL, 0, 0, 2, "fx/moving")},
       [](s32 i, _EFFECT_PLAY_WORK* w) { if (i == 0) w->model[0]->motion->end_frame = std::nanf(""); }, {0, 1, 2},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hooks = 0;
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play(c.recs, &back);
    ASSERT_NE(w, nullptr);
    const Driven d = drive(w, &back, 40, c.each);
    EXPECT_EQ(d.drawn, c.drawn);
    EXPECT_EQ(d.ended, c.ended);
    if (!back) effect_all_free();
  }
}

// A particle effect of equal frames is pending until the manager reports it
// finished; with loop an effect holding one never ends.
TEST_F(Play, ParticleEffectsPendUntilFinished) {
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_BREF, 0, 0, 0, "one_shot")}, &back);
  ASSERT_NE(w, nullptr);
  step();
  ASSERT_GE(w->bref_id[0], 0);
  const Driven d = drive(w, &back, 60);
  EXPECT_GT(d.ended, 3) << "the burst lives 5 updates";
  EXPECT_LT(d.ended, 20);

  back = 0;
  w = play({element(EFK_BREF, 0, 0, 0, "one_shot")}, &back);
  w->flag |= EFF_LOOP;
  EXPECT_EQ(drive(w, &back, 120).ended, -1);
  effect_stop(w);
  step();
  EXPECT_EQ(back, 1);

  // A set the manager does not hold: the location line; held by its frames only.
  clear_lines();
  back = 0;
  w = play({element(EFK_BREF, 0, 0, 0, "no_such_set")}, &back);
  EXPECT_EQ(drive(w, &back, 10).ended, 3);
  EXPECT_EQ(lines(), (std::vector<std::string>{"effect 2331"}));
}

// Tracks: t = 1 for equal frames; the values interpolate (the link
// position's w stays 1); 63 active records are applied, 64 none, with the
// line.
TEST_F(Play, Tracks) {
  model_file("fx/box", box_model());
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 20, "fx/box"),
                               track(EFK_POS, 0, 2, 2, {0, 0, 0, 0}, {9, 8, 7, 6}),
                               track(EFK_COLOR, 0, 0, 10, {1, 1, 1, 1}, {0, 1, 0.5f, 0}),
                               track(EFK_LPOS, 0, 0, 4, {1, 2, 3, 0}, {5, 6, 7, 0})},
                              &back);
  for (int i = 0; i < 3; ++i) step();  // control steps at frames 0, 1, 2
  EXPECT_EQ(w->model_arg[0].pos[0], 9.0f);
  EXPECT_EQ(w->model_arg[0].pos[3], 6.0f);
  EXPECT_FLOAT_EQ(w->model_arg[0].col[0], 0.8f);
  EXPECT_FLOAT_EQ(w->model_arg[0].col[2], 0.9f);
  EXPECT_EQ(w->model_arg[0]._lpos[0], 3.0f);  // half way
  EXPECT_EQ(w->model_arg[0]._lpos[3], 1.0f) << "a position relative to the link";

  for (s32 n : {63, 64}) {
    SCOPED_TRACE(n);
    clear_lines();
    std::vector<EffRec> recs = {element(EFK_MODEL, 0, 0, 20, "fx/box")};
    // Kinds in turn, 32 at most of each.
    const u8 kinds[] = {EFK_POS, EFK_SCL, EFK_ROT};
    for (s32 k = 0; k < n; ++k) recs.push_back(track(kinds[k / 32], 0, 0, 5, {2, 2, 2, 2}, {2, 2, 2, 2}));
    back = 0;
    w = play(recs, &back);
    step();
    EXPECT_EQ(w->model_arg[0].pos[0], n == 63 ? 2.0f : 0.0f);
    EXPECT_EQ(lines().empty(), n == 63);
    if (n == 64) {
      EXPECT_EQ(lines(), (std::vector<std::string>{"effect_play_draw() cng_max >= CNG_MAX"}));
    }
  }
}

// An element id no element has: the location line, the message and the
// file's name; the record is ignored. A particle effect's id wins over a
// model's.
TEST_F(Play, ElementIdsAndTheirLines) {
  model_file("fx/box", box_model());
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 3, 0, 9, "fx/box"), element(EFK_BREF, 3, 0, 9, "endless"),
                               element(EFK_PTC, 4, 0, 9), track(EFK_POS, 9, 0, 9, {1, 1, 1, 1}, {1, 1, 1, 1})},
                              &back);
  s16 frames[2] = {};
  EXPECT_EQ(find_common_arg_tag(w->effect, w, 3, frames), &w->bref_arg[0]);
  EXPECT_EQ(find_common_arg_tag(w->effect, w, 4, nullptr), &w->ptc_arg[0]);
  EXPECT_EQ(frames[1], 9);
  clear_lines();
  step();
  EXPECT_EQ(lines(), (std::vector<std::string>{"effect 231", "指定のIDが間違っています", "f0"}));
}

// Stops, fades and sounds: the stop ends at the next control step, the
// fade tells the waiter at once; no frames or no alpha stop it at once;
// the sound stop marks every handle for good.
TEST_F(Play, StopsAndFades) {
  model_file("fx/box", box_model());
  const std::vector<EffRec> one = {element(EFK_MODEL, 0, 0, 30, "fx/box")};
  struct Case {
    const char* what;
    s32 frames;
    f32 alpha;
    s32 ended;
  };
  for (const Case& c : {Case{"4 frames", 4, 1.0f, 6}, Case{"0 frames", 0, 1.0f, 1}, Case{"-3 frames", -3, 1.0f, 1},
                        Case{"alpha 0", 5, 0.0f, 1}, Case{"alpha NaN", 5, std::nanf(""), 1}}) {
    SCOPED_TRACE(c.what);
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play(one, &back);
    step();
    w->col[3] = c.alpha;
    effect_fade_stop(w, c.frames);
    EXPECT_EQ(back, 1) << "set when the fade starts";
    EXPECT_EQ(w->eff_back, nullptr);
    s32 end = 0;
    w->eff_back = &end;
    EXPECT_EQ(drive(w, &end, 20).ended, c.ended);
  }
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play(one, &back);
  effect_stop(w);
  EXPECT_EQ(back, 0);
  step();
  EXPECT_EQ(back, 1);
  EffRec se;
  se.kind = EFK_SE;
  se.sound_id = 43;
  se.frame_1 = 3;
  EffRec se3d = se;
  se3d.kind = EFK_SE3D;
  se3d.sound = "se_x";
  back = 0;
  w = play({element(EFK_MODEL, 0, 0, 30, "fx/box"), se, se3d}, &back);
  effect_fade_stop_se(w);
  EXPECT_EQ(w->se_id[0], -2);
  EXPECT_EQ(w->se3d_id[0], -2);
  drive(w, &back, 6);
  const auto t = trace();
  EXPECT_EQ(std::count(t.begin(), t.end(), "se play 43"), 0) << "never started again";
  effect_break(nullptr);
  effect_stop(nullptr);
  effect_fade_stop(nullptr, 3);
  effect_fade_stop_se(nullptr);
}

// A model of equal frames with a motion lasts the motion: its end frame is
// written into the file once, a second play does not add it again.
TEST_F(Play, AMotionModelsEndFrameOncePerFile) {
  model_file("fx/moving", box_model(20));
  _RESOURCE_WORK* p = pack({{element(EFK_MODEL, 0, 4, 4, "fx/moving")}});
  const f32 at[4] = {0, -50, 0, 1};
  for (int k = 0; k < 2; ++k) {
    _EFFECT_PLAY_WORK* w = effect_play_pac(p, at, nullptr, 0, nullptr, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->model[0], nullptr);
    ASSERT_NE(w->model[0]->motion, nullptr);
    step();
    EXPECT_EQ(w->effect->model_tag[0]->frame_2, 24) << k;
  }
}

// Kind 22 plays its sound at frame_1; one with its own stop frame that the
// effect's end cuts short is stopped then, a one-shot rings out.
TEST_F(Play, SoundsStartAtTheirFirstFrame) {
  EffRec se;
  se.kind = EFK_SE;
  se.sound_id = 42;
  se.frame_1 = 2;
  se.frame_2 = 2;
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({se}, &back);
  const Driven d = drive(w, &back, 10);
  EXPECT_EQ(d.ended, 5);
  const auto t = trace();
  EXPECT_EQ(std::count(t.begin(), t.end(), "se play 42"), 1);
}

// Links on an attached object's model: the node found (0x2) or not (0x400,
// the object's position); each letter's flags and followed values; the
// snapshots at the start frame.
TEST_F(Play, Links) {
  model_file("fx/box", box_model());
  _PS2_MODEL* holder_mdl = load(box_model(-2, {"Frame_root", "Frame_hand"}));
  _OBJECT o{};
  o.stat = OBJ_STAT_VISIBLE;
  o.mdl = holder_mdl;
  o.pos[0] = 5, o.pos[1] = 6, o.pos[2] = 7;
  o.rot[1] = 0x4000;
  o.scale[0] = o.scale[1] = o.scale[2] = 2;
  struct Case {
    const char* node;
    const char* command;
    u32 flag;       // after the first step
    bool lrot, lscl;
    bool at_node;   // lobj is the node (else the object's position)
  };
  const Case cases[] = {
      {"hand", "p", EFA_NODE, false, false, true},
      {"hand", "P", EFA_FIXED | EFA_SNAP_POS, false, false, true},
      {"hand", "r", EFA_NODE, true, false, false},
      {"hand", "R", EFA_NODE | EFA_SNAP_ROT, true, false, false},
      {"hand", "s", EFA_NODE, false, true, false},
      {"hand", "S", EFA_NODE | EFA_SNAP_SCL, false, true, false},
      {"hand", "B", EFA_NODE | EFA_SNAP_ROT, false, false, false},
      {"hand", "x", EFA_NODE, false, false, false},
      {"foot", "p", EFA_NO_NODE, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.command);
    EffRec link;
    link.kind = EFK_LINK;
    link.id = 0;
    link.name = c.node;
    link.command = c.command;
    s32 back = 0;
    _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 1, 10, "fx/box"), link}, &back);
    w->obj = &o;
    o.f = 0;
    step();
    const _EFFECT_ARG& a = w->model_arg[0];
    EXPECT_EQ(a.flag & ~u32(EFA_SNAP | EFA_STARTED), c.flag);
    EXPECT_EQ(a.lrot != nullptr, c.lrot);
    EXPECT_EQ(a.lscl != nullptr, c.lscl);
    if (c.at_node) {
      EXPECT_EQ(a.lobj, &holder_mdl->root_obj[1]);
    }
    if (std::string(c.node) == "foot") {
      EXPECT_EQ(a.lobj, o.pos);
    }
    // At the start frame the snapshots are taken and then followed as copies.
    o.f = 1;
    step();
    if (c.command[0] == 'R') {
      EXPECT_EQ(a.lrot, a._lrot);
      EXPECT_EQ(a._lrot[1], 0x4000);
    }
    if (c.command[0] == 'S') {
      EXPECT_EQ(a.lscl, a._lscl);
    }
    effect_stop(w);
    step();
  }
}
}  // namespace

namespace {
// The viewer: the name cut at ".bin", a file listed already played at the
// origin with the viewer's mark; a file that never becomes ready (a name
// too long for its path) shows "effect_play" and the name, and the task ends.
TEST_F(Play, TheViewerPlaysOrSaysWhy) {
  const std::vector<u8> file = eff_build({eff_silent_hold(30)});
  void* data = _vq_malloc(u32(file.size()));
  std::memcpy(data, file.data(), file.size());
  vq_set_file_size(data, u32(file.size()));
  resource_entry(&eff_res_root, "effects/bin/e042.bin", 0, "e042", sizeof(_EFFECT_FILE_WORK), 0, effect_file_init,
                 effect_file_done, s32(file.size()), data, 1);
  effect_all_free_viewer();
  effect_play_viewer("e042.bin");
  TsGrpExec(&TsCtrlGrp1);  // the request: every effect ended, 10 frames' wait
  EXPECT_EQ(effect_all_free_viewer_c, 0);
  for (int i = 0; i < 10; ++i) TsGrpExec(&TsCtrlGrp1);
  ASSERT_EQ(players(TsCtrlEff_Dest), 1);
  EXPECT_EQ(players(TsCtrlGrp1_Dest), 0) << "the viewer task ended";
  const auto* w = static_cast<_EFFECT_PLAY_WORK*>(
      reinterpret_cast<_TsSys*>(TsCtrlEff_Dest->child.next)->work);
  EXPECT_EQ(w->flag & EFF_VIEWER, EFF_VIEWER);
  EXPECT_EQ(w->pos[0], 0.0f);
  EXPECT_STREQ(w->effect->res->name, "e042");

  clear_lines();
  const std::string longest(63, 'e');
  effect_play_viewer((longest + "more").c_str());
  TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(players(TsCtrlGrp1_Dest), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"effect_play", longest}));
  const auto t = trace();
  EXPECT_NE(std::find(t.begin(), t.end(), "effect play viewer e042.bin"), t.end());
}
}  // namespace

namespace {
// A shadow record's element queues its model's shadow at the effect's
// position by the shadow mode: 1 at shadow_pos (type 0), 2 the same with
// type 0x20, 3 type 0x110, anything else type 0; its strength the record's
// alpha times the element's (not with 0x80000).
TEST_F(Play, ShadowModes) {
  model_file("fx/box", box_model());
  struct Case {
    f32 mode;
    s32 type;
    bool at_shadow_pos;
    u32 raw;    // element flag 0x80000
    s32 color;  // trunc(128 x alpha)
  };
  const Case cases[] = {{0, 0, false, 0, 32}, {1, 0, true, 0, 32},     {2, 0x20, true, 0, 32},
                        {3, 0x110, false, 0, 32}, {7, 0, false, 0, 32}, {0, 0, false, EFA_SHADOW_RAW, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " raw " << c.raw);
    EffRec shadow;
    shadow.kind = EFK_SHADOW;
    shadow.shadow = 0.5f;
    s32 back = 0;
    const f32 at[4] = {10, -50, 5, 1};
    _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 9, "fx/box"), shadow}, &back, at);
    ASSERT_NE(w, nullptr);
    w->shadow_pos[0] = 30, w->shadow_pos[1] = 0, w->shadow_pos[2] = 40, w->shadow_pos[3] = c.mode;
    w->model_arg[0].col[3] = 0.5f;
    w->model_arg[0].flag |= c.raw;
    DrawShadowReset();
    step();
    ASSERT_NE(ShadowBuf.next, nullptr);
    EXPECT_EQ(ShadowBuf.next->mdl, w->model[0]);
    EXPECT_EQ(ShadowBuf.next->type, c.type);
    EXPECT_EQ(ShadowBuf.next->color, c.color);
    EXPECT_EQ(ShadowBuf.next->pos[0], c.at_shadow_pos ? 30.0f : 10.0f);
    EXPECT_EQ(ShadowBuf.next->next, nullptr) << "one shadow";
    EXPECT_EQ(w->model[0]->pos[0], 0.0f) << "the element's position back after the call";
    DrawShadowReset();
    effect_stop(w);
    step();
  }
}
}  // namespace

namespace {
// Under the motion-step switch the frame moves only by hand: the pad's
// repeat bit 0x100 steps it on, 0x800 back (not below 0); a viewer's effect
// at its end steps back and plays on instead of ending.
TEST_F(Play, FramesSteppedByHand) {
  model_file("fx/box", box_model());
  s32 back = 0;
  _EFFECT_PLAY_WORK* w = play({element(EFK_MODEL, 0, 0, 2, "fx/box")}, &back);
  w->flag |= EFF_VIEWER;
  flag_bit_set(DSW_VIEWER_CHARA_CTRL);
  struct Press {
    u32 rpt;
    s32 frame;  // after the step
  };
  // At frame 2 nothing is pending: the stop is set, and the next control
  // step takes the frame back to 1 instead of ending.
  const Press presses[] = {{0, 0}, {0x800, 0}, {0x100, 1}, {0x100, 2}, {0, 2}, {0x100, 2}, {0, 2}, {0x800, 0}};
  for (const Press& p : presses) {
    SCOPED_TRACE(testing::Message() << std::hex << p.rpt << " to " << std::dec << p.frame);
    CnData[0].rpt = p.rpt;
    step();
    EXPECT_EQ(w->frame, p.frame);
    EXPECT_EQ(back, 0);
  }
  CnData[0].rpt = 0;
  flag_bit_clr(DSW_VIEWER_CHARA_CTRL);
  EXPECT_EQ(drive(w, &back, 10).ended, 4);
}
}  // namespace
