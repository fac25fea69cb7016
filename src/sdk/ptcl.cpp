// The particle system: pools, sets, effects and their step.
#include "sdk/ptcl.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "sdk/db.h"
#include "sdk/ptcl_internal.h"
#include "sdk/ptcl_pool.h"
#include "sdk/tpl.h"

namespace ptcl {
namespace {
constexpr u32 kMagic = 0x50544c31;
// Null until init and again after forget. The memory stays the caller's.
Block* g_block;

// Returns null on an empty list. The link is cleared so a taken node no longer points into the
// free list.
template <class T>
T* pop(T*& head) {
  T* p = head;
  if (p) head = p->next;
  if (p) p->next = nullptr;
  return p;
}
template <class T>
void push(T*& head, T* p) {
  p->next = head;
  head = p;
}
// Links the pool in array order, so the first nodes taken are the lowest ones; returned nodes go
// to the front and are reused first.
template <class T, u32 N>
T* chain(T (&pool)[N]) {
  for (u32 i = 0; i + 1 < N; ++i) pool[i].next = &pool[i + 1];
  pool[N - 1].next = nullptr;
  return &pool[0];
}

// The effect's own generator (xorshift), never the game's.
f32 rnd(Effect& e) {
  // The state must not be 0, since xorshift maps 0 to itself; create replaces a zero seed. The
  // upper 24 bits fit an f32 exactly, so the result lies in 0..1 with 1 excluded.
  u32 x = e.rng;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  e.rng = x;
  return f32(x >> 8) * (1.0f / 16777216.0f);
}
f32 lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

// A handle is good only while its serial matches the effect's. retire_effect zeroes the serial and
// create assigns a new one, so an old handle fails even when its pool slot is in use again.
Effect* get(const Handle& h) {
  if (!g_block || !h.effect || h.serial == 0 || h.effect->serial != h.serial) return nullptr;
  return h.effect;
}

bool slot_ok(s32 slot) { return g_block && slot >= 0 && slot < kSlots; }

void free_particles(ParticleManager* pm) {
  while (Particle* p = pm->head) {
    pm->head = p->next;
    push(g_block->free_particles, p);
  }
  pm->tail = nullptr;
  pm->count = 0;
}

// Particles go back first because only the manager's list reaches them. The caller must also take
// the emitter out of the effect's array.
void free_emitter(Emitter* em) {
  free_particles(em->pm);
  push(g_block->free_managers, em->pm);
  push(g_block->free_emitters, em);
}

void colour(const EmitterRow& r, Particle& p) {
  // check_row guarantees a life of at least 1, so this never divides by zero. A live particle's
  // age stays below its life, so the end colour is approached but not quite reached.
  const f32 t = f32(p.age) / f32(p.life);
  for (int i = 0; i < 3; ++i) p.rgba[i] = u8(lerp(r.color_start[i], r.color_end[i], t) + 0.5f);
  f32 a = lerp(r.color_start[3], r.color_end[3], t);
  // With fade_in 4 a newborn particle has 1/4 of its alpha and reaches the full value at age 3.
  // With fade_out 4 and life 10, age 9 gives 1/4 again.
  if (r.fade_in > 0) a *= std::fmin(1.0f, f32(p.age + 1) / r.fade_in);
  if (r.fade_out > 0) a *= std::fmin(1.0f, f32(p.life - p.age) / r.fade_out);
  p.rgba[3] = u8(std::fmax(0.0f, std::fmin(255.0f, a)) + 0.5f);
  p.size = lerp(r.size_start, r.size_end, t);
}

// Emitter i's matrix: the root's matrix, scaled, then the root emitter's
// offset and travel, then the child's own.
void place(Effect& e, Emitter& em, const Emitter* root_em) {
  Mtx s, t;
  PSMTXIdentity(s);
  for (int i = 0; i < 3; ++i) s[i][i] = e.root_scale[i];
  PSMTXConcat(e.root, s, em.mtx);
  const EmitterRow& r0 = e.rows[0];
  f32 p0[3];
  // Children inherit the root emitter's offset and travel. When row 0 has no live emitter, its
  // offset stands alone.
  for (int i = 0; i < 3; ++i) p0[i] = r0.offset[i] + (root_em ? root_em->pos[i] : 0.0f);
  PSMTXTrans(t, p0[0], p0[1], p0[2]);
  PSMTXConcat(em.mtx, t, em.mtx);
  if (em.row != &e.rows[0]) {
    PSMTXTrans(t, em.row->offset[0] + em.pos[0], em.row->offset[1] + em.pos[1], em.row->offset[2] + em.pos[2]);
    PSMTXConcat(em.mtx, t, em.mtx);
  }
}

void emit_one(Effect& e, Emitter& em) {
  const EmitterRow& r = *em.row;
  Particle* p = pop(g_block->free_particles);
  if (!p) return;  // a full pool skips
  Vec local{0, 0, 0};
  switch (r.shape) {
    case kSphere: {
      // The cube root spreads points evenly through the volume: a draw of 0.125 gives half the
      // radius, which encloses an eighth of the sphere. The height v is uniform, which keeps
      // directions even too.
      const f32 u = rnd(e) * 6.2831853f, v = rnd(e) * 2 - 1, rad = r.extent[0] * std::cbrt(rnd(e));
      const f32 w = std::sqrt(std::fmax(0.0f, 1 - v * v));
      local = {rad * w * std::cos(u), rad * v, rad * w * std::sin(u)};
      break;
    }
    case kBox:
      // Braced initialisers run left to right, so the three draws have a fixed order and a seed
      // replays the same points.
      local = {(rnd(e) * 2 - 1) * r.extent[0], (rnd(e) * 2 - 1) * r.extent[1], (rnd(e) * 2 - 1) * r.extent[2]};
      break;
    case kRing: {
      const f32 u = rnd(e) * 6.2831853f;
      local = {r.extent[0] * std::cos(u), 0, r.extent[0] * std::sin(u)};
      break;
    }
    default: break;
  }
  const f32 th = r.cone * rnd(e), ph = rnd(e) * 6.2831853f, sp = lerp(r.speed_min, r.speed_max, rnd(e));
  const Vec dir{std::sin(th) * std::cos(ph) * sp, std::cos(th) * sp, std::sin(th) * std::sin(ph) * sp};
  Vec wp, wv;
  PSMTXMultVec(em.mtx, &local, &wp);
  // Uses only the scale and rotation part: a velocity must not pick up the emitter's translation,
  // though the root scale does stretch it.
  PSMTXMultVecSR(em.mtx, &dir, &wv);
  *p = {};
  p->pos[0] = wp.x, p->pos[1] = wp.y, p->pos[2] = wp.z;
  p->vel[0] = wv.x, p->vel[1] = wv.y, p->vel[2] = wv.z;
  const s64 span = s64(r.life_max) - r.life_min + 1;
  // Both ends are included: for lives 10 to 12 the span is 3, and a draw of 0.9 gives 10 + 2 = 12.
  // The min catches f32 rounding of very large spans.
  p->life = s32(std::min<s64>(r.life_max, r.life_min + s64(rnd(e) * f32(span))));
  colour(r, *p);
  ParticleManager& pm = *em.pm;
  // Appending at the tail keeps the list in emission order, which draw promises.
  if (pm.tail) pm.tail->next = p;
  else pm.head = p;
  pm.tail = p;
  ++pm.count;
}

void step_particles(const EmitterRow& r, ParticleManager& pm) {
  Particle* prev = nullptr;
  for (Particle* p = pm.head; p;) {
    // Read before push, which overwrites the link with the free list's head. prev stays where it
    // is when a particle is unlinked, so the next removal still joins the right neighbours.
    Particle* next = p->next;
    if (++p->age >= p->life) {
      (prev ? prev->next : pm.head) = next;
      if (pm.tail == p) pm.tail = prev;
      push(g_block->free_particles, p);
      --pm.count;
    } else {
      p->vel[1] -= r.gravity;
      for (f32& v : p->vel) v *= 1.0f - r.drag;
      for (int i = 0; i < 3; ++i) p->pos[i] += p->vel[i];
      p->angle += r.spin;
      colour(r, *p);
      prev = p;
    }
    p = next;
  }
}

void start_emitters(Effect& e) {
  if (e.stopped) return;
  for (u32 i = 0; i < e.nrows; ++i) {
    if ((e.started & (1u << i)) || e.rows[i].start != e.frame) continue;
    // Marked before the pools are checked: an emitter that finds no room is skipped for good, and
    // status_of does not wait for it.
    e.started |= 1u << i;
    if (e.nemitters >= s32(kMaxEmittersPerEffect) || !g_block->free_emitters || !g_block->free_managers) continue;
    Emitter* em = pop(g_block->free_emitters);
    ParticleManager* pm = pop(g_block->free_managers);
    *em = {};
    *pm = {};
    pm->scale[0] = e.pscale[0], pm->scale[1] = e.pscale[1];
    em->row = &e.rows[i];
    em->pm = pm;
    e.emitters[e.nemitters++] = em;
  }
}

const Emitter* root_of(const Effect& e) {
  for (s32 i = 0; i < e.nemitters; ++i)
    if (e.emitters[i]->row == &e.rows[0]) return e.emitters[i];
  return nullptr;
}

void step_emitters(Effect& e) {
  const Emitter* root = root_of(e);
  for (s32 i = 0; i < e.nemitters; ++i) {
    Emitter& em = *e.emitters[i];
    // Placing comes before emission so that new particles use this step's matrix. Retired emitters
    // are placed as well, which keeps emitter_pos current while their particles live.
    place(e, em, root);
    if (em.retired) continue;
    const EmitterRow& r = *em.row;
    // Catches a row of 0 frames, which retires without even its burst. Longer rows are retired at
    // the end of their last emitting step below.
    if (r.frames >= 0 && em.age >= r.frames) {
      em.retired = true;
      continue;
    }
    // The fraction is carried over: a rate of 0.4 builds up 0.4, 0.8, 1.2, so the third step emits
    // one particle and keeps 0.2.
    em.carry += r.rate;
    const f32 whole = std::floor(em.carry);
    em.carry -= whole;
    const u32 n = (em.age == 0 ? u32(r.burst) : 0) + u32(whole);
    // Stops when the particle pool runs dry. What was not emitted is dropped, not owed to later
    // steps.
    for (u32 k = 0; k < n && g_block->free_particles; ++k) emit_one(e, em);
    ++em.age;
    // vel holds only what acceleration has added; the row's constant velocity is added separately
    // each step.
    for (int k = 0; k < 3; ++k) em.vel[k] += r.accel[k], em.pos[k] += r.velocity[k] + em.vel[k];
    if (r.frames >= 0 && em.age >= r.frames) em.retired = true;
  }
}

// An emitter outlives its retirement until its last particle is gone, because its manager owns
// them. Compacting in place preserves creation order, which emitter_pos indexes by.
void drop_finished_emitters(Effect& e) {
  s32 n = 0;
  for (s32 i = 0; i < e.nemitters; ++i) {
    Emitter* em = e.emitters[i];
    if (em->retired && em->pm->count == 0) free_emitter(em);
    else e.emitters[n++] = em;
  }
  e.nemitters = n;
}

Status status_of(const Effect& e) {
  bool emitting = false;
  s32 alive = 0;
  for (s32 i = 0; i < e.nemitters; ++i) {
    emitting |= !e.emitters[i]->retired;
    alive += e.emitters[i]->pm->count;
  }
  // Rows still waiting for their start frame count as emitting, so a gap between emitters does not
  // finish the effect. After retire_emitters they no longer count.
  if (!e.stopped)
    for (u32 i = 0; i < e.nrows; ++i) emitting |= !(e.started & (1u << i));
  return emitting ? kRunning : alive ? kEmittersDone : kFinished;
}

// Old particles move before new ones are emitted, so a newborn is first seen at age 0. The status
// is taken after finished emitters are dropped, and the frame advances last so that rows with
// start 0 begin on the first step.
void step(Effect& e) {
  for (s32 i = 0; i < e.nemitters; ++i) step_particles(*e.emitters[i]->row, *e.emitters[i]->pm);
  start_emitters(e);
  step_emitters(e);
  drop_finished_emitters(e);
  e.status = status_of(e);
  ++e.frame;
}

// Works at once, whatever is still alive. Zeroing the serial invalidates outstanding handles, and
// the live list closes up in order.
void retire_effect(Effect* e) {
  for (s32 i = 0; i < e->nemitters; ++i) free_emitter(e->emitters[i]);
  e->nemitters = 0;
  e->serial = 0;
  e->status = kNone;
  Block& b = *g_block;
  s32 n = 0;
  for (s32 i = 0; i < b.nlive; ++i)
    if (b.live[i] != e) b.live[n++] = b.live[i];
  b.nlive = n;
  push(b.free_effects, e);
}

const EffectHeader* find_effect(const SetSlot& s, const char* name) {
  // The set must have passed walk_set, as nothing is bounds-checked here. With 2 textures the
  // first effect is at 16 + 64 = 80; if it has 3 emitters the next is at 80 + 40 + 384 = 504.
  u64 at = sizeof(SetHeader) + u64(s.textures) * kNameSize;
  for (u32 i = 0; i < s.effects; ++i) {
    const auto* eh = reinterpret_cast<const EffectHeader*>(s.data + at);
    if (std::strncmp(eh->name, name, kNameSize) == 0) return eh;
    at += sizeof(EffectHeader) + u64(u32(eh->emitters)) * sizeof(EmitterRow);
  }
  return nullptr;
}
}  // namespace

Block* block() { return g_block; }

void init(void* mem, u32 size) {
  char line[96];
  if (reinterpret_cast<uintptr_t>(mem) % 32 != 0) {
    std::snprintf(line, sizeof line, "particles: block %p is not aligned to 32 bytes", mem);
    db_panic("src/sdk/ptcl.cpp", __LINE__, line);
  }
  if (size < kBlockSize) {
    std::snprintf(line, sizeof line, "particles: block of %u bytes is below %u", size, kBlockSize);
    db_panic("src/sdk/ptcl.cpp", __LINE__, line);
  }
  std::memset(mem, 0, kBlockSize);
  Block& b = *static_cast<Block*>(mem);
  b.magic = kMagic;
  b.free_effects = chain(b.effects);
  b.free_emitters = chain(b.emitters);
  b.free_managers = chain(b.managers);
  b.free_particles = chain(b.particles);
  PSMTXIdentity(b.cam);
  g_block = &b;
}

bool ready() { return g_block != nullptr; }
void forget() { g_block = nullptr; }

s32 add_set(s32 slot, const void* data, u32 size) {
  if (!slot_ok(slot)) return 0;
  SetView v{};
  if (const char* why = walk_set(data, size, &v)) {
    gh_dev_line("particles: set refused: %s", why);
    return 0;
  }
  SetSlot& s = g_block->sets[slot];
  s = {};
  // The set is used in place, so the data must stay put until remove_set. Effects already made
  // from this slot keep pointing at their old rows, so remove a set in use first.
  s.data = static_cast<const u8*>(data);
  s.size = size;
  s.names = v.names;
  s.textures = v.textures;
  s.effects = v.effects;
  // Names stay unresolved until relocate runs.
  for (s32& t : s.tex_of) t = -1;
  return 1;
}

s32 add_textures(s32 slot, void* data, u32 size) {
  if (!slot_ok(slot)) return 0;
  if (const char* why = bind_textures(data, size)) {
    gh_dev_line("particles: textures refused: %s", why);
    return 0;
  }
  TexSlot& t = g_block->tex[slot];
  t = {};
  t.data = static_cast<u8*>(data);
  t.size = size;
  t.count = reinterpret_cast<const TexHeader*>(data)->count;
  for (u32 i = 0; i < t.count; ++i) {
    const auto& e = reinterpret_cast<const TexEntry*>(t.data + sizeof(TexHeader))[i];
    auto* tpl = reinterpret_cast<TPLPalette*>(t.data + u32(e.offset));
    // bind_textures has already proved that image 0 exists and needs no palette. The texture
    // objects refer to the pack's own image data, so the pack must outlive them.
    const TPLHeader* h = TPLGetHeader(TPLGet(tpl, 0));
    GXInitTexObj(&t.obj[i], TPLGetImageData(h), h->width, h->height, GXTexFmt(u32(h->format)), GX_CLAMP, GX_CLAMP,
                 0);
    GXInitTexObjFilter(&t.obj[i], GX_LINEAR, GX_LINEAR);
  }
  return 1;
}

s32 remove_set(s32 slot) {
  if (!slot_ok(slot)) return 0;
  Block& b = *g_block;
  // Runs backwards because retire_effect closes up the live list, which would make a forward loop
  // skip entries.
  for (s32 i = b.nlive - 1; i >= 0; --i)
    if (b.live[i]->slot == slot) retire_effect(b.live[i]);
  b.sets[slot] = {};
  return 1;
}

s32 remove_textures(s32 slot) {
  if (!slot_ok(slot)) return 0;
  g_block->tex[slot] = {};
  for (s32& t : g_block->sets[slot].tex_of) t = -1;
  return 1;
}

// Call it after sets or packs change. It recomputes each name from scratch, so repeating it is
// harmless; a missing pack or name gives -1.
s32 relocate() {
  if (!g_block) return 0;
  for (s32 k = 0; k < kSlots; ++k) {
    SetSlot& s = g_block->sets[k];
    const TexSlot& t = g_block->tex[k];
    for (u32 i = 0; i < s.textures; ++i)
      s.tex_of[i] = t.data ? texture_index(t.data, s.names + i * kNameSize) : -1;
  }
  return 1;
}

bool slot_has_set(s32 slot) { return slot_ok(slot) && g_block->sets[slot].data; }

Handle create(const char* name, u32 group) {
  if (!g_block || !name) return {};
  Block& b = *g_block;
  for (s32 k = 0; k < kSlots; ++k) {
    const SetSlot& s = b.sets[k];
    const EffectHeader* eh = s.data ? find_effect(s, name) : nullptr;
    if (!eh) continue;
    Effect* e = pop(b.free_effects);
    if (!e) return {};
    *e = {};
    // Serial 0 means no effect, so the counter skips it when it wraps: after 0xFFFFFFFF comes 1.
    e->serial = ++b.serial ? b.serial : ++b.serial;
    e->status = kRunning;
    e->group = group;
    e->slot = k;
    e->rng = u32(eh->seed) ? u32(eh->seed) : 0x9E3779B9u;
    // The rows directly follow the header and are read from the set's data, not copied.
    e->rows = reinterpret_cast<const EmitterRow*>(eh + 1);
    e->nrows = eh->emitters;
    PSMTXIdentity(e->root);
    e->root_scale[0] = e->root_scale[1] = e->root_scale[2] = 1.0f;
    e->pscale[0] = e->pscale[1] = 1.0f;
    b.live[b.nlive++] = e;
    return {e, e->serial};
  }
  return {};
}

bool valid(const Handle& h) { return get(h) != nullptr; }
Status status(const Handle& h) {
  const Effect* e = get(h);
  return e ? e->status : kNone;
}

void set_root_mtx(const Handle& h, const Mtx m) {
  // Takes hold when emitters are next placed, normally in calc, while set_root_scale places them
  // again at once.
  if (Effect* e = get(h)) PSMTXCopy(m, e->root);
}

void set_particle_scale(const Handle& h, f32 x, f32 y) {
  Effect* e = get(h);
  if (!e) return;
  // Kept in the effect for emitters that start later, and copied to the managers already running.
  e->pscale[0] = x, e->pscale[1] = y;
  for (s32 i = 0; i < e->nemitters; ++i) e->emitters[i]->pm->scale[0] = x, e->emitters[i]->pm->scale[1] = y;
}

void set_root_scale(const Handle& h, f32 x, f32 y, f32 z) {
  Effect* e = get(h);
  if (!e) return;
  e->root_scale[0] = x, e->root_scale[1] = y, e->root_scale[2] = z;
  const Emitter* root = root_of(*e);
  for (s32 i = 0; i < e->nemitters; ++i) place(*e, *e->emitters[i], root);
}

s32 emitter_count(const Handle& h) {
  const Effect* e = get(h);
  return e ? e->nemitters : 0;
}

bool emitter_pos(const Handle& h, s32 i, f32 out[3]) {
  const Effect* e = get(h);
  if (!e || i < 0 || i >= e->nemitters) return false;
  for (int k = 0; k < 3; ++k) out[k] = e->emitters[i]->mtx[k][3];
  return true;
}

void retire_emitters(const Handle& h) {
  Effect* e = get(h);
  if (!e) return;
  // Also holds back rows that have not started. Living particles play out, and the status changes
  // at the next calc.
  e->stopped = true;
  for (s32 i = 0; i < e->nemitters; ++i) e->emitters[i]->retired = true;
}

void retire_particles(const Handle& h) {
  if (Effect* e = get(h))
    for (s32 i = 0; i < e->nemitters; ++i) free_particles(e->emitters[i]->pm);
}

void retire(const Handle& h) {
  if (Effect* e = get(h)) retire_effect(e);
}

void mul_alpha(const Handle& h, u8 a) {
  if (const Effect* e = get(h))
    for (s32 i = 0; i < e->nemitters; ++i)
      for (Particle* p = e->emitters[i]->pm->head; p; p = p->next) p->rgba[3] = u8((u32(p->rgba[3]) * a) / 256);
}

s32 particle_count(const Handle& h) {
  const Effect* e = get(h);
  s32 n = 0;
  for (s32 i = 0; e && i < e->nemitters; ++i) n += e->emitters[i]->pm->count;
  return n;
}

void set_camera(const f32 pos[3], const Mtx view, f32 near_z, f32 far_z) {
  if (!g_block) return;
  std::memcpy(g_block->cam_pos, pos, sizeof g_block->cam_pos);
  PSMTXCopy(view, g_block->cam);
  g_block->near_z = near_z, g_block->far_z = far_z;
}

void calc() {
  if (!g_block) return;
  for (s32 i = 0; i < g_block->nlive; ++i) {
    Effect& e = *g_block->live[i];
    // A finished effect is no longer stepped but keeps its pool slot and a valid handle until it
    // is retired.
    if (e.status != kFinished) step(e);
  }
}

}  // namespace ptcl
