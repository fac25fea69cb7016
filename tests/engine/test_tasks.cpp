// Tasks: runs, waits, children, pausing, ending, and their stacks.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "test_tasks_fixture.h"

namespace {

// Task callbacks here capture nothing, so what they record goes to globals or function statics.
// Each test must reset its own statics before creating tasks.
std::vector<std::string> g_task_log;
int g_runs[8];

struct Tasks : TaskSystemTest {
  void SetUp() override {
    TaskSystemTest::SetUp();
    g_task_log.clear();
    for (int& r : g_runs) r = 0;
  }
  // One frame of a single group, with the frame-end release of task blocks.
  static void frame(_TsGrp* g) {
    // Blocks of ended tasks are released by the sync after the run, so a test that calls TsGrpExec
    // or TsDoneOne directly can still read an ended task until it syncs.
    TsGrpExec(g);
    vq_alloc_sync();
    ++FrameCount;
  }
};

// Reads work as a C string, so the log helpers suit only tasks labelled by named() or with a null
// work. Some tests below keep an integer there instead.
std::string name_of(_TsSys* t) { return t->work ? static_cast<const char*>(t->work) : "?"; }

void log_run(_TsSys* t) { g_task_log.push_back("run " + name_of(t)); }
// Also records whether TsCurID points at the ending task while its done_func runs.
void log_done(_TsSys* t) { g_task_log.push_back("done " + name_of(t) + (TsCurID == t ? " cur" : " notcur")); }
void log_draw(_TsSys* t) { g_task_log.push_back("draw " + name_of(t)); }

_TsSys* named(_TsSys* t, const char* name) {
  t->work = const_cast<char*>(name);
  return t;
}

// Returning does not end a task: it stays in its group and is called afresh on the next run,
// whether it has its own stack or, with size 0, the shared one.
TEST_F(Tasks, ReturningFunctionStartsFromTheTopEachRun) {
  static int entries, after;
  entries = after = 0;
  _TsCreate(&TsCtrlGrp1, [](_TsSys*) { ++entries; }, 0x1800);
  _TsCreate(&TsCtrlGrp1, [](_TsSys*) { ++after; }, 0);  // shared stack
  for (int i = 0; i < 3; ++i) frame(&TsCtrlGrp1);
  EXPECT_EQ(entries, 3);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(TsCurID, nullptr);
  EXPECT_EQ(TsWXFlag, 0);
}

TEST_F(Tasks, WaitResumesAtTheNthFollowingRun) {
  // TsWait(n) in run 1 resumes in run 1 + max(n, 1).
  static int resumed_at, run;
  for (int n : {-1, 0, 1, 2, 3, 7}) {
    static int arg;
    arg = n;
    resumed_at = run = 0;
    _TsSys* t = _TsCreate(&TsCtrlGrp0, [](_TsSys*) {
      TsWait(arg);
      resumed_at = run;
      // Parks the task for the remaining runs. Without it the function would return, start again
      // from the top and overwrite resumed_at with a later run.
      TsWait(1000);
    }, 0x2000);
    for (run = 1; run <= 10; ++run) frame(&TsCtrlGrp0);
    EXPECT_EQ(resumed_at, 1 + (n < 1 ? 1 : n)) << "TsWait(" << n << ")";
    // The parked task must go before the next n, or it would still be in the group beside the new
    // one.
    TsDoneOne(t);
    vq_alloc_sync();
  }
}

TEST_F(Tasks, WXFlagIsSetExactlyWhileAControlFunctionRuns) {
  static std::vector<int> seen;
  seen.clear();
  static _TsGrp inner;
  init_qlist(&inner);
  _TsCreate(&inner, [](_TsSys*) { seen.push_back(TsWXFlag); }, 0);
  _TsSys* outer = _TsCreate(&TsCtrlGrp0, [](_TsSys*) {
    seen.push_back(TsWXFlag);
    TsGrpExec(&inner);  // a group run from inside a task
    seen.push_back(TsWXFlag);
    TsWait(1);
    seen.push_back(TsWXFlag);
  }, 0x2000);
  // The added 10 marks values seen while drawing, so 10 in the expected list means the flag was 0
  // there.
  outer->draw_func = [](_TsSys*) { seen.push_back(10 + TsWXFlag); };
  TsGrpExec(&TsCtrlGrp0);
  seen.push_back(TsWXFlag);
  TsGrpExecDraw(&TsCtrlGrp0);
  TsGrpExec(&TsCtrlGrp0);
  // In order: outer before, inner, outer after the nested run, outside any task, drawing, and
  // outer resumed by the second run.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 0, 10, 1}));
}

TEST_F(Tasks, TaskThatEndsAnotherMayStillYield) {
  static std::vector<int> seen;
  seen.clear();
  static _TsSys* other;
  other = _TsCreate(&TsCtrlGrp1, [](_TsSys*) {}, 0x2000);
  other->done_func = [](_TsSys*) { seen.push_back(TsWXFlag); };
  _TsCreate(&TsCtrlGrp0, [](_TsSys* self) {
    TsDoneOne(other);
    seen.push_back(TsWXFlag);
    TsWait(1);
    seen.push_back(2);
    TsDoneOne(self);
  }, 0x2000);
  TsGrpExec(&TsCtrlGrp0);
  TsGrpExec(&TsCtrlGrp0);
  // The done_func called within TsDoneOne sees 0, yet the flag is 1 again when the calling task
  // goes on, and its wait then resumes normally.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(Tasks, LocalsSurviveWaitsWhileOtherTasksRun) {
  static int sums[3];
  auto body = [](_TsSys* t) {
    int id = static_cast<int>(reinterpret_cast<std::intptr_t>(t->work));
    // Volatile keeps the values in stack memory across the waits. Each task writes its own range
    // (id * 1000 + i), so a write by another task would change the sum, which is otherwise 0 + 1 +
    // ... + 63 = 2016.
    volatile int local[64];
    for (int i = 0; i < 64; ++i) local[i] = id * 1000 + i;
    for (int k = 0; k < 5; ++k) TsWait(1);
    int s = 0;
    for (int i = 0; i < 64; ++i) s += local[i] - id * 1000;
    sums[id] = s;
    TsDoneOne(t);
  };
  for (int i = 0; i < 3; ++i) _TsCreate(&TsCtrlGrp2, body, 0x1800)->work = reinterpret_cast<void*>(std::intptr_t{i});
  // Five waits of 1 bring each task to its end in the sixth run, so eight frames are enough.
  for (int f = 0; f < 8; ++f) frame(&TsCtrlGrp2);
  for (int s : sums) EXPECT_EQ(s, 64 * 63 / 2);
  EXPECT_EQ(TsCtrlGrp2.cnt, 1);  // the anchor alone
}

TEST_F(Tasks, ChildCreatedDuringParentRunRunsRightAfterIt) {
  _TsSys* a = named(_TsCreate(&TsCtrlGrp1, [](_TsSys* t) {
    log_run(t);
    // The count test keeps a later run from adding a second child.
    if (t->child.cnt == 0) named(_TsChild(t, log_run, 0), "child");
  }, 0), "a");
  named(_TsCreate(&TsCtrlGrp1, log_run, 0), "b");
  frame(&TsCtrlGrp1);
  EXPECT_EQ(g_task_log, (std::vector<std::string>{"run a", "run child", "run b"}));
  _TsSys* c = reinterpret_cast<_TsSys*>(a->child.next);
  EXPECT_EQ(c->parent, a);
  EXPECT_EQ(c->status & 0xffff, TS_ST_HEAP | TS_ST_CHILD | TS_ST_SHARED);
}

TEST_F(Tasks, PausedTaskSkipsControlButChildrenAndDrawGoOn) {
  _TsSys* p = named(_TsCreate(&TsCtrlGrp0, log_run, 0), "p");
  p->draw_func = log_draw;
  _TsSys* c = named(_TsChild(p, log_run, 0), "c");
  c->draw_func = log_draw;
  // Only the parent is flagged; the child's own status is untouched, so it still runs.
  p->status |= TS_ST_PAUSED;
  TsGrpExec(&TsCtrlGrp0);
  EXPECT_EQ(TsWXFlag, 0);  // a skipped run leaves no stale flag behind
  TsGrpExecDraw(&TsCtrlGrp0);
  EXPECT_EQ(g_task_log, (std::vector<std::string>{"run c", "draw p", "draw c"}));
}

TEST_F(Tasks, EndingAParentEndsDescendantsFirstInListOrder) {
  _TsSys* p = named(_TsCreate(&TsCtrlGrp0, log_run, 0x2000), "p");
  _TsSys* c1 = named(_TsChild(p, log_run, 0), "c1");
  named(_TsChild(c1, log_run, 0x1800), "g1")->done_func = log_done;
  named(_TsChild(p, log_run, 0), "c2")->done_func = log_done;
  p->done_func = log_done;
  c1->done_func = log_done;
  TsDoneOne(p);
  // Depth first: g1 goes before its parent c1, then c2, and p last. TsCurID follows each ending
  // task in turn and is null once all are done.
  EXPECT_EQ(g_task_log, (std::vector<std::string>{"done g1 cur", "done c1 cur", "done c2 cur", "done p cur"}));
  EXPECT_EQ(TsCtrlGrp0.cnt, 1);
  EXPECT_EQ(TsCurID, nullptr);
  EXPECT_TRUE(p->status & TS_ST_ENDED);
  TsDoneOne(p);  // a second end does nothing
  EXPECT_EQ(g_task_log.size(), 4u);
}

TEST_F(Tasks, TaskEndingItselfLeavesAtOnce) {
  static bool after;
  after = false;
  _TsSys* t = named(_TsCreate(&TsCtrlGrp3, [](_TsSys* t) {
    log_run(t);
    TsWait(1);
    TsDoneOne(t);
    after = true;
  }, 0x2000), "t");
  t->done_func = log_done;
  named(_TsCreate(&TsCtrlGrp3, [](_TsSys* t) { log_run(t); TsDoneOne(t); after = true; }, 0), "m");
  frame(&TsCtrlGrp3);
  frame(&TsCtrlGrp3);
  frame(&TsCtrlGrp3);
  EXPECT_FALSE(after);
  // The first frame runs t up to its wait, then m, which ends itself with no done_func to log. The
  // second resumes t just to end it, and the third finds neither.
  EXPECT_EQ(g_task_log, (std::vector<std::string>{"run t", "run m", "done t cur"}));
  EXPECT_EQ(TsCurID, nullptr);
}

TEST_F(Tasks, EndingASuspendedTaskDropsItsStack) {
  static int resumed;
  resumed = 0;
  _TsSys* t = _TsCreate(&TsCtrlGrp0, [](_TsSys*) { TsWait(1); ++resumed; }, 0x1800);
  _TsCreate(&TsCtrlGrp1, [](_TsSys*) {}, 0);
  frame(&TsCtrlGrp0);
  TsDoneOne(t);
  frame(&TsCtrlGrp0);
  EXPECT_EQ(resumed, 0);
  // The released block is reused by the next task, whose stack must be clean.
  static int ok;
  ok = 0;
  // The 4000-byte buffer fits the 0x1800 (6144) byte stack but covers much of it, so leftovers of
  // the old task's stack would be overwritten or show up here.
  _TsCreate(&TsCtrlGrp0, [](_TsSys* t) { char buf[4000]; std::memset(buf, 1, sizeof buf); TsWait(1); ok = buf[3999]; TsDoneOne(t); }, 0x1800);
  frame(&TsCtrlGrp0);
  frame(&TsCtrlGrp0);
  EXPECT_EQ(ok, 1);
}

TEST_F(Tasks, AnchorsAreMinimumTasksInTheirGroups) {
  EXPECT_EQ(TsCtrlGrp3.cnt, 3);
  EXPECT_EQ(reinterpret_cast<_TsSys*>(TsCtrlGrp3.next), TsCtrlBtlEff_Dest);
  EXPECT_EQ(reinterpret_cast<_TsSys*>(TsCtrlGrp3.next->next), TsCtrlEff_Dest);
  // The list is a ring through the group head, so the head's prev is the last task.
  EXPECT_EQ(reinterpret_cast<_TsSys*>(TsCtrlGrp3.prev), TsCtrlGrp3_Dest);
  for (_TsGrp* g : {&TsCtrlGrp0, &TsCtrlBGrp2, &TsCtrlB2Grp3, &TsDrawGrp1, &TsDrawGrpFB}) EXPECT_EQ(g->cnt, 1);
  EXPECT_EQ(TsDrawFB_Dest->status, TS_ST_INIT | TS_ST_SHARED);
  EXPECT_EQ(TsDrawFB_Dest->exec_func, KsDoneFunc);
  EXPECT_EQ(TsDrawFB_Dest->work_size, 860);
}

TEST_F(Tasks, ThousandTasksWaitAndEndAcrossFrames) {
  // Tasks of several sizes, each living a few frames, some ended by others
  // while suspended, some creating children; blocks are reused frame by frame.
  static int ended;
  static std::vector<_TsSys*> live;  // tasks to end from outside, while they live
  ended = 0;
  auto body = [](_TsSys* t) {
    int life = static_cast<int>(reinterpret_cast<std::intptr_t>(t->work));
    char scratch[512];
    std::memset(scratch, life, sizeof scratch);
    // Waits alternate between 1 and 2 runs, so a life of 3 waits 1 + 2 + 1 = 4 runs.
    for (int i = 0; i < life; ++i) TsWait(1 + (i & 1));
    if (scratch[life] != static_cast<char>(life)) std::abort();
    TsDoneOne(t);
  };
  const s32 sizes[] = {0x1800, 0x2000, 0x2800, 0x4000};
  int created = 0;
  // Creating 1000 tasks at 5 a frame takes 200 frames; the loop then goes on until the anchor has
  // no children left.
  for (int f = 0; f < 200 || TsCtrlGrp2_Dest->child.cnt; ++f) {
    for (int k = 0; k < 5 && created < 1000; ++k, ++created) {
      _TsSys* t = _TsChild(TsCtrlGrp2_Dest, body, sizes[created % 4]);
      t->work = reinterpret_cast<void*>(std::intptr_t{1 + created % 7});
      t->done_func = [](_TsSys* t) {
        ++ended;
        // Tasks also end by themselves, so each must leave the list here, or a later
        // TsDoneOne(live.back()) would use a pointer to a released block.
        std::erase(live, t);
      };
      // Every tenth task gets a child that never ends itself; its done_func runs when the parent
      // ends, which gives the extra 100 in the final count.
      if (created % 10 == 0) _TsChild(t, [](_TsSys*) {}, 0)->done_func = [](_TsSys*) { ++ended; };
      if (created % 13 == 0) live.push_back(t);
    }
    if (f % 3 == 0 && !live.empty()) TsDoneOne(live.back());  // often mid-wait
    frame(&TsCtrlGrp2);
    // Stops the test if some task never ends, as the loop has no other bound.
    ASSERT_LT(f, 2000);
  }
  EXPECT_EQ(ended, 1000 + 100);
}

using TasksDeath = Tasks;

// Tasks of size 0 share one stack, so a suspended one could not keep its frames there while others
// run.
TEST_F(TasksDeath, MinimumSizeTaskMayNotWait) {
  _TsCreate(&TsCtrlGrp0, [](_TsSys*) { TsWait(1); }, 0);
  EXPECT_DEATH(TsGrpExec(&TsCtrlGrp0), "TsWait in a minimum-size task");
}

TEST_F(TasksDeath, MinimumSizeTasksDoNotNestOnTheSharedStack) {
  static _TsGrp inner;
  init_qlist(&inner);
  _TsCreate(&inner, [](_TsSys*) {}, 0);
  // Size 0 puts the outer task on the shared stack too. The nested run in the flag test is allowed
  // because its outer task has a 0x2000 stack of its own.
  _TsCreate(&TsCtrlGrp0, [](_TsSys*) { TsGrpExec(&inner); }, 0);
  EXPECT_DEATH(TsGrpExec(&TsCtrlGrp0), "minimum-size task run from inside another");
}

// Does what a too-deep call chain does: writes past the stack's far end,
// into the unused end of its own record region.
void overflowing_task(_TsSys* t) {
  // The 128 bytes straddle the limit, 64 below stack_lo and 64 from it upwards; volatile keeps the
  // stores from being optimised away.
  volatile u8* p = t->stack_lo - 64;
  for (int i = 0; i < 128; ++i) p[i] = 0;
}

TEST_F(TasksDeath, StackOverflowNamesTheTask) {
  _TsCreate(&TsCtrlGrp0, overflowing_task, 0x1800);
  // The pattern wants the function's name in the message, which is why this task uses a named
  // function and not a lambda.
  EXPECT_DEATH(TsGrpExec(&TsCtrlGrp0), "stack overflow in task 0x.*overflowing_task");
}

}  // namespace
