// The effect player's draw step: sounds, models and particle effects of
// the current frame, then the frame advanced; and the element placement.
#include <climits>
#include <cstring>
#include "battle/btl.h"
#include "effect/eff_if.h"
#include "effect/effect_play_in.h"
#include "effect/effect_tgtz.h"
#include "effect/wm_efm.h"
#include "engine/vq_dbg.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "game/u_sb.h"
#include "platform/snd_if.h"

namespace {
constexpr u32 kOutlineColor = 0x1C1514FF;
constexpr s32 kTransReserve = 10;
constexpr u32 kPadStepUp = 0x100, kPadStepDown = 0x800;

bool attached(const _EFFECT_PLAY_WORK* w) { return w->obj || w->btl_obj; }

// Pending by the frames of a record: before or at its start, or before its end.
bool held(const _EFFECT_PLAY_WORK* w, s32 f1, s32 f2) {
  // For frames 10 and 10 this holds through frame 10; for 10 and 20 through frame 19. A broken
  // effect is not held by it.
  return !(w->flag & EFF_BREAK) && (w->frame <= f1 || w->frame < f2);
}

// Within a span of its own (frame_1 differs from frame_2), break or not.
bool in_span(const _EFFECT_PLAY_WORK* w, s32 f1, s32 f2) { return f1 != f2 && f1 <= w->frame && w->frame < f2; }

bool sounds(_EFFECT_PLAY_WORK* w, EFF_SE* const* tags, s32 n, s32* ids, bool three_d) {
  bool pending = false;
  for (s32 i = 0; i < n; ++i) {
    const EFF_SE* r = tags[i];
    s32& h = ids[i];
    // A handle is -1 before its start, 0 or more while it plays and -2 once stopped, which keeps
    // it from starting again.
    if (h == -2) continue;
    if (held(w, r->frame_1, r->frame_2)) pending = true;
    // The start needs the exact frame: a frame that is jumped over, as can happen when following
    // an object's motion, leaves the sound unplayed.
    if (h == -1 && w->frame == r->frame_1) {
      s32 se = s32(r->crc);
      if (w->obj) se = obj_se_change(w->obj, se);
      if (!three_d) h = PlaySe(0, se);
      else if (w->obj) h = Play3DActorSound(w->obj->sound_hd, se);
      else if (w->btl_obj) h = Play3DActorSound(w->btl_obj->sound_hd, se);
      else h = PlaySe3D(se, w->pos[0], w->pos[1], w->pos[2]);
      if (h >= 0) SetSeVolume(h, f32(r->vol) * 0.01f, 0);
    }
    if (in_span(w, r->frame_1, r->frame_2)) pending = true;
    if (r->frame_1 != r->frame_2) {
      if (w->frame == r->frame_2 && h >= 0) {
        StopSe(h, 0);
        h = -2;  // stopped: the end does not stop it again
      }
    }
  }
  return pending;
}

// The work's position and rotation for an element: the origin for a world
// element, else those taken at the start of the step.
void place(_EFFECT_PLAY_WORK* w, const _EFFECT_ARG& a) {
  if (a.flag & EFA_WORLD) {
    w->pos[0] = w->pos[1] = w->pos[2] = 0.0f;
    w->pos[3] = 1.0f;
    w->rot[0] = w->rot[1] = w->rot[2] = w->rot[3] = 0;
  } else {
    std::memcpy(w->pos, w->pos_tmp, sizeof w->pos);
    std::memcpy(w->rot, w->rot_tmp, sizeof w->rot);
  }
}

// (frame - frame_1) within the motion's length; 0 for a length below one
// frame (or not a number), which the remainder cannot take.
f32 motion_frame(s32 frame, s32 f1, const _PS2_MOTION* mot) {
  if (!mot) return 0.0f;
  const f32 len = mot->end_frame + 1.0f;
  if (!(len >= 1.0f)) return 0.0f;
  // With end_frame 29 the length is 30, so 35 frames after the start shows frame 5. The clamp to
  // INT_MAX keeps the float conversion in range, and the s64 difference cannot overflow.
  const s32 n = len >= f32(INT_MAX) ? INT_MAX : s32(len);
  const s64 d = s64(frame) - s64(f1);
  return f32(d % n);
}

void draw_shadow(_EFFECT_PLAY_WORK* w, _PS2_MODEL* m, const _EFFECT_ARG& a, f32 alpha) {
  f32 keep[4];
  // The model's pos holds the element's own offset; the shadow is drawn with the work's position
  // in its place, and the offset is put back afterwards.
  std::memcpy(keep, m->pos, sizeof keep);
  std::memcpy(m->pos, w->pos, sizeof keep);
  const f32 s = (a.flag & EFA_SHADOW_RAW) ? a.shadow : a.shadow * alpha;
  const f32* p = w->shadow_pos;
  switch (f2i_sat(w->shadow_pos[3])) {
    case 1: DrawMdlShadowPos(m, 0, s, nullptr, p[0], p[1], p[2]); break;
    case 2: DrawMdlShadowPos(m, 0x20, s, nullptr, p[0], p[1], p[2]); break;
    case 3: DrawMdlShadow(m, 0x110, s, nullptr); break;
    default: DrawMdlShadow(m, 0, s, nullptr); break;
  }
  std::memcpy(m->pos, keep, sizeof keep);
}

void draw_model(_EFFECT_PLAY_WORK* w, s32 i, _EFFECT_ARG& a, const f32 mix[4], f32 mframe) {
  _PS2_MODEL* m = w->model[i];
  const bool direct = w->flag & EFF_DIRECT_ALPHA;
  const bool trans = mix[3] != 1.0f;
  const PrimListsKept kept;
  for (int c = 0; c < 3; ++c) {
    m->pos[c] = a.pos[c];
    m->scl[c] = a.scl[c];
    // Degrees to 65536 units a turn: 90 becomes 16384.
    m->rot[c] = f2i_sat(a.rot[c] * 65536.0f / 360.0f);
  }
  if (!direct && trans) {
    // Without direct alpha, a partly transparent model has its lists turned to TransPrim3; its
    // alpha is left to outline_draw or nise_alpha_end after the draw.
    NormalPrim = TransPrim = TransPrim2 = FloorPrim = FloorTransPrim = TransPrim3;
    ReservePrim(NormalPrim, kTransReserve);
  }
  PushMatrix();
  UnitCurMatrix();
  set_TRS(w, &a);
  // The depth is the object's add_prim_z, or a value already set, or else the clip depth of the
  // model's position. It is reset to 0 at the end, so one model's depth does not reach the next.
  if ((w->flag & EFF_PRIM_Z) && attached(w)) {
    gDrawModelZ = w->obj ? w->obj->add_prim_z : w->btl_obj->add_prim_z;
  } else if (gDrawModelZ == 0) {
    f32 at[3], c[4];
    ApplyCurMatrix(at, m->pos);
    ApplyMatrix44(c, WorldClipMatrix, at);
    gDrawModelZ = f2u_sat(c[2]);
  }
  if ((w->flag & EFF_PLAYER_LIGHT) && CurrentFld && CurrentFld->proc == 2) fld_set_player_light(CurrentFld->fld);
  PushDrawEnv();
  if (mix[0] != 1.0f || mix[1] != 1.0f || mix[2] != 1.0f || trans) {
    if (direct && trans) {
      SetPrimMask(0x40, -1);
      SetConstAlpha(mix[3]);
      SetConstColor(mix[0], mix[1], mix[2], mix[3]);
    } else {
      SetConstColor(mix[0], mix[1], mix[2], 1.0f);
    }
  }
  if (m->motion) DrawMotion(m, m->motion, mframe);
  else DrawModel(m);
  PopDrawEnv();
  if (!direct) {
    s32 rect[4] = {};
    const bool outline = a.flag & EFA_OUTLINE;
    // A see-through model needs this pass even without an outline, an opaque one only for its
    // outline. u_sb_rect must find a rectangle first. An alpha of 0.5 gives outline_draw 127.
    if (trans && u_sb_rect(rect, m)) {
      if (outline) outline_draw(m, rect, 0, kOutlineColor, s32(255.0f * mix[3]));
      else nise_alpha_end(m, rect, mix[3]);
    } else if (!trans && outline && u_sb_rect(rect, m)) {
      outline_draw(m, rect, 0, kOutlineColor, 255);
    }
  }
  if ((a.flag & EFA_SHADOW) && a.shadow > 0.0f) draw_shadow(w, m, a, mix[3]);
  PopMatrix();
  gDrawModelZ = 0;
}

bool models(_EFFECT_PLAY_WORK* w) {
  _EFFECT_FILE_WORK* f = w->effect;
  bool pending = false;
  for (s32 i = 0; i < f->model_c; ++i) {
    _EFFECT_ARG& a = w->model_arg[i];
    const EFF_ELEMENT* r = f->model_tag[i];
    // Done for each element, since a world element before it may have left the work at the origin.
    place(w, a);
    f32 mix[4];
    for (int c = 0; c < 4; ++c) mix[c] = a.col[c] * w->col[c];
    if ((w->flag & EFF_BREAK) && !(a.flag & EFA_STARTED)) continue;
    // Counted before the tests for frame, model and alpha, so an element that draws nothing still
    // keeps the effect running through its frames.
    if (held(w, r->frame_1, r->frame_2) || in_span(w, r->frame_1, r->frame_2)) pending = true;
    if (w->frame < r->frame_1 || (w->frame > r->frame_2 && !(w->flag & EFF_LOOP))) continue;
    if (!w->model[i] || !(mix[3] > 0.0f)) continue;
    // The start frame is where a fixed link is frozen. An element not drawn then, for want of
    // alpha, lacks EFA_STARTED and is dropped by a break.
    if (w->frame == r->frame_1) {
      a.flag |= EFA_STARTED;
      set_lwone(&a, 0);
    }
    draw_model(w, i, a, mix, motion_frame(w->frame, r->frame_1, w->model[i]->motion));
  }
  return pending;
}

bool particles(_EFFECT_PLAY_WORK* w) {
  _EFFECT_FILE_WORK* f = w->effect;
  const bool brk = w->flag & EFF_BREAK;
  bool pending = false;
  // Ended effects are found first, so the loop below neither holds the work for them nor uses
  // their handles.
  for (s32 i = 0; i < f->bref_c; ++i) {
    _EFFECT_ARG& a = w->bref_arg[i];
    if (!(a.flag & EFA_STARTED) || w->bref_id[i] < 0) continue;
    const s32 st = CC_EFM_GetEffectStatus(w->bref_id[i]);
    if (st == 0 || st == 3) {
      a.flag |= EFA_FINISHED;
      w->bref_id[i] = -1;
    }
  }
  for (s32 i = 0; i < f->bref_c; ++i) {
    _EFFECT_ARG& a = w->bref_arg[i];
    const EFF_ELEMENT* r = f->bref_tag[i];
    s32& h = w->bref_id[i];
    place(w, a);
    const bool started = a.flag & EFA_STARTED;
    if (((a.flag & EFA_FINISHED) || brk) && !started) continue;
    if (!(a.flag & EFA_FINISHED)) {
      // An element the manager could not create holds the effect by its
      // frames only: with equal frames it would hold it for ever.
      const bool unbound = started && h < 0;
      if (held(w, r->frame_1, r->frame_2) || in_span(w, r->frame_1, r->frame_2) ||
          (!unbound && ((w->flag & EFF_LOOP) || r->frame_1 == r->frame_2)))
        pending = true;
      // The handle is dropped after the stop and retire, so effect_play_done does not do both
      // again.
      if (r->frame_1 != r->frame_2 && w->frame == r->frame_2) {
        if (h >= 0) {
          CC_EFM_EffectStop(h);
          CC_EFM_EffectRetire(h);
        }
        h = -1;
        a.flag |= EFA_FINISHED;
      }
    }
    if (!(a.flag & EFA_FINISHED) && !brk && w->frame == r->frame_1 && !started) {
      h = CC_EFM_EffectCreate(r->name, 0);
      a.flag |= EFA_STARTED;
      set_lwone(&a, 1);
      if (h < 0) debug_print_addf("%s %d", "effect", 2331);
    }
    if (h >= 0) {
      // Runs on after a break too, so started particles still follow their link and the fading
      // alpha.
      CC_EFM_EffectSetAlpha(h, w->col[3]);
      Mtx44 m;
      PushMatrix();
      UnitCurMatrix();
      set_TRS(w, &a);
      GetCurMatrix(m);
      PopMatrix();
      if (w->flag & EFF_BREF_SCALE) CC_EFM_EffectBindMatrix2(h, m, w->bref_scl);
      else CC_EFM_EffectBindMatrix(h, m);
    }
  }
  return pending;
}

// The move-toward-target records: their markers, break or not, and
// without break their pending test.
bool tgtz_pending(_EFFECT_PLAY_WORK* w) {
  bool pending = false;
  for (s32 i = 0; i < w->effect->tgtz_c; ++i) {
    effect_tgtz_mark(w, i);
    if (!(w->flag & EFF_BREAK)) pending |= effect_tgtz_pending(w, i);
  }
  return pending;
}

void step_frame(_EFFECT_PLAY_WORK* w) {
  // With viewer stepping on, the pad alone moves the frame here, and not below 0.
  if (flag_bit(DSW_VIEWER_CHARA_CTRL)) {
    if (CnData[0].rpt & kPadStepUp) ++w->frame;
    else if ((CnData[0].rpt & kPadStepDown) && w->frame > 0) --w->frame;
  } else if (!(w->flag & EFF_FRAME_HOLD)) {
    ++w->frame;
  }
}
}  // namespace

void set_lwone(_EFFECT_ARG* a, s32 y_opt) {
  // Works once: EFA_SNAP is cleared at the end, and by then the fixed fields read the element's
  // own copies instead of the live object.
  if (!(a->flag & EFA_SNAP)) return;
  if (a->lobj) {
    if (a->flag & EFA_NO_NODE) {
      std::memcpy(a->_lpos, a->lobj, 3 * sizeof(f32));
    } else if (a->flag & EFA_SNAP_POS) {
      f32 p[3];
      // _lpos is both input and result, hence the temporary. From the origin set in link_setup
      // this gives the node's position at this moment.
      ApplyMatrix(p, static_cast<const _PS2_OBJ*>(a->lobj)->lw_mtx, a->_lpos);
      std::memcpy(a->_lpos, p, sizeof p);
    }
  }
  if (a->lrot && (a->flag & EFA_SNAP_ROT)) {
    std::memcpy(a->_lrot, a->lrot, sizeof a->_lrot);
    // Particle elements pass y_opt 1, models 0: the frozen y angle changes sign for the former
    // alone.
    if (y_opt) a->_lrot[1] = -a->_lrot[1];
    a->lrot = a->_lrot;
  }
  if (a->lscl && (a->flag & EFA_SNAP_SCL)) {
    std::memcpy(a->_lscl, a->lscl, sizeof a->_lscl);
    a->lscl = a->_lscl;
  }
  a->flag &= ~u32(EFA_SNAP);
}

void set_TRS(const _EFFECT_PLAY_WORK* w, const _EFFECT_ARG* a) {
  f32 t[3];
  if (a->lobj) {
    if (a->flag & EFA_NODE) {
      const f32 v[3] = {a->_lpos[0], a->_lpos[1] + a->tgtz, a->_lpos[2]};
      ApplyMatrix(t, static_cast<const _PS2_OBJ*>(a->lobj)->lw_mtx, v);
    } else if (a->flag & EFA_FIXED) {
      std::memcpy(t, a->_lpos, sizeof t);
    } else {
      std::memcpy(t, a->lobj, sizeof t);
    }
  } else {
    std::memcpy(t, w->pos, sizeof t);
    if (attached(w)) {
      f32 d[4] = {};
      // Without a position link, tgtz shifts an attached effect by the object's heading; the
      // height is left alone.
      front_dir_pos(d, w->obj ? w->obj->rot[1] : w->btl_obj->rot[1], 0, a->tgtz);
      t[0] += d[0];
      t[2] += d[2];
    }
  }
  Translate(t);
  const s32* r = a->lrot ? a->lrot : w->rot;
  RotateZ(r[2]);
  RotateY(r[1]);
  RotateX(r[0]);
  Scale(a->lscl ? a->lscl : w->scl);
}

void effect_play_draw(_TsSys* tp) {
  auto* w = static_cast<_EFFECT_PLAY_WORK*>(tp->work);
  if (!w || !(w->flag & EFF_SETUP) || (w->flag & EFF_STOP)) return;
  const bool paused = !play_stat_check(w);
  bool pending = false;
  if ((w->flag & EFF_VISIBLE) && !paused) {
    // Taken again here because place() restores from them; a position or rotation that the draw
    // callback writes into the work therefore does not last.
    std::memcpy(w->pos_tmp, w->pos, sizeof w->pos);
    std::memcpy(w->scl_tmp, w->scl, sizeof w->scl);
    std::memcpy(w->rot_tmp, w->rot, sizeof w->rot);
    if (w->draw) w->draw(w);
    _EFFECT_FILE_WORK* f = w->effect;
    // The |= makes each part run even when an earlier one is already pending; || would skip sounds
    // and drawing.
    pending |= tgtz_pending(w);
    pending |= sounds(w, f->se_tag, f->se_c, w->se_id, false);
    pending |= sounds(w, f->se3d_tag, f->se3d_c, w->se3d_id, true);
    pending |= models(w);
    pending |= particles(w);
    std::memcpy(w->pos, w->pos_tmp, sizeof w->pos);
    std::memcpy(w->rot, w->rot_tmp, sizeof w->rot);
  }
  if (flag_bit(DSW_VIEWER_CHARA_DRAW) && w == effect_play_in::viewer_last) {
    dbg_printf(32, 384, "%s", w->effect->res ? w->effect->res->name : "");
    dbg_printf(32, 400, "%3d", w->frame);
  }
  // A paused effect neither counts nor ends, however long the pause.
  if (paused) return;
  step_frame(w);
  // After the step, so a loop restarts at frame 0 exactly. With EFF_VISIBLE off nothing is
  // pending, so an effect that does not loop stops here.
  if (!pending) {
    if (w->flag & EFF_LOOP) w->frame = 0;
    else w->flag |= EFF_STOP;
  }
}
