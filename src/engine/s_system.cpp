#include "engine/s_system.h"
#include <cstring>
#include <vector>
#include "engine/vq_alloc.h"
#include "base/trace.h"
#include "sdk/os.h"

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
s32 g_bg_id;  // the last background function's id
}  // namespace

void InitListAll() {
  for (_CELL_HEAD& h : gSystemGrp) h.prev = h.next = head_node(&h);
  g_bg_id = 0;  // with the lists made anew, no background function is known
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

// --- background functions

namespace {
// The block of a background function: its program cell in head 46, the
// thread record, the id and the function, then the argument copy at the
// next 32-byte boundary. The thread runs on a pool stack of the OS stand-in
// (the sizes callers ask for are below its minimum), so the block holds no stack.
struct BgFuncCell {
  _PRG_ENTRY cell;  // status 0 while the function runs, 1 once it returned
  OSThread tid;
  s32 no;
  BgFunc func;
  s32 arg_size;
};
constexpr u32 kBgArgOffset = GH_ALIGN_UP(static_cast<u32>(sizeof(BgFuncCell)), 32u);
constexpr OSPriority kBgPriority = 31;

void* bg_arg(BgFuncCell* c) { return reinterpret_cast<u8*>(c) + kBgArgOffset; }
BgFuncCell* bg_cell(_PRG_CELL* node) { return static_cast<BgFuncCell*>(node->addr); }

void* bg_func_thread(void* p) {
  auto* c = static_cast<BgFuncCell*>(p);
  c->func(bg_arg(c));
  c->cell.status = 1;
  return nullptr;
}

// The thread record lives in the cell: the cell goes only once the thread
// has ended, not as soon as the function has returned.
void bg_func_wait(void* addr, _PRG_CELL*) {
  auto* c = static_cast<BgFuncCell*>(addr);
  if (c->cell.status == 1 && OSIsThreadTerminated(&c->tid)) DeletePrgList(&c->cell);
}
}  // namespace

s32 BgFuncEntry(BgFunc func, s32 argsize, const void* args, s32 stacksize) {
  (void)stacksize;
  u32 n = argsize > 0 ? static_cast<u32>(argsize) : 0;
  if (!OSGetCurrentThread()) {
    // Outside game threads (unit tests of start-up code) nothing else runs:
    // the function runs to its end at once, on a copy of its arguments.
    std::vector<u8> copy(GH_ALIGN_UP(n, 32u) + 32);
    if (args && n) std::memcpy(copy.data(), args, n);
    func(copy.data());
    return ++g_bg_id;
  }
  auto* c = reinterpret_cast<BgFuncCell*>(
      EntryPrgList(&gSystemGrp[PRG_BGFUNC], bg_func_wait, static_cast<s32>(kBgArgOffset + GH_ALIGN_UP(n, 32u))));
  c->no = ++g_bg_id;
  c->func = func;
  c->arg_size = static_cast<s32>(n);
  if (args && n) std::memcpy(bg_arg(c), args, n);
  if (!OSCreateThread(&c->tid, bg_func_thread, c, nullptr, 0, kBgPriority, OS_THREAD_ATTR_DETACH)) {
    DeletePrgList(&c->cell);
    gh_trace("report Can't create file system thread");
    return -1;
  }
  OSResumeThread(&c->tid);
  return c->no;
}

s32 BgFuncStatus(s32 id) {
  _CELL_HEAD* h = &gSystemGrp[PRG_BGFUNC];
  for (_PRG_CELL* n = h->next; n != head_node(h); n = n->next)
    if (bg_cell(n)->no == id) return bg_cell(n)->cell.status == 0 ? 1 : 0;
  return 0;
}

s32 BgFuncFind(BgFunc func) {
  s32 count = 0;
  _CELL_HEAD* h = &gSystemGrp[PRG_BGFUNC];
  for (_PRG_CELL* n = h->next; n != head_node(h); n = n->next)
    count += bg_cell(n)->func == func && bg_cell(n)->cell.status == 0;
  return count;
}

void BgFuncSync() { ExecPrgList(&gSystemGrp[PRG_BGFUNC]); }
