// A battle object's draw: the model in its motion (with the dance as root
// animation), its outline and fill colour, its shadow, and the developer
// boxes over the enemies.
#include <cstdio>
#include "battle/btl_obj.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sdw.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/u_etc.h"
#include "game/u_sb.h"
#include "ui/line_shape.h"
#include "ui/wfnt.h"

namespace {
constexpr s32 kReserve = 10;
constexpr s32 kIdleMotion = 1;
constexpr u32 kBoxColor = 0x8080f0ffu, kFaceColor = 0xff4040ffu, kTextColor = 0xffffffffu;
constexpr f32 kFaceBox = 10.0f;
constexpr s32 kCellW = 12, kCellH = 20;
constexpr f32 kHalfShadow = 0.0078125f * 64.0f;  // the shadow at half the object's alpha
constexpr s32 kShadowFlat = 0x20;                // SDW_NO_FOLLOW

// The dance replaces the root animation just for a living enemy in its idle motion; any other
// motion plays with its own root.
bool dancing(const _BATTLE_OBJECT* w) {
  const _BTL_CHARA_STATE* b = w->bw;
  return b && (b->stat & btl_stat::ENEMY) && (b->stat & btl_stat::DANCING) && w->motnum == kIdleMotion && b->hp > 0 &&
         !(b->ctrl & btl_ctrl::DEAD) && !(b->stat & btl_stat::FATAL);
}

// The enemy's box, a small box at its face and its energy in per cent
// beside it.
void dev_boxes(_BATTLE_OBJECT* w) {
  _PS2_MODEL* m = w->mdl;
  const _ENE_PARAM& e = w->ene_param_work.now;
  // Up is negative y, so half the height is subtracted to stand the box on the object's position:
  // a box_y of 40 at y 0 is centred at -20.
  const f32 at[4] = {m->pos[0], m->pos[1] - 0.5f * f32(e.box_y), m->pos[2], 1.0f};
  const f32 size[4] = {f32(e.box_x), f32(e.box_y), f32(e.box_z), 0.0f};
  MakeLineCube(at, m->rot, size, kBoxColor);
  const s32 face = GetModelObjID(m, "Frame_kao");
  if (face < 0 || face >= m->nobj) return;
  static const f32 zero[3] = {0.0f, 0.0f, 0.0f};
  f32 p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  u_CalcLwApply(m, face, p, zero);
  const f32 small[4] = {kFaceBox, kFaceBox, kFaceBox, 0.0f};
  MakeLineCube(p, m->rot, small, kFaceColor);
  if (!w->bw) return;
  PushMatrix();
  SetCurMatrix(WorldClipMatrix);
  s32 s[4];
  const u32 clip = CalcScreenPos3(s, p);
  PopMatrix();
  if (clip) return;
  // Multiplied in 64 bits so that 100 times the energy cannot overflow; half of the maximum gives
  // 50.
  const s32 pct = ACTION_ENERGY_MAX > 0 ? s32(100 * s64(w->bw->energy) / ACTION_ENERGY_MAX) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "E %03d", pct);
  wfnt_puts_wh_sjis2(text, s[0] / 16, s[1] / 16, 0, kCellW, kCellH, kTextColor, -1);
}

s32 alpha_byte(f32 a) {
  const f32 c[4] = {0.0f, 0.0f, 0.0f, a};
  return s32(ColorToRGBA8888(c) & 0xFF);
}

// An opaque object gets its outline and, if fill_col has any alpha, the fill. A fading one gets
// the outline call with its alpha and no fill. Without the OUTLINE flag a fading object still goes
// through outline_draw, with colour 0, and an opaque one needs nothing.
void outline(_BATTLE_OBJECT* w) {
  s32 rect[4] = {};
  const s32 smooth = (w->obj_stat & btl_obj_stat::OUTLINE_SMOOTH) ? 1 : 0;
  const f32 a = w->color[3];
  if (w->obj_stat & btl_obj_stat::OUTLINE) {
    if (a == 1.0f) {
      outline_draw(w->mdl, rect, smooth, w->outline_col, 255);
      if (w->fill_col[3] != 0.0f)
        model_fill_color(w->mdl, rect, ColorToRGBA8888(w->fill_col), btl_fill_mode(w->fill_mode));
    } else {
      outline_draw(w->mdl, rect, smooth, w->outline_col, alpha_byte(a));
    }
    u_sb_end(NormalPrim);
  } else if (a < 1.0f) {
    outline_draw(w->mdl, rect, smooth, 0, alpha_byte(a));
  }
}

void shadow(_BATTLE_OBJECT* w) {
  if (!(w->obj_stat & btl_obj_stat::SHADOW)) return;
  // The object's own shadow_alpha wins when flagged. Otherwise the factor is 0.0078125 * 64 = 0.5,
  // so an object at alpha 0.6 casts a shadow at 0.3 and the shadow fades with it.
  const f32 a = (w->obj_stat & btl_obj_stat::SHADOW_ALPHA) ? w->shadow_alpha : kHalfShadow * w->color[3];
  if (!(a > 0.0f)) return;
  const f32* s = w->shadow_pos;
  // The fourth component is a mode, not a coordinate: it selects a shadow at the given point, a
  // flat one there, or the model's ordinary shadow.
  if (s[3] == BTL_SHADOW_AT_POS)
    DrawMdlShadowPos(w->mdl, 0, a, nullptr, s[0], s[1], s[2]);
  else if (s[3] == BTL_SHADOW_AT_POS_FLAT)
    DrawMdlShadowPos(w->mdl, kShadowFlat, a, nullptr, s[0], s[1], s[2]);
  else
    DrawMdlShadow(w->mdl, 0, a, nullptr);
}
}  // namespace

void btl_obj_motion_draw(_BATTLE_OBJECT* w) {
  if (!w->mdl) return;
  // Must come before the motion is drawn, as it sets the root for that draw.
  if (dancing(w)) SetRootAnim(dance_mot, w->dance_f);
  if (w->motlnk.p)
    DrawMotionLink(w->mdl, w->mot, w->motlnk.p, w->f, w->motlnk.f, w->motlnk.t);
  else
    DrawMotion(w->mdl, w->mot, w->f);
  if (flag_bit(BTL_OBJ_BOX_SWITCH) && !(w->stat & 0x2)) dev_boxes(w);
}

void battle_obj_draw(_BATTLE_OBJECT* w) {
  if ((GameFlag & GAME_FLAG_RESULT_FADE) || !w->mdl || !(w->obj_stat & btl_obj_stat::DRAWN)) return;
  const PrimListsKept kept;  // put back at the end
  _PS2_MODEL* m = w->mdl;
  for (s32 i = 0; i < 3; ++i) {
    // draw_shift is added for this draw alone; the model's position is set back to w->pos at the
    // end, while rotation and scale stay as written here.
    m->pos[i] = w->pos[i] + w->draw_shift[i];
    m->rot[i] = w->rot[i];
    m->scl[i] = w->scale[i];
  }
  f32 c[4];
  ApplyMatrix44(c, WorldClipMatrix, m->pos);
  // 0 means no depth has been chosen. A value set beforehand is kept; otherwise the object's own
  // clip-space depth is taken. The reset at the end keeps it from reaching the next object.
  if (gDrawModelZ == 0) gDrawModelZ = f2u_sat(c[2]);
  w->add_prim_z = gDrawModelZ;
  const f32* col = w->color;
  // Once the object is not fully opaque, five primitive lists are pointed at TransPrim3, so all
  // its parts go into one list. The outline and shadow below still draw under this redirection.
  if (col[3] != 1.0f) NormalPrim = TransPrim = TransPrim2 = FloorPrim = FloorTransPrim = TransPrim3;
  ReservePrim(NormalPrim, kReserve);
  PushDrawEnv();
  if (w->obj_stat & btl_obj_stat::UV_SCROLL) SetUVScroll(w->uv[0], w->uv[1]);
  // Alpha is passed as 1 even for a fading object; its real alpha goes to outline_draw in outline.
  if (col[0] != 1.0f || col[1] != 1.0f || col[2] != 1.0f || col[3] != 1.0f) SetConstColor(col[0], col[1], col[2], 1.0f);
  if (flag_bit(BTL_OBJ_OPTION_SWITCH) && (w->obj_stat & btl_obj_stat::OUTLINE))
    SetDrawOption(DrawOption | BTL_OBJ_DRAW_OPTION);
  // An object's own draw function comes first, then its motion, and a model with neither is drawn
  // as it stands.
  if (w->drawfunc)
    w->drawfunc(w);
  else if (w->mot)
    btl_obj_motion_draw(w);
  else
    DrawModel(m);
  // Popped before the outline and shadow, so the draw settings made above for the model do not
  // carry over to them.
  PopDrawEnv();
  outline(w);
  shadow(w);
  for (s32 i = 0; i < 3; ++i) m->pos[i] = w->pos[i];
  gDrawModelZ = 0;
}
