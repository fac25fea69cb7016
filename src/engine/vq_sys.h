// Tasks: cooperative coroutines run by the main loop in 17 task groups.
//
// A task's control function runs once per run of its group. It may suspend
// itself with TsWait(n) and continue after its n-th following run, keeping
// its locals on its own stack, which lies in the task's heap block behind
// the record. A control function that returns starts again from the top at
// the next run. Tasks of minimum size (block size up to TS_RECORD_SIZE) all
// run on one shared stack and must not call TsWait.
//
// A task ended while it is suspended is dropped, not unwound: its stack is
// simply released. So NO OBJECT WITH A DESTRUCTOR (std::string, containers,
// smart pointers, locks ...) MAY LIVE ACROSS A TsWait in task code.
//
// Everything here runs on the main game thread only; nothing is locked.
#pragma once
#include "base/types.h"
#include "engine/vq_qlist.h"

struct _TsSys;
using _TsGrp = _QLIST;
using TsFunc = void (*)(_TsSys*);

// Status bits. The upper 16 bits hold a constant marker.
enum : u32 {
  TS_ST_HEAP = 0x1,      // the record lives in a heap block, released at its end
  TS_ST_STARTED = 0x2,   // a saved context exists: the next run resumes it
  TS_ST_CHILD = 0x4,
  TS_ST_SHARED = 0x8,    // runs on the shared stack (minimum size)
  TS_ST_ENDED = 0x10,
  TS_ST_PAUSED = 0x20,   // control function skipped; children and draw still run
  TS_ST_INIT = 0xfefe0001u,
};

// A task's block is max(size, TS_RECORD_SIZE) bytes; anything up to this
// size makes a minimum-size task. The record itself is smaller than this on
// this host; the rest of the region is unused and the stack of a larger task
// begins behind it.
inline constexpr u32 TS_RECORD_SIZE = 860;

// Task stacks: sizes given by callers were chosen for a processor with much
// smaller stack frames. Every requested block size above TS_RECORD_SIZE is
// multiplied by this one factor (docs/tasks.md).
inline constexpr u32 TS_STACK_SCALE = 4;
// The stack shared by all minimum-size tasks (16 KB scaled).
inline constexpr u32 TS_SHARED_STACK_SIZE = 0x4000 * TS_STACK_SCALE;

struct _TsSys {
  _QNODE node;      // link in its group or in its parent's child list
  _TsGrp child;     // child tasks
  _TsSys* parent;
  _TsSys* tp;       // the task current before this one started running
  void* reg;        // saved stack of the task (where TsWait left off)
  void* sys_reg;    // saved stack of the scheduler that runs it
  s32 work_size;    // the block size
  s32 wait;         // runs still to skip
  u32 status;
  TsFunc exec_func;
  TsFunc done_func;  // called once when the task ends, or null
  TsFunc draw_func;  // called in the draw phase, or null
  void* work;        // free for the creator
  // Host bookkeeping: the stack this task runs on.
  u8* stack_lo;
  u32 stack_size;
  // The scheduler's stack and the sanitizer's saved state across switches.
  const void* sys_stack_lo;
  size_t sys_stack_size;
  void* fake_stack;
};
static_assert(sizeof(_TsSys) <= TS_RECORD_SIZE);
static_assert(offsetof(_TsSys, node) == 0, "a group's node is its task");

// The 17 groups and their tables by level.
extern _TsGrp TsCtrlGrp0, TsCtrlGrp1, TsCtrlGrp2, TsCtrlGrp3;
extern _TsGrp TsCtrlBGrp0, TsCtrlBGrp1, TsCtrlBGrp2, TsCtrlBGrp3;
extern _TsGrp TsCtrlB2Grp0, TsCtrlB2Grp1, TsCtrlB2Grp2, TsCtrlB2Grp3;
extern _TsGrp TsDrawGrp0, TsDrawGrp1, TsDrawGrp2, TsDrawGrp3;
extern _TsGrp TsDrawGrpFB;
extern _TsGrp* const TsCtrlGrpTbl[4];
extern _TsGrp* const TsCtrlBGrpTbl[4];
extern _TsGrp* const TsCtrlB2GrpTbl[4];
extern _TsGrp* const TsDrawGrpTbl[4];

// The 19 permanent anchor tasks: per-map tasks are their children.
extern _TsSys *TsCtrlGrp0_Dest, *TsCtrlGrp1_Dest, *TsCtrlGrp2_Dest;
extern _TsSys *TsCtrlBtlEff_Dest, *TsCtrlEff_Dest, *TsCtrlGrp3_Dest;
extern _TsSys *TsCtrlBGrp0_Dest, *TsCtrlBGrp1_Dest, *TsCtrlBGrp2_Dest, *TsCtrlBGrp3_Dest;
extern _TsSys *TsCtrlB2Grp0_Dest, *TsCtrlB2Grp1_Dest, *TsCtrlB2Grp2_Dest, *TsCtrlB2Grp3_Dest;
extern _TsSys *TsDrawGrp0_Dest, *TsDrawGrp1_Dest, *TsDrawGrp2_Dest, *TsDrawGrp3_Dest;
extern _TsSys* TsDrawFB_Dest;

// The task whose control, draw or done function is running.
extern _TsSys* TsCurID;
// 1 while a task's control function runs: routines that may yield read it.
extern s32 TsWXFlag;

_TsSys* _TsCreate(_TsGrp* grp, TsFunc func, s32 size);
_TsSys* _TsChild(_TsSys* parent, TsFunc func, s32 size);
// Suspends the current task until its n-th following run (n <= 1: the next).
void TsWait(s32 n);
// Ends a task and, first, all its descendants. Called by the running task on
// itself, it does not return.
void TsDoneOne(_TsSys* task);
void TsGrpExec(_TsGrp* grp);
void TsGrpExecDraw(_TsGrp* grp);
void TsGrpDone(_TsGrp* grp);
void KsDoneFunc(_TsSys* task);
void InitVqTsCommonGrp();
// Scene-change clean-up: ends the anchors' children, empties per-map heads.
void MapJumpDoneExe();
