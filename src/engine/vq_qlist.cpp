/*
 * Maintains circular links and a count; as the head is itself a node, inserting and unlinking need
 * no special case for the ends.
 */
#include "engine/vq_qlist.h"

void init_qlist(_QLIST* list) {
  list->prev = list->next = qlist_end(list);
  list->cnt = 0;
}

void add_qlist(_QLIST* list, _QNODE* node) {
  _QNODE* head = qlist_end(list);
  node->next = head;
  node->prev = list->prev;
  list->prev->next = node;
  list->prev = node;
  node->list = list;
  ++list->cnt;
}

// at must be a linked node, not the head, because its list field is read and a head has none.
void ins_qprev(_QNODE* at, _QNODE* node) {
  node->next = at;
  node->prev = at->prev;
  at->prev->next = node;
  at->prev = node;
  node->list = at->list;
  ++node->list->cnt;
}

s32 del_qnode(_QNODE* node) {
  _QLIST* list = node->list;
  node->prev->next = node->next;
  node->next->prev = node->prev;
  return list->cnt--;
}

s32 enum_qlist(_QLIST* list, s32 (*func)(_QNODE*, void*), void* arg) {
  _QNODE* head = qlist_end(list);
  for (_QNODE* n = list->next; n != head;) {
    _QNODE* next = n->next;
    if (s32 r = func(n, arg)) return r;
    n = next;
  }
  return 0;
}
