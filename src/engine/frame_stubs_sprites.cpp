// STUB TABLE (see frame_stubs.h): stand-in easy sprites of the interface
// layer, as much as the start-up warning screen needs to be seen. They live
// in a small fixed table and draw themselves once a frame from a program in
// the draw list after draw level 2.
#include <algorithm>
#include "engine/frame_stubs.h"
#include "engine/s_system.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "game/u_effect.h"

namespace {
constexpr u32 kCmdFadeOut = 0x400000;
constexpr u32 kCmdDelete = 0x1000000;
constexpr s32 kFadeStep = 17;  // 255 over 15 frames
constexpr s32 kSprites = 16;

struct StubSprite {
  u32 cmd;
  EasySprRow row;
  s32 alpha;    // shown now, 0..255
  bool live;
  bool fade_in;  // the fade-out was cleared: back to full
};
StubSprite g_sprites[kSprites];
_PRG_ENTRY* g_draw_cell;  // the drawing program, while it exists

void draw_one(StubSprite& s) {
  const EasySprRow& r = s.row;
  const s32 x1 = r.x - r.w / 2, y1 = r.y - r.h / 2, x2 = x1 + r.w, y2 = y1 + r.h;
  const u32 a = u32(std::clamp<s32>(s32(r.colour & 0xFF) * s.alpha / 255, 0, 255));
  const u32 colour = (r.colour & 0xFFFFFF00u) | a;
  if (a == 0) return;
  if (r.tex < 0) {
    prim_draw_square2(WindowPrim, x1, y1, x2, y1, x1, y2, x2, y2, colour);
    return;
  }
  if (r.tex >= kUTexMax || !tex_info[r.tex].smf || !tex_info[r.tex].tex) return;  // no such texture
  const u16 pos[8] = {u16(x1), u16(y1), u16(x2), u16(y1), u16(x1), u16(y2), u16(x2), u16(y2)};
  const u16 uv[4] = {0, 0, u16(r.tw), u16(r.th)};
  prim_draw_psi(WindowPrim, tex_info[r.tex].tex, pos, colour, uv);
}

// Once a frame: fades step, deleted sprites go, the rest draw lowest
// priority first.
void draw_sprites(void*, _PRG_CELL*) {
  StubSprite* order[kSprites];
  s32 n = 0;
  for (StubSprite& s : g_sprites) {
    if (!s.live) continue;
    if (s.cmd & kCmdDelete) {
      s.live = false;
      continue;
    }
    if (s.cmd & kCmdFadeOut) s.alpha = std::max(s.alpha - kFadeStep, 0);
    else if (s.fade_in) s.alpha = std::min(s.alpha + kFadeStep, 255);
    order[n++] = &s;
  }
  std::stable_sort(order, order + n, [](const StubSprite* a, const StubSprite* b) { return a->row.pri < b->row.pri; });
  for (s32 i = 0; i < n; ++i) draw_one(*order[i]);
}
void draw_cell_gone(void*) { g_draw_cell = nullptr; }
}  // namespace

void* easy_spr_init_one(const void* row) {
  for (StubSprite& s : g_sprites) {
    if (s.live) continue;
    s = StubSprite{};
    s.row = *static_cast<const EasySprRow*>(row);
    s.alpha = std::clamp<s32>(s.row.alpha, 0, 255);
    s.live = true;
    if (!g_draw_cell)
      g_draw_cell = EntryPrgList2(&gSystemGrp[PRG_DRAW0 + 2], draw_sprites, nullptr, draw_cell_gone, sizeof(_PRG_ENTRY));
    return &s;
  }
  return nullptr;
}
void easy_spr_ctrl_cmd_set(void** sprites, s32 index, u32 cmd) {
  if (index >= 0 && sprites[index]) static_cast<StubSprite*>(sprites[index])->cmd |= cmd;
}
void easy_spr_ctrl_cmd_unset(void** sprites, s32 index, u32 cmd) {
  if (index < 0 || !sprites[index]) return;
  auto* s = static_cast<StubSprite*>(sprites[index]);
  if (cmd & kCmdFadeOut) s->fade_in = true;
  s->cmd &= ~cmd;
}
u32 stub_sprite_cmd(const void* sprite) { return sprite ? static_cast<const StubSprite*>(sprite)->cmd : 0; }

void stub_sprites_reset() {
  for (StubSprite& s : g_sprites) s = StubSprite{};
  g_draw_cell = nullptr;
}
