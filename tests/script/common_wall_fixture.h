// A common map object in front of an object: a one-part field whose part
// carries a uid and a common id, and that part's wall across the object's
// way, inside its reach. The field slot and the wall list before it come
// back at the end (the wall freed unless a handler removed it).
#pragma once
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "game/fy_atb.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/u_etc.h"

struct CommonWall {
  _FLD_SLOT slot{};
  _FLD_ENV env{};
  _FLD_SLOT* old_slot;
  _ATB_KAB_HD* old_walls;
  _FLD_MAP* map;
  _ATB_KAB_HD* hd;

  CommonWall(const _OBJECT* obj, s32 uid, s32 common_id) : old_slot(CurrentFld), old_walls(g_atb_hd_kab) {
    if (old_slot) slot = *old_slot;
    slot.fld = &env;
    CurrentFld = &slot;
    map = static_cast<_FLD_MAP*>(_vq_malloc(sizeof(_FLD_MAP)));
    std::memset(map, 0, sizeof *map);
    map->nobj = 1;
    map->obj[0].uid = uid;
    map->obj[0].common_id = common_id;
    env.map = map;
    // Ahead by half the reach beyond the point the check looks from.
    f32 c[4];
    move_posi_calc(c, obj->pos, obj->rot[1], obj->r * 1.5f - 0.1f);
    f32 side[4];
    front_dir_pos(side, obj->rot[1], 0x4000, 10.0f);
    for (int i = 0; i < 3; ++i) map->obj[0].pos[i] = c[i];
    hd = static_cast<_ATB_KAB_HD*>(_vq_malloc(sizeof(_ATB_KAB_HD) + sizeof(_ATB_KAB)));
    auto* w = reinterpret_cast<_ATB_KAB*>(hd + 1);
    *w = _ATB_KAB{c[0] - side[0], c[2] - side[2], c[0] + side[0],
                  c[2] + side[2], s16(obj->pos[1] + 100.0f), s16(obj->pos[1] - 100.0f),
                  u16((obj->rot[1] + 0x8000) & 0xFFFF), 0};
    hd->next = old_walls;
    hd->id = 0x8000;  // part 0's wall
    hd->n_kab = 1;
    hd->p_kab = w;
    g_atb_hd_kab = hd;
  }
  ~CommonWall() {
    // A handler that removed the part's walls (atb_delete_common_wall) has
    // freed the block already.
    bool listed = false;
    for (_ATB_KAB_HD* h = g_atb_hd_kab; h && h != old_walls; h = h->next) listed |= h == hd;
    g_atb_hd_kab = old_walls;
    CurrentFld = old_slot;
    if (listed) _vq_free(hd);
    _vq_free(map);
  }
};
