// The lock-on cursor: its target and marks, the glide and the drawing of
// the brackets, the line to the aiming member and the name label.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "battle/btl_entry.h"
#include "battle/btl_hud.h"
#include "engine/vq_gs.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_prim.h"
#include "engine/vq_font.h"
#include "game/game_env.h"
#include "game/p_param_rows.h"
#include "game/pc_param.h"
#include "sdk/gx.h"
#include "ui/ruv_main.h"

using btl_hud::work;

// Keeps the lock-on cursor in the gauge work's target record and draws it. The setters only record
// whom the cursor is on; DrawTargetCur, run once a frame, notices a new target by comparing obj
// with bak, glides pos and scale towards it, and draws brackets, line, sub marks and, once
// settled, the name. TargetCurOn and TargetCurOff switch the flags that decide whether
// DrawTargetCur does anything. Without a gauge work the calls do nothing or answer 0, null or -1.
const f32 zpos_scale_tbl[3] = {1.5f, 1.0f, 0.5f};
// Each corner is an L drawn as a fan around its first point. A coordinate of 16 is an arm's length
// and is scaled, one of 2 is its thickness and is not: at scale 0.5 an arm is 8 long and still 2
// thick.
const s16 lockon_pos[4][6][2] = {
    {{0, 0}, {0, 16}, {2, 16}, {2, 2}, {16, 2}, {16, 0}},
    {{0, 0}, {0, 16}, {-2, 16}, {-2, 2}, {-16, 2}, {-16, 0}},
    {{0, 0}, {0, -16}, {2, -16}, {2, -2}, {16, -2}, {16, 0}},
    {{0, 0}, {0, -16}, {-2, -16}, {-2, -2}, {-16, -2}, {-16, 0}},
};
// Signs of the four corners from the centre. Drawn at 1.5 times the scale, 16 becomes 24 pixels,
// the same 24 that places the line and the label.
const s16 lockon_move[4][2] = {{-16, -16}, {16, -16}, {-16, 16}, {16, 16}};

namespace {
constexpr auto kFmt = GXVtxFmt(kPrimVtxFmt);
constexpr s32 kSwitchNoLine = 3860;  // developer switch: no connecting line
// Used for the trace alone: it lets the settling be logged once per target instead of each frame.
const _BATTLE_OBJECT* settled_on;  // the target whose settling was traced

f32 depth_scale(const _BATTLE_OBJECT* o) { return zpos_scale_tbl[std::clamp(o->z, 0, 2)]; }

// Screen pixels of a world point under the camera's world-to-clip matrix.
void project(s32 out[2], const f32 p[4]) {
  s32 s[3];
  PushMatrix();  // the current matrix is the next model draw's base
  SetCurMatrix(WorldClipMatrix);
  CalcScreenPos2(s, p);
  PopMatrix();
  // The results carry four fraction bits, which the shift drops: 1000 becomes 62.
  out[0] = s[0] >> 4;
  out[1] = s[1] >> 4;
}

// A colour alpha << 24 | 24-bit colour (red low) as 0xRRGGBBAA.
u32 gx_colour(u32 c) { return (c & 0xFF) << 24 | ((c >> 8) & 0xFF) << 16 | ((c >> 16) & 0xFF) << 8 | c >> 24; }



void draw_label(const _TARGET_CUR& t, s32 sx, s32 sy, s32 gx) {
  const _BTL_CHARA_STATE* st = t.btl;
  const char* name = nullptr;
  const char* name2 = nullptr;
  // With neither bit of 0x11 set, the name comes from the member's parameters, and if those lack a
  // tag no label is drawn. Otherwise the target object's enemy tag is used.
  if (st && !(st->stat & 0x11)) {
    const auto* pc = static_cast<const _PC_PARAM_WORK*>(st->param);
    if (pc && pc->chara_tag) name = pc->chara_tag->name, name2 = pc->chara_tag->name2;
  } else if (t.obj && t.obj->ene_param_work.tag) {
    name = t.obj->ene_param_work.tag->name, name2 = t.obj->ene_param_work.tag->name2;
  }
  if (!name) return;
  const f32 scl = t.scl[0];
  // The height where the line starts, plus 4: at scale 1 a centre at 200 gives 226, and the second
  // name stands 18 lower.
  const s32 y = s32(f32(sy) + 24.0f * scl - 2.0f + 4.0f);
  char text[2][LOCKON_NAME_BYTES + 1];
  const s32 len[2] = {lockon_name_copy(text[0], name), lockon_name_copy(text[1], name2)};
  for (s32 k = 0; k < 2; ++k)
    font_puts_sjis_whL(lockon_label_x(sx, scl, gx, len[k]), y + 18 * k, -1, 18, 18, 0xFFFFFFFF, text[k], k ? -1 : -2);
}

// The gauge number + 1 whose member is bw (as get_pc_gauge_btl counts), or -1.
s32 pc_id(const _BTL_CHARA_STATE* bw) {
  for (s32 n = 1; n <= 4 && bw; ++n)
    if (get_pc_gauge_btl(n) == bw) return n;
  return -1;
}

void cursor_off(_TARGET_CUR& t) {
  // FADING keeps DrawTargetCur drawing after ON is cleared. With obj null the destination is no
  // longer refreshed, so the brackets stay near the last target; with bak null the label goes.
  t.flg = (t.flg & ~TCUR_ON) | TCUR_FADING;
  t.a_scl = 1.0f;
  t.obj = t.bak = nullptr;
  t.btl = nullptr;
}

void add_mark(_TARGET_CUR& t, _BATTLE_OBJECT* obj, _BTL_CHARA_STATE* bw, bool by_state) {
  for (s32 k = 0; k < TARGET_SUB_NUM; ++k) {
    // by_state selects which array identifies a mark. One already present is not added twice, and
    // when no slot is free the new one is dropped.
    if (by_state ? t.tgt_btl[k] == bw : t.tgt[k] == obj) return;
    if (by_state ? t.tgt_btl[k] != nullptr : t.tgt[k] != nullptr) continue;
    t.tgt[k] = obj;
    t.tgt_btl[k] = bw;
    return;
  }
}
}  // namespace


void InitTargetCur(_TARGET_CUR* t) {
  if (!t) return;
  settled_on = nullptr;
  std::memset(t, 0, sizeof *t);
  // The fourth components are 1 so that the positions transform as points; the glide changes only
  // the first three.
  t->pos[3] = t->destination[3] = 1.0f;
  t->a_scl = t->scl[0] = t->scl[1] = 1.0f;
}

s32 IsTargetCurOn() { return work ? work->target.flg & TCUR_ON : 0; }

void TargetCurOn() {
  // Returning early when already on keeps InitRUVSelectAction to the change from off to on.
  if (!work || (work->target.flg & TCUR_ON)) return;
  work->target.flg = (work->target.flg | TCUR_ON) & ~TCUR_FADING;
  work->target.a_scl = 1.0f;
  InitRUVSelectAction();
  gh_trace("TargetCurOn");
}

// Only a shown cursor leaves a trace line, so that scene changes (which
// switch it off whether or not it shows) add none.
void TargetCurOff() {
  if (!work || !(work->target.flg & TCUR_ON)) return;
  cursor_off(work->target);
  gh_trace("TargetCurOff");
}

void SetTargetCur(_BATTLE_OBJECT* obj, s32 mode) {
  if (!work) return;
  _TARGET_CUR& t = work->target;
  t.obj = obj;
  t.btl = obj ? obj->bw : nullptr;
  // A negative mode keeps the present one. The mode picks the gauge whose member the line runs to.
  if (mode >= 0) t.mode = mode;
  if (obj) gh_trace("SetTargetCur ene %d %d %d", obj->x, obj->y, obj->z);
  else gh_trace("SetTargetCur ene -1");
}

void SetTargetCurPC(_BTL_CHARA_STATE* bw, s32 mode) {
  if (!work) return;
  _TARGET_CUR& t = work->target;
  t.btl = bw;
  t.obj = bw ? bw->obj : nullptr;
  if (mode >= 0) t.mode = mode;
  gh_trace("SetTargetCurPC pc %d", pc_id(bw));
}

_BATTLE_OBJECT* GetTargetCur() { return work ? work->target.obj : nullptr; }
_BTL_CHARA_STATE* GetTargetCurBtl() { return work ? work->target.btl : nullptr; }

s32 GetTargetAll(_BTL_CHARA_STATE** out) {
  // Callers must tell -1, no gauge work or no array, from 0, no targets. The array needs room for
  // the main target and a full set of marks.
  if (!work || !out) return -1;
  const _TARGET_CUR& t = work->target;
  s32 n = 0;
  if (t.btl) out[n++] = t.btl;
  for (_BTL_CHARA_STATE* b : t.tgt_btl)
    if (b) out[n++] = b;
  gh_trace("GetTargetAll %d", n);
  return n;
}

void SetSubTargetCur(_BATTLE_OBJECT* obj) {
  if (!work || !obj) return;
  add_mark(work->target, obj, obj->bw, false);
  gh_trace("SetSubTargetCur ene %d %d %d", obj->x, obj->y, obj->z);
}

void SetSubTargetCurPC(_BTL_CHARA_STATE* bw) {
  if (!work || !bw) return;
  add_mark(work->target, bw->obj, bw, true);
  gh_trace("SetSubTargetCurPC pc %d", pc_id(bw));
}

void SubTargetCurOffAll() {
  if (!work) return;
  std::memset(work->target.tgt, 0, sizeof work->target.tgt);
  std::memset(work->target.tgt_btl, 0, sizeof work->target.tgt_btl);
  gh_trace("SubTargetCurOffAll");
}

void DrawTargetCur(_GAUGE_WORK* w) {
  if (!w) return;
  _TARGET_CUR& t = w->target;
  // Worked out afresh each draw, so a target that moves away unsettles the cursor again.
  t.flg &= ~TCUR_SETTLED;
  if (!(t.flg & (TCUR_ON | TCUR_FADING))) return;
  f32 d[3], len2 = 0.0f;
  for (s32 k = 0; k < 3; ++k) {
    // Six tenths of the remaining way each frame. From 10 units off the steps are 6, 2.4 and 0.96;
    // the third is below 1 and counts as settled.
    d[k] = (t.destination[k] - t.pos[k]) * 0.6f;
    t.pos[k] += d[k];
    len2 += d[k] * d[k];
  }
  t.scl[0] += (t.scl[1] - t.scl[0]) * 0.6f;
  if (std::sqrt(len2) < 1.0f) t.flg |= TCUR_SETTLED;
  if (_BATTLE_OBJECT* o = t.obj) {
    const _BTL_CHARA_STATE* st = t.btl;
    // An enemy that can no longer be targeted switches the cursor off before anything is drawn for
    // it.
    if (st && (st->stat & btl_stat::ENEMY) && !battle_ene_targetable(o)) {
      cursor_off(t);
      gh_trace("cursor target left");
      return;
    }
    // On a new target the cursor jumps to the end of its last glide and starts from there, with
    // the scale it was heading for. The settled flag found above belonged to the old target and is
    // dropped.
    if (o != t.bak) {
      settled_on = nullptr;
      t.flg &= ~TCUR_SETTLED;
      t.scl[0] = t.scl[1];
      t.scl[1] = depth_scale(o);
      std::memcpy(t.pos, t.destination, sizeof t.pos);
    }
    // Copied every frame, so the cursor follows a target that moves.
    std::memcpy(t.destination, o->tgt_pos, sizeof t.destination);
    if (!st || !(st->stat & 0x11)) t.destination[1] -= 10.0f;
  }
  s32 s[2], g[2];
  project(s, t.pos);
  const s32 m = std::clamp(t.mode, 0, GAUGE_NUM - 1);
  g[0] = s32(w->ctrl[m].pos[0]);
  g[1] = s32(w->ctrl[m].pos[1]);
  // The line ends at the gauge itself unless its member has an object in the scene; then it ends
  // 32 pixels above that object's position.
  if (const _BTL_CHARA_STATE* aim = w->ctrl[m].state; aim && aim->obj) {
    project(g, aim->obj->pos);
    g[1] -= 32;
  }
  // Only the drawing depends on this flag; the glide and the target check go on without it.
  const bool drawn = Btl2DDrawFlg & BTL2D_CURSOR;
  if (drawn) {
    const u32 alpha = u32(std::clamp(s32(f32(lockon_alpha) * t.a_scl), 0, 255));
    const s32 f = flag_bit(kSwitchNoLine) ? 1 : 0;
    // A black copy one pixel right and down goes first and serves as the shadow of the white one.
    DrawLockOnCsr(s[0] + 1, s[1] + 1, g[0] + 1, g[1] + 1, t.scl[0], alpha << 24, f);
    DrawLockOnCsr(s[0], s[1], g[0], g[1], t.scl[0], alpha << 24 | 0xFFFFFF, f);
  }
  for (s32 k = 0; k < TARGET_SUB_NUM; ++k) {
    _BATTLE_OBJECT* o = t.tgt[k];
    // The main target already has the large brackets.
    if (!o || o == t.obj) continue;
    s32 p[2];
    project(p, o->tgt_pos);
    if (!o->bw || !o->bw->obj) p[1] -= 64;
    if (!drawn) continue;
    // Marks are smaller and fainter than the cursor: in the middle row at scale 0.8, and at half
    // its alpha.
    const f32 scale = depth_scale(o) * 0.8f;
    const u32 alpha = u32(std::clamp(s32(f32(lockon_alpha) * t.a_scl * 0.5f), 0, 255));
    DrawLockOnCsr(p[0] + 1, p[1] + 1, 0, 0, scale, alpha << 24, 1);
    DrawLockOnCsr(p[0], p[1], 0, 0, scale, alpha << 24 | 0xFFFFFF, 1);
  }
  if (t.bak && (t.flg & TCUR_SETTLED) && drawn) {
    if (settled_on != t.obj) gh_trace("cursor settled");
    settled_on = t.obj;
    draw_label(t, s[0], s[1], g[0]);
  }
  // Must stay last: the tests above need the target of the previous draw.
  t.bak = t.obj;
}

void DrawLockOnCsr(s32 x, s32 y, s32 ax, s32 ay, f32 scale, u32 colour, s32 flg) {
  BeginDisplayList2();
  prim_flat_state(gx_colour(colour));
  // The depth test passes everywhere and writes nothing, so the brackets show in front of the
  // scene.
  GXSetZMode(1, GX_ALWAYS, 0);
  for (s32 k = 0; k < 4; ++k) {
    const s32 ox = s32(f32(lockon_move[k][0]) * 1.5f * scale), oy = s32(f32(lockon_move[k][1]) * 1.5f * scale);
    GXBegin(GX_TRIANGLEFAN, kFmt, 6);
    for (const s16* v : lockon_pos[k]) {
      const f32 vx = std::abs(v[0]) == 16 ? f32(v[0]) * scale : f32(v[0]);
      const f32 vy = std::abs(v[1]) == 16 ? f32(v[1]) * scale : f32(v[1]);
      GXPosition3s16(s16(x + ox + s32(vx)), s16(y + oy + s32(vy)), 0);
    }
  }
  if (!(flg & 1)) {
    const s32 side = lockon_near_side(x, scale, ax);
    // Starts on the lower corner nearer to the aiming member, drawn in by the line width: x 300,
    // scale 1 and side 1 give 322.
    const f32 px = f32(x) + f32(side) * 24.0f * scale - f32(side * lockon_width);
    const f32 py = f32(y) + 24.0f * scale - 2.0f;
    const f32 dx = px - f32(ax), dy = py - f32(ay);
    const f32 l = std::sqrt(dx * dx + dy * dy);
    // The unit normal of the line, added and subtracted below to make a strip two pixels wide. A
    // line of no length gets a zero normal instead of a division by zero.
    const f32 nx = l > 0.0f ? -dy / l : 0.0f, ny = l > 0.0f ? dx / l : 0.0f;
    GXBegin(GX_TRIANGLESTRIP, kFmt, 4);
    GXPosition3s16(s16(px + nx), s16(py + ny), 0);
    GXPosition3s16(s16(px - nx), s16(py - ny), 0);
    GXPosition3s16(s16(f32(ax) + nx), s16(f32(ay) + ny), 0);
    GXPosition3s16(s16(f32(ax) - nx), s16(f32(ay) - ny), 0);
  }
  EndDisplayList2(WindowPrim, 0);
}
