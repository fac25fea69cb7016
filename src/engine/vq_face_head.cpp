// Head turns: programs in the per-map list that interpolate the head angles
// and write them into the nodes "Frame_turn2" and "Frame_turn1".
#include <algorithm>
#include "engine/vq_face.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "game/u_etc.h"

namespace {
constexpr const char* kHeadNode = "Frame_turn2";
constexpr const char* kBodyNode = "Frame_turn1";

s32 deg_to_units(f32 deg) { return f2i_sat(deg * 65536.0f / 360.0f); }
f32 units_to_deg(s32 u) { return f32(u) * 360.0f / 65536.0f; }
// Degrees folded into (-180, 180] through the 16-bit angle.
f32 fold_deg(f32 deg) { return units_to_deg(GetDiffAng2(0, deg_to_units(deg))); }

_PS2_OBJ* node(_PS2_MODEL* mdl, const char* name) {
  const s32 id = GetModelObjID(mdl, name);
  return id >= 0 && id < mdl->nobj && mdl->root_obj ? mdl->root_obj + id : nullptr;
}

void set_override(_PS2_OBJ* o, bool rest) {
  if (rest) ClrObjMotionFlag(o);
  else SetObjMotionFlag(o);
}

// 5/8 and 3/8 of an angle, truncated; 64 bits so that no angle overflows.
s32 share(s32 v, s32 n) { return s32((s64(v) * n) / 8); }

// Steps 1 to 5 of both node writers; the head node, or null when the model
// has none. Sets `body` to the upper-body node, or null.
_PS2_OBJ* store_angles(_PS2_MODEL* mdl, s32& rx, s32& ry, s32 rz, _PS2_OBJ*& body) {
  const bool rest = rx == 0 && ry == 0 && rz == 0;
  rx = std::clamp(rx, -kHeadPitchMax, kHeadPitchMax);
  ry = std::clamp(ry, -kHeadYawMax, kHeadYawMax);
  mdl->head_rot[0] = rx;
  mdl->head_rot[1] = ry;
  mdl->head_rot[2] = rz;
  body = nullptr;
  _PS2_OBJ* head = node(mdl, kHeadNode);
  if (!head) return nullptr;
  set_override(head, rest);
  body = node(mdl, kBodyNode);
  if (body) set_override(body, rest);
  return head;
}

// The node's members take the angles in the order (z, x, y).
// Weight k of the old rotation; k 0 writes the new one exactly.
void write_rot(_PS2_OBJ* o, s32 rx, s32 ry, s32 rz, s32 n, f32 k) {
  const s32 v[3] = {share(rz, n), share(rx, n), share(ry, n)};
  for (int i = 0; i < 3; ++i) o->rot[i] = k == 0.0f ? v[i] : f2i_sat(f32(o->rot[i]) * k + f32(v[i]) * (1.0f - k));
}

void start_angles(const _PS2_MODEL* mdl, f32 start[4]) {
  for (int i = 0; i < 3; ++i) start[i] = units_to_deg(mdl->head_rot[i]);
  start[3] = 0;
}

// Computes start and end from the point looked at. Later aims of a tracking
// turn keep the side the head is turned to: a point passing behind the
// character, or straight ahead, does not swing the head across.
void aim(_HEAD_PRG* h, bool first) {
  _PS2_MODEL* mdl = h->mdl;
  f32 at[3] = {mdl->pos[0], mdl->pos[1], mdl->pos[2]};
  const s32 id = GetModelObjID(mdl, kHeadNode);
  if (id >= 0) u_CalcLwApply(mdl, id, at, zero_vector);
  const f32 d = CalcDistanceXZ(at, h->lock);
  const f32 pitch = f32(f2i_sat(units_to_deg(CalcP2PAng2(at[1], d, h->lock[1], 0))));
  const f32 turn = f32(f2i_sat(-units_to_deg(CalcP2PTurn(h->lock, at, mdl->rot[1]))));
  const f32 yaw = fold_deg(turn);
  if (!first) {
    const s32 yi = f2i_sat(yaw);
    if (!((yi > 0 && h->end[1] > 0) || (yi < 0 && h->end[1] < 0))) return;
  }
  start_angles(mdl, h->start);
  h->end[0] = fold_deg(pitch);
  h->end[1] = yaw - h->start[1];
  h->end[2] = 0;
  h->end[3] = 0;
}

void step(_HEAD_PRG* h, bool blend) {
  h->timer = std::max(std::min(h->timer + 1, h->frame), 0);
  if (h->lock_flag) aim(h, false);
  const f32 t = f32(h->timer) / f32(h->frame);
  f32 a[4];
  fVector4Lerp(a, h->start, h->end, t);
  const s32 body_f = h->head_only ? 0 : 1;
  if (blend)
    head_set_rot2(h->mdl, deg_to_units(a[0]), deg_to_units(a[1]), deg_to_units(a[2]), body_f, 1.0f - t);
  else
    head_set_rot(h->mdl, deg_to_units(a[0]), deg_to_units(a[1]), deg_to_units(a[2]), body_f);
  if (h->timer < h->frame) return;
  if (h->lock_flag && h->lock_life-- > 0) return;
  DeletePrgList(&h->cell);
}

void head_plain(void* addr, _PRG_CELL*) { step(static_cast<_HEAD_PRG*>(addr), false); }
void head_blend(void* addr, _PRG_CELL*) { step(static_cast<_HEAD_PRG*>(addr), true); }
void head_rest(void* cell) { head_set_rot(static_cast<_HEAD_PRG*>(cell)->mdl, 0, 0, 0, 1); }

_HEAD_PRG* new_turn(_PS2_MODEL* mdl, s32 frame, PrgFunc func, PrgCellFunc done) {
  auto* h = reinterpret_cast<_HEAD_PRG*>(
      EntryPrgList2(&gSystemGrp[PRG_HEAD], func, nullptr, done, sizeof(_HEAD_PRG)));
  h->mdl = mdl;
  h->frame = std::max(frame, 1);
  return h;
}

void turn_to(_PS2_MODEL* mdl, s32 frame, f32 rx, f32 ry, f32 rz, PrgCellFunc done) {
  if (!mdl) return;
  _HEAD_PRG* h = new_turn(mdl, frame, head_plain, done);
  start_angles(mdl, h->start);
  h->end[0] = fold_deg(rx);
  h->end[1] = fold_deg(ry);
  h->end[2] = fold_deg(rz);
}

void look_at(_PS2_MODEL* mdl, s32 frame, f32 x, f32 y, f32 z, s32 life, bool track) {
  if (!mdl) return;
  _HEAD_PRG* h = new_turn(mdl, frame, head_blend, nullptr);
  h->lock[0] = x, h->lock[1] = y, h->lock[2] = z, h->lock[3] = 1;
  h->lock_life = track ? life : 0;
  h->lock_flag = track ? 1 : 0;
  h->head_only = track ? 0 : 1;
  aim(h, true);
}
}  // namespace

void head_rotate2(_PS2_MODEL* mdl, s32 frame, f32 rx, f32 ry, f32 rz) { turn_to(mdl, frame, rx, ry, rz, nullptr); }

void head_return(_PS2_MODEL* mdl, s32 frame) { turn_to(mdl, frame, 0, 0, 0, head_rest); }

void head_rotate2_lock(_PS2_MODEL* mdl, s32 frame, f32 x, f32 y, f32 z, s32 life) {
  look_at(mdl, frame, x, y, z, life, true);
}

void head_rotate2_head(_PS2_MODEL* mdl, s32 frame, f32 x, f32 y, f32 z) { look_at(mdl, frame, x, y, z, 0, false); }

void head_set_rot(_PS2_MODEL* mdl, s32 rx, s32 ry, s32 rz, s32 body_f) { head_set_rot2(mdl, rx, ry, rz, body_f, 0.0f); }

void head_set_rot2(_PS2_MODEL* mdl, s32 rx, s32 ry, s32 rz, s32 body_f, f32 k) {
  if (!mdl) return;
  _PS2_OBJ* body;
  _PS2_OBJ* head = store_angles(mdl, rx, ry, rz, body);
  if (!head) return;
  if (!body) {
    head->rot[0] = rz, head->rot[1] = rx, head->rot[2] = ry;
    return;
  }
  write_rot(head, rx, ry, rz, 5, k);
  if (body_f) write_rot(body, rx, ry, rz, 3, k);
}

void del_head_anime(_PS2_MODEL* mdl) {
  _CELL_HEAD* list = &gSystemGrp[PRG_HEAD];
  for (_PRG_CELL* n = list->next; n && n != reinterpret_cast<_PRG_CELL*>(list);) {
    auto* h = static_cast<_HEAD_PRG*>(n->addr);
    const bool mine = (n->func == head_plain || n->func == head_blend) && h->mdl == mdl;
    n = mine ? DeletePrgList(&h->cell) : n->next;
  }
}
