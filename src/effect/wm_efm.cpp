/*
 * Runs particle effects through a fixed table of numbered handles and registers the particle sets
 * they are created from. The handle and slot calls return early while m_es is null, so CC_EFM_Init
 * has to succeed first. In a frame the control hook hands the camera and the bound matrices to the
 * particle system and steps it; the draw hook then applies scene and alpha and draws with the view
 * that step left in __WorldViewMatrix, so control must come before draw. A handle number is reused
 * after its effect finishes, so an old number may later name another effect.
 */
#include "effect/wm_efm.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "effect/effect_bref.h"
#include "engine/vq_file_size.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "script/scp_subfld.h"
#include "sdk/gx.h"

CC_EFM s_CC_EFM;
s32 last_cre;
Mtx44 __WorldViewMatrix;
_PRIM_LIST* bref_prim;

namespace {
CC_EFM& M = s_CC_EFM;

bool live() { return M.m_es != nullptr; }
bool index_ok(s32 i) { return live() && i >= 0 && i < kEfmHandles; }
bool in_use(s32 i) { return !M.m_handle[i].empty() && ptcl::valid(M.m_handle[i]); }

bool finished(s32 i) {
  const u32 s = ptcl::status(M.m_handle[i]);
  return s == ptcl::kNone || s == ptcl::kFinished;
}

// A finished effect keeps its slot while free_delay goes from -1 to 1 to 0, which takes two
// CC_EFM_UpdateAll calls. Until then its number is not handed to a new effect.
bool slot_free(s32 i) { return !in_use(i) || (M.free_delay[i] == 0 && finished(i)); }

// Drops the fourth row, so the source must be an affine matrix with 0 0 0 1 there.
void to34(const f32 (*m)[4], Mtx out) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = m[r][c];
}

const char* prim_name(const _PRIM_LIST* p) {
  if (!p) return "none";
  if (p == TransPrim) return "TransPrim";
  if (p == TransPrim4) return "TransPrim4";
  return "other";
}

// Adds a set and its textures into a slot: 1, or 0 with both left empty.
s32 add(const void* breff, void* breft, u32 breft_size, s32 slot) {
  const u32 size = vq_file_size(breff);
  // Checked before anything is registered, so a refused pair leaves the slot as it was. If only
  // the textures fail later, the set just added is taken out again.
  if (const char* why = ptcl::check_pair(breff, size, breft, breft_size)) {
    gh_dev_line("particles: set of slot %d refused: %s", slot, why);
    return 0;
  }
  if (!ptcl::add_set(slot, breff, size)) return 0;
  if (!ptcl::add_textures(slot, breft, breft_size)) {
    ptcl::remove_set(slot);
    return 0;
  }
  M.m_effect_project[slot] = breff;
  M.m_texture_project[slot] = breft;
  return 1;
}

// The graphics chip may still hold cached vertices and textures from before sets were added,
// removed or relocated, so both caches are dropped after each such change.
void invalidate() {
  GXInvalidateVtxCache();
  GXInvalidateTexAll();
}
}  // namespace

u32 CC_EFM_CalcMemorySize() { return ptcl::kBlockSize; }

s32 CC_EFM_Init(const void* Breff, void* Breft, u32 BreftSize, void* HeapPtr, u32 HeapSize, s32 Slot) {
  if (HeapSize < CC_EFM_CalcMemorySize() || Slot < 0 || Slot >= kEfmSlots) return 0;
  ptcl::init(HeapPtr, HeapSize);
  if (!add(Breff, Breft, BreftSize, Slot)) {
    ptcl::forget();
    return 0;
  }
  ptcl::relocate();
  invalidate();
  // The block is borrowed: nothing here frees it, so the caller must keep it alive as long as the
  // manager is used.
  M.m_es = HeapPtr;
  M.m_handle_num = 0;
  M.m_scene_sys = 0;
  for (auto& m : M.m_mtx) m = nullptr;
  return 1;
}

s32 CC_EFM_ResAdd(const void* Breff, void* Breft, u32 BreftSize, s32 Slot) {
  if (!live() || Slot < 0 || Slot >= kEfmSlots) return 0;
  // The old set goes before the new one is checked, so a refused set leaves the slot empty.
  // Relocation and the cache flush run either way.
  CC_EFM_ResRemove(Slot);
  const s32 ok = add(Breff, Breft, BreftSize, Slot);
  const s32 r = ptcl::relocate();
  invalidate();
  return ok ? r : 0;
}

s32 CC_EFM_ResRemove(s32 Slot) {
  if (!live() || Slot < 0 || Slot >= kEfmSlots) return 0;
  // Both results start at 1, so a slot that is already empty reports success. A part that fails to
  // go keeps its pointer and is tried again by the next call.
  s32 a = 1, b = 1;
  if (M.m_effect_project[Slot] && (a = ptcl::remove_set(Slot)) == 1) M.m_effect_project[Slot] = nullptr;
  if (M.m_texture_project[Slot] && (b = ptcl::remove_textures(Slot)) == 1) M.m_texture_project[Slot] = nullptr;
  ptcl::relocate();
  invalidate();
  return a == 1 && b == 1;
}

void CC_EFM_EffectScene(s32 n) { M.m_scene_sys = n; }

s32 CC_EFM_EffectCreate(const char* EffectName, u32 GroupID) {
  if (!live()) return -1;
  s32 slot = -1;
  if (M.m_handle_num < kEfmHandles) {
    slot = M.m_handle_num++;
  } else {
    // The table is full, so the search goes round from the slot after the last one created and
    // tries that one last. With last_cre 149, k = 1 gives slot 0.
    for (s32 k = 1; k <= kEfmHandles && slot < 0; ++k) {
      const s32 i = (last_cre + k) % kEfmHandles;
      if (slot_free(i)) slot = i;
    }
    if (slot < 0) return -1;
  }
  // The finished effect still held by the slot gives its pool place back.
  if (in_use(slot)) ptcl::retire(M.m_handle[slot]);
  M.m_handle[slot] = ptcl::create(EffectName, GroupID);
  M.m_alpha[slot] = 1.0f;
  M.m_scene[slot] = M.m_scene_sys;
  M.m_group[slot] = GroupID;
  M.free_delay[slot] = -1;
  // A failed create leaves an empty handle, which slot_free offers again, and last_cre does not
  // move.
  if (M.m_handle[slot].empty()) return -1;
  last_cre = slot;
  gh_trace("efm create %d %.32s", slot, EffectName);
  return slot;
}

void CC_EFM_EffectBindMatrix(s32 Index, Mtx44 mtx) {
  if (!index_ok(Index)) return;
  // Negating y and z cancels the half turn CC_EFM_UpdateAll puts into the view: a position of (1,
  // 2, 3) is stored as (1, -2, -3) and drawn at (1, 2, 3). The caller's own matrix is changed, so
  // binding it twice without rebuilding it flips the signs back. The copy in m_mtx_t means it need
  // not outlive the call.
  mtx[1][3] = -mtx[1][3];
  mtx[2][3] = -mtx[2][3];
  std::memcpy(M.m_mtx_t[Index], mtx, sizeof(Mtx44));
  M.m_mtx[Index] = M.m_mtx_t[Index];
}

void CC_EFM_EffectBindMatrix2(s32 Index, Mtx44 mtx, const f32 Scale[3]) {
  if (!index_ok(Index) || !in_use(Index)) return;
  CC_EFM_EffectBindMatrix(Index, mtx);
  const ptcl::Handle& h = M.m_handle[Index];
  ptcl::set_particle_scale(h, Scale[0], Scale[1]);
  ptcl::set_root_scale(h, Scale[0], Scale[1], Scale[2]);
}

void CC_EFM_EffectGetLastEmitterPos(s32 Index, f32 dst[3]) {
  if (!index_ok(Index) || !in_use(Index)) return;
  const s32 n = ptcl::emitter_count(M.m_handle[Index]);
  if (n > 0) ptcl::emitter_pos(M.m_handle[Index], n - 1, dst);
}

void CC_EFM_EffectRetire(s32 Index) {
  if (!index_ok(Index)) return;
  M.m_mtx[Index] = nullptr;
  if (!in_use(Index)) return;
  gh_trace("efm retire %d", Index);
  ptcl::retire_particles(M.m_handle[Index]);
  ptcl::retire_emitters(M.m_handle[Index]);
  ptcl::retire(M.m_handle[Index]);
}

// Unlike CC_EFM_EffectRetire, this retires the emitters alone. Both drop the matrix, so the root
// is no longer updated.
void CC_EFM_EffectStop(s32 Index) {
  if (!index_ok(Index)) return;
  M.m_mtx[Index] = nullptr;
  if (!in_use(Index)) return;
  gh_trace("efm stop %d", Index);
  ptcl::retire_emitters(M.m_handle[Index]);
}

void CC_EFM_EffectSetAlpha(s32 Index, f32 alpha) {
  if (index_ok(Index)) M.m_alpha[Index] = alpha;
}

s32 CC_EFM_GetEffectStatus(s32 Index) {
  if (!index_ok(Index) || !in_use(Index)) return 0;
  return s32(ptcl::status(M.m_handle[Index]));
}

void CC_EFM_UpdateAll() {
  if (!live()) return;
  Mtx44 turn;
  PSMTX44Identity(turn);
  turn[1][1] = turn[2][2] = -1.0f;  // π about X
  PSMTX44Concat(WorldViewMatrix, turn, __WorldViewMatrix);
  Mtx view;
  to34(__WorldViewMatrix, view);
  ptcl::set_camera(CalcCam.view, view, g_near_z, g_far_z);
  for (s32 i = 0; i < M.m_handle_num; ++i) {
    if (!in_use(i)) continue;
    if (M.m_mtx[i]) {
      Mtx root;
      to34(M.m_mtx[i], root);
      ptcl::set_root_mtx(M.m_handle[i], root);
    }
    // ptcl::calc runs last, so this status dates from the previous step.
    if (finished(i)) {
      if (M.free_delay[i] == -1) M.free_delay[i] = 1;
      else if (M.free_delay[i] > 0) --M.free_delay[i];
    }
  }
  ptcl::calc();
}

void CC_EFM_DrawAll() {
  if (!live()) return;
  Mtx view;
  to34(__WorldViewMatrix, view);
  for (s32 i = 0; i < kEfmHandles; ++i) {
    if (!in_use(i)) continue;
    // Effects of another scene get alpha 0: they are hidden but still stepped. In the current
    // scene 1.0 needs no multiply, and 0.5 becomes 127.
    u32 a = 0;
    if (M.m_scene[i] == M.m_scene_sys) {
      if (M.m_alpha[i] == 1.0f) continue;
      // Clamped first: an alpha past 1 would wrap to nearly nothing.
      const f32 al = std::isnan(M.m_alpha[i]) ? 0.0f : std::fmin(1.0f, std::fmax(0.0f, M.m_alpha[i]));
      a = u32(s32(255.0f * al)) & 0xFF;
    }
    ptcl::mul_alpha(M.m_handle[i], u8(a));
  }
  // A negative remainder would turn into a huge unsigned limit, hence the floor of 0.
  ptcl::draw(view, 0, u32(std::max(0, GetWorkPktLeft())));
}

void effect_sys_ctrl() {
  if (bref_sys_work) CC_EFM_UpdateAll();
}

void effect_sys_draw() {
  if (!bref_sys_work || !bref_prim) return;
  BeginDisplayList2();
  GXSetZScaleOffset(bref_z_scale, bref_z_offset);
  CC_EFM_DrawAll();
  // The rest of the list puts back the state that later drawing would otherwise inherit from the
  // particles: indirect stages off, colour registers cleared, no depth bias.
  GXSetClipMode(GX_CLIP_ENABLE);
  GXSetZCompLoc(0);
  GXSetNumIndStages(0);
  for (u8 s = 0; s < 4; ++s) GXSetTevDirect(GXTevStageID(s));
  for (GXTevRegID r : {GX_TEVREG0, GX_TEVREG1, GX_TEVREG2}) GXSetTevColor(r, GXColor{0, 0, 0, 0});
  GXSetZScaleOffset(1.0f, 0.0f);
  EndDisplayList2(bref_prim, 0);
}

void effect_sys_set_prim(_PRIM_LIST* list) {
  bref_prim = list;
  gh_trace("effect prim %s", prim_name(list));
}
_PRIM_LIST* effect_sys_prim() { return bref_prim; }

void efm_test_reset() {
  ptcl::forget();
  // M is a reference, so this assignment clears s_CC_EFM itself.
  M = CC_EFM{};
  last_cre = 0;
  bref_prim = nullptr;
}
