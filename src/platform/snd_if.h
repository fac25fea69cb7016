// The game's sound interface: effects by handle, one current music piece
// with a change counter, counted group loads, volumes, the output mode,
// sound-name lookup and 3D sound. Handles are 0..191; -1 means none.
#pragma once
#include "base/types.h"

extern int CurrentBGMHD;
extern int CurrentBGMNO;
extern int BgmCount;
extern int slot_smf[4];

struct PLAY_SE_3D {
  int actor;  // 3D actor or -1
  int se;     // sound handle or -1
};
inline constexpr int PLAY_SE_3D_MAX = 128;
extern PLAY_SE_3D PlaySe3DTbl[PLAY_SE_3D_MAX];
extern int PLAY_SE_3D_c;

// Puts the interface's own state back to its start values (start-up, tests).
void snd_if_reset();

int PlaySe(int ignored, int sound_id);
void StopSe(int handle, int frame);
int CheckSeEnd(int handle);
void SetSeVolume(int handle, float volume, int frame);
void SetAllSeVolume(float volume, int frame);
void SetSePan(int handle, float pan);
void PauseSe(int handle, int frame);
void ResumeSe(int handle, int frame);
void StopAllSe(int frame);

int PlayBgm(int no);
int PlayBgmCrossFade(int no, int frame);
void StopBgm(int frame);
void StopBgm2(int handle, int frame);
void StopAllBgm(int frame);
int GetCurrentBgmNo();
int GetBgmCount();
float GetBgmVolume();
void SetBgmVolume(float volume, int frame);
// The frames first and the volume second is a mistake, refused here.
void SetBgmVolume(int frame, float volume) = delete;

int LoadSe(int slot, int group, int nowait);
int LoadSeSmf(int slot, int group, int nowait);
int LoadSeSync();
void FreeSe(int slot);
void FreeSeSmf(int slot);
void SetMasterVolume(float volume);
float GetBgmMasterVolume();
void SetBgmMasterVolume(float volume);
void SetSeMasterVolume(float volume);
int SndGetOutPutMode();
void SndSetOutPutMode(int mode);
int Crc2SoundId(u32 crc);
// The sound group holding a sound's wave (sound -> wave -> group); -1 for a
// sound the archive does not hold.
int SoundIdGroup(int sound_id);

void Set3DListenerParam(const float pos[3], const float dir[3], float max_vol_size, float unit_size,
                        float interior_size);
int Start3DActor(const float pos[3]);
void End3DActor(int actor);
int Set3DActorPos(int actor, const float pos[3]);
int Play3DActorSound(int actor, int sound_id);
int PlaySe3D(int sound_id, float x, float y, float z);
void SoundSync();
void ReleaseAll3DActor();
