// The flash-memory request queue: a circular doubly linked list under one
// semaphore, shared by the main thread (appends) and the flash-memory thread
// (takes the head, unlinks it when done).
#include "platform/jx_nand.h"

// Statically an empty list with a free lock, so tNAND_Sync before the
// service starts counts nothing.
_tNQUE_NODE tNQUE_parent = {&tNQUE_parent, &tNQUE_parent};
OSSemaphore tNQUE_ctl_sem = {1, nullptr};

void tNQUE_Init() {
  OSInitSemaphore(&tNQUE_ctl_sem, 1);
  tNQUE_IniNode(&tNQUE_parent);
}

void tNQUE_WaitSema() { OSWaitSemaphore(&tNQUE_ctl_sem); }
void tNQUE_SignalSema() { OSSignalSemaphore(&tNQUE_ctl_sem); }

void tNQUE_IniNode(_tNQUE_NODE* node) { node->next = node->prev = node; }

void tNQUE_AddList(_tNQUE_NODE* node) {
  _tNQUE_NODE* tail = tNQUE_parent.prev;
  node->prev = tail;
  node->next = &tNQUE_parent;
  tail->next = node;
  tNQUE_parent.prev = node;
}

tNQUE_CMD* tNQUE_GetList() {
  tNQUE_WaitSema();
  _tNQUE_NODE* n = tNQUE_parent.next;
  tNQUE_SignalSema();
  // The node is the first member of the request.
  return n == &tNQUE_parent ? nullptr : reinterpret_cast<tNQUE_CMD*>(n);
}

void tNQUE_SubList(_tNQUE_NODE* del_node) {
  tNQUE_WaitSema();
  del_node->prev->next = del_node->next;
  del_node->next->prev = del_node->prev;
  tNQUE_IniNode(del_node);
  tNQUE_SignalSema();
}

s32 tNQUE_GetListNum() {
  tNQUE_WaitSema();
  s32 n = 0;
  for (_tNQUE_NODE* p = tNQUE_parent.next; p != &tNQUE_parent; p = p->next) ++n;
  tNQUE_SignalSema();
  return n;
}
