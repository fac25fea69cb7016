// Shared by the fuzz targets that prepare models and motions without drawing
// them: the room of an image up to the end of its bank of game memory, and
// drawing and the texture table reduced to nothing.
#pragma once
#include <cstdint>
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_tex.h"
#include "sdk/os_arena.h"

u32 tpl_bank_room(const void* p) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const auto mem2 = reinterpret_cast<std::uintptr_t>(OSGetMEM2ArenaLo());
  const auto end = reinterpret_cast<std::uintptr_t>(at >= mem2 ? OSGetMEM2ArenaHi() : OSGetMEM1ArenaHi());
  return at < end ? u32(end - at) : 0;
}
s32 DrawOption;
void SetDrawOption(s32 bits) { DrawOption |= bits; }
void DrawModel(_PS2_MODEL*) {}
static _TEX_LIST g_list;
static _PSI_TEX g_rec;
_TEX_LIST* vq_tex_list_create(void*, u32, s32 ntex, _LinearHeap*) {
  g_list = _TEX_LIST{ntex, s32(sizeof(_PSI_TEX)), 1, 0};
  return &g_list;
}
_PSI_TEX* vq_tex_list_get(_TEX_LIST*, s32) { return &g_rec; }
void vq_tex_list_free(_TEX_LIST*) {}
