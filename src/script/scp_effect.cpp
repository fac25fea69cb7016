// Effects and null positions of scripts (see scp_effect.h).
#include "script/scp_effect.h"
#include <cmath>
#include "base/dev_line.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_pkt.h"
#include "game/game.h"
#include "game/obj.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"

namespace {
_EFFECT_PLAY_WORK* play(_RESOURCE_WORK* pack, const char* name, f32 x, f32 y, f32 z) {
  const f32 pos[4] = {x, y, z, 1.0f};
  const s32 rot[4] = {};
  return effect_play_pac(pack, pos, rot, 0, name, 0);
}
}  // namespace

void scp_effect_set_prim(s32 n) {
  // Only two lists are tabled; the third residue keeps the list in use.
  _PRIM_LIST* const table[2] = {TransPrim, TransPrim4};
  // The unsigned cast keeps the index out of the negatives: n = -1 becomes 4294967295, whose
  // remainder is 0, where a signed remainder would be -1 and read before the table.
  const u32 i = u32(n) % 3u;
  if (i >= 2) {
    gh_dev_line("scp_effect_set_prim: %d has no list, the list stays", n);
    return;
  }
  effect_sys_set_prim(table[i]);
}

_EFFECT_PLAY_WORK* scp_effect_play(const char* name, f32 x, f32 y, f32 z) { return play(effect_pac, name, x, y, z); }
_EFFECT_PLAY_WORK* scp_force_play(const char* name, f32 x, f32 y, f32 z) { return play(force_pac, name, x, y, z); }
_EFFECT_PLAY_WORK* scp_coating_play(const char* name, f32 x, f32 y, f32 z) { return play(coating_pac, name, x, y, z); }

void scp_effect_stop(_EFFECT_PLAY_WORK* eff) {
  if (eff) effect_stop(eff);
}

void scp_effect_stop_fade(_EFFECT_PLAY_WORK* eff, s32 frame) {
  if (!eff) return;
  effect_fade_stop_se(eff);
  effect_fade_stop(eff, frame);
}

void scp_effect_load_se(s32 group, const char* name) {
  if (!effect_pac || !name || !(effect_pac->flag & RES_READY)) return;
  _RESOURCE_WORK* f = resource_find(pac_file_ring(effect_pac), 0, name);
  // The file is tested as well as its pack, since the sound records are read through its user
  // pointer.
  if (!f || !(f->flag & RES_READY)) return;
  // The group of each sound record's sound, in the file's order.
  const auto* w = static_cast<const _EFFECT_FILE_WORK*>(f->user);
  for (s32 i = 0; i < w->se_data_c; ++i) {
    const s32 g = SoundIdGroup(s32(w->se_data_tag[i]->crc));
    // A negative group is skipped. Groups are not compared with each other, so two records of one
    // group ask for it twice.
    if (g >= 0) LoadSe(group, g, 1);
  }
}

s32 scp_get_null_pos(f32 dst[4], _OBJECT* obj, const char* name) {
  if (!obj || !obj->mdl || !name) return -1;
  const s32 id = GetModelObjID(obj->mdl, name);
  if (id < 0) return id;
  const f32 zero[3] = {};
  // Starts as the caller's values, so dst must be set before the call; a component the calculation
  // does not write comes back unchanged.
  f32 out[4] = {dst[0], dst[1], dst[2], dst[3]};
  u_CalcLwApply(obj->mdl, id, out, zero);
  for (int i = 0; i < 4; ++i) dst[i] = out[i];
  return id;
}

void scp_calc_null_pos(_OBJECT* obj, s32 add, s32 link) {
  if (!obj || !obj->mdl || !obj->mot) {
    gh_dev_line("scp_calc_null_pos: an object without a model or a motion");
    return;
  }
  _PS2_MODEL* mdl = obj->mdl;
  // The model takes the object's placement before either way of posing, as the blend returns
  // early. Call this before scp_get_null_pos when the object has moved, since that reads the model
  // and not obj->pos.
  for (int i = 0; i < 3; ++i) {
    mdl->pos[i] = obj->pos[i];
    mdl->rot[i] = obj->rot[i];
  }
  if (obj->motlnk.p && link) {
    // The blend uses the frames as they stand: add is ignored and obj->f keeps its fraction.
    CalcMotionLink(mdl, obj->mot, obj->motlnk.p, obj->f, obj->motlnk.f, obj->motlnk.t);
    return;
  }
  // A motion whose last frame is -1 or below has no length to wrap to:
  // frame 0 is posed.
  const s32 n = f2i_sat(obj->mot->end_frame);
  const s32 frame = f2i_sat(obj->f + f32(add));
  // Frames run from 0 to end_frame inclusive, hence the one more. With end_frame 29, f 28.6 and
  // add 3, the sum 31.6 gives frame 31, and 31 % 30 poses frame 1.
  const s32 len = n + 1;
  const s32 at = len > 0 ? frame % len : 0;
  CalcMotion(mdl, obj->mot, f32(at));
  // add is not stored, so repeated calls do not advance the motion; f 28.6 becomes 28.
  obj->f = std::trunc(obj->f);
}
