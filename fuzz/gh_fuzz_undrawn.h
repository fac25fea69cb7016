// Shared by the fuzz targets that prepare models and motions without drawing
// them: the room of an image up to the end of its bank of game memory, and
// drawing and the texture table reduced to nothing.
#pragma once
#include <cstdint>
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "fuzz/gh_fuzz_texlist.h"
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
