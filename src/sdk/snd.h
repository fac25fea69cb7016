// Sound library stand-in: the archive player, sound handles, players,
// sound heaps, the 3D manager and the sound system, shaped after what the
// game's sound service calls. Sounds are 16-bit PCM from our own archive
// format (docs/formats/sound_archive.md); the host mixer plays them.
//
// Time: the library advances once per SoundArchivePlayer::Update, which the
// game calls once per game frame (30 a second), on its own player. Fades and
// volume changes are counted in those frames, the master volume in
// milliseconds. That update steps every player that is set up (the game's
// and the home-button menu's own) and hands all their voices to the mixer
// at once; a second player is never updated on its own.
// Everything here runs on game threads under the run baton; only the host
// mixer's own copy of the voices is read by the audio device's thread.
#pragma once
#include "base/types.h"

struct AudioVoiceParams;  // host/audio_mixer.h

// ---- Low audio libraries ---------------------------------------------------
// Started in this order by the game. There is no DSP here: they only record
// that they were started; the audio-frame callback runs once per game frame
// from the archive player's update (never on the audio device's thread).
using AXFrameCallback = void (*)();
void AIInit(void* stack);
void AXInit();
void MIXInit();
void SYNInit();
void SEQInit();
// Registers the audio-frame callback; returns the previous one.
AXFrameCallback AXRegisterCallback(AXFrameCallback cb);
void SEQRunAudioFrame();
void SYNRunAudioFrame();
void MIXUpdateSettings();
// 1 once every library of the chain was started in order.
s32 snd_low_libs_started();
u32 snd_audio_frames_run();

namespace snd {

inline constexpr s32 kFramesPerSecond = 30;

// ---- Memory --------------------------------------------------------------
class SoundMemoryAllocatable {
 public:
  virtual ~SoundMemoryAllocatable() = default;
  virtual void* Alloc(u32 size) = 0;
};

// A bump heap over one buffer; Clear tells the dispose manager that
// everything in it is going away.
class SoundHeap : public SoundMemoryAllocatable {
 public:
  bool Create(void* buf, u32 size);
  void Destroy();
  bool IsValid() const { return base_ != nullptr; }
  void* Alloc(u32 size) override;
  void Clear();
  u32 GetFreeSize() const { return size_ - used_; }

 private:
  u8* base_ = nullptr;
  u32 size_ = 0;
  u32 used_ = 0;
};

// Memory that held sound data (group tables) or wave data is going away:
// everything that refers into [mem, mem + size) lets go of it first.
namespace DisposeCallbackManager {
void Dispose(void* mem, u32 size, void* arg);
void DisposeWave(void* mem, u32 size, void* arg);
}  // namespace DisposeCallbackManager

// ---- Archive ---------------------------------------------------------------
struct SoundArchivePlayerInfo {
  u32 playerCount;
  u32 soundCount;
  u32 groupCount;
};
struct PlayerInfo {
  s32 playableSoundCount;
  u32 heapSize;
};
struct SoundInfo {
  u32 playerId;
  u32 volume;      // 0..127
  bool loop;
  u32 waveIndex;
};
struct WaveInfo {
  u32 groupId;
  u32 offset;      // in the group's data block
  u32 frames;
  u32 rate;
  u32 channels;
  u32 loopStart;
};

class SoundArchive {
 public:
  u32 GetPlayerCount() const;
  u32 GetSoundCount() const;
  u32 GetGroupCount() const;
  bool ReadSoundArchivePlayerInfo(SoundArchivePlayerInfo* out) const;
  bool ReadPlayerInfo(u32 playerId, PlayerInfo* out) const;
  bool ReadSoundInfo(u32 soundId, SoundInfo* out) const;
  bool ReadWaveInfo(u32 waveIndex, WaveInfo* out) const;
  // Where the group's data lies in the archive file.
  bool ReadGroupPos(u32 groupId, u32* offset, u32* size) const;
  bool IsAvailable() const { return header_ != nullptr; }
  // Reads size bytes at offset of the archive file; false on a short read.
  virtual bool ReadFile(u32 offset, void* buf, u32 size) const = 0;

 protected:
  ~SoundArchive() = default;
  const u8* header_ = nullptr;  // loaded header block (tables), big-endian
  u32 header_size_ = 0;
};

// The archive on the disc.
class DvdSoundArchive : public SoundArchive {
 public:
  // Opens a disc path ("/sound/x.brsar") and reads the file head. Reads
  // wait for the disc, so they are made on game threads.
  bool Open(const char* path);
  void Close();
  bool IsOpen() const { return entry_ >= 0; }
  // Bytes of the header block that LoadHeader reads.
  u32 GetHeaderSize() const { return head_size_; }
  bool LoadHeader(void* buf, u32 size);
  bool ReadFile(u32 offset, void* buf, u32 size) const override;

 private:
  s32 entry_ = -1;  // the disc's entry number of the file
  u32 file_size_ = 0;
  u32 head_size_ = 0;
};

// An archive held whole in memory (the home-button menu's sounds). Setup
// checks the image (ArchiveImageCheck) and reads it in place; the image
// must stay while the archive is used.
class MemorySoundArchive : public SoundArchive {
 public:
  bool Setup(const void* image, u32 size);
  void Shutdown();
  bool ReadFile(u32 offset, void* buf, u32 size) const override;

 private:
  u32 size_ = 0;
};

// Checks a whole archive image of `size` bytes held in memory: its head and
// tables, every group block inside the file, every wave inside its group
// and every sound naming a wave. *sound_count gets the sound count.
bool ArchiveImageCheck(const void* image, u64 size, u32* sound_count = nullptr);

// ---- Players and handles -----------------------------------------------------
// A linear change of one value over a number of update frames.
struct MoveValue {
  float start = 1.0f, target = 1.0f;
  s32 elapsed = 0, total = 0;
  float Get() const;
  void Set(float to, s32 frames);  // from the current value
  void Step();
  bool Done() const { return elapsed >= total; }
};

struct Sound;             // a playing or prepared sound (player work memory)
class SoundArchivePlayer;
class Sound3DActor;

class SoundHandle {
 public:
  SoundHandle() = default;
  SoundHandle(const SoundHandle&) = delete;
  SoundHandle& operator=(const SoundHandle&) = delete;
  ~SoundHandle() { DetachSound(); }

  bool IsAttachedSound() const { return sound_ != nullptr; }
  void DetachSound();
  u32 GetId() const;           // archive sound id; 0xFFFFFFFF when none
  bool IsPrepared() const;
  void StartPrepared();
  void FadeIn(s32 frames);     // before StartPrepared: rise from silence
  void Stop(s32 fadeFrames);   // the sound fades out and ends; stays attached until then
  void Pause(bool pause, s32 fadeFrames);
  void SetVolume(float volume, s32 frames);
  float GetVolume() const;     // the volume set here, along its running change
  void SetPan(float pan);

 private:
  friend class SoundArchivePlayer;
  friend class Sound3DActor;
  Sound* sound_ = nullptr;
};

class SoundPlayer {
 public:
  void SetVolume(float v) { volume_ = v; }
  float GetVolume() const { return volume_; }
  s32 GetPlayableSoundCount() const { return playable_; }
  s32 GetPlayingSoundCount() const;
  void StopAllSound(s32 fadeFrames);

 private:
  friend class SoundArchivePlayer;
  SoundArchivePlayer* owner_ = nullptr;
  u32 index_ = 0;
  s32 playable_ = 0;
  float volume_ = 1.0f;
};

inline constexpr u32 kMaxPlayers = 16;

class SoundArchivePlayer {
 public:
  SoundArchivePlayer() = default;
  SoundArchivePlayer(const SoundArchivePlayer&) = delete;
  SoundArchivePlayer& operator=(const SoundArchivePlayer&) = delete;
  ~SoundArchivePlayer();  // no longer stepped by the library's frame
  static u32 GetRequiredMemSize(const SoundArchive* archive);
  bool Setup(const SoundArchive* archive, void* buf, u32 size, void* strmBuf, u32 strmSize);
  void Shutdown();
  bool IsAvailable() const { return archive_ != nullptr; }
  const SoundArchive& GetSoundArchive() const { return *archive_; }
  u32 GetSoundPlayerCount() const { return player_count_; }
  SoundPlayer& GetSoundPlayer(u32 n);

  bool StartSound(SoundHandle* handle, u32 soundId);
  bool PrepareSound(SoundHandle* handle, u32 soundId);
  // Loads a group's data into memory from `allocator`, reading blockSize bytes at a time.
  bool LoadGroup(u32 groupId, SoundMemoryAllocatable* allocator, u32 blockSize);
  bool IsGroupLoaded(u32 groupId) const;
  void Update();

  // Sounds alive (playing, prepared, fading out).
  s32 GetActiveSoundCount() const;
  // Bytes of `archive`'s groups, each rounded up as a sound heap takes it.
  static u32 GetGroupsSize(const SoundArchive* archive);

  // Called by the dispose manager.
  void DisposeRange(const u8* lo, const u8* hi, bool wave);

 private:
  friend class Sound3DActor;
  friend class SoundHandle;
  friend class SoundPlayer;
  Sound* StartImpl(SoundHandle* handle, u32 soundId, Sound3DActor* actor, bool prepare);
  void EndSound(Sound* s);
  // One update frame of this player's sounds; their voices into v[0..].
  void StepSounds(AudioVoiceParams* v, u32 room);

  const SoundArchive* archive_ = nullptr;
  Sound* sounds_ = nullptr;       // in the work memory
  u32 sound_count_ = 0;
  u8** group_addr_ = nullptr;     // loaded data of each group, in the work memory
  u32* group_size_ = nullptr;
  u32 group_count_ = 0;
  SoundPlayer players_[kMaxPlayers];
  u32 player_count_ = 0;
  void* strm_buf_ = nullptr;
  u32 strm_size_ = 0;
};

// ---- 3D ------------------------------------------------------------------------
using Mtx34 = float[3][4];

class Sound3DListener {
 public:
  void SetMatrix(const Mtx34 m);
  const Mtx34& GetMatrix() const { return mtx_; }
  void SetMaxVolumeDistance(float d) { max_vol_ = d; }
  void SetUnitDistance(float d) { unit_ = d; }
  void SetInteriorSize(float d) { interior_ = d; }
  float GetMaxVolumeDistance() const { return max_vol_; }
  float GetUnitDistance() const { return unit_; }
  float GetInteriorSize() const { return interior_; }

 private:
  Mtx34 mtx_ = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  float max_vol_ = 1.0f, unit_ = 1.0f, interior_ = 1.0f;
};

class Sound3DManager {
 public:
  static u32 GetRequiredMemSize(const SoundArchive* archive);
  bool Setup(const SoundArchive* archive, void* buf, u32 size);
  void SetMaxPriorityReduction(s32 n) { max_prio_reduction_ = n; }
  s32 GetMaxPriorityReduction() const { return max_prio_reduction_; }
  void AddListener(Sound3DListener* l) { listener_ = l; }
  Sound3DListener* GetListener() const { return listener_; }
  // Volume (0..1) and pan (-1..1) of a source at world position p.
  void Compute(const float p[3], float* volume, float* pan) const;

 private:
  Sound3DListener* listener_ = nullptr;
  s32 max_prio_reduction_ = 0;
  void* work_ = nullptr;
  u32 work_size_ = 0;
};

class Sound3DActor {
 public:
  Sound3DActor(SoundArchivePlayer& player, Sound3DManager& manager)
      : player_(&player), manager_(&manager) {}
  void SetPosition(const float p[3]);
  const float* GetPosition() const { return pos_; }
  bool StartSound(SoundHandle* handle, u32 soundId);
  Sound3DManager* GetManager() const { return manager_; }

 private:
  SoundArchivePlayer* player_;
  Sound3DManager* manager_;
  float pos_[3] = {0, 0, 0};
};

// ---- Sound system ----------------------------------------------------------------
enum OutputMode : s32 { OUTPUT_MODE_MONO = 0, OUTPUT_MODE_STEREO, OUTPUT_MODE_SURROUND, OUTPUT_MODE_DPL2 };
enum AuxBus : s32 { AUX_A = 0, AUX_B, AUX_C, AUX_BUS_NUM };

namespace SoundSystem {
// Starts the library (and the host audio output). The library has no
// threads of its own here; the priorities are kept for the record.
void InitSoundSystem(s32 soundThreadPriority, s32 dvdThreadPriority);
void ShutdownSoundSystem();
bool IsInitializedSoundSystem();
s32 GetSoundThreadPriority();
s32 GetDvdThreadPriority();
void SetMasterVolume(float volume, s32 fadeMs);
float GetMasterVolume();
s32 GetMasterVolumeFadeMs();    // the length of the last change asked
void SetOutputMode(OutputMode mode);
OutputMode GetOutputMode();
// Removes every effect of an auxiliary bus, fading its return over fadeMs.
void ClearEffect(AuxBus bus, s32 fadeMs);
s32 GetClearEffectCount(AuxBus bus);
// Advances the master volume by one update frame (called by the player).
void UpdateFrame();
}  // namespace SoundSystem

}  // namespace snd
