// The home-button menu's own sounds (sdk/hbm_sound.h).
#include "sdk/hbm_sound.h"

// The player goes before the heap and the archive, because it was set up on the archive and loaded
// its groups into the heap.
void hbm_sound_stop(HbmSound* s) {
  for (snd::SoundHandle& h : s->handle) h.DetachSound();
  if (s->player.IsAvailable()) s->player.Shutdown();
  s->heap.Destroy();
  s->archive.Shutdown();
}

bool hbm_sound_start(HbmSound* s, const void* image, u32 size, void* buf, u32 buf_size, u32 min_sounds) {
  hbm_sound_stop(s);
  bool ok = buf && s->archive.Setup(image, size) && s->archive.GetSoundCount() >= min_sounds;
  if (ok) {
    // The player's work first, then the groups.
    const u32 work = snd::SoundArchivePlayer::GetRequiredMemSize(&s->archive), at = GH_ALIGN_UP(work, 32u);
    // The order matters: at >= work catches a wrap in the rounding, and at <= buf_size keeps
    // buf_size - at from going below zero. A work size of 100 puts the groups at 128.
    ok = at >= work && at <= buf_size && snd::SoundArchivePlayer::GetGroupsSize(&s->archive) <= buf_size - at &&
         s->player.Setup(&s->archive, buf, work, nullptr, 0) &&
         s->heap.Create(static_cast<u8*>(buf) + at, buf_size - at);
  }
  for (u32 i = 0; ok && i < s->archive.GetGroupCount(); ++i) ok = s->player.LoadGroup(i, &s->heap, 0);
  if (!ok) hbm_sound_stop(s);
  return ok;
}
