// Field tracks: the track stepper with its start and repeat delays, the
// evaluation of part moves, mesh sequences, the camera track, light and fog
// tracks and palette timing, and the controls that set or read track frames.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/endian.h"
#include "engine/mainloop.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "engine/vq_tex.h"

// Plays the tracks of a field. fld_motion_update finds the two keys around a track's current
// frame, passes them with a blend factor to a callback, then advances the frame. The callbacks
// write into the part, the field's camera values, or the light and fog records defined here.
// fld_update runs camera, fog and light first, except for sub-fields, then part moves, mesh
// sequences and palettes. The frame controls overwrite track frames, and fld_anim_frame_all
// evaluates them at once with g_fld_update_speed set to 0, so that global is shared state between
// the controls and the stepper.
_FLD_LIGHT gMapLight[FLD_LIGHTS];
_FLD_LIGHT gPlayerLight[FLD_LIGHTS];
_FLD_FOG_ENV gMapFog;
_FLD_FOG_ENV gPlayerFog;
s32 g_fld_update_speed = 2;
s16 g_fld_light_no;
s32 g_fld_camera_no;

namespace {
constexpr s32 kDelayStep = 2;  // delays and palette keys count down by 2 whatever the speed

// Wrapping 32-bit arithmetic: frames come from the file.
s32 wrap_add(s32 a, s32 b) { return static_cast<s32>(static_cast<u32>(a) + static_cast<u32>(b)); }

f32 lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }


// Index of the first key whose frame is at least f, nkey when none is.
s32 key_search(const _FLD_MOT* mot, s32 f) {
  // Binary search, so keys must be stored in ascending frame order.
  s32 lo = 0, hi = mot->nkey;
  while (lo < hi) {
    const s32 mid = (lo + hi) / 2;
    if (fld_mot_key(mot, mid)[0] < f)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

_FLD_OBJ* part_of(_FLD_ENV* fld, s32 id) {
  if (!fld->map || id < 0 || id >= fld->map->nobj) return nullptr;
  return &fld->map->obj[id];
}

// Steps a part's track, evaluated without advancing while the part is held.
s32 step_held(_FLD_MOT* mot, FldMotFunc func, _FLD_OBJ* part) {
  if (!(part->flag & FOBJ_ANIM_HOLD)) return fld_motion_update(mot, func, part);
  const s16 saved = mot->flag;
  // The hold bit is lent to the track for one call, so the part still gets its pose; restoring the
  // whole flag keeps a hold bit the track had of its own.
  mot->flag = static_cast<s16>(mot->flag | FMOT_HOLD);
  const s32 r = fld_motion_update(mot, func, part);
  mot->flag = saved;
  return r;
}

_FLD_MOT* seq_track(_FLD_ENV* fld, const _FLD_SEQ_OBJ& s) {
  if (s.seq_id < 0 || s.seq_id >= fld->nseq_data) return nullptr;
  _FLD_SEQ_DATA* d = fld->seq_data[s.seq_id];
  if (!d || s.grp_id < 0 || s.grp_id >= d->ngrp) return nullptr;
  return d->grp[s.grp_id];
}

// The callbacks cast a key to its full record, so a track with shorter keys must be turned away
// before it is stepped. Longer keys are accepted, since the stride comes from the track.
bool keys_hold(const _FLD_MOT* mot, u32 bytes) { return mot && mot->key_size >= 0 && u32(mot->key_size) >= bytes; }

// ---- mesh sequences ----

constexpr u32 kMeshHead = sizeof(_PS2_MESH);
constexpr u32 kVertex = 36;

// Groups start at the first 32-byte boundary after the mesh head. The boundary is one of address,
// not of offset, so the padding can differ between two meshes.
u8* mesh_data(u8* mesh) { return from_addr32<u8>(GH_ALIGN_UP(addr32(mesh + kMeshHead), 32u)); }

_PS2_MESHSET* meshset_of(_PS2_OBJ* objects, s32 nobj, s32 i) {
  if (i < 0 || i >= nobj) return nullptr;
  _PS2_OBJ& o = objects[i];
  if (!(o.flag & OBJ_MESHSET)) return nullptr;
  return o.meshset.get();
}

// Whether the meshes of three mesh sets have one layout: the same meshes,
// the same sizes and the same primitive groups.
bool same_layout(_PS2_MESHSET* d, _PS2_MESHSET* a, _PS2_MESHSET* b) {
  if (d->nmesh != a->nmesh || d->nmesh != b->nmesh) return false;
  u8* p[3] = {reinterpret_cast<u8*>(d + 1), reinterpret_cast<u8*>(a + 1), reinterpret_cast<u8*>(b + 1)};
  for (u32 j = 0; j < d->nmesh; ++j) {
    const s32 size = reinterpret_cast<_PS2_MESH*>(p[0])->mesh_size;
    if (u64(u32(size)) < kMeshHead) return false;
    for (int k = 1; k < 3; ++k)
      if (reinterpret_cast<_PS2_MESH*>(p[k])->mesh_size != size) return false;
    // Groups, walked in step; every group must end inside its mesh.
    u8* q[3];
    for (int k = 0; k < 3; ++k) q[k] = mesh_data(p[k]);
    u8* const end = p[0] + size;
    while (q[0] + 4 <= end) {
      // A group is a 4-byte head, with its big-endian vertex count at offset 2, and then the
      // vertices: 10 vertices take 4 + 360 = 364 bytes.
      const u32 n = load_be16(q[0] + 2);
      // Offsets from the mesh start are compared as well as counts, because alignment may have
      // moved the groups of one mesh and not of another.
      for (int k = 1; k < 3; ++k)
        if (q[k] - p[k] != q[0] - p[0] || load_be16(q[k] + 2) != n) return false;
      const u64 bytes = 4 + u64(n) * kVertex;
      if (bytes > u64(end - q[0])) return false;
      for (int k = 0; k < 3; ++k) q[k] += bytes;
    }
    for (int k = 0; k < 3; ++k) p[k] += size;
  }
  return true;
}

void blend_vertex(u8* d, const u8* a, const u8* b, f32 t) {
  // The values are big-endian floats. Bytes 12 to 27 of a vertex are not blended and stay as the
  // destination has them.
  static constexpr u32 kWords[] = {0, 4, 8, 28, 32};  // position, then s and t
  for (u32 off : kWords) {
    const f32 va = load_bef32(a + off), vb = load_bef32(b + off);
    store_bef32(d + off, va + t * (vb - va));
  }
}

const void* g_seq_refused;  // the last model refused, so each says so once
}  // namespace

// ---- the stepper ----

s32 fld_motion_update(_FLD_MOT* mot, FldMotFunc func, void* arg) {
  // A repeat_num of 0 marks a finished track. A negative one is not counted down below, so such a
  // track repeats without end.
  if (!mot || mot->repeat_num == 0 || mot->nkey <= 0) return -1;
  const s32* first = fld_mot_key(mot, 0);
  if (mot->start_delay > 0) {
    // While the delay runs, the first key is applied and the frame stands still. With kDelayStep
    // 2, a delay of 6 lasts three calls.
    const s32 r = func(first, first, 0.0f, arg);
    mot->start_delay = static_cast<s16>(mot->start_delay - kDelayStep);
    return r;
  }
  const s32 f = mot->cur_frame;
  // Beyond the last key the last key holds.
  const s32 i = std::min<s32>(key_search(mot, f), mot->nkey - 1);
  const s32* k2 = fld_mot_key(mot, i);
  // With keys at 0, 10 and 30, frame 15 finds index 2 and blends from 10 to 30 with t = 5 / 20 =
  // 0.25. Frame 10 hits its key exactly and frame 40 is past the end; both use one key twice with
  // t = 0, which also avoids a division by zero.
  const s32* k1 = (k2[0] > f && i > 0) ? fld_mot_key(mot, i - 1) : k2;
  f32 t = 0.0f;
  if (k1 != k2) t = static_cast<f32>(f - k1[0]) / static_cast<f32>(k2[0] - k1[0]);
  const s32 r = func(k1, k2, t, arg);
  // The sum may wrap to a negative value when the frame is huge; the track then goes on from 0.
  if (!(mot->flag & FMOT_HOLD)) mot->cur_frame = std::max(wrap_add(mot->cur_frame, g_fld_update_speed), 0);
  // A held track set past its end wraps all the same.
  if (mot->cur_frame > mot->end_frame) {
    // Subtracting the end keeps the overshoot: with end 99, frame 99 + 2 = 101 becomes 2. A frame
    // equal to the end does not wrap yet. The repeat delay then becomes the start delay of the
    // next round, which shows the first key meanwhile.
    mot->cur_frame = static_cast<s32>(static_cast<u32>(mot->cur_frame) - static_cast<u32>(mot->end_frame));
    if (mot->repeat_num > 0) --mot->repeat_num;
    mot->start_delay = mot->repeat_delay;
  }
  return r;
}

// ---- callbacks ----

s32 fld_pmv_func(const s32* key1, const s32* key2, f32 t, void* arg) {
  auto* part = static_cast<_FLD_OBJ*>(arg);
  const auto* a = reinterpret_cast<const _FLD_PMV_KEY*>(key1);
  const auto* b = reinterpret_cast<const _FLD_PMV_KEY*>(key2);
  fVector3Lerp(part->pos, a->pos, b->pos, t);
  fVector3Lerp(part->rot, a->rot, b->rot, t);
  fVector3Lerp(part->scl, a->scl, b->scl, t);
  // scl was just rewritten from the keys, so the factor set by fld_obj_scale is applied afresh and
  // does not build up over updates.
  for (int i = 0; i < 3; ++i) part->scl[i] *= part->scl2[i];
  return 0;
}

bool blend_mesh(_PS2_OBJ* objects, s32 nobj, s32 dst, s32 a, s32 b, f32 t) {
  _PS2_MESHSET* md = meshset_of(objects, nobj, dst);
  _PS2_MESHSET* ma = meshset_of(objects, nobj, a);
  _PS2_MESHSET* mb = meshset_of(objects, nobj, b);
  // All meshes are compared before the first write, so a misfit cannot leave the destination half
  // blended. The loops below rely on it and check no group size again.
  if (!md || !ma || !mb || !same_layout(md, ma, mb)) return false;
  u8* p[3] = {reinterpret_cast<u8*>(md + 1), reinterpret_cast<u8*>(ma + 1), reinterpret_cast<u8*>(mb + 1)};
  for (u32 j = 0; j < md->nmesh; ++j) {
    const s32 size = reinterpret_cast<_PS2_MESH*>(p[0])->mesh_size;
    u8* const end = p[0] + size;
    u8* q[3];
    for (int k = 0; k < 3; ++k) q[k] = mesh_data(p[k]);
    while (q[0] + 4 <= end) {
      const u32 n = load_be16(q[0] + 2);
      for (int k = 0; k < 3; ++k) q[k] += 4;
      for (u32 v = 0; v < n; ++v) {
        blend_vertex(q[0], q[1], q[2], t);
        for (int k = 0; k < 3; ++k) q[k] += kVertex;
      }
    }
    for (int k = 0; k < 3; ++k) p[k] += size;
  }
  return true;
}

s32 fld_seq_func(const s32* key1, const s32* key2, f32 t, void* arg) {
  auto* part = static_cast<_FLD_OBJ*>(arg);
  _PS2_MODEL* m = part->model;
  if (!m || !m->root_obj || m->nobj < 2) return 0;
  // Objects 0 and 1 take turns as the blend target, by the parity of FrameIndex; the shapes follow
  // from object 2, so shape_id 0 is object 2.
  const s32 shown = static_cast<s32>(FrameIndex & 1);
  const s32 a = wrap_add(reinterpret_cast<const _FLD_SEQ_KEY*>(key1)->shape_id, 2);
  const s32 b = wrap_add(reinterpret_cast<const _FLD_SEQ_KEY*>(key2)->shape_id, 2);
  // A negative shape_id, or one so large that adding 2 wraps, ends up below 2 and is refused,
  // which keeps the two target objects from serving as shapes. After a refusal the hide flags stay
  // as they were.
  if (a < 2 || b < 2 || !blend_mesh(m->root_obj, m->nobj, shown, a, b, t)) {
    if (g_seq_refused != m) fs_dev_line("fld_seq_func: shapes %d, %d do not fit the sequence model", a - 2, b - 2);
    g_seq_refused = m;
    return 0;
  }
  m->root_obj[shown].flag &= ~OBJ_HIDE;
  m->root_obj[shown ^ 1].flag |= OBJ_HIDE;
  return 0;
}

s32 fld_emv_func(const s32* key1, const s32* key2, f32 t, void* arg) {
  auto* fld = static_cast<_FLD_ENV*>(arg);
  const auto* a = reinterpret_cast<const _FLD_EMV_KEY*>(key1);
  const auto* b = reinterpret_cast<const _FLD_EMV_KEY*>(key2);
  fVector3Lerp(fld->cam_pos, a->pos, b->pos, t);
  fVector3Lerp(fld->cam_tag, a->tag, b->tag, t);
  fVector3Lerp(fld->cam_vec, a->vec, b->vec, t);
  return 0;
}

s32 fld_fog_func(const s32* key1, const s32* key2, f32 t, void* arg) {
  auto* fog = static_cast<_FLD_FOG_ENV*>(arg);
  const auto* a = reinterpret_cast<const _FLD_FOG_KEY*>(key1);
  const auto* b = reinterpret_cast<const _FLD_FOG_KEY*>(key2);
  fVector4Lerp(fog->color, a->color, b->color, t);
  fog->nz = lerp(a->nz, b->nz, t);
  fog->fz = lerp(a->fz, b->fz, t);
  return 0;
}

s32 fld_lgt_func(const s32* key1, const s32* key2, f32 t, void* arg) {
  auto* l = static_cast<_FLD_LIGHT*>(arg);
  const auto* a = reinterpret_cast<const _FLD_LGT_KEY*>(key1);
  const auto* b = reinterpret_cast<const _FLD_LGT_KEY*>(key2);
  l->color_flag = 0;
  l->spot_s = lerp(a->pe, b->pe, t);
  // pc is in degrees: 60 gives a cosine of 0.5.
  l->spot_c = std::cos(3.1415927f * lerp(a->pc, b->pc, t) / 180.0f);
  l->ka = lerp(a->ki, b->ki, t);
  l->kb = lerp(a->kj, b->kj, t);
  l->kc = lerp(a->kk, b->kk, t);
  f32 p[4];
  fVector4Lerp(p, a->pos, b->pos, t);
  std::copy(p, p + 4, l->pos);
  // The first key alone decides the kind of light. With a fourth component of 0, pos is a
  // direction and is normalised into dir; otherwise it is a place, and dir comes from the key's
  // own direction, reversed.
  if (a->pos[3] == 0.0f) {
    l->type = FLD_LIGHT_DIRECTIONAL;
    NormalizeXYZ(l->dir, p);
    l->dir[3] = p[3];
  } else {
    l->type = FLD_LIGHT_SPOT;
    f32 d[3], n[3];
    fVector3Lerp(d, a->dir, b->dir, t);
    NormalizeXYZ(n, d);
    l->dir[0] = -n[0];
    l->dir[1] = -n[1];
    l->dir[2] = -n[2];
    l->dir[3] = 0.0f;
  }
  fVector4Lerp(l->amb, a->amb, b->amb, t);
  fVector4Lerp(l->diffuse, a->diffuse, b->diffuse, t);
  fVector4Lerp(l->spec, a->spec, b->spec, t);
  return 0;
}

// ---- the frame update ----

void fld_update_emv(_FLD_ENV* fld) {
  if (!fld || !fld->emv) return;
  // The field's own number wins unless it is 0. Numbers start at 1, so camera 1 plays emv_mot[0],
  // and 0 in both places plays none.
  const s32 no = fld->camera_no ? fld->camera_no : g_fld_camera_no;
  if (no <= 0 || no > fld->emv->nemv) return;
  _FLD_MOT* mot = fld->emv->emv_mot[no - 1];
  if (!keys_hold(mot, sizeof(_FLD_EMV_KEY))) return;
  fld_motion_update(mot, fld_emv_func, fld);
  fld->camera_end_frame = mot->end_frame;
  // Read after the step, so this is the frame the next update will evaluate, not the one just
  // shown.
  fld->camera_cur_frame = mot->cur_frame;
}

void fld_update_pmv(_FLD_ENV* fld) {
  if (!fld || !fld->pmv) return;
  for (s32 i = 0; i < fld->pmv->npmv; ++i) {
    _FLD_MOT* mot = fld->pmv->pmv_mot[i];
    if (!keys_hold(mot, sizeof(_FLD_PMV_KEY))) continue;
    if (_FLD_OBJ* part = part_of(fld, mot->obj_id)) step_held(mot, fld_pmv_func, part);
  }
}

void fld_update_seq(_FLD_ENV* fld) {
  if (!fld || !fld->seq) return;
  for (s32 i = 0; i < fld->seq->nseq; ++i) {
    _FLD_SEQ_OBJ& s = fld->seq->obj[i];
    _FLD_MOT* mot = seq_track(fld, s);
    _FLD_OBJ* part = part_of(fld, s.obj_id);
    if (!part || !keys_hold(mot, sizeof(_FLD_SEQ_KEY))) continue;
    // Several entries may name the same track, so each keeps its own delays, repeats and frame.
    // They are copied into the track for the step and back afterwards.
    mot->start_delay = s.start_delay;
    mot->repeat_delay = s.repeat_delay;
    mot->repeat_num = s.repeat_num;
    mot->cur_frame = s.cur_frame;
    const s16 n = mot->nkey;
    if (mot->flag & FMOT_LOOP_KEY) {
      // The loop key takes its shape from the first key or the key before
      // it; a track of one key has no key before it and is left alone.
      if (n >= 2) {
        auto* last = reinterpret_cast<_FLD_SEQ_KEY*>(fld_mot_key(mot, n - 1));
        // Taking the first key's shape makes the sequence blend back to its start; taking the key
        // before makes it rest on the last shape.
        const s32 from = (part->flag & FOBJ_SEQ_RETURN) ? 0 : n - 2;
        last->shape_id = reinterpret_cast<_FLD_SEQ_KEY*>(fld_mot_key(mot, from))->shape_id;
      }
    } else {
      // Without the loop flag the last key is left out of the step. A track of one key then has
      // none, and the stepper returns -1.
      mot->nkey = static_cast<s16>(n - 1);
    }
    step_held(mot, fld_seq_func, part);
    s.start_delay = mot->start_delay;
    s.repeat_delay = mot->repeat_delay;
    s.repeat_num = mot->repeat_num;
    s.cur_frame = mot->cur_frame;
    // Without this, each update would drop one more key from the track.
    mot->nkey = n;
  }
}

namespace {
bool light_set_ok() { return g_fld_light_no >= 0 && g_fld_light_no < FLD_LGT_SETS; }

void fog_step(_FLD_FOG* track, _FLD_FOG_ENV& fog) {
  // Cleared first, so that a missing, unfit or finished track leaves the fog off.
  fog.flag &= ~FLD_FOG_ON;
  if (!track || !keys_hold(&track->fog_mot, sizeof(_FLD_FOG_KEY))) return;
  if (fld_motion_update(&track->fog_mot, fld_fog_func, &fog) == 0) fog.flag |= FLD_FOG_ON;
}

void light_steps(_FLD_LGT* const* tracks, _FLD_LIGHT* lights) {
  for (int i = 0; i < FLD_LIGHTS; ++i) {
    _FLD_LGT* t = tracks ? tracks[i] : nullptr;
    const bool ok = t && keys_hold(&t->lgt_mot, sizeof(_FLD_LGT_KEY)) &&
                    fld_motion_update(&t->lgt_mot, fld_lgt_func, &lights[i]) == 0;
    if (!ok) lights[i].type = FLD_LIGHT_OFF;
  }
}
}  // namespace

void fld_update_fog(_FLD_ENV* fld) {
  if (!fld || !(fld->flag & (FLD_HAS_FOG | FLD_HAS_FOG2))) return;
  const bool ok = light_set_ok();
  // A light number outside the sets passes null, which switches the fog off rather than keeping
  // the last state. The player fog is touched only when the field has the second set.
  fog_step(ok ? fld->fog[g_fld_light_no] : nullptr, gMapFog);
  if (fld->flag & FLD_HAS_FOG2) fog_step(ok ? fld->fog2[g_fld_light_no] : nullptr, gPlayerFog);
}

void fld_update_lgt(_FLD_ENV* fld) {
  if (!fld || !(fld->flag & (FLD_HAS_LGT | FLD_HAS_LGT2))) return;
  const bool ok = light_set_ok();
  light_steps(ok ? fld->lgt[g_fld_light_no] : nullptr, gMapLight);
  if (fld->flag & FLD_HAS_LGT2) light_steps(ok ? fld->lgt2[g_fld_light_no] : nullptr, gPlayerLight);
}

namespace {
u32 pam_key_bytes(const _FLD_PAM_DATA* d) { return d->flag == 0 ? FLD_PAM_KEY16 : FLD_PAM_KEY256; }
s16 pam_key_frame(const _FLD_PAM_DATA* d, s32 k) {
  // Keys lie packed one after another, with a stride that depends on the palette size; the frame
  // is copied out bytewise, so its alignment does not matter.
  const u8* key = reinterpret_cast<const u8*>(d->clut) + u64(k) * pam_key_bytes(d);
  s16 v;
  std::memcpy(&v, key, 2);
  return v;
}
}  // namespace

void fld_update_plp(_FLD_ENV* fld) {
  if (!fld || !fld->plp || !fld->pam) return;
  for (s32 i = 0; i < fld->plp->nplp; ++i) {
    const _FLD_PLP_DATA& r = fld->plp->data[i];
    _FLD_OBJ* part = part_of(fld, r.obj_id);
    if (!part || r.pam_id < 0 || r.pam_id >= fld->pam->npam) continue;
    _PS2_MODEL* m = part->model;
    if (!m || !m->mtl[0] || r.mtl_id < 0 || r.mtl_id >= m->nmtl) continue;
    _PSI_TEX* tex = ModelGetTextureAddr(m, m->mtl[0][r.mtl_id].tex_id);
    if (!tex) continue;  // a material without a texture has no palette to choose
    // Uses the key chosen by the update before; the loop below moves on only after all parts have
    // been given theirs.
    TexSetPaletteFrame(tex, fld->pam->data[r.pam_id]->_cur_key);
  }
  for (s32 i = 0; i < fld->pam->npam; ++i) {
    _FLD_PAM_DATA* d = fld->pam->data[i];
    if (!d || d->nclut <= 0) continue;
    if (d->_cur_key < 0 || d->_cur_key >= d->nclut) d->_cur_key = 0;
    const s32 dur = pam_key_frame(d, d->_cur_key);
    // A key's frame is how long it lasts, and the remainder carries over: at 4 with a length of 5,
    // 4 + 2 = 6 leaves 1 in the next key. At most one key is passed per update.
    s32 f = d->_cur_frame + kDelayStep;
    if (f >= dur) {
      f -= dur;
      if (++d->_cur_key >= d->nclut) d->_cur_key = 0;
    }
    d->_cur_frame = static_cast<s16>(f);
  }
}

void fld_update(_FLD_ENV* fld) {
  if (!fld || (fld->flag & FLD_NO_UPDATE)) return;
  PushMatrix();
  UnitCurMatrix();
  // Camera, fog and light belong to the main field: a sub-field stepping them would overwrite the
  // shared light and fog records.
  if (!(fld->flag & FLD_SUB)) {
    fld_update_emv(fld);
    fld_update_fog(fld);
    fld_update_lgt(fld);
  }
  fld_update_pmv(fld);
  fld_update_seq(fld);
  fld_update_plp(fld);
  PopMatrix();
}

// ---- frame control ----

namespace {
void set_track_frame(_FLD_MOT* mot, s32 frame) {
  if (!mot) return;
  if (frame < 0) {
    // A negative frame means start there at once: -30 goes to frame 30 and cancels the start
    // delay. INT32_MIN has no positive counterpart, hence the special case.
    mot->cur_frame = frame == INT32_MIN ? INT32_MAX : -frame;
    mot->start_delay = 0;
  } else {
    mot->cur_frame = frame;
    // Setting a frame of 0 or more revives a finished track with its stored repeat count; frame 0
    // also brings back the start delay.
    if (mot->repeat_num == 0) mot->repeat_num = static_cast<s16>(mot->_repeat_num);
    if (frame == 0) mot->start_delay = static_cast<s16>(mot->_start_delay);
  }
  // std::clamp needs an upper bound not below the lower one, so a negative end_frame counts as 0.
  mot->cur_frame = std::clamp(mot->cur_frame, 0, std::max(mot->end_frame, 0));
}
}  // namespace

void fld_anim_frame_all(_FLD_ENV* fld, s32 frame) {
  if (!fld) return;
  // At speed 0 the updates below apply the new frames without moving past them. A start delay
  // still counts down by 2.
  g_fld_update_speed = 0;
  if (fld->pmv) {
    for (s32 i = 0; i < fld->pmv->npmv; ++i) set_track_frame(fld->pmv->pmv_mot[i], frame);
    fld_update_pmv(fld);
  }
  if (fld->seq) {
    for (s32 i = 0; i < fld->seq->nseq; ++i) {
      _FLD_SEQ_OBJ& s = fld->seq->obj[i];
      const _FLD_MOT* mot = seq_track(fld, s);
      if (!mot) continue;
      // The frame goes into the entry, because fld_update_seq overwrites the track's from it.
      // Unlike set_track_frame, this reloads neither the repeat count nor the start delay.
      if (frame < 0) {
        s.cur_frame = frame == INT32_MIN ? INT32_MAX : -frame;
        s.start_delay = 0;
      } else {
        s.cur_frame = frame;
      }
      s.cur_frame = std::clamp(s.cur_frame, 0, std::max(mot->end_frame, 0));
    }
    fld_update_seq(fld);
  }
  if (fld->emv) {
    for (s32 i = 0; i < fld->emv->nemv; ++i) set_track_frame(fld->emv->emv_mot[i], frame);
    fld_update_emv(fld);
  }
  // Sets 2 whatever the speed was before, so a caller running at another speed has to set it
  // again.
  g_fld_update_speed = 2;
}

s32 fld_anim_frame(_FLD_ENV* fld, _FLD_OBJ* mobj, s32 frame) {
  if (!fld || !fld->pmv || !fld->map || !mobj) return 0;
  for (s32 i = 0; i < fld->pmv->npmv; ++i) {
    _FLD_MOT* mot = fld->pmv->pmv_mot[i];
    if (!mot || part_of(fld, mot->obj_id) != mobj) continue;
    const s32 cur = mot->cur_frame;
    // Not clamped: a frame past the end shows the last key at the next step and then wraps. A
    // negative frame only reads the current one.
    if (frame >= 0) mot->cur_frame = frame;
    return cur;
  }
  return 0;
}

void fld_set_camera_no(_FLD_ENV* fld, s32 no) {
  if (!fld) return;
  fld->camera_no = no;
  // Restarts part moves and mesh sequences too, not just the camera tracks.
  fld_anim_frame_all(fld, 0);
}

s32 fld_get_anim_frame(_FLD_ENV* fld, s32 end) {
  if (!fld) return 0;
  // The largest end_frame, the first of equals; the search starts from 0.
  const _FLD_MOT* best = nullptr;
  s32 most = 0;
  auto consider = [&](const _FLD_MOT* m) {
    if (m && m->end_frame > most) best = m, most = m->end_frame;
  };
  if (fld->pmv) {
    for (s32 i = 0; i < fld->pmv->npmv; ++i) consider(fld->pmv->pmv_mot[i]);
  } else if (fld->seq) {
    for (s32 i = 0; i < fld->seq->nseq; ++i) {
      const s32 id = fld->seq->obj[i].seq_id;
      if (id < 0 || id >= fld->nseq_data || !fld->seq_data[id]) continue;
      const _FLD_SEQ_DATA* d = fld->seq_data[id];
      for (s32 g = 0; g < d->ngrp; ++g) consider(d->grp[g]);
    }
  }
  if (!best) return 0;
  return end ? best->end_frame : best->cur_frame;
}

s32 fld_get_end_frame(_FLD_ENV* fld) { return fld_get_anim_frame(fld, 1); }
s32 fld_get_cur_frame(_FLD_ENV* fld) { return fld_get_anim_frame(fld, 0); }
