// The game's sound interface: thin rules over the sound service.
#include "platform/snd_if.h"
#include "platform/jx_sound.h"
#include "base/trace.h"
#include "game/debug_print.h"

// Game sound calls pass from here to the tSARC, tSSYS and tS3D functions, with small rules added
// on the way: most negative handles are dropped, one music piece is tracked as current, and some
// group loads are counted per slot. CurrentBGMHD and CurrentBGMNO hold the music state, which
// StopBgm and the music volume calls read. PlaySe3D pairs a 3D actor with a sound handle in
// PlaySe3DTbl, and SoundSync must run repeatedly afterwards to release the actors whose sounds
// have ended.
int CurrentBGMHD = -1;
int CurrentBGMNO = -1;
int BgmCount = 0;
// Loads less frees for slots 0 to 3, changed by LoadSeSmf and FreeSeSmf; plain LoadSe and FreeSe
// leave it alone.
int slot_smf[4];
PLAY_SE_3D PlaySe3DTbl[PLAY_SE_3D_MAX];
int PLAY_SE_3D_c = 0;

namespace {
constexpr int kMusic = 0, kEffects = 1;

// Game positions to the sound library's axes: X and Y turn round.
void conv_pos(float out[3], const float in[3]) {
  // Two flipped axes make a half turn about Z, so handedness is kept.
  out[0] = -in[0];
  out[1] = -in[1];
  out[2] = in[2];
}
}  // namespace

void snd_if_reset() {
  CurrentBGMHD = CurrentBGMNO = -1;
  BgmCount = 0;
  for (int& n : slot_smf) n = 0;
  for (PLAY_SE_3D& r : PlaySe3DTbl) r = {-1, -1};
  PLAY_SE_3D_c = 0;
}

// ---- Effects ----
int PlaySe(int, int sound_id) {
  gh_trace("se play %d", sound_id);
  return tSARC_PlaySound(sound_id);
}
void StopSe(int handle, int frame) {
  if (handle >= 0) tSARC_StopSound(handle, frame);
}
int CheckSeEnd(int handle) { return tSARC_CheckSeEnd(handle); }
void SetSeVolume(int handle, float volume, int frame) {
  if (handle >= 0) tSARC_SetVolume(handle, volume, frame);
}
void SetAllSeVolume(float volume, int frame) { tSARC_SetVolumeByClass(kEffects, volume, frame); }
void SetSePan(int handle, float pan) {
  if (handle >= 0) tSARC_SetPan(handle, pan);
}
void PauseSe(int handle, int frame) {
  if (handle >= 0) tSARC_Pause(handle, 1, frame);
}
void ResumeSe(int handle, int frame) {
  if (handle >= 0) tSARC_Pause(handle, 0, frame);
}
void StopAllSe(int frame) { tSARC_StopSoundByClass(kEffects, frame); }

// ---- Music ----
int PlayBgm(int no) {
  // A start adds 2 and a stop adds 1, so comparing two GetBgmCount readings shows that the music
  // was touched even when the same number plays again.
  BgmCount += 2;
  if (CurrentBGMHD >= 0) tSARC_StopSound(CurrentBGMHD, 0);
  CurrentBGMHD = CurrentBGMNO = -1;
  if (no >= 0) {
    CurrentBGMHD = tSARC_PlaySound(no);
    CurrentBGMNO = no;
  }
  return CurrentBGMHD;
}

int PlayBgmCrossFade(int no, int frame) {
  BgmCount += 2;
  CurrentBGMHD = CurrentBGMNO = -1;
  // The old music must be stopped before the new piece starts, or the class-wide fade would take
  // the new one too. The new handle goes only to the caller: with CurrentBGMHD at -1, StopBgm and
  // SetBgmVolume do not reach it, while StopBgm2 can.
  tSARC_StopSoundByClass(kMusic, frame);
  return tSARC_PlaySoundFadein(no, frame);
}

void StopBgm(int frame) {
  BgmCount += 1;
  if (CurrentBGMHD >= 0) tSARC_StopSound(CurrentBGMHD, frame);
  CurrentBGMHD = CurrentBGMNO = -1;
}

void StopBgm2(int handle, int frame) { tSARC_StopSound(handle, frame); }

void StopAllBgm(int frame) {
  CurrentBGMHD = CurrentBGMNO = -1;
  BgmCount += 1;
  tSARC_StopSoundByClass(kMusic, frame);
}

int GetCurrentBgmNo() { return CurrentBGMNO; }
int GetBgmCount() { return BgmCount; }
float GetBgmVolume() { return CurrentBGMHD >= 0 ? tSARC_GetVolume(CurrentBGMHD) : 0.0f; }
void SetBgmVolume(float volume, int frame) {
  if (CurrentBGMHD >= 0) tSARC_SetVolume(CurrentBGMHD, volume, frame);
}

// ---- Loads, volumes, modes ----
int LoadSe(int slot, int group, int nowait) {
  if (group < 0) return 0;
  gh_trace("se load %d %d", slot, group);
  int r = nowait ? tSARC_LoadSlotNoWait(slot, group) : tSARC_LoadSlot(slot, group);
  if (r == 0) debug_print_add(nowait ? "LoadSe() nowait err" : "LoadSe() err");
  return r;
}

int LoadSeSmf(int slot, int group, int nowait) {
  // Counted before the load and whatever its result, so each call needs its own FreeSeSmf. After
  // two calls for slot 1, the first free lowers the count to 1 and the second reaches 0 and clears
  // the slot.
  if (slot >= 0 && slot < 4) slot_smf[slot] += 1;
  return LoadSe(slot, group, nowait);
}

int LoadSeSync() { return tSARC_IsLoadingSlot(); }

void FreeSe(int slot) {
  if (slot < 0) return;
  gh_trace("se free %d", slot);
  tSARC_ClearSlot(slot);
}

// The count never goes below 0: an extra free does nothing.
void FreeSeSmf(int slot) {
  if (slot < 0 || slot >= 4 || slot_smf[slot] <= 0) return;
  if (--slot_smf[slot] == 0) FreeSe(slot);
}

void SetMasterVolume(float volume) { tSSYS_SetMasterVolume(volume, 0); }
float GetBgmMasterVolume() { return tSARC_GetBgmMasterVolume(); }
void SetBgmMasterVolume(float volume) {
  gh_trace("bgm master %.2f", volume);
  tSARC_SetBgmMasterVolume(volume);
}
void SetSeMasterVolume(float volume) {
  gh_trace("se master %.2f", volume);
  tSARC_SetSeMasterVolume(volume);
}
int SndGetOutPutMode() { return tSSYS_GetOutPutMode(); }
void SndSetOutPutMode(int mode) { tSSYS_SetOutPutMode(mode); }
int Crc2SoundId(u32 crc) { return tSARC_FindIdFromCrc(crc); }
int SoundIdGroup(int sound_id) {
  snd::SoundInfo si{};
  snd::WaveInfo wi{};
  // The sign test comes first because the id is then cast to unsigned; the sound's record must be
  // read before the wave's, as it supplies waveIndex.
  if (sound_id < 0 || !tSARC_dvd_data.ReadSoundInfo(u32(sound_id), &si) || !tSARC_dvd_data.ReadWaveInfo(si.waveIndex, &wi))
    return -1;
  return s32(wi.groupId);
}

// ---- 3D ----
void Set3DListenerParam(const float pos[3], const float dir[3], float max_vol_size, float unit_size,
                        float interior_size) {
  // Directions flip Z alone, the reverse of what conv_pos does to positions: (0, 0, 1) becomes (0,
  // 0, -1).
  float p[3], d[3] = {dir[0], dir[1], -dir[2]};
  conv_pos(p, pos);
  tS3D_SetListenerAll(p, d, max_vol_size, unit_size, interior_size);
}

int Start3DActor(const float pos[3]) {
  int n = tS3D_SecureActor();
  if (n >= 0) {
    float p[3];
    conv_pos(p, pos);
    tS3D_SetActorPos(n, p);
  }
  return n;
}

void End3DActor(int actor) { tS3D_ReleaseActor(actor); }

int Set3DActorPos(int actor, const float pos[3]) {
  float p[3];
  conv_pos(p, pos);
  return tS3D_SetActorPos(actor, p);
}

int Play3DActorSound(int actor, int sound_id) { return tS3D_PlayActorSound(actor, sound_id); }

int PlaySe3D(int sound_id, float x, float y, float z) {
  if (sound_id == -1) return -1;
  gh_trace("se 3d play %d at %.1f %.1f %.1f", sound_id, x, y, z);
  PLAY_SE_3D* rec = nullptr;
  // A record given back by SoundSync is reused before the table grows; PLAY_SE_3D_c is a
  // high-water mark that only snd_if_reset lowers.
  for (int i = 0; i < PLAY_SE_3D_c && !rec; ++i)
    if (PlaySe3DTbl[i].actor == -1) rec = &PlaySe3DTbl[i];
  if (!rec) {
    if (PLAY_SE_3D_c >= PLAY_SE_3D_MAX) return -1;
    rec = &PlaySe3DTbl[PLAY_SE_3D_c++];
    *rec = {-1, -1};
  }
  const float pos[3] = {x, y, z};
  rec->actor = Start3DActor(pos);
  if (rec->actor < 0) return -1;
  rec->se = Play3DActorSound(rec->actor, sound_id);
  if (rec->se < 0) {
    // The sweep only looks at records with a handle: a failed start gives
    // its actor back now, or it would never be freed.
    End3DActor(rec->actor);
    rec->actor = -1;
  }
  return rec->se;
}

void SoundSync() {
  for (int i = 0; i < PLAY_SE_3D_c; ++i) {
    PLAY_SE_3D& r = PlaySe3DTbl[i];
    if (r.actor != -1 && r.se != -1 && CheckSeEnd(r.se)) {
      End3DActor(r.actor);
      // An actor of -1 is what marks the record as free for PlaySe3D.
      r.actor = r.se = -1;
    }
  }
}

void ReleaseAll3DActor() {}
