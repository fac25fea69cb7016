// The talk and check search, the end of an event and the task switches.
// The player stands at the origin facing 0 (its front is towards -z).
#include <climits>
#include <functional>
#include <string>
#include "engine/vq_alloc.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "script/scp_place.h"
#include "script/scp_chara.h"
#include "script/scp_debug.h"
#include "script/scp_if.h"
#include "script/scp_talk.h"
#include "tests/script/scp_test_fixture.h"
#include "tests/script/common_wall_fixture.h"

namespace {
class ScpTalk : public ScpObjTest {
 public:
  chara_list_tag tag{};  // the list entry of the character made with a model

  void SetUp() override {
    ScpObjTest::SetUp();
    Player1 = obj_create(1);
    Player1->stat = OBJ_STAT_LEADER | OBJ_STAT_SOLID;
    Player1->r = Player1->char_r = 4.0f;
    std::memset(MPadData, 0, sizeof MPadData);
    next_id_ = 1000;
  }
  void TearDown() override {
    for (PARAM_SHEET*& sh : cmn_param_sheet) sh = nullptr;
    ScpObjTest::TearDown();
  }
  // A talkable character at (x, y, z) facing rot.
  static inline s32 next_id_;
  static _OBJECT* chara(f32 x, f32 y, f32 z, s32 rot = 0x8000) {
    _OBJECT* o = obj_create(next_id_++);
    o->stat = OBJ_STAT_TALK | OBJ_STAT_SOLID;
    o->pos[0] = x;
    o->pos[1] = y;
    o->pos[2] = z;
    o->rot[1] = rot;
    o->char_r = o->r = 2.0f;
    o->talk_r = 20.0f;
    return o;
  }
  // A character with a model, its list facing 0, standing at facing rot.
  static inline _OBJECT* made_;
  _OBJECT* modelled(s32 rot) {
    in_task([] {
      const f32 pos[4] = {0.0f, 0.0f, -10.0f, 0.0f};
      made_ = obj_create_set(1100, 2001, 0, pos, 0);
    });
    obj_motion_set(made_, OBJ_MOTNUM_STAND);
    made_->scp_tbl = &tag;
    made_->rot[1] = rot;
    made_->stat |= OBJ_STAT_EVENT;
    return made_;
  }
  // The common-object row of uid 1005.
  void common_row(const char* filename, const char* item, u32 msg, u32 msg2) {
    auto* sh = static_cast<PARAM_SHEET*>(_vq_malloc(sizeof(PARAM_SHEET) + sizeof(CMN_PARAM_SHEET_TAG)));
    auto* row = reinterpret_cast<CMN_PARAM_SHEET_TAG*>(sh + 1);
    std::memset(sh, 0, sizeof *sh + sizeof *row);
    sh->tag_max = 1;
    sh->tag = row;
    row->id = 1005;
    std::snprintf(row->filename, sizeof row->filename, "%s", filename);
    std::snprintf(row->item_name, sizeof row->item_name, "%s", item);
    row->msg = msg;
    row->msg2 = msg2;
    cmn_param_sheet[0] = sh;
  }
  // Runs body in a task of its own, frame by frame; between frames `each`
  // sees the frame number. Answers the frames the task took.
  static int frames_of(void (*body)(), const std::function<void(int)>& each = {}) {
    start_task(body);
    int n = 0;
    for (; n < 200 && !task_done_; ++n) {
      frame();
      if (each && !task_done_) each(n);
    }
    return n;
  }
};

struct EventCase {
  const char* name;
  std::function<void(ScpTalk&)> run;
};

const EventCase kEventCases[] = {
    {"EqualDistancesPickTheNewerObject",
     [](ScpTalk&) {
       ScpTalk::chara(-3.0f, 0.0f, -10.0f);
       _OBJECT* newer = ScpTalk::chara(3.0f, 0.0f, -10.0f);
       f32 d = -1.0f;
       EXPECT_EQ(scp_find_dir_target(Player1, &d, 0, 0), newer);
       EXPECT_GT(d, 0.0f);
     }},
    {"ACharacterBehindItsTalkConeIsNotFound",
     [](ScpTalk&) {
       _OBJECT* o = ScpTalk::chara(0.0f, 0.0f, -10.0f);
       o->talk_a = 90.0f;
       EXPECT_EQ(scp_find_dir_target(Player1, nullptr, 0, 0), o);  // facing the player
       o->rot[1] = 0x4000;  // the player beside it
       EXPECT_EQ(scp_find_dir_target(Player1, nullptr, 0, 0), nullptr);
       o->rot[1] = 0;  // its back to the player
       EXPECT_EQ(scp_find_dir_target(Player1, nullptr, 0, 0), nullptr);
     }},
    {"TheTalkZoneSetByAScriptDecidesWhoIsFound",
     [](ScpTalk&) {
       _OBJECT* o = ScpTalk::chara(0.0f, 0.0f, -10.0f, 0x4000);  // the player a quarter turn to its side
       struct Zone {
         f32 r, a;
         bool found;
       };
       for (const Zone& z : {Zone{20, 200, true}, Zone{20, 170, false}, Zone{20, 0, true}, Zone{0, 0, false}}) {
         scp_obj_talk_set(o, z.r, z.a);
         EXPECT_EQ(scp_find_dir_target(Player1, nullptr, 0, 0) == o, z.found) << z.r << " " << z.a;
       }
     }},
    {"ElevenUnitsHigherIsFoundOnlyForType3",
     [](ScpTalk&) {
       _OBJECT* o = ScpTalk::chara(0.0f, -11.0f, -10.0f);
       EXPECT_EQ(scp_find_check_obj(Player1), nullptr);
       o->scp_stat |= SCP_STAT_WIDE_HEIGHT;
       EXPECT_EQ(scp_find_check_obj(Player1), o);
     }},
    {"AChestWallWinsOverACharacterUnlessItsRowLetsTheCharacterWin",
     [](ScpTalk& t) {
       ScpTalk::chara(0.0f, 0.0f, -12.0f);
       const CommonWall chest(Player1, 1005, 3);
       struct Row {
         const char* filename;
         const char* item;
         u32 msg, msg2;
         s32 kind;
       };
       const Row rows[] = {{"t_box01", "potion", 1, 2, 3}, {"", "potion", 1, 2, -1}, {"t_box01", "0", 1, 2, -1},
                           {"t_box01", "potion", 0, 2, -1}, {"t_box01", "potion", 1, 0, -1}};
       for (const Row& r : rows) {
         t.common_row(r.filename, r.item, r.msg, r.msg2);
         EXPECT_EQ(scp_check_look(Player1, 0), r.kind) << r.filename << " " << r.item << " " << r.msg << " " << r.msg2;
         EXPECT_EQ(scp_look_common_uid(1), 1005);
         EXPECT_EQ(scp_look_common_uid(0), 0);
       }
       cmn_param_sheet[0] = nullptr;  // no row: the part wins
       EXPECT_EQ(scp_check_look(Player1, 0), 3);
     }},
    {"AHandlerlessIdWithUid0DoesNothing",
     [](ScpTalk& t) {
       const CommonWall sign(Player1, 0, 7);
       MPadData[0].trg = 0x4;
       static s32 got;
       EXPECT_EQ(ScpTalk::frames_of([] { got = scp_pc_check_obj(); }), 1);  // returned in its first run
       EXPECT_EQ(got, 0);
       EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
       EXPECT_EQ(t.trace_count("common 7 uid 0 own"), 1);
     }},
    {"AnEventEndWhoseScriptReentersEventModeDoesNotTurnBack",
     [](ScpTalk& t) {
       static _OBJECT* o;
       o = t.modelled(5000);
       ScpTalk::frames_of([] { _scp_event_end(o); }, [](int f) {
         if (f == 3) scp_event_mode_set(o);
       });
       EXPECT_EQ(o->rot[1], 5000);
       EXPECT_NE(o->stat & OBJ_STAT_EVENT, 0u);
     }},
    {"EventEndExWhileReenteredOnlyRecordsTheMotion",
     [](ScpTalk& t) {
       static _OBJECT* o;
       static s32 mot;
       mot = 190;  // a motion that hides the shadow when it is set up
       o = t.modelled(0);
       o->stat |= OBJ_STAT_SHADOW;
       ScpTalk::frames_of([] { _scp_event_end_ex(o, &mot); }, [](int f) {
         if (f == 3) scp_event_mode_set(o);
       });
       EXPECT_EQ(o->motnum, 190);
       EXPECT_NE(o->stat & OBJ_STAT_SHADOW, 0u);
       scp_event_mode_set(o);
       ScpTalk::frames_of([] { _scp_event_end_ex(o, &mot); });
       EXPECT_EQ(o->stat & OBJ_STAT_SHADOW, 0u);
     }},
    {"TurnBackUnder910UnitsIn4FramesAboveIn15WithTheTurnMotion",
     [](ScpTalk& t) {
       static _OBJECT* o;
       o = t.modelled(909);
       const int small = ScpTalk::frames_of([] { _scp_event_end(o); });
       EXPECT_EQ(o->rot[1], 0);
       struct Far {
         s32 rot;
       };
       // INT_MAX: the square of the unfolded difference needs 64 bits.
       for (const Far f : {Far{910}, Far{-910}, Far{INT_MAX}}) {
         o->rot[1] = f.rot;
         o->stat |= OBJ_STAT_EVENT;
         bool turning = false;
         const int large = ScpTalk::frames_of([] { _scp_event_end(o); }, [&](int) {
           turning |= o->motnum == o->turn_mot;
         });
         EXPECT_EQ(large - small, 11) << f.rot;
         EXPECT_TRUE(turning) << f.rot;
         EXPECT_EQ(o->rot[1], 0) << f.rot;
         EXPECT_EQ(o->motnum, 101) << f.rot;
       }
     }},
    {"TaskSwitchAll0KeepsTheCallerRunning",
     [](ScpTalk&) {
       static _OBJECT* a;
       a = ScpTalk::chara(10.0f, 0.0f, 0.0f);
       _OBJECT* b = ScpTalk::chara(20.0f, 0.0f, 0.0f);
       b->tp_scp = _TsCreate(&TsCtrlGrp0, [](_TsSys*) {}, 0x4000);
       a->tp_scp = _TsCreate(&TsCtrlGrp0, [](_TsSys*) {
         scp_task_switch_all(0);
         for (;;) {
           gh_trace("caller runs");
           TsWait(1);
         }
       }, 0x4000);
       ScpTalk::frames(2);
       EXPECT_EQ(a->tp_scp->status & TS_ST_PAUSED, 0u);
       EXPECT_NE(b->tp_scp->status & TS_ST_PAUSED, 0u);
       scp_task_switch_all(1);
       EXPECT_EQ(b->tp_scp->status & TS_ST_PAUSED, 0u);
       scp_task_switch(b, 0);
       EXPECT_NE(b->tp_scp->status & TS_ST_PAUSED, 0u);
       _OBJECT* c = ScpTalk::chara(30.0f, 0.0f, 0.0f);
       scp_task_switch(c, 0);  // no task: left alone
       EXPECT_TRUE(ScpTalk::has_dev_line("scp_task_switch: object 1002 has no script task"));
     }},
};

class ScpTalkCase : public ScpTalk, public testing::WithParamInterface<size_t> {};
TEST_P(ScpTalkCase, Behaves) { kEventCases[GetParam()].run(*this); }
INSTANTIATE_TEST_SUITE_P(Table, ScpTalkCase, testing::Range(size_t{0}, std::size(kEventCases)),
                         [](const testing::TestParamInfo<size_t>& i) { return std::string(kEventCases[i.param].name); });

// The hand-over: the button finds the character, both carry the bit, the
// player's task waits until the character's script ends the event, then 5
// frames. A character released while the player waits frees the player.
TEST_F(ScpTalk, ATalkHoldsThePlayerUntilItsEndOrItsCharacterGoes) {
  static _OBJECT* o;
  o = chara(0.0f, 0.0f, -10.0f);
  o->tp_scp = _TsCreate(&TsCtrlGrp1, [](_TsSys*) {}, 0x4000);
  MPadData[0].trg = 0x4;
  static s32 got;
  const int frames = frames_of([] { got = scp_pc_check_obj(); }, [](int f) {
    if (f == 0) {
      EXPECT_NE(o->stat & OBJ_STAT_EVENT, 0u);
    }
    if (f == 10) {
      o->stat &= ~OBJ_STAT_EVENT;  // what the character's script does at its end
      Player1->stat &= ~OBJ_STAT_EVENT;
    }
  });
  EXPECT_EQ(got, 1);
  EXPECT_EQ(frames, 17);  // held 11 frames, 5 more, then returned
  EXPECT_EQ(trace_count("talk begun 1000") + trace_count("talk ended 1000"), 2);

  got = -1;
  const int held = frames_of([] { got = scp_pc_check_obj(); }, [](int f) {
    if (f == 10) obj_release(o);
  });
  EXPECT_EQ(got, 1);
  EXPECT_LT(held, 200);
  ASSERT_NE(Player1, nullptr);
  EXPECT_EQ(Player1->stat & OBJ_STAT_EVENT, 0u);
}
}  // namespace

namespace {
// The party's event mode reaches the followers (created after the leader)
// and no one else; the marks play the system pack's e505 and e503 above
// the object; the debug task hands the player to the editor only while the
// switch is set and no scene change runs.
TEST_F(ScpTalk, PartyEventModeMarksAndTheDebugTask) {
  _OBJECT* f1 = chara(10.0f, 0.0f, 0.0f);
  _OBJECT* f2 = chara(20.0f, 0.0f, 0.0f);
  f1->stat |= OBJ_STAT_PARTY;
  f2->stat |= OBJ_STAT_PARTY;
  _OBJECT* other = chara(30.0f, 0.0f, 0.0f);
  // Ring order, newest first: other, f2, f1, Player1: the followers sit
  // before the leader.
  scp_event_mode_set_party(Player1);
  for (const _OBJECT* o : {Player1, f1, f2}) EXPECT_NE(o->stat & OBJ_STAT_EVENT, 0u) << o->id;
  EXPECT_EQ(other->stat & OBJ_STAT_EVENT, 0u);

  Player1->pos[1] = 5.0f;
  scp_question(Player1, -20.0f);
  scp_exclamation(Player1, 3.0f);
  EXPECT_EQ(trace_count("effect play e505 at 0.0 -15.0 0.0"), 1);
  EXPECT_EQ(trace_count("effect play e503 at 0.0 8.0 0.0"), 1);

  // The editor waits, editing nothing, while its object is in event mode.
  Player1->stat &= ~u32(OBJ_STAT_EVENT);
  _TsCreate(&TsCtrlGrp0, scp_debug_ctrl, 0x4000);
  flag_bit_set(3847);
  GameFlag |= GAME_FLAG_SCENE_CHANGE;
  frames(2);
  EXPECT_EQ(trace_count("editor mode position"), 0);
  _CAMERA cam{};
  CurrentCamera = &cam;
  GameFlag &= ~GAME_FLAG_SCENE_CHANGE;
  frames(4);
  EXPECT_EQ(trace_count("editor mode position"), 1);  // held there while the switch stays
  flag_bit_clr(3847);
  frames(2);
  flag_bit_set(3847);
  frames(2);
  EXPECT_EQ(trace_count("editor mode position"), 2);
  CurrentCamera = nullptr;
}

// The talk table's flags as the motion set-up reads them: 104 closes the
// eyes and hides the shadow, 190 hides the shadow, an unlisted motion
// takes the last row (neither).
TEST(ScpTalkTable, EyeAndShadowFlags) {
  struct {
    s32 mot, eye, shadow;
  } const rows[] = {{104, 1, 1}, {190, 0, 1}, {101, 0, 0}, {316, 0, 0}, {-1, 0, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(scp_get_motdef_eye_close(r.mot), r.eye) << r.mot;
    EXPECT_EQ(scp_get_motdef_shadow_off(r.mot), r.shadow) << r.mot;
  }
  EXPECT_EQ(obj_talk_row(316).type, 2);
  EXPECT_EQ(obj_talk_row(999).type, 1);
}
}  // namespace
