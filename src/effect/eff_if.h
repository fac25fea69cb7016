// What the main program calls of the effect system. The effect system is
// not built yet: src/effect/eff_stubs.cpp answers for it, keeping the effect
// models and the effect packs in resource lists of their own.
#pragma once
#include "base/types.h"

struct _RESOURCE_WORK;
struct _OBJECT;
struct _TsSys;

// What the callers see of an effect player: when the player ends it writes
// 1 to *eff_back and clears the member; obj is the owning object.
struct _EFFECT_PLAYER {
  s32* eff_back;
  _OBJECT* obj;
  void* bobj;  // owning battle object
};

void CC_EFM_EffectScene(s32 n);
// Registers "<name>.mdl" with the resource loader (resident when permanent).
_RESOURCE_WORK* effect_model_read(const char* name, s32 permanent);
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 permanent);
// Effect packs: flags are resource attributes; resident = 1 keeps the pack.
_RESOURCE_WORK* pac_file_read(const char* name, s32 resident, u32 flags);
// The pack once loaded and prepared, null when there is none (no waiting).
_RESOURCE_WORK* pac_file_find(const char* name, s32 mode);
// Yields until the pack is loaded and prepared (tasks only); null when its
// load fails or it is not registered.
_RESOURCE_WORK* pac_file_find_wait(const char* name, s32 mode);

// The two lists, for the tests.
_RESOURCE_WORK* effect_model_list();
_RESOURCE_WORK* effect_pack_list();

// Effect players. The stand-in plays nothing: effect_play_pac writes one
// trace line per request ("effect play NAME at X Y Z", or INDEX when the
// name is null) and returns null.
void effect_play_tp(_TsSys* group);

// The developers' viewer. The stand-in loads and plays nothing: it leaves a
// trace line ("effect play viewer NAME"), and takes the pending free request.
// A name must be shorter than kEffectViewerName bytes; a longer one is
// refused with a development line.
inline constexpr s32 kEffectViewerName = 64;
void effect_play_viewer(const char* name);
// Asks the viewer to free every effect it loaded: sets the request below,
// which the next effect_play_viewer takes; viewer characters watching it
// release themselves.
void effect_all_free_viewer();
extern s32 effect_all_free_viewer_c;
_EFFECT_PLAYER* effect_play_pac(_RESOURCE_WORK* pack, const f32 pos[4], const s32 rot[4], s32 opt, const char* name,
                               s32 index);
void effect_break(_EFFECT_PLAYER* player);
void effect_stop(_EFFECT_PLAYER* player);
