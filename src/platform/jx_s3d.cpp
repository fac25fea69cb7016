// 3D sound: the manager, one listener and 128 actors.
#include <cmath>
#include <new>
#include "engine/dev_alloc.h"
#include "platform/jx_sound.h"

// Places sounds in space around one listener, using a fixed pool of actors. tS3D_Open builds the
// manager on the sound archive of the tSARC layer, so that archive has to be opened first. A
// caller then secures an actor, sets its position, plays sounds through it and releases it. The
// sounds themselves run on tSARC handles, so the number returned by a play call is a handle and
// not an actor.
snd::Sound3DManager tS3D_manager;
void* tS3D_buffer;
snd::Sound3DListener tS3D_listener;
snd::Mtx34 tS3D_ls_mtx;
tS3D_ACTOR tS3D_actor[TS3D_ACTOR_MAX];

namespace {
// A view matrix looking from eye towards at, with `up` as the vertical.
void look_at(snd::Mtx34 m, const float eye[3], const float up[3], const float at[3]) {
  // The view looks down its own negative z, so z points from the target back to the eye. With the
  // eye at the origin, the target at (0, 0, -1) and up (0, 1, 0), the axes come out as the
  // identity.
  float z[3] = {eye[0] - at[0], eye[1] - at[1], eye[2] - at[2]};
  auto norm = [](float v[3]) {
    float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, which avoids a division by zero. It arises when eye and
    // target coincide, or when the view is parallel to up, and the matrix then has zero rows.
    if (l > 0.0f)
      for (int i = 0; i < 3; ++i) v[i] /= l;
  };
  norm(z);
  float x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
  norm(x);
  float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  const float* rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    m[r][0] = rows[r][0];
    m[r][1] = rows[r][1];
    m[r][2] = rows[r][2];
    // Moves the eye to the origin: an eye at (5, 0, 0) with identity axes gives -5 in the first
    // row.
    m[r][3] = -(rows[r][0] * eye[0] + rows[r][1] * eye[1] + rows[r][2] * eye[2]);
  }
}

bool in_use(int n) { return n >= 0 && n < TS3D_ACTOR_MAX && tS3D_actor[n].own >= 0 && tS3D_actor[n].ctl; }
}  // namespace

void tS3D_Init() { tS3D_buffer = nullptr; }

void tS3D_Open() {
  const u32 need = snd::Sound3DManager::GetRequiredMemSize(&tSARC_dvd_data);
  tS3D_buffer = need ? _OSAlloc(need) : nullptr;
  tS3D_manager.Setup(&tSARC_dvd_data, tS3D_buffer, need);
  tS3D_manager.SetMaxPriorityReduction(32);
  tS3D_manager.AddListener(&tS3D_listener);
  const float eye[3] = {0, 0, 0}, up[3] = {0, 1, 0}, at[3] = {0, 0, -1};
  look_at(tS3D_ls_mtx, eye, up, at);
  tS3D_listener.SetMatrix(tS3D_ls_mtx);
  tS3D_listener.SetMaxVolumeDistance(1.0f);
  tS3D_listener.SetUnitDistance(1.0f);
  tS3D_listener.SetInteriorSize(1.0f);
  for (tS3D_ACTOR& a : tS3D_actor) {
    // Actors live for the whole run: made once, reused by later opens. They
    // are game objects, so their memory is the engine's (operator new's way).
    if (!a.ctl) a.ctl = new (vq_hook_new(sizeof(snd::Sound3DActor))) snd::Sound3DActor(tSARC_ap.dat, tS3D_manager);
    // Reopening frees the whole pool, so actor numbers secured before are no longer held.
    a.own = -1;
    const float origin[3] = {0, 0, 0};
    a.ctl->SetPosition(origin);
  }
}

void tS3D_SetListenerAll(const float pos[3], const float dir[3], float max_vol_size, float unit_size,
                         float interior_size) {
  const float up[3] = {0, 1, 0};
  // The length of dir does not matter, as look_at normalises the difference.
  const float at[3] = {pos[0] + dir[0], pos[1] + dir[1], pos[2] + dir[2]};
  look_at(tS3D_ls_mtx, pos, up, at);
  tS3D_listener.SetMatrix(tS3D_ls_mtx);
  tS3D_listener.SetMaxVolumeDistance(max_vol_size);
  tS3D_listener.SetUnitDistance(unit_size);
  tS3D_listener.SetInteriorSize(interior_size);
}

// Takes the lowest free actor and marks it with its own index; -1 means all 128 are held.
int tS3D_SecureActor() {
  for (int i = 0; i < TS3D_ACTOR_MAX; ++i)
    if (tS3D_actor[i].own < 0) {
      tS3D_actor[i].own = i;
      return i;
    }
  return -1;
}

// Neither stops the actor's sound nor resets its position, so the next holder should set a
// position before playing.
void tS3D_ReleaseActor(int n) {
  if (n >= 0 && n < TS3D_ACTOR_MAX) tS3D_actor[n].own = -1;
}

int tS3D_SetActorPos(int n, const float pos[3]) {
  if (!in_use(n)) return 0;
  tS3D_actor[n].ctl->SetPosition(pos);
  return 1;
}

int tS3D_PlayActorSound(int n, int sound_no) {
  tSARC_HANDLE* h = tSARC_ScrHandle();
  if (!h) return -1;
  // The sign is tested before the cast, since -1 would turn into a huge unsigned id. Any failure
  // here gives the handle back below.
  if (in_use(n) && sound_no >= 0 && tS3D_actor[n].ctl->StartSound(&h->ctl, static_cast<u32>(sound_no)))
    return h->own;
  tSARC_RelHandle(h);
  return -1;
}
