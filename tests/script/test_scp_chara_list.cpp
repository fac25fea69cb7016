// The character list: entries added from read_main, the scene built from
// the list (party, entries, their collision sizes), the motion set-up after
// a look, and lists whose counters or slots hold nonsense.
#include <functional>
#include <string>
#include "engine/vq_gs_mdl.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "script/scp_chara.h"
#include "script/scp_if.h"
#include "script/scp_place.h"
#include "tests/engine/fld_run_fixture.h"
#include "tests/script/scp_test_fixture.h"

namespace {
// Builds a character list by hand, runs the scene entry on it inside a script task, then checks
// the objects, counters and dev lines that come out. The fixture holds the list, two tags to add,
// and the map slot and row that the globals point into while a test runs. A test adds tags or
// party members first, then calls enter(), then looks objects up by id or through the ring. A test
// that enters a second time releases the objects first. Members are public because the cases are
// lambdas outside the class.
class ScpList : public ScpObjTest {
 public:
  chara_list list{};
  chara_list_tag added[2]{};

  void SetUp() override {
    ScpObjTest::SetUp();
    // Characters 14, 119 and variant 3 of 141 have the party's pack.
    from_disc("btl/2001.btl", "btl/2014.btl");
    from_disc("btl/2001.btl", "btl/2119.btl");
    from_disc("btl/2001.btl", "btl/2141d.btl");
    GameEnv.party_id[0] = 0;
    // Model slot 0 is the leader's (pc.model is 0), so the count starts at 1 and the first model
    // word added lands in slot 1.
    list.model_max = 1;
    list.pc = {.uid = 0, .name = "pc", .type = 1, .model = 0, .func = nullptr, .pos = {30.0f, 0.0f, 40.0f, 0.0f}};
    // Both tags share uid and name, so only their addresses tell them apart. Model -1 means no
    // slot, which lets a test see whether the add assigned one.
    for (chara_list_tag& t : added) t = {.uid = 7, .name = "added", .type = 1, .model = -1};
    scp_map_next_id = -1;
  }
  void TearDown() override {
    // The globals are cleared before the base tear-down because they may still point at this
    // fixture's list and slot, which end with the test.
    for (auto& p : GameEnv2.party_pc) p = nullptr;
    CurrentScene = nullptr;
    CurrentFld = nullptr;
    ScpObjTest::TearDown();
  }
  // A party member in slot (character sheet row absent: the default model).
  static void member(int slot) {
    auto* w = static_cast<_PC_PARAM_WORK*>(_vq_malloc(sizeof(_PC_PARAM_WORK)));
    // A zeroed sheet is enough for the entry to count the slot as filled; a null pointer is an
    // absent member.
    std::memset(w, 0, sizeof *w);
    GameEnv2.party_pc[slot] = w;
  }
  // The current map, installed: field `fld` (null: none) and a map-flag row
  // whose f_pet is `pet`.
  _FLD_SLOT slot{};
  MAPFLAG_PARAM_SHEET_TAG row{};
  // Row and slot are wiped on each call, so nothing carries over from an earlier map. The slot
  // keeps a pointer to the member row, so both must stay in place for as long as CurrentFld is
  // set.
  void current_map(_FLD_ENV* fld, bool pet) {
    row = {};
    param_bits_set(&row, MAPFLAG_BITS[5], pet ? 1 : 0);  // f_pet
    slot = {};
    slot.proc = 2;
    slot.fld = fld;
    slot.map_flag = &row;
    CurrentFld = &slot;
  }
  // The objects released for the next entry; the map (not the game's own
  // slot) stays.
  static void objects_released() {
    _FLD_SLOT* keep = CurrentFld;
    // CurrentFld is null during the release so that obj_all_release does not see the test's slot,
    // and is put back for the next enter().
    CurrentFld = nullptr;
    obj_all_release();
    CurrentFld = keep;
  }
  // The task body is a lambda without captures, so it reaches the list through this static;
  // enter() must set it before starting the task.
  static inline chara_list* entered_;
  void enter() {
    entered_ = &list;
    in_task([] { scp_chara_list_entry(entered_); });
  }
  // The object id is 1000 plus the entry's index in the list, so an entry that is left out leaves
  // a gap and does not shift the later ids.
  static _OBJECT* entry_obj(int index) { return obj_find_id(1000 + index); }
  static int party_objects() {
    int n = 0;
    // The ring is closed through ObjectRoot, which is the end mark and not an object itself.
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) n += (o->stat & OBJ_STAT_PARTY) != 0;
    return n;
  }
  // New objects go in at the head of the ring, so the one created right after the leader is its
  // prev. Reaching ObjectRoot there means nothing was created after the leader.
  static _OBJECT* follower() { return Player1 && Player1->prev != &ObjectRoot ? Player1->prev : nullptr; }
};

// One table row: the name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct Case {
  const char* name;
  std::function<void(ScpList&)> run;
};

const Case kCases[] = {
    {"AnEntryAddedOnlyInThePreloadIsNotCreated",
     [](ScpList& t) {
       GameFlag = GAME_FLAG_PRELOAD;
       scp_chara_list_add(&t.list, -1, &t.added[0]);
       scp_chara_list_add(&t.list, -1, &t.added[1]);
       GameFlag = 0;  // the real read_main adds only the second again
       scp_chara_list_add(&t.list, -1, &t.added[1]);
       // Flag 1 marks an entry seen only in the preload, 2 one that the real run added as well;
       // entry 0 stays at 1 and gets no object.
       EXPECT_EQ(t.list.tag_add_flag[0], 1);
       EXPECT_EQ(t.list.tag_add_flag[1], 2);
       t.enter();
       EXPECT_EQ(ScpList::entry_obj(0), nullptr);
       ASSERT_NE(ScpList::entry_obj(1), nullptr);
       EXPECT_EQ(ScpList::entry_obj(1)->scp_tbl, &t.added[1]);
       EXPECT_EQ(CurrentScene, &t.list);
       // The module's data goes with its scene: nothing keeps pointing there.
       scp_chara_list_release();
       EXPECT_EQ(CurrentScene, nullptr);
       // The object itself outlives the release; only its pointer into the module's tag is cut.
       EXPECT_EQ(ScpList::entry_obj(1)->scp_tbl, nullptr);
     }},
    {"AnEntryAddedTwiceIsRegisteredOnce",
     [](ScpList& t) {
       scp_chara_list_add(&t.list, 14, &t.added[0]);
       scp_chara_list_add(&t.list, 14, &t.added[0]);
       // A second tag with the same model word is a new entry but shares the slot: entry_max goes
       // to 2, while model_max goes from 1 to 2 only once.
       scp_chara_list_add(&t.list, 14, &t.added[1]);
       EXPECT_EQ(t.list.entry_max, 2);
       EXPECT_EQ(t.list.model_max, 2);
       EXPECT_EQ(t.list.model_id[1], 14);
       EXPECT_EQ(t.added[0].model, 1);
       EXPECT_EQ(t.added[1].model, 1);
     }},
    {"The63rdModelWordAndEntryAreTakenThe64thRefusedWithBothLines",
     [](ScpList& t) {
       t.list.model_max = 62;
       // Slots 1 to 61 get the words 201 to 261, so neither 500 nor 501 matches a loaded model and
       // each needs a new slot.
       for (int i = 1; i < 62; ++i) t.list.model_id[i] = 200 + i;
       t.list.entry_max = 62;
       scp_chara_list_add(&t.list, 500, &t.added[0]);
       EXPECT_EQ(t.list.model_max, 63);
       EXPECT_EQ(t.list.entry_max, 63);
       EXPECT_EQ(t.added[0].model, 62);
       EXPECT_FALSE(ScpList::has_dev_line("scp_chara_list_add()"));
       // 5 is a marker value: a refused add that still wrote to the tag would replace it.
       t.added[1].model = 5;
       scp_chara_list_add(&t.list, 501, &t.added[1]);
       EXPECT_EQ(t.list.model_max, 63);
       EXPECT_EQ(t.list.entry_max, 63);
       EXPECT_EQ(t.list.tag_add[63], nullptr);
       EXPECT_EQ(t.added[1].model, 5);  // not registered: not touched
       EXPECT_TRUE(ScpList::has_dev_line("scp_chara_list_add()"));
       EXPECT_TRUE(ScpList::has_dev_line(" 追加できるモデル数を超えています"));
       EXPECT_TRUE(ScpList::has_dev_line(" 追加できるキャラクタ数を超えています"));
     }},
    {"AnEntryWithoutASlotBecomesAnInvisibleTalkableMarkerOfRadius20",
     [](ScpList& t) {
       // Only the model table is full here; the entry table is empty, so the entry is registered,
       // but with model -1.
       t.list.model_max = 63;
       t.added[0].talk_r = 0.0f;
       scp_chara_list_add(&t.list, 777, &t.added[0]);
       EXPECT_EQ(t.added[0].model, -1);
       t.enter();
       const _OBJECT* o = ScpList::entry_obj(0);
       ASSERT_NE(o, nullptr);
       EXPECT_EQ(o->mdl, nullptr);
       EXPECT_EQ(o->stat & OBJ_STAT_VISIBLE, 0u);
       EXPECT_NE(o->stat & OBJ_STAT_TALK, 0u);
       EXPECT_EQ(o->talk_r, 20.0f);
     }},
    {"ArrivalMinus1KeepsThePartyAtPc",
     [](ScpList& t) {
       ScpList::member(0);
       t.enter();
       ASSERT_NE(Player1, nullptr);
       EXPECT_EQ(Player1->pos[0], 30.0f);
       EXPECT_EQ(Player1->pos[2], 40.0f);
       EXPECT_EQ(scp_map_come_id, -1);
       EXPECT_EQ(t.trace_count("elevator arrival -1 none"), 1);
     }},
    {"APetWithoutFPetOnlyWithFlag22",
     [](ScpList& t) {
       ScpList::member(0);
       ScpList::member(3);
       t.enter();
       EXPECT_EQ(ScpList::party_objects(), 1);
       obj_all_release();
       // Slot 3 is the pet's. The count rises from 1 to 2 with the same members, so the flag alone
       // decides.
       flag_bit_set(22);
       t.enter();
       EXPECT_EQ(ScpList::party_objects(), 2);
     }},
    {"OnAMapWithFPetThePetUnlessFlag23AndFlag22Wins",
     [](ScpList& t) {
       ScpList::member(0);
       ScpList::member(3);
       t.current_map(nullptr, true);
       t.enter();
       EXPECT_EQ(ScpList::party_objects(), 2);
       ScpList::objects_released();
       flag_bit_set(23);
       t.enter();
       EXPECT_EQ(ScpList::party_objects(), 1);
       ScpList::objects_released();
       // Flag 23 is still set from the pass before, so this pass shows that 22 overrides it.
       flag_bit_set(22);
       t.enter();
       EXPECT_EQ(ScpList::party_objects(), 2);
     }},
    {"ArrivalLink0OpensTheDoorAtTheLeaderAtOnceMinus1LeavesIt",
     [](ScpList& t) {
       ScpList::member(0);
       _FLD_ENV* f = fldtest::field(2);
       for (s32 i = 0; i < 2; ++i) {
         _FLD_OBJ& o = f->map->obj[i];
         o.common_id = 85 + i;  // a plain pair
         o.pos[0] = 30.0f;      // where the leader stands (no exit walls: it stays at pc)
         o.pos[2] = 40.0f;
       }
       t.current_map(f, false);
       for (s32 link : {-1, 0}) {
         ScpList::objects_released();
         // Both parts start visible in each pass, so the check below sees only what this entry
         // did. An opened door is one with both parts hidden.
         for (s32 i = 0; i < 2; ++i) f->map->obj[i].flag &= ~FOBJ_HIDDEN;
         scp_map_next_id = link;
         t.enter();
         EXPECT_EQ(scp_map_come_id, link);
         for (s32 i = 0; i < 2; ++i) EXPECT_EQ((f->map->obj[i].flag & FOBJ_HIDDEN) != 0, link == 0) << link << " " << i;
       }
     }},
    {"FollowersAtAlpha0UnlessFlag21",
     [](ScpList& t) {
       ScpList::member(0);
       ScpList::member(1);
       t.enter();
       ASSERT_NE(ScpList::follower(), nullptr);
       EXPECT_EQ(ScpList::follower()->color[3], 0.0f);
       EXPECT_EQ(Player1->color[3], 1.0f);
       obj_all_release();
       flag_bit_set(21);
       t.enter();
       ASSERT_NE(ScpList::follower(), nullptr);
       EXPECT_EQ(ScpList::follower()->color[3], 1.0f);
       EXPECT_FALSE(flag_bit(21));  // used once
       // At once, clamped: the followers only, or with a null object the
       // leader too.
       Player1->color[3] = 0.5f;
       // The leader's 0.5 is neither limit, so a write to it would show. 1.5 is clamped to 1 for
       // the follower; the null call then clamps -1 to 0 for both.
       scp_obj_set_alpha(Player1, 2, 1.5f);
       EXPECT_EQ(ScpList::follower()->color[3], 1.0f);
       EXPECT_EQ(Player1->color[3], 0.5f);
       scp_obj_set_alpha(nullptr, 2, -1.0f);
       EXPECT_EQ(ScpList::follower()->color[3], 0.0f);
       EXPECT_EQ(Player1->color[3], 0.0f);
     }},
    {"CollisionRowsAndSmallCharacters",
     [](ScpList& t) {
       struct Row {
         s32 word;
         f32 r;
         bool small;
       };
       // 0x3008d is 3 * 65536 + 141: the variant sits in the upper half of the word and the
       // character number in the lower.
       static const Row rows[] = {{14, 13.3f, false}, {0x3008d, 5.6f, true}, {119, 10.5f, false}};
       static chara_list_tag tag;
       static int at;
       for (at = 0; at < 3; ++at) {
         tag = {.uid = 1, .name = "c", .type = 1, .model = 0};
         t.in_task([] { scp_chara_entry(rows[at].word, &tag, at); });
         const _OBJECT* o = ScpList::entry_obj(at);
         ASSERT_NE(o, nullptr) << rows[at].word;
         EXPECT_FLOAT_EQ(o->r, rows[at].r) << rows[at].word;
         EXPECT_FLOAT_EQ(o->char_r, rows[at].r) << rows[at].word;
         EXPECT_EQ((o->scp_stat & SCP_STAT_SMALL) != 0, rows[at].small) << rows[at].word;
       }
     }},
    {"ALookWithAHeadTurnOf799ChangesNothingOf800TurnsTheBody",
     [](ScpList&) {
       static chara_list_tag tag;
       static _OBJECT* o;
       tag = {.uid = 1, .name = "c", .type = 1, .model = 0};
       ScpList::in_task([] { o = scp_chara_entry(14, &tag, 0); });
       ASSERT_NE(o, nullptr);
       ASSERT_NE(o->mdl, nullptr);
       // The limit is tested from both sides: with the head at 799 the body stays at 1000, with
       // 800 the turn is added, 1000 + 800 = 1800.
       o->rot[1] = 1000;
       o->mdl->head_rot[1] = 799;
       ScpList::in_task([] { scp_set_motion_init(o, 166, 0, 0); });
       EXPECT_EQ(o->rot[1], 1000);
       EXPECT_EQ(o->motnum, 101);
       o->mdl->head_rot[1] = 800;
       ScpList::in_task([] { scp_set_motion_init(o, 166, 0, 0); });
       EXPECT_EQ(o->rot[1], 1800);
       // Without a model nothing is read.
       _OBJECT* bare = obj_create(5);
       o = bare;
       ScpList::in_task([] { scp_set_motion_init(o, 166, 0, 0); });
       EXPECT_EQ(bare->rot[1], 0);
     }},
};

// Each table row runs as its own test with a fresh fixture, so flags and lists set by one case do
// not reach the next.
class ScpListCase : public ScpList, public testing::WithParamInterface<size_t> {};
TEST_P(ScpListCase, Builds) { kCases[GetParam()].run(*this); }
INSTANTIATE_TEST_SUITE_P(Table, ScpListCase, testing::Range(size_t{0}, std::size(kCases)),
                         [](const testing::TestParamInfo<size_t>& i) { return std::string(kCases[i.param].name); });

// entry_max 200, a model slot 90, and 65 objects asked for (two party
// members and 63 entries): the counters are read as bounds, the slot as no
// model, the object that does not fit is left out; each with its line.
TEST_F(ScpList, DamagedListsGiveTheirLinesAndStayInBounds) {
  // Two party objects leave room for 62 of the 64, so entries 0 to 61 fit and entry 62 is the one
  // reported.
  member(0);
  member(1);
  list.entry_max = 200;
  for (chara_list_tag& tag : list.tag) tag = {.uid = 3, .name = "m", .type = 1, .model = -1};
  list.tag[5].model = 90;
  enter();
  EXPECT_TRUE(has_dev_line("character list: entry_max 200 read as 63"));
  EXPECT_TRUE(has_dev_line("character list: model slot 90 read as no model"));
  EXPECT_TRUE(has_dev_line("scp_chara_entry: entry 62 (uid 3) has no object (64 live)"));
  EXPECT_EQ(total_obj_max, OBJ_MAX);
  // A bad model slot costs the entry its model, not its object.
  ASSERT_NE(entry_obj(5), nullptr);
  EXPECT_EQ(entry_obj(5)->mdl, nullptr);
  EXPECT_EQ(list.entry_max, 200);  // module data is read, not repaired

  list.model_max = -4;
  // The model word is still taken, in slot 1 because the count is read as 1, although entry_max
  // 200 reads as 63 and the entry itself is refused.
  scp_chara_list_add(&list, 14, &added[0]);
  EXPECT_TRUE(has_dev_line("character list: model_max -4 read as 1"));
  EXPECT_EQ(list.model_id[1], 14);
  EXPECT_EQ(list.tag_add[63], nullptr);  // the entry table is full
}
}  // namespace
