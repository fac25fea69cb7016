// Intrusive doubly linked lists with a counted head. A head doubles as the
// list's sentinel node: an empty list's prev and next point at the head.
#pragma once
#include "base/types.h"

struct _QLIST;

struct _QNODE {
  _QNODE* prev;
  _QNODE* next;
  _QLIST* list;  // the list the node is in
};

struct _QLIST {
  _QNODE* prev;  // last node
  _QNODE* next;  // first node
  s32 cnt;
};

// The head is walked as a node: its two links sit where a node's do.
static_assert(offsetof(_QLIST, prev) == offsetof(_QNODE, prev));
static_assert(offsetof(_QLIST, next) == offsetof(_QNODE, next));

inline _QNODE* qlist_end(_QLIST* list) { return reinterpret_cast<_QNODE*>(list); }
inline bool qlist_empty(const _QLIST* list) { return list->cnt == 0; }

void init_qlist(_QLIST* list);
void add_qlist(_QLIST* list, _QNODE* node);
void ins_qprev(_QNODE* at, _QNODE* node);
// Unlinks the node; returns the list's count before the removal. The node
// keeps its links, so a walk that stands on it goes on to its old successor.
s32 del_qnode(_QNODE* node);
// Calls func(node, arg) for each node, taking the next node first so that
// func may unlink its own node; stops at and returns the first non-zero result.
s32 enum_qlist(_QLIST* list, s32 (*func)(_QNODE* node, void* arg), void* arg);
