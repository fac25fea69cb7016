// The developers' effect viewer: a task that loads one file of
// "effects/bin" and plays it at the origin.
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "effect/eff_if.h"
#include "effect/effect_play_in.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "game/debug_print.h"
#include "game/obj.h"
#include "game/u_resource.h"

namespace {
constexpr s32 kViewerStack = 0x4000;
constexpr s32 kFreeWait = 10, kReadyWait = 30;

void fail(const char* name) {
  debug_print_add("effect_play");
  debug_print_add(name);
}

// The record of "effects/bin/NAME.bin" once its read ended, or null.
_RESOURCE_WORK* load(const char* name) {
  char path[kResourceNameSize + 8];
  const int n = std::snprintf(path, sizeof path, "effects/bin/%s.bin", name);
  // The path buffer has room for the folder and extension, but the whole path must also fit a
  // record's name field, so the limit is tighter than the buffer.
  if (n < 0 || n >= kResourceNameSize) return nullptr;  // no record holds so long a name
  _RESOURCE_WORK* r = resource_find(&eff_res_root, 0, name);
  if (!r)
    r = resource_read(&eff_res_root, path, 0, name, sizeof(_EFFECT_FILE_WORK), 0, effect_file_init, effect_file_done,
                      0);
  bool waited = false;
  while (r && !effect_res_settled(r)) {
    waited = true;
    // Each pass gives up one frame and then looks the record up by name again, since the old
    // pointer may no longer be valid after the wait.
    TsWait(1);
    r = resource_find(&eff_res_root, 0, name);
  }
  // A record can settle without being ready, and a ready one can still hold a file that
  // effect_file_init refused, so both are tested before it is played.
  if (!r || !(r->flag & RES_READY) || static_cast<_EFFECT_FILE_WORK*>(r->user)->refused) return nullptr;
  if (waited) TsWait(kReadyWait);
  return r;
}
}  // namespace

void effect_play_viewer_ctrl(_TsSys* tp) {
  char* name = static_cast<char*>(tp->work);
  // effect_all_free_viewer only raises this flag; the freeing happens here, inside a task that can
  // wait. viewer_last is cleared with it so that it does not point at a freed effect.
  if (effect_all_free_viewer_c) {
    effect_all_free();
    effect_play_in::viewer_last = nullptr;
    effect_all_free_viewer_c = 0;
    TsWait(kFreeWait);
  }
  // Cuts at the first ".bin", so "fire.bin" and "fire" both load "effects/bin/fire.bin".
  if (char* bin = std::strstr(name, ".bin")) *bin = 0;
  _RESOURCE_WORK* r = load(name);
  const f32 origin[4] = {0, 0, 0, 1};
  const s32 rot[4] = {};
  _EFFECT_PLAY_WORK* w = r ? effect_play_res(r, origin, rot, 0) : nullptr;
  if (!w) {
    fail(name);
  } else {
    effect_play_in::viewer_last = w;
    w->flag |= EFF_VIEWER;
    if (Player1) {
      std::memcpy(w->pos, Player1->pos, sizeof w->pos);
      std::memcpy(w->scl, Player1->scale, sizeof w->scl);
    }
  }
  TsDoneOne(tp);
}

void effect_play_viewer_done(_TsSys* tp) {
  if (tp->work) _vq_free(tp->work);
  tp->work = nullptr;
}

void effect_play_viewer(const char* name) {
  gh_trace("effect play viewer %.63s", name);
  if (!TsCtrlGrp1_Dest) return;
  auto* copy = static_cast<char*>(_vq_malloc(kEffectViewerName));
  if (!copy) return;
  std::memset(copy, 0, kEffectViewerName);
  std::strncpy(copy, name, kEffectViewerName - 1);
  _TsSys* tp = _TsChild(TsCtrlGrp1_Dest, effect_play_viewer_ctrl, kViewerStack);
  if (!tp) {
    // Without a task there is no done function to release the copy, so it is freed here.
    _vq_free(copy);
    return;
  }
  // The control function reads work in its first statement, so this must be set before the task
  // first runs.
  tp->work = copy;
  tp->done_func = effect_play_viewer_done;
}

void effect_all_free_viewer() {
  effect_all_free_viewer_c = 1;
  gh_trace("effect all free viewer");
}
