// What the main program calls of the effect system. Packs, effect files and
// their elements are effect_res.h; the player is not built yet:
// src/effect/eff_stubs.cpp answers for it.
#pragma once
#include "base/types.h"
#include "effect/effect_res.h"

struct _RESOURCE_WORK;
struct _OBJECT;
struct _TsSys;

struct _PS2_MODEL;
struct _PRIM_LIST;

// Per model of an effect: col[3] is the model's alpha (0..1).
struct _EFFECT_MODEL_ARG {
  f32 col[4];
  u32 flag;
};
inline constexpr s32 kEffectModels = 32;

// Bits of an effect work's flag.
enum : u32 {
  EFF_VISIBLE = 0x2,
  EFF_END_CB1 = 0x10000000,  // end-callback kinds, set with `done` by the owner
  EFF_END_CB2 = 0x20000000,
  EFF_END_CB0 = 0x40000000,
  EFF_END_CB_MASK = 0x70000000,
};

// An effect work: what a playing effect is to its callers. When the player
// ends it (its entry's length run out, a stop, a fade-out's end or a scene
// change) it runs `done` and writes 1 to *eff_back; the work is freed then.
// obj is the owning object.
struct _EFFECT_PLAYER {
  s32* eff_back;
  _OBJECT* obj;
  void* bobj;  // owning battle object
  f32 pos[4];
  s32 rot[4];  // 65536 to a turn
  f32 scl[4];
  _PS2_MODEL* model[kEffectModels];
  _EFFECT_MODEL_ARG model_arg[kEffectModels];
  u32 flag;
  void (*ctrl)(_EFFECT_PLAYER* eff);  // each frame, or null
  void (*done)(_EFFECT_PLAYER* eff);  // at the end, or null
  _OBJECT* user;
  f32 shadow_pos[4];
  // The player's own: frames run, the entry's length (0: until stopped),
  // frames of a fade-out left (0 none) and its length, the index played.
  s32 time, length, fade, fade_len, index;
  _TsSys* tp;
  const char* name;  // the named row played, null for an index
};
using _EFFECT_WORK = _EFFECT_PLAYER;

void CC_EFM_EffectScene(s32 n);
_RESOURCE_WORK* effect_bref_data_read(const char* name, s32 permanent);

// Effect players. The stand-in writes a trace line per request: "effect
// play INDEX at X Y Z" when the name is null, else "effect play NAME at X Y
// Z" and "effect NAME prim P groups G..." (P the list effect_sys_set_prim
// chose: TransPrim, TransPrim4, other, none; "groups none" for a name it
// does not hold). By index only the entries of its table (indices of
// the pack "system/effect.bin": the hover boards) and the present entries of
// the coating and force packs (held until stopped) give an effect work, whose
// model[0] is the first model of the entry's file; by name the rows of the named
// table below (pack and name). Every other request answers null, as an
// effect missing from its pack does. A work runs its ctrl each frame in
// control group 3 until it ends (its row's length; 0 until stopped).
// Nothing is drawn by the player.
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
// Ends every effect player.
void effect_all_free();
// Ends the effect at once (null does nothing).
void effect_break(_EFFECT_PLAYER* player);
void effect_stop(_EFFECT_PLAYER* player);
// Fades the alpha of every model out over `frames` frames (at least 1), then
// ends the effect.
void effect_fade_stop(_EFFECT_PLAYER* player, s32 frames);
// Stops every sound the effect still holds (the stand-in's effects hold
// none: a trace line "effect fade stop se NAME"). Null does nothing.
void effect_fade_stop_se(_EFFECT_PLAYER* player);
// The primitive list the particle effects are drawn into from now on.
void effect_sys_set_prim(_PRIM_LIST* list);
_PRIM_LIST* effect_sys_prim();

// The stand-in's named effects: a row per pack and name with its length in
// frames (0 until stopped) and its sound groups in order. The sample
// scenes' effects are built in; tests add their own.
inline constexpr s32 kEffectNamedMax = 16;
inline constexpr s32 kEffectNameSize = 32;
inline constexpr s32 kEffectSeGroups = 4;
struct EffectNamedRow {
  char pack[kEffectNameSize];
  char name[kEffectNameSize];
  s32 length;
  s32 ngroups;
  s32 groups[kEffectSeGroups];
};
// Adds a row (a pack and name already there is replaced); 0 when the table
// is full or a name does not fit, with a development line.
s32 effect_named_add(const EffectNamedRow& row);
// The table back to its built-in rows.
void effect_named_reset();
// The row of the pack's effect `name`, null when the pack (or null) has none.
const EffectNamedRow* effect_named_find(const _RESOURCE_WORK* pack, const char* name);

// Tests: forgets the particle sets asked for and the boards' models made
// from the common pack, which lay in game memory a fresh machine hands out
// again.
void effect_stub_test_reset();

// The table entry's length of an index (frames; 0 loops until stopped), -1
// for an index outside the table.
s32 effect_entry_length(s32 index);
