// The effect player: start, control step, stops, end and the viewer task.
// The draw step and the element placement are effect_play_draw.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "base/trace.h"
#include "battle/btl.h"
#include "effect/eff_if.h"
#include "effect/effect_play_in.h"
#include "effect/effect_tgtz.h"
#include "effect/wm_efm.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_sys.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "platform/snd_if.h"

s32 effect_all_free_viewer_c;

namespace {
_TsSys* g_next_tp;  // the group of the next play, or null

// w is the fourth component of pos: effect_play_res gives model elements 0 and the other kinds 1.
// Scale and colour start at 1, so elements without tracks draw unchanged.
void arg_init(_EFFECT_ARG& a, f32 w) {
  std::memset(&a, 0, sizeof a);
  a.pos[3] = w;
  for (int i = 0; i < 4; ++i) a.scl[i] = a.col[i] = 1.0f;
  a._lpos[3] = 1.0f;
}

template <size_t N>
void args_init(_EFFECT_ARG (&args)[N], f32 w) {
  for (_EFFECT_ARG& a : args) arg_init(a, w);
}

const char* file_name(const _EFFECT_FILE_WORK* f) { return f && f->res ? f->res->name : "?"; }

// The attached object's model, rotation and scale (world object first).
_PS2_MODEL* attached_model(const _EFFECT_PLAY_WORK* w) {
  if (w->obj) return w->obj->mdl;
  return w->btl_obj ? w->btl_obj->mdl : nullptr;
}
s32* attached_rot(_EFFECT_PLAY_WORK* w) {
  if (w->obj) return w->obj->rot;
  return w->btl_obj ? w->btl_obj->rot : nullptr;
}
f32* attached_scale(_EFFECT_PLAY_WORK* w) {
  if (w->obj) return w->obj->scale;
  return w->btl_obj ? w->btl_obj->scale : nullptr;
}
f32* attached_pos(_EFFECT_PLAY_WORK* w) {
  if (w->obj) return w->obj->pos;
  return w->btl_obj ? w->btl_obj->pos : nullptr;
}

// The clone of the first model record with element id `id`, or null.
_PS2_MODEL* model_of_id(_EFFECT_PLAY_WORK* w, s32 id) {
  const _EFFECT_FILE_WORK* f = w->effect;
  for (s32 i = 0; i < f->model_c; ++i)
    if (f->model_tag[i]->id == id) return w->model[i];
  return nullptr;
}

// Ties linked elements to a node, or to the attached object, before their first draw. The record's
// command bytes choose which of lobj, lrot and lscl are set; set_TRS falls back to the work's own
// values for those left null.
void link_setup(_EFFECT_PLAY_WORK* w) {
  _EFFECT_FILE_WORK* f = w->effect;
  for (s32 i = 0; i < f->link_c; ++i) {
    EFF_LINK* rec = f->link_tag[i];
    _EFFECT_ARG* a = find_common_arg_tag(f, w, rec->id, nullptr);
    if (!a) continue;
    a->link = rec;
    // A link_id of 0, one that names no model here, or one whose clone was not made falls back to
    // the attached object's model.
    _PS2_MODEL* m = rec->link_id != 0 ? model_of_id(w, rec->link_id) : nullptr;
    if (!m) m = attached_model(w);
    a->_lpos[0] = a->_lpos[1] = a->_lpos[2] = 0.0f;
    a->_lpos[3] = 1.0f;
    void* node = nullptr;
    if (m) {
      char name[40];
      std::snprintf(name, sizeof name, "Frame_%.24s", rec->name);
      const s32 k = GetModelObjID(m, name);
      if (k >= 0 && k < m->nobj && m->root_obj) {
        // The flags tell what lobj points to: with EFA_NODE a node whose matrix is read, with
        // EFA_NO_NODE the floats of the object's position. Flag and pointer must agree, since lobj
        // is a void pointer.
        a->flag |= EFA_NODE;
        node = &m->root_obj[k];
      } else {
        a->flag |= EFA_NO_NODE;
        node = attached_pos(w);
      }
    }
    for (size_t c = 0; c < sizeof rec->command && rec->command[c]; ++c) {
      switch (rec->command[c]) {
        case EFL_POS_FIXED:
          // Clearing EFA_NODE makes set_TRS read _lpos, which set_lwone fills once from the node
          // when the element starts; plain EFL_POS keeps following the node.
          a->flag = (a->flag | EFA_FIXED | EFA_SNAP | EFA_SNAP_POS) & ~u32(EFA_NODE);
          a->lobj = node;
          break;
        case EFL_POS: a->lobj = node; break;
        case EFL_ROT_FIXED:
          a->flag |= EFA_SNAP | EFA_SNAP_ROT;
          a->lrot = attached_rot(w);
          break;
        case EFL_ROT: a->lrot = attached_rot(w); break;
        case EFL_SCL_FIXED:
          a->flag |= EFA_SNAP | EFA_SNAP_SCL;
          a->lscl = attached_scale(w);
          break;
        case EFL_SCL: a->lscl = attached_scale(w); break;
        case EFL_ROT_SNAP:
        // Without EFA_SNAP, which the fixed commands set, set_lwone returns before it looks at
        // this bit.
        case EFL_ROT_SNAP2: a->flag |= EFA_SNAP_ROT; break;
        default: break;
      }
    }
  }
}

// Shadow, outline and world marks.
template <typename T>
void mark(_EFFECT_PLAY_WORK* w, T* const* tags, s32 n, u32 bit) {
  for (s32 i = 0; i < n; ++i) {
    _EFFECT_ARG* a = find_common_arg_tag(w->effect, w, tags[i]->id, nullptr);
    if (!a) continue;
    a->flag |= bit;
    if constexpr (std::is_same_v<T, EFF_SHADOW>) a->shadow = tags[i]->shadow;
  }
}

void first_step(_EFFECT_PLAY_WORK* w) {
  _EFFECT_FILE_WORK* f = w->effect;
  for (s32 i = 0; i < f->model_c; ++i) {
    EFF_ELEMENT* t = f->model_tag[i];
    // Equal frames stand for the length of the motion: start 10 and end_frame 30 give frame_2 40,
    // clamped to what s16 holds. The record belongs to the file, so later plays of the same file
    // read the changed end.
    if (t->frame_1 == t->frame_2 && w->model[i] && w->model[i]->motion) {
      const s64 end = s64(t->frame_1) + f2i_sat(w->model[i]->motion->end_frame);
      t->frame_2 = s16(std::clamp<s64>(end, -32768, 32767));
    }
  }
  w->flag |= EFF_SETUP;
  if (w->obj || w->btl_obj) link_setup(w);
  for (void*& p : w->ptc) p = nullptr;
  for (void*& p : w->swave) p = nullptr;
  for (s32 i = 0; i < f->tgtz_c; ++i) effect_tgtz_set(w, i);
  mark(w, f->shadow_tag, f->shadow_c, EFA_SHADOW);
  mark(w, f->outline_tag, f->outline_c, EFA_OUTLINE);
  mark(w, f->world_tag, f->world_c, EFA_WORLD);
  w->frame = 0;
}

// Tracks: the records of kinds 10, 11, 12, 13, 15 whose span holds the frame.
constexpr s32 kTrackMax = 63;
void tracks(_EFFECT_PLAY_WORK* w) {
  _EFFECT_FILE_WORK* f = w->effect;
  struct List {
    EFF_TRACK* const* tags;
    s32 n;
    u8 kind;
  };
  const List lists[] = {{f->pos_tag, f->pos_c, EFK_POS},       {f->scl_tag, f->scl_c, EFK_SCL},
                        {f->rot_tag, f->rot_c, EFK_ROT},       {f->color_tag, f->color_c, EFK_COLOR},
                        {f->lpos_tag, f->lpos_c, EFK_LPOS}};
  EFF_TRACK* on[kTrackMax];
  s32 n = 0;
  // Collected first and applied afterwards, so a step with more than kTrackMax active records
  // changes nothing at all.
  for (const List& l : lists)
    for (s32 i = 0; i < l.n; ++i) {
      EFF_TRACK* t = l.tags[i];
      if (t->frame_1 > w->frame || w->frame > t->frame_2) continue;
      if (n >= kTrackMax) {
        debug_print_add("effect_play_draw() cng_max >= CNG_MAX");
        return;
      }
      on[n++] = t;
    }
  for (s32 k = 0; k < n; ++k) {
    EFF_TRACK* t = on[k];
    _EFFECT_ARG* a = find_common_arg_tag(f, w, t->id, nullptr);
    if (!a) continue;
    const s32 span = s32(t->frame_2) - s32(t->frame_1);
    // With frames 10 to 20, frame 15 gives u 0.5, halfway from st to ed; a span of 0 takes ed at
    // once. Outside its span a track writes nothing, so its last value stays in place. If two
    // active tracks set the same field, the later one in the list wins.
    const f32 u = span >= 1 ? f32(w->frame - t->frame_1) / f32(span) : 1.0f;
    f32 v[4];
    for (int c = 0; c < 4; ++c) v[c] = (1.0f - u) * t->st[c] + u * t->ed[c];
    f32* dst = t->tag_id == EFK_POS ? a->pos : t->tag_id == EFK_SCL ? a->scl : t->tag_id == EFK_ROT ? a->rot
             : t->tag_id == EFK_COLOR ? a->col : a->_lpos;
    std::memcpy(dst, v, sizeof v);
    if (t->tag_id == EFK_LPOS) dst[3] = 1.0f;
  }
}

_EFFECT_PLAY_WORK* work_of(_TsSys* tp) { return static_cast<_EFFECT_PLAY_WORK*>(tp->work); }

// Sound records that stop at their own frame and still run.
template <size_t N>
void stop_held(s32 (&ids)[N], EFF_SE* const* tags, s32 n) {
  for (s32 i = 0; i < n && i < s32(N); ++i)
    if (tags[i]->frame_1 != tags[i]->frame_2 && ids[i] >= 0) {
      StopSe(ids[i], 0);
      ids[i] = -2;
    }
}

template <size_t N>
void stop_all(s32 (&ids)[N], s32 n) {
  // Sounds not started yet get -2 as well, so they will not start later.
  for (s32 i = 0; i < n && i < s32(N); ++i) {
    if (ids[i] >= 0) StopSe(ids[i], 0);
    ids[i] = -2;
  }
}
}  // namespace

namespace effect_play_in {
_EFFECT_PLAY_WORK* viewer_last;
}

_EFFECT_PLAY_WORK* effect_play_res(_RESOURCE_WORK* file, const f32 pos[4], const s32 rot[4], s32) {
  // The group serves one play: it is taken and cleared before any test can return, so a failed
  // play does not hand it to the next.
  _TsSys* group = g_next_tp;
  g_next_tp = nullptr;
  if (!file || !(file->flag & RES_READY) || !file->user) return nullptr;
  auto* f = static_cast<_EFFECT_FILE_WORK*>(file->user);
  f->res = file;
  if (!group) group = (GameFlag & GAME_FLAG_BATTLE_EFFECT) ? TsCtrlBtlEff_Dest : TsCtrlEff_Dest;
  if (!group) return nullptr;
  // Work before task, so that a lack of memory leaves no task behind; if the task then fails, the
  // work is freed.
  auto* w = static_cast<_EFFECT_PLAY_WORK*>(_vq_malloc(sizeof(_EFFECT_PLAY_WORK)));
  if (!w) return nullptr;
  _TsSys* tp = _TsChild(group, effect_play_ctrl, 0);
  if (!tp) {
    _vq_free(w);
    return nullptr;
  }
  // Cleared whole: the tracks and links read elements of every kind.
  std::memset(w, 0, sizeof *w);
  w->effect = f;
  // The battle bit is fixed at the start; play_stat_check holds the effect while GameFlag does not
  // agree with it.
  w->flag = EFF_VISIBLE | ((GameFlag & GAME_FLAG_BATTLE_EFFECT) ? u32(EFF_BATTLE) : 0u);
  for (int i = 0; i < 4; ++i) {
    w->pos[i] = pos ? pos[i] : 0.0f;
    w->rot[i] = rot ? rot[i] : 0;
    w->scl[i] = w->col[i] = w->bref_scl[i] = 1.0f;
  }
  args_init(w->model_arg, 0.0f);
  for (s32 i = 0; i < f->model_c; ++i) {
    _RESOURCE_WORK* r = f->model_res[i];
    auto* u = r && (r->flag & RES_READY) ? static_cast<EFF_MODEL_USER*>(r->user) : nullptr;
    // Each play draws its own clone, since position, scale, rotation and motion are written into
    // the model; effect_play_done frees it. A model that is not ready leaves null, and the draw
    // step passes over it.
    if (u && (u->flag & 0x1) && u->model) w->model[i] = CreateCloneModel(u->model, 0);
  }
  for (s32 i = 0; i < f->motion_c; ++i) {
    _RESOURCE_WORK* r = f->motion_res[i];
    auto* u = r && (r->flag & RES_READY) ? static_cast<EFF_MOTION_USER*>(r->user) : nullptr;
    if (!u || !u->motion) continue;
    for (s32 k = 0; k < f->model_c; ++k)
      if (f->model_tag[k]->id == f->motion_tag[i]->id) {
        if (w->model[k]) w->model[k]->motion = u->motion;
        break;
      }
  }
  args_init(w->ptc_arg, 1.0f);
  args_init(w->swave_arg, 1.0f);
  args_init(w->bref_arg, 1.0f);
  for (s32& h : w->bref_id) h = -1;
  for (s32& h : w->se3d_id) h = -1;
  for (s32& h : w->se_id) h = -1;
  for (_EFFECT_TGTZ_ARG& t : w->tgtz_arg) effect_tgtz_init(&t);
  tp->work = w;
  tp->draw_func = effect_play_draw;
  tp->done_func = effect_play_done;
  return w;
}

_EFFECT_PLAY_WORK* effect_play_pac(_RESOURCE_WORK* pack, const f32 pos[4], const s32 rot[4], s32 opt,
                                   const char* name, s32 n) {
  const f32 zero[4] = {};
  const f32* p = pos ? pos : zero;
  if (name)
    gh_trace("effect play %.32s at %.1f %.1f %.1f", name, double(p[0]), double(p[1]), double(p[2]));
  else
    gh_trace("effect play %d at %.1f %.1f %.1f", n, double(p[0]), double(p[1]), double(p[2]));
  _RESOURCE_WORK* file = nullptr;
  if (pack && pack->file && (pack->flag & RES_READY)) {
    _RESOURCE_WORK* ring = pac_file_ring(pack);
    file = name ? resource_find(ring, 0, name) : resource_find(ring, n, nullptr);
    // An entry of size 0 is never entered: by index it is simply absent.
  }
  if (!file || !(file->flag & RES_READY)) {
    // effect_play_res is not reached, so the pending group must be dropped here.
    g_next_tp = nullptr;
    return nullptr;
  }
  return effect_play_res(file, pos, rot, opt);
}

void effect_play_tp(_TsSys* group) { g_next_tp = group; }

void effect_break(_EFFECT_PLAY_WORK* w) {
  if (!w) return;
  // A break lets started elements play out: unstarted ones are skipped, and tracks and target
  // moves no longer run.
  w->flag = (w->flag | EFF_BREAK) & ~u32(EFF_LOOP);
}

void effect_stop(_EFFECT_PLAY_WORK* w) {
  if (!w) return;
  // effect_play_ctrl acts on the flag at its next step, and the draw step returns early while it
  // is set.
  w->flag = (w->flag | EFF_STOP) & ~u32(EFF_LOOP);
}

void _effect_fade_stop(_EFFECT_PLAY_WORK* w) {
  w->col[3] -= w->fade_end_val;
  // Alpha 1 over 4 frames goes 0.75, 0.5, 0.25, 0 and stops on the fifth step, when it falls below
  // 0. The negated test also catches a value that is not a number.
  if (!(w->col[3] >= 0.0f)) {
    w->col[3] = 0.0f;
    effect_stop(w);
  }
}

void effect_fade_stop(_EFFECT_PLAY_WORK* w, s32 frames) {
  if (!w) return;
  // The owner is told at once, not at the end; the pointer is dropped so that effect_play_done
  // does not write through it later.
  if (w->eff_back) *w->eff_back = 1;
  w->eff_back = nullptr;
  // No frames, or nothing left to fade: a step of the alpha over 0 frames
  // would divide by zero, and a step of 0 would never end the effect.
  if (frames <= 0 || !(w->col[3] > 0.0f)) {
    w->col[3] = 0.0f;
    effect_stop(w);
    return;
  }
  w->fade_end_val = w->col[3] / f32(frames);
  w->fade = _effect_fade_stop;
}

void effect_fade_stop_se(_EFFECT_PLAY_WORK* w) {
  if (!w || !w->effect) return;
  stop_all(w->se3d_id, w->effect->se3d_c);
  stop_all(w->se_id, w->effect->se_c);
}

void effect_all_free() {
  if (TsCtrlBtlEff_Dest) TsGrpDone(&TsCtrlBtlEff_Dest->child);
  if (TsCtrlEff_Dest) TsGrpDone(&TsCtrlEff_Dest->child);
}

// While this returns 0 the draw step neither draws nor counts the frame, so the effect waits
// rather than ends.
s32 play_stat_check(const _EFFECT_PLAY_WORK* w) {
  if (((w->flag & EFF_BATTLE) != 0) != ((GameFlag & GAME_FLAG_BATTLE_EFFECT) != 0)) return 0;
  if (w->obj && !(w->obj->stat & OBJ_STAT_VISIBLE)) return 0;
  if (w->btl_obj && !(w->btl_obj->obj_stat & 0x1)) return 0;
  return 1;
}

_EFFECT_ARG* find_common_arg_tag(_EFFECT_FILE_WORK* f, _EFFECT_PLAY_WORK* w, s32 id, s16* frames) {
  _EFFECT_ARG* a = nullptr;
  const EFF_ELEMENT* rec = nullptr;
  // Models, bref, ptc and swave elements are searched in that order. The first match wins, except
  // that a bref element takes the place of a model with the same id.
  for (s32 i = 0; i < f->model_c && !a; ++i)
    if (f->model_tag[i]->id == id) a = &w->model_arg[i], rec = f->model_tag[i];
  for (s32 i = 0; i < f->bref_c; ++i)
    if (f->bref_tag[i]->id == id) {
      a = &w->bref_arg[i], rec = f->bref_tag[i];
      break;
    }
  for (s32 i = 0; i < f->ptc_c && !a; ++i)
    if (f->ptc_tag[i]->id == id) a = &w->ptc_arg[i], rec = f->ptc_tag[i];
  for (s32 i = 0; i < f->swave_c && !a; ++i)
    if (f->swave_tag[i]->id == id) a = &w->swave_arg[i], rec = f->swave_tag[i];
  if (!a) {
    debug_print_addf("%s %d", "effect", 231);
    debug_print_add("指定のIDが間違っています");
    debug_print_add(file_name(f));
    return nullptr;
  }
  if (frames) frames[0] = rec->frame_1, frames[1] = rec->frame_2;
  return a;
}

void effect_play_ctrl(_TsSys* tp) {
  _EFFECT_PLAY_WORK* w = work_of(tp);
  if (!w) return;
  if (!(w->flag & EFF_SETUP)) {
    const bool blending = (w->obj && w->obj->motlnk.p) || (w->btl_obj && w->btl_obj->motlnk.p);
    // While the object's motlnk.p is set the setup waits, so link_setup has not looked up its
    // nodes yet; a break or stop request goes through at once.
    if (blending && !(w->flag & (EFF_BREAK | EFF_STOP))) return;
    first_step(w);
  }
  if (w->flag & EFF_STOP) {
    // In the viewer with stepping on, the stop is withdrawn and the frame goes back by one, so the
    // effect stays.
    if (!((w->flag & EFF_VIEWER) && flag_bit(DSW_VIEWER_CHARA_CTRL))) {
      TsDoneOne(tp);
      return;
    }
    --w->frame;
    w->flag &= ~u32(EFF_STOP);
  }
  std::memcpy(w->pos_tmp, w->pos, sizeof w->pos);
  std::memcpy(w->scl_tmp, w->scl, sizeof w->scl);
  std::memcpy(w->rot_tmp, w->rot, sizeof w->rot);
  if (w->fade) w->fade(w);
  if (w->ctrl) w->ctrl(w);
  if (w->obj) {
    // Attached effects follow the object's frame, which replaces the count made by the draw step;
    // with a battle object a broken effect counts on from its own frame.
    w->frame = f2i_sat(w->obj->f);
  } else if (w->btl_obj) {
    if (w->flag & EFF_BREAK) ++w->frame;
    else w->frame = f2i_sat(w->btl_obj->f);
  }
  if (!play_stat_check(w)) return;
  if (!(w->flag & EFF_BREAK))
    for (s32 i = 0; i < w->effect->tgtz_c; ++i) effect_tgtz_move(w, i);
  if (!(w->flag & EFF_BREAK)) tracks(w);
}

void effect_play_done(_TsSys* tp) {
  _EFFECT_PLAY_WORK* w = work_of(tp);
  if (!w) return;
  // Cleared first so that later steps find no work. The done callback runs while the models and
  // handles are still there.
  tp->work = nullptr;
  _EFFECT_FILE_WORK* f = w->effect;
  gh_trace("effect end %s", file_name(f));
  if (w->done) w->done(w);
  if (w->eff_back) *w->eff_back = 1;
  w->eff_back = nullptr;
  for (s32 i = 0; i < f->model_c; ++i)
    if (w->model[i]) FreeModelWork(w->model[i]);
  // Elements marked EFA_FINISHED are left out: their effect has ended or was retired at frame_2
  // already.
  for (s32 i = 0; i < f->bref_c; ++i)
    if (w->bref_id[i] >= 0 && !(w->bref_arg[i].flag & EFA_FINISHED)) {
      CC_EFM_EffectStop(w->bref_id[i]);
      CC_EFM_EffectRetire(w->bref_id[i]);
    }
  // One-shot sounds ring out; a sound with a stop frame of its own (a
  // looping one above all) would never be stopped once the effect is gone.
  stop_held(w->se_id, f->se_tag, f->se_c);
  stop_held(w->se3d_id, f->se3d_tag, f->se3d_c);
  if (effect_play_in::viewer_last == w) effect_play_in::viewer_last = nullptr;
  _vq_free(w);
}

void effect_play_test_reset() {
  g_next_tp = nullptr;
  effect_all_free_viewer_c = 0;
  effect_play_in::viewer_last = nullptr;
}
