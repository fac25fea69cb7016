// Field parts as game code and scripts address them: by position, unique id
// and model name; shown and hidden (with or without their walls), scaled,
// moved; the field's optional values and its priority shift.
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"

namespace {
// Looks up the parts of a field by scanning the map's part table from index 0 up, and changes the
// parts it finds in place. nobj_of gives 0 for a null field or a missing map, so the loops need no
// check of their own. Model names and common ids come through fld_obj_data, which checks a part's
// mdl_id against the model table. Showing and hiding work on FOBJ_HIDDEN, and the variants with
// walls also create or delete the part's common walls. Queries do not look at that flag, so hidden
// parts are found too.
constexpr f32 kFindHeight2 = 10.0f;  // squared height difference of fld_find_obj

s32 nobj_of(const _FLD_ENV* fld) { return fld && fld->map ? fld->map->nobj : 0; }

bool name_is(_FLD_ENV* fld, const _FLD_OBJ* o, const char* name) {
  const char* n = fld_obj_name(fld, o);
  return n && name && std::strcmp(n, name) == 0;
}

s32 common_of(_FLD_ENV* fld, const _FLD_OBJ* o) {
  const _FLD_MDL_DATA* d = fld_obj_data(fld, o);
  return d ? d->common_id : 0;
}

void fill(_FLD_ENV* fld, s32 i, _FLD_FIND* out) {
  _FLD_OBJ* o = &fld->map->obj[i];
  out->mobj = o;
  out->name = const_cast<char*>(fld_obj_name(fld, o));
  out->no = i;
  out->uid = o->uid;
  out->common_id = common_of(fld, o);
}

void show(_FLD_OBJ* o, s32 sw) {
  if (sw)
    o->flag &= ~FOBJ_HIDDEN;
  else
    o->flag |= FOBJ_HIDDEN;
}

// Shows a part with its walls or hides it without them.
void show_with_walls(_FLD_ENV* fld, _FLD_OBJ* o, s32 sw) {
  show(o, sw);
  if (sw) {
    fld_create_common_wall(fld, o, 0);
  } else {
    // Two wall ids belong to a part: for part id 5 they are 0x8005 and 6.
    atb_delete_common_wall(o->id | 0x8000);
    atb_delete_common_wall(o->id + 1);
  }
}

template <class Match>
s32 enumerate(_FLD_ENV* fld, _FLD_OBJ** tbl, s32 max, Match match) {
  s32 n = 0;
  // Stops once tbl is full and drops further matches without notice, so a result equal to max may
  // be incomplete.
  for (s32 i = 0; i < nobj_of(fld) && n < max; ++i)
    if (match(&fld->map->obj[i])) tbl[n++] = &fld->map->obj[i];
  return n;
}
}  // namespace

_FLD_MDL_DATA* fld_obj_data(_FLD_ENV* fld, const _FLD_OBJ* o) {
  if (!fld || !fld->mdl || !o || o->mdl_id < 0 || o->mdl_id >= fld->mdl->nmdl) return nullptr;
  return &fld->mdl->data[o->mdl_id];
}

const char* fld_obj_name(_FLD_ENV* fld, const _FLD_OBJ* o) {
  const _FLD_MDL_DATA* d = fld_obj_data(fld, o);
  return d ? d->name.get() : nullptr;
}

_FLD_FIND* fld_find_obj(_FLD_ENV* fld, const f32 pos[3], f32 r) {
  auto* list = static_cast<_FLD_FIND*>(_vq_malloc(sizeof(_FLD_FIND) * FLD_FIND_MAX));
  if (!list) return nullptr;
  s32 n = 0;
  // The last record ends the list, as would a part without a model name:
  // such parts are passed over.
  for (s32 i = 0; i < nobj_of(fld) && n < FLD_FIND_MAX - 1; ++i) {
    const _FLD_OBJ& o = fld->map->obj[i];
    const f32 dy = o.pos[1] - pos[1];
    // Height is tested apart from the XZ radius: a difference of 3 gives 9 and passes, 4 gives 16
    // and fails, however large r is.
    if (CalcDistanceXZ(o.pos, pos) < r && dy * dy < kFindHeight2 && fld_obj_name(fld, &o)) fill(fld, i, &list[n++]);
  }
  list[n] = _FLD_FIND{};
  return list;
}

s32 fld_find_obj_uid(_FLD_ENV* fld, s32 uid, _FLD_FIND* out) {
  for (s32 i = 0; i < nobj_of(fld); ++i) {
    if (fld->map->obj[i].uid != uid) continue;
    if (out) fill(fld, i, out);
    return 1;
  }
  return 0;
}

s32 fld_find_obj_name(_FLD_ENV* fld, const char* name, s32 uid_st, s32 uid_end, _FLD_FIND* p) {
  for (s32 i = 0; i < nobj_of(fld); ++i) {
    const _FLD_OBJ& o = fld->map->obj[i];
    // Both ends of the uid range are included, and the lowest matching index wins.
    if (o.uid < uid_st || o.uid > uid_end || !name_is(fld, &o, name)) continue;
    if (p) fill(fld, i, p);
    return 1;
  }
  return 0;
}

s32 fld_enum_obj_name(_FLD_ENV* fld, const char* name, _FLD_OBJ** tbl, s32 tbl_max) {
  return enumerate(fld, tbl, tbl_max, [&](const _FLD_OBJ* o) { return name_is(fld, o, name); });
}

s32 fld_enum_obj_uid(_FLD_ENV* fld, s32 uid, _FLD_OBJ** tbl, s32 max) {
  return enumerate(fld, tbl, max, [&](const _FLD_OBJ* o) { return o->uid == uid; });
}

s32 fld_enum_unique(_FLD_ENV* fld, _FLD_OBJ** tbl_obj, _FLD_MDL_DATA** tbl_data, s32 max) {
  // A part with a uid but no valid model is listed too, and its tbl_data entry is then null.
  const s32 n = enumerate(fld, tbl_obj, max, [&](const _FLD_OBJ* o) { return common_of(fld, o) != 0 || o->uid != 0; });
  for (s32 i = 0; i < n; ++i) tbl_data[i] = fld_obj_data(fld, tbl_obj[i]);
  return n;
}

_FLD_OBJ* fld_obj_disp_by_name(_FLD_ENV* fld, const char* name, s32 sw) {
  _FLD_OBJ* last = nullptr;
  for (s32 i = 0; i < nobj_of(fld); ++i)
    if (name_is(fld, &fld->map->obj[i], name)) show(last = &fld->map->obj[i], sw);
  // Every part of that name was switched, but only the last one is returned; null means none
  // matched.
  return last;
}

s32 fld_obj_disp_by_uid(_FLD_ENV* fld, s32 uid, s32 sw) {
  for (s32 i = 0; i < nobj_of(fld); ++i)
    if (fld->map->obj[i].uid == uid) show(&fld->map->obj[i], sw);
  return 0;
}

void fld_obj_disp_and_atb_by_name(_FLD_ENV* fld, const char* name, s32 sw) {
  for (s32 i = 0; i < nobj_of(fld); ++i)
    if (name_is(fld, &fld->map->obj[i], name)) show_with_walls(fld, &fld->map->obj[i], sw);
}

void fld_obj_disp_and_atb_by_uid(_FLD_ENV* fld, s32 uid, s32 sw) {
  for (s32 i = 0; i < nobj_of(fld); ++i)
    if (fld->map->obj[i].uid == uid) show_with_walls(fld, &fld->map->obj[i], sw);
}

void fld_group_disp(_FLD_ENV* fld, s32 grp, s32 sw) {
  for (s32 i = 0; i < nobj_of(fld); ++i) {
    _FLD_OBJ& o = fld->map->obj[i];
    // grp is a bit mask, not a number: 5 selects parts with group bit 0 or bit 2 set. A part in no
    // group is left alone.
    if (((o.flag & FOBJ_GROUP_MASK) >> FOBJ_GROUP_SHIFT) & grp & 0xFF) show(&o, sw);
  }
}

void fld_obj_scale(_FLD_OBJ* mobj, f32 x, f32 y, f32 z) {
  if (!mobj) return;
  // scl2 has to be set as well: fld_pmv_func rewrites scl from the track at each step and
  // multiplies it by scl2, so a scale held in scl alone would be lost.
  mobj->scl[0] = mobj->scl2[0] = x;
  mobj->scl[1] = mobj->scl2[1] = y;
  mobj->scl[2] = mobj->scl2[2] = z;
}

void fld_set_pos(_FLD_ENV* fld, const f32 pos[3]) {
  if (!fld) return;
  for (int i = 0; i < 3; ++i) fld->mtx[i][3] = pos[i];
}

f32 fld_get_yobi(_FLD_ENV* fld, s32 n) {
  if (!fld || !fld->yobi || n < 0 || n >= FLD_YOBI_COUNT) return 0.0f;
  return fld->yobi[n];
}

void fld_pri_shift(_FLD_ENV* fld, s32 sw) {
  if (!fld) return;
  if (sw)
    fld->flag |= FLD_PRI_SHIFT;
  else
    fld->flag &= ~FLD_PRI_SHIFT;
}
