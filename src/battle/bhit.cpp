// Battle hit volumes: the ring, creation, places and shapes, deletion.
#include "battle/bhit.h"
#include <algorithm>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fs_ext.h"
#include "game/u_etc.h"

// The empty ring is the head linked to itself, so linking and unlinking need no null cases and a
// walk ends on reaching the head again.
_BHIT_INFO bhit_root{&bhit_root, &bhit_root};
u32 bhit_get_id_c;

namespace {
// Runs f on every volume that `pick` chooses; f may delete the volume.
template <class Pick>
void delete_where(Pick pick) {
  for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root;) {
    // Read before the delete, which frees bh.
    _BHIT_INFO* next = bh->next;
    if (pick(bh)) bhit_delete(bh);
    bh = next;
  }
}

void set_row(f32 row[4], const f32 v[3]) {
  row[0] = v[0], row[1] = v[1], row[2] = v[2], row[3] = 1.0f;
}
}  // namespace

u32 bhit_get_id() { return bhit_get_id_c++; }

_BHIT_INFO* bhit_cre(u32 id, s32 group, s32 wait, s32 life, _PS2_MODEL* obj) {
  auto* bh = static_cast<_BHIT_INFO*>(_vq_malloc(sizeof(_BHIT_INFO)));
  if (!bh) {
    fs_dev_line("bhit_cre: no memory for a hit volume");
    return nullptr;
  }
  std::memset(bh, 0, sizeof *bh);
  // New volumes go in right after the head, so bhit_root.prev is the oldest. The old first volume
  // must be relinked before bhit_root.next is overwritten.
  bh->next = bhit_root.next;
  bh->prev = &bhit_root;
  bhit_root.next->prev = bh;
  bhit_root.next = bh;
  bhit_root.wait += 1.0f;
  bh->id = id;
  bh->group = s16(group);
  bh->wait = f32(wait);
  bh->life = f32(life);
  bh->obj = obj;
  bh->lw_node = -1;

  // The oldest member of the group takes it in right after itself.
  _BHIT_INFO* g = bhit_root.prev;
  while (g != &bhit_root && (g == bh || g->id != id)) g = g->prev;
  // No other volume has this id: a ring of one linked to itself, which bhit_delete can unlink
  // without a special case.
  if (g == &bhit_root) {
    bh->next2 = bh->prev2 = bh;
    bh->local_id = bh->local_id_max = 1;
    return bh;
  }
  bh->prev2 = g;
  bh->next2 = g->next2;
  g->next2->prev2 = bh;
  g->next2 = bh;
  std::copy_n(g->dmg_skip_list, BHIT_SKIP_MAX, bh->dmg_skip_list);
  std::copy_n(g->hm_skip_list, BHIT_SKIP_MAX, bh->hm_skip_list);
  bh->dmg_skip_c = g->dmg_skip_c;
  bh->hm_skip_c = g->hm_skip_c;
  // Deleting a member does not lower local_id_max, so numbers are not reused while the group
  // lives: with 1, 2, 3 and 2 deleted, the next member gets 4.
  const s16 n = s16(g->local_id_max + 1);
  bh->local_id = n;
  _BHIT_INFO* m = bh;
  do {
    m->local_id_max = n;
    m = m->next2;
  } while (m != bh);
  return bh;
}

_BHIT_INFO* bhit_cre_template(_PS2_MODEL* obj, _PS2_MODEL* tgt, const _BHIT_TEMPLATE* tbl, u32 flag, u32 id,
                              BhitCallback callback, _BHIT_ATTACK* at, s32 group) {
  if (!tbl) return nullptr;
  _BHIT_INFO* bh = bhit_cre(id, group, tbl->wait, tbl->life, obj);
  if (!bh) return nullptr;
  bh->flag |= flag;
  bh->callback = callback;
  bh->tgt = tgt;
  bh->at = at;
  bhit_set_pos_lw(bh, tbl->lv, tbl->lwc, obj);
  bhit_set_shape_sphere(bh, tbl->size);
  return bh;
}

void bhit_set_pos_world(_BHIT_INFO* bh, const f32 pos[3]) {
  set_row(bh->pos_work, pos);
  bh->flag |= BHIT_POS_WORLD;
}

// Shares pos_work with bhit_set_pos_world and does not clear BHIT_POS_WORLD, which bhit_get_pos
// checks first; use it on a volume not yet placed in the world.
void bhit_set_pos_lw(_BHIT_INFO* bh, const f32 offset[3], s32 node, _PS2_MODEL* model) {
  set_row(bh->pos_work, offset);
  bh->lw_mdl = model;
  bh->lw_node = node;
  bh->flag |= BHIT_POS_LW;
}

void bhit_set_shape_sphere(_BHIT_INFO* bh, f32 r) {
  bh->shape_work[0] = r;
  bh->flag |= BHIT_SPHERE;
}

void bhit_set_shape_box(_BHIT_INFO* bh, f32 x, f32 y, f32 z) {
  bh->shape_work[0] = x, bh->shape_work[1] = y, bh->shape_work[2] = z;
  bh->flag |= BHIT_BOX;
}

void bhit_get_pos(f32 out[4], const _BHIT_INFO* bh) {
  if (bh->flag & BHIT_POS_WORLD) {
    set_row(out, bh->pos_work);
    return;
  }
  // u_CalcLwApply leaves the output alone for a node the model lacks.
  set_row(out, bh->now_pos);
  if (bh->flag & BHIT_POS_LW) u_CalcLwApply(bh->lw_mdl, bh->lw_node, out, bh->pos_work);
}

void bhit_delete(_BHIT_INFO* bh) {
  // The head is static storage, not from the heap, and must stay in the ring.
  if (!bh || bh == &bhit_root) return;
  bh->prev->next = bh->next;
  bh->next->prev = bh->prev;
  if (bh->next2) {
    bh->prev2->next2 = bh->next2;
    bh->next2->prev2 = bh->prev2;
  }
  // Balances the increment in bhit_cre, keeping the head's count right.
  bhit_root.wait -= 1.0f;
  _vq_free(bh);
}

void bhit_delete_id(u32 id, _PS2_MODEL* obj) {
  delete_where([&](const _BHIT_INFO* bh) { return bh->id == id && bh->obj == obj; });
}

void bhit_obj_delete(_PS2_MODEL* obj) {
  // Without this check a null model would match every volume created without an owner.
  if (!obj) return;
  delete_where([&](const _BHIT_INFO* bh) { return bh->obj == obj; });
}

void bhit_all_delete() {
  delete_where([](const _BHIT_INFO*) { return true; });
}

// The volumes stay in the ring, in their groups and in the count; only the flag and the wait
// change, and life is kept.
void bhit_disable_id(u32 id, s32 n, _PS2_MODEL* obj) {
  for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root; bh = bh->next)
    if (bh->id == id && bh->obj == obj) {
      bh->flag |= BHIT_DISABLE;
      bh->wait = f32(n);
    }
}
