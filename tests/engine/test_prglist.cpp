// Program lists and the scene-change clean-up.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "base/trace.h"
#include "sdk/os.h"
#include "tests/support/startup_fixture.h"
#include "test_tasks_fixture.h"

namespace {

std::vector<std::string> g_log;

struct Cell {
  _PRG_ENTRY hdr;
  const char* name;
  int runs;
};

struct PrgLists : TaskSystemTest {
  void SetUp() override {
    TaskSystemTest::SetUp();
    g_log.clear();
  }
};

Cell* make(s32 head, const char* name, PrgFunc f) {
  auto* c = reinterpret_cast<Cell*>(EntryPrgList(&gSystemGrp[head], f, sizeof(Cell)));
  c->name = name;
  return c;
}

void log_run(void* addr, _PRG_CELL*) {
  auto* c = static_cast<Cell*>(addr);
  ++c->runs;
  g_log.push_back(c->name);
}

int count(s32 head) {
  int n = 0;
  for (_PRG_CELL* p = gSystemGrp[head].next; p != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[head]); p = p->next) ++n;
  return n;
}

TEST_F(PrgLists, CellsRunInOrderAndMayDeleteThemselves) {
  make(0, "a", log_run);
  make(0, "self", [](void* addr, _PRG_CELL* node) {
    log_run(addr, node);
    DeletePrgList(static_cast<_PRG_ENTRY*>(addr));
  });
  Cell* c = make(0, "c", log_run);
  EXPECT_EQ(c->hdr.ctrl.list, &gSystemGrp[0]);
  EXPECT_EQ(c->hdr.ctrl.addr, c);
  EXPECT_EQ(c->hdr.status, 0);
  ExecPrgList(&gSystemGrp[0]);
  ExecPrgList(&gSystemGrp[0]);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a", "self", "c", "a", "c"}));
  EXPECT_EQ(count(0), 2);
}

TEST_F(PrgLists, CreationDeletionAndDrawCallbacks) {
  static int cnst, dest;
  cnst = dest = 0;
  auto* c = reinterpret_cast<Cell*>(EntryPrgList2(
      &gSystemGrp[26], log_run, [](void* c) { ++cnst; EXPECT_EQ(static_cast<Cell*>(c)->runs, 0); },
      [](void*) { ++dest; }, sizeof(Cell)));
  EXPECT_EQ(cnst, 1);
  c->name = "c";
  SetDrawPrgList(&gSystemGrp[41], [](void* addr, _PRG_CELL* node) {
    EXPECT_EQ(node->addr, addr);
    g_log.push_back("draw");
  }, &c->hdr);
  ExecPrgList(&gSystemGrp[26]);
  ExecPrgList(&gSystemGrp[41]);
  EXPECT_EQ(FindPrgList(&gSystemGrp[26], log_run), &c->hdr);
  EXPECT_EQ(FindPrgList(&gSystemGrp[0], log_run), nullptr);
  DeletePrgList(&c->hdr);
  EXPECT_EQ(dest, 1);
  EXPECT_EQ(count(26), 0);
  EXPECT_EQ(count(41), 0);  // the draw registration went with it
  EXPECT_EQ(g_log, (std::vector<std::string>{"c", "draw"}));
}

TEST_F(PrgLists, MapJumpEndsPerMapWorkOnly) {
  static int ended;
  ended = 0;
  auto on_end = [](_TsSys*) { ++ended; };
  _TsSys* anchors[] = {TsCtrlGrp0_Dest, TsCtrlGrp1_Dest, TsCtrlGrp2_Dest, TsCtrlBtlEff_Dest, TsCtrlEff_Dest,
                       TsCtrlGrp3_Dest, TsCtrlBGrp0_Dest, TsCtrlBGrp3_Dest, TsCtrlB2Grp1_Dest,
                       TsDrawGrp2_Dest, TsDrawFB_Dest};
  for (_TsSys* a : anchors) {
    _TsSys* t = _TsChild(a, [](_TsSys*) {}, 0x1800);
    t->done_func = on_end;
    _TsChild(t, [](_TsSys*) {}, 0)->done_func = on_end;
  }
  _TsSys* kept = _TsCreate(&TsCtrlGrp2, [](_TsSys*) {}, 0);
  kept->done_func = on_end;
  TsGrpExec(&TsCtrlGrp2);  // one of them suspended or not, all go
  for (s32 h = 0; h < PRG_HEAD_COUNT; ++h) make(h, "x", log_run);
  MapJumpDoneExe();
  EXPECT_EQ(ended, 2 * 11);
  for (_TsSys* a : anchors) EXPECT_EQ(a->child.cnt, 0);
  EXPECT_EQ(TsCtrlGrp2.cnt, 2);  // its anchor and the task created in the group itself
  for (s32 h = 0; h < PRG_HEAD_COUNT; ++h) {
    bool per_map = (h >= 24 && h <= 45 && h != 33 && h != 38);
    EXPECT_EQ(count(h), per_map ? 0 : 1) << "head " << h;
  }
  vq_alloc_sync();
}

TEST_F(PrgLists, MapJumpEndsPerMapWorkInItsFixedOrder) {
  // Anchors in the order their children end, which is not their creation
  // order (the effect anchors swap).
  _TsSys* const order[] = {TsCtrlGrp0_Dest,   TsCtrlGrp1_Dest,   TsCtrlGrp2_Dest,   TsCtrlEff_Dest,
                           TsCtrlBtlEff_Dest, TsCtrlGrp3_Dest,   TsCtrlBGrp0_Dest,  TsCtrlBGrp1_Dest,
                           TsCtrlBGrp2_Dest,  TsCtrlBGrp3_Dest,  TsCtrlB2Grp0_Dest, TsCtrlB2Grp1_Dest,
                           TsCtrlB2Grp2_Dest, TsCtrlB2Grp3_Dest, TsDrawGrp0_Dest,   TsDrawGrp1_Dest,
                           TsDrawGrp2_Dest,   TsDrawGrp3_Dest,   TsDrawFB_Dest};
  static std::vector<_TsSys*> ended_under;
  static std::vector<s32> deleted;
  ended_under.clear();
  deleted.clear();
  // Children made in reverse order, so neither the creation nor the anchors'
  // list order can pass for the clean-up order.
  for (int i = 18; i >= 0; --i)
    _TsChild(order[i], [](_TsSys*) {}, 0)->done_func = [](_TsSys* t) { ended_under.push_back(t->parent); };
  const s32 heads[] = {24, 25, 26, 27, 29, 30, 31, 32, 34, 35, 36, 37, 28, 39, 40, 41, 42, 43, 44, 45};
  for (int i = 19; i >= 0; --i) {
    auto* c = reinterpret_cast<Cell*>(EntryPrgList2(&gSystemGrp[heads[i]], log_run, nullptr, [](void* p) {
      deleted.push_back(static_cast<s32>(static_cast<Cell*>(p)->runs));
    }, sizeof(Cell)));
    c->runs = heads[i];  // the head, for the deletion callback
  }
  MapJumpDoneExe();
  EXPECT_EQ(ended_under, std::vector<_TsSys*>(std::begin(order), std::end(order)));
  EXPECT_EQ(deleted, std::vector<s32>(std::begin(heads), std::end(heads)));
  vq_alloc_sync();
}

TEST_F(PrgLists, DeleteAllLeavesTheHeadEmpty) {
  static int dest;
  dest = 0;
  for (int i = 0; i < 5; ++i) EntryPrgList2(&gSystemGrp[23], log_run, nullptr, [](void*) { ++dest; }, 64);
  DeleteAllPrgList(&gSystemGrp[23]);
  EXPECT_EQ(dest, 5);
  EXPECT_EQ(count(23), 0);
  EXPECT_EQ(gSystemGrp[23].prev, reinterpret_cast<_PRG_CELL*>(&gSystemGrp[23]));
}

// Background functions run on threads of the OS stand-in, so the test body
// runs as the main game thread; the thread runs while the main thread waits.
TEST_F(PrgLists, BackgroundFunctionsRunAndAreCollected) {
  int rc = OSRunMainThread([](void*) {
    static int seen[2];
    struct Arg { int slot, value; };
    auto fn = [](void* p) {
      auto* a = static_cast<Arg*>(p);
      seen[a->slot] = a->value;
      OSSleepMilliseconds(5);  // still running while the main thread looks
    };
    Arg a0{0, 41}, a1{1, 42};
    s32 id0 = BgFuncEntry(fn, sizeof(Arg), &a0, 0x1000);
    a0.value = 0;  // the function has its own copy
    s32 id1 = BgFuncEntry(fn, sizeof(Arg), &a1, 0x2000);
    EXPECT_EQ(id0, 1);
    EXPECT_EQ(id1, 2);
    EXPECT_EQ(BgFuncStatus(id0), 1);
    EXPECT_EQ(BgFuncFind(fn), 2);
    // A frame: the main thread waits, the background threads run and end.
    while (BgFuncFind(fn)) {
      BgFuncSync();
      OSSleepMilliseconds(1);
    }
    EXPECT_EQ(seen[0], 41);
    EXPECT_EQ(seen[1], 42);
    EXPECT_EQ(BgFuncStatus(id0), 0);
    for (int i = 0; i < 10 && gSystemGrp[PRG_BGFUNC].next != reinterpret_cast<_PRG_CELL*>(&gSystemGrp[PRG_BGFUNC]); ++i) {
      BgFuncSync();
      OSSleepMilliseconds(1);
    }
    EXPECT_EQ(count(PRG_BGFUNC), 0);  // cells released once their threads ended
    EXPECT_EQ(BgFuncStatus(id1), 0);  // an id whose cell is gone
    EXPECT_EQ(BgFuncStatus(99), 0);
    return 0;
  }, nullptr);
  EXPECT_EQ(rc, 0);
}

// A background function whose thread cannot be made (here: every thread
// stack of the OS stand-in is taken) is undone: -1, no cell, a report.
TEST_F(PrgLists, BackgroundFunctionWithoutAThreadIsUndoneAndReported) {
  std::filesystem::path dir = gh_test::temp_dir("bgfunc");
  ASSERT_TRUE(gh_trace_open((dir / "trace.txt").c_str()));
  static int ran;
  ran = 0;
  int rc = OSRunMainThread([](void*) {
    // Threads below the main thread's priority that are never resumed hold
    // their stacks until the end of the run.
    static OSThread holders[512];
    int held = 0;
    while (held < 512 && OSCreateThread(&holders[held], [](void*) -> void* { return nullptr; }, nullptr, nullptr, 0,
                                        OS_PRIORITY_MAX, OS_THREAD_ATTR_DETACH))
      ++held;
    if (held == 512) return 1;
    s32 blocks = vq_heap_info(gSmallHeap)->block_num;
    int arg = 5;
    s32 id = BgFuncEntry([](void*) { ++ran; }, sizeof arg, &arg, 0x1000);
    if (id != -1) return 2;
    if (count(PRG_BGFUNC) != 0) return 3;
    if (vq_heap_info(gSmallHeap)->block_num != blocks) return 4;  // the cell went back
    BgFuncSync();
    return 0;
  }, nullptr);
  gh_trace_close();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ran, 0);
  std::vector<std::string> lines = gh_test::read_lines(dir / "trace.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "report Can't create file system thread"), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
