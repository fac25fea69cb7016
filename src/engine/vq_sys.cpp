#include "engine/vq_sys.h"
#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdarg>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/s_system.h"

#if GH_SANITIZE
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

// The stack switch shared with the OS stand-in's threads (sdk/os_switch.S):
// saves the callee-saved registers and the SSE/x87 control words on the
// current stack, stores the stack pointer in *save_sp, loads new_sp and
// restores the same frame from there. No signal mask, no system call.
extern "C" void os_stack_switch(void** save_sp, void* new_sp);

_TsGrp TsCtrlGrp0, TsCtrlGrp1, TsCtrlGrp2, TsCtrlGrp3;
_TsGrp TsCtrlBGrp0, TsCtrlBGrp1, TsCtrlBGrp2, TsCtrlBGrp3;
_TsGrp TsCtrlB2Grp0, TsCtrlB2Grp1, TsCtrlB2Grp2, TsCtrlB2Grp3;
_TsGrp TsDrawGrp0, TsDrawGrp1, TsDrawGrp2, TsDrawGrp3;
_TsGrp TsDrawGrpFB;
_TsGrp* const TsCtrlGrpTbl[4] = {&TsCtrlGrp0, &TsCtrlGrp1, &TsCtrlGrp2, &TsCtrlGrp3};
_TsGrp* const TsCtrlBGrpTbl[4] = {&TsCtrlBGrp0, &TsCtrlBGrp1, &TsCtrlBGrp2, &TsCtrlBGrp3};
_TsGrp* const TsCtrlB2GrpTbl[4] = {&TsCtrlB2Grp0, &TsCtrlB2Grp1, &TsCtrlB2Grp2, &TsCtrlB2Grp3};
_TsGrp* const TsDrawGrpTbl[4] = {&TsDrawGrp0, &TsDrawGrp1, &TsDrawGrp2, &TsDrawGrp3};

_TsSys *TsCtrlGrp0_Dest, *TsCtrlGrp1_Dest, *TsCtrlGrp2_Dest;
_TsSys *TsCtrlBtlEff_Dest, *TsCtrlEff_Dest, *TsCtrlGrp3_Dest;
_TsSys *TsCtrlBGrp0_Dest, *TsCtrlBGrp1_Dest, *TsCtrlBGrp2_Dest, *TsCtrlBGrp3_Dest;
_TsSys *TsCtrlB2Grp0_Dest, *TsCtrlB2Grp1_Dest, *TsCtrlB2Grp2_Dest, *TsCtrlB2Grp3_Dest;
_TsSys *TsDrawGrp0_Dest, *TsDrawGrp1_Dest, *TsDrawGrp2_Dest, *TsDrawGrp3_Dest;
_TsSys* TsDrawFB_Dest;

_TsSys* TsCurID;
s32 TsWXFlag;

namespace {

alignas(64) u8 ts_shared_stack[TS_SHARED_STACK_SIZE];
// The minimum-size task whose frames are on the shared stack, if any.
_TsSys* ts_shared_owner;

// The far (low) end of every task stack holds this pattern; a task that ran
// past it has overwritten memory that is not its own.
constexpr u64 kCanary = 0x5441534b53544b21ull;  // "TASKSTK!"
constexpr u32 kCanaryWords = 4;

void put_canary(u8* lo) {
  auto* w = reinterpret_cast<u64*>(lo);
  for (u32 i = 0; i < kCanaryWords; ++i) w[i] = kCanary;
}

// The name of the program's function at `fn`, from the executable's own
// symbol table (only on the way to a fatal stop). Empty when not found.
void function_name(const void* fn, char* out, size_t cap) {
  out[0] = 0;
  int fd = open("/proc/self/exe", O_RDONLY);
  if (fd < 0) return;
  struct stat st{};
  void* map = fstat(fd, &st) == 0 ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (map == MAP_FAILED) return;
  const auto* base = static_cast<const u8*>(map);
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(base);
  const auto* sh = reinterpret_cast<const Elf64_Shdr*>(base + eh->e_shoff);
  auto addr = reinterpret_cast<std::uintptr_t>(fn);
  for (int i = 0; i < eh->e_shnum && !out[0]; ++i) {
    if (sh[i].sh_type != SHT_SYMTAB || sh[i].sh_link >= eh->e_shnum) continue;
    const auto* sym = reinterpret_cast<const Elf64_Sym*>(base + sh[i].sh_offset);
    const char* names = reinterpret_cast<const char*>(base + sh[sh[i].sh_link].sh_offset);
    for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k) {
      if (ELF64_ST_TYPE(sym[k].st_info) != STT_FUNC) continue;
      if (addr < sym[k].st_value || addr >= sym[k].st_value + (sym[k].st_size ? sym[k].st_size : 1)) continue;
      const char* raw = names + sym[k].st_name;
      int status = 0;
      char* plain = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
      std::snprintf(out, cap, "%s", status == 0 && plain ? plain : raw);
      std::free(plain);
      break;
    }
  }
  munmap(map, static_cast<size_t>(st.st_size));
}

[[noreturn]] void ts_fatal(const _TsSys* t, const char* what) {
  char name[256];
  void* fn = t ? reinterpret_cast<void*>(t->exec_func) : nullptr;
  if (fn) function_name(fn, name, sizeof name);
  std::fprintf(stderr, "fatal: %s in task %p (control function %s at %p)\n", what,
               static_cast<const void*>(t), fn && name[0] ? name : "?", fn);
  std::fflush(nullptr);
  std::_Exit(70);
}

void check_canary(const _TsSys* t) {
  const auto* w = reinterpret_cast<const u64*>(t->stack_lo);
  for (u32 i = 0; i < kCanaryWords; ++i)
    if (w[i] != kCanary) ts_fatal(t, "stack overflow");
}

void task_entry();

// A fresh stack whose first switch restores zeroed registers and the default
// control words and "returns" into task_entry, aligned as after a call.
void* ctx_make(u8* top) {
  auto* sp = reinterpret_cast<u64*>(reinterpret_cast<std::uintptr_t>(top) & ~std::uintptr_t{15});
  *--sp = 0;  // task_entry's return address: it never returns
  *--sp = reinterpret_cast<u64>(&task_entry);
  for (int i = 0; i < 6; ++i) *--sp = 0;  // rbp rbx r12 r13 r14 r15
  *--sp = 0x1f80ull | (0x037full << 32);   // MXCSR, x87 control word
  return sp;
}

void unpoison_stack(const _TsSys* t) {
#if GH_SANITIZE
  // Frames abandoned on this stack leave their red zones poisoned.
  __asan_unpoison_memory_region(t->stack_lo, t->stack_size);
#else
  (void)t;
#endif
}

// Scheduler -> task.
void switch_to_task(_TsSys* t) {
#if GH_SANITIZE
  void* fake = nullptr;
  __sanitizer_start_switch_fiber(&fake, t->stack_lo, t->stack_size);
  os_stack_switch(&t->sys_reg, t->reg);
  __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#else
  os_stack_switch(&t->sys_reg, t->reg);
#endif
}

// In the task, right after it got control.
inline void arrived_in_task(_TsSys* t) {
#if GH_SANITIZE
  __sanitizer_finish_switch_fiber(t->fake_stack, &t->sys_stack_lo, &t->sys_stack_size);
#else
  (void)t;
#endif
}

// Task -> scheduler. `final`: this context is abandoned and never resumed.
void switch_to_scheduler(_TsSys* t, bool final) {
#if GH_SANITIZE
  __sanitizer_start_switch_fiber(final ? nullptr : &t->fake_stack, t->sys_stack_lo, t->sys_stack_size);
#endif
  os_stack_switch(&t->reg, t->sys_reg);
  // Resumed by the next run.
  arrived_in_task(t);
}

// A task's first run starts here, on its own stack; it is the current task.
void task_entry() {
  _TsSys* t = TsCurID;
  t->fake_stack = nullptr;
  arrived_in_task(t);
  t->exec_func(t);
  // Returned: the next run starts from the top again.
  t->status &= ~TS_ST_STARTED;
  switch_to_scheduler(t, true);
  __builtin_unreachable();
}

void exec_one(_TsSys* t) {
  // The flag says whether a control function is running: a skipped run
  // leaves it as it was (0 between tasks, 1 inside a task that runs a group).
  if (t->status & TS_ST_PAUSED) return;
  if (t->wait > 1) {
    --t->wait;
    return;
  }
  s32 outer_wx = TsWXFlag;
  TsWXFlag = 1;
  t->tp = TsCurID;
  TsCurID = t;
  if (!(t->status & TS_ST_STARTED)) {
    t->status |= TS_ST_STARTED;
    // Own stack: 32 bytes below the block's end, aligned down to 64;
    // shared stack: 32 bytes below its end.
    u8* top = t->stack_lo + t->stack_size;
    if (!(t->status & TS_ST_SHARED))
      top = reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(top) & ~std::uintptr_t{63});
    t->reg = ctx_make(top);
  }
  bool shared = t->status & TS_ST_SHARED;
  if (shared) {
    // A second one would start at the same stack top, over the first's frames.
    if (ts_shared_owner) ts_fatal(t, "minimum-size task run from inside another minimum-size task");
    ts_shared_owner = t;
  }
  switch_to_task(t);
  if (shared) ts_shared_owner = nullptr;
  check_canary(t);
  // The task's frames are gone when it returned or ended itself.
  if (!(t->status & TS_ST_STARTED) || (t->status & TS_ST_ENDED)) unpoison_stack(t);
  TsCurID = t->tp;
  TsWXFlag = outer_wx;
}

// Walks a group in list order, each task then its children (recursively),
// taking the next node first so that a task may end itself.
template <class Visit>
void grp_walk(_TsGrp* grp, Visit visit) {
  _QNODE* end = qlist_end(grp);
  for (_QNODE* n = grp->next; n != end;) {
    _QNODE* next = n->next;
    auto* t = reinterpret_cast<_TsSys*>(n);
    if (!(t->status & TS_ST_ENDED)) visit(t);
    // Children run right after their parent, paused or not, also those the
    // parent created in this run. A parent that ended has none left.
    if (t->child.cnt) grp_walk(&t->child, visit);
    n = next;
  }
}

_TsSys* ts_new(TsFunc func, s32 size) {
  u32 want = size > 0 ? static_cast<u32>(size) : 0;
  bool shared = want <= TS_RECORD_SIZE;
  u32 block = shared ? TS_RECORD_SIZE : want * TS_STACK_SCALE;
  auto* t = static_cast<_TsSys*>(_vq_small_alloc(block));
  if (!t) {
    std::fprintf(stderr, "fatal: no memory for a task of %u bytes\n", block);
    std::fflush(nullptr);
    std::_Exit(70);
  }
  std::memset(t, 0, sizeof(_TsSys));
  init_qlist(&t->child);
  t->work_size = static_cast<s32>(block);
  t->status = TS_ST_INIT;
  t->exec_func = func;
  if (shared) {
    t->status |= TS_ST_SHARED;
    t->stack_lo = ts_shared_stack;
    t->stack_size = TS_SHARED_STACK_SIZE - 32;
    put_canary(ts_shared_stack);  // checked after every run, so rewriting it hides nothing
  } else {
    auto lo = GH_ALIGN_UP(reinterpret_cast<std::uintptr_t>(t) + TS_RECORD_SIZE, std::uintptr_t{64});
    auto hi = reinterpret_cast<std::uintptr_t>(t) + block - 32;
    t->stack_lo = reinterpret_cast<u8*>(lo);
    t->stack_size = static_cast<u32>(hi - lo);
    put_canary(t->stack_lo);
  }
  return t;
}

}  // namespace

_TsSys* _TsCreate(_TsGrp* grp, TsFunc func, s32 size) {
  _TsSys* t = ts_new(func, size);
  add_qlist(grp, &t->node);
  return t;
}

_TsSys* _TsChild(_TsSys* parent, TsFunc func, s32 size) {
  _TsSys* t = ts_new(func, size);
  t->status |= TS_ST_CHILD;
  t->parent = parent;
  add_qlist(&parent->child, &t->node);
  return t;
}

void TsWait(s32 n) {
  _TsSys* t = TsCurID;
  if (!t || !(t->status & TS_ST_STARTED) || TsWXFlag != 1)
    ts_fatal(t, "TsWait outside a task's control function");
  // The next shared-stack task would overwrite this task's frames.
  if (t->status & TS_ST_SHARED) ts_fatal(t, "TsWait in a minimum-size task");
  t->wait = n;
  switch_to_scheduler(t, false);
  TsWXFlag = 1;
}

void TsDoneOne(_TsSys* t) {
  if (t->status & TS_ST_ENDED) return;  // already ended: nothing left to unlink
  // The done functions run outside any control function. A task that ends
  // another goes on in its own control function afterwards, and may yield.
  const s32 wx = TsWXFlag;
  TsWXFlag = 0;
  while (t->child.cnt) TsDoneOne(reinterpret_cast<_TsSys*>(t->child.next));
  if (t->done_func) {
    _TsSys* cur = TsCurID;
    TsCurID = t;
    t->done_func(t);
    TsCurID = cur;
  }
  t->status |= TS_ST_ENDED;
  del_qnode(&t->node);
  if (t->status & TS_ST_HEAP) _vq_delay_free(t, 0x20, 0);
  if (t->status & TS_ST_STARTED) {
    if (t == TsCurID) switch_to_scheduler(t, true);  // does not come back
    // Suspended elsewhere: its frames are dropped without unwinding.
    unpoison_stack(t);
  }
  TsWXFlag = wx;
}

void TsGrpExec(_TsGrp* grp) {
  grp_walk(grp, [](_TsSys* t) { exec_one(t); });
}

void TsGrpExecDraw(_TsGrp* grp) {
  TsWXFlag = 0;
  grp_walk(grp, [](_TsSys* t) {
    if (t->draw_func) t->draw_func(t);
  });
}

void TsGrpDone(_TsGrp* grp) {
  while (grp->cnt) TsDoneOne(reinterpret_cast<_TsSys*>(grp->next));
}

void KsDoneFunc(_TsSys*) {}

void InitVqTsCommonGrp() {
  for (_TsGrp* g : TsCtrlGrpTbl) init_qlist(g);
  for (_TsGrp* g : TsCtrlBGrpTbl) init_qlist(g);
  for (_TsGrp* g : TsCtrlB2GrpTbl) init_qlist(g);
  for (_TsGrp* g : TsDrawGrpTbl) init_qlist(g);
  init_qlist(&TsDrawGrpFB);
  TsCtrlGrp0_Dest = _TsCreate(&TsCtrlGrp0, KsDoneFunc, 0);
  TsCtrlGrp1_Dest = _TsCreate(&TsCtrlGrp1, KsDoneFunc, 0);
  TsCtrlGrp2_Dest = _TsCreate(&TsCtrlGrp2, KsDoneFunc, 0);
  TsCtrlBtlEff_Dest = _TsCreate(&TsCtrlGrp3, KsDoneFunc, 0);
  TsCtrlEff_Dest = _TsCreate(&TsCtrlGrp3, KsDoneFunc, 0);
  TsCtrlGrp3_Dest = _TsCreate(&TsCtrlGrp3, KsDoneFunc, 0);
  _TsSys** b[] = {&TsCtrlBGrp0_Dest, &TsCtrlBGrp1_Dest, &TsCtrlBGrp2_Dest, &TsCtrlBGrp3_Dest};
  _TsSys** b2[] = {&TsCtrlB2Grp0_Dest, &TsCtrlB2Grp1_Dest, &TsCtrlB2Grp2_Dest, &TsCtrlB2Grp3_Dest};
  _TsSys** d[] = {&TsDrawGrp0_Dest, &TsDrawGrp1_Dest, &TsDrawGrp2_Dest, &TsDrawGrp3_Dest};
  for (int i = 0; i < 4; ++i) *b[i] = _TsCreate(TsCtrlBGrpTbl[i], KsDoneFunc, 0);
  for (int i = 0; i < 4; ++i) *b2[i] = _TsCreate(TsCtrlB2GrpTbl[i], KsDoneFunc, 0);
  for (int i = 0; i < 4; ++i) *d[i] = _TsCreate(TsDrawGrpTbl[i], KsDoneFunc, 0);
  TsDrawFB_Dest = _TsCreate(&TsDrawGrpFB, KsDoneFunc, 0);
}

void MapJumpDoneExe() {
  _TsSys* const anchors[] = {
      TsCtrlGrp0_Dest,  TsCtrlGrp1_Dest,  TsCtrlGrp2_Dest,  TsCtrlEff_Dest,   TsCtrlBtlEff_Dest,
      TsCtrlGrp3_Dest,  TsCtrlBGrp0_Dest, TsCtrlBGrp1_Dest, TsCtrlBGrp2_Dest, TsCtrlBGrp3_Dest,
      TsCtrlB2Grp0_Dest, TsCtrlB2Grp1_Dest, TsCtrlB2Grp2_Dest, TsCtrlB2Grp3_Dest, TsDrawGrp0_Dest,
      TsDrawGrp1_Dest,  TsDrawGrp2_Dest,  TsDrawGrp3_Dest,  TsDrawFB_Dest};
  for (_TsSys* a : anchors) TsGrpDone(&a->child);
  static const s32 heads[] = {24, 25, 26, 27, 29, 30, 31, 32, 34, 35,
                              36, 37, 28, 39, 40, 41, 42, 43, 44, 45};
  for (s32 h : heads) DeleteAllPrgList(&gSystemGrp[h]);
}
