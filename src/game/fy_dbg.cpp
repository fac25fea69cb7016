// Developer drawing of the walls: one line per wall, a little above the
// feet of the object whose height and heading are given.
#include <algorithm>
#include "engine/vq_gs.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "game/fy_atb.h"
#include "sdk/gx.h"

namespace {
constexpr auto kFmt = GXVtxFmt(kPrimVtxFmt);
constexpr u32 kWhite = 0xFFFFFFFF, kMagenta = 0xFF00FFFF, kLastWall = 0x8080FFFF;
constexpr s32 kWallsPerBegin = 32767;  // a 16-bit vertex count, two per wall
constexpr s32 kBytesPerWall = 2 * (12 + 4);
constexpr s32 kStateBytes = 512;  // state set-up and the begin commands, with room to spare

bool drawn(const _ATB_KAB& w, f32 y) { return f32(w.y1) <= y - 5.0f && y - 5.0f <= f32(w.y0); }
}  // namespace

void debug_draw_atb_stop_sub(const _ATB_KAB* walls, s32 n, f32 y, s32 heading) {
  if (!walls || n <= 0) return;
  s32 count = 0;
  for (s32 i = 0; i < n; ++i) count += drawn(walls[i], y);
  // Only as many walls as the packet has room for.
  count = std::min(count, (GetWorkPktLeft() - kStateBytes) / kBytesPerWall);
  if (count <= 0) return;
  BeginDisplayList2();
  prim_line_state(WorldViewMatrix);
  const f32 ly = y - 9.0f;
  s32 i = 0;
  for (s32 left = count; left > 0;) {
    const s32 batch = std::min(left, kWallsPerBegin);
    GXBegin(GX_LINES, kFmt, u16(batch * 2));
    for (s32 k = 0; k < batch; ++i) {
      const _ATB_KAB& w = walls[i];
      if (!drawn(w, y)) continue;
      const u32 col = &w == g_atb_last_wall ? kLastWall
                      : atb_ang_diff(heading, w.angle) < 0x5000 ? kWhite : kMagenta;
      GXPosition3f32(w.x0, ly, w.z0);
      GXColor1u32(col);
      GXPosition3f32(w.x1, ly, w.z1);
      GXColor1u32(col);
      ++k;
    }
    left -= batch;
  }
  EndDisplayList2(NormalPrim, 0);
}

void debug_draw_atb_stop(f32 y, s32 angle) {
  const s32 heading = (angle + 32768) & 0xFFFF;
  for (const _ATB_KAB_HD* hd = g_atb_hd_kab; hd; hd = hd->next) debug_draw_atb_stop_sub(hd->p_kab, hd->n_kab, y, heading);
}

void debug_draw_cam_stop(f32 y, s32 angle) {
  if (g_atb_hd_ckb) debug_draw_atb_stop_sub(g_atb_hd_ckb->p_kab, g_atb_hd_ckb->n_kab, y, (angle + 32768) & 0xFFFF);
}
