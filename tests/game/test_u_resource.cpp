// Resource lists: sharing, frees during and after the load, resident
// records, waiting, names; and the effect stand-in's lists on them.
#include "effect/eff_if.h"
#include "game/u_resource.h"
#include "tests/game/test_loader_fixture.h"

namespace {
// Counted by the callbacks that read() hands over, so a test can tell whether a record's init and
// done ran. SetUp() zeroes both, as globals outlast the fixture object.
int g_inits, g_dones;
void count_init(_RESOURCE_WORK*) { ++g_inits; }
void count_done(_RESOURCE_WORK*) { ++g_dones; }

// A wait may end with null, so g_waited alone cannot show that the waiting task has finished;
// g_wait_over does.
_RESOURCE_WORK* g_waited;
bool g_wait_over;
// The waiting task's lambda captures nothing, so it reaches the fixture's list through this
// global.
_RESOURCE_WORK* g_head;

class Resources : public LoaderTest {
 protected:
  _RESOURCE_WORK head{};
  void SetUp() override {
    LoaderTest::SetUp();
    g_inits = g_dones = 0;
    g_waited = nullptr;
    g_wait_over = false;
    g_head = &head;
    put("data/a.bin", pattern_bytes(3000, 1));
    put("data/b.bin", pattern_bytes(100, 2));
  }
  _RESOURCE_WORK* read(const char* fname, s32 id, s32 flag = 0) {
    return resource_read(&head, fname, id, nullptr, 16, flag, count_init, count_done, 0);
  }
  bool listed(const _RESOURCE_WORK* r) {
    // The zeroed head has a null next until a record is linked in, so the walk stops at null as
    // well as on coming round to the head.
    for (_RESOURCE_WORK* p = head.next; p && p != &head; p = p->next)
      if (p == r) return true;
    return false;
  }
  // A task waiting for id `id` of the list.
  static void wait_for(s32 id) {
    // Static so that the captureless lambda can read it. A second call before the first task has
    // read it would replace the id for both.
    static s32 s_id;
    s_id = id;
    _TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
      g_waited = resource_find_wait(g_head, s_id, nullptr);
      g_wait_over = true;
      TsDoneOne(t);
    }, 0x4000);
  }
};

TEST_F(Resources, OneIdReadTwiceIsOneRecordWithTwoUsersAndTwoFreesReleaseIt) {
  const s32 before = blocks();
  _RESOURCE_WORK* r = read("data/a.bin", 7);
  ASSERT_NE(r, nullptr);
  // The id decides: 7 is already listed, so the same record comes back despite the other file
  // name, and smf goes from 1 to 2.
  EXPECT_EQ(read("data/other.bin", 7), r);
  EXPECT_EQ(r->smf, 2);
  EXPECT_EQ(r->user, static_cast<void*>(r + 1));
  ASSERT_TRUE(run_until([&] { return (r->flag & RES_READY) != 0; }));
  EXPECT_EQ(r->flag & (RES_OWN_FILE | RES_LOADING), RES_OWN_FILE);
  EXPECT_EQ(g_inits, 1);
  EXPECT_TRUE(same(r->file, pattern_bytes(3000, 1)));
  // The first free takes smf from 2 to 1 and leaves the record listed; the second takes it to 0,
  // which calls done and removes it.
  _resource_free(r);
  EXPECT_TRUE(listed(r));
  EXPECT_EQ(r->smf, 1);
  EXPECT_EQ(g_dones, 0);
  _resource_free(r);
  EXPECT_FALSE(listed(r));
  EXPECT_EQ(g_dones, 1);
  EXPECT_EQ(blocks(), before);  // record, file and loader task all gone
  EXPECT_GE(trace_at("resource freed data/a.bin"), trace_at("resource ready data/a.bin"));
}

TEST_F(Resources, AFreeDuringTheLoadRemovesItWhenTheLoadEndsWithNoCallback) {
  const s32 before = blocks();
  _RESOURCE_WORK* r = read("data/a.bin", 1);
  // The load is still running, so the free cannot remove the record yet: it stays listed with
  // RES_FREE_REQ until the load ends. As init never ran, done is not called either.
  _resource_free(r);
  EXPECT_TRUE(listed(r));
  EXPECT_EQ(r->flag & RES_FREE_REQ, RES_FREE_REQ);
  ASSERT_TRUE(run_until([&] { return !listed(r); }));
  EXPECT_EQ(g_inits, 0);
  EXPECT_EQ(g_dones, 0);
  EXPECT_EQ(blocks(), before);
}

// One of two users lets go during the load: the other still gets the data.
TEST_F(Resources, OneOfTwoUsersFreeingDuringTheLoadLeavesItForTheOther) {
  _RESOURCE_WORK* r = read("data/a.bin", 1);
  read("data/a.bin", 1);
  _resource_free(r);
  EXPECT_EQ(r->smf, 1);
  EXPECT_EQ(r->flag & RES_FREE_REQ, 0);
  wait_for(1);
  ASSERT_TRUE(run_until([] { return g_wait_over; }));
  EXPECT_EQ(g_waited, r);
  EXPECT_EQ(g_inits, 1);
  _resource_free(r);
  EXPECT_FALSE(listed(r));
}

// The last user let go during the load and another asks for it again.
TEST_F(Resources, AReadDuringAPendingFreeTakesTheRecordOver) {
  _RESOURCE_WORK* r = read("data/a.bin", 1);
  _resource_free(r);
  // smf is 1 and not 2 because the user who freed it no longer counts. The record then reaches
  // RES_READY instead of being removed when the load ends.
  EXPECT_EQ(read("data/a.bin", 1), r);
  EXPECT_EQ(r->smf, 1);
  ASSERT_TRUE(run_until([&] { return (r->flag & RES_READY) != 0; }));
  _resource_free(r);
  EXPECT_FALSE(listed(r));
}

TEST_F(Resources, AWaitOnAFailingLoadReturnsNullAndTheRecordGoesWithItsUser) {
  const s32 before = blocks();
  _RESOURCE_WORK* r = read("data/missing.bin", 3);
  wait_for(3);
  ASSERT_TRUE(run_until([] { return g_wait_over; }));
  EXPECT_EQ(g_waited, nullptr);
  EXPECT_TRUE(listed(r));
  // A failed load sets the mark and not RES_READY, but the record stays listed: its user still
  // holds the pointer and has to free it.
  EXPECT_EQ(r->flag & (RES_FREE_REQ | RES_LOADING | RES_READY), RES_FREE_REQ);
  _resource_free(r);
  EXPECT_FALSE(listed(r));
  EXPECT_EQ(g_inits + g_dones, 0);
  EXPECT_EQ(blocks(), before);
}

TEST_F(Resources, AWaitForAnAbsentRecordReturnsAtOnce) {
  wait_for(99);
  frame();
  EXPECT_TRUE(g_wait_over);
  EXPECT_EQ(g_waited, nullptr);
}

TEST_F(Resources, AResidentRecordSurvivesAllFreeAndPlainFrees) {
  static u8 data[32];
  // Data passed in memory needs no load: init runs inside the call and the record is ready at
  // once. RES_OWN_FILE stays clear, as the array belongs to the test.
  _RESOURCE_WORK* r = resource_entry(&head, "mem", 5, "keep", 0, RES_RESIDENT, count_init, count_done, 0, data, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(g_inits, 1);
  EXPECT_EQ(r->flag, RES_RESIDENT | RES_READY);
  // With id 0 the record is found by its name, "keep", and gains a second user.
  EXPECT_EQ(resource_entry(&head, "mem", 0, "keep", 0, 0, nullptr, nullptr, 0, nullptr, 0), r);
  _RESOURCE_WORK* plain = read("data/b.bin", 6);
  ASSERT_TRUE(run_until([&] { return (plain->flag & RES_READY) != 0; }));
  resource_all_free(&head);
  EXPECT_FALSE(listed(plain));
  EXPECT_TRUE(listed(r));
  EXPECT_EQ(r->smf, 2);
  _resource_free(r);
  _resource_free(r);
  EXPECT_TRUE(listed(r));
  EXPECT_EQ(r->smf, 0);
  EXPECT_TRUE(has_dev_line("_resource_free() 常駐ファイルを不正な手段で消そうとしました\n"));
  EXPECT_EQ(g_dones, 1);  // the plain record's
  // Puts one user back, so that resource_free_res has a count to take to 0; unlike the plain free
  // it does remove a resident record.
  r->smf = 1;
  resource_free_res(r);
  EXPECT_FALSE(listed(r));
  EXPECT_EQ(g_dones, 2);
}

TEST_F(Resources, FindByNameOrIdFromTheNewest) {
  static u8 data[4];
  _RESOURCE_WORK* a = resource_entry(&head, "f", 1, "alpha", 0, 0, nullptr, nullptr, 0, data, 0);
  _RESOURCE_WORK* b = resource_entry(&head, "f", 1, "beta", 0, 0, nullptr, nullptr, 0, data, 0);
  // Both records carry id 1. The id gives the later one, while the name still reaches the older.
  EXPECT_EQ(resource_find(&head, 1, nullptr), b);
  EXPECT_EQ(resource_find(&head, 0, "alpha"), a);
  EXPECT_EQ(resource_find(&head, 0, "gamma"), nullptr);
  EXPECT_EQ(resource_find(&head, 2, nullptr), nullptr);
}

TEST_F(Resources, LongNamesAreCutAndPathsThatDoNotFitRefused) {
  static u8 data[4];
  const std::string long_name(100, 'n');
  _RESOURCE_WORK* r = resource_entry(&head, "f", 0, long_name.c_str(), 0, 0, nullptr, nullptr, 0, data, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::strlen(r->name), 63u);
  // The 100-character name still matches the stored 63, so the search has to cut names as the
  // entry did.
  EXPECT_EQ(resource_find(&head, 0, long_name.c_str()), r);
  const std::string long_path = "data/" + std::string(59, 'p');  // 64 bytes: one too many
  const s32 lines = err_print_buf_max;
  EXPECT_EQ(read(long_path.c_str(), 9), nullptr);
  EXPECT_EQ(resource_find(&head, 9, nullptr), nullptr);
  EXPECT_EQ(err_print_buf_max, lines + 1);
  EXPECT_NE(read(long_path.substr(1).c_str(), 9), nullptr);  // 63 fit
}

// A file that cannot be read, asked for twice (and kept): the record stays
// marked until both users have let go, waiters give up, and it is said.
TEST_F(Resources, ALoadWithoutDataStaysMarkedForEveryUser) {
  for (s32 flag : {0, s32(RES_RESIDENT)}) {
    SCOPED_TRACE(flag);
    _RESOURCE_WORK* r = read("data/none.bin", 5, flag);
    EXPECT_EQ(read("data/none.bin", 5, flag), r);
    ASSERT_TRUE(run_until([&] { return !(r->flag & RES_LOADING); }));
    EXPECT_EQ(r->flag & (RES_FREE_REQ | RES_READY), RES_FREE_REQ);
    EXPECT_EQ(r->smf, 2);
    EXPECT_TRUE(has_dev_line("resource: data/none.bin could not be read"));
    wait_for(5);
    frames(2);
    EXPECT_TRUE(g_wait_over);
    EXPECT_EQ(g_waited, nullptr);
    // Reset by hand because SetUp() does not run between the two passes; the second wait would
    // otherwise look finished before it began.
    g_wait_over = false;
    resource_free_res(r);
    EXPECT_TRUE(listed(r));
    resource_free_res(r);
    EXPECT_FALSE(listed(r));
    EXPECT_EQ(g_inits + g_dones, 0);
  }
}

TEST_F(Resources, ARecordThatCannotBeAllocatedIsNull) {
  EXPECT_EQ(resource_create(&head, 1, "big", 0x7FFF0000, 0, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(resource_create(&head, 1, "neg", -1, 0, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(resource_find(&head, 1, nullptr), nullptr);
}

// The effect stand-in: models and packs come through the loader.
TEST_F(Resources, EffectModelsAndPacksLoadIntoListsOfTheirOwn) {
  from_disc("bonbon/o000/o000_01.mdl");
  from_disc("effects/chara/p001.bin");
  _RESOURCE_WORK* m = effect_model_read("bonbon/o000/o000_01", 1);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->fname, "bonbon/o000/o000_01.mdl");
  EXPECT_EQ(m->flag & RES_RESIDENT, RES_RESIDENT);
  EXPECT_EQ(resource_find((&mdl_res_root), 0, "bonbon/o000/o000_01"), m);
  _RESOURCE_WORK* p = pac_file_read("effects/chara/p001.bin", 0, 0x20000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->flag & (RES_RESIDENT | 0x20000), 0x20000);
  // Unlike resource_find, this lookup gives null for a listed record until its load has ended.
  EXPECT_EQ(pac_file_find("effects/chara/p001.bin", 0), nullptr);  // not loaded yet
  // The two flag words are combined, so the bit is left only once both records are ready.
  ASSERT_TRUE(run_until([&] { return (m->flag & p->flag & RES_READY) != 0; }));
  EXPECT_EQ(pac_file_find("effects/chara/p001.bin", 0), p);
  EXPECT_EQ(resource_find((&mdl_res_root), 0, "effects/chara/p001.bin"), nullptr);
  EXPECT_EQ(pac_file_read("system/effect.bin", 1, 0x10000)->flag & (RES_RESIDENT | 0x10000), RES_RESIDENT | 0x10000);
  const std::string long_name(70, 'x');
  EXPECT_EQ(effect_model_read(long_name.c_str(), 0), nullptr);
}
}  // namespace

namespace {
// A damaged effect pack is still a resource, with a line saying so.
TEST_F(Resources, ADamagedEffectPackIsReportedWhenItsLoadEnds) {
  put("effects/chara/p009.bin", {0xFF, 0xFF, 0xFF, 0x7F, 12, 0, 32, 0});  // a directory past the end
  _RESOURCE_WORK* p = pac_file_read("effects/chara/p009.bin", 0, 0);
  // Taken after the request, so the one added line must come from the end of the load.
  const s32 lines = err_print_buf_max;
  ASSERT_TRUE(run_until([&] { return (p->flag & RES_READY) != 0; }));
  EXPECT_EQ(err_print_buf_max, lines + 1);
  EXPECT_TRUE(has_dev_line("effect pack effects/chara/p009.bin: damaged directory"));
}
}  // namespace
