// Installation of an attribute map, the wall list with its common walls,
// wall switches and exits.
#include <algorithm>
#include "engine/endian.h"
#include "engine/vq_alloc.h"
#include "engine/vq_file_size.h"
#include "engine/vq_mtx.h"
#include "game/debug_print.h"
#include "game/fy_atb_impl.h"
#include "game/obj.h"

// Installs a field's attribute image by converting its chunks in place and pointing globals at
// their heads. Common walls are separate heap blocks, built from big-endian wall chunks and put in
// front of the field's own chunk (id 0) in the list at g_atb_hd_kab. atb_term either sets the
// installed pointers aside for atb_init_set or frees the common walls, so it comes before another
// map is installed. Wall switches rewrite the kind bits of the field's walls, and g_atb_exit holds
// back exit detection until the object has moved off the exit it was placed at.
_ATB_HD* g_atb_hd;
_ATB_HD* g_atb_hd_cam;
_ATB_KAB_HD* g_atb_hd_kab;
_ATB_KAB_HD* g_atb_hd_ckb;
_ATB_TBL_HD* g_atb_hd_ato;
_ATB_TBL_HD* g_atb_hd_srf;
_ATB_KAB* g_atb_exit;
_ATB_KAB* g_atb_last_wall;
namespace {
constexpr s32 kNoCommonId = -1;
}  // namespace
s32 g_atb_common_id = kNoCommonId;
s32 g_kab_status;
_ATB_KAB_HD* g_atb_hd_kab_old;
_ATB_HD* g_atb_hd_cam_old;
_ATB_KAB_HD* g_atb_hd_ckb_old;
_ATB_TBL_HD* g_atb_hd_srf_old;
_ATB_TBL_HD* g_atb_hd_ato_old;

// Pointers are only dropped, not freed, because the memory behind them may already be gone.
void atb_test_reset() {
  g_atb_hd = g_atb_hd_cam = g_atb_hd_cam_old = nullptr;
  g_atb_hd_kab = g_atb_hd_ckb = g_atb_hd_kab_old = g_atb_hd_ckb_old = nullptr;
  g_atb_hd_ato = g_atb_hd_srf = g_atb_hd_ato_old = g_atb_hd_srf_old = nullptr;
  g_atb_exit = g_atb_last_wall = nullptr;
  g_atb_common_id = kNoCommonId;
  g_kab_status = 0;
}

void* atb_init(void* file) {
  // Cleared before the check, so a refused image leaves no map installed. Nothing is freed here:
  // common walls still in the list would be lost.
  g_atb_hd = nullptr;
  g_atb_hd_ckb = g_atb_hd_kab = nullptr;
  g_atb_hd_cam = nullptr;
  g_atb_hd_ato = g_atb_hd_srf = nullptr;
  g_atb_exit = nullptr;
  const u32 size = vq_file_size(file);
  const char* why = size ? atb_check(file, size) : "not a heap block";
  if (why) {
    debug_print_addf("atb: image refused: %s", why);
    return file;
  }
  u8* image = static_cast<u8*>(file);
  // The chunk at the image's start serves as the floor grid whatever its id, so ATB_CHUNK_FLOOR
  // needs no case below.
  g_atb_hd = reinterpret_cast<_ATB_HD*>(image);
  for (u8* c = image;;) {
    // Conversion rewrites the head in place, after which a big-endian read of size or id would be
    // wrong. A size of 0 ends the chain.
    const u32 cs = load_be32(c);  // each head is read before its chunk is converted
    if (cs == 0) break;
    const u16 id = load_be16(c + 4);
    atb_convert_chunk(c);
    switch (id) {
      case ATB_CHUNK_WALL: g_atb_hd_kab = reinterpret_cast<_ATB_KAB_HD*>(c); break;
      case ATB_CHUNK_CAM_WALL: g_atb_hd_ckb = reinterpret_cast<_ATB_KAB_HD*>(c); break;
      case ATB_CHUNK_AUTO: g_atb_hd_ato = reinterpret_cast<_ATB_TBL_HD*>(c); break;
      case ATB_CHUNK_SURFACE: g_atb_hd_srf = reinterpret_cast<_ATB_TBL_HD*>(c); break;
      case ATB_CHUNK_CAM_GRID: g_atb_hd_cam = reinterpret_cast<_ATB_HD*>(c); break;
      default: break;
    }
    c += cs;
  }
  // The wall list holds the field's own chunk alone.
  if (g_atb_hd_kab) g_atb_hd_kab->next = nullptr;
  // In the file this word is the chunk size, which must not be followed as a link.
  if (g_atb_hd_ckb) g_atb_hd_ckb->next = nullptr;
  return file;
}

void atb_term(s32 keep) {
  if (keep) {
    // Keeping frees nothing: the common walls stay allocated and linked behind the old pointers.
    // The grid head isn't saved; the caller hands it to atb_init_set.
    g_atb_hd_kab_old = g_atb_hd_kab;
    g_atb_hd_cam_old = g_atb_hd_cam;
    g_atb_hd_ckb_old = g_atb_hd_ckb;
    g_atb_hd_srf_old = g_atb_hd_srf;
    g_atb_hd_ato_old = g_atb_hd_ato;
  } else {
    for (_ATB_KAB_HD* hd = g_atb_hd_kab; hd;) {
      _ATB_KAB_HD* next = hd->next;
      // Common walls are heap blocks of their own, while chunk 0 lies inside the image and must
      // not be freed separately. next is read first because the block is gone afterwards.
      if (hd->id != 0) _vq_free(hd);
      hd = next;
    }
    g_atb_exit = nullptr;  // it pointed into the image that goes with the slot
  }
  g_atb_hd_kab = nullptr;
  g_atb_hd_cam = nullptr;
  g_atb_hd_ckb = nullptr;
  g_atb_hd_srf = nullptr;
  g_atb_hd_ato = nullptr;
  g_atb_hd = nullptr;
}

void atb_init_set(_ATB_HD* hd) {
  g_atb_hd_kab = g_atb_hd_kab_old;
  g_atb_hd_cam = g_atb_hd_cam_old;
  g_atb_hd_ckb = g_atb_hd_ckb_old;
  g_atb_hd_srf = g_atb_hd_srf_old;
  g_atb_hd_ato = g_atb_hd_ato_old;
  g_atb_hd = hd;
}

// Common walls are put in front and may not have id 0, so the first chunk with id 0 is the field's
// own.
_ATB_KAB_HD* atb_field_walls() {
  _ATB_KAB_HD* hd = g_atb_hd_kab;
  while (hd && hd->id != 0) hd = hd->next;
  return hd;
}

_ATB_KAB* get_atb_wall(u16 atb_id) {
  _ATB_KAB_HD* hd = atb_field_walls();
  if (!hd) return nullptr;
  for (u32 i = 0; i < hd->n_kab; ++i) {
    _ATB_KAB& w = hd->p_kab[i];
    if (w.atb_id == 0) return nullptr;
    // The whole word is compared, kind included: exit 5 is found as 0x2005, but no longer once
    // change_wall_atb has made it 0x4005.
    if (w.atb_id == atb_id) return &w;
  }
  return nullptr;
}

void change_wall_atb(s32 id, s32 sw) {
  _ATB_KAB_HD* hd = atb_field_walls();
  if (!hd) return;
  const u16 kind = sw == 1 ? ATB_KAB_CLOSE : sw == 0 ? ATB_KAB_OPEN : ATB_KAB_EXIT;
  for (u32 i = 0; i < hd->n_kab; ++i) {
    _ATB_KAB& w = hd->p_kab[i];
    // Only the id bits are compared, so every wall sharing the id changes, whatever its present
    // kind: id 5 with sw 0 becomes 0x8005. An id above 0x1FFF matches nothing.
    if ((w.atb_id & ATB_KAB_ID_MASK) == id) w.atb_id = u16(id | kind);
  }
}

namespace {
s16 f2s16_sat(f32 f) { return s16(std::clamp(f2i_sat(f), -32768, 32767)); }
}  // namespace

// Copies a wall chunk into one heap block, moved by mat and turned by angle, and leaves src in
// file form for reuse. The turn isn't taken from mat, so the caller must pass an angle that agrees
// with it.
_ATB_KAB_HD* atb_create_common_wall(const _ATB_KAB_HD* src, s32 id, const f32 mat[4][4], s32 angle) {
  if (!src) return nullptr;
  const u8* s = reinterpret_cast<const u8*>(src);
  const u32 cs = load_be32(s);
  const u32 n = load_be16(s + 6);
  const u32 pk = load_be32(s + 8);
  if (n == 0) return nullptr;
  if (u16(id) == 0) {
    debug_print_add("atb: common wall id 0 belongs to the field");
    return nullptr;
  }
  // pk > cs is tested before cs - pk, which would otherwise wrap around. Three walls take 72
  // bytes, so with pk = 12 the chunk needs at least 84.
  if (cs < sizeof(_ATB_KAB_HD) || pk < sizeof(_ATB_KAB_HD) || pk % 4 || pk > cs ||
      u64(n) * sizeof(_ATB_KAB) > cs - pk) {
    debug_print_addf("atb: common wall %d: walls past the chunk", id);
    return nullptr;
  }
  u8* blk = static_cast<u8*>(_vq_small_alloc(cs));
  if (!blk) {
    debug_print_addf("atb: common wall %d: no room for %u bytes", id, cs);
    return nullptr;
  }
  auto* hd = reinterpret_cast<_ATB_KAB_HD*>(blk);
  hd->next = g_atb_hd_kab;
  hd->id = u16(id);
  hd->n_kab = u16(n);
  // The walls keep their file offset inside the block, so freeing the head frees them too.
  hd->p_kab = reinterpret_cast<_ATB_KAB*>(blk + pk);
  PushMatrix();
  SetCurMatrix(mat);
  for (u32 i = 0; i < n; ++i) {
    const u8* w = s + pk + i * sizeof(_ATB_KAB);
    const f32 p0[3] = {load_bef32(w), f32(s16(load_be16(w + 16))), load_bef32(w + 4)};
    const f32 p1[3] = {load_bef32(w + 8), f32(s16(load_be16(w + 18))), load_bef32(w + 12)};
    f32 q0[3], q1[3];
    ApplyCurMatrix(q0, p0);
    ApplyCurMatrix(q1, p1);
    _ATB_KAB& d = hd->p_kab[i];
    d.x0 = q0[0];
    d.z0 = q0[2];
    d.x1 = q1[0];
    d.z1 = q1[2];
    d.y0 = f2s16_sat(q0[1]);
    d.y1 = f2s16_sat(q1[1]);
    d.atb_id = load_be16(w + 22);
    // The sum wraps at 16 bits: 0xF000 + 0x2000 gives 0x1000.
    d.angle = u16(load_be16(w + 20) + angle);
  }
  PopMatrix();
  // Linked only once every wall is filled in.
  g_atb_hd_kab = hd;
  return hd;
}

// w is only compared, not read, so a pointer kept from a deleted common wall can be tested here
// before use.
bool atb_wall_listed(const _ATB_KAB* w) {
  for (const _ATB_KAB_HD* hd = g_atb_hd_kab; hd && w; hd = hd->next) {
    const _ATB_KAB* first = hd->p_kab.get();
    if (first && w >= first && w < first + hd->n_kab) return true;
  }
  return false;
}

void atb_delete_common_wall(s32 id) {
  if (u16(id) == 0) return;  // the field's own chunk lies inside its image
  _ATB_KAB_HD* prev = nullptr;
  // Of several chunks with one id, only the one created last is removed, as it stands first in the
  // list.
  for (_ATB_KAB_HD* hd = g_atb_hd_kab; hd; prev = hd, hd = hd->next) {
    if (hd->id != u16(id)) continue;
    if (prev) prev->next = hd->next;
    else g_atb_hd_kab = hd->next;
    _vq_free(hd);
    return;
  }
}

// ---- exits ----

namespace {
f32 mid(f32 a, f32 b) { return (a + b) / 2.0f; }
f32 mid_y(const _ATB_KAB& w) { return f32(s32(w.y0) + s32(w.y1)) * 0.5f; }
f32 sq(f32 v) { return v * v; }
}  // namespace

void obj_exit_stand(_OBJECT* obj, s32 id) {
  _ATB_KAB* w = get_atb_wall(u16(id | ATB_KAB_EXIT));
  if (w) {
    // Adding 32768 is half a turn. The object is set its radius away from the wall's midpoint, on
    // the side opposite to the wall's angle, and then faces along that angle towards the wall.
    const s32 b = s32(w->angle) + 32768;
    obj->pos[0] = mid(w->x0, w->x1) + obj->r * vq_sin(b);
    obj->pos[2] = mid(w->z0, w->z1) + obj->r * vq_cos(b);
    obj->pos[1] = mid_y(*w);
    obj->rot[1] = w->angle;
    obj_update_height(obj);
  }
  // Remembering the exit keeps get_atb_exit_id at 0, so the object isn't sent straight back
  // through it.
  g_atb_exit = w;
}

void obj_erase_last_exit(_OBJECT* obj) {
  const _ATB_KAB* w = g_atb_exit;
  if (!w) return;
  const f32 d2 = sq(mid(w->x0, w->x1) - obj->pos[0]) + sq(mid(w->z0, w->z1) - obj->pos[2]);
  // Squared distances avoid a root. With r = 1.5 the object starts 1.5 from the midpoint and the
  // exit is released at 4.0; height doesn't count.
  if (d2 >= sq(2.5f + obj->r)) g_atb_exit = nullptr;
}

s32 get_atb_exit_id(const _ATB_KAB* kab) {
  if (g_atb_exit || !kab) return 0;
  return (kab->atb_id & ATB_KAB_KIND_MASK) == ATB_KAB_EXIT ? kab->atb_id & ATB_KAB_ID_MASK : 0;
}

s32 obj_get_exit_near(_OBJECT* obj) {
  const _ATB_KAB_HD* hd = atb_field_walls();
  if (!hd || hd->n_kab == 0) return 0;
  auto dist2 = [obj](const _ATB_KAB& w) {
    return sq(mid(w.x0, w.x1) - obj->pos[0]) + sq(mid_y(w) - obj->pos[1]) + sq(mid(w.z0, w.z1) - obj->pos[2]);
  };
  // Wall 0 seeds the search, and the strict comparison below keeps the earlier of two equally near
  // walls. Walls of all kinds take part, not just exits.
  s32 res = hd->p_kab[0].atb_id & ~ATB_KAB_EXIT;
  f32 best = dist2(hd->p_kab[0]);
  for (u32 i = 0; i < hd->n_kab && hd->p_kab[i].atb_id != 0; ++i) {
    const f32 d = dist2(hd->p_kab[i]);
    if (d < best) {
      best = d;
      res = hd->p_kab[i].atb_id & ~ATB_KAB_EXIT;
    }
  }
  return res;
}
