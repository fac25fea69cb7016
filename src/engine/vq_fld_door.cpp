// Doors: field parts whose common model has a door number. Their kind, locks,
// and opening and closing, at once or by a door task that plays a key
// animation of the part or an animated sub-field from the common model pack.
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_mtx.h"
#include "engine/vqfa.h"
#include "game/fy_atb.h"
#include "base/trace.h"
#include "platform/snd_if.h"

namespace {
// Opens, closes and locks the doors near a point. fld_door_open finds the parts in range, sorts
// them into up to five slots by kind, changes their hidden flags and walls and, for the animated
// modes, starts a task for each filled slot. start_task gives the task either a key track built by
// fld_pmv_create or a sub-field from the common pack; sub_fld_main steps it, sub_fld_draw draws
// the sub-field and sub_fld_done releases both. The hidden flag doubles as the door's state: a
// hidden part counts as open.
constexpr s32 kDoorSlots = 5;
constexpr f32 kDoorRange = 50.0f;
constexpr s32 kSubDoorOpen = 150;  // sub-field animations: common models 150 and 151
constexpr s32 kSubDoorOpen2 = 151;
constexpr s32 kSubDoorTime = 30;   // updates until a sub-field door has opened or closed
constexpr s32 kPlainDoorTime = 12;
// Set above the part index in the wall ids used here; fld_is_door masks it off again with 0x7FFF.
constexpr s32 kWallCommon = 0x8000;

// The values of sw in fld_door_open, where 0 stands for kCloseAnim.
enum DoorMode : s32 { kOpenAnim = 1, kOpenNow = 2, kCloseAnim = 3, kCloseNow = 4 };
enum TaskMode : s32 { kTaskKeyed = 0, kTaskPlainOpen = 1, kTaskPlainClose = 2, kTaskSub = 3 };

// Keys: duration; pos offset; rot in degrees; scl factor.
constexpr _FLD_PMV_KEY K(s32 d, f32 x, f32 y, f32 z, f32 rx = 0, f32 ry = 0, f32 rz = 0) {
  return _FLD_PMV_KEY{d, {x, y, z}, {rx, ry, rz}, {1, 1, 1}};
}
// The five parts of a plain door, one per slot, drop at the same pace of 10 units in 6 frames: the
// first is at -10 on frame 6, the last at -50 on frame 30.
constexpr _FLD_PMV_KEY ytobira01b_open[] = {K(6, 0, 0, 0), K(1, 0, -10, 0)};
constexpr _FLD_PMV_KEY ytobira01c_open[] = {K(12, 0, 0, 0), K(1, 0, -20, 0)};
constexpr _FLD_PMV_KEY ytobira01d_open[] = {K(18, 0, 0, 0), K(1, 0, -30, 0)};
constexpr _FLD_PMV_KEY ytobira01e_open[] = {K(24, 0, 0, 0), K(1, 0, -40, 0)};
constexpr _FLD_PMV_KEY ytobira01f_open[] = {K(30, 0, 0, 0), K(1, 0, -50, 0)};
// Each part waits at its lowered place so that all five are back at 0 on frame 30, here 24 + 6.
// The keys start displaced because sub_fld_main puts the position back once a plain door has
// opened.
constexpr _FLD_PMV_KEY ytobira01b_close[] = {K(24, 0, -10, 0), K(6, 0, -10, 0), K(1, 0, 0, 0)};
constexpr _FLD_PMV_KEY ytobira01c_close[] = {K(18, 0, -20, 0), K(12, 0, -20, 0), K(1, 0, 0, 0)};
constexpr _FLD_PMV_KEY ytobira01d_close[] = {K(12, 0, -30, 0), K(18, 0, -30, 0), K(1, 0, 0, 0)};
constexpr _FLD_PMV_KEY ytobira01e_close[] = {K(6, 0, -40, 0), K(24, 0, -40, 0), K(1, 0, 0, 0)};
constexpr _FLD_PMV_KEY ytobira01f_close[] = {K(30, 0, -50, 0), K(1, 0, 0, 0)};
// Offsets count from the pose the part has when the track is made, so a closing turn is the
// opening one with the opposite sign.
constexpr _FLD_PMV_KEY f11gate01_open[] = {K(40, 0, 0, 0), K(10, 0, 0, 0, 0, -90)};
constexpr _FLD_PMV_KEY f11gate01_close[] = {K(40, 0, 0, 0), K(10, 0, 0, 0, 0, 90)};
constexpr _FLD_PMV_KEY f11gate02_open[] = {K(40, 0, 0, 0), K(10, 0, 0, 0, 0, 90)};
constexpr _FLD_PMV_KEY f11gate02_close[] = {K(40, 0, 0, 0), K(10, 0, 0, 0, 0, -90)};
constexpr _FLD_PMV_KEY f09gate01_open[] = {K(15, 0, 0, 0), K(10, 0, 0, 0, 0, 120)};
constexpr _FLD_PMV_KEY f09gate01_close[] = {K(15, 0, 0, 0), K(10, 0, 0, 0, 0, -120)};
// The last duration of 0 puts the closing copy that fld_pmv_create adds on frame 60 as well.
constexpr _FLD_PMV_KEY c06door01_open[] = {K(60, 0, 0, 0), K(0, 39, 0, 0)};
constexpr _FLD_PMV_KEY c06door01_close[] = {K(60, 0, 0, 0), K(0, -39, 0, 0)};
constexpr _FLD_PMV_KEY c06door02_open[] = {K(60, 0, 0, 0), K(0, -39, 0, 0)};
constexpr _FLD_PMV_KEY c06door02_close[] = {K(60, 0, 0, 0), K(0, 39, 0, 0)};
constexpr _FLD_PMV_KEY shine_ent_door01_open[] = {K(30, 0, 0, 0), K(10, 0, 0, -21.5f)};
constexpr _FLD_PMV_KEY shine_ent_door01_close[] = {K(30, 0, 0, 0), K(10, 0, 0, 21.5f)};
constexpr _FLD_PMV_KEY shine_ent_door02_open[] = {K(30, 0, 0, 0), K(10, 0, 0, 21.5f)};
constexpr _FLD_PMV_KEY shine_ent_door02_close[] = {K(30, 0, 0, 0), K(10, 0, 0, -21.5f)};

template <size_t N>
constexpr _FLD_DOOR_ANIM A(const _FLD_PMV_KEY (&k)[N]) {
  return _FLD_DOOR_ANIM{k, static_cast<s32>(N)};
}

// Door kinds by common id, from 85.
constexpr s32 kKindFirst = 85;
constexpr s32 kPlainLast = 129;
constexpr s8 kKinds[] = {3, 4, 2, 3, 4, 0, 0, 0, 3, 4, 5, 6, 5, 6, 5, 6, 7, 8, 9, 10};  // 130 to 149

// Id 92 is kind 1, 132 gives k = 2 and kind 2, 148 gives k = 18 and kind 9. An id outside 85 to
// 149, or one with a 0 in the table such as 135, is no door.
s32 kind_of_common(s32 common_id) {
  if (common_id >= kKindFirst && common_id <= kPlainLast) return 1;
  const s32 k = common_id - (kPlainLast + 1);
  return k >= 0 && k < s32(sizeof(kKinds)) ? kKinds[k] : 0;
}

// Animation numbers of kinds 2 to 10, opening and closing.
struct KindAnim {
  s32 open, close;
};
// Kinds 2 to 8 hold indices into door_anim_tbl. Kinds 9 and 10 hold common model numbers, the same
// for both directions, since there the sign of the speed tells opening from closing.
constexpr KindAnim kKindAnim[11] = {{0, 0},   {0, 0},   {14, 15}, {10, 11}, {12, 13}, {20, 21},
                                    {22, 23}, {24, 25}, {26, 27}, {150, 150}, {151, 151}};

void sub_fld_main(_FLD_DOOR_WORK* tp);
void sub_fld_draw(_FLD_DOOR_WORK* tp);
void sub_fld_done(_FLD_DOOR_WORK* tp);

void task_main(void* addr, _PRG_CELL*) { sub_fld_main(static_cast<_FLD_DOOR_WORK*>(addr)); }
void task_draw(void* addr, _PRG_CELL*) { sub_fld_draw(static_cast<_FLD_DOOR_WORK*>(addr)); }
// The cell pointer is cast straight to the work record, so cell has to stay the first member of
// _FLD_DOOR_WORK.
void task_done(void* cell) { sub_fld_done(static_cast<_FLD_DOOR_WORK*>(cell)); }

// The image of common model `model` (150 or 151): entry model - 1 of the
// common pack; null when the pack or the entry is missing.
void* common_entry(s32 model, s32* size) {
  if (!g_common_mdl || !vqfa_check(g_common_mdl, g_common_mdl_size)) return nullptr;
  const s32 e = model - 1;
  if (e < 0 || e >= vqfa_nfile(g_common_mdl)) return nullptr;
  *size = vqfa_size(g_common_mdl, e);
  return *size > 0 ? vqfa_data(g_common_mdl, e) : nullptr;
}

// Asked before a part is hidden, so that a door without its model is left standing instead of
// vanishing.
bool has_common_entry(s32 model) {
  s32 size = 0;
  if (common_entry(model, &size)) return true;
  fs_dev_line("fld_door_open: no common model %d for a door", model);
  return false;
}

// The door's sub-field, set up from a copy of its common-pack entry and
// placed where the part stands.
_FLD_ENV* door_sub_field(const _FLD_OBJ* part, s32 model) {
  // The returned field owns the copy through its hdr, and sub_fld_done releases it. Null when the
  // entry is missing, memory runs out or set-up refuses the image.
  s32 size = 0;
  void* src = common_entry(model, &size);
  if (!src) return nullptr;
  void* copy = _vq_malloc(u32(size));
  if (!copy) return nullptr;
  // Set-up converts an image in place, so it works on a copy and the pack entry stays as loaded
  // for the next door.
  std::memcpy(copy, src, u32(size));
  _FLD_ENV* sub = fld_init2_size(static_cast<_FLD_HDR*>(copy), u32(size), 0);
  if (!sub) {
    _vq_free(copy);
    return nullptr;
  }
  sub->flag = (sub->flag | FLD_SUB) & ~FLD_LIGHTING;
  // The matrix is built on the current one, so that is saved first and restored after the result
  // has been read out.
  PushMatrix();
  UnitCurMatrix();
  Translate(part->pos);
  RotateYRad(part->rot[1]);
  RotateXRad(part->rot[0]);
  RotateZRad(part->rot[2]);
  Scale(part->scl);
  GetCurMatrix(sub->mtx);
  PopMatrix();
  gh_trace("door sub-field set up: model %d", model);
  return sub;
}

// The part must belong to this field's own map array, or the pointer difference means nothing.
s32 part_index(const _FLD_ENV* fld, const _FLD_OBJ* o) { return s32(o - fld->map->obj); }

// data_id selects the form: below FLD_DOOR_ANIM_MAX it is a table animation, otherwise the number
// of a common model to set up as a sub-field. mode matters only for the sub-field, where it sets
// the direction.
void start_task(_FLD_ENV* fld, _FLD_OBJ* part, s32 data_id, s32 task_mode, s32 mode, const f32 pos[3], bool sound) {
  auto* tp = reinterpret_cast<_FLD_DOOR_WORK*>(
      EntryPrgList2(&gSystemGrp[FLD_DOOR_CTRL_LIST], task_main, nullptr, task_done, sizeof(_FLD_DOOR_WORK)));
  if (!tp) {
    fs_dev_line("fld_door_open: no room for a door task");
    return;
  }
  SetDrawPrgList(&gSystemGrp[FLD_DOOR_DRAW_LIST], task_draw, &tp->cell);
  tp->timer = 0;
  tp->mode = task_mode;
  tp->mobj = part;
  tp->fld = nullptr;
  tp->map_fld = fld;
  tp->mot = nullptr;
  for (int i = 0; i < 3; ++i) tp->pos[i] = pos[i];
  const s32 common = part->common_id;
  if (sound) {
    for (s32 i = 0; i < door_se_count; ++i) {
      // The first match plays and ends the search; a common id without a row makes no sound.
      if (door_se_tbl[i].common_id != common) continue;
      gh_trace("door sound %d", door_se_tbl[i].se_id);
      PlaySe3D(door_se_tbl[i].se_id, part->pos[0], part->pos[1], part->pos[2]);
      break;
    }
  }
  gh_trace("door task start: part %d kind %d animation %d mode %d", part_index(fld, part), kind_of_common(common),
           data_id, task_mode);
  if (data_id < FLD_DOOR_ANIM_MAX) {
    // Replaces the caller's position with the part's own, which sub_fld_main writes back when a
    // plain door has opened.
    for (int i = 0; i < 3; ++i) tp->pos[i] = part->pos[i];
    const _FLD_DOOR_ANIM& a = door_anim_tbl[data_id];
    if (a.key) tp->mot = fld_pmv_create(part, a.key, a.nkey);
    return;
  }
  tp->fld = door_sub_field(part, data_id);
  if (!tp->fld) {
    fs_dev_line("fld_door_open: the sub-field of common model %d could not be set up", data_id);
    part->flag &= ~FOBJ_HIDDEN;  // the real door stands in again
    return;
  }
  // Closing plays the opening animation backwards: it starts from 60, which is the 30 updates of
  // kSubDoorTime at a speed of 2.
  if (mode == kCloseAnim) {
    tp->speed = -2;
    fld_anim_frame_all(tp->fld, 60);
  } else {
    tp->speed = 2;
  }
}

// The part of the field other than `door` with its uid, first in part order.
_FLD_OBJ* partner_of(_FLD_ENV* fld, const _FLD_OBJ* door) {
  for (s32 i = 0; i < fld->map->nobj; ++i) {
    _FLD_OBJ* o = &fld->map->obj[i];
    if (o != door && o->uid == door->uid) return o;
  }
  return nullptr;
}
}  // namespace

// The order matters: 0 to 4 open and 5 to 9 close the plain parts by slot, and from 10 on
// kKindAnim names opening and closing pairs. The null entries 16 to 19 keep the later numbers in
// place and give a task no track.
const _FLD_DOOR_ANIM door_anim_tbl[FLD_DOOR_ANIM_MAX] = {
    A(ytobira01b_open),  A(ytobira01c_open),  A(ytobira01d_open),  A(ytobira01e_open),  A(ytobira01f_open),
    A(ytobira01b_close), A(ytobira01c_close), A(ytobira01d_close), A(ytobira01e_close), A(ytobira01f_close),
    A(f11gate01_open),   A(f11gate01_close),  A(f11gate02_open),   A(f11gate02_close),  A(f09gate01_open),
    A(f09gate01_close),  {nullptr, 0},        {nullptr, 0},        {nullptr, 0},        {nullptr, 0},
    A(c06door01_open),   A(c06door01_close),  A(c06door02_open),   A(c06door02_close),  A(shine_ent_door01_open),
    A(shine_ent_door01_close), A(shine_ent_door02_open), A(shine_ent_door02_close),
};

// Of the plain doors only every fifth id from 85 is listed, which is the part that lands in slot
// 0, the slot that plays the sound.
const _FLD_DOOR_SE door_se_tbl[] = {
    {85, 243},  {90, 243},  {95, 243},  {100, 243}, {105, 243}, {110, 243}, {115, 243},
    {120, 243}, {125, 243}, {130, 420}, {131, 420}, {132, 407}, {138, 410}, {139, 410},
    {133, 389}, {134, 389}, {146, 299}, {147, 299}, {148, 258}, {149, 258},
};
const s32 door_se_count = s32(sizeof(door_se_tbl) / sizeof(door_se_tbl[0]));

// The mask accepts a plain part index as well as a wall id. 0 means no door, a null field or an
// index past the parts.
s32 fld_is_door(_FLD_ENV* fld, s32 id) {
  const s32 i = id & 0x7FFF;
  if (!fld || !fld->map || i >= fld->map->nobj) return 0;
  return kind_of_common(fld->map->obj[i].common_id);
}

// A nonzero sw locks, 0 unlocks. Only the flag changes; fld_door_open passes over parts that carry
// it.
void fld_door_lock(_FLD_ENV* fld, const f32 pos[3], s32 sw) {
  _FLD_FIND* list = fld_find_obj(fld, pos, kDoorRange);
  if (!list) return;
  // The list ends at the entry with a null name and belongs to the caller, who frees it.
  for (_FLD_FIND* f = list; f->name; ++f) {
    if (!fld_is_door(fld, f->no | kWallCommon)) continue;
    if (sw)
      f->mobj->flag |= FOBJ_DOOR_LOCKED;
    else
      f->mobj->flag &= ~FOBJ_DOOR_LOCKED;
  }
  _vq_free(list);
}

// Turns keys with durations and relative poses into a track with absolute frames and poses, based
// on the part's pose at this moment. The caller owns the block and frees it with _vq_free. Null
// for a missing part or keys, a bad count or no memory.
_FLD_MOT* fld_pmv_create(_FLD_OBJ* mobj, const _FLD_PMV_KEY* key, s32 nkey) {
  // One key is added below, and nkey + 1 has to fit the s16 count: 0x7FFE + 1 is 0x7FFF.
  if (!mobj || !key || nkey < 1 || nkey > 0x7FFE) return nullptr;
  const u32 bytes = FLD_MOT_HEAD + u32(nkey + 1) * sizeof(_FLD_PMV_KEY);
  auto* mot = static_cast<_FLD_MOT*>(_vq_malloc(bytes));
  if (!mot) return nullptr;
  std::memset(mot, 0, FLD_MOT_HEAD);
  mot->key_size = sizeof(_FLD_PMV_KEY);
  mot->nkey = static_cast<s16>(nkey + 1);
  mot->repeat_num = 1;
  auto* out = reinterpret_cast<_FLD_PMV_KEY*>(fld_mot_key(mot, 0));
  s32 frame = 0;
  for (s32 i = 0; i < nkey; ++i) {
    out[i].frame = frame;
    for (int k = 0; k < 3; ++k) {
      out[i].pos[k] = key[i].pos[k] + mobj->pos[k];
      out[i].rot[k] = key[i].rot[k] * 3.1415927f / 180.0f + mobj->rot[k];
      out[i].scl[k] = key[i].scl[k] * mobj->scl[k];
    }
    // A duration moves the next key, not its own. Durations 24, 6 and 1 put the keys on frames 0,
    // 24 and 30 and leave 31 as the end.
    frame += key[i].frame;
  }
  // Repeats the last pose one duration later, so the last key's duration counts too; in the
  // example the fourth key is on frame 31, equal to end_frame.
  out[nkey] = out[nkey - 1];
  out[nkey].frame = out[nkey - 1].frame + key[nkey - 1].frame;
  mot->end_frame = frame;
  return mot;
}

// Returns 0 when door tasks were requested, even if the list had no room for them. Returns 1 when
// nothing is left to wait for: bad arguments, nothing in range, an empty slot 0 or one of the
// at-once modes.
s32 fld_door_open(_FLD_ENV* fld, const f32 pos[3], s32 sw) {
  const s32 mode = sw ? sw : kCloseAnim;
  if (!fld || !fld->map || mode < kOpenAnim || mode > kCloseNow) return 1;
  _FLD_FIND* list = fld_find_obj(fld, pos, kDoorRange);
  if (!list) return 1;
  const bool opening = mode == kOpenAnim || mode == kOpenNow;
  _FLD_OBJ* door[kDoorSlots] = {};
  s32 data_id[kDoorSlots] = {};
  s32 task_mode = kTaskKeyed;
  for (_FLD_FIND* f = list; f->name; ++f) {
    _FLD_OBJ* o = f->mobj;
    if (o->flag & FOBJ_DOOR_LOCKED) continue;
    // Passes over doors already in the wanted state: hidden ones when opening, visible ones when
    // closing.
    if (opening == bool(o->flag & FOBJ_HIDDEN)) continue;
    const s32 kind = fld_is_door(fld, f->no | kWallCommon);
    if (kind == 0) continue;
    if (kind == 1) {
      // Common ids run in groups of five, one id per slot: 92 gives (92 - 85) % 5 = 2.
      const s32 slot = (o->common_id - kKindFirst) % kDoorSlots;
      atb_delete_common_wall(f->no | kWallCommon);
      door[slot] = o;
      if (mode == kOpenAnim) {
        data_id[slot] = slot;
        task_mode = kTaskPlainOpen;
      } else if (mode == kOpenNow) {
        o->flag |= FOBJ_HIDDEN;
      } else {
        // The closing animations follow the five opening ones, so slot 2 plays number 7.
        data_id[slot] = slot + kDoorSlots;
        // Cleared before the wall is built, because a hidden part is one without walls.
        o->flag &= ~FOBJ_HIDDEN;
        fld_create_common_wall(fld, o, 0);
        task_mode = kTaskPlainClose;
      }
      continue;
    }
    // A kind 2 door stands alone in slot 0. Of a two-part door, whichever half is found first
    // takes slot 0 and the other slot 1.
    const s32 slot = (kind == 2 || !door[0]) ? 0 : 1;
    if (kind <= 8) {
      atb_delete_common_wall(f->no | kWallCommon);
      door[slot] = o;
      if (mode == kOpenAnim) {
        data_id[slot] = kKindAnim[kind].open;
      } else if (mode == kOpenNow) {
        o->flag |= FOBJ_HIDDEN;
      } else {
        data_id[slot] = kKindAnim[kind].close;
        o->flag &= ~FOBJ_HIDDEN;
        fld_create_common_wall(fld, o, 0);
      }
      continue;
    }
    // Kinds 9 and 10: a sub-field stands in for the hidden part. Without its
    // common model the door stays as it is.
    if (mode != kOpenNow && !has_common_entry(kKindAnim[kind].open)) continue;
    door[slot] = o;
    task_mode = kTaskSub;
    o->flag |= FOBJ_HIDDEN;
    if (mode != kOpenNow) data_id[slot] = kKindAnim[kind].open;
    if (mode == kCloseAnim || mode == kCloseNow) fld_create_common_wall(fld, o, 0);
  }
  _vq_free(list);
  // Only one half was in range, so the other is looked up by uid and given the other model: 150
  // pairs with 151. It is hidden only if that model exists or no animation is wanted.
  if (task_mode == kTaskSub && door[0] && !door[1]) {
    const s32 other = data_id[0] == kSubDoorOpen ? kSubDoorOpen2 : kSubDoorOpen;
    _FLD_OBJ* p = partner_of(fld, door[0]);
    if (!p) {
      fs_dev_line("fld_door_open: door part %d has no partner", part_index(fld, door[0]));
    } else if (mode == kOpenNow || has_common_entry(other)) {
      p->flag |= FOBJ_HIDDEN;
      data_id[1] = other;
      door[1] = p;
      if (mode == kCloseAnim || mode == kCloseNow) fld_create_common_wall(fld, p, 0);
    }
  }
  if (!door[0] || mode == kOpenNow || mode == kCloseNow) return 1;
  // Sound is asked for slot 0 alone, so a door of several parts is heard once.
  for (s32 i = 0; i < kDoorSlots; ++i)
    if (door[i]) start_task(fld, door[i], data_id[i], task_mode, mode, pos, i == 0);
  return 0;
}

namespace {
void sub_fld_main(_FLD_DOOR_WORK* tp) {
  _FLD_OBJ* part = tp->mobj;
  if (tp->fld) {
    // The speed is a global shared with the other fields, so it holds the door's value just for
    // this update and goes back to 2.
    g_fld_update_speed = tp->speed;
    fld_update(tp->fld);
    g_fld_update_speed = 2;
    // A closing door ends here: the real part appears again in place of the sub-field. The return
    // also keeps it from the wall removal below, which has the same time test, so the wall built
    // for closing stays.
    if (tp->speed < 0 && tp->timer == kSubDoorTime) {
      part->flag &= ~FOBJ_HIDDEN;
      gh_trace("door task end: part %d shown on update %d", part_index(tp->map_fld, part), tp->timer + 1);
      DeletePrgList(&tp->cell);
      return;
    }
  }
  // The timer starts at 0 and grows once per update, so 13 is first seen on update 14. The part is
  // hidden before its position goes back, and the return keeps the track from moving it again.
  if (tp->mode == kTaskPlainOpen && tp->timer > kPlainDoorTime) {
    part->flag |= FOBJ_HIDDEN;
    for (int i = 0; i < 3; ++i) part->pos[i] = tp->pos[i];
    gh_trace("door task end: part %d hidden, position back on update %d", part_index(tp->map_fld, part), tp->timer + 1);
    DeletePrgList(&tp->cell);
    return;
  }
  // Testing for equality makes this happen once, on update 31, so an opening door blocks the way
  // until its animation has played.
  if (tp->mode == kTaskSub && tp->timer == kSubDoorTime) {
    atb_delete_common_wall(part->id | kWallCommon);
    gh_trace("door wall removed: part %d on update %d", part_index(tp->map_fld, part), tp->timer + 1);
  }
  if (tp->mot) fld_motion_update(tp->mot, fld_pmv_func, part);
  ++tp->timer;
}

// A door moved by a key track has no sub-field, and nothing is drawn here for it.
void sub_fld_draw(_FLD_DOOR_WORK* tp) {
  if (tp->fld) _fld_draw(tp->fld);
}

void sub_fld_done(_FLD_DOOR_WORK* tp) {
  if (tp->fld) {
    if (tp->fld->flag & FLD_HIDE_PLANE) ClearHidePlane();
    // Read before fld_term, which ends the field record but leaves the image, here the copy made
    // by door_sub_field, to be freed separately.
    void* image = tp->fld->hdr;
    fld_term(tp->fld);
    _vq_delay_free(image, 32, 2);
    tp->fld = nullptr;
  }
  if (tp->mot) {
    _vq_free(tp->mot);
    tp->mot = nullptr;
  }
}
}  // namespace

void fld_add_sub_fld() {}
void fld_del_sub_fld() {}
