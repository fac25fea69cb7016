// Hide planes of hide-wall parts and the collision walls of a field's parts.
#include "engine/endian.h"
#include "engine/vq_fld_impl.h"
#include "engine/vq_gs_fld.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mtx.h"
#include "game/fy_atb.h"

namespace {
constexpr u32 kVtxSize = 36;  // position, normal, colour, s, t
constexpr u8 kPrimTriangles = 0x90;
constexpr u8 kPrimStrip = 0x98;

// Only the first 12 of the 36 bytes are used, as three big-endian floats. The current matrix is
// applied here, so the caller must have set it for the part before it creates hide planes.
void vertex(f32 out[4], const u8* v) {
  const f32 p[3] = {load_bef32(v), load_bef32(v + 4), load_bef32(v + 8)};
  ApplyCurMatrix(out, p);
  out[3] = 0.0f;
}

void triangle(const u8* a, const u8* b, const u8* c) {
  f32 pa[4], pb[4], pc[4];
  vertex(pa, a);
  vertex(pb, b);
  vertex(pc, c);
  AddHideTriangle(pa, pb, pc);
}

// The groups of one mesh's data [p, end).
void mesh_groups(const u8* p, const u8* end) {
  while (end - p >= 4) {
    // The low three bits of a GX draw command choose the vertex format, so they are masked off:
    // 0x99 counts as a strip just as 0x98 does.
    const u8 prim = p[1] & 0xF8;
    const u32 nprim = load_be16(p + 2);
    const u8* v = p + 4;
    // Vertices past the mesh's end are not read.
    const u32 room = static_cast<u32>((end - v) / kVtxSize);
    // nprim comes from the data, so it is cut to what fits before end: with 100 bytes left, a
    // count of 10 becomes 2.
    const u32 n = nprim < room ? nprim : room;
    if (prim == kPrimTriangles) {
      for (u32 i = 0; i + 3 <= n; i += 3) triangle(v + i * kVtxSize, v + (i + 1) * kVtxSize, v + (i + 2) * kVtxSize);
    } else if (prim == kPrimStrip) {
      for (u32 i = 0; i + 3 <= n; ++i) {
        const u8* a = v + i * kVtxSize;
        const u8* c = v + (i + 2) * kVtxSize;
        // Every second triangle of a strip winds the other way, so its corners are passed in
        // reverse. Vertices 0 to 3 give (0, 1, 2) and then (3, 2, 1).
        if (i & 1) triangle(c, a + kVtxSize, a);
        else triangle(a, a + kVtxSize, c);
      }
    } else {
      // Anything else, zero padding included, ends the mesh, because the length of an unknown
      // group cannot be worked out.
      return;
    }
    if (n < nprim) return;
    p = v + static_cast<u64>(nprim) * kVtxSize;
  }
}

// Object 5 gets wall 0x8005 when it has a common id or a uid, otherwise wall 6.
s32 wall_id(const _FLD_OBJ& o, const _FLD_MDL_DATA& d) {
  return (d.common_id != 0 || o.uid != 0) ? (o.id | 0x8000) : o.id + 1;
}
}  // namespace

void fld_create_hide_plane(_FLD_ENV*, _PS2_MESHSET* mset) {
  if (!mset) return;
  const u8* set_end = reinterpret_cast<const u8*>(mset) + mset->size;
  const u8* mp = reinterpret_cast<const u8*>(mset + 1);
  for (u32 i = 0; i < mset->nmesh; ++i) {
    const auto* mesh = reinterpret_cast<const _PS2_MESH*>(mp);
    // The room for a header is tested before mesh_size is read. A size below the header's would
    // also let mp stand still or run backwards.
    if (set_end - mp < static_cast<s64>(sizeof(_PS2_MESH)) || mesh->mesh_size < static_cast<s32>(sizeof(_PS2_MESH)) ||
        mesh->mesh_size > set_end - mp)
      return;
    const u8* end = mp + mesh->mesh_size;
    const auto head_end = reinterpret_cast<std::uintptr_t>(mp + sizeof(_PS2_MESH));
    // Groups start at the next 32-byte boundary of the address, not of the offset in the set, so
    // moving the set to another alignment changes where they are looked for.
    mesh_groups(mp + (GH_ALIGN_UP(head_end, std::uintptr_t{32}) - reinterpret_cast<std::uintptr_t>(mp)), end);
    mp = end;
  }
}

void fld_create_common_wall(_FLD_ENV* fld, _FLD_OBJ* mobj, s32 opt) {
  const _FLD_MDL_DATA* d = fld_obj_mdl(fld, mobj);
  if (!d || !d->atb) return;
  f32 m[4][4];
  PushMatrix();
  if (opt) SetCurMatrix(fld->mtx);
  else UnitCurMatrix();
  Translate(mobj->pos);
  RotateYRad(mobj->rot[1]);
  Scale(mobj->scl);
  GetCurMatrix(m);
  PopMatrix();
  // A full turn is 65536 units: a quarter turn of about 1.5708 radians gives about 16384.
  const s32 angle = f2i_sat(mobj->rot[1] * 65536.0f / 6.2831855f);
  atb_create_common_wall(d->atb, wall_id(*mobj, *d), m, angle);
}

void fld_atb_set2(_FLD_ENV* fld, s32 id) {
  if (!fld || !fld->map) return;
  for (s32 i = 0; i < fld->map->nobj; ++i)
    if (!(fld->map->obj[i].flag & FOBJ_HIDDEN)) fld_create_common_wall(fld, &fld->map->obj[i], id);
}

void fld_atb_set(_FLD_ENV* fld) { fld_atb_set2(fld, 0); }

void fld_atb_del(_FLD_ENV* fld) {
  if (!fld || !fld->map) return;
  for (s32 i = 0; i < fld->map->nobj; ++i) {
    const _FLD_OBJ& o = fld->map->obj[i];
    if (o.flag & FOBJ_HIDDEN) continue;
    // Both numbers wall_id can give are deleted, so the model data that chose between them is not
    // needed here.
    atb_delete_common_wall(o.id | 0x8000);
    atb_delete_common_wall(o.id + 1);
  }
}

void fld_delete_atb(_FLD_OBJ* mobj) {
  if (mobj) atb_delete_common_wall(mobj->id | 0x8000);
}

namespace {
const _FLD_OBJ* obj_of_wall(const _FLD_ENV* fld, s32 id) {
  // Bit 15 is dropped, so 0x8005 looks up entry 5. The mask also keeps the index from being
  // negative, which leaves just the upper bound to test.
  const s32 i = id & 0x7FFF;
  return fld && fld->map && i < fld->map->nobj ? &fld->map->obj[i] : nullptr;
}
}  // namespace

s32 fld_get_common_id(_FLD_ENV* fld, s32 id) {
  const _FLD_OBJ* o = obj_of_wall(fld, id);
  return o ? o->common_id : 0;
}

s32 fld_get_common_uid(_FLD_ENV* fld, s32 id) {
  const _FLD_OBJ* o = obj_of_wall(fld, id);
  return o ? o->uid : 0;
}
