// The particle effect manager: numbered effect handles over the particle
// system (sdk/ptcl.h), a bound matrix, an alpha and a scene per handle, and
// the particle sets registered in numbered slots. effect_sys_ctrl and
// effect_sys_draw run it each frame once the first set made it.
#pragma once
#include "base/types.h"
#include "sdk/mtx.h"
#include "sdk/ptcl.h"

struct _PRIM_LIST;

inline constexpr s32 kEfmHandles = 150;
inline constexpr s32 kEfmSlots = ptcl::kSlots;

struct CC_EFM {
  void* m_es;  // the system's block; null until CC_EFM_Init
  s32 m_handle_num;
  s32 m_scene_sys;
  ptcl::Handle m_handle[kEfmHandles];
  u32 m_group[kEfmHandles];
  f32 (*m_mtx[kEfmHandles])[4];
  f32 m_mtx_t[kEfmHandles][4][4];
  s32 m_scene[kEfmHandles];
  f32 m_alpha[kEfmHandles];
  const void* m_effect_project[kEfmSlots];
  void* m_texture_project[kEfmSlots];
  s32 free_delay[kEfmHandles];
};
extern CC_EFM s_CC_EFM;
extern s32 last_cre;
extern Mtx44 __WorldViewMatrix;
extern _PRIM_LIST* bref_prim;

u32 CC_EFM_CalcMemorySize();
// 0 when HeapSize is below CC_EFM_CalcMemorySize() or the set is refused
// (the manager then stays absent). The set goes into `Slot`.
s32 CC_EFM_Init(const void* Breff, void* Breft, u32 BreftSize, void* HeapPtr, u32 HeapSize, s32 Slot = 0);
// Replaces the slot's set (its effects retired first); the result of the
// relocation, 0 for a refused set.
s32 CC_EFM_ResAdd(const void* Breff, void* Breft, u32 BreftSize, s32 Slot);
// Empties the slot (its effects retired first); 1 when both parts went.
s32 CC_EFM_ResRemove(s32 Slot);
void CC_EFM_EffectScene(s32 n);
s32 CC_EFM_EffectCreate(const char* EffectName, u32 GroupID);
void CC_EFM_EffectBindMatrix(s32 Index, Mtx44 mtx);
void CC_EFM_EffectBindMatrix2(s32 Index, Mtx44 mtx, const f32 Scale[3]);
void CC_EFM_EffectGetLastEmitterPos(s32 Index, f32 dst[3]);
void CC_EFM_EffectRetire(s32 Index);
void CC_EFM_EffectStop(s32 Index);
void CC_EFM_EffectSetAlpha(s32 Index, f32 alpha);
s32 CC_EFM_GetEffectStatus(s32 Index);
void CC_EFM_UpdateAll();
void CC_EFM_DrawAll();

// The per-frame hooks (main loop) and the particles' draw list.
void effect_sys_ctrl();
void effect_sys_draw();
void effect_sys_set_prim(_PRIM_LIST* list);
_PRIM_LIST* effect_sys_prim();

// Tests: the manager back to its start (the block lay in game memory).
void efm_test_reset();
