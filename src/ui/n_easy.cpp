// Easy 2D objects: creation, control, commands and the shared draw pass
// (see n_easy.h).
#include "ui/n_easy.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "engine/frame_stubs.h"
#include "ui/ruv_data.h"
#include "engine/vq_alloc.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_tex.h"
#include "engine/vqfa.h"
#include "game/debug_menu.h"
#include "game/game_env.h"
#include "game/u_effect.h"
#include "ui/wfnt.h"

// The sentinel points at itself when the list is empty, so linking and unlinking need no null
// checks.
_SPRITE_DRAW_WORK root = {&root, &root, 0, 0, 0, nullptr};
s32 sprite_draw_init;
_PRIM_LIST* Draw2dPrim;

namespace {
constexpr u32 kAddR = 0x700;
constexpr f32 kEase = 8.0f;
constexpr u8 kNodeSeen = 0x80;
constexpr u32 kSpriteCreated = 0x1D;
constexpr u32 kFontShadow = 48;  // shadow alpha, in 128ths of the text's

// A divisor that data can make 0 or negative counts as 1.
f32 divisor(f32 d) { return d > 0.0f ? d : 1.0f; }
u8 alpha_byte(f32 a) { return u8(std::clamp(f2i_sat(a), 0, 255)); }
// 0xAARRGGBB of the objects to the primitives' 0xRRGGBBAA.
u32 rgba(u32 argb) { return (argb << 8) | (argb >> 24); }

void draw_cell_gone(void*) { sprite_draw_init = 0; }

// If the node cannot be allocated, the object still lives and is controlled but the shared pass
// does not draw it.
void node_insert(_EASY_CMN* obj, s32 priority, u8 mode) {
  auto* n = static_cast<_SPRITE_DRAW_WORK*>(_vq_small_alloc(sizeof(_SPRITE_DRAW_WORK)));
  if (!n) return;
  n->priority = s16(priority);
  n->flg = 0;
  n->mode = mode;
  n->info = obj;
  // Before the first node of equal or greater priority: of equal ones the
  // newest is drawn first, under the others.
  _SPRITE_DRAW_WORK* at = root.next;
  while (at != &root && at->priority < n->priority) at = at->next;
  // at->prev is read twice here before the last line overwrites it; keep this order.
  n->next = at;
  n->prev = at->prev;
  at->prev->next = n;
  at->prev = n;
  // The draw cell is made on demand: it deletes itself once the list is empty, and draw_cell_gone
  // clears the mark so that the next insertion makes a new one.
  if (!sprite_draw_init) {
    EntryPrgList2(&gSystemGrp[PRG_DRAW0], easy_spr_draw_tsk, nullptr, draw_cell_gone, sizeof(_PRG_ENTRY));
    sprite_draw_init = 1;
  }
}

// Every way a cell goes (the delete command, the delete bit, a cleared
// list) passes here: its draw node goes before the cell is freed.
void easy_done(void* cell) {
  // The cell is the first member of the object, so both have the same address. Objects made in
  // another mode than 0 have no node and simply find no match.
  auto* obj = static_cast<_EASY_CMN*>(cell);
  for (_SPRITE_DRAW_WORK* n = root.next; n != &root; n = n->next) {
    if (n->info != obj) continue;
    n->prev->next = n->next;
    n->next->prev = n->prev;
    _vq_free(n);
    return;
  }
}

// Size is that of the whole sprite, font or line record, of which _EASY_CMN is the head. Position
// and destination start equal, so nothing moves until a new destination is set.
_EASY_CMN* cmn_create(PrgFunc ctrl, s32 size, f32 x, f32 y, u32 col, s16 a_max) {
  auto* obj = reinterpret_cast<_EASY_CMN*>(EntryPrgList2(&gSystemGrp[PRG_CTRL0 + 1], ctrl, nullptr, easy_done, size));
  if (!obj) return nullptr;
  obj->pos[0] = obj->destination[0] = x;
  obj->pos[1] = obj->destination[1] = y;
  obj->alpha_max = a_max;
  // The row's top byte is only the starting alpha: 0x00FFFFFF with a_max 128 fades in from nothing
  // to 128.
  obj->alpha_now = f32(col >> 24);
  obj->alpha_spd = kEase;
  obj->col = col & 0xFFFFFF;
  obj->add_r = kAddR;
  obj->scale = 1.0f;
  // Points into the object itself, so a bytewise copy of an object would still follow the
  // original's scale.
  obj->pscale = &obj->scale;
  obj->move_spd = kEase;
  return obj;
}

struct Place {
  s32 x, y;
  u8 alpha;
};
// The alpha byte and the whole-pixel position of this frame's drawing.
Place place(_EASY_CMN* o) {
  f32 k = 1.0f;
  // The low 16 bits of r make 8192 table steps, and the added 2048 is a quarter turn: r = 0 gives
  // the full factor 1, r = 0x8000 gives 0.
  if (!(o->flg & EASY_NO_BLINK)) k = (1.0f + SinTbl[((u32(o->r) >> 3) & 0x1FFF) + 2048]) * 0.5f;
  f32 a = o->alpha_now * k;
  if ((o->flg & EASY_ALPHA_SCALE) && o->alpha_scale) a *= *o->alpha_scale;
  o->alpha = alpha_byte(a);
  f32 x = o->pos[0], y = o->pos[1];
  if (o->ppos) {
    // Without further flags the parent's position replaces the object's. With parent (100, 50) and
    // own (10, 5), EASY_PARENT_ADD gives (110, 55), and EASY_PARENT_OWN_Y on top of it (110, 5).
    // OWN_Y wins when both OWN bits are set.
    x = o->ppos[0], y = o->ppos[1];
    if (o->flg & EASY_PARENT_ADD) x += o->pos[0], y += o->pos[1];
    if (o->flg & EASY_PARENT_OWN_Y) y = o->pos[1];
    else if (o->flg & EASY_PARENT_OWN_X) x = o->pos[0];
  }
  return {f2i_sat(x), f2i_sat(y), o->alpha};
}

void draw_font(_EASY_FNT* f, const Place& p, _PRIM_LIST* prim) {
  if (!f->str) return;
  const u32 flg = f->inf.flg;
  // The three bits add up: EASY_TIGHT1 with EASY_TIGHT4 gives -5.
  const s32 k2 = -(((flg & EASY_TIGHT1) ? 1 : 0) + ((flg & EASY_TIGHT2) ? 2 : 0) + ((flg & EASY_TIGHT4) ? 4 : 0));
  const f32 len = f32(std::strlen(f->str));
  s32 x = p.x;
  // len counts bytes, and a byte takes half a cell, so a two-byte character fills one. With w 20,
  // k2 0 and 8 bytes, centring moves x left by 19 * 8 / 4 = 38 and right alignment by 18 * 8 / 2 =
  // 72.
  if (flg & EASY_CENTRE) x = f2i_sat(f32(x) - f32(f->w + k2 - 1) * len * 0.25f);
  else if (flg & EASY_RIGHT) x = f2i_sat(f32(x) - f32(f->w + k2 - 2) * len * 0.5f);
  // The position's y is the middle of the text's height.
  const s32 y = p.y - f->h / 2;
  // Outside the font lists the text brings its own 2D set-up, and the 3D
  // projection is loaded again after it.
  const bool own_2d = prim != WindowPrim && prim != DbgFontPrim && prim != SysErrFontPrim;
  if (own_2d) {
    BeginDisplayList2();
    BeginDisplay2D();
    EndDisplayList2(prim, 0);
  }
  // The text calls take no list, so WindowPrim is exchanged around them; a return before it is
  // restored would leave later drawing on the wrong list. own_2d must be decided before this, as
  // afterwards prim always equals WindowPrim.
  _PRIM_LIST* saved = WindowPrim;
  WindowPrim = prim;
  if (flg & EASY_SHADOW) {
    // Black with only an alpha byte: text alpha 255 gives 48 * 255 / 128 = 95.
    const u32 shadow = kFontShadow * p.alpha / 128;
    wfnt_puts_wh_sjis(f->str, x - 1, y - 1, 0, f->w, f->h, k2, shadow);
    wfnt_puts_wh_sjis(f->str, x + 1, y + 1, 0, f->w, f->h, k2, shadow);
  }
  u32 col = f->inf.col;
  if (flag_bit(DSW_FONT_RAMP)) {
    u32 twice = 0;
    // Each channel is doubled on its own and capped, so none carries into the next: 0x804020
    // becomes 0xFF8040.
    for (s32 sh = 0; sh < 24; sh += 8) twice |= std::min<u32>(((col >> sh) & 0xFF) * 2, 255) << sh;
    col = twice;
  }
  // The alpha can be ORed in because cmn_create keeps only the low 24 bits of col; code that sets
  // col later must keep the top byte zero.
  wfnt_puts_wh_sjis(f->str, x, y, 0, f->w, f->h, k2, rgba(col | u32(p.alpha) << 24));
  WindowPrim = saved;
  if (own_2d) {
    BeginDisplayList2();
    EndDisplay2D();
    EndDisplayList2(prim, 0);
  }
}

void draw_line(_EASY_LINE* l, const Place& p, _PRIM_LIST* prim) {
  // Taken from the object's own scale, not through pscale, so redirecting pscale has no effect on
  // a line. The first end stays put and the second moves: at scale 0.5, ends 10 and 50 give a span
  // of 20.
  const f32 s = l->inf.scale;
  const s32 x0 = l->x0 + p.x, y0 = l->y0 + p.y;
  const s32 x1 = x0 + f2i_sat(s * f32(l->x1 - l->x0)), y1 = y0 + f2i_sat(s * f32(l->y1 - l->y0));
  prim_draw_line2d2(prim, x0, y0, x1, y1, rgba(l->inf.col | u32(p.alpha) << 24));
}

void draw_node(_SPRITE_DRAW_WORK* n, _PRIM_LIST* prim) {
  const Place p = place(n->info);
  switch (n->mode) {
    case 0: {
      auto* s = reinterpret_cast<_EASY_SPR*>(n->info);
      // Position and colour of the sprite record are overwritten at every drawing; change those in
      // inf instead.
      s->spr.pos[0] = f32(p.x);
      s->spr.pos[1] = f32(p.y);
      s->spr.col = s->inf.col | u32(p.alpha) << 24;
      n_DrawSprite2D(&s->spr, s->inf.flg, nullptr, prim);
      break;
    }
    case 1:
      draw_font(reinterpret_cast<_EASY_FNT*>(n->info), p, prim);
      break;
    default:
      draw_line(reinterpret_cast<_EASY_LINE*>(n->info), p, prim);
  }
}
}  // namespace

// --- creation

_EASY_SPR* easy_spr_init_one(const _EASY_SPR_TBL* t, s32 mode) {
  auto* s = reinterpret_cast<_EASY_SPR*>(cmn_create(easy_spr_ctrl_tsk, sizeof(_EASY_SPR), t->px, t->py, t->col, t->a_max));
  if (!s) return nullptr;
  const f32 pos[4] = {f32(t->px), f32(t->py), 0.0f, 1.0f};
  InitSprite(&s->spr, pos, t->col, nullptr, t->u1, t->v1, t->uw, t->vw, 0, 0, t->sx, t->sy);
  s->spr.z = t->priority;
  // Must follow InitSprite, which sets a flag without the visible bit; 0x1D contains it.
  s->spr.flag = kSpriteCreated;
  if (mode == 0) node_insert(&s->inf, t->priority, 0);
  return s;
}

_EASY_FNT* easy_fnt_init_one(const _EASY_FNT_TBL* t, s32 mode) {
  auto* f = reinterpret_cast<_EASY_FNT*>(cmn_create(easy_fnt_ctrl_tsk, sizeof(_EASY_FNT), t->x, t->y, t->col, t->a_max));
  if (!f) return nullptr;
  // The cast stops a negative s16 from sign-extending into the blink and command bits above bit
  // 15, which a row therefore cannot set.
  f->inf.flg = u16(t->flg);
  f->w = t->w;
  f->h = t->h;
  f->str = t->str;
  if (mode == 0) node_insert(&f->inf, t->priority, 1);
  return f;
}

_EASY_FNT* easy_fnt_init_one2(const _EASY_FNT_TBL* t, s32 mode) { return easy_fnt_init_one(t, mode); }

_EASY_LINE* easy_line_init_one(const _EASY_LINE_TBL* t, s32 mode) {
  // Position 0, 0 makes the row's end points screen coordinates until the line is moved or given a
  // parent.
  auto* l = reinterpret_cast<_EASY_LINE*>(cmn_create(easy_line_ctrl_tsk, sizeof(_EASY_LINE), 0, 0, t->col, t->a_max));
  if (!l) return nullptr;
  l->inf.wait = t->wait;
  l->x0 = t->x0, l->y0 = t->y0, l->x1 = t->x1, l->y1 = t->y1;
  if (mode == 0) node_insert(&l->inf, t->priority, 2);
  return l;
}

// --- control

bool easy_cmn_ctrl_func(_EASY_CMN* o) {
  // Tested before the hold and the freeze, so a waiting or frozen object can still be deleted.
  // After false the object's memory is gone and the caller must not touch it.
  if (o->flg & EASY_DELETE) {
    DeletePrgList(&o->cell);
    return false;
  }
  if (o->wait > 0) {
    --o->wait;
    return true;
  }
  if (o->flg & EASY_FREEZE) return true;
  // Added as unsigned so that the phase wraps without signed overflow. With the step 0x700 a blink
  // takes about 37 frames, the fast one about 9.
  if (o->flg & EASY_FAST_BLINK) o->r = s32(u32(o->r) + 4 * u32(o->add_r));
  else if (o->flg & EASY_BLINK) o->r = s32(u32(o->r) + u32(o->add_r));
  // 255.1 so that the truncated alpha reaches 255.
  const f32 target = o->alpha_max >= 254.9f ? 255.1f : o->alpha_max;
  // The alpha only approaches its target; a fade-out ends on screen once the value drops below 1
  // and truncates to 0.
  o->alpha_now += (target - o->alpha_now) / divisor(o->alpha_spd);
  if (o->flg & EASY_MOVE) {
    const f32 spd = divisor(o->move_spd);
    for (s32 i = 0; i < 2; ++i) {
      o->pos[i] -= (o->pos[i] - o->destination[i]) / spd;
      // Easing alone would creep towards the destination, so the last half pixel is snapped.
      if (std::fabs(o->pos[i] - o->destination[i]) <= 0.5f) o->pos[i] = o->destination[i];
    }
  }
  return true;
}

void easy_spr_ctrl_tsk(void* addr, _PRG_CELL*) {
  auto* s = static_cast<_EASY_SPR*>(addr);
  // The order of the conditions matters: s may be read only when the control step returned true.
  if (easy_cmn_ctrl_func(&s->inf) && s->inf.pscale) s->spr.scale = *s->inf.pscale;
}
void easy_fnt_ctrl_tsk(void* addr, _PRG_CELL*) { easy_cmn_ctrl_func(static_cast<_EASY_CMN*>(addr)); }
void easy_line_ctrl_tsk(void* addr, _PRG_CELL*) { easy_cmn_ctrl_func(static_cast<_EASY_CMN*>(addr)); }

// --- commands

void easy_cmn_ctrl_cmd_set(_EASY_CMN* o, u32 cmd) {
  if (!o) return;
  if (cmd & EASY_DELETE) {
    DeletePrgList(&o->cell);
    return;
  }
  // Jumps to full alpha, then settles at a steady 192 through the normal easing.
  if (cmd & EASY_HIGHLIGHT) {
    o->alpha_now = 255.0f;
    o->alpha_max = 192.0f;
    o->flg = (o->flg | EASY_NO_BLINK) & ~EASY_DIM;
  }
  if (cmd & EASY_DIM) {
    o->flg &= ~EASY_HIGHLIGHT;
    o->alpha_max = 128.0f;
  }
  if (cmd & EASY_FADE_IN) o->alpha_now = 0.0f;
  if (cmd & EASY_FADE_OUT) o->alpha_max = 0.0f;
  // Highlight, dim and the fades have already acted above; blink, move and freeze take effect only
  // through these bits, in the control step.
  o->flg |= cmd;
}

void easy_cmn_ctrl_cmd_unset(_EASY_CMN* o, u32 cmd) {
  if (!o) return;
  // The maximum goes back to 255, not to the row's a_max, which is not kept.
  if (cmd & EASY_HIGHLIGHT) {
    o->alpha_max = 255.0f;
    o->flg &= ~EASY_NO_BLINK;
  }
  if (cmd & (EASY_DIM | EASY_FADE_OUT)) o->alpha_max = 255.0f;
  // Phase 0 is full alpha; otherwise the object would stay at whatever brightness the blink had
  // reached.
  if (cmd & (EASY_BLINK | EASY_FAST_BLINK)) o->r = 0;
  o->flg &= ~cmd;
}

void easy_spr_ctrl_cmd_set(_EASY_SPR** a, s32 n, u32 cmd) {
  if (n >= 0 && a[n]) easy_cmn_ctrl_cmd_set(&a[n]->inf, cmd);
}
void easy_fnt_ctrl_cmd_set(_EASY_FNT** a, s32 n, u32 cmd) {
  if (n >= 0 && a[n]) easy_cmn_ctrl_cmd_set(&a[n]->inf, cmd);
}
void easy_line_ctrl_cmd_set(_EASY_LINE** a, s32 n, u32 cmd) {
  if (n >= 0 && a[n]) easy_cmn_ctrl_cmd_set(&a[n]->inf, cmd);
}
void easy_spr_ctrl_cmd_unset(_EASY_SPR** a, s32 n, u32 cmd) {
  if (n >= 0 && a[n]) easy_cmn_ctrl_cmd_unset(&a[n]->inf, cmd);
}
void easy_fnt_ctrl_cmd_unset(_EASY_FNT** a, s32 n, u32 cmd) {
  if (n >= 0 && a[n]) easy_cmn_ctrl_cmd_unset(&a[n]->inf, cmd);
}

void easy_cmn_pos_reset(_EASY_CMN* o, s32 flags, f32 x, f32 y) {
  if (!o) return;
  o->wait = 1;
  // An unfinished move jumps to its end before the new one starts: heading for 100 with x = 200
  // gives position 100, destination 200. The easing itself still needs EASY_MOVE.
  if (flags & 1) o->pos[0] = o->destination[0], o->destination[0] = x;
  if (flags & 2) o->pos[1] = o->destination[1], o->destination[1] = y;
}

// --- drawing

void easy_spr_draw_tsk(void* addr, _PRG_CELL*) {
  if (root.next == &root) {
    DeletePrgList(static_cast<_PRG_ENTRY*>(addr));  // its done function clears sprite_draw_init
    return;
  }
  _PRIM_LIST* prim = easy_draw2d_prim();
  for (_SPRITE_DRAW_WORK* n = root.next; n != &root; n = n->next) {
    // An object is drawn from its second frame on.
    if (!(n->flg & kNodeSeen)) {
      n->flg |= kNodeSeen;
      continue;
    }
    draw_node(n, prim);
  }
}

// Owners of mode-1 objects draw them when they choose, between drawings
// of their own.
void easy_spr_draw_one(_EASY_SPR* spr) {
  if (!spr) return;
  // A temporary node that is never linked: it only carries object and mode to draw_node. The seen
  // mark is tested in the shared pass alone, so a new object is drawn at once here.
  _SPRITE_DRAW_WORK n{};
  n.info = &spr->inf;
  n.mode = 0;
  draw_node(&n, easy_draw2d_prim());
}
void easy_fnt_draw_one(_EASY_FNT* fnt) {
  if (!fnt) return;
  _SPRITE_DRAW_WORK n{};
  n.info = &fnt->inf;
  n.mode = 1;
  draw_node(&n, easy_draw2d_prim());
}

_PRIM_LIST* SetDraw2dPrim(_PRIM_LIST* prim) {
  _PRIM_LIST* old = Draw2dPrim;
  Draw2dPrim = prim;
  return old;
}
_PRIM_LIST* easy_draw2d_prim() {
  if (!Draw2dPrim) Draw2dPrim = WindowPrim;
  return Draw2dPrim;
}

void InitSprite(_SPRITE2D* s, const f32* pos, u32 col, _PSI_TEX* tex, s32 u, s32 v, s32 uw, s32 vw, u64 alpha_reg,
                u64 prim, f32 sx, f32 sy) {
  *s = _SPRITE2D{};
  for (s32 i = 0; i < 4; ++i) s->pos[i] = pos[i];
  s->alpha_reg = alpha_reg;
  s->prim = prim;
  s->size[0] = sx / 2.0f;
  s->size[1] = sy / 2.0f;
  s->scale = 1.0f;
  s->u = u, s->v = v, s->uw = uw, s->vw = vw;
  s->col = col;
  // Leaves SPRITE2D_VISIBLE clear: n_DrawSprite2D draws nothing until the caller sets that bit.
  s->flag = 4;
  s->tex = tex;
}

namespace {
// floor(v) as a saturated integer, as f2i_sat(std::floor(v)) gives it.
inline s32 floor_sat(f32 v) {
  // A cast outside the s32 range is undefined, and NaN fails both comparisons, so these cases go
  // to f2i_sat. Inside it the cast truncates towards zero and negatives are corrected: -2.5 gives
  // -2, then -3.
  if (v > -2147483648.0f && v < 2147483648.0f) {
    const s32 t = static_cast<s32>(v);
    return f32(t) > v ? t - 1 : t;
  }
  return f2i_sat(std::floor(v));
}

void sprite_emit(_PRIM_LIST* prim, _PSI_TEX* t, const s32 xy[8], u32 colour, const _SPRITE2D* s, u32 flg) {
  if (!t) {
    prim_draw_square2(prim, xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7], colour);
    return;
  }
  u16 pos[8];
  for (s32 i = 0; i < 8; ++i) pos[i] = u16(xy[i]);
  u16 uv[4] = {u16(s->u), u16(s->v), u16(s->u + s->uw), u16(s->v + s->vw)};
  // Mirroring swaps the rectangle's edges: u 0 to 32 is sent as 32 to 0.
  if (flg & EASY_MIRROR_U) std::swap(uv[0], uv[2]);
  if (flg & EASY_MIRROR_V) std::swap(uv[1], uv[3]);
  prim_draw_psi(prim, t, pos, colour, uv);
}
}  // namespace

void n_DrawSprite2D(_SPRITE2D* s, u32 flg, void* tex, _PRIM_LIST* prim) {
  if (s->scale == 0.0f || !(s->flag & SPRITE2D_VISIBLE) || (s->col >> 24) == 0) return;
  // Half sizes are cut to whole pixels after scaling: a width of 15 gives 7.5, then 7, and is
  // drawn 14 wide.
  const f32 hw = f32(f2i_sat(s->size[0] * s->scale)), hh = f32(f2i_sat(s->size[1] * s->scale));
  // Corners top left, top right, bottom left, bottom right.
  static constexpr f32 kCorner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  f32 lx[4], ly[4];
  bool finite = true;
  for (s32 i = 0; i < 4; ++i) {
    // The origin shifts the quad around pos: with hw 16, org 0 spans -16 to 16, and org -1 spans 0
    // to 32.
    lx[i] = (kCorner[i][0] - s->org[0]) * hw, ly[i] = (kCorner[i][1] - s->org[1]) * hh;
    finite &= std::isfinite(lx[i]) && std::isfinite(ly[i]);
  }
  s32 xy[8];
  // Non-finite corners take the full formula even when unturned, because infinity times the zero
  // sine is NaN and the short form would give another result.
  if (s->rot == 0.0f && finite) {
    // Unturned: cos 1 and sin 0 add nothing but a zero to either sum.
    for (s32 i = 0; i < 4; ++i) {
      // Adding 0.5 before the floor rounds to the nearest pixel, halves upwards: 10.5 gives 11 and
      // -0.5 gives 0.
      xy[2 * i] = floor_sat(s->pos[0] + lx[i] + 0.5f);
      xy[2 * i + 1] = floor_sat(s->pos[1] + ly[i] + 0.5f);
    }
  } else {
    // As y points down, a positive angle turns the sprite clockwise on screen.
    const f32 c = std::cos(s->rot), sn = std::sin(s->rot);
    for (s32 i = 0; i < 4; ++i) {
      xy[2 * i] = floor_sat(s->pos[0] + lx[i] * c - ly[i] * sn + 0.5f);
      xy[2 * i + 1] = floor_sat(s->pos[1] + lx[i] * sn + ly[i] * c + 0.5f);
    }
  }
  const u32 colour = rgba(s->col);
  if (!s->tex && tex) {
    // Bound for this drawing only; s->tex stays null, so the next call binds its image data again.
    _PSI_TEX bound{};
    sprite_emit(prim, PsiTexInit(&bound, tex), xy, colour, s, flg);
  } else {
    sprite_emit(prim, s->tex, xy, colour, s, flg);
  }
}

// --- textures and packs

void easy_spr_tex_set(_EASY_SPR* s, void* data, s32 free_old) {
  if (!s) return;
  // With free_old 0 a former tex_addr is overwritten without being deleted, so its owner must hold
  // another pointer to it.
  if (free_old) easy_spr_tex_free(s);
  _U_TEX_ENTRY* e = data ? _u_tex_cre(easy_draw2d_prim(), data) : nullptr;
  // After free_old the sprite is now a flat quad; without it the former texture stays in use.
  if (!e) {
    gh_dev_line("easy: no texture for a sprite");
    return;
  }
  s->tex_addr = e;
  s->spr.tex = e->tex;
}

// Both pointers are cleared together, since spr.tex comes from the deleted entry. Deleting the
// object does not do this: easy_done removes only the draw node, so call this first.
void easy_spr_tex_free(_EASY_SPR* s) {
  if (!s) return;
  if (s->tex_addr) u_tex_del(s->tex_addr);
  s->tex_addr = nullptr;
  s->spr.tex = nullptr;
}

void* n_vqfa_search(void* pack, u64 size, const char* name, s32* entry_size) {
  return pack ? vqfa_search(pack, size, name, entry_size) : nullptr;
}
void* n_get_eff_data() { return get_ruv_data(); }
void n_eff_data_init() {}

void easy_test_reset() {
  // Nodes still linked are forgotten, not freed.
  root.next = root.prev = &root;
  sprite_draw_init = 0;
  Draw2dPrim = nullptr;
}
