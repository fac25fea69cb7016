// Object motions: the behaviours of the motion operations as one table over
// a leader and its follower, with motion lists made by the writer.
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "engine/vq_mot.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_obj_fixture.h"
#include "tools/lib/mot_writer.h"

namespace {
// Motions by number and their end frames; the rest of the list is empty.
const std::vector<std::pair<int, f32>> kMotions = {{0, 10}, {101, 10}, {102, 20}, {103, 30}, {110, 5},
                                                   {157, 10}, {193, 10}, {194, 10}, {195, 10}, {301, 10}, {302, 10}};
const std::vector<std::pair<int, f32>> kEvents = {{101, 1}, {102, 1}};  // entry 0 empty

// The motion vector must not be empty, since front() is read to decide the last argument. 303 is
// one above the highest number in use, 302. The caller frees the result with _vq_free.
_PS2_MOTION_LIST* list_of(const std::vector<std::pair<int, f32>>& motions) {
  return mot_list_of(motions, 303, motions.front().first == 0);  // the event list lacks motion 0 on purpose
}

// What a case works on: two objects that share one motion list and one event list. m() looks a
// motion up in the party's own mol pointer, so it still works after a case sets the leader's mol
// to null.
struct ObjMotParty {
  _OBJECT* leader;
  _OBJECT* follower;
  _PS2_MOTION_LIST* mol;
  _PS2_MOTION_LIST* mol_m;
  _PS2_MOTION* m(int n) const { return GetMotion(mol, n); }
};

struct ObjMotCase {
  const char* what;
  std::function<void(ObjMotParty&)> run;  // sets up, acts and checks
};

void on(u32 flag) { flag_bit_set(flag); }
// Steps this one object n times; the other member of the party stays at its frame unless it is
// advanced too.
void advance(_OBJECT* o, int n) {
  for (int i = 0; i < n; ++i) obj_motion_update(o);
}

// Each case gets freshly made objects and lists, so it may change them freely. The expected
// numbers rest on the end frames in kMotions and on the default fade step of 0.25.
const ObjMotCase kObjMotCases[] = {
    {"a link to the current number does nothing; linkf2 fades into it",
     [](ObjMotParty& p) {
       obj_motion_set(p.leader, 101);
       obj_motion_link(p.leader, 101);
       // The comparison is with motnum, which is already 101, so no fade is set up. linkf2 skips
       // that comparison.
       EXPECT_EQ(p.leader->motlnk.p, nullptr);
       obj_motion_linkf2(p.leader, 101, 2.0f);
       EXPECT_EQ(p.leader->motlnk.p, p.m(101));
       EXPECT_EQ(p.leader->motlnk.f, 2.0f);
       // A fade starts one step in, at 0.25 and not at 0, which is why it needs three advances and
       // not four.
       EXPECT_EQ(p.leader->motlnk.t, 0.25f);
       EXPECT_EQ(p.follower->motlnk.p, nullptr);  // no party
     }},
    {"a second link restarts the outgoing motion at 0",
     [](ObjMotParty& p) {
       obj_motion_set(p.leader, 101);
       advance(p.leader, 3);
       obj_motion_link(p.leader, 102);
       // The first link leaves the outgoing motion at its frame; it is the link made while a fade
       // is pending that resets both f and f_prev.
       EXPECT_EQ(p.leader->f, 3.0f);
       obj_motion_link(p.leader, 103);
       EXPECT_EQ(p.leader->f, 0.0f);
       EXPECT_EQ(p.leader->f_prev, 0.0f);
       EXPECT_EQ(p.leader->motlnk.p, p.m(103));
       // motnum takes the new number as soon as the link is made, while mot stays the outgoing
       // motion until the fade ends.
       EXPECT_EQ(p.leader->motnum, 103);
     }},
    {"linkf during a fade keeps the outgoing frame",
     [](ObjMotParty& p) {
       obj_motion_set(p.leader, 101);
       advance(p.leader, 3);
       obj_motion_link(p.leader, 102);
       obj_motion_linkf(p.leader, 103, 4.0f);
       EXPECT_EQ(p.leader->f, 3.0f);
       EXPECT_EQ(p.leader->motlnk.p, p.m(103));
       EXPECT_EQ(p.leader->motlnk.f, 4.0f);
       EXPECT_EQ(p.follower->motlnk.p, p.m(103));  // the party follows with f
       EXPECT_EQ(p.follower->motlnk.f, 4.0f);
     }},
    {"fspd -1 starts the incoming motion at end_frame - 1",
     [](ObjMotParty& p) {
       p.leader->fspd = -1.0f;
       obj_motion_set(p.leader, 101);
       obj_motion_link(p.leader, 102);
       // Motion 102 ends at frame 20, so playing backwards starts at 20 - 1 = 19. The follower's
       // start frame does not depend on the leader's fspd.
       EXPECT_EQ(p.leader->motlnk.f, 19.0f);
       EXPECT_EQ(p.follower->motlnk.f, 0.0f);  // the followers get linkf(n, 0)
     }},
    {"a follower holds its walk on the hover ride",
     [](ObjMotParty& p) {
       obj_motion_set(p.leader, 101);
       // Flag 11 is the hover ride of the case's title. From here the follower keeps 101 through
       // both a link and a set, as long as the leader's new number is a walk.
       on(11);
       obj_motion_link(p.leader, 102);
       EXPECT_EQ(p.leader->motnum, 102);
       EXPECT_EQ(p.follower->motnum, 101);
       EXPECT_EQ(p.follower->motlnk.p, nullptr);
       obj_motion_set(p.leader, 103);
       EXPECT_EQ(p.follower->motnum, 101);
       obj_motion_set(p.leader, 110);  // not a walk: followed
       EXPECT_EQ(p.follower->motnum, 110);
     }},
    {"a follower with scp_stat 0x20 walks itself on the hover ride",
     [](ObjMotParty& p) {
       obj_motion_set(p.leader, 101);
       on(11);
       p.follower->scp_stat |= 0x20;
       obj_motion_link(p.leader, 102);
       EXPECT_EQ(p.follower->motnum, 102);
       EXPECT_EQ(p.follower->motlnk.p, p.m(102));
     }},
    {"flag 26 gives the leader 194 and the follower the caller's 102",
     [](ObjMotParty& p) {
       on(26);
       obj_motion_set(p.leader, 102);
       EXPECT_EQ(p.leader->motnum, 194);
       EXPECT_EQ(p.leader->mot, p.m(194));
       // The leader's number is replaced for the leader alone: the follower is handed the 102 that
       // was asked for, not 194.
       EXPECT_EQ(p.follower->motnum, 102);
       EXPECT_EQ(p.follower->mot, p.m(102));
     }},
    {"flag 324 replaces, and a number replaced by flag 26 stays",
     [](ObjMotParty& p) {
       on(324);
       EXPECT_EQ(motnum_fill(p.leader, 101), 157);
       EXPECT_EQ(motnum_fill(p.leader, 103), 302);
       EXPECT_EQ(motnum_fill(p.follower, 101), 101);
       on(26);
       // With both flags set, flag 26 decides first: 101 becomes 193 and not the 157 of flag 324,
       // and 193 is not replaced again. 110 has no replacement under either flag.
       EXPECT_EQ(motnum_fill(p.leader, 101), 193);
       EXPECT_EQ(motnum_fill(p.leader, 110), 110);
     }},
    {"the default fade switches on the third advance",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 101);
       obj_motion_link(p.leader, 102);
       advance(p.leader, 2);
       // The weight goes 0.25, 0.5, 0.75 over the link and two advances; the third brings it to 1,
       // where mot becomes the incoming motion and the link is cleared.
       EXPECT_EQ(p.leader->motlnk.t, 0.75f);
       EXPECT_EQ(p.leader->mot, p.m(101));
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->mot, p.m(102));
       EXPECT_EQ(p.leader->motlnk.p, nullptr);
     }},
    {"with BattleSpeedScale 2 a 0.25 fade ends on the second advance",
     [](ObjMotParty& p) {
       BattleSpeedScale = 2.0f;
       obj_motion_set2(p.leader, 101);
       obj_motion_linkf(p.leader, 102, 6.0f);
       // The scale doubles the step but not the starting weight: 0.25, then 0.75 after one
       // advance, then 1.25, which is past 1 and ends the fade.
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->mot, p.m(101));
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->mot, p.m(102));
       // On the switch the incoming motion stands at the frame given to linkf, with f_prev equal
       // to it. The advance that ends the fade does not also move the new motion on.
       EXPECT_EQ(p.leader->f, 6.0f);
       EXPECT_EQ(p.leader->f_prev, 6.0f);
       // The stored step stays unscaled; the scale is applied as the step is used.
       EXPECT_EQ(p.leader->motlnk.spd, 0.25f);
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->f, 8.0f);  // frames advance twice as fast
     }},
    {"linkf_spd starts at the old step and then adds its own",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 101);
       obj_motion_linkf_spd(p.leader, 102, 0.0f, 0.5f);
       // The starting weight is the step left from before, 0.25, and the new step 0.5 counts from
       // the first advance: 0.25 + 0.5 = 0.75.
       EXPECT_EQ(p.leader->motlnk.t, 0.25f);
       EXPECT_EQ(p.leader->motlnk.spd, 0.5f);
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->motlnk.t, 0.75f);
       obj_motion_linkf_spd(p.leader, 102, 0.0f, 0.1f);  // current number: nothing
       EXPECT_EQ(p.leader->motlnk.spd, 0.5f);
       obj_motion_linkf_spd2(p.leader, 102, 0.0f, 0.1f);
       // The same rule again: the weight restarts at the previous step, 0.5, while 0.1 is stored
       // for the advances to come. Unlike linkf_spd, linkf_spd2 accepts the number already
       // current.
       EXPECT_EQ(p.leader->motlnk.t, 0.5f);
       EXPECT_EQ(p.leader->motlnk.spd, 0.1f);
     }},
    {"set drops a pending fade and starts at 0",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 101);
       advance(p.leader, 4);
       obj_motion_link(p.leader, 102);
       obj_motion_set2(p.leader, 103);
       EXPECT_EQ(p.leader->motlnk.p, nullptr);
       EXPECT_EQ(p.leader->f, 0.0f);
       EXPECT_EQ(p.leader->mot, p.m(103));
       EXPECT_EQ(p.follower->mot, nullptr);  // set2: the leader only
     }},
    {"the end check is 0 during a fade at the end frame",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 110);
       advance(p.leader, 5);
       EXPECT_EQ(p.leader->f, 5.0f);
       EXPECT_EQ(obj_motion_end_check(p.leader), 1);
       obj_motion_link(p.leader, 101);
       // The outgoing motion still stands at frame 5 of 5, yet a pending fade alone makes the
       // check answer 0, so code that waits for the end does not take the old motion's end for the
       // new one's.
       EXPECT_EQ(obj_motion_end_check(p.leader), 0);
     }},
    {"fspd 0 never ends",
     [](ObjMotParty& p) {
       p.leader->fspd = 0.0f;
       obj_motion_set2(p.leader, 110);
       advance(p.leader, 100);
       EXPECT_EQ(p.leader->f, 0.0f);
       EXPECT_EQ(obj_motion_end_check(p.leader), 0);
     }},
    {"a frame that is not a number is not the end",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 110);
       // The end check reads f_prev, so the case writes there directly. Every ordered comparison
       // with a NaN is false, which must come out as not ended.
       p.leader->f_prev = std::nanf("");
       EXPECT_EQ(obj_motion_end_check(p.leader), 0);
       // Both 3.0e9 and 4.0e9 lie outside a 32-bit signed integer, where a conversion from float
       // would be undefined. The results must be those of comparing the floats: 3.0e9 is past 5
       // but short of 4.0e9.
       p.leader->f_prev = 3.0e9f;  // beyond every integer: past the end
       EXPECT_EQ(obj_motion_end_check(p.leader), 1);
       p.leader->mot->end_frame = 4.0e9f;
       EXPECT_EQ(obj_motion_end_check(p.leader), 0);
       p.leader->mot->end_frame = 5.0f;
     }},
    {"a wrap replays the motion effect and reports the end once passed",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 110);
       advance(p.leader, 5);
       EXPECT_EQ(obj_motion_end_check(p.leader), 1);  // reached exactly
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->f, 0.0f);
       // f wraps to 0, but f_prev keeps the value before the wrap, 6, which is past the end frame
       // 5. That is how the check can still report an end that was stepped over.
       EXPECT_EQ(p.leader->f_prev, 6.0f);
       EXPECT_EQ(obj_motion_end_check(p.leader), 1);  // passed in this advance
       advance(p.leader, 1);
       EXPECT_EQ(obj_motion_end_check(p.leader), 0);
     }},
    {"backwards, below 0 wraps to the end frame",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 110);
       p.leader->fspd = -1.0f;
       advance(p.leader, 1);
       EXPECT_EQ(p.leader->f, 5.0f);
       // As with the forward wrap, f_prev holds the unwrapped value: 0 - 1 = -1, while f goes to
       // the end frame.
       EXPECT_EQ(p.leader->f_prev, -1.0f);
     }},
    {"uv wraps into 0 ... 1 both ways",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 101);
       p.leader->stat |= OBJ_STAT_UV_SCROLL;
       p.leader->uv[0] = 0.9f;
       p.leader->uv[1] = 0.1f;
       p.leader->uv_spd[0] = 0.25f;
       p.leader->uv_spd[1] = -0.25f;
       advance(p.leader, 1);
       // 0.9 + 0.25 = 1.15 wraps to 0.15, and 0.1 - 0.25 = -0.15 wraps to 0.85.
       EXPECT_NEAR(p.leader->uv[0], 0.15f, 1e-6);
       EXPECT_NEAR(p.leader->uv[1], 0.85f, 1e-6);
     }},
    {"the event entry, or entry 0 of the event list, null when that is empty",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 101);
       EXPECT_EQ(p.leader->mot_m, GetMotion(p.mol_m, 101));
       EXPECT_NE(p.leader->mot_m, nullptr);
       obj_motion_link(p.leader, 110);
       // The event list has no 110, so entry 0 is taken, and that is empty here. The main motion
       // is looked up separately and is still found, as 103 shows below.
       EXPECT_EQ(p.leader->motlnk.p_m, nullptr);
       obj_motion_set2(p.leader, 103);
       EXPECT_EQ(p.leader->mot_m, nullptr);
       EXPECT_EQ(p.leader->mot, p.m(103));
     }},
    {"a number missing from the list plays motion 0",
     [](ObjMotParty& p) {
       obj_motion_set2(p.leader, 250);
       EXPECT_EQ(p.leader->mot, p.m(0));
       // motnum keeps the number asked for, so it can differ from the number of the motion that is
       // really playing.
       EXPECT_EQ(p.leader->motnum, 250);
     }},
    {"a follower in event mode and those behind it are left out",
     [](ObjMotParty& p) {
       p.follower->stat |= OBJ_STAT_EVENT;
       obj_motion_set(p.leader, 101);
       EXPECT_EQ(p.follower->mot, nullptr);
     }},
    {"without a motion list nothing changes and nothing advances",
     [](ObjMotParty& p) {
       p.leader->mol = nullptr;
       obj_motion_set(p.leader, 101);
       EXPECT_EQ(p.leader->mot, nullptr);
       // The missing list stops the leader's own change, not the handing on of the number to the
       // follower, which has a list of its own.
       EXPECT_EQ(p.follower->mot, p.m(101));  // the party still follows
       obj_motion_link(p.leader, 102);
       obj_motion_update(p.leader);
       EXPECT_EQ(p.leader->f_prev, 0.0f);
       EXPECT_EQ(obj_motion_end_check(p.leader), 0);
     }},
};

class ObjMot : public ObjTest {};

TEST_F(ObjMot, TheMotionOperations) {
  for (const ObjMotCase& c : kObjMotCases) {
    SCOPED_TRACE(c.what);
    // The flags and the speed scale are globals that cases change without putting them back, so
    // they are reset before each case.
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    BattleSpeedScale = 1.0f;
    ObjMotParty p{};
    p.mol = list_of(kMotions);
    p.mol_m = list_of(kEvents);
    p.leader = obj_create(1);
    p.follower = obj_create(2);
    p.leader->stat = OBJ_STAT_LEADER | OBJ_STAT_VISIBLE;
    p.follower->stat = OBJ_STAT_PARTY | OBJ_STAT_VISIBLE;
    Player1 = p.leader;
    for (_OBJECT* o : {p.leader, p.follower}) {
      o->mol = p.mol;
      o->mol_m = p.mol_m;
    }
    c.run(p);
    // The objects point into both lists, so they are released before the lists are freed.
    obj_all_release();
    _vq_free(p.mol);
    _vq_free(p.mol_m);
  }
}

TEST_F(ObjMot, EveryChangeAndEveryWrapPlaysTheMotionEffectOfVisibleObjects) {
  // The object points at this local pack, so it is released at the end of the test body, before
  // the pack goes out of scope; TearDown would be too late.
  _OBJECT_DATA_PACK pack{};
  pack.eff_res = &pac_res_root;  // any resource: the stand-in plays nothing
  _PS2_MOTION_LIST* mol = list_of(kMotions);
  _OBJECT* o = obj_create(1);
  o->mol = mol;
  o->data = &pack;
  o->stat = OBJ_STAT_VISIBLE;
  o->pos[0] = 1.0f;
  // Counts matching lines over the whole trace, which is not cleared in between, so the expected
  // values are running totals. The x of 1.0 shows that the effect is played at the object's
  // position.
  auto plays = [&](int n) {
    int k = 0;
    for (const auto& l : trace()) k += l == "effect play " + std::to_string(n) + " at 1.0 0.0 0.0";
    return k;
  };
  obj_motion_set(o, 110);
  EXPECT_EQ(plays(110), 1);
  // End frame 5: five advances reach it exactly without wrapping, and the sixth passes it.
  advance(o, 6);  // the sixth wraps
  EXPECT_EQ(plays(110), 2);
  obj_motion_link(o, 101);
  EXPECT_EQ(plays(101), 1);
  advance(o, 3);  // the fade ends: the incoming motion's effect again
  EXPECT_EQ(plays(101), 2);
  // Two ways to stay silent: first an object that is not visible, then a visible one during a
  // battle scene. Setting the motion plays no effect in either.
  o->stat = 0;
  obj_motion_set(o, 102);
  GameFlag = GAME_FLAG_BATTLE_SCENE;
  o->stat = OBJ_STAT_VISIBLE;
  obj_motion_set(o, 103);
  EXPECT_EQ(plays(102) + plays(103), 0);
  obj_all_release();
  _vq_free(mol);
}
// Waiting for a motion yields until the motion has stepped onto its whole
// end frame, and longer while a fade is pending; without a motion it
// returns at once.
TEST_F(ObjMot, WaitingForTheMotionsEnd) {
  // Static so that the task's lambda can use them without a capture: a lambda with captures does
  // not convert to a plain function pointer.
  static _OBJECT* o;
  static bool waited;
  _PS2_MOTION_LIST* mol = list_of(kMotions);
  o = obj_create(1);
  o->mol = mol;
  auto start_wait = [] {
    waited = false;
    _TsCreate(&TsCtrlGrp0, [](_TsSys* t) {
      obj_motion_wait(o);
      waited = true;
      TsDoneOne(t);
    }, 0x4000);
  };
  obj_motion_set(o, 110);  // end frame 5
  start_wait();
  int steps = 0;
  // The first frame() lets the task begin waiting before any advance. Each round then advances
  // once and gives the task a turn, so steps counts the advances needed. The bound of 20 keeps a
  // wait that does not end from hanging the test.
  for (frame(); !waited && steps < 20; frame()) obj_motion_update(o), ++steps;
  EXPECT_EQ(steps, 5);
  obj_motion_link(o, 102);  // the outgoing motion is at its end, the fade pending
  start_wait();
  // The object is not advanced here, so the fade stays pending however many frames pass.
  frames(3);
  EXPECT_FALSE(waited);
  // Removes both the motion and the pending fade, so that the waiting task finds nothing left to
  // wait for on its next turn.
  o->mot = nullptr;
  o->motlnk.p = nullptr;
  frame();
  EXPECT_TRUE(waited);
  obj_all_release();
  _vq_free(mol);
}

}  // namespace
