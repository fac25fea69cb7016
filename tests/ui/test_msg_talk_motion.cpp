// Talk motions while a message shows, on characters of the party's model
// whose motions run frame by frame: a held talk motion ends when the talk
// moves on, and a leader's motion settles its whole party chain.
#include "engine/vq_mot.h"
#include "game/obj.h"
#include "tests/ui/msg_fixture.h"

namespace {
constexpr s32 kStand = 101, kTalk = 143;

class MsgTalkMotion : public MsgTest {
 public:
  // A frame, then each character's motion advanced a frame (the field's
  // object update, which no field runs here).
  static void step(u32 trg = 0) {
    frame(trg);
    for (_OBJECT* o = ObjectRoot.next; o && o != &ObjectRoot; o = o->next) obj_motion_update(o);
  }
  // Characters of model 2001 standing in motion 101, made oldest first.
  static std::vector<_OBJECT*> characters(int n) {
    static std::vector<_OBJECT*> made;
    static int count;
    made.clear();
    count = n;
    in_task([] {
      for (int k = 0; k < count; ++k) {
        const f32 pos[4] = {10.0f * static_cast<f32>(k), 0.0f, 0.0f, 1.0f};
        made.push_back(obj_create_set(900 + k, 2001, 0, pos, 0));
      }
    });
    for (_OBJECT* o : made) {
      EXPECT_NE(o, nullptr);
      if (o) obj_motion_set(o, kStand);
    }
    return made;
  }
  // Frames with the decide button on a page that waits to be advanced,
  // until the script has returned; `each` runs after every frame.
  template <class F>
  static bool until_done_advancing(F each) {
    for (int i = 0; i < 900 && !done_; ++i) {
      const _MSG_WORK* m = msg_work;
      const bool waits = m && (m->wait_mode == 1 || ((m->flg & MSG_PAGE_DONE) && m->msg_stack_num > 0));
      step(waits ? 0x8 : 0);
      each();
    }
    return done_;
  }
  static inline _OBJECT* talker_;
  static inline s32 motion_at_return_;
  static inline const _OBJECT* kept_at_return_;
};

// A type 3 talk keeps its motion while the page shows and after it; the
// next message started, the next queued page or the close returns the
// character to its idle motion once the talk motion has ended, and the
// memory of it is gone.
TEST_F(MsgTalkMotion, TypeThreeEndsAtTheNextPageTheQueuedPageOrTheClose) {
  enum End { next_message, queued_page, close };
  struct Case {
    End end;
    const char* name;
    s32 motion_at_return;  // when scp_message_motion has returned
  };
  for (const Case& c : {Case{next_message, "next message", kTalk}, Case{queued_page, "queued page", kStand},
                        Case{close, "close", kTalk}}) {
    SCOPED_TRACE(c.name);
    talker_ = characters(1)[0];
    ASSERT_NE(talker_, nullptr);
    static End end;
    end = c.end;
    script([] {
      if (end == queued_page) scp_message(480010);  // still typing: the talk's page queues behind it
      scp_message_motion(480011, kTalk, kStand, talker_, 3, 0);
      motion_at_return_ = talker_->motnum;
      kept_at_return_ = scp_message_motion_obj;
      if (end == next_message) scp_message(480012);
      else if (end == close) scp_message_close();
    });
    // While a page types, the character plays the talk motion.
    bool talked = false;
    ASSERT_TRUE(until_done_advancing([&] {
      talked |= msg_work && msg_work->wait_mode == 0 && talker_->motnum == kTalk;
    }));
    EXPECT_TRUE(talked);
    EXPECT_EQ(motion_at_return_, c.motion_at_return);
    EXPECT_EQ(kept_at_return_, c.end == queued_page ? nullptr : talker_);
    EXPECT_EQ(talker_->motnum, kStand);
    EXPECT_EQ(talker_->motlnk.p == nullptr ? talker_->mot : talker_->motlnk.p, GetMotion(talker_->mol, kStand));
    EXPECT_EQ(scp_message_motion_obj, nullptr);
    if (msg_work) close_talk();
    obj_all_release();
  }
}

// Type 0 picks type 3 (the talk motion held, the character remembered)
// for motions 109, 110, 178, 186 and 189, and not for another motion.
TEST_F(MsgTalkMotion, TypeZeroHoldsTheListedTalkMotions) {
  static s32 motion;
  for (const s32 m : {109, 110, 178, 186, 189, 143}) {
    SCOPED_TRACE(m);
    talker_ = characters(1)[0];
    ASSERT_NE(talker_, nullptr);
    motion = m;
    kept_at_return_ = nullptr;
    script([] {
      scp_message_motion(480011, motion, kStand, talker_, 0, 0);
      kept_at_return_ = scp_message_motion_obj;
      scp_message_close();
    });
    ASSERT_TRUE(until_done_advancing([] {}));
    EXPECT_EQ(kept_at_return_, m == 143 ? nullptr : talker_);
    if (msg_work) close_talk();
    obj_all_release();
  }
}

// The return waits for the end of the talk motion: a character whose talk
// motion is still running when the next page starts keeps it until its
// last frame.
TEST_F(MsgTalkMotion, TheReturnWaitsForTheTalkMotionToEnd) {
  talker_ = characters(1)[0];
  ASSERT_NE(talker_, nullptr);
  script([] {
    scp_message_motion(480010, kTalk, kStand, talker_, 3, 0);
    scp_message(480012);
  });
  for (int i = 0; i < 300 && !(msg_work && msg_work->wait_mode == 1); ++i) step();
  ASSERT_TRUE(msg_work && msg_work->wait_mode == 1);
  // The page is done; advance it while the talk motion is mid-way.
  bool changed_before_end = false;
  for (int i = 0; i < 900 && !done_; ++i) {
    const bool ended = obj_motion_end_check(talker_) != 0;
    const s32 before = talker_->motnum;
    step(msg_work && msg_work->wait_mode == 1 ? 0x8 : 0);
    if (before == kTalk && talker_->motnum == kStand && !ended) changed_before_end = true;
  }
  ASSERT_TRUE(done_);
  EXPECT_FALSE(changed_before_end);
  EXPECT_EQ(talker_->motnum, kStand);
}

// opt != 0: the leader's motion goes to its followers too; each member of
// the chain goes back to the idle motion once its own motion has ended,
// and the call returns only when the whole chain plays it. Objects past
// the chain (no member bit) are left alone, and without the leader bit
// nothing is settled.
TEST_F(MsgTalkMotion, PartyChainSettlesOnTheIdleMotion) {
  for (const bool leader : {true, false}) {
    SCOPED_TRACE(leader ? "leader" : "no leader bit");
    // Oldest first: the leader, two followers behind it (prev), then a
    // stranger after the chain.
    const std::vector<_OBJECT*> o = characters(4);
    ASSERT_EQ(o.size(), 4u);
    ASSERT_EQ(o[0]->prev, o[1]);
    ASSERT_EQ(o[1]->prev, o[2]);
    ASSERT_EQ(o[2]->prev, o[3]);
    if (leader) o[0]->stat |= OBJ_STAT_LEADER;
    o[1]->stat |= OBJ_STAT_PARTY;
    o[2]->stat |= OBJ_STAT_PARTY;
    o[3]->motnum = kTalk;  // the stranger, as if in a talk motion of its own
    static std::vector<_OBJECT*> chain;
    static s32 result;
    chain = o;
    talker_ = o[0];
    result = 99;
    script([] { result = scp_message_motion(480010, kTalk, kStand, talker_, 2, 1); });
    step();
    // Started: the leader and (through it) its followers play the talk motion.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(o[k]->motnum, leader || k == 0 ? kTalk : kStand) << k;
    bool early = false;
    int frames = 0;
    for (; frames < 900 && !done_; ++frames) {
      bool ended[3];
      for (int k = 0; k < 3; ++k) ended[k] = obj_motion_end_check(o[k]) != 0;
      const s32 before[3] = {o[0]->motnum, o[1]->motnum, o[2]->motnum};
      step();
      for (int k = 0; k < 3; ++k) early |= before[k] == kTalk && o[k]->motnum == kStand && !ended[k];
    }
    ASSERT_TRUE(done_);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(early) << "a member left its motion before its end";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(o[k]->motnum, leader ? kStand : k == 0 ? kTalk : kStand) << k;
    EXPECT_EQ(o[3]->motnum, kTalk) << "past the chain";
    if (leader) {
      EXPECT_GT(frames, 10) << "waited for the motions to end";
    }
    close_talk();
    obj_all_release();
  }
}
}  // namespace

namespace {
// Types 1, 2 and 4 play their motions around the message: type 1 plays
// the talk motion before the message starts, type 2 while it shows; type 4
// plays 180, 181 and 182 in turn while it shows; each ends on the idle
// motion.
TEST_F(MsgTalkMotion, TypesOneTwoAndFourPlayTheirMotionsAroundTheMessage) {
  struct Case {
    s32 type;
    std::vector<s32> motions;  // each motion taken, in order
    bool talks_with_message;   // a talk motion plays while the message shows
  };
  static s32 type;
  for (const Case& c : {Case{1, {kTalk, kStand}, false}, Case{2, {kTalk, kStand}, true},
                        Case{4, {180, 181, 182, kStand}, true}}) {
    SCOPED_TRACE(c.type);
    talker_ = characters(1)[0];
    ASSERT_NE(talker_, nullptr);
    type = c.type;
    script([] {
      scp_message_motion(480011, kTalk, kStand, talker_, type, 0);
      scp_message_close();
    });
    std::vector<s32> seen;
    int with = 0, without = 0;
    ASSERT_TRUE(until_done_advancing([&] {
      const s32 m = talker_->motnum;
      if (seen.empty() ? m != kStand : seen.back() != m) seen.push_back(m);
      if (m != kStand) (msg_work ? with : without) += 1;
    }));
    EXPECT_EQ(seen, c.motions);
    EXPECT_EQ(with > 0, c.talks_with_message);
    EXPECT_EQ(without > 0, !c.talks_with_message);
    if (msg_work) close_talk();
    obj_all_release();
  }
}
}  // namespace
