// Resource lists (u_resource.h).
#include "game/u_resource.h"
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fs.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "base/trace.h"

namespace {
constexpr s32 kLoaderStack = 10240;

// A head that was never set up (all zero) is an empty list.
_RESOURCE_WORK* first(_RESOURCE_WORK* head) {
  if (!head->next) resource_head_init(head);
  return head->next;
}

// Names are kept to 63 bytes; a lookup compares as much as was kept.
void copy_name(char (&dst)[kResourceNameSize], const char* src) {
  std::strncpy(dst, src, kResourceNameSize - 1);
  dst[kResourceNameSize - 1] = 0;
}

bool fname_fits(const char* fname) {
  if (fname && std::strlen(fname) < kResourceNameSize) return true;
  debug_print_addf("resource: file name does not fit: %.80s", fname ? fname : "(null)");
  return false;
}

const char* label(const _RESOURCE_WORK* r) { return r->fname[0] ? r->fname : r->name; }

void unlink_and_free(_RESOURCE_WORK* r) {
  r->prev->next = r->next;
  r->next->prev = r->prev;
  gh_trace("resource freed %s", label(r));
  _vq_free(r);
}

// The record of this id or name gains a user. A record whose last user let
// go while it loads is taken over by the new user instead.
_RESOURCE_WORK* share(_RESOURCE_WORK* head, s32 id, const char* name) {
  _RESOURCE_WORK* r = resource_find(head, id, name);
  if (!r) return nullptr;
  if ((r->flag & (RES_LOADING | RES_FREE_REQ)) == (RES_LOADING | RES_FREE_REQ))
    r->flag &= ~RES_FREE_REQ;
  else
    r->smf += 1;
  return r;
}
}  // namespace

void resource_head_init(_RESOURCE_WORK* head) {
  std::memset(head, 0, sizeof *head);
  head->next = head->prev = head;
}

_RESOURCE_WORK* resource_create(_RESOURCE_WORK* head, s32 id, const char* name, s32 user_size, s32 flag,
                                ResourceFunc init_func, ResourceFunc done_func, s32 opt) {
  if (user_size < 0 || u64(user_size) > 0x7FFFFFFF - sizeof(_RESOURCE_WORK)) return nullptr;
  vq_heap_reset_current();
  auto* r = static_cast<_RESOURCE_WORK*>(_vq_mallocf(u32(sizeof(_RESOURCE_WORK) + u32(user_size)), 0));
  if (!r) {
    debug_print_addf("resource: no memory for %.63s", name ? name : "");
    return nullptr;
  }
  r->user = r + 1;
  r->id = id;
  r->smf = 1;
  if (name) copy_name(r->name, name);
  r->flag = flag;
  r->init_func = init_func;
  r->done_func = done_func;
  r->opt = opt;
  _RESOURCE_WORK* after = first(head);
  r->next = after;
  r->prev = head;
  after->prev = r;
  head->next = r;
  return r;
}

_RESOURCE_WORK* resource_find(_RESOURCE_WORK* head, s32 id, const char* name) {
  char key[kResourceNameSize];
  if (name) copy_name(key, name);
  for (_RESOURCE_WORK* r = first(head); r != head; r = r->next)
    if (name ? std::strcmp(r->name, key) == 0 : r->id == id) return r;
  return nullptr;
}

_RESOURCE_WORK* resource_find_wait(_RESOURCE_WORK* head, s32 id, const char* name) {
  // Looked up again after every frame: the record may go while we wait.
  for (;;) {
    _RESOURCE_WORK* r = resource_find(head, id, name);
    if (!r || (r->flag & RES_READY)) return r;
    if ((r->flag & (RES_LOADING | RES_FREE_REQ)) == RES_FREE_REQ) return nullptr;  // load ended without data
    TsWait(1);
  }
}

_RESOURCE_WORK* resource_read(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size,
                              s32 flag, ResourceFunc init_func, ResourceFunc done_func, s32 opt) {
  if (_RESOURCE_WORK* r = share(head, id, name)) return r;
  if (!fname_fits(fname)) return nullptr;
  _RESOURCE_WORK* r =
      resource_create(head, id, name, user_size, flag | RES_OWN_FILE | RES_LOADING, init_func, done_func, opt);
  if (!r) return nullptr;
  copy_name(r->fname, fname);
  _TsSys* t = _TsCreate(&TsCtrlGrp0, resource_read_ctrl, kLoaderStack);
  if (!t) {
    debug_print_addf("resource: no loader task for %s", r->fname);
    unlink_and_free(r);
    return nullptr;
  }
  t->work = r;
  gh_trace("resource read %s", r->fname);
  return r;
}

_RESOURCE_WORK* resource_entry(_RESOURCE_WORK* head, const char* fname, s32 id, const char* name, s32 user_size,
                               s32 flag, ResourceFunc init_func, ResourceFunc done_func, s32 opt, void* file,
                               s32 owned) {
  if (_RESOURCE_WORK* r = share(head, id, name)) return r;
  if (!fname_fits(fname)) return nullptr;
  _RESOURCE_WORK* r = resource_create(head, id, name, user_size, flag, init_func, done_func, opt);
  if (!r) return nullptr;
  r->file = file;
  if (owned) r->flag |= RES_OWN_FILE;
  if (init_func) init_func(r);
  r->flag |= RES_READY;
  copy_name(r->fname, fname);
  return r;
}

void resource_read_ctrl(_TsSys* task) {
  auto* r = static_cast<_RESOURCE_WORK*>(task->work);
  r->file = FsAllocWX(r->fname, nullptr);
  r->flag &= ~RES_LOADING;
  if (r->file && !(r->flag & RES_FREE_REQ)) {
    if (r->init_func) r->init_func(r);
    r->flag |= RES_READY;
    gh_trace("resource ready %s", r->fname);
  } else if (r->flag & RES_FREE_REQ) {
    _resource_free(r);  // its users let go during the load
  } else {
    // No data: the record stays, marked, until each of its users lets go.
    gh_trace("resource failed %s", r->fname);
    debug_print_addf("resource: %s could not be read", r->fname);
    r->flag |= RES_FREE_REQ;
  }
  TsDoneOne(task);
}

void _resource_free(_RESOURCE_WORK* r) {
  if (!r) return;
  if (r->smf == 0) {
    debug_print_add("_resource_free() 解放関連にバグがあります\n");
    debug_print_add(r->name);
  }
  if (r->flag & RES_RESIDENT) {
    r->smf -= 1;
    if (r->smf == 0) {
      debug_print_add("_resource_free() 常駐ファイルを不正な手段で消そうとしました\n");
      debug_print_add(r->name);
    }
    return;
  }
  const bool over = (r->flag & (RES_FREE_REQ | RES_LOADING)) == RES_FREE_REQ;
  const bool ready = !over && (r->flag & RES_READY);
  if (!over && !ready) {
    // Still loading: the loader frees it when its load ends, once the last
    // user has let go; an earlier user only drops out.
    if (r->smf > 1)
      r->smf -= 1;
    else
      r->flag |= RES_FREE_REQ;
    return;
  }
  r->smf -= 1;
  if (r->smf > 0) return;
  if (ready && r->done_func) r->done_func(r);
  if ((r->flag & RES_OWN_FILE) && r->file) _vq_delay_free(r->file, VQ_ATTR_DELAY, 2);
  unlink_and_free(r);
}

void resource_free_res(_RESOURCE_WORK* r) {
  if (!r) return;
  r->flag &= ~RES_RESIDENT;
  _resource_free(r);
}

void resource_all_free(_RESOURCE_WORK* head) {
  for (_RESOURCE_WORK* r = first(head); r != head;) {
    _RESOURCE_WORK* next = r->next;
    if (!(r->flag & RES_RESIDENT)) _resource_free(r);
    r = next;
  }
}
