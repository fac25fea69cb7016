// STAND-IN for the effect system until it is built. Effect models and effect
// packs are loaded for real into resource lists of their own; nothing is
// played (a request leaves a trace line). A pack is "prepared" once its directory has been checked; particle
// sets are not registered.
#include <cstdio>
#include <cstring>
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vqfa.h"
#include "game/debug_print.h"
#include "game/u_resource.h"
#include "base/trace.h"

namespace {
_RESOURCE_WORK g_models;
_RESOURCE_WORK g_packs;

void check_pack(_RESOURCE_WORK* r) {
  if (!vqfa_check(r->file, vq_file_size(r->file))) debug_print_addf("effect pack %s: damaged directory", r->fname);
}
}  // namespace

_RESOURCE_WORK* effect_model_list() { return &g_models; }
_RESOURCE_WORK* effect_pack_list() { return &g_packs; }

void CC_EFM_EffectScene(s32) {}

_RESOURCE_WORK* effect_model_read(const char* name, s32 permanent) {
  // A name too long for the record is refused by resource_read.
  char fname[2 * kResourceNameSize];
  std::snprintf(fname, sizeof fname, "%s.mdl", name);
  return resource_read(&g_models, fname, 0, name, 0, permanent ? RES_RESIDENT : 0, nullptr, nullptr, 0);
}

_RESOURCE_WORK* effect_bref_data_read(const char*, s32) { return nullptr; }

_RESOURCE_WORK* pac_file_read(const char* name, s32 resident, u32 flags) {
  const s32 flag = s32(flags) | (resident == 1 ? RES_RESIDENT : 0);
  return resource_read(&g_packs, name, 0, name, 0, flag, check_pack, nullptr, 0);
}

_RESOURCE_WORK* pac_file_find(const char* name, s32) {
  _RESOURCE_WORK* r = resource_find(&g_packs, 0, name);
  return r && (r->flag & RES_READY) ? r : nullptr;
}

_RESOURCE_WORK* pac_file_find_wait(const char* name, s32) { return resource_find_wait(&g_packs, 0, name); }

void effect_play_tp(_TsSys*) {}

s32 effect_all_free_viewer_c;

void effect_play_viewer(const char* name) {
  if (std::strlen(name) >= size_t(kEffectViewerName)) {
    debug_print_addf("effect_play_viewer: name too long, refused: %.32s...", name);
    return;
  }
  effect_all_free_viewer_c = 0;
  gh_trace("effect play viewer %s", name);
}

void effect_all_free_viewer() {
  effect_all_free_viewer_c = 1;
  gh_trace("effect all free viewer");
}

_EFFECT_PLAYER* effect_play_pac(_RESOURCE_WORK*, const f32 pos[4], const s32*, s32, const char* name, s32 index) {
  if (name)
    gh_trace("effect play %.32s at %.1f %.1f %.1f", name, double(pos[0]), double(pos[1]), double(pos[2]));
  else
    gh_trace("effect play %d at %.1f %.1f %.1f", index, double(pos[0]), double(pos[1]), double(pos[2]));
  return nullptr;
}

void effect_break(_EFFECT_PLAYER*) {}
void effect_stop(_EFFECT_PLAYER*) {}
