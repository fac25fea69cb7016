#include "engine/s_system.h"
#include <cstring>
#include "engine/vq_alloc.h"

_CELL_HEAD gSystemGrp[PRG_HEAD_COUNT];
_CELL_HEAD* const CtrlGrpTbl[4] = {&gSystemGrp[0], &gSystemGrp[1], &gSystemGrp[2], &gSystemGrp[3]};
_CELL_HEAD* const CtrlBGrpTbl[4] = {&gSystemGrp[5], &gSystemGrp[6], &gSystemGrp[7], &gSystemGrp[8]};
_CELL_HEAD* const CtrlB2GrpTbl[4] = {&gSystemGrp[10], &gSystemGrp[11], &gSystemGrp[12], &gSystemGrp[13]};
_CELL_HEAD* const CtrlGrpTbl_Dest[4] = {&gSystemGrp[24], &gSystemGrp[25], &gSystemGrp[26], &gSystemGrp[27]};
_CELL_HEAD* const CtrlBGrpTbl_Dest[4] = {&gSystemGrp[29], &gSystemGrp[30], &gSystemGrp[31], &gSystemGrp[32]};
_CELL_HEAD* const CtrlB2GrpTbl_Dest[4] = {&gSystemGrp[34], &gSystemGrp[35], &gSystemGrp[36], &gSystemGrp[37]};

namespace {
_PRG_CELL* head_node(_CELL_HEAD* h) { return reinterpret_cast<_PRG_CELL*>(h); }

void link_tail(_CELL_HEAD* h, _PRG_CELL* n) {
  n->next = head_node(h);
  n->prev = h->prev;
  h->prev->next = n;
  h->prev = n;
  n->list = h;
}

// Unlinks; the node keeps its links so that a walk standing on it goes on.
void unlink(_PRG_CELL* n) {
  n->prev->next = n->next;
  n->next->prev = n->prev;
}
}  // namespace

void InitListAll() {
  for (_CELL_HEAD& h : gSystemGrp) h.prev = h.next = head_node(&h);
}

_PRG_ENTRY* EntryPrgList(_CELL_HEAD* head, PrgFunc func, s32 size) {
  u32 n = static_cast<u32>(size) < sizeof(_PRG_ENTRY) ? sizeof(_PRG_ENTRY) : static_cast<u32>(size);
  auto* c = static_cast<_PRG_ENTRY*>(_vq_small_alloc(n));
  std::memset(c, 0, n);  // users rely on a zeroed work area
  c->ctrl.func = func;
  c->ctrl.addr = c;
  link_tail(head, &c->ctrl);
  return c;
}

_PRG_ENTRY* EntryPrgList2(_CELL_HEAD* head, PrgFunc func, PrgCellFunc cnst, PrgCellFunc dest, s32 size) {
  _PRG_ENTRY* c = EntryPrgList(head, func, size);
  c->cnst = cnst;
  c->dest = dest;
  if (cnst) cnst(c);
  return c;
}

void SetDrawPrgList(_CELL_HEAD* head, PrgFunc func, _PRG_ENTRY* c) {
  c->draw.func = func;
  c->draw.addr = c;
  link_tail(head, &c->draw);
}

void ExecPrgList(_CELL_HEAD* head) {
  _PRG_CELL* end = head_node(head);
  for (_PRG_CELL* n = head->next; n != end;) {
    _PRG_CELL* next = n->next;
    n->func(n->addr, n);
    n = next;
  }
}

_PRG_CELL* DeletePrgList(_PRG_ENTRY* c) {
  if (c->dest) c->dest(c);
  if (c->draw.func) unlink(&c->draw);
  _PRG_CELL* next = c->ctrl.next;
  unlink(&c->ctrl);
  _vq_free(c);
  return next;
}

void DeleteAllPrgList(_CELL_HEAD* head) {
  _PRG_CELL* end = head_node(head);
  for (_PRG_CELL* n = head->next; n != end;) n = DeletePrgList(static_cast<_PRG_ENTRY*>(n->addr));
}

_PRG_ENTRY* FindPrgList(_CELL_HEAD* head, PrgFunc func) {
  _PRG_CELL* end = head_node(head);
  for (_PRG_CELL* n = head->next; n != end; n = n->next)
    if (n->func == func) return static_cast<_PRG_ENTRY*>(n->addr);
  return nullptr;
}

// Background functions: wired to the thread stand-in next.
void BgFuncSync() {}
