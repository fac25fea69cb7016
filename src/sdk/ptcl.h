// Particles: our stand-in for the platform's particle library. Particle sets
// (".breff", big-endian, read in place through the records below) hold named
// effects made of emitter rows; their textures (".breft") are a pack of TPL
// files found by name. Everything runs inside one caller's block: fixed pools
// of effects, emitters, particle managers and particles, each with a free
// list in order; nothing else is allocated. The format is docs/formats/
// particles.md; the writer is tools/lib/ptcl_writer.
#pragma once
#include "base/byte_order.h"
#include "base/types.h"
#include "sdk/mtx.h"

namespace ptcl {

// --- the files (one description for the reader and the writer)
inline constexpr u32 kSetMagic = 0x50534554;  // "PSET"
inline constexpr u32 kTexMagic = 0x50544558;  // "PTEX"
inline constexpr u32 kVersion = 1;
inline constexpr u32 kNameSize = 32;
inline constexpr u32 kMaxTextures = 32;  // names of one set, entries of one texture pack
inline constexpr u32 kMaxEffectsPerSet = 256;
inline constexpr u32 kMaxEmittersPerEffect = 16;

struct SetHeader {  // 16 bytes, then texture names, then the effects
  be_u32 magic, version, textures, effects;
};
static_assert(sizeof(SetHeader) == 16);

struct EffectHeader {  // 40 bytes, then `emitters` emitter rows
  char name[kNameSize];
  be_u32 emitters;
  be_u32 seed;  // of the effect's own generator
};
static_assert(sizeof(EffectHeader) == 40);

enum Shape : u8 { kPoint = 0, kSphere, kBox, kRing };
enum Blend : u8 { kBlendAlpha = 0, kBlendAdd };
enum Billboard : u8 { kFacing = 0, kUpright };

struct EmitterRow {  // 128 bytes; distances in particle space (+y up), times in frames
  be_s32 start;      // frame of the effect the emitter starts at
  be_s32 frames;     // frames it emits, -1 endless
  be_f32 rate;       // particles per frame
  be_u32 burst;      // particles at its first frame
  be_s32 life_min, life_max;
  be_f32 extent[3];  // sphere/ring radius in [0]; box half sizes
  be_f32 offset[3];  // from the root (emitter 0: from the effect's matrix)
  be_f32 velocity[3], accel[3];  // the emitter's own travel
  be_f32 cone;       // half angle about +y, radians
  be_f32 speed_min, speed_max;
  be_f32 gravity;    // toward -y, per frame squared
  be_f32 drag;       // speed lost per frame, 0..1
  be_f32 size_start, size_end;
  be_f32 spin;       // radians per frame
  be_f32 fade_in, fade_out;  // frames at the start and end of a life
  u8 color_start[4], color_end[4];
  be_s32 texture;    // index into the set's names, -1 untextured
  u8 shape, blend, billboard, pad;
};
static_assert(sizeof(EmitterRow) == 128);

struct TexHeader {  // 12 bytes, then entries
  be_u32 magic, version, count;
};
struct TexEntry {  // 40 bytes: a TPL file of `size` bytes at `offset` from the pack start
  char name[kNameSize];
  be_u32 offset, size;
};
static_assert(sizeof(TexEntry) == 40);

// Checks a whole set or texture pack, bounds first: null when sound, else
// the reason (for the caller's development line).
const char* check_set(const void* data, u32 size);
const char* check_textures(const void* data, u32 size);
// Both, and every texture the set names present in the pack.
const char* check_pair(const void* set, u32 set_size, const void* tex, u32 tex_size);
// Checks the pack and binds its TPL files in place (a bound one is kept).
const char* bind_textures(void* data, u32 size);

// --- the system
inline constexpr u32 kEffects = 150, kEmitters = 1000, kManagers = 1000, kParticles = 7500;
inline constexpr u32 kBlockSize = 2234752;
inline constexpr s32 kSlots = 17;

enum Status : u32 { kNone = 0, kRunning = 1, kEmittersDone = 2, kFinished = 3 };

struct Effect;
struct Handle {
  Effect* effect = nullptr;
  u32 serial = 0;
  bool empty() const { return effect == nullptr; }
};

// Builds the system over the block (cleared first). A block not 32-byte
// aligned or smaller than kBlockSize is a fatal stop.
void init(void* block, u32 size);
bool ready();
// Test reset: forgets the block.
void forget();

// Set slots. Adding checks the data first and answers 0 (with a line) for a
// refused one. Removing retires every effect made from the set first and
// answers 1 (an empty slot too). relocate resolves every set's texture
// names against its slot's texture pack.
s32 add_set(s32 slot, const void* data, u32 size);
s32 add_textures(s32 slot, void* data, u32 size);
s32 remove_set(s32 slot);
s32 remove_textures(s32 slot);
s32 relocate();
bool slot_has_set(s32 slot);

// Effects: by name from slot 0 up, the first match. An empty handle when
// there is no such effect or the effect pool is full.
Handle create(const char* name, u32 group);
bool valid(const Handle& h);
Status status(const Handle& h);
void set_root_mtx(const Handle& h, const Mtx m);
void set_particle_scale(const Handle& h, f32 x, f32 y);
void set_root_scale(const Handle& h, f32 x, f32 y, f32 z);
s32 emitter_count(const Handle& h);
// Translation of live emitter i (creation order) in particle space.
bool emitter_pos(const Handle& h, s32 i, f32 out[3]);
void retire_emitters(const Handle& h);
void retire_particles(const Handle& h);
void retire(const Handle& h);  // the effect goes at once; its handle turns invalid
// Multiplies every particle's alpha: byte := byte * a / 256.
void mul_alpha(const Handle& h, u8 a);
// Live particles of an effect (tests, bench).
s32 particle_count(const Handle& h);

void set_camera(const f32 pos[3], const Mtx view, f32 near_z, f32 far_z);
// One step of every effect.
void calc();
// Draws the effects of `group` into the current GX stream through `view`
// (particle space to eye space): quads depth-tested without writes, in
// emission order. `room` is what the stream may still take in bytes: what
// would not fit is left out.
void draw(const Mtx view, u32 group, u32 room);

}  // namespace ptcl
