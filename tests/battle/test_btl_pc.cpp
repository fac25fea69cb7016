// The party member's battle task driven frame by frame over a motion list
// of its own (each motion a length of its own): idles by health, charge and
// throw stages, staggers (restarted, held, kept during a throw), the status
// poses in order, knock-out, lying and revival (by hand, during the fall,
// by the bonbon part through its force), the end poses by result, the draw
// and end hooks, missing motions.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "battle/btl_bonbon.h"
#include "battle/btl_obj.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "tests/game/test_loader_fixture.h"
#include "tests/game/test_mot_list_fixture.h"
#include "tests/game/test_param_fixture.h"
#include "tests/support/btl_fixture.h"

namespace mot = btl_pc_mot;

namespace {
// Motion lengths: each its own, so that a wait shows which motion it saw end.
const std::map<s32, f32> kLen = {
    {601, 20}, {612, 22}, {602, 6},  {604, 8},  {627, 30}, {605, 5},  {606, 4},  {607, 10}, {608, 7},
    {609, 4},  {610, 10}, {611, 4},  {630, 4},  {623, 10}, {631, 9},  {632, 4},  {633, 10}, {634, 4},
    {615, 7},  {616, 9},  {617, 11}, {618, 12}, {619, 13}, {622, 4},  {626, 3},  {624, 14}, {625, 15},
    {701, 30}, {702, 30}, {703, 30}, {704, 30}, {711, 30}, {712, 30}, {713, 30}, {714, 30}, {801, 6},
    {802, 6},  {803, 6},  {804, 6},  {811, 6},  {812, 6},  {813, 6},  {814, 6},
};
constexpr size_t kListSize = 1003;

class PcTask : public LoaderTest {
 protected:
  _BATTLE_OBJECT* obj = &battle_obj_tbl.pc[0];
  _BTL_CHARA_STATE* b = &bsys.pc_stat[0];
  _BONBON_WORK bon{};
  _TsSys* task = nullptr;
  std::vector<std::string> lines;  // motion and task lines since the last take
  _PC_PARAM_WORK pc{};
  PC_PARAM_SHEET_HEAD_TAG head{};

  void SetUp() override {
    LoaderTest::SetUp();
    btl_test_reset();
    GameFlag = 0;
    BattleSpeedScale = 1.0f;
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    member(motions());
  }
  void TearDown() override {
    if (task) TsDoneOne(task);
    std::memset(GameEnv.bit_flag, 0, sizeof GameEnv.bit_flag);
    btl_test_reset();
    LoaderTest::TearDown();
  }
  static std::vector<std::pair<int, f32>> motions(std::initializer_list<s32> without = {}) {
    std::vector<std::pair<int, f32>> v;
    for (auto [n, len] : kLen)
      if (std::find(without.begin(), without.end(), n) == without.end()) v.push_back({n, len});
    return v;
  }
  // Member of slot 0, 100 HP, standing in its idle, with a bonbon work.
  void member(const std::vector<std::pair<int, f32>>& list, bool fallback = true) {
    btl_obj_clear(obj, 0);
    obj->bw = b;
    *b = {};
    b->obj = obj;
    b->party_id = 0;
    b->hp = b->hp_max = 100;
    b->param = &pc;
    b->bonwork = &bon;
    bsys.result.flag = 0;
    pc.chara_tag = &head;
    head.id = 1;
    std::vector<std::pair<int, f32>> with = list;
    if (fallback) with.insert(with.begin(), {0, 1.0f});  // the list's fallback entry
    obj->mol = mot_list_of(with, kListSize, fallback);
    btl_obj_motion_set(obj, mot::IDLE);
  }
  void start() {
    task = _TsCreate(&TsCtrlGrp2, pc_task_ctrl, 0x4000);
    auto* w = static_cast<_PC_TASK_WORK*>(_vq_malloc(sizeof(_PC_TASK_WORK)));
    *w = {0, obj};
    task->work = w;
    task->draw_func = pc_task_draw;
    task->done_func = pc_task_done;
  }
  // One frame: the task, then the object's motion.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      TsGrpExec(&TsCtrlGrp2);
      btl_obj_motion_update(obj);
    }
  }
  // The task's lines ("pc 0 …") since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (const std::string& l : trace())
      if (l.rfind("pc 0 ", 0) == 0 || l.rfind("msg slot 21", 0) == 0 || l.rfind("force_eff_call ", 0) == 0)
        out.push_back(l);
    std::vector<std::string> fresh(out.begin() + std::min(out.size(), taken_), out.end());
    taken_ = out.size();
    return fresh;
  }
  // Frames until the object plays motion n (at most max); the count.
  int until(s32 n, int max = 80) {
    for (int i = 1; i <= max; ++i) {
      frame();
      if (obj->motnum == n) return i;
    }
    return -1;
  }
  size_t taken_ = 0;
};

std::vector<std::string> sets(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
}  // namespace

// The idle by health: 612 at a fifth of the maximum or less or when absent,
// else 601, changed as the health changes and not set again while current.
TEST_F(PcTask, IdleByHealth) {
  start();
  frame(3);
  EXPECT_EQ(obj->motnum, mot::IDLE);
  EXPECT_TRUE(take().empty()) << "the current idle is not set again";
  struct Case {
    s32 hp, stat, want;
  };
  for (const Case& c : {Case{20, 0, 612}, Case{21, 0, 601}, Case{100, btl_stat::ABSENT, 612}, Case{100, 0, 601}}) {
    b->hp = c.hp, b->stat = c.stat;
    frame();
    EXPECT_EQ(obj->motnum, c.want) << c.hp << " " << c.stat;
  }
}

// Charging: four stages by the charge (above 0, 0.25, 0.5, 0.75), + 10 per
// throw variant, each set once. Throwing: four strengths with sounds 120 to
// 123; no strength plays nothing new; the throw motion ends in the idle and
// the task waits for the throw to end, then clears the requests.
TEST_F(PcTask, ChargeAndThrowStages) {
  start();
  frame();
  struct Charge {
    s32 pow, variant, want;
  };
  bon.flag = BON_FLAG_CHARGE;
  for (const Charge& c : {Charge{1, 0, 701}, Charge{250, 0, 701}, Charge{251, 0, 702}, Charge{500, 1, 712},
                          Charge{501, 1, 713}, Charge{750, 0, 703}, Charge{751, 0, 704}, Charge{1000, 1, 714}}) {
    bsys.bonbon_pow = c.pow, bon.shot_mot = c.variant;
    take();
    frame(2);
    EXPECT_EQ(obj->motnum, c.want) << c.pow;
    EXPECT_LE(take().size(), 1u) << "set once";
  }
  struct Throw {
    f32 pow;
    s32 variant, want;
    const char* se;
  };
  for (const Throw& c : {Throw{0.76f, 0, 804, "123"}, Throw{0.75f, 0, 803, "122"}, Throw{0.5f, 1, 812, "121"},
                         Throw{0.25f, 0, 801, "120"}, Throw{0.01f, 1, 811, "120"}}) {
    SCOPED_TRACE(c.pow);
    bsys.bonbon_shot_pow = c.pow, bon.shot_mot = c.variant;
    bon.flag = BON_FLAG_THROW;
    take();
    frame();
    EXPECT_EQ(obj->motnum, c.want);
    EXPECT_EQ(take(), sets({(std::string("pc 0 motion set ") + std::to_string(c.want)).c_str(),
                            (std::string("pc 0 throw se ") + c.se).c_str()}));
    frame(3);
    EXPECT_EQ(obj->motnum, c.want);
    b->ctrl |= btl_ctrl::REACT;
    frame();
    EXPECT_EQ(obj->motnum, mot::IDLE) << "a reaction request ends the throw motion";
    EXPECT_TRUE(b->ctrl & btl_ctrl::REACT) << "and stays while the bonbon flies";
    bon.flag = 0;
    frame(2);
    EXPECT_EQ(b->ctrl & 3, 0);
  }
  bsys.bonbon_shot_pow = 0;
  bon.flag = BON_FLAG_THROW;
  take();
  frame(2);
  EXPECT_EQ(obj->motnum, mot::IDLE) << "no strength: nothing new";
  EXPECT_TRUE(take().empty());
  bon.flag = 0;
}

// A stagger: 602 (restarted from frame 0 by a new request, the requests
// cleared), then the health idle. A member whose throw is in flight shows
// none and keeps the request until the throw ends.
TEST_F(PcTask, StaggerRestartsAndWaitsForAThrow) {
  start();
  frame();
  b->ctrl |= btl_ctrl::STAGGER;
  frame();
  EXPECT_EQ(obj->motnum, mot::STAGGER);
  frame(3);
  EXPECT_GE(obj->f, 3.0f);
  b->ctrl |= btl_ctrl::STAGGER | btl_ctrl::REACT;
  frame();
  EXPECT_EQ(obj->motnum, mot::STAGGER);
  EXPECT_LE(obj->f, 1.0f) << "from frame 0 again";
  EXPECT_EQ(b->ctrl & 3, 0);
  EXPECT_EQ(until(mot::IDLE), 6);
  EXPECT_EQ(take(), sets({"pc 0 stagger", "pc 0 motion set 602", "pc 0 motion set 602", "pc 0 motion set 601"}));

  bsys.bonbon_shot_pow = 1.0f;
  bon.flag = BON_FLAG_THROW;
  frame(8);
  b->ctrl |= btl_ctrl::STAGGER;
  frame(10);
  EXPECT_NE(obj->motnum, mot::STAGGER);
  EXPECT_TRUE(b->ctrl & btl_ctrl::STAGGER) << "kept while the bonbon flies";
  bon.flag = 0;
  frame(3);
  EXPECT_EQ(b->ctrl & 3, 0);
  for (const std::string& l : take()) EXPECT_NE(l, "pc 0 motion set 602");
}

// A held stagger freezes the current motion (fspd 0) while 0x8000 stays,
// then plays on into the health idle.
TEST_F(PcTask, HeldStaggerFreezes) {
  b->hp = 10;
  start();
  frame(4);
  const f32 at = obj->f;
  b->ctrl |= btl_ctrl::STAGGER | btl_ctrl::HELD;
  frame(6);
  EXPECT_EQ(obj->fspd, 0.0f);
  EXPECT_EQ(obj->f, at);
  b->ctrl &= ~btl_ctrl::HELD;
  frame();
  EXPECT_EQ(obj->fspd, 1.0f);
  EXPECT_EQ(obj->motnum, mot::WEAK_IDLE);
  EXPECT_EQ(take(), sets({"pc 0 motion set 612", "pc 0 stagger held", "pc 0 motion set 612"}));
}

// The status poses, first match in order (paralysis, sleep, dancing,
// floating, wating, the kill gesture): start, loop while the state stays,
// end, the health idle linked; sleep's waking plays to its end, the others'
// end leaves once the state is gone; wating links nothing; stat 0x8 goes.
TEST_F(PcTask, StatusPosesInOrder) {
  struct Case {
    const char* what;
    s32 stat, gone;
    std::vector<std::string> lines;
    int end_frames;  // frames from the end motion's set to the idle's link
  };
  const Case cases[] = {
      {"paralysis before sleep", btl_stat::PARALYSIS | btl_stat::SLEEP, btl_stat::PARALYSIS | btl_stat::SLEEP,
       {"pc 0 motion set 630", "pc 0 motion set 623", "pc 0 motion set 631", "pc 0 motion link 601"}, 0},
      {"sleep wakes to the end", btl_stat::SLEEP, btl_stat::SLEEP,
       {"pc 0 motion set 606", "pc 0 motion set 607", "pc 0 motion set 608", "pc 0 motion link 601"}, 7},
      {"dancing", btl_stat::DANCING, btl_stat::DANCING,
       {"pc 0 motion set 609", "pc 0 motion set 610", "pc 0 motion set 611", "pc 0 motion link 601"}, 0},
      {"floating", btl_stat::FLOATING, btl_stat::FLOATING,
       {"pc 0 motion set 632", "pc 0 motion set 633", "pc 0 motion set 634", "pc 0 motion link 601"}, 0},
      {"wating", btl_stat::WATING | btl_stat::KILLER, btl_stat::WATING, {"pc 0 motion set 601"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (task) TsDoneOne(task);
    member(motions());
    b->stat = c.stat | btl_stat::KILLER;
    take();
    start();
    std::vector<std::string> got;
    std::vector<int> at;
    for (int i = 0; i < 30; ++i) {
      if (i == 14) {
        EXPECT_EQ(b->stat & btl_stat::KILLER, btl_stat::KILLER) << "still in the pose";
        b->stat &= ~c.gone;
      }
      frame();
      for (const std::string& l : take()) got.push_back(l), at.push_back(i);
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(b->stat & btl_stat::KILLER, 0) << "stat 0x8 cleared";
    if (got.size() == 4) {
      EXPECT_EQ(at[1] - at[0], 4) << "the start to its end";
      EXPECT_EQ(at[2], 14) << "the loop while the state stays";
      EXPECT_EQ(at[3] - at[2], c.end_frames);
    }
  }
  // The kill gesture: 615 to its end, then the idle linked.
  if (task) TsDoneOne(task);
  member(motions());
  b->stat = btl_stat::KILLER;
  start();
  take();
  EXPECT_EQ(until(mot::IDLE), 8);
  EXPECT_EQ(take(), sets({"pc 0 motion set 615", "pc 0 motion link 601"}));
  EXPECT_EQ(b->stat & btl_stat::KILLER, 0);
}

// Knock-out: the name into slot 21 within its field (15 characters shown),
// the state visuals without a keep word faded, hp 0, dead and down, the
// turn and states gone, upright; 604 to its end, then 627 with pc_die_smf
// one lower; lying until revived: 605, pc_die_smf back, the health idle.
TEST_F(PcTask, KnockOutLyingAndRevival) {
  // 16 double-byte characters fill the field; the next field follows at once.
  const char name16[] = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ";
  static_assert(sizeof name16 == 33);
  std::memcpy(head.name, name16, 32);
  std::memcpy(head.name2, "XYZ", 4);
  static _EFFECT_PLAY_WORK faded{}, kept{};
  faded = {}, kept = {};
  faded.col[3] = kept.col[3] = 1.0f;
  b->eff_sleep = &faded;
  b->eff_shield = &kept;
  b->_eff_shield = 1;
  b->stat = btl_stat::SLEEP;
  b->ctrl = btl_ctrl::TURN;
  obj->rot[0] = 1234;
  bsys.pc_die_smf = 1;
  bon.flag = BON_FLAG_CHARGE;
  // A model whose eye program runs already: the task only picks its image.
  static _PS2_MODEL mdl{};
  static _EYE_PRG eye{};
  mdl = {}, eye = {};
  mdl.eye_anime = &eye;
  obj->mdl = &mdl;
  start();
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;  // as the damage application leaves it
  frame();
  EXPECT_EQ(take(), sets({reinterpret_cast<const char*>(u8"msg slot 21 ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"), "pc 0 knocked out",
                          "pc 0 motion set 604"}));
  EXPECT_EQ(faded.fade, _effect_fade_stop);  // fading out over 15 frames
  EXPECT_FLOAT_EQ(faded.fade_end_val, 1.0f / 15.0f);
  EXPECT_EQ(b->eff_sleep, nullptr);
  EXPECT_EQ(b->eff_shield, &kept);
  EXPECT_EQ(kept.fade, nullptr);
  EXPECT_EQ(b->ctrl, btl_ctrl::DEAD | btl_ctrl::DOWN);
  EXPECT_EQ(b->stat, 0);
  EXPECT_EQ(obj->rot[0], 0);
  EXPECT_EQ(eye.anime, 0);
  EXPECT_EQ(until(mot::LYING), 8);
  EXPECT_EQ(eye.anime, 2) << "eyes closed";
  EXPECT_EQ(bsys.pc_die_smf, 0);
  frame(40);
  EXPECT_EQ(obj->motnum, mot::LYING) << "lying while hp is 0";
  b->hp = 10;
  b->ctrl |= btl_ctrl::DEATH2 | btl_ctrl::LIES_DOWN | btl_ctrl::STAGGER;
  frame();
  EXPECT_EQ(obj->motnum, mot::GET_UP);
  EXPECT_EQ(eye.anime, -1) << "blinking again";
  EXPECT_EQ(bsys.pc_die_smf, 1);
  EXPECT_EQ(b->ctrl & (btl_ctrl::DEAD | btl_ctrl::DEATH2 | btl_ctrl::LIES_DOWN), 0);
  EXPECT_EQ(bon.flag, 0);
  EXPECT_EQ(until(mot::WEAK_IDLE), 5);
  frame();
  EXPECT_EQ(b->ctrl, 0);
  EXPECT_EQ(take(), sets({"pc 0 motion set 627", "pc 0 lying pc_die_smf 0", "pc 0 revived pc_die_smf 1",
                          "pc 0 motion set 605", "pc 0 motion set 612"}));
  obj->mdl = nullptr;
}

// Already lying (0x2000000): the fall starts at its last frame. Revived
// during the fall: no lying motion, pc_die_smf untouched.
TEST_F(PcTask, FallFromItsLastFrameAndRevivedDuringIt) {
  b->ctrl = btl_ctrl::LIES_DOWN | btl_ctrl::DEAD;
  b->hp = 0;
  start();
  EXPECT_EQ(until(mot::LYING), 2);

  TsDoneOne(task);
  member(motions());
  bsys.pc_die_smf = 1;
  take();
  start();
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  frame(3);
  EXPECT_EQ(obj->motnum, mot::FALL);
  b->hp = 5;
  frame();
  EXPECT_EQ(obj->motnum, mot::GET_UP);
  EXPECT_EQ(bsys.pc_die_smf, 1);
  for (const std::string& l : take()) EXPECT_NE(l, "pc 0 motion set 627");
}

// The end poses by result code: 16 plays 622 then 626; grades 1, 2, 4, 8
// (lowest bit of 1, 2, 4 first) play 616 to 619 turned about with opaque
// bonbons, then the health idle linked (1, 2) or the stance set (624,
// 625); 0x80000001 links 616; character 4 closes in 625; a code without
// these bits changes nothing; a changed code replays.
TEST_F(PcTask, EndPosesByResult) {
  struct Case {
    s32 code, chara;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {16, 1, {"pc 0 motion set 622", "pc 0 motion set 626"}},
      {1, 1, {"pc 0 end pose grade 1", "pc 0 motion set 616", "pc 0 motion link 601"}},
      {2 | 8, 1, {"pc 0 end pose grade 2", "pc 0 motion set 617", "pc 0 motion link 601"}},
      {4 | 8, 1, {"pc 0 end pose grade 4", "pc 0 motion set 618", "pc 0 motion set 624"}},
      {8, 1, {"pc 0 end pose grade 8", "pc 0 motion set 619", "pc 0 motion set 625"}},
      {s32(0x80000001u), 1, {"pc 0 end pose grade 1", "pc 0 motion link 616", "pc 0 motion link 601"}},
      {1, 4, {"pc 0 end pose grade 1", "pc 0 motion set 616", "pc 0 motion link 625"}},
      {4, 4, {"pc 0 end pose grade 4", "pc 0 motion set 618", "pc 0 motion set 625"}},
      {32, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (task) TsDoneOne(task);
    member(motions());
    head.id = u16(c.chara);
    bon.bon_c = 2;
    for (auto& col : bon.bon_col) col[3] = 0.25f;
    obj->rot[1] = 0;
    start();
    frame();
    take();
    bsys.result.flag = c.code;
    frame(40);
    EXPECT_EQ(take(), c.lines);
    const bool win = c.code & 15 && !(c.code & 16);
    EXPECT_EQ(obj->rot[1], win ? 32768 : 0);
    EXPECT_EQ(bon.bon_col[1][3], win ? 1.0f : 0.25f);
    EXPECT_EQ(bon.bon_col[2][3], 0.25f) << "only the bonbons there are";
  }
  TsDoneOne(task);
  member(motions());
  start();
  bsys.result.flag = 1;
  frame(40);
  take();
  bsys.result.flag = 8;
  frame(40);
  EXPECT_EQ(take(), sets({"pc 0 end pose grade 8", "pc 0 motion set 619", "pc 0 motion set 625"})) << "replayed";
  frame(5);
  EXPECT_TRUE(take().empty());
}

// The draw hook puts the member at z -50 + debug value 0 while switch 3843
// is on; the end hook frees the work.
TEST_F(PcTask, DrawAndEndHooks) {
  start();
  obj->pos[2] = 7.0f;
  debug_val[0] = 3.0f;
  pc_task_draw(task);
  EXPECT_EQ(obj->pos[2], 7.0f);
  flag_bit_set(BTL_PC_DRAW_SWITCH);
  pc_task_draw(task);
  EXPECT_EQ(obj->pos[2], -47.0f);
  debug_val[0] = 0.0f;
  pc_task_done(task);
  EXPECT_EQ(task->work, nullptr);
  pc_task_draw(task);
}

// A motion the list lacks, or no list at all, counts as ended (with a
// line): the fall reaches the lying pose and the end pose its stance.
TEST_F(PcTask, MissingMotionsCountAsEnded) {
  member(motions({604, 627, 619}), false);
  bsys.pc_die_smf = 1;
  start();
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  frame(2);
  EXPECT_EQ(bsys.pc_die_smf, 0) << "the missing fall ended";
  EXPECT_TRUE(param_test::dev_message("motion 604 missing"));
  b->hp = 50;
  frame(10);
  bsys.result.flag = 8;
  frame(20);
  EXPECT_EQ(obj->motnum, mot::STANCE8);

  TsDoneOne(task);
  member(motions());
  obj->mol = nullptr;
  bsys.result.flag = 0;
  bsys.pc_die_smf = 1;
  start();
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  frame(3);
  EXPECT_EQ(bsys.pc_die_smf, 0) << "no list: lying at once";
  b->hp = 50;
  frame(3);
  bsys.result.flag = 16;
  frame(3);
  EXPECT_EQ(take().back(), "pc 0 motion set 626");
}

// With bonbon part 81 on, a lying member is revived by force 167 without
// the player (effect 835 at its null point 3, the force on itself through
// its target type), and the part is used up; without the part it stays.
TEST_F(PcTask, BonbonPartRevivesThroughItsForce) {
  param_test::DiscSheets sheets;
  ASSERT_NE(find_FORCE_PARAM_SHEET(BTL_PC_REVIVE_FORCE), nullptr);
  EXPECT_EQ(find_FORCE_PARAM_SHEET(BTL_PC_REVIVE_FORCE)->target_type, 4);
  _PC_PARAM_WORK* p = btl_fixture::party_member(0, 1);
  ASSERT_NE(p, nullptr);
  member(motions());
  b->param = p;
  _PC_EQUIP& eq = p->save->equip;
  std::memset(&eq.bonbon_parts, 0, sizeof eq.bonbon_parts);
  std::memset(&eq.btl_item, 0, sizeof eq.btl_item);
  start();
  b->hp = 0;
  b->ctrl |= btl_ctrl::DEAD;
  EXPECT_EQ(until(mot::LYING), 9) << "the fall's 8 frames after its first";
  frame(20);
  EXPECT_EQ(b->hp, 0) << "no part: still lying";
  take();
  eq.bonbon_parts[0][0] = BTL_PC_REVIVE_PART;
  eq.btl_item[0][0] = BTL_PC_REVIVE_PART, eq.btl_item[0][1] = 0x81;
  frame();
  EXPECT_GT(b->hp, 0);
  EXPECT_EQ(pc_equip_check(p, BTL_PC_REVIVE_PART), 0) << "used up";
  EXPECT_EQ(bsys.break_item_c, 1);
  frame();
  EXPECT_EQ(obj->motnum, mot::GET_UP);
  const auto lines = take();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "force_eff_call pc 0 null 3 id 835 type 0");
  EXPECT_EQ(lines[1].rfind("pc 0 revival by part 81: hp ", 0), 0u) << lines[1];
}
