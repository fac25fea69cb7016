// The system event and the hover board on the real start-up: a party of
// three (a pet among them may keep walking) gets on and off with the show,
// the hum follows the player's moves, the jet's row, the scene start's
// drop of the ride and the elevator arrival's flags.
#include <cstring>
#include <string>
#include <vector>
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sdw.h"
#include "game/game.h"
#include "game/map_data.h"
#include "game/u_resource.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "script/scp_hover.h"
#include "tests/ui/msg_fixture.h"
#include "ui/n_field.h"

namespace {
class Hover : public MsgTest {
 protected:
  _OBJECT* party_[3] = {};
  _FLD_SLOT slot_{};
  MAPFLAG_PARAM_SHEET_TAG row_{};
  _FLD_SLOT* saved_fld_ = nullptr;
  size_t mark_ = 0;

  void SetUp() override {
    MsgTest::SetUp();
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_PARTY | OBJ_STAT_VISIBLE;
    for (int i = 1; i < 3; ++i) obj_create(2 + i)->stat = OBJ_STAT_PARTY | OBJ_STAT_VISIBLE;
    int k = 0;
    for (_OBJECT* o = Player1; o != &ObjectRoot && k < 3; o = o->prev) party_[k++] = o;
    for (_OBJECT* o : party_) o->speed = kHoverWalkSpeed, o->near_alpha = 1.0f;
    flag_bit_clr(kFlagHoverRide);
    scp_hover_sys_se_sw(0);
    hover_se = -1;
    saved_fld_ = CurrentFld;
    slot_.map_flag = &row_;
    std::memcpy(row_.fld_name, "0", 2);
    std::memcpy(row_.fld_name2, "0", 2);
    CurrentFld = &slot_;
    // The common effect pack with the boards' models.
    effect_pac = nullptr;  // an earlier test's pack went with its heap
    in_task([] {
        pac_file_read("system/effect.bin", 1, 0);
        effect_pac = pac_file_find_wait("system/effect.bin", 0);
      });
    mark_ = trace_size();
    ASSERT_NE(effect_pac, nullptr);
    ASSERT_STREQ(effect_pac->fname, "system/effect.bin");
    ASSERT_NE(effect_pac->file, nullptr);
  }
  void TearDown() override {
    scp_hover_off();
    for (int i = 0; i < 40; ++i) frame();
    CurrentFld = saved_fld_;
    Player1 = nullptr;
    effect_pac = nullptr;
    MsgTest::TearDown();
  }
  // Trace lines of the hover and its sounds and effects since the mark.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const std::string& p : {std::string("hover "), std::string("se play 9"), std::string("effect play 20")})
      for (const std::string& l : trace_from(mark_, p)) out.push_back(l);
    return out;
  }
  std::vector<std::string> ordered() {
    std::vector<std::string> out;
    const auto all = gh_test::read_lines(dir / "trace.txt");
    for (size_t i = mark_; i < all.size(); ++i)
      if (all[i].rfind("hover ", 0) == 0 || all[i].rfind("se play 9", 0) == 0) out.push_back(all[i]);
    mark_ = all.size();
    return out;
  }
  auto board(int k) { return static_cast<_EFFECT_PLAY_WORK*>(party_[k]->drawfunc_work); }
  // The party on its boards; the leader, who draws the first board, takes
  // the second board's model as its own. The first board's model.
  _PS2_MODEL* riding_leader() {
    in_task([] { scp_hover_ride(); });
    if (!board(0) || !board(1)) return nullptr;
    party_[0]->mdl = hover_board_model(board(1));
    return hover_board_model(board(0));
  }
};
}  // namespace

// On and off with the show: the sounds and the leader's motions in order;
// getting off sounds only with the switch; speeds and draw shifts follow.
TEST_F(Hover, RideTwiceGetsOnAndOffWithTheShow) {
  for (s32 sw : {1, 0}) {
    in_task([] { scp_hover_ride(); });
    EXPECT_TRUE(flag_bit(kFlagHoverRide));
    EXPECT_EQ(ordered(), (std::vector<std::string>{"hover on 1", "se play 93", "hover motion 1 169", "se play 94",
                                                    "hover hum paused 0", "hover motion 1 101", "hover boards 3"}));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(party_[k]->speed, 5.625f) << k;
      EXPECT_TRUE(party_[k]->scp_stat & OBJ_SCP_HOVER) << k;
      ASSERT_NE(board(k), nullptr) << k;
      EXPECT_EQ(board(k)->effect->res->id, 200);
      EXPECT_EQ(party_[k]->drawfunc, &hover_draw);
    }
    frame();
    EXPECT_FLOAT_EQ(party_[0]->draw_shift[1], -2.8692f);
    scp_hover_sys_se_sw(sw);
    in_task([] { scp_hover_ride(); });
    std::vector<std::string> off = {"hover off 1", "se play 95", "hover motion 1 170", "hover hum stop",
                                    "hover motion 1 101"};
    if (!sw) off.erase(off.begin() + 1);
    EXPECT_EQ(ordered(), off) << sw;
    EXPECT_FALSE(flag_bit(kFlagHoverRide));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(party_[k]->speed, kHoverWalkSpeed);
      EXPECT_EQ(party_[k]->draw_shift[1], 0.0f);
      EXPECT_EQ(party_[k]->drawfunc, nullptr);
      EXPECT_FALSE(party_[k]->scp_stat & OBJ_SCP_HOVER);
    }
    // The getting-off effects end by themselves, and no board is left.
    for (int i = 0; i < 40; ++i) frame();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(party_[k]->drawfunc_work, nullptr) << k;
  }
}

// A rider on its board: the board's model queues a drop shadow of half
// strength (64), onto the floor under it when the rider follows the floor
// (kind 0x110), else kind 0x20; none once its effect has ended.
TEST_F(Hover, TheBoardCastsAHalfShadow) {
  _PS2_MODEL* b = riding_leader();
  ASSERT_NE(b, nullptr);
  _OBJECT* o = party_[0];
  struct Case {
    u32 stat;
    s32 chk, type;
  } cases[] = {{0, 0, 0x20}, {OBJ_STAT_FLOOR, 0, 0x110}, {0, 1, -1}};
  const u32 stat = o->stat;
  for (const Case& c : cases) {
    DrawShadowReset();
    o->stat = stat | c.stat;
    o->drawfunc_work_chk = c.chk;
    hover_draw(o);
    if (c.type < 0) {
      EXPECT_EQ(ShadowBuf.next, nullptr);
      continue;
    }
    ASSERT_NE(ShadowBuf.next, nullptr) << c.type;
    EXPECT_EQ(ShadowBuf.next->mdl, b);
    EXPECT_EQ(ShadowBuf.next->type, c.type);
    EXPECT_EQ(ShadowBuf.next->color, 64);
    EXPECT_EQ(ShadowBuf.next->next, nullptr) << "one shadow";
  }
  DrawShadowReset();
  o->stat = stat;
  o->drawfunc_work_chk = 0;
  o->mdl = nullptr;
}

// The board is posed with its own motion at the rider's frame, kept within
// the motion's frames 0 to its end.
TEST_F(Hover, TheBoardIsPosedWithItsOwnMotionAtTheRidersFrame) {
  _PS2_MODEL* b = riding_leader();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->motion, nullptr) << "the disc's board has a motion";
  ASSERT_EQ(b->motion->end_frame, 24.0f);
  _OBJECT* o = party_[0];
  const f32 f = o->f;
  for (auto [frame, want] : {std::pair{-3.0f, 0.0f}, {0.0f, 0.0f}, {10.5f, 10.5f}, {24.0f, 24.0f}, {100.0f, 24.0f}}) {
    CurFrame = 0x12345;
    o->f = frame;
    hover_draw(o);
    EXPECT_EQ(CurFrame, s32(4096.0f * want)) << frame;
  }
  o->f = f;
  o->mdl = nullptr;
  DrawShadowReset();
}

// A member with scp_stat 0x20 keeps walking: no board, no bit, its speed.
TEST_F(Hover, AMemberOfItsOwnKeepsWalking) {
  party_[2]->scp_stat |= OBJ_SCP_HOVER_OWN_MOT;
  party_[2]->speed = 4.0f;
  in_task([] { scp_hover_ride(); });
  EXPECT_EQ(ordered().back(), "hover boards 2");
  EXPECT_EQ(party_[2]->speed, 4.0f);
  EXPECT_EQ(party_[2]->drawfunc, nullptr);
  EXPECT_FALSE(party_[2]->scp_stat & OBJ_SCP_HOVER);
  EXPECT_EQ(party_[1]->speed, 5.625f);
}

// Before the scene's objects exist the ride is dropped at once: walking
// speed, no shift, nothing played; the boards then end themselves.
TEST_F(Hover, OffDuringSetUpIsImmediateAndSilent) {
  in_task([] { scp_hover_ride(); });
  frame();
  ordered();
  MainFuncInitFlag = 0;
  scp_hover_off();
  EXPECT_FALSE(flag_bit(kFlagHoverRide));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(party_[k]->speed, kHoverWalkSpeed);
    EXPECT_EQ(party_[k]->draw_shift[1], 0.0f);
  }
  frame();
  frame();
  EXPECT_EQ(ordered(), (std::vector<std::string>{"hover hum stop"}));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(party_[k]->drawfunc_work_chk, 1) << "board ended " << k;
    EXPECT_EQ(party_[k]->drawfunc_work, nullptr) << "no pointer to a freed board " << k;
  }
}

// The hum is silent while the player stands and while the menu is open; it
// comes back when the player moves.
TEST_F(Hover, HumFollowsThePlayersMoves) {
  in_task([] { scp_hover_ride(); });
  ordered();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(hover_se_proc, 0);
  Player1->pad_move[2] = 1.0f;
  frame();
  EXPECT_EQ(hover_se_proc, 1);
  GameFlag |= GAME_FLAG_MENU;
  frame();
  EXPECT_EQ(hover_se_proc, 0);
  GameFlag &= ~GAME_FLAG_MENU;
  frame();
  EXPECT_EQ(hover_se_proc, 1);
  Player1->pad_move[2] = 0.0f;
  frame();
  EXPECT_EQ(hover_se_proc, 0);
  // Resumed over 2 frames, paused over 8 (after boarding it was paused at once).
  EXPECT_EQ(ordered(), (std::vector<std::string>{"hover hum resumed 2", "hover hum paused 8", "hover hum resumed 2",
                                                  "hover hum paused 8"}));
}

// With the hover jet held: board 205, hum 97, speed 6.75, fill + 5.
TEST_F(Hover, TheJetsRow) {
  const ITEM_PARAM_SHEET_TAG* jet = find_name_ITEM_PARAM_SHEET("ホバージェット");
  ASSERT_NE(jet, nullptr);
  EXPECT_EQ(scp_hover_fill(3), 3);
  GameEnv.item[jet->id] = 1;
  EXPECT_EQ(scp_hover_fill(3), 8);
  in_task([] { scp_hover_ride(); });
  const auto seen = ordered();
  EXPECT_EQ(seen[1], "se play 96");
  EXPECT_EQ(seen[3], "se play 97");
  EXPECT_EQ(board(0)->effect->res->id, 205);
  EXPECT_EQ(party_[1]->speed, 6.75f);
  GameEnv.item[jet->id] = 0;
}

// At scene start a riding party is put back on its boards without the show,
// unless the map forbids the board (f_hover != 0): then the ride is dropped.
TEST_F(Hover, SceneStartKeepsOrDropsTheRide) {
  struct Case {
    s32 f_hover;
    bool riding;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{3, false}}) {
    param_bits_set(&row_, MAPFLAG_BITS[0], c.f_hover);
    flag_bit_set(kFlagHoverRide);
    in_task([] { init_hover(); });
    EXPECT_EQ(flag_bit(kFlagHoverRide), c.riding) << c.f_hover;
    EXPECT_EQ(party_[0]->drawfunc_work != nullptr, c.riding) << c.f_hover;
    const auto seen = ordered();
    if (c.riding) EXPECT_EQ(seen.front(), "hover on 0") << "no show";
    else EXPECT_EQ(seen, (std::vector<std::string>{"hover dropped"})) << c.f_hover;
    scp_hover_off();
    for (int i = 0; i < 3; ++i) frame();
    ordered();
  }
}

// The system event: room name and status, then the elevator arrival only
// for flag 7 without flag 8; both flags end clear. The request form only
// raises the field control's request.
TEST_F(Hover, SystemEventAndTheRequest) {
  struct Case {
    bool f7, f8, arrival;
  };
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, false}}) {
    c.f7 ? flag_bit_set(kFlagElevatorArrive) : flag_bit_clr(kFlagElevatorArrive);
    c.f8 ? flag_bit_set(kFlagElevatorSkip) : flag_bit_clr(kFlagElevatorSkip);
    const size_t from = trace_size();
    in_task([] { scp_start_system_event(); });
    EXPECT_EQ(trace_from(from, "elevator out ").size(), c.arrival ? 1u : 0u);
    EXPECT_FALSE(flag_bit(kFlagElevatorArrive));
    EXPECT_FALSE(flag_bit(kFlagElevatorSkip));
    EXPECT_NE(status_work, nullptr);
  }
  GameFlag &= ~GAME_FLAG_HOVER_REQ;
  scp_hover_sys(0);
  EXPECT_TRUE(GameFlag & GAME_FLAG_HOVER_REQ);
  EXPECT_FALSE(flag_bit(kFlagHoverRide));
  GameFlag &= ~GAME_FLAG_HOVER_REQ;
  EndStatus();
}

// The boards' effects: getting on and off lasts its file's 24 frames, the
// board itself stays until stopped or faded out, and a scene change ends
// them all; each end runs `done` and writes *eff_back.
TEST_F(Hover, BoardEffectsEndAndTellTheirWaiters) {
  static s32 done_calls;
  done_calls = 0;
  struct Case {
    s32 index;
    s32 stop;   // 0 runs out, 1 stop at frame 5, 2 fade of 4 frames at frame 5, 3 scene change at frame 5
    s32 ended;  // frames until *eff_back is set
  };
  const f32 pos[4] = {1, 2, 3, 1};
  for (const Case& c : {Case{201, 0, 26}, Case{200, 1, 6}, Case{205, 2, 5}, Case{202, 3, 5}}) {
    s32 back = 0;
    _EFFECT_PLAY_WORK* e = effect_play_pac(effect_pac, pos, nullptr, 0, nullptr, c.index);
    ASSERT_NE(e, nullptr) << c.index;
    EXPECT_NE(hover_board_model(e), nullptr) << "the board's model from the pack";
    EXPECT_EQ(e->pos[2], 3.0f);
    if (c.index == 200 || c.index == 205) e->flag |= EFF_LOOP;
    e->eff_back = &back;
    e->done = [](_EFFECT_PLAY_WORK*) { ++done_calls; };
    s32 frames = 0;
    while (!back && frames < 100) {
      if (frames == 5 && c.stop == 1) effect_stop(e);
      if (frames == 5 && c.stop == 2) effect_fade_stop(e, 4);
      if (frames == 5 && c.stop == 3) MapJumpDoneExe();
      if (back) break;
      frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.ended) << c.index;
    EXPECT_EQ(back, 1);
  }
  EXPECT_EQ(done_calls, 4);
  const f32 at[4] = {};
  EXPECT_EQ(effect_play_pac(effect_pac, at, nullptr, 0, nullptr, 203), nullptr);
  EXPECT_EQ(effect_play_pac(nullptr, at, nullptr, 0, nullptr, 200), nullptr);
  effect_stop(nullptr);
  effect_fade_stop(nullptr, 3);
}
