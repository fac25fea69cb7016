// Game threads under one run baton (os_thread.h, docs/os.md).
//
// Each game thread is a host pthread whose own (host) stack holds only the
// hand-over machinery; the game function runs on a stack in game memory,
// entered with a small stack switch (os_switch.S). Leaving that stack again (exit, or the end of a
// run for threads still alive) switches back to the host stack, so the game
// stack and the thread record are never touched after the thread has ended.
#include "sdk/os_sched.h"
#include "sdk/os_arena.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define GH_ASAN 1
#endif

struct OSHostThread {
  pthread_t pt;
  pthread_cond_t cv;     // signalled when this thread receives the baton
  bool sleeping = false; // waits on cv (under g_mu)
  bool spin = true;      // the baton came back quickly last time: spin first
  s64 handed_at = 0;     // host clock (ns) when the baton was last handed here (under g_mu)
  void* host_sp;        // saved stack pointer on the pthread's own stack
  void* game_sp;        // saved stack pointer on the game stack
  OSThread* t;
  bool entered = false;  // has switched to the game stack
  bool exited = false;   // the game function ended (rather than abandoned)
  void* fake_stack = nullptr;
  const void* host_bottom = nullptr;
  size_t host_size = 0;
  u8* stack_lo;
  size_t stack_size;
  u32 id;
};

extern "C" void os_stack_switch(void** save_sp, void* new_sp);

namespace os_sched {

OSThread* g_current = nullptr;
BOOL g_irq_enabled = 1;
int g_in_interrupt = 0;

namespace {

// ---- stacks in game memory -------------------------------------------------
// The thread-stack region holds the main thread's stack at its top and a pool
// of equal slots below; each slot and the main stack have a guard page at
// their low end. Sanitizer builds use larger stacks (instrumented frames).
#if defined(GH_SANITIZE)
constexpr size_t kMainStack = 4u << 20;
constexpr size_t kSlot = 512u << 10;
#else
constexpr size_t kMainStack = 1u << 20;
constexpr size_t kSlot = 256u << 10;
#endif
constexpr size_t kGuard = 4096;
#if defined(GH_SANITIZE)
constexpr size_t kMinCallerStack = kSlot;  // instrumented frames need more
#else
constexpr size_t kMinCallerStack = 64u << 10;
#endif
constexpr size_t kSlots = (os_mem::kStackSize - kMainStack - kGuard) / kSlot;
constexpr u64 kCanary = 0x5354414b43414e59ull;  // "STAKCANY"
bool g_slot_used[kSlots];

u8* slot_base(size_t i) { return static_cast<u8*>(OSGetStackRegionLo()) + i * kSlot; }

void guard(u8* lo) {
  if (mprotect(lo, kGuard, PROT_NONE) != 0) fatal("cannot protect a stack guard page");
}

int slot_take() {
  for (size_t i = 0; i < kSlots; ++i) {
    if (!g_slot_used[i]) {
      g_slot_used[i] = true;
      guard(slot_base(i));
      return static_cast<int>(i);
    }
  }
  return -1;
}

void stack_unpoison(u8* lo, size_t size) {
#if GH_ASAN
  // Frames left behind by OSExitThread or an ended run stay poisoned otherwise.
  ASAN_UNPOISON_MEMORY_REGION(lo, size);
#else
  (void)lo; (void)size;
#endif
}

// ---- run state --------------------------------------------------------------
pthread_mutex_t g_mu = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_idle_cv;       // posted work arrived (monotonic clock)
pthread_cond_t g_driver_cv = PTHREAD_COND_INITIALIZER;
// The host thread allowed to run. Written under g_mu (release); a thread that
// has just handed the baton on spins on it briefly before sleeping while the
// baton tends to come straight back (see await_baton).
std::atomic<OSHostThread*> g_baton{nullptr};
bool g_shutdown = false;
bool g_run_done = false;
std::atomic<bool> g_active{false};
u32 g_run_gen = 1;
thread_local OSHostThread* t_host = nullptr;

std::vector<OSHostThread*> g_hosts;  // every host thread of the run, live or ended
u32 g_next_id = 0;

OSThread* g_ready_head[32];
OSThread* g_ready_tail[32];
u32 g_ready_mask = 0;

OSThread g_main_thread;
int (*g_main_fn)(void*);
void* g_main_arg;

// Posted work (under g_mu).
struct Post {
  OSPostedFunc fn;
  void* arg;
  u64 request;
};
std::deque<Post> g_posts;      // plain posts, in arrival order
std::vector<Post> g_completed; // completed host requests
u64 g_request_seq = 0;
u32 g_requests_open = 0;
std::atomic<bool> g_posts_maybe{false};

void lock() { pthread_mutex_lock(&g_mu); }
void unlock() { pthread_mutex_unlock(&g_mu); }

struct InitCv {
  InitCv() {
    pthread_condattr_t a;
    pthread_condattr_init(&a);
    pthread_condattr_setclock(&a, CLOCK_MONOTONIC);
    pthread_cond_init(&g_idle_cv, &a);
    pthread_condattr_destroy(&a);
  }
} g_init_cv;

// ---- ready queue ------------------------------------------------------------
void ready_push(OSThread* t) {
  int p = t->priority;
  t->link = nullptr;
  if (g_ready_tail[p]) g_ready_tail[p]->link = t; else g_ready_head[p] = t;
  g_ready_tail[p] = t;
  g_ready_mask |= 1u << p;
}

void ready_remove(OSThread* t) {
  int p = t->priority;
  OSThread* prev = nullptr;
  for (OSThread* x = g_ready_head[p]; x; prev = x, x = x->link) {
    if (x != t) continue;
    if (prev) prev->link = x->link; else g_ready_head[p] = x->link;
    if (g_ready_tail[p] == x) g_ready_tail[p] = prev;
    if (!g_ready_head[p]) g_ready_mask &= ~(1u << p);
    x->link = nullptr;
    return;
  }
}

OSThread* ready_pop() {
  if (!g_ready_mask) return nullptr;
  int p = __builtin_ctz(g_ready_mask);
  OSThread* t = g_ready_head[p];
  g_ready_head[p] = t->link;
  if (!g_ready_head[p]) { g_ready_tail[p] = nullptr; g_ready_mask &= ~(1u << p); }
  t->link = nullptr;
  return t;
}

int best_ready_priority() { return g_ready_mask ? __builtin_ctz(g_ready_mask) : 32; }

// ---- context switching --------------------------------------------------------
void asan_start(void** save, const void* bottom, size_t size) {
#if GH_ASAN
  __sanitizer_start_switch_fiber(save, bottom, size);
#else
  (void)save; (void)bottom; (void)size;
#endif
}
void asan_finish(void* save, const void** bottom, size_t* size) {
#if GH_ASAN
  __sanitizer_finish_switch_fiber(save, bottom, size);
#else
  (void)save; (void)bottom; (void)size;
#endif
}

// Back to the host stack for good: the game function ended or the run did.
[[noreturn]] void leave_game_stack(OSHostThread* h) {
  asan_start(nullptr, h->host_bottom, h->host_size);  // the game fiber ends here
  os_stack_switch(&h->game_sp, h->host_sp);
  __builtin_unreachable();
}

void game_entry();

// Lays out a fresh game stack so that the first os_stack_switch to it
// restores zeroed registers and the default control words, and "returns"
// into game_entry with the stack aligned as after a call.
void* os_stack_prepare(u8* top) {
  auto* sp = reinterpret_cast<u64*>(reinterpret_cast<std::uintptr_t>(top) & ~std::uintptr_t{15});
  *--sp = 0;  // game_entry's return address: it never returns
  *--sp = reinterpret_cast<u64>(&game_entry);
  for (int i = 0; i < 6; ++i) *--sp = 0;  // rbp rbx r12 r13 r14 r15
  *--sp = 0x1F80ull | (0x037Full << 32);   // MXCSR, x87 control word
  return sp;
}

s64 host_now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<s64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Waits until this thread holds the baton; false when the run has ended.
// Spinning a little saves a sleep and a wake-up when the baton comes
// straight back (a quick exchange between two threads), but burns a core
// for nothing when it does not (every wait for the next retrace): a thread
// spins only while its baton came back within the spin time last time
// (measured to the hand-over, not to the wake-up, which a busy host delays).
bool await_baton(OSHostThread* self) {
  constexpr s64 kSpinNs = 20'000;
  const s64 t0 = host_now_ns();
  for (int i = 1; self->spin; ++i) {
    if (g_baton.load(std::memory_order_acquire) == self) return true;
    __builtin_ia32_pause();
    if ((i & 63) == 0 && host_now_ns() - t0 > kSpinNs) break;
  }
  lock();
  self->sleeping = true;
  while (g_baton.load(std::memory_order_relaxed) != self && !g_shutdown) pthread_cond_wait(&self->cv, &g_mu);
  self->sleeping = false;
  bool ok = !g_shutdown;
  self->spin = self->handed_at - t0 <= kSpinNs;
  unlock();
  return ok;
}

// Gives the baton to `next` (chosen by the caller). Unless the caller is
// leaving, waits until the baton comes back.
void pass_baton(OSHostThread* self, OSThread* next, bool leaving) {
  g_current = next;
  next->state = OS_THREAD_STATE_RUNNING;
  g_irq_enabled = next->irq_enabled;
  if (next->host == self) return;
  lock();
  next->host->handed_at = host_now_ns();
  g_baton.store(next->host, std::memory_order_release);
  if (next->host->sleeping) pthread_cond_signal(&next->host->cv);
  unlock();
  if (leaving) return;
  if (!await_baton(self)) leave_game_stack(self);
}

bool take_post(bool idle, Post* out);
void idle_wait();

// The current thread gives up the processor (it has been queued somewhere, or
// is ending). Runs interrupt context and idles as needed until a thread is
// ready, and hands it the baton.
void reschedule(bool leaving) {
  OSHostThread* self = t_host;
  if (g_current && !leaving) g_current->irq_enabled = g_irq_enabled;
  g_current = nullptr;
  g_irq_enabled = 1;  // the scheduler itself runs with interrupts enabled
  for (;;) {
    deliver_interrupts(g_ready_mask == 0);
    if (OSThread* next = ready_pop()) {
      pass_baton(self, next, leaving);
      return;
    }
    idle_wait();
  }
}

void release_thread_stack(OSThread* t, OSHostThread* h) {
  if (*reinterpret_cast<u64*>(t->stack_lo) != kCanary) {
    fatal("stack overflow in game thread %u (stack %p-%p)", t->id,
          static_cast<void*>(t->stack_lo), static_cast<void*>(t->stack_hi));
  }
  stack_unpoison(h->stack_lo, h->stack_size);
  if (t->pool_slot >= 0) g_slot_used[t->pool_slot] = false;
}

// The game function has ended: runs on the host stack, holding the baton.
void finish_thread(OSHostThread* h) {
  OSThread* t = h->t;
  release_thread_stack(t, h);
  t->host = nullptr;
  h->t = nullptr;  // ended: the pthread may be reaped once it has returned
  if (t == &g_main_thread) {
    t->state = OS_THREAD_STATE_MORIBUND;
    g_current = nullptr;
    lock();
    g_baton.store(nullptr, std::memory_order_release);
    g_run_done = true;
    pthread_cond_signal(&g_driver_cv);
    unlock();
    return;
  }
  if (t->attr & OS_THREAD_ATTR_DETACH) {
    t->state = OS_THREAD_STATE_NONE;
  } else {
    t->state = OS_THREAD_STATE_MORIBUND;
  }
  while (OSThread* j = queue_pop(&t->join_queue)) make_ready(j);
  reschedule(true);
}

void game_entry() {
  OSHostThread* h = t_host;
  asan_finish(nullptr, &h->host_bottom, &h->host_size);
  OSThread* t = h->t;
  OSExitThread(t->func(t->param));
}

void* host_main(void* p) {
  auto* h = static_cast<OSHostThread*>(p);
  t_host = h;
  lock();
  h->sleeping = true;
  while (g_baton.load(std::memory_order_relaxed) != h && !g_shutdown) pthread_cond_wait(&h->cv, &g_mu);
  h->sleeping = false;
  bool ended = g_shutdown;
  unlock();
  if (ended) return nullptr;
  h->entered = true;
  asan_start(&h->fake_stack, h->stack_lo, h->stack_size);
  os_stack_switch(&h->host_sp, h->game_sp);
  asan_finish(h->fake_stack, nullptr, nullptr);
  if (h->exited) finish_thread(h);
  // Nothing of h or the thread record is touched after this point: the
  // record may already be released and h reaped by the next baton holder.
  return nullptr;
}

// Joins host threads whose game threads ended and whose pthreads have returned.
void reap() {
  auto it = g_hosts.begin();
  while (it != g_hosts.end()) {
    OSHostThread* h = *it;
    if (h->t == nullptr && pthread_tryjoin_np(h->pt, nullptr) == 0) {
      pthread_cond_destroy(&h->cv);
      delete h;
      it = g_hosts.erase(it);
    } else {
      ++it;
    }
  }
}

bool take_post(bool idle, Post* out) {
  if (!g_posts_maybe.load(std::memory_order_acquire)) return false;
  lock();
  bool got = false;
  // In the virtual mode host work runs only while every game thread waits, so
  // it never lands between two steps of a running thread.
  if (!g_posts.empty() && (!clock_is_virtual() || idle)) {
    *out = g_posts.front();
    g_posts.pop_front();
    got = true;
  } else if (!g_completed.empty() &&
             (!clock_is_virtual() || (idle && g_requests_open == 0))) {
    // Completions, in the virtual mode, wait until the host has finished every
    // open request: then they run in the order the requests began.
    auto first = std::min_element(g_completed.begin(), g_completed.end(),
                                  [](const Post& a, const Post& b) { return a.request < b.request; });
    *out = *first;
    g_completed.erase(first);
    got = true;
  }
  g_posts_maybe.store(!g_posts.empty() || !g_completed.empty(), std::memory_order_release);
  unlock();
  return got;
}

void describe_threads() {
  std::fprintf(stderr, "os: every game thread waits and nothing can wake one:\n");
  for (OSHostThread* h : g_hosts) {
    if (OSThread* t = h->t) {
      std::fprintf(stderr, "  thread %u priority %d state %u suspend %d\n", t->id, t->priority,
                   t->state, t->suspend);
    }
  }
}

// No game thread is ready and no interrupt work is due: waits for the next
// deadline (real clock), jumps to it (virtual clock), or waits for the host.
void idle_wait() {
  lock();
  bool work = !g_posts.empty() || (!g_completed.empty() && (!clock_is_virtual() || g_requests_open == 0));
  if (work) { unlock(); return; }
  OSTimerNode* first = timer_first();
  if (clock_is_virtual()) {
    if (g_requests_open == 0 && first) {
      unlock();
      set_virtual_now(std::max(now(), first->when));
      return;
    }
    if (g_requests_open > 0) {
      pthread_cond_wait(&g_idle_cv, &g_mu);
      unlock();
      return;
    }
    // Nothing armed and nothing outstanding: only a plain post can help.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += 10;
    if (pthread_cond_timedwait(&g_idle_cv, &g_mu, &ts) != 0 && g_posts.empty()) describe_threads();
    unlock();
    return;
  }
  if (first) {
    s64 ns = ticks_to_host_ns(first->when);
    timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pthread_cond_timedwait(&g_idle_cv, &g_mu, &ts);
  } else {
    pthread_cond_wait(&g_idle_cv, &g_mu);
  }
  unlock();
}

void reset_run_state() {
  g_current = nullptr;
  g_irq_enabled = 1;
  g_in_interrupt = 0;
  std::memset(g_ready_head, 0, sizeof g_ready_head);
  std::memset(g_ready_tail, 0, sizeof g_ready_tail);
  g_ready_mask = 0;
  std::fill(std::begin(g_slot_used), std::end(g_slot_used), false);
  g_next_id = 0;
}

}  // namespace

// ---- shared internals -----------------------------------------------------------
void fatal(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::fprintf(stderr, "fatal: os: ");
  std::vfprintf(stderr, fmt, ap);
  std::fprintf(stderr, "\n");
  va_end(ap);
  std::abort();
}

bool run_active() { return g_active.load(std::memory_order_acquire); }

void check_caller(const char* fn) {
  if (!t_host && run_active()) {
    fatal("%s called from a host thread while game threads run; hand work to the game side "
          "with OSPostInterrupt", fn);
  }
}

void make_ready(OSThread* t) {
  t->state = OS_THREAD_STATE_READY;
  if (t->suspend <= 0) ready_push(t);
}

void preempt() {
  OSThread* self = g_current;
  if (!self || g_in_interrupt || best_ready_priority() >= self->priority) return;
  make_ready(self);  // behind the ready threads of its own priority
  reschedule(false);
}

void block_current(const char* fn) {
  if (g_in_interrupt) fatal("%s would block in interrupt context", fn);
  if (!g_current) fatal("%s would block for ever: no game threads run (use OSRunMainThread)", fn);
  reschedule(false);
}

void queue_insert(OSThreadQueue* q, OSThread* t) {
  OSThread** p = &q->head;
  while (*p && (*p)->priority <= t->priority) p = &(*p)->link;
  t->link = *p;
  *p = t;
  t->queue = q;
}

OSThread* queue_pop(OSThreadQueue* q) {
  OSThread* t = q->head;
  if (!t) return nullptr;
  q->head = t->link;
  t->link = nullptr;
  t->queue = nullptr;
  return t;
}

void queue_remove(OSThread* t) {
  if (!t->queue) return;
  for (OSThread** p = &t->queue->head; *p; p = &(*p)->link) {
    if (*p == t) { *p = t->link; break; }
  }
  t->link = nullptr;
  t->queue = nullptr;
}

void run_as_interrupt(void (*fn)(void*), void* arg) {
  BOOL saved = g_irq_enabled;
  g_irq_enabled = 0;
  ++g_in_interrupt;
  fn(arg);
  --g_in_interrupt;
  g_irq_enabled = saved;
}

void deliver_interrupts(bool idle) {
  if (g_in_interrupt || !g_irq_enabled) return;
  for (;;) {
    OSTimerNode* n = timer_first();
    if (n && n->when <= now()) { fire_timer(n); continue; }
    Post p;
    if (take_post((idle && g_ready_mask == 0) || !run_active(), &p)) { run_as_interrupt(p.fn, p.arg); continue; }
    return;
  }
}

}  // namespace os_sched

using namespace os_sched;

// ---- posting from host threads ----------------------------------------------------
void OSPostInterrupt(OSPostedFunc fn, void* arg) {
  lock();
  g_posts.push_back({fn, arg, 0});
  g_posts_maybe.store(true, std::memory_order_release);
  pthread_cond_signal(&g_idle_cv);
  unlock();
}

u64 OSBeginHostRequest() {
  check_caller("OSBeginHostRequest");
  lock();
  u64 r = (static_cast<u64>(g_run_gen) << 32) | ++g_request_seq;
  ++g_requests_open;
  unlock();
  return r;
}

void OSCompleteHostRequest(u64 request, OSPostedFunc fn, void* arg) {
  lock();
  if (static_cast<u32>(request >> 32) == g_run_gen && g_requests_open > 0) {
    --g_requests_open;
    g_completed.push_back({fn, arg, request});
    g_posts_maybe.store(true, std::memory_order_release);
    pthread_cond_signal(&g_idle_cv);
  }  // else: a request of an ended run; its completion is dropped
  unlock();
}

// ---- threads ----------------------------------------------------------------------
namespace {
BOOL create_thread(OSThread* t, void* (*func)(void*), void* param, u8* lo, u8* top, int slot,
                   OSPriority priority, u16 attr) {
  auto* h = new OSHostThread;
  pthread_cond_init(&h->cv, nullptr);
  h->t = t;
  h->stack_lo = lo;
  h->stack_size = static_cast<size_t>(top - lo);
  std::memset(t, 0, sizeof *t);
  t->state = OS_THREAD_STATE_READY;
  t->attr = attr;
  t->priority = priority;
  t->suspend = 1;
  t->irq_enabled = 1;
  t->id = h->id = g_next_id++;
  t->func = func;
  t->param = param;
  t->stack_lo = lo;
  t->stack_hi = top;
  t->pool_slot = slot;
  t->sleep.kind = kTimerSleep;
  t->host = h;
  stack_unpoison(lo, h->stack_size);  // memory may come poisoned from its previous use
  h->game_sp = os_stack_prepare(top);
  *reinterpret_cast<u64*>(lo) = kCanary;
  if (pthread_create(&h->pt, nullptr, host_main, h) != 0) {
    pthread_cond_destroy(&h->cv);
    delete h;
    std::memset(t, 0, sizeof *t);
    return 0;
  }
  g_hosts.push_back(h);
  return 1;
}

OSThread* self_or_die(const char* fn) {
  check_caller(fn);
  if (!g_current) fatal("%s outside a game thread", fn);
  return g_current;
}
}  // namespace

BOOL OSCreateThread(OSThread* t, void* (*func)(void*), void* param, void* stackTop, u32 stackSize,
                    OSPriority priority, u16 attr) {
  check_caller("OSCreateThread");
  if (!run_active()) fatal("OSCreateThread: game threads run only inside OSRunMainThread");
  if (priority < OS_PRIORITY_MIN || priority > OS_PRIORITY_MAX) return 0;
  reap();
  u8* top = static_cast<u8*>(stackTop);
  u8* lo = top - stackSize;
  int slot = -1;
  bool usable = stackTop && stackSize >= kMinCallerStack && OSIsGameMemory(lo) && OSIsGameMemory(top - 1);
  if (!usable) {
    // The caller's stack is left untouched; the thread runs on a pool stack.
    slot = slot_take();
    if (slot < 0) return 0;
    lo = slot_base(slot) + kGuard;
    top = slot_base(slot) + kSlot;
  }
  BOOL ok = create_thread(t, func, param, lo, top, slot, priority, attr);
  if (!ok && slot >= 0) g_slot_used[slot] = false;
  return ok;
}

s32 OSResumeThread(OSThread* t) {
  check_caller("OSResumeThread");
  s32 prev = t->suspend;
  if (prev > 0 && --t->suspend == 0 && t->state == OS_THREAD_STATE_READY) {
    ready_push(t);
    preempt();
  }
  return prev;
}

s32 OSSuspendThread(OSThread* t) {
  check_caller("OSSuspendThread");
  s32 prev = t->suspend++;
  if (prev == 0) {
    if (t == g_current) {
      t->state = OS_THREAD_STATE_READY;  // off the ready queue while suspended
      block_current("OSSuspendThread");
    } else if (t->state == OS_THREAD_STATE_READY) {
      ready_remove(t);
    }
  }
  return prev;
}

void OSExitThread(void* val) {
  OSThread* t = self_or_die("OSExitThread");
  if (g_in_interrupt) fatal("OSExitThread in interrupt context");
  t->val = val;
  t_host->exited = true;
  leave_game_stack(t_host);
}

BOOL OSJoinThread(OSThread* t, void** val) {
  OSThread* self = self_or_die("OSJoinThread");
  if (t == self || (t->attr & OS_THREAD_ATTR_DETACH) || t->state == OS_THREAD_STATE_NONE) return 0;
  if (t->state != OS_THREAD_STATE_MORIBUND) {
    if (t->join_queue.head) return 0;  // one joiner at a time
    self->state = OS_THREAD_STATE_WAITING;
    queue_insert(&t->join_queue, self);
    block_current("OSJoinThread");
    if (t->state != OS_THREAD_STATE_MORIBUND) return 0;  // detached meanwhile
  }
  if (val) *val = t->val;
  t->state = OS_THREAD_STATE_NONE;
  return 1;
}

void OSDetachThread(OSThread* t) {
  check_caller("OSDetachThread");
  t->attr |= OS_THREAD_ATTR_DETACH;
  if (t->state == OS_THREAD_STATE_MORIBUND) t->state = OS_THREAD_STATE_NONE;
  while (OSThread* j = queue_pop(&t->join_queue)) make_ready(j);
  preempt();
}

void OSYieldThread() {
  check_caller("OSYieldThread");
  if (g_in_interrupt) return;
  deliver_interrupts(false);
  OSThread* self = g_current;
  if (!self || best_ready_priority() > self->priority) return;
  make_ready(self);
  reschedule(false);
}

OSThread* OSGetCurrentThread() { return g_current; }

BOOL OSSetThreadPriority(OSThread* t, OSPriority priority) {
  check_caller("OSSetThreadPriority");
  if (priority < OS_PRIORITY_MIN || priority > OS_PRIORITY_MAX) return 0;
  if (t->priority == priority) return 1;
  bool queued_ready = t->state == OS_THREAD_STATE_READY && t->suspend <= 0;
  OSThreadQueue* q = t->queue;
  if (queued_ready) ready_remove(t);
  if (q) queue_remove(t);
  t->priority = priority;
  if (queued_ready) ready_push(t);
  if (q) queue_insert(q, t);
  preempt();  // a ready thread raised above the caller, or the caller lowered
  return 1;
}

OSPriority OSGetThreadPriority(OSThread* t) { return t->priority; }

BOOL OSIsThreadTerminated(OSThread* t) {
  return t->state == OS_THREAD_STATE_MORIBUND || t->state == OS_THREAD_STATE_NONE;
}

BOOL OSIsThreadSuspended(OSThread* t) { return t->suspend > 0; }

void OSSleepTicks(OSTime ticks) {
  check_caller("OSSleepTicks");
  if (g_in_interrupt) fatal("OSSleepTicks in interrupt context");
  OSThread* self = g_current;
  if (!self) {
    // No game threads: the caller is the only thread; let the time pass.
    if (clock_is_virtual()) {
      OSAdvanceTicksForTest(ticks > 0 ? ticks : 0);
    } else if (ticks > 0) {
      s64 ns = OSTicksToNanoseconds(ticks);
      timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
      while (nanosleep(&ts, &ts) != 0) {}
      deliver_interrupts(true);
    }
    return;
  }
  self->sleep.when = now() + (ticks > 0 ? ticks : 0);
  timer_insert(&self->sleep);
  self->state = OS_THREAD_STATE_WAITING;
  block_current("OSSleepTicks");
}

void OSSleepMilliseconds(u32 ms) { OSSleepTicks(OSMillisecondsToTicks(ms)); }

void OSInitThreadQueue(OSThreadQueue* q) { q->head = nullptr; }

void OSSleepThread(OSThreadQueue* q) {
  OSThread* self = self_or_die("OSSleepThread");
  self->state = OS_THREAD_STATE_WAITING;
  queue_insert(q, self);
  block_current("OSSleepThread");
}

void OSWakeupThread(OSThreadQueue* q) {
  check_caller("OSWakeupThread");
  while (OSThread* t = queue_pop(q)) make_ready(t);
  preempt();
}

// ---- the main game thread -----------------------------------------------------------
namespace {
void* main_trampoline(void*) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(g_main_fn(g_main_arg)));
}
}  // namespace

int OSRunMainThread(int (*fn)(void*), void* arg) {
  if (t_host || run_active()) fatal("OSRunMainThread: game threads already run");
  OSInitMemory();
  reset_run_state();
  g_main_fn = fn;
  g_main_arg = arg;
  u8* hi = static_cast<u8*>(OSGetStackRegionHi());
  u8* lo = hi - kMainStack;
  guard(lo - kGuard);
  lock();
  g_shutdown = false;
  g_run_done = false;
  unlock();
  g_active.store(true, std::memory_order_release);
  if (!create_thread(&g_main_thread, main_trampoline, nullptr, lo, hi, -1, OS_MAIN_THREAD_PRIORITY, 0)) {
    fatal("cannot start the main game thread");
  }
  OSThread* m = &g_main_thread;
  m->suspend = 0;
  m->state = OS_THREAD_STATE_RUNNING;
  g_current = m;
  g_irq_enabled = 1;
  lock();
  g_baton.store(m->host, std::memory_order_release);
  pthread_cond_signal(&m->host->cv);
  while (!g_run_done) pthread_cond_wait(&g_driver_cv, &g_mu);
  // End of the run: every host thread still parked leaves its game stack and
  // ends; posted work not yet run and open host requests are dropped.
  g_shutdown = true;
  for (OSHostThread* h : g_hosts) pthread_cond_signal(&h->cv);
  g_posts.clear();
  g_completed.clear();
  g_requests_open = 0;
  g_posts_maybe.store(false);
  ++g_run_gen;
  unlock();
  int result = static_cast<int>(reinterpret_cast<intptr_t>(m->val));
  for (OSHostThread* h : g_hosts) {
    pthread_join(h->pt, nullptr);
    if (OSThread* t = h->t) {
      if (t != m) {
        stack_unpoison(h->stack_lo, h->stack_size);
        queue_remove(t);  // no semaphore or queue keeps a thread that is gone
        t->state = OS_THREAD_STATE_NONE;
        t->host = nullptr;
        t->link = nullptr;
      }
    }
    pthread_cond_destroy(&h->cv);
    delete h;
  }
  g_hosts.clear();
  timers_clear();
  lock();
  g_baton.store(nullptr);
  g_shutdown = false;
  unlock();
  reset_run_state();
  g_active.store(false, std::memory_order_release);
  return result;
}
