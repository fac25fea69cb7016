// Program lists: plain callbacks in the 47 list heads of gSystemGrp, run by
// the main loop in a fixed order; and background functions, run once each in
// a low-priority thread and collected through head 46.
//
// Main game thread only (background functions excepted); nothing is locked.
#pragma once
#include "base/types.h"

struct _PRG_CELL;
struct _PRG_ENTRY;

// A list head: an empty head's prev and next point at the head itself.
struct _CELL_HEAD {
  _PRG_CELL* prev;  // last node
  _PRG_CELL* next;  // first node
};

using PrgFunc = void (*)(void* addr, _PRG_CELL* node);
using PrgCellFunc = void (*)(void* cell);

struct _PRG_CELL {
  _PRG_CELL* prev;
  _PRG_CELL* next;
  _CELL_HEAD* list;  // the head it belongs to
  PrgFunc func;      // called as func(addr, node)
  void* addr;        // the cell itself
  s32 flg;
};
static_assert(offsetof(_PRG_CELL, prev) == offsetof(_CELL_HEAD, prev));
static_assert(offsetof(_PRG_CELL, next) == offsetof(_CELL_HEAD, next));

// The front of every program cell; the creator's own data follows. Callers
// pass the size of their whole record, header included.
struct _PRG_ENTRY {
  _PRG_CELL ctrl;     // node in its list
  _PRG_CELL draw;     // node in an optional draw list
  PrgCellFunc cnst;   // called once when the cell is created, or null
  PrgCellFunc dest;   // called when the cell is deleted, or null
  s32 status;         // 0; background functions set 1 when finished
};

inline constexpr s32 PRG_HEAD_COUNT = 47;
extern _CELL_HEAD gSystemGrp[PRG_HEAD_COUNT];

// Head numbers (see docs/tasks.md for the full role table).
enum : s32 {
  PRG_CTRL0 = 0,         // 0-3: control lists, levels 0-3
  PRG_CTRLB0 = 5,        // 5-8: battle control lists
  PRG_CTRLB2_0 = 10,     // 10-13: second battle control lists
  PRG_AFTER_CTRL = 15,   // after the control passes
  PRG_DRAW0 = 16,        // 16-18: draw lists after draw levels 0-2
  PRG_DRAW_EFFECT = 20,  // after effects and shadows
  PRG_HOME = 21,         // home-button menu layer
  PRG_WARNING = 22,      // warning layer (frame stopped)
  PRG_FB = 23,           // frame-buffer stage
  PRG_CTRL0_DEST = 24,   // 24-27: per-map twins of 0-3
  PRG_CTRLB0_DEST = 29,  // 29-32
  PRG_CTRLB2_0_DEST = 34,  // 34-37
  PRG_AFTER_CTRL_DEST = 39,
  PRG_BEFORE_DRAW_DEST = 40,
  PRG_DRAW0_DEST = 41,   // 41-43
  PRG_BGFUNC = 46,
};
extern _CELL_HEAD* const CtrlGrpTbl[4];
extern _CELL_HEAD* const CtrlBGrpTbl[4];
extern _CELL_HEAD* const CtrlB2GrpTbl[4];
extern _CELL_HEAD* const CtrlGrpTbl_Dest[4];
extern _CELL_HEAD* const CtrlBGrpTbl_Dest[4];
extern _CELL_HEAD* const CtrlB2GrpTbl_Dest[4];

void InitListAll();
// A new cell of `size` bytes (zero-filled, at least sizeof(_PRG_ENTRY)) at the tail.
_PRG_ENTRY* EntryPrgList(_CELL_HEAD* head, PrgFunc func, s32 size);
// The same with creation and deletion callbacks; cnst(cell) runs at once.
_PRG_ENTRY* EntryPrgList2(_CELL_HEAD* head, PrgFunc func, PrgCellFunc cnst, PrgCellFunc dest, s32 size);
void SetDrawPrgList(_CELL_HEAD* head, PrgFunc func, _PRG_ENTRY* cell);
// Runs every program of a list; a program may delete itself while it runs.
void ExecPrgList(_CELL_HEAD* head);
// dest(cell), unlink from both lists, free at once. Returns the former next node.
_PRG_CELL* DeletePrgList(_PRG_ENTRY* cell);
void DeleteAllPrgList(_CELL_HEAD* head);
_PRG_ENTRY* FindPrgList(_CELL_HEAD* head, PrgFunc func);

// Background functions.
using BgFunc = void (*)(void* arg);
// Runs func(copy of args) in a new thread of priority 31; returns its id or -1.
s32 BgFuncEntry(BgFunc func, s32 argsize, const void* args, s32 stacksize);
s32 BgFuncStatus(s32 id);   // 1 while that function has not finished
s32 BgFuncFind(BgFunc func);  // unfinished functions running func
void BgFuncSync();          // releases finished cells: once per frame
