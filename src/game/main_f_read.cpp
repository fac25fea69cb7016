// Scene records: the list of loaded scene modules, reading a module (also
// ahead of a change), releasing them, the scene-name check and the parking
// of released field objects.
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_dll.h"
#include "engine/vq_fs.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "base/trace.h"

// Keeps scene modules as records in a ring around main_func_root, newest first. A request returns
// a matching record or links a new one and starts a task, which opens the module and waits for its
// link. Outside a scene change the task also runs the module's read_main as a preload, then drops
// the record unless CurrentMainFunc or InitializeFunc points to it by then. A table of released
// field objects, emptied by obj_delay_free, is kept apart from the records.
_MAIN_FUNC_INFO main_func_root = {&main_func_root, &main_func_root, {}, nullptr, 0, nullptr};
_MAIN_FUNC_INFO* CurrentMainFunc;
_MAIN_FUNC_INFO* InitializeFunc;
s32 cantnt_Alloc;
_OBJECT* obj_release_tbl[kObjReleaseMax];

namespace {
constexpr s32 kReadStack = 0x6000;

void unlink_record(_MAIN_FUNC_INFO* info) {
  // The sentinel spares a special case for the first or last record. Close the module first: the
  // handle pointer is lost with the record.
  info->prev->next = info->next;
  info->next->prev = info->prev;
  _vq_free(info);
}
}  // namespace

void main_func_test_reset() {
  main_func_root.next = main_func_root.prev = &main_func_root;
  CurrentMainFunc = InitializeFunc = nullptr;
  cantnt_Alloc = 0;
  for (_OBJECT*& o : obj_release_tbl) o = nullptr;
}

bool main_func_name_ok(const char* name) {
  if (!name) return false;
  // The bounded scan never reads past the field; a result equal to the field size means no
  // terminator was found.
  size_t n = strnlen(name, kMainFuncNameSize);
  if (n == 0 || n >= static_cast<size_t>(kMainFuncNameSize)) return false;
  if (name[0] == '/' || name[0] == '\\') return false;
  return std::strstr(name, "..") == nullptr;
}

s32 main_func_name_set(char* dst, const char* name) {
  if (main_func_name_ok(name)) {
    // The check has proved that name and terminator fit in kMainFuncNameSize bytes, which dst must
    // hold.
    std::memcpy(dst, name, std::strlen(name) + 1);
    return 1;
  }
  // The name may be unterminated: show no more of it than the field holds.
  debug_print_addf("scene name refused: %.*s", kMainFuncNameSize, name ? name : "(null)");
  gh_trace("scene name refused, %s instead", kMainFuncFallback);
  std::snprintf(dst, kMainFuncNameSize, "%s", kMainFuncFallback);
  return 0;
}

void main_func_say_fallback(const _MAIN_FUNC_INFO* info) {
  char own[64], viewer[64];
  std::snprintf(own, sizeof own, "dll/%s.dll", info->name);
  std::snprintf(viewer, sizeof viewer, "dll/%s.dll", kMainFuncFallback);
  // Goes on only if the record runs on the fallback module without being the fallback scene
  // itself.
  if (!info->dll || std::strcmp(info->dll->name, viewer) != 0 || std::strcmp(own, viewer) == 0) return;
  if (std::strcmp(info->name, kMainFuncStartScene) == 0) return;
  const _MAIN_FUNC_INFO* running = CurrentMainFunc;
  if (running && running->dll && std::strcmp(running->dll->name, viewer) == 0) return;
  debug_print_addf("scene %s has no module, reading the fallback", info->name);
}

_MAIN_FUNC_INFO* main_func_dll_find(const char* name) {
  // The last match in list order: the oldest record of that name.
  _MAIN_FUNC_INFO* found = nullptr;
  for (_MAIN_FUNC_INFO* p = main_func_root.next; p != &main_func_root; p = p->next)
    if (std::strncmp(p->name, name, kMainFuncNameSize) == 0) found = p;
  return found;
}

_MAIN_FUNC_INFO* main_func_dll_read(const char* name, s32 _new) {
  if (!_new) {
    // The record may still be loading: its proc stays 0 until the read has finished.
    if (_MAIN_FUNC_INFO* found = main_func_dll_find(name)) return found;
  }
  auto* info = static_cast<_MAIN_FUNC_INFO*>(_vq_small_alloc(sizeof(_MAIN_FUNC_INFO)));
  std::memset(info, 0, sizeof *info);
  main_func_name_set(info->name, name);
  info->next = main_func_root.next;
  info->prev = &main_func_root;
  // Must come before root.next is overwritten, or the old first record could no longer be reached
  // here.
  main_func_root.next->prev = info;
  main_func_root.next = info;
  _TsSys* t = _TsCreate(&TsDrawGrp0, main_func_dll_read_ctrl, kReadStack);
  // The read task owns this cell and frees it; the record stays in the ring.
  auto** work = static_cast<_MAIN_FUNC_INFO**>(_vq_small_alloc(sizeof(_MAIN_FUNC_INFO*)));
  *work = info;
  t->work = work;
  return info;
}

void main_func_dll_read_ctrl(_TsSys* task) {
  auto** work = static_cast<_MAIN_FUNC_INFO**>(task->work);
  // The record may be freed on return, so only the cell is touched afterwards.
  _main_func_dll_read(*work);
  _vq_free(work);
  task->work = nullptr;
  TsDoneOne(task);
}

const _MAIN_FUNC_ENTRY* main_func_entry(const _MAIN_FUNC_INFO* info) {
  if (!info || !info->dll || info->dll->state != DLL_STATE_LINKED) return nullptr;
  return static_cast<const _MAIN_FUNC_ENTRY*>(info->dll->entry.get());
}

void _main_func_dll_read(_MAIN_FUNC_INFO* info) {
  vq_heap_reset_current();
  char file[64];
  std::snprintf(file, sizeof file, "dll/%s.dll", info->name);
  // Only the path changes: info->name keeps the scene asked for, so later searches still match it.
  if (!file_chk(file)) {
    gh_trace("scene %s has no module, reading the fallback", info->name);
    std::snprintf(file, sizeof file, "dll/%s.dll", kMainFuncFallback);
  }
  gh_trace("scene read %s: %s", info->name, file);
  s32 size = 0;
  void* image = FsAllocWX(file, &size);
  // The fallback, too, may be missing (or every file record in use).
  if (!image) error("Can't open %s\n", file);
  info->dll = dll_open_mem(image, size, file);
  if (vq_is_heap(image)) _vq_free(image);
  while (dll_sync(info->dll, 0)) TsWait(1);

  // Tested after the waits above, so a change begun during the load counts.
  if (!(GameFlag & GAME_FLAG_SCENE_CHANGE)) {
    // A read ahead of time: read_main only preloads the scene's data, and
    // the module goes again unless a change has taken the record meanwhile.
    vq_heap_reset_current();
    // Release before retyping: packs of one preload (4) become 8 at the second and go at the
    // third. The other order would drop them at the second.
    obj_data_all_release(8);
    obj_data_all_type_change(4, 8);
    const _MAIN_FUNC_ENTRY* entry = main_func_entry(info);
    if (entry && entry->read_main) {
      GameFlag |= GAME_FLAG_PRELOAD;
      cantnt_Alloc = -1;
      gh_trace("scene preload %s", info->name);
      entry->read_main();
      GameFlag &= ~GAME_FLAG_PRELOAD;
      cantnt_Alloc = 0;
    } else {
      debug_print_add("先読みエラー 001");
    }
    if (info != CurrentMainFunc && info != InitializeFunc) {
      gh_trace("scene preload %s released", info->name);
      dll_close(info->dll);
      unlink_record(info);
      // The record is freed by now, so proc must not be written.
      return;
    }
  }
  // Lets main_func_dll_clean take the record; until then it is skipped, as the task still uses it.
  info->proc = 1;
}

void main_func_dll_clean(s32 free) {
  for (_MAIN_FUNC_INFO* p = main_func_root.next; p != &main_func_root;) {
    // Fetched first, because unlink_record may free p.
    _MAIN_FUNC_INFO* next = p->next;
    if (p != InitializeFunc && p->proc == 1) {
      if (p->tp) {
        TsDoneOne(p->tp);
        p->tp = nullptr;
      }
      // With free at 0 the tasks end, but records and modules stay.
      if (free) {
        gh_trace("scene release %s", p->name);
        dll_close(p->dll);
        unlink_record(p);
      }
    }
    p = next;
  }
}

// --- released field objects wait here until the next scene change

void obj_delay_free_set(_OBJECT* obj) {
  obj->release_time = static_cast<s32>(FrameCtrlCount);
  for (_OBJECT*& slot : obj_release_tbl) {
    if (!slot) {
      slot = obj;
      return;
    }
  }
  // Reached only when every slot is filled, so no null test is needed. Release times 50, 20, 35
  // pick index 1; on a tie the lowest index goes.
  s32 oldest = 0;
  for (s32 i = 1; i < kObjReleaseMax; ++i)
    if (obj_release_tbl[i]->release_time < obj_release_tbl[oldest]->release_time) oldest = i;
  _vq_free(obj_release_tbl[oldest]);
  obj_release_tbl[oldest] = obj;
}

void obj_delay_free() {
  for (_OBJECT*& slot : obj_release_tbl) {
    if (slot) _vq_free(slot);
    // Cleared so that the slot can be filled again and is not freed twice.
    slot = nullptr;
  }
}
