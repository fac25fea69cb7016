// The hit volumes' frame pass: places, pair tests with the repeat filter,
// callbacks on contact, ageing.
#include <algorithm>
#include <cmath>
#include "battle/bhit.h"
#include "game/game_env.h"

namespace {
bool has(const _BHIT_INFO* bh, u32 bits) { return (bh->flag & bits) != 0; }
// A waiting volume does not act yet (a negative wait counts as none).
bool waiting(const _BHIT_INFO* bh) { return bh->wait > 0.0f; }

// A sphere (centre, radius) against a box standing on its point and
// reaching up (toward -y) by its y size; the sphere counts as a cube.
s32 sphere_box(const f32 s[4], f32 r, const f32 b[4], const f32 size[4]) {
  const f32 d[3] = {s[0] - b[0], s[1] - (b[1] - size[1] * 0.5f), s[2] - b[2]};
  for (s32 k = 0; k < 3; ++k)
    if (std::fabs(d[k]) > r + size[k] * 0.5f) return 0;
  return 1;
}

// Records the model in the chosen list of every member of bh's group; a
// full list records nothing more.
void record(_BHIT_INFO* bh, _PS2_MODEL* mdl, bool dmg) {
  _BHIT_INFO* m = bh;
  do {
    s16& c = dmg ? m->dmg_skip_c : m->hm_skip_c;
    _PS2_MODEL** list = dmg ? m->dmg_skip_list : m->hm_skip_list;
    if (c >= 0 && c < BHIT_SKIP_MAX) list[c++] = mdl;
    m = m->next2;
  } while (m && m != bh);
}

bool listed(const _PS2_MODEL* const* list, s16 c, const _PS2_MODEL* mdl) {
  const s32 n = std::clamp<s32>(c, 0, BHIT_SKIP_MAX);
  return std::find(list, list + n, mdl) != list + n;
}

// B is not tested against A this frame.
bool pair_skipped(const _BHIT_INFO* a, const _BHIT_INFO* b) {
  if (has(b, BHIT_DISABLE) || waiting(b)) return true;
  if (waiting(a) && !has(b, BHIT_SAME_GROUP)) return true;
  const bool same_owner = a->obj == b->obj;
  if ((has(a, BHIT_OTHER_OWNER) || has(b, BHIT_OTHER_OWNER)) && same_owner) return true;
  return (has(a, BHIT_SAME_OWNER) || has(b, BHIT_SAME_OWNER)) && !same_owner;
}

// What bhit_check asks of a pair besides their places and shapes: one
// attacks and the other does not, and the groups allow it. Tried before a
// place is worked out, as most pairs of a frame (two bodies) fail it.
bool may_touch(const _BHIT_INFO* a, const _BHIT_INFO* b) {
  if (!((a->flag ^ b->flag) & BHIT_ATTACK)) return false;
  const bool same_group_only = has(a, BHIT_SAME_GROUP) || has(b, BHIT_SAME_GROUP);
  return same_group_only ? a->group == b->group : a->group != b->group;
}

void test_pairs(_BHIT_INFO* a) {
  for (_BHIT_INFO* b = bhit_root.next; b != &bhit_root; b = b->next) {
    if (b == a || !may_touch(a, b) || pair_skipped(a, b)) continue;
    f32 pb[4];
    bhit_get_pos(pb, b);
    if (!bhit_check(a->now_pos, a, pb, b) || bhit_skip_check(a, b) || !a->callback) continue;
    if (has(b, BHIT_ABSORB) || a->callback(a, b) != 0) a->life = 0.0f;
  }
}

void age(_BHIT_INFO* bh) {
  const f32 step = BattleSpeedScale;
  if (waiting(bh)) {
    bh->wait = std::max(0.0f, bh->wait - step);
    return;
  }
  if (bh->life > 0.0f) bh->life = std::max(0.0f, bh->life - step);
  if (bh->life != 0.0f || has(bh, BHIT_DEAD)) return;
  if (has(bh, BHIT_POS_LW) && !has(bh, BHIT_POS_WORLD)) {
    // It stays where it died instead of following the model.
    f32 p[4];
    bhit_get_pos(p, bh);
    bhit_set_pos_world(bh, p);
  }
  bh->flag |= BHIT_DEAD | BHIT_DISABLE;
  if (bh->hit_back) *bh->hit_back = 1;
}
}  // namespace

s32 bhit_check(const f32 pos_a[4], const _BHIT_INFO* a, const f32 pos_b[4], const _BHIT_INFO* b) {
  if (has(a, BHIT_DISABLE) || has(b, BHIT_DISABLE)) return 0;
  if (!may_touch(a, b)) return 0;
  const bool sa = has(a, BHIT_SPHERE), sb = has(b, BHIT_SPHERE);
  if (sa && sb) {
    const f32 dx = pos_a[0] - pos_b[0], dy = pos_a[1] - pos_b[1], dz = pos_a[2] - pos_b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= a->shape_work[0] + b->shape_work[0] ? 1 : 0;
  }
  if (sa && has(b, BHIT_BOX)) return sphere_box(pos_a, a->shape_work[0], pos_b, b->shape_work);
  if (sb && has(a, BHIT_BOX)) return sphere_box(pos_b, b->shape_work[0], pos_a, a->shape_work);
  return 0;  // two boxes, or a volume without a shape
}

s32 bhit_skip_check(_BHIT_INFO* a, _BHIT_INFO* b) {
  if (has(b, BHIT_ATTACK)) {
    if (listed(b->dmg_skip_list, b->dmg_skip_c, a->obj)) return 1;
    record(b, a->obj, true);
  } else {
    if (listed(a->hm_skip_list, a->hm_skip_c, b->obj)) return 1;
    record(a, b->obj, false);
  }
  return 0;
}

s32 default_damage_callback(_BHIT_INFO*, _BHIT_INFO*) { return 0; }

void bhit_calc() {
  for (_BHIT_INFO* a = bhit_root.next; a != &bhit_root; a = a->next) {
    f32 p[4];
    if (waiting(a)) std::copy_n(a->now_pos, 4, p);
    else bhit_get_pos(p, a);
    if (has(a, BHIT_POS_NOW)) {
      std::copy_n(a->now_pos, 4, a->prev_pos);
      a->flag |= BHIT_POS_PREV;
    }
    std::copy_n(p, 4, a->now_pos);
    a->flag |= BHIT_POS_NOW;
    if (!has(a, BHIT_DISABLE)) test_pairs(a);
  }
  for (_BHIT_INFO* bh = bhit_root.next; bh != &bhit_root; bh = bh->next) age(bh);
}
