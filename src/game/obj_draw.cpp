// The per-frame drawing of the field and its objects: floor tilt, depth
// order, near and far fades, the view test and each object's model with
// its motion, colour, scroll and outline. See docs/objects.md.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/vq_fld_run.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "game/cam.h"
#include "game/fy_atb.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/obj_draw_dev.h"
#include "game/u_etc.h"
#include "game/u_sb.h"

namespace {
// The weights sum to 1, so the tilt closes 34% of the remaining gap per call: from 0 toward 1000
// it goes to 340, then to about 564.
constexpr f32 kTiltNew = 0.34f, kTiltOld = 0.66f;
constexpr f32 kNearCut = 20.0f, kNearFade = 25.0f, kNearStep = 0.2f;
constexpr f32 kNearMin = 0.1f, kLeaderMin = 0.15f;
// kFarBandRcp is 1 / kFarBand written out; change both together, or the far fade no longer runs
// from 1 to 0 across the band.
constexpr f32 kFarDefault = 1000.0f, kFarBand = 30.0f, kFarBandRcp = 0.0333333f;
constexpr f32 kRadToAng = 65536.0f / 6.2831855f;
constexpr s32 kReserve = 10;

// One object's place in the depth order, with its alpha, stat and outline colour as they were
// before the fades, so that draw_entry can put them back.
struct DrawEntry {
  _OBJECT* obj;
  u32 z;
  f32 alpha;
  u32 stat;
  u32 outline_col;
};

const f32* eye() {
  static const f32 none[4] = {0, 0, 0, 1};
  return CurrentCamera ? CurrentCamera->view : none;
}

// The floor under the object, refreshed without moving it.
void refresh_floor(_OBJECT* obj) {
  f32 keep[4];
  std::memcpy(keep, obj->pos, sizeof keep);
  obj_update_height(obj);
  std::memcpy(obj->pos, keep, sizeof keep);
}

// The unit normal of the floor triangle, pointing up (y grows downward);
// false for a degenerate triangle.
bool floor_normal(f32 n[3], const f32 v[3][4]) {
  const f32 a[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
  const f32 b[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
  f32 c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const f32 len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  // Written as a negated test so that a NaN length fails as well as zero.
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  const f32 s = c[1] > 0.0f ? -1.0f / len : 1.0f / len;
  for (int i = 0; i < 3; ++i) n[i] = c[i] * s;
  return true;
}

// Eases rot[0] and rot[2] toward the slope of the floor. With only OBJ_STAT_RUN_TILT set and the
// object not running, the target stays 0 and the object eases back to level. Hovering levels it at
// once.
void floor_tilt(_OBJECT* obj) {
  if (!(obj->stat & (OBJ_STAT_TILT | OBJ_STAT_RUN_TILT))) return;
  if (obj->scp_stat & OBJ_SCP_HOVER) {
    obj->rot[0] = obj->rot[2] = 0;
    return;
  }
  f32 v[3][4];
  if (get_floor_triangle(v, obj) < 0) return;
  const bool running = obj->motnum == OBJ_MOTNUM_RUN &&
                       (obj->pad_move[0] != 0.0f || obj->pad_move[1] != 0.0f || obj->pad_move[2] != 0.0f);
  s32 tx = 0, tz = 0;
  if ((obj->stat & OBJ_STAT_TILT) || running) {
    f32 n[3];
    if (!floor_normal(n, v)) return;  // no slope to follow: the tilt stays
    // Angles are 65536 to the turn. A flat floor has the normal (0, -1, 0) and gives 0; n[2] = 0.5
    // is 30 degrees and gives a target of about -5461.
    tx = f2i_sat(-std::asin(n[2]) * kRadToAng);
    tz = f2i_sat(std::asin(n[0]) * kRadToAng);
  }
  obj->rot[0] = f2i_sat(kTiltNew * f32(tx) + kTiltOld * f32(obj->rot[0]));
  obj->rot[2] = f2i_sat(kTiltNew * f32(tz) + kTiltOld * f32(obj->rot[2]));
}

// Distance from the eye to the object's drawn position, its height moved
// to the eye's within the model's height.
f32 depth(const _OBJECT* obj) {
  const _PS2_BBOX& bb = obj->mdl->bbox;
  const f32 h = bb.max[1] - bb.min[1];
  f32 p[3] = {obj->pos[0] + obj->draw_shift[0], obj->pos[1] + obj->draw_shift[1], obj->pos[2] + obj->draw_shift[2]};
  // With the position at y = 0, a height of 20 and the eye at y = -50, p[1] becomes -20, so only
  // 30 units of height count in the distance.
  const f32 lo = std::min(p[1] - h, p[1] + h), hi = std::max(p[1] - h, p[1] + h);
  const f32 y = eye()[1];
  p[1] = y < lo ? lo : (y > hi ? hi : y);  // NaN eye height stays NaN
  return CalcDistance(eye(), p);
}

// The near fade; false when the object is not to be drawn.
bool near_fade(_OBJECT* obj, f32 d) {
  obj->near_alpha = 0.0f;
  const bool leader = obj->stat & OBJ_STAT_LEADER;
  if (d < kNearCut && !leader) return false;
  f32& alpha = obj->color[3];
  // Full alpha from 25 units outward, falling by 0.2 per unit: at distance 22 the factor is 1 -
  // 0.2 * 3 = 0.4. An object other than the leader is dropped once the result is under 0.1.
  f32 a = d >= kNearFade ? alpha : alpha * (1.0f - kNearStep * (kNearFade - d));
  if (leader) {
    a = std::max(std::min(a, 1.0f), kLeaderMin);
  } else {
    a = std::clamp(a, 0.0f, 1.0f);
    if (a < kNearMin) return false;
  }
  // The fade only lowers alpha: the leader's minimum of 0.15 does not brighten a leader whose
  // alpha was already below it.
  if (a < alpha) alpha = a;
  obj->near_alpha = alpha;
  return true;
}

// Stable insertion sort by depth key, nearest first.
void sort_entries(DrawEntry* e, s32 n) {
  for (s32 i = 1; i < n; ++i) {
    const DrawEntry x = e[i];
    s32 j = i;
    // The strict comparison leaves equal keys in list order, which also settles the order among
    // the OBJ_STAT_DRAW_FIRST objects, whose keys are all 0.
    for (; j > 0 && e[j - 1].z > x.z; --j) e[j] = e[j - 1];
    e[j] = x;
  }
}

// Parts of an unseen object at its position, so that what hangs on a part
// finds it there.
void collapse(_OBJECT* obj) {
  _PS2_MODEL* m = obj->mdl;
  if (!m->root_obj) return;
  for (s32 i = 0; i < m->nobj; ++i)
    for (int k = 0; k < 3; ++k) m->root_obj[i].lw_mtx[k][3] = obj->pos[k];
}

void draw_entry(const DrawEntry& e) {
  _OBJECT* obj = e.obj;
  // The live stat is tested again because a callback run for an earlier entry can change it after
  // the table was filled.
  if (!(obj->stat & OBJ_STAT_NO_DRAW)) {
    if (obj_bbox_test(obj, 1)) {
      _obj_draw(obj);
    } else if (obj->mot) {
      if (obj->scp_stat & OBJ_SCP_TALK_POSE)
        CalcMotionObject(obj);
      else
        collapse(obj);
    }
  }
  // The restore runs on every path, drawn or not, and before drawfuncB, which therefore sees the
  // unfaded alpha. Without it the fades would multiply up from frame to frame.
  obj->color[3] = e.alpha;
  obj->outline_col = e.outline_col;
  // Must come before the next line, which overwrites the stat being compared.
  if ((obj->stat ^ e.stat) & 0x80) mdl_z_clr();
  obj->stat = e.stat | (obj->stat & OBJ_STAT_DRAWN);
  if (obj->drawfuncB) obj->drawfuncB(obj);
}

// The model's draw: motion, cross-fade, or the bare model.
void draw_model(_OBJECT* obj) {
  if (obj->drawfunc)
    obj->drawfunc(obj);
  else if (obj->mot)
    obj_motion_draw(obj);
  else
    DrawModel(obj->mdl);
}

// The alpha as a byte held within 0 .. 255.
s32 alpha_byte(const _OBJECT* obj) { return s32(ColorToRGBA8888(obj->color) & 0xFF); }

// An outlined object at full alpha may also get the fill colour; at any other alpha it gets the
// outline alone, with its own alpha. An object without the outline flag is passed to outline_draw
// only when faded, with colour 0.
void outline_pass(_OBJECT* obj) {
  s32 rect[4] = {};
  const s32 variant = obj->stat & OBJ_STAT_OUTLINE_VAR ? 1 : 0;
  const f32 alpha = obj->color[3];
  if (obj->stat & OBJ_STAT_OUTLINE) {
    if (alpha == 1.0f) {
      outline_draw(obj->mdl, rect, variant, obj->outline_col, 255);
      if (obj->fill_col[3] != 0.0f) model_fill_color(obj->mdl, rect, ColorToRGBA8888(obj->fill_col), obj->fill_mode % 3);
    } else {
      outline_draw(obj->mdl, rect, variant, obj->outline_col, alpha_byte(obj));
    }
    u_sb_end(NormalPrim);
  } else if (alpha < 1.0f) {
    outline_draw(obj->mdl, rect, variant, 0, alpha_byte(obj));
  }
}
}  // namespace

void obj_draw_update() {
  if (GameFlag & GAME_FLAG_MOVIE) return;
  const bool overlay = !(GameFlag & GAME_FLAG_SCENE_CHANGE) && flag_bit(kObjDevOverlayFlag);
  if (Player1 && overlay) obj_dev_stop_display(Player1);
  if (!MainFuncInitFlag) return;
  if (!(GameFlag & GAME_FLAG_MENU)) {
    bool any = false;
    for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next, any = true) {
      // Cleared before obj_draw so that, outside the menu, the bit tells whether _obj_draw drew
      // the object in this pass; draw_entry carries it over when it restores stat.
      o->stat &= ~OBJ_STAT_DRAWN;
      if (overlay) obj_dev_overlay(o);
    }
    if (overlay && any) obj_dev_map_objects();
  }
  if (_FLD_ENV* f = obj_active_field(&_FLD_SLOT::draw)) {
    fld_draw(f);
    fld_set_player_light(f);
  }
  obj_draw();
}

void obj_draw() {
  DrawEntry table[OBJ_MAX];
  s32 n = 0;
  for (_OBJECT* o = ObjectRoot.next; o != &ObjectRoot; o = o->next) {
    // Floor and tilt are kept up to date for every listed object, including those skipped below.
    refresh_floor(o);
    floor_tilt(o);
    if ((o->stat & OBJ_STAT_NO_DRAW) || !o->mdl) continue;
    if (n == OBJ_MAX) continue;  // the table is full: never a 65th entry
    const f32 d = depth(o);
    DrawEntry& e = table[n];
    // Saved before the alpha scale and the near fade change the colour.
    e = {o, o->stat & OBJ_STAT_DRAW_FIRST ? 0u : f2u_sat(d), o->color[3], o->stat, o->outline_col};
    if (o->stat & OBJ_STAT_ALPHA_SCALE) o->color[3] *= ObjAlphaScale;
    if ((o->stat & OBJ_STAT_NEAR_FADE) && !near_fade(o, d)) {
      // This object never reaches draw_entry, so its alpha is put back here. n has not moved, and
      // the next object reuses the slot.
      o->color[3] = e.alpha;
      continue;
    }
    ++n;
  }
  sort_entries(table, n);
  for (s32 i = 0; i < n; ++i) draw_entry(table[i]);
}

// Returns 0 when the object is too far or out of view. With opt set it also lowers color[3] in the
// far band, so the caller must restore the alpha afterwards.
s32 obj_bbox_test(_OBJECT* obj, s32 opt) {
  if (obj->stat & OBJ_STAT_NO_CLIP) return 1;
  const f32 p[3] = {obj->pos[0] + obj->draw_shift[0], obj->pos[1] + obj->draw_shift[1], obj->pos[2] + obj->draw_shift[2]};
  if (CurrentCamera && CurrentFld && CurrentFld->fld && !(obj->scp_stat & OBJ_SCP_NO_FAR_CUT)) {
    f32 far = fld_get_yobi(CurrentFld->fld, 4);
    // The object's own distance wins over the field's, and 1000 stands in when the result is 0.
    if (obj->far_fadeout > 0.0f) far = obj->far_fadeout;
    if (far == 0.0f) far = kFarDefault;
    const f32 d = CalcDistance(CurrentCamera->view, p);
    if (d >= far) return 0;
    if (opt && far - d < kFarBand) {
      // With far = 1000 and d = 985 the factor is 15 / 30 = 0.5, on top of any near fade already
      // in color[3].
      obj->color[3] = obj->color[3] * (far - d) * kFarBandRcp;
      obj->near_alpha = obj->color[3];
    }
  }
  if (!obj->mdl) return 0;
  PushMatrix();
  UnitCurMatrix();
  Translate(p);
  RotateZ(obj->rot[2]);
  RotateX(obj->rot[0]);
  RotateY(obj->rot[1]);
  Scale(obj->scale);
  const s32 r = BBoxClipAndHideTest(&obj->mdl->bbox, nullptr);
  PopMatrix();
  return r;
}

void _obj_draw(_OBJECT* obj) {
  const PrimListsKept kept;  // put back at the end
  _PS2_MODEL* m = obj->mdl;
  if (m && (obj->stat & OBJ_STAT_VISIBLE) && obj->color[3] > 0.0f) {
    obj->stat |= OBJ_STAT_DRAWN;
    for (int i = 0; i < 3; ++i) {
      m->pos[i] = obj->pos[i] + obj->draw_shift[i];
      m->rot[i] = obj->rot[i];
      m->scl[i] = obj->scale[i];
    }
    // Zero means no depth has been set; a nonzero value set beforehand is used as it is. It is
    // cleared after the draw so the next object works out its own.
    if (gDrawModelZ == 0) {
      f32 c[4];
      ApplyMatrix44(c, WorldClipMatrix, m->pos);
      gDrawModelZ = f2u_sat(c[2]);
    }
    obj->add_prim_z = gDrawModelZ;
    if (obj->scp_stat & OBJ_SCP_PRIM_LIST2) TransPrim = TransPrim2;
    // Comes after the OBJ_SCP_PRIM_LIST2 choice and overrides it: anything not at full alpha goes
    // wholly into TransPrim3.
    if (obj->color[3] != 1.0f)
      NormalPrim = TransPrim = TransPrim2 = FloorPrim = FloorTransPrim = TransPrim3;
    ReservePrim(NormalPrim, kReserve);
    PushDrawEnv();
    if (obj->stat & OBJ_STAT_UV_SCROLL) SetUVScroll(obj->uv[0], obj->uv[1]);
    const f32* c = obj->color;
    // Only OBJ_STAT_CONST_COLOR passes the real alpha here. Otherwise it goes in as 1.0, and a
    // fade reaches outline_draw through outline_pass.
    if (obj->stat & OBJ_STAT_CONST_COLOR)
      SetConstColor(c[0], c[1], c[2], c[3]);
    else if (c[0] != 1.0f || c[1] != 1.0f || c[2] != 1.0f || c[3] != 1.0f)
      SetConstColor(c[0], c[1], c[2], 1.0f);
    if (flag_bit(kObjOptionFlag) && (obj->stat & OBJ_STAT_OUTLINE)) SetDrawOption(DrawOption | kObjDrawOption);
    draw_model(obj);
    PopDrawEnv();
    outline_pass(obj);
    // Takes draw_shift out of the model's position again; it was there for the drawing only.
    for (int i = 0; i < 3; ++i) m->pos[i] = obj->pos[i];
    gDrawModelZ = 0;
  }
}
