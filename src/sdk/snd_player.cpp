// The archive player: sounds in its work memory, players with playable-sound
// limits, group loads, and the per-frame update that hands the voices to the
// host mixer.
#include <algorithm>
#include <cstring>
#include <new>
#include "base/byte_order.h"
#include "sdk/host_mixer.h"
#include "sdk/host_audio_out.h"
#include "sdk/snd.h"

// Plays archive sounds from fixed records laid out in caller-supplied memory. Setup carves that
// memory into records and group tables, LoadGroup fills a group with host-order samples, and
// StartImpl ties a free record to a handle and to wave data inside a loaded group. Update then
// advances the fades and play time of each registered player once, turns records into mixer voices
// and publishes one table. Handles and records point at each other, so a sound is ended through
// EndSound, which cuts both links. A list of live players lets a heap being cleared reach the
// sounds and groups that use its memory.
void snd_run_audio_frame();  // snd_system.cpp

namespace snd {

// One playing or prepared sound. Records never move, and a record's index also fixes its slot in
// the player's share of the voice table.
struct Sound {
  s32 id;                     // archive sound id; -1: record free
  u32 serial;                 // names this start to the mixer
  u32 player;
  SoundArchivePlayer* owner;
  SoundHandle* handle;
  Sound3DActor* actor;
  // Points into the loaded group, not at a copy, so the sound has to end before that memory is
  // reused; DisposeRange sees to this.
  const s16* data;
  u32 frames, rate, channels, loop_start;
  bool loop;
  bool prepared;              // waits for StartPrepared
  bool stopping;              // fading out towards its end
  bool paused;
  // Counts whole updates, not samples; StepSounds compares it with the wave's length to find the
  // end.
  u32 played;                 // update frames played
  float base;                 // archive volume
  float pan;
  MoveValue vol;              // the handle's volume
  MoveValue fade;             // fade-in / fade-out
  MoveValue pause;            // pause fade: 1 playing, 0 paused
};

namespace {
constexpr int kMaxArchivePlayers = 4;
// Filled by Setup and emptied by Shutdown or the destructor. The dispose callbacks and Update walk
// it.
SoundArchivePlayer* g_live[kMaxArchivePlayers];
// Names each start to the mixer; one count for every player, so that no
// two voices handed over together share a serial.
u32 g_serial;

u32 total_playable(const SoundArchive* a) {
  u32 n = 0;
  for (u32 i = 0; i < std::min(a->GetPlayerCount(), kMaxPlayers); ++i) {
    PlayerInfo pi{};
    if (a->ReadPlayerInfo(i, &pi) && pi.playableSoundCount > 0) n += static_cast<u32>(pi.playableSoundCount);
  }
  // The records of one player never outnumber the mixer's voices, even when the limits of its
  // players add up to more.
  return std::min<u32>(n, kAudioMaxVoices);
}
}  // namespace

// ---- MoveValue ----
float MoveValue::Get() const {
  // Returning the target itself avoids a division by zero for an instant change and ends a ramp
  // exactly. A move from 0 to 1 over 10 frames reads 0.3 after 3 steps.
  if (total <= 0 || elapsed >= total) return target;
  return start + (target - start) * static_cast<float>(elapsed) / static_cast<float>(total);
}
void MoveValue::Set(float to, s32 frames) {
  // Taken before the target and counters change, so a new move carries on from the value now
  // heard. A fade from 1 to 0 over 10 frames, replaced after 4 steps, starts the new one at 0.6.
  start = Get();
  target = to;
  elapsed = 0;
  total = frames > 0 ? frames : 0;
}
void MoveValue::Step() {
  if (elapsed < total) ++elapsed;
}

// ---- SoundHeap ----
bool SoundHeap::Create(void* buf, u32 size) {
  if (!buf) return false;
  base_ = static_cast<u8*>(buf);
  size_ = size;
  used_ = 0;
  return true;
}
void SoundHeap::Destroy() {
  Clear();
  base_ = nullptr;
  size_ = 0;
}
void* SoundHeap::Alloc(u32 size) {
  if (!base_) return nullptr;
  u32 need = GH_ALIGN_UP(size, 32u);
  // The first test catches a size so large that rounding up wraps past zero. The second subtracts
  // rather than adds, so it can't overflow, as used_ never exceeds size_.
  if (need < size || need > size_ - used_) return nullptr;
  void* p = base_ + used_;
  used_ += need;
  return p;
}
void SoundHeap::Clear() {
  if (!base_) return;
  // Players drop their group addresses and end the sounds playing from this range, and the mixer
  // forgets it, before the space can be handed out again. Single blocks can't be freed.
  if (used_) {
    DisposeCallbackManager::Dispose(base_, used_, nullptr);
    DisposeCallbackManager::DisposeWave(base_, used_, nullptr);
  }
  used_ = 0;
}

void DisposeCallbackManager::Dispose(void* mem, u32 size, void*) {
  const u8* lo = static_cast<const u8*>(mem);
  for (SoundArchivePlayer* p : g_live)
    if (p) p->DisposeRange(lo, lo + size, false);
}
void DisposeCallbackManager::DisposeWave(void* mem, u32 size, void*) {
  const u8* lo = static_cast<const u8*>(mem);
  for (SoundArchivePlayer* p : g_live)
    if (p) p->DisposeRange(lo, lo + size, true);
  audio_mixer_forget_range(lo, lo + size);
}

// ---- SoundHandle ----
void SoundHandle::DetachSound() {
  // The sound itself plays on; it merely can't be controlled through this handle any more.
  if (sound_) sound_->handle = nullptr;
  sound_ = nullptr;
}
u32 SoundHandle::GetId() const { return sound_ ? static_cast<u32>(sound_->id) : 0xFFFFFFFFu; }
bool SoundHandle::IsPrepared() const { return sound_ && sound_->prepared; }
void SoundHandle::StartPrepared() {
  if (sound_) sound_->prepared = false;
}
void SoundHandle::FadeIn(s32 frames) {
  if (!sound_) return;
  // Set starts from the current value, so the fade is first put at 0 to ramp up from silence. With
  // no frames it is at full level at once.
  sound_->fade = MoveValue{0.0f, 0.0f, 0, 0};
  sound_->fade.Set(1.0f, frames);
}
void SoundHandle::Stop(s32 frames) {
  if (!sound_) return;
  // A prepared sound is skipped by StepSounds, so its fade would never advance; it is ended at
  // once. EndSound also clears this handle's sound_.
  if (frames <= 0 || sound_->prepared) {
    sound_->owner->EndSound(sound_);
    return;
  }
  sound_->stopping = true;
  sound_->fade.Set(0.0f, frames);
}
void SoundHandle::Pause(bool pause, s32 frames) {
  if (!sound_) return;
  sound_->paused = pause;
  sound_->pause.Set(pause ? 0.0f : 1.0f, frames);
}
void SoundHandle::SetVolume(float v, s32 frames) {
  if (sound_) sound_->vol.Set(v, frames);
}
float SoundHandle::GetVolume() const { return sound_ ? sound_->vol.Get() : 0.0f; }
void SoundHandle::SetPan(float pan) {
  if (sound_) sound_->pan = pan;
}

// ---- SoundPlayer ----
s32 SoundPlayer::GetPlayingSoundCount() const {
  if (!owner_) return 0;
  s32 n = 0;
  // Prepared sounds count too, so they take up places in the player's limit before they are heard.
  for (u32 i = 0; i < owner_->sound_count_; ++i)
    n += (owner_->sounds_[i].id >= 0 && owner_->sounds_[i].player == index_) ? 1 : 0;
  return n;
}
void SoundPlayer::StopAllSound(s32 frames) {
  if (!owner_) return;
  for (u32 i = 0; i < owner_->sound_count_; ++i) {
    Sound& s = owner_->sounds_[i];
    if (s.id < 0 || s.player != index_) continue;
    // Same rule as SoundHandle::Stop. Ending a record inside the loop is fine because EndSound
    // only marks it free and moves nothing.
    if (frames <= 0 || s.prepared) {
      owner_->EndSound(&s);
    } else {
      s.stopping = true;
      s.fade.Set(0.0f, frames);
    }
  }
}

// ---- SoundArchivePlayer ----
u32 SoundArchivePlayer::GetRequiredMemSize(const SoundArchive* a) {
  if (!a || !a->IsAvailable()) return 0;
  // Room for the records, then one address and one size for each group; the 64 spare bytes cover
  // aligning the first record. Setup must lay the memory out in the same way.
  return total_playable(a) * static_cast<u32>(sizeof(Sound)) +
         a->GetGroupCount() * static_cast<u32>(sizeof(u8*) + sizeof(u32)) + 64;
}

bool SoundArchivePlayer::Setup(const SoundArchive* a, void* buf, u32 size, void* strm, u32 strm_size) {
  // Checked before Shutdown, so a refused Setup leaves an earlier one running.
  if (!a || !a->IsAvailable() || !buf || size < GetRequiredMemSize(a)) return false;
  Shutdown();
  u8* p = static_cast<u8*>(buf);
  sound_count_ = total_playable(a);
  p = reinterpret_cast<u8*>(GH_ALIGN_UP(reinterpret_cast<std::uintptr_t>(p), alignof(Sound)));
  sounds_ = reinterpret_cast<Sound*>(p);
  for (u32 i = 0; i < sound_count_; ++i) {
    new (&sounds_[i]) Sound{};
    // A zeroed record would hold id 0, which is a valid sound, so free records must be marked
    // explicitly.
    sounds_[i].id = -1;
  }
  p += sound_count_ * sizeof(Sound);
  group_count_ = a->GetGroupCount();
  group_addr_ = reinterpret_cast<u8**>(p);
  p += group_count_ * sizeof(u8*);
  group_size_ = reinterpret_cast<u32*>(p);
  std::memset(group_addr_, 0, group_count_ * sizeof(u8*));
  std::memset(group_size_, 0, group_count_ * sizeof(u32));
  player_count_ = std::min(a->GetPlayerCount(), kMaxPlayers);
  // All places are reset, also those the archive lacks; they are not given a limit from the
  // archive.
  for (u32 i = 0; i < kMaxPlayers; ++i) {
    PlayerInfo pi{};
    players_[i] = SoundPlayer{};
    players_[i].owner_ = this;
    players_[i].index_ = i;
    if (i < player_count_ && a->ReadPlayerInfo(i, &pi)) players_[i].playable_ = std::max(pi.playableSoundCount, 0);
  }
  strm_buf_ = strm;
  strm_size_ = strm_size;
  archive_ = a;
  for (SoundArchivePlayer*& slot : g_live)
    if (!slot) { slot = this; break; }
  return true;
}

SoundArchivePlayer::~SoundArchivePlayer() {
  for (SoundArchivePlayer*& slot : g_live)
    if (slot == this) slot = nullptr;
}

void SoundArchivePlayer::Shutdown() {
  // Ended while the records still exist, so that no handle is left pointing into memory the caller
  // may reuse.
  for (u32 i = 0; i < sound_count_; ++i)
    if (sounds_[i].id >= 0) EndSound(&sounds_[i]);
  for (SoundArchivePlayer*& slot : g_live)
    if (slot == this) slot = nullptr;
  // Every voice of this player plays from one of its groups: silence those
  // at once, and leave the other players' voices playing.
  for (u32 g = 0; g < group_count_; ++g)
    if (group_addr_[g]) audio_mixer_forget_range(group_addr_[g], group_addr_[g] + group_size_[g]);
  archive_ = nullptr;
  sounds_ = nullptr;
  sound_count_ = group_count_ = player_count_ = 0;
  group_addr_ = nullptr;
  group_size_ = nullptr;
}

// An index out of range gives player 0, so the reference is valid for any n.
SoundPlayer& SoundArchivePlayer::GetSoundPlayer(u32 n) { return players_[n < kMaxPlayers ? n : 0]; }

void SoundArchivePlayer::EndSound(Sound* s) {
  if (s->handle) s->handle->sound_ = nullptr;
  s->handle = nullptr;
  s->actor = nullptr;
  // This alone frees the record. StepSounds then skips it, and its voice slot stays empty in the
  // next published table.
  s->id = -1;
}

// Returns null without touching h's link in the early checks. The group must already be loaded,
// since the samples are used where they lie.
Sound* SoundArchivePlayer::StartImpl(SoundHandle* h, u32 id, Sound3DActor* actor, bool prepare) {
  if (!archive_ || !h) return nullptr;
  SoundInfo si{};
  WaveInfo wi{};
  if (!archive_->ReadSoundInfo(id, &si) || si.playerId >= player_count_ ||
      !archive_->ReadWaveInfo(si.waveIndex, &wi) || wi.groupId >= group_count_)
    return nullptr;
  const u8* g = group_addr_[wi.groupId];
  const u32 ch = wi.channels == 2 ? 2 : 1;
  // In 64 bits because 0x40000000 stereo frames need 0x100000000 bytes, which would wrap to 0 in
  // 32 bits and pass the size test.
  const u64 bytes = u64{wi.frames} * ch * 2;
  // The offset is tested against the group size before being subtracted from it, which would
  // otherwise wrap. It must be even because the data is read as s16.
  if (!g || wi.rate == 0 || wi.offset % 2 != 0 || wi.offset > group_size_[wi.groupId] ||
      bytes > group_size_[wi.groupId] - wi.offset)
    return nullptr;
  SoundPlayer& pl = players_[si.playerId];
  if (pl.playable_ <= 0) return nullptr;
  // A full player makes room by ending its oldest sound.
  if (pl.GetPlayingSoundCount() >= pl.playable_) {
    Sound* oldest = nullptr;
    for (u32 i = 0; i < sound_count_; ++i) {
      Sound& s = sounds_[i];
      if (s.id >= 0 && s.player == si.playerId && (!oldest || s.serial - g_serial < oldest->serial - g_serial))
        oldest = &s;
    }
    if (oldest) EndSound(oldest);
  }
  Sound* s = nullptr;
  for (u32 i = 0; i < sound_count_ && !s; ++i)
    if (sounds_[i].id < 0) s = &sounds_[i];
  // Possible below the player's own limit when the record total was cut to the mixer's voice
  // count.
  if (!s) return nullptr;
  // The handle's former sound must let go first; if it still pointed at h, its later end would
  // clear the link to the new sound.
  h->DetachSound();
  // Zero is skipped on wrap, so a started sound never has serial 0.
  if (++g_serial == 0) ++g_serial;
  *s = Sound{};
  s->id = static_cast<s32>(id);
  s->serial = g_serial;
  s->player = si.playerId;
  s->owner = this;
  s->handle = h;
  s->actor = actor;
  s->data = reinterpret_cast<const s16*>(g + wi.offset);
  s->frames = wi.frames;
  s->rate = wi.rate;
  s->channels = ch;
  s->loop = si.loop;
  s->loop_start = std::min(wi.loopStart, wi.frames);
  s->prepared = prepare;
  // Volume 127 and above gives full gain; 64 gives about 0.504.
  s->base = static_cast<float>(std::min<u32>(si.volume, 127)) / 127.0f;
  h->sound_ = s;
  return s;
}

bool SoundArchivePlayer::StartSound(SoundHandle* h, u32 id) { return StartImpl(h, id, nullptr, false) != nullptr; }
bool SoundArchivePlayer::PrepareSound(SoundHandle* h, u32 id) { return StartImpl(h, id, nullptr, true) != nullptr; }

bool SoundArchivePlayer::LoadGroup(u32 group, SoundMemoryAllocatable* alloc, u32 block) {
  u32 off = 0, size = 0;
  if (!archive_ || !alloc || group >= group_count_ || !archive_->ReadGroupPos(group, &off, &size)) return false;
  // An empty group still gets 32 bytes, so its address is non-null and IsGroupLoaded holds for it.
  u8* buf = static_cast<u8*>(alloc->Alloc(size ? size : 32));
  if (!buf) return false;
  // Zero means one read for the whole group. With size 100000 and block 32768, the loop makes
  // three full reads and one of 1696 bytes.
  if (block == 0) block = size;
  for (u32 done = 0; done < size;) {
    u32 n = std::min(block, size - done);
    if (!archive_->ReadFile(off + done, buf + done, n)) return false;
    done += n;
  }
  // Group data is 16-bit PCM, big-endian in the file: to host order, once.
  for (u32 i = 0; i + 1 < size; i += 2) {
    s16 v = static_cast<s16>(load_be16(buf + i));
    std::memcpy(buf + i, &v, 2);
  }
  // Entered only once all data is read and converted, so a failed read leaves the group's former
  // entry as it was.
  group_addr_[group] = buf;
  group_size_[group] = size;
  return true;
}

bool SoundArchivePlayer::IsGroupLoaded(u32 group) const {
  return group < group_count_ && group_addr_[group] != nullptr;
}

u32 SoundArchivePlayer::GetGroupsSize(const SoundArchive* a) {
  u64 n = 0;
  u32 off = 0, size = 0;
  // Rounds as SoundHeap::Alloc does and counts 32 bytes for an empty group as LoadGroup does:
  // sizes 40 and 0 give 64 + 32 = 96. A total beyond 32 bits is held at the largest u32.
  for (u32 g = 0; a && g < a->GetGroupCount(); ++g)
    if (a->ReadGroupPos(g, &off, &size)) n += GH_ALIGN_UP(u64{size ? size : 32}, u64{32});
  return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(n);
}

s32 SoundArchivePlayer::GetActiveSoundCount() const {
  s32 n = 0;
  for (u32 i = 0; i < sound_count_; ++i) n += sounds_[i].id >= 0 ? 1 : 0;
  return n;
}

void SoundArchivePlayer::DisposeRange(const u8* lo, const u8* hi, bool wave) {
  auto in = [&](const void* p) { return p >= static_cast<const void*>(lo) && p < static_cast<const void*>(hi); };
  // One call forgets groups whose start lies in the range, the other ends sounds whose first
  // sample does. The upper bound is exclusive.
  if (!wave) {
    for (u32 g = 0; g < group_count_; ++g)
      if (group_addr_[g] && in(group_addr_[g])) group_addr_[g] = nullptr, group_size_[g] = 0;
    return;
  }
  for (u32 i = 0; i < sound_count_; ++i)
    if (sounds_[i].id >= 0 && in(sounds_[i].data)) EndSound(&sounds_[i]);
}

void SoundArchivePlayer::StepSounds(AudioVoiceParams* v, u32 room) {
  const float master = SoundSystem::GetMasterVolume();
  for (u32 i = 0; i < sound_count_; ++i) {
    Sound& s = sounds_[i];
    if (s.id < 0 || s.prepared) continue;
    // Stepped before the pause test, so a fade-out also runs to its end on a paused sound.
    s.vol.Step();
    s.fade.Step();
    s.pause.Step();
    if (s.stopping && s.fade.Done()) {
      EndSound(&s);
      continue;
    }
    // A pausing sound goes on playing until its pause fade is done; only then does its play time
    // stand still.
    const bool held = s.paused && s.pause.Done();
    if (!held) {
      ++s.played;
      // Compares played time with wave length without dividing. A wave of 48000 frames at rate
      // 32000 lasts 1.5 seconds, so it ends at 1.5 times kFramesPerSecond updates. Looped sounds
      // end only when stopped or disposed of.
      if (!s.loop && u64{s.played} * s.rate >= u64{s.frames} * kFramesPerSecond) {
        EndSound(&s);
        continue;
      }
    }
    if (i >= room) continue;  // past the mixer's voices: counted, not heard
    float vol3d = 1.0f, pan3d = 0.0f;
    if (s.actor) s.actor->GetManager()->Compute(s.actor->GetPosition(), &vol3d, &pan3d);
    float gain = s.base * s.vol.Get() * s.fade.Get() * s.pause.Get() * players_[s.player].GetVolume() *
                 master * vol3d;
    if (!(gain > 0.0f)) gain = 0.0f;  // also a volume the game left as NaN
    float pan = s.pan + pan3d;
    // NaN is the one value unequal to itself; it becomes centre, since clamp would let it through.
    pan = pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    AudioVoiceParams& p = v[i];
    p.serial = s.serial;
    p.data = s.data;
    p.frames = s.frames;
    p.rate = s.rate;
    p.channels = static_cast<u16>(s.channels);
    p.loop = s.loop;
    p.loop_start = s.loop_start;
    p.paused = held;
    // Panning only lowers the far side: pan 0.5 gives left half the gain and right all of it, and
    // the centre leaves both at full.
    p.gain_l = gain * std::min(1.0f, 1.0f - pan);
    p.gain_r = gain * std::min(1.0f, 1.0f + pan);
  }
}

// The library's frame: every player set up, in the order of the library's
// list of them, takes the next voices of the mixer's table.
void SoundArchivePlayer::Update() {
  // One call steps the master volume and every live player, so a second call in the same game
  // frame, even on another player, would make fades and play time run twice as fast.
  SoundSystem::UpdateFrame();
  snd_run_audio_frame();
  if (!archive_) return;
  static AudioVoiceParams v[kAudioMaxVoices];  // main thread only; keeps the stack small
  // Free and prepared records write nothing to their slots, so last frame's voices must be wiped
  // first.
  for (AudioVoiceParams& e : v) e = AudioVoiceParams{};
  u32 used = 0;
  // One place more than the list holds, for this player when it isn't in the list.
  SoundArchivePlayer* live[kMaxArchivePlayers + 1];
  u32 n = 0;
  for (SoundArchivePlayer* p : g_live)
    if (p) live[n++] = p;
  if (std::find(live, live + n, this) == live + n) live[n++] = this;  // set up when every place was taken
  for (u32 k = 0; k < n; ++k) {
    SoundArchivePlayer* p = live[k];
    p->StepSounds(v + used, kAudioMaxVoices - used);
    // Advances by all the player's records, free ones included, because StepSounds places voices
    // by record index. Players with 10 and 6 records take slots 0 to 9 and 10 to 15 if the table
    // has room.
    used = std::min<u32>(used + p->sound_count_, kAudioMaxVoices);
  }
  audio_mixer_set_mono(SoundSystem::GetOutputMode() == OUTPUT_MODE_MONO);
  audio_mixer_publish(v, static_cast<int>(used));
  audio_out_frame();
}

// ---- Sound3DActor ----
void Sound3DActor::SetPosition(const float p[3]) {
  pos_[0] = p[0];
  pos_[1] = p[1];
  pos_[2] = p[2];
}
// The sound keeps the actor's address and StepSounds reads the position every frame, so moving the
// actor moves the sounds it has already started.
bool Sound3DActor::StartSound(SoundHandle* h, u32 id) { return player_->StartImpl(h, id, this, false) != nullptr; }

}  // namespace snd
