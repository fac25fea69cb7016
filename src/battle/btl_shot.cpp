// The bonbon throw and its flight task.
#include "battle/btl_shot.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "battle/btl_bonbon.h"
#include "battle/btl_sys.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"

// This row and the one below are shared defaults. Each launch copies them into its own work and
// scales the copies, so one throw cannot alter the next.
const _BHIT_TEMPLATE bonbon_hit_tbl = {{0.0f, 0.0f, 0.0f, 1.0f}, 4.0f, 0, 1, -1, 0};
const _BHIT_ATTACK bonbon_hit_atk_tbl = {0, 0, 0.0f};
const _D3LINE_ARG bon_line_tbl_1 = {24, 0, 2.0f, 0.0f, -1, 0.068f, 0, {255, 255, 128, 0}, {0, 255, 64, 0}};
const _D3LINE_ARG bon_line_tbl_2 = {24, 0, 2.0f, 0.0f, -1, 0.068f, 0, {255, 186, 25, 95}, {0, 184, 0, 32}};
const _D3LINE_ARG bon_line_tbl_3 = {24, 0, 2.0f, 0.0f, -1, 0.068f, 0, {255, 153, 180, 0}, {0, 115, 96, 44}};

namespace {
using namespace shot_flag;
constexpr s32 kFlightStack = 8 * 1024;
// Matches the fade in afterglow: ten frames at 0.1 each take the alpha from 1 to about 0.
constexpr s32 kAfterglow = 10;
constexpr s32 kCurveTries = 100;
constexpr f32 kCurveTolerance = 0.1f;
constexpr f32 kBounceGravity = 0.326667f;
constexpr s32 kDirTbl[4] = {2, 1, 4, 3};  // hit direction by aim sector
// Indexed by a request's hit_func. A value outside 0 to 3 gets no callback.
constexpr BhitCallback kRequestHandlers[4] = {BHIT_DEF_CALL_BACK3, BHIT_DEF_CALL_BACK4, BHIT_DEF_CALL_BACK5,
                                              BHIT_DEF_CALL_BACK6};

// The flight's bookkeeping beside the shot work.
struct Flight {
  // The hit volume points at the hit and at members in here, so a copied Flight needs those two
  // pointers aimed at the copy.
  _BONBON_SHOT_WORK s;
  s32* end_back;  // the waiting player's word, or null
  s32 closed;     // the volume and the user record are gone
  // Counts the frames flown, for the trace line only.
  s32 frames;
  s32 own;        // the request's own model: left alone after the flight
};

void copy3(f32* d, const f32* s) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; }
f32 dist3(const f32* a, const f32* b) {
  const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return flen(d);
}
// normalise(to - from) x len into out (zero stays zero).
void toward(f32* out, const f32* from, const f32* to, f32 len) {
  f32 d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  _NormalizeXYZ(d, d);
  for (s32 a = 0; a < 3; ++a) out[a] = d[a] * len;
}

// param is read as a player record only when the ENEMY bit is clear. An enemy or a null fighter
// gives null.
const _PC_PARAM_WORK* pc_of(const _BTL_CHARA_STATE* bw) {
  return bw && !(bw->stat & btl_stat::ENEMY) ? static_cast<const _PC_PARAM_WORK*>(bw->param) : nullptr;
}
bool part_worn(const _PC_PARAM_WORK* pc, s32 item) {
  if (!pc || !pc->save) return false;
  for (const auto& e : pc->save->equip.bonbon_parts)
    if (e[0] == item) return true;
  return false;
}

// The inner limits are strict: a charge of 0.5 gives 1.1 and 0.51 gives 1.2, while 1.5 needs the
// full 1.0.
f32 gauge_of(f32 c) {
  return c >= 1.0f ? 1.5f : c > 0.75f ? 1.4f : c > 0.5f ? 1.2f : c > 0.25f ? 1.1f : 1.0f;
}
// The limits belong to the upper level: exactly one third is level 2 and exactly two thirds is
// level 3.
s32 level_of(f32 c) { return c < 1.0f / 3.0f ? 1 : c < 2.0f / 3.0f ? 2 : 3; }

// The curve point at t.
void curve_at(f32* p, const _BONBON_SHOT_WORK& s, f32 t) {
  // The sideways bulge is zero at t 0 and 1 and greatest, at pospow, at t 0.5, so the curve still
  // begins at st_pos and finishes at end_pos.
  const f32 b = s.pospow * std::sin(3.14159265f * t);
  for (s32 a = 0; a < 3; ++a) p[a] = (1.0f - t) * s.st_pos[a] + t * s.end_pos[a] + s.posv[a] * b;
  // Up is negative y and the ground is at 0. With a size of 4 the point is kept at -4 or above.
  if (p[1] > -s.size) p[1] = -s.size;
}

// The next curve point one speed away from pos; the last tried when none
// is accepted within the bound.
f32 curve_step(f32* p, const _BONBON_SHOT_WORK& s, const f32* pos) {
  // Walks t forward from the last accepted place. An overshoot is taken back and tried again with
  // a step ten times finer: 0.01, 0.001 and so on. On the last try it is not taken back, so the
  // returned t still belongs to the point in p.
  f32 t = s.posscl, step = 0.01f;
  for (s32 k = 0; k < kCurveTries; ++k) {
    t += step;
    curve_at(p, s, t);
    const f32 d = dist3(p, pos);
    if (std::fabs(d - s.speed) < kCurveTolerance) break;
    if (d >= s.speed && k + 1 < kCurveTries) {
      t -= step;
      step /= 10.0f;
    }
  }
  return t;
}

bool listed(const _BHIT_INFO* bh, const _PS2_MODEL* mdl) {
  // The count is held to the size of the list, so a bad count cannot lead the search outside it.
  const s32 n = std::clamp<s32>(bh->dmg_skip_c, 0, BHIT_SKIP_MAX);
  return mdl && std::find(bh->dmg_skip_list, bh->dmg_skip_list + n, mdl) != bh->dmg_skip_list + n;
}

// Steering from the second frame on; valid := 0 once the end is reached
// without a further slot.
void steer(_BONBON_SHOT_WORK& s, const f32* pos, s32& valid) {
  bool reached = false;
  // A homing shot closes 30 percent of the gap to the wanted velocity each frame, and its end
  // point follows the target in the same way. Distance does not end it here; only the skip list
  // below does.
  if (s.flag & HOMING) {
    const f32* aim = s.tgt->obj_pos[1];
    f32 d[3];
    toward(d, pos, aim, s.speed);
    for (s32 a = 0; a < 3; ++a) {
      s.mv[a] += 0.3f * (d[a] - s.mv[a]);
      s.end_pos[a] += 0.3f * (aim[a] - s.end_pos[a]);
    }
  } else {
    // Within one frame's travel counts as reached, since the next step could pass over the point.
    reached = dist3(pos, s.end_pos) <= s.speed;
    f32 a1[3], a2[3];
    // The new velocity mixes the way to the end with the present heading. At half charge the
    // weights are 0.3 and 0.7: their sum is 1, so the speed holds on a straight line and drops in
    // a turn.
    toward(a1, pos, s.end_pos, s.speed * s.hm_a);
    _NormalizeXYZ(a2, s.mv);
    for (s32 a = 0; a < 3; ++a) s.mv[a] = a1[a] + a2[a] * s.speed * s.hm_b;
  }
  // Once the target's model is in the volume's skip list the target counts as reached, wherever
  // the shot is.
  if (s.bh && listed(s.bh, s.tgt->mdl)) reached = true;
  if (!reached) return;
  if (s.flag & (SWEEP_R | SWEEP_L)) {
    // A sweep leaves the curve at its first target and is steered from slot to slot from then on.
    s.flag &= ~CURVE;
    const s32 dir = (s.flag & SWEEP_R) ? 1 : -1;
    if (_BATTLE_OBJECT* n = find_fs_obj(s.tgt->x + dir, s.tgt->y, s.tgt->z, dir, 1, 0)) {
      s.tgt = n;
      // The hit record must follow the shot to its new target, as it holds its own pointer.
      if (s.bh && s.bh->user) s.bh->user->tgt = n;
      f32 tp[4];
      get_tgt_pos(n, tp, 0);
      // Only x and z are taken, so the sweep keeps its height from slot to slot.
      s.end_pos[0] = tp[0], s.end_pos[2] = tp[2];
      // Each further slot buys more frames: 20 units at speed 4 add 5 + 7.5, cut to 12.
      s.life += s32(5.0f + 1.5f * dist3(pos, s.end_pos) / s.speed);
      gh_trace("bonbon sweep slot %d %d %d life %d", n->x, n->y, n->z, s.life);
    } else {
      valid = 0;
    }
    s.hm_a = s.hm_b = 0.5f;
  } else {
    valid = 0;
  }
}

void move(_BONBON_SHOT_WORK& s, f32* pos) {
  if (s.flag & CURVE) {
    f32 p[3];
    const f32 t = curve_step(p, s, pos);
    // The step is kept as the velocity too, so steering, the free flight and the afterglow carry
    // on from the curve's last movement.
    for (s32 a = 0; a < 3; ++a) s.mv[a] = p[a] - pos[a];
    copy3(pos, p);
    s.posscl = t;
    if (t >= 1.0f) {
      s.flag &= ~CURVE;
      // life is compared with the frame count since the throw, so this sets a limit of 30 in all,
      // not 30 more. A sweep keeps its own life, which grows with each slot.
      if (!(s.flag & (SWEEP_R | SWEEP_L))) s.life = 30;
    }
    return;
  }
  for (s32 a = 0; a < 3; ++a) pos[a] += s.mv[a];
  s.mv[1] += s.g;
  // Below ground level the vertical speed is turned round and halved: 2 down becomes 1 up.
  if (pos[1] > -s.size) s.mv[1] = -0.5f * s.mv[1];
}

void set_alpha(_BONBON_WORK* bw, f32 a) {
  if (!bw) return;
  bw->bon_col[0][3] = a;
  bw->d3line[0].alpha = a;
}

// The volume and the user record let go; the request told how it ended.
void flight_close(Flight& f) {
  // Makes a second call harmless, since flight_done may come after bonbon_ctrl has already closed
  // the flight.
  if (f.closed) return;
  f.closed = 1;
  _BONBON_SHOT_WORK& s = f.s;
  if (s.bonwork) s.bonwork->flag |= BON_FLAG_FLIGHT_END;
  if (s.bh) {
    if (s.bh->user) _vq_free(s.bh->user);
    s.bh->user = nullptr;
    // hit_back points into the Flight, which is freed soon after, so the volume must not keep it.
    s.bh->hit_back = nullptr;
  }
  bhit_delete_id(s.hit_id, s.mdl);
  s.bh = nullptr;
  if (_BONBON_SHOT_ETC* r = s.etc) {
    // The request gets the last position and exactly one of hit or end. Its pointers to the volume
    // and the work are dropped, because both are about to go.
    copy3(r->pos, s.mdl->pos);
    r->pos[3] = 1.0f;
    if (s.hit) r->hit = 1;
    else r->end = 1;
    r->bh = nullptr;
    r->main_work = nullptr;
  }
  gh_trace("bonbon flight end hit %d after %d frames at %.1f %.1f %.1f", s.hit, f.frames, s.mdl->pos[0],
           s.mdl->pos[1], s.mdl->pos[2]);
}

// The throw is over: the waiting player released, the bonbon work back
// to rest.
void flight_over(Flight& f) {
  _BONBON_SHOT_WORK& s = f.s;
  s.end = 1;
  // The word lies on the stack of the waiting player, so it is written once and then forgotten.
  if (f.end_back) *f.end_back = 1;
  f.end_back = nullptr;
}
void flight_rest(Flight& f) {
  _BONBON_SHOT_WORK& s = f.s;
  // A model that came with the request keeps its rotation; the thrower's own bonbon is turned back
  // to zero.
  if (!f.own) s.mdl->rot[0] = s.mdl->rot[1] = s.mdl->rot[2] = 0;
  if (_BONBON_WORK* w = s.bonwork) {
    w->bon_col[0][3] = 1.0f;
    w->flag &= ~(BON_FLAG_STICK | BON_FLAG_THROW | BON_FLAG_CHARGE | BON_FLAG_FLIGHT_END);
    w->shot_proc = 0;
  }
}

void afterglow(Flight& f) {
  _BONBON_SHOT_WORK& s = f.s;
  f32* pos = s.mdl->pos;
  if ((s.bw->stat & btl_stat::ABSENT) && s.bonwork) {
    // Caught: it fades where it is.
    set_alpha(s.bonwork, 0.0f);
    // Already invisible, but the same ten frames pass before the player is released.
    for (s32 i = 0; i < kAfterglow; ++i) TsWait(1);
    return;
  }
  if (s.hit) {
    f32 d[3];
    for (s32 a = 0; a < 3; ++a) d[a] = (pos[a] - s.end_pos[a]) * (pos[a] - s.end_pos[a]);
    const s32 order[3] = {1, 0, 2};
    s32 big = 1;
    // Finds the axis on which the shot is farthest from its end point and bounces it back there.
    // The strict comparison, starting from y, lets y win a tie. With squared gaps of 1, 9 and 4, a
    // velocity of 2, 4, 1 becomes 0.4, -0.8, 0.2.
    for (s32 k : order)
      if (d[k] > d[big]) big = k;
    for (s32 a = 0; a < 3; ++a) s.mv[a] *= a == big ? -0.2f : 0.2f;
  }
  f32 alpha = 1.0f;
  set_alpha(s.bonwork, alpha);
  const f32 m = flen(s.mv);
  // Caps the drift at 4 a frame without changing its direction: a length of 8 is halved.
  if (m > 4.0f)
    for (s32 a = 0; a < 3; ++a) s.mv[a] *= 4.0f / m;
  for (s32 i = 0; i < kAfterglow; ++i) {
    for (s32 a = 0; a < 3; ++a) pos[a] += s.mv[a];
    if (s.hit) s.mv[1] += kBounceGravity;
    if (pos[1] > -s.size) s.mv[1] = -0.5f * s.mv[1];
    alpha -= 0.1f;
    set_alpha(s.bonwork, alpha);
    TsWait(1);
  }
}

// The flight stopped from outside (the battle ended): everything let go.
void flight_done(_TsSys* task) {
  auto* f = static_cast<Flight*>(task->work);
  // Cleared before anything else, so the task no longer names work that is about to be freed.
  task->work = nullptr;
  if (!f) return;
  flight_close(*f);
  flight_over(*f);
  flight_rest(*f);
  _vq_free(f);
}

// The launch: nothing (false) for a request or thrower it cannot serve.
bool launch(Flight& f, _BONBON_SHOT_ETC* req) {
  _BONBON_SHOT_WORK& s = f.s;
  _BTL_CHARA_STATE* bw = req ? req->bw : bsys.active_pc_stat;
  if (!bw) return false;
  _BATTLE_OBJECT* tgt;
  s32 charge, x, y;
  if (req) {
    tgt = req->tgt;
    // Brings a request's fractions to the units of the player's input: an aim of 0.5 becomes 64.
    charge = s32(req->pow * f32(ACTION_ENERGY_MAX));
    x = s32(128.0f * req->x), y = s32(128.0f * req->y);
  } else {
    charge = bsys.bonbon_pow, x = bsys.bonbon_x, y = bsys.bonbon_y;
    bw->bon_catch = nullptr;
    tgt = target_obj_get_shot(bw);
  }
  if (!tgt) return false;
  const f32 c = ACTION_ENERGY_MAX > 0 ? f32(charge) / f32(ACTION_ENERGY_MAX) : 0.0f;
  // A request is always a normal throw. For the player, holding the button chooses the other kind.
  bool normal = req || !(MPadData[0].cnt & MPAD_BTL_HOLD);
  s.bonbon_pow = charge, s.bonbon_x = x, s.bonbon_y = y;
  s.tgt = tgt;
  s.bw = bw;
  s.etc = req;
  // With its own object the shot has no bonwork, so the alpha, throw and rest steps pass over it.
  if (req && (req->flag & SHOT_ETC_OWN_OBJ)) {
    s.obj = req->obj, s.mdl = req->mdl;
    f.own = 1;
  } else if (bw->bonwork && bw->bonwork->bon[0]) {
    s.bonwork = bw->bonwork;
    s.obj = &s.bonwork->draw;
    s.mdl = s.bonwork->bon[0];
  }
  if (!s.obj || !s.mdl) return false;

  f32 curve_start = 0.0f;
  const _PC_PARAM_WORK* pc = req ? nullptr : pc_of(bw);
  const bool p60 = pc_equip_check(pc, BON_PART_SWEEP_FULL), p96 = pc_equip_check(pc, BON_PART_SWEEP);
  if (p60 || p96) s.flag |= PIERCE;
  const bool straight_part = pc_equip_check(pc, BON_PART_STRAIGHT);
  // Forces the normal kind and begins the curve search at nine tenths of the way.
  if (straight_part) normal = true, curve_start = 0.9f;
  if (pc_equip_check(pc, BON_PART_HOMING)) s.flag |= HOMING;
  // A sweep needs an aim well to one side, beyond 90, and fairly level, within 64. One part also
  // asks for full charge; the other works at any charge.
  if (!req && ((charge == ACTION_ENERGY_MAX && p60) || p96) && normal && -64 < y && y < 64 && (x < -90 || x > 90)) {
    const s32 ty = tgt->y, tz = tgt->z;
    _BATTLE_OBJECT* first = nullptr;
    if (x < -90) {
      s.flag |= SWEEP_L;
      // A left sweep starts at the highest column and steps down, a right sweep at column 0 and
      // steps up. The tier and depth are checked before they index the table. If no slot is found
      // the aimed target stays.
      if (ty >= 0 && ty < BTL_TGT_TIERS && tz >= 0 && tz < 3) first = find_fs_obj(x_max_tbl[ty][tz] - 1, ty, tz, -1, 1, 1);
    } else {
      s.flag |= SWEEP_R;
      first = find_fs_obj(0, ty, tz, 1, 1, 1);
    }
    if (first) s.tgt = tgt = first;
  }

  f32 start[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  if (s.bonwork) copy3(start, s.bonwork->bon_mot_pos[0]);
  else if (req) copy3(start, req->shot_pos);

  s.size = 4.0f;
  const ShotLaunch l = bonbon_shot_launch(c, normal);
  s.speed = l.speed, s.hm_a = l.hm_a, s.hm_b = l.hm_b;
  if (req && (req->flag & SHOT_ETC_TGT_POS)) copy3(s.end_pos, req->tgt_pos);
  else copy3(s.end_pos, tgt->tgt_pos);
  s.end_pos[3] = 1.0f;
  if (req) s.speed *= req->speed_scl;
  // Written this way round it refuses a NaN as well as zero. The speed is a divisor for life
  // below.
  if (!(s.speed > 0.0f)) return false;
  toward(s.mv, start, s.end_pos, s.speed);
  s.g = 0.0f;
  if (normal) {
    s.flag |= SIDE;
    f32 v[3] = {-2.5f * vq_sin(x * 128) * s.speed, 0.0f, s.speed};
    _NormalizeXYZ(v, v);
    // k weighs the aim and r the straight line to the target. At a charge of 0.2 they are 2.6 and
    // 2.4; from about 0.385 on k is 5 and the straight line drops out, unless the debug switch is
    // on.
    const f32 k = l.k, r = (flag_bit(DSW_BONBON_SHOT) ? debug_val[4] : 5.0f) - k;
    s.mv[0] = v[0] * s.speed * k + s.mv[0] * r;
    s.mv[1] = -0.03f * f32(y) * k + s.mv[1] * r;
    s.mv[2] = v[2] * s.speed * k + s.mv[2] * r;
  }
  // Half as much again as the straight flight needs, plus 30 frames: 100 units at speed 5 give 60.
  s.life = s32(30.0f + 1.5f * dist3(s.end_pos, start) / s.speed);
  copy3(s.st_pos, start);
  s.st_pos[3] = 1.0f;
  if (normal) {
    s.posscl = curve_start;
    // The bulge grows with the charge, up to 30 units; at zero charge the curve is a straight
    // line.
    s.pospow = 30.0f * c;
    s.flag |= CURVE;
    const f32 dir[3] = {s.end_pos[0] - start[0], s.end_pos[1] - start[1], s.end_pos[2] - start[2]};
    s32 rot[3];
    u_CalcVecRotate(rot, dir);
    const f32 side[3] = {-f32(x) / 128.0f, -f32(y) / 128.0f, 0.0f};
    // The push and pop keep the caller's matrix. In between, the sideways aim is turned into the
    // heading of the throw.
    PushMatrix();
    UnitCurMatrix();
    RotateXYZ(rot);
    ApplyCurMatrix33(s.posv, side);
    PopMatrix();
  }

  // The volume, on the shot's own row and attack values.
  s.tmpl = bonbon_hit_tbl;
  s.at = bonbon_hit_atk_tbl;
  BhitCallback cb;
  s32 side = 0;
  if (req) {
    cb = req->hit_func >= 0 && req->hit_func < 4 ? kRequestHandlers[req->hit_func] : nullptr;
    if (bw->stat & btl_stat::ENEMY) side = 2;
    s.tmpl.size = 4.0f * req->speed_scl;
    s.at.gauge = req->damage_scl;
    s.at.eff_no = req->hit_eff;
  } else {
    cb = (s.flag & PIERCE) ? BHIT_DEF_CALL_BACK : BHIT_DEF_CALL_BACK2;
    s.at.gauge = gauge_of(c);
    s.at.eff_no = level_of(c);
  }
  s.hit_id = bhit_get_id();
  _BHIT_INFO* bh = bhit_cre_template(s.mdl, nullptr, &s.tmpl, BHIT_ATTACK, s.hit_id, cb, &s.at, side);
  // Every refusal comes before the user record is allocated or the bonbon work is marked, so
  // bonbon_shot need not close a refused flight.
  if (!bh) return false;
  s.bh = bh;
  bhit_set_pos_world(bh, start);
  // If there is no memory the shot flies without a record, which is why other code here tests user
  // first.
  if (auto* u = static_cast<_BONBON_HIT_USER*>(_vq_malloc(sizeof(_BONBON_HIT_USER)))) {
    std::memset(u, 0, sizeof *u);
    u->flag = (s.flag & (SWEEP_R | SWEEP_L)) ? BHIT_USER_SWEEP : 0;
    u->tgt = s.tgt;
    bh->user = u;
  }
  if (!req) {
    bh->flag |= BHIT_GUARD;
    if (normal) {
      // The aim is laid out as a point around the origin, and its sector picks the hit direction
      // through kDirTbl.
      const f32 o[3] = {0.0f, 0.0f, 0.0f}, aim[3] = {f32(x), 0.0f, f32(y)};
      bh->shot_dir = u16(kDirTbl[calc_target_dir4(o, aim, 0, 0) & 3]);
    } else {
      bh->shot_dir = 0;
      bh->flag |= BHIT_STRONG;
    }
  }
  s.hit = 0;
  bh->btl_obj = bw->obj;
  bh->btl_state = bw;
  copy3(bh->now_pos, s.st_pos);
  bh->now_pos[3] = 1.0f;

  // Committed: the object at the start, the bonbon work throwing.
  copy3(s.obj->pos, start);
  if (s.bonwork) {
    s.bonwork->flag |= BON_FLAG_THROW;
    if (straight_part) s.bonwork->flag |= BON_FLAG_STICK;
    bonbon_shot_init(bw);
  }
  if (req) {
    req->bh = bh;
  } else {
    bsys.bonbon_shot_pow = c;
  }
  gh_trace("bonbon throw %s %d at %d %d %d charge %d aim %d %d speed %.3f life %d flags 0x%x",
           (bw->stat & btl_stat::ENEMY) ? "enemy" : "pc", bw->party_id, s.tgt->x, s.tgt->y, s.tgt->z, charge, x, y,
           s.speed, s.life, s.flag);
  return true;
}
}  // namespace

// At full charge a normal throw has a speed of about 9.0 and the other kind about 10.8; both start
// from 1.2. hm_a and hm_b add up to 1 at any charge.
ShotLaunch bonbon_shot_launch(f32 c, bool normal) {
  const f32 s = std::sin(1.57f * c);
  ShotLaunch l{};
  if (flag_bit(DSW_BONBON_SHOT)) {
    const f32* e = debug_val;
    l.speed = 1.0f + e[0] + e[1] * c + e[2] * s;
    l.hm_a = e[6] + c * e[7];
    l.hm_b = 1.0f - e[6] - c * e[7];
    // std::clamp needs its upper bound no lower than its lower one, and free debug values could
    // break that, so the larger is taken.
    l.k = std::clamp(e[3] * c, e[5], std::max(e[5], e[4]));
    return l;
  }
  l.speed = normal ? 1.2f + 2.9f * c + 4.9f * s : 1.2f * (1.0f + 3.0f * c + 5.0f * s);
  l.hm_a = 0.2f + 0.2f * c;
  l.hm_b = 0.8f - 0.2f * c;
  l.k = std::clamp(13.0f * c, 0.0f, 5.0f);
  return l;
}

void bonbon_shot(_BONBON_SHOT_ETC* req) {
  // Cleared before the launch, so a refused request does not keep pointers from an earlier flight.
  if (req) req->main_work = nullptr, req->bh = nullptr;
  // The flight is built on the stack and moved to the heap only when there is a task to run it.
  Flight f{};
  if (!launch(f, req)) {
    if (req) req->end = 1;
    gh_trace("bonbon throw refused");
    return;
  }
  auto* w = static_cast<Flight*>(_vq_malloc(sizeof(Flight)));
  // The player waits in its own task, which the flight is a child of; a
  // request's flight ends with the battle task.
  _TsSys* parent = req ? bsys.tp : TsCurID;
  _TsSys* t = nullptr;
  if (w) t = parent ? _TsChild(parent, bonbon_ctrl, kFlightStack) : _TsCreate(&TsCtrlGrp1, bonbon_ctrl, kFlightStack);
  if (!t) {
    if (w) _vq_free(w);
    gh_dev_line("bonbon_shot: no room for the flight");
    // The launch has already made a volume and marked the bonbon work, so they are let go by the
    // same three steps that end a normal flight.
    flight_close(f);
    flight_over(f);
    flight_rest(f);
    return;
  }
  std::memcpy(w, &f, sizeof f);
  // The volume still points at the hit word and the attack values of the stack copy. Both must be
  // aimed at the heap copy before this function returns.
  w->s.bh->hit_back = &w->s.hit;
  w->s.bh->at = &w->s.at;
  t->work = w;
  t->done_func = flight_done;
  if (req) {
    req->main_work = &w->s;
    return;
  }
  // Outside a task there is nothing to wait in, so the flight runs on alone.
  if (parent != TsCurID || !TsCurID) return;
  if (part_worn(pc_of(f.s.bw), BON_PART_CHIME)) PlaySe(0, BON_SE_CHIME);
  s32 over = 0;
  // After the wait w must not be touched again, since the flight frees it on its own.
  w->end_back = &over;
  while (!over) TsWait(1);
}

void bonbon_ctrl(_TsSys* task) {
  auto* f = static_cast<Flight*>(task->work);
  if (!f) return TsDoneOne(task);
  _BONBON_SHOT_WORK& s = f->s;
  // This is the model's own position, so each move shifts the drawn object directly.
  f32* pos = s.mdl->pos;
  // Hidden until the first move has been made, then shown from inside the loop.
  set_alpha(s.bonwork, 0.0f);
  s32 valid = 1;
  // life is read afresh each pass, because steer lengthens it and move can cut it.
  for (s32 i = 0; i < s.life; ++i) {
    copy3(s.prev_pos, pos);
    if (s.hit || (s.etc && s.etc->end) || (s.bw->stat & btl_stat::ABSENT)) break;
    if (i > 0) {
      // valid was cleared in an earlier pass, so the shot has already made one more move after
      // reaching its end. FLY_ON lets it continue until its life runs out.
      if (!valid && !(s.flag & FLY_ON)) break;
      steer(s, pos, valid);
    }
    move(s, pos);
    if (s.bh) bhit_set_pos_world(s.bh, pos);
    if (s.flag & SIDE) {
      const f32 o[3] = {0.0f, 0.0f, 0.0f}, aim[3] = {f32(s.bonbon_x), 0.0f, f32(s.bonbon_y)};
      s.mdl->rot[2] = -CalcP2PAng(aim, o);
    }
    set_alpha(s.bonwork, 1.0f);
    // The sum is made unsigned so that it cannot overflow, then kept to 16 bits. A speed of 5 adds
    // 10000 a frame.
    s.mdl->rot[0] = s32(u32(s.mdl->rot[0]) + u32(s32(2000.0f * s.speed))) & 0xFFFF;
    ++f->frames;
    TsWait(1);
  }
  flight_close(*f);
  s.etc = nullptr;  // the caller may drop its request now
  if (!f->own) afterglow(*f);
  flight_over(*f);
  // The player is released one frame before the bonbon's flags and alpha are put back to rest.
  TsWait(1);
  flight_rest(*f);
  // Cleared before the free, so flight_done finds nothing and cannot free it twice.
  task->work = nullptr;
  _vq_free(f);
  TsDoneOne(task);
}

void bonbon_shot_init(_BTL_CHARA_STATE* bw) {
  _BONBON_WORK* w = bw ? bw->bonwork : nullptr;
  if (!w) return;
  const s32 id = pc_param_id(pc_of(bw));
  // Parameter ids 2 and 3 have their own line settings; any other id takes the first row. The row
  // is applied to each of the bon_c lines.
  const _D3LINE_ARG* row = id == 3 ? &bon_line_tbl_3 : id == 2 ? &bon_line_tbl_2 : &bon_line_tbl_1;
  w->shot_proc = 1;
  for (s32 c = 0; c < w->bon_c; ++c) d3line_one_init(&w->d3line[c], w->draw.pos, row);
}
