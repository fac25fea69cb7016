// The developer drawing pass: the menu's drawing, then the overlays the
// developer switches turn on, in a fixed order.
#include <algorithm>
#include <cstdio>
#include "battle/bhit.h"
#include "engine/dev.h"
#include "engine/vq_alloc.h"
#include "engine/vq_font.h"
#include "engine/vq_lgt.h"
#include "engine/vq_mot.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/debug_menu.h"
#include "game/debug_menu_impl.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/u_pad.h"
#include "game/viewer_cam.h"
#include "sdk/os_time.h"
#include "sdk/pad.h"
#include "ui/line_shape.h"

// Draws the developer menu and, once MainFuncInitFlag is set, the overlays. GameDebugDraw first
// zeroes the latched pad words and the list rectangle, so menu code sees no keys here and the
// rectangle gathers this frame's lists alone. Steps that need keys therefore read CnData[0]
// directly. The pass also changes state beyond drawing, such as CurrentCamera, ExecSpeed and
// gLightFlag, while the load peaks, the saved camera and the speed index carry over between
// frames.
s32 debug_speed_index;

namespace {
constexpr u32 kWhite = 0xFFFFFFFF, kRed = 0xFF4040FF;
constexpr f32 kFrameMicroseconds = 33333.3f;

// A load in per cent of a frame, with its highest value held for 60 frames.
struct LoadMeter {
  s32 peak, held;
  // Truncates to a whole per cent: 20000 microseconds give 60. A value at or above the peak
  // replaces it and restarts the count; otherwise held drops by one, and the 60th lower value in a
  // row becomes the new peak. Calls come from perform, so the count stands still while its switch
  // is off.
  s32 update(s64 ticks) {
    const s32 now = s32(100.0f * f32(OSTicksToMicroseconds(ticks)) / kFrameMicroseconds);
    if (now >= peak || --held <= 0) peak = now, held = 60;
    return now;
  }
};
LoadMeter cpu_meter, gpu_meter;

void perform() {
  char line[32];
  const s32 cpu = cpu_meter.update(_CPU_TIME), gpu = gpu_meter.update(_DRAW_TIME);
  std::snprintf(line, sizeof line, "CPU=%4d%%%3d", cpu, cpu_meter.peak);
  debug_puts(line, 460, 44, 12, 14, cpu > 95 ? kRed : kWhite);
  std::snprintf(line, sizeof line, "GPU=%4d%%%3d", gpu, gpu_meter.peak);
  debug_puts(line, 460, 58, 12, 14, gpu > 95 ? kRed : kWhite);
  if (const _HeapInfo* h = vq_heap_info(nullptr); h && h->size) {
    // Widened first, since 100 times a size above about 42.9 million does not fit in 32 bits. This
    // is the free share: 6 million of 24 million prints 25%.
    std::snprintf(line, sizeof line, "MEM=%4d%%", s32(u64(h->free_total) * 100 / h->size));
    debug_puts(line, 460, 72, 12, 14, kWhite);
    std::snprintf(line, sizeof line, "ALC=%5d", h->block_num);
    debug_puts(line, 460, 86, 12, 14, kWhite);
    std::snprintf(line, sizeof line, "MMB=%4d%%", s32(u64(h->free_max) * 100 / h->size));
    debug_puts(line, 460, 100, 12, 14, kWhite);
  }
  debug_box(455, 36, 586, 122);
}

// The free camera's own push: the camera pushed by the field scripts
// (camera_push) stays theirs.
_CAMERA* free_cam_pushed;

// The handover runs once, as later frames find the viewer camera already current. If other code
// makes another camera current while the switch is on, the next call saves that one and takes over
// again.
void free_camera() {
  if (flag_bit(DSW_FREE_CAM)) {
    if (CurrentCamera == gViewerCaemra) return;
    if (const _CAMERA* c = CurrentCamera) {
      std::copy_n(c->view, 4, gViewerCaemra->view);
      std::copy_n(c->base, 4, gViewerCaemra->base);
      gViewerCaemra->rx = c->rx, gViewerCaemra->ry = c->ry, gViewerCaemra->rz = c->rz;
      gViewerCaemra->fov = c->fov, gViewerCaemra->projection = c->projection;
    } else {
      viewer_camera_init(gViewerCaemra);
    }
    free_cam_pushed = CurrentCamera;
    CurrentCamera = gViewerCaemra;
    flag_bit_set(DSW_VIEWER_CAM);
  } else if (CurrentCamera == gViewerCaemra) {
    CurrentCamera = free_cam_pushed;
    free_cam_pushed = nullptr;
    flag_bit_clr(DSW_VIEWER_CAM);
  }
}

// ExecSpeed returns to 1 on each call unless the switch is on, the menu closed, the masked
// GameFlag bits clear and B held. The index outlives the release of B: from 0, one DOWN gives
// index 1 and speed 4.
void debug_speed() {
  if (!flag_bit(DSW_DEBUG_SPD) || GameDebugMenu || (GameFlag & 0x13)) {
    ExecSpeed = 1;
    return;
  }
  ExecSpeed = 1;
  if (!(CnData[0].cnt & PAD_BUTTON_B)) return;
  if (CnData[0].rpt & PAD_BUTTON_UP) debug_speed_index = std::max(debug_speed_index - 1, 0);
  if (CnData[0].rpt & PAD_BUTTON_DOWN) debug_speed_index = std::min(debug_speed_index + 1, 2);
  // The index is a global, so both ends are checked here before it picks from the three speeds.
  debug_speed_index = std::clamp(debug_speed_index, 0, 2);
  static constexpr u8 kSpeed[3] = {2, 4, 8};
  ExecSpeed = kSpeed[debug_speed_index];
  char line[8];
  std::snprintf(line, sizeof line, "X%d", ExecSpeed);
  debug_puts(line, 590, 24, 12, 14, kWhite);
  debug_box(582, 0, 616, 40);
}

// Every hit volume that is not disabled, as a wire sphere or a wire box
// standing on its point (reaching up, toward -y, by its y size).
void hit_disp() {
  static _LINE_SPHERE* sphere;  // built once, on the first sphere drawn
  static const s32 kRot[4] = {};
  constexpr u32 kColor = 0xFF4040FF;
  for (const _BHIT_INFO* bh = bhit_root.next; bh != &bhit_root; bh = bh->next) {
    if (bh->flag & BHIT_DISABLE) continue;
    f32 pos[4];
    bhit_get_pos(pos, bh);
    // The sphere bit is tested first: a volume with both bits draws as a sphere, one with neither
    // is skipped.
    if (bh->flag & BHIT_SPHERE) {
      if (!sphere) sphere = InitLineSphere(8, 12);
      MakeLineSphere(sphere, pos, kRot, kColor, bh->shape_work[0]);
    } else if (bh->flag & BHIT_BOX) {
      debug_standing_box(pos, bh->shape_work, kColor);
    }
  }
}

// The motion of the object the camera follows.
void camera_target_motion() {
  const _OBJECT* o = CurrentCamera ? CurrentCamera->obj : nullptr;
  if (!o) return;
  char line[96];
  std::snprintf(line, sizeof line, "mot:%03d fr:%03d/%03d (link:%d spd:%f)", o->motnum, s32(o->f),
                o->mot ? s32(o->mot->end_frame) : 0, o->motlnk.p ? 1 : 0, double(o->fspd));
  debug_puts(line, 16, 24, 12, 14, kWhite);
}

// The field and player overlay.
void scp_disp() {
  char line[96];
  if (CurrentFld) debug_puts(CurrentFld->name, 18, 400, 12, 14, kWhite);
  if (const auto* row = CurrentFld ? static_cast<const MAPFLAG_PARAM_SHEET_TAG*>(CurrentFld->map_flag) : nullptr) {
    std::snprintf(line, sizeof line, "%.48s", row->fld_name);
    debug_puts(line, 16, 360, 12, 14, kWhite);
    std::snprintf(line, sizeof line, "%.48s", row->fld_name2);
    debug_puts(line, 16, 379, 12, 14, kWhite);
  }
  // The day line's closing newline ("%3d日目\n") ends the line: the font
  // would draw it as an unknown glyph.
  std::snprintf(line, sizeof line, "%3u日目", game_day(GameEnv.headline));
  debug_puts(line, 327, 410, 12, 16, 0xFFFF80FF);
  // debug_overlays checks Player1 before calling, so it must not be null here. A full turn is
  // 65536 units: a rot[1] of 16384 prints as 90.0.
  const _OBJECT* p = Player1;
  std::snprintf(line, sizeof line, "POS(%.1f %.1f %.1f) ROT(%.1f)", double(p->pos[0]), double(p->pos[1]),
                double(p->pos[2]), double(f32(p->rot[1]) * 360.0f / 65536.0f));
  debug_puts(line, 18, 416, 12, 14, kWhite);
  debug_box(13, 360, 605, 440);
}

void font_options() {
  // Values act in steps of 16: a debug_val of 3 gives 48. Slots 1 and 2 below are not in field
  // order.
  auto v = [](s32 k) { return 16 * s32(debug_val[k]); };
  font_opt.font_height_add = v(0);
  font_opt.font_width_add = v(2);
  font_opt.font_shift1 = v(1);
  font_opt.font_shift2 = v(3);
  font_opt.font_shadow = v(4);
}
}  // namespace

void debug_overlays() {
  if (flag_bit(DSW_PERFORM)) perform();
  if (flag_bit(DSW_BATTLE_SPEED) && !GameDebugMenu) {
    char line[16];
    std::snprintf(line, sizeof line, "SPD:%03d", BattleSpeed);
    debug_puts(line, 544, 80, 12, 14, kWhite);
  }
  // While the lock is set the camera is neither taken nor given back. This runs before
  // camera_target_motion, which reads the CurrentCamera chosen here.
  if (!(GameFlag & GAME_FLAG_DEV_LOCK)) free_camera();
  if (flag_bit(DSW_HIT_DISP)) hit_disp();
  if (flag_bit(DSW_CAM_TARGET) && !GameDebugMenu) camera_target_motion();
  if (flag_bit(DSW_VAL_EDIT) && !GameDebugMenu) val_edit();
  if (!(GameFlag & GAME_FLAG_SCENE_CHANGE) && flag_bit(DSW_SCP_DISP) && Player1) scp_disp();
  if (flag_bit(DSW_SPOT_LGT)) gLightFlag |= LIGHT_FLAG_NO_POINT;
  else gLightFlag &= ~LIGHT_FLAG_NO_POINT;
  // Called without testing its switch, because it must also set ExecSpeed back to 1.
  debug_speed();
  if (flag_bit(DSW_FONT_ADJUST)) font_options();
  // scp_disp has had its turn above, so the flip shows from the next frame. In a battle scene
  // GameDebugCtrl uses START for DSW_BATTLE_START instead.
  if (!(GameFlag & GAME_FLAG_BATTLE_SCENE) && (CnData[0].trg & PAD_BUTTON_START)) {
    if (flag_bit(DSW_SCP_DISP)) flag_bit_clr(DSW_SCP_DISP);
    else flag_bit_set(DSW_SCP_DISP);
  }
}

void GameDebugDraw() {
  pad_trg = pad_rpt = pad_on = 0;
  std::fill(std::begin(menu_list_rect), std::end(menu_list_rect), 0);
  DebugMenuFunc(1);
  if (!MainFuncInitFlag) return;
  PauseFlag = 0;
  debug_overlays();
}
