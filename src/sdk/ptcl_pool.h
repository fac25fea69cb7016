// The particle system's block: the pools and the tables, one record laid
// over the caller's block.
#pragma once
#include "sdk/gx.h"
#include "sdk/ptcl.h"

namespace ptcl {

struct Particle {
  Particle* next;
  f32 pos[3], vel[3];
  f32 size, angle;
  s32 age, life;
  u8 rgba[4];
};

struct Emitter;
struct ParticleManager {
  ParticleManager* next;
  Particle* head;  // emission order
  Particle* tail;
  s32 count;
  f32 scale[2];
};

struct Emitter {
  Emitter* next;
  const EmitterRow* row;
  ParticleManager* pm;
  s32 age;
  f32 carry;  // fraction of a particle owed to the next frame
  f32 pos[3], vel[3];  // travel from the row's offset
  Mtx mtx;    // particle space
  bool retired;
};

struct Effect {
  Effect* next;
  u32 serial;  // 0 while free
  Status status;
  u32 group;
  s32 slot;
  s32 frame;
  u32 rng;
  const EmitterRow* rows;
  u32 nrows;
  u32 started;  // bit per row
  bool stopped;
  Emitter* emitters[kMaxEmittersPerEffect];  // live ones, creation order
  s32 nemitters;
  Mtx root;
  f32 root_scale[3];
  f32 pscale[2];
};

struct SetSlot {
  const u8* data;  // null: empty
  u32 size;
  const char* names;
  u32 textures, effects;
  s32 tex_of[kMaxTextures];  // texture pack entry of each name, -1 unresolved
};

struct TexSlot {
  u8* data;  // null: empty
  u32 size;
  u32 count;
  GXTexObj obj[kMaxTextures];
};

struct Block {
  u32 magic;
  u32 serial;
  Effect effects[kEffects];
  Emitter emitters[kEmitters];
  ParticleManager managers[kManagers];
  Particle particles[kParticles];
  Effect* free_effects;
  Emitter* free_emitters;
  ParticleManager* free_managers;
  Particle* free_particles;
  Effect* live[kEffects];  // creation order
  s32 nlive;
  SetSlot sets[kSlots];
  TexSlot tex[kSlots];
  f32 cam_pos[3];
  Mtx cam;
  f32 near_z, far_z;
};
static_assert(sizeof(Block) <= kBlockSize, "the pools fit the block");
static_assert(alignof(Block) <= 32);

Block* block();
}  // namespace ptcl
