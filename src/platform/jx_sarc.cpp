// The disc sound archive, the sound-id table and the 192 sound handles.
#include <cstdlib>
#include "engine/dev_alloc.h"
#include "engine/vq_alloc.h"
#include "platform/jx_sound.h"
#include "engine/vq_fs.h"
#include "game/debug_print.h"
#include "sdk/vi.h"

// Opens the disc archive, starts sounds from it and controls them through a pool of numbered
// handles. After tSARC_Init and tSARC_OpenDvdData, a play call takes a record from
// tSARC_ScrHandle, attaches a sound to it and returns its index, which the stop, volume, pan and
// pause calls accept. A record is free when own is negative, and tSARC_ChkHandle must keep running
// to take back those whose sounds have ended. Volumes can also be set by class, where
// tSOUND_player2class maps the archive's players to class 0 (BGM) or 1 (SE).
snd::DvdSoundArchive tSARC_dvd_data;
void* tSARC_dvd_header;
tSARC_AP tSARC_ap;
tSARC_HANDLE tSARC_handle[TSARC_HANDLE_MAX];
int tSARC_handle_scr;
float tSARC_bup_vol_bgm, tSARC_bup_vol_se;
tSARC_SEARCH_DAT* tSARC_search_list;
int tSARC_search_num;

namespace {
bool valid(int handle) { return handle >= 0 && handle < TSARC_HANDLE_MAX; }

// The handle's record when it holds a sound, else null.
tSARC_HANDLE* bound(int handle) {
  if (!valid(handle) || !tSARC_handle[handle].ctl.IsAttachedSound()) return nullptr;
  return &tSARC_handle[handle];
}

// Detaching right after the stop frees the record at once, even when a fade of several frames was
// asked for. Clearing flag also drops a reservation made by tSARC_CheckSeEnd.
void stop_record(tSARC_HANDLE& h, int frame) {
  if (h.ctl.IsAttachedSound()) h.ctl.Stop(frame);
  h.ctl.DetachSound();
  h.own = -1;
  h.flag = 0;
}

// Falls back to player 0 when no player has the class, so the result can always be used as an
// index.
int first_player_of(int sound_class) {
  for (int i = 0; i < 7; ++i)
    if (tSOUND_player2class[i] == sound_class) return i;
  return 0;
}

void set_class_volume(int sound_class, float v) {
  snd::SoundArchivePlayer& ap = tSARC_ap.dat;
  // Bounded twice: by the seven entries of the class table and by the players the archive really
  // has.
  for (u32 i = 0; i < 7 && i < ap.GetSoundPlayerCount(); ++i)
    if (tSOUND_player2class[i] == sound_class) ap.GetSoundPlayer(i).SetVolume(v);
}
}  // namespace

void tSARC_Init() {
  tSARC_dvd_header = nullptr;
  tSARC_search_list = nullptr;
  tSARC_search_num = 0;
  tSARC_ap.play_buf = nullptr;
  tSARC_ap.strm_buf = nullptr;
  for (tSARC_HANDLE& h : tSARC_handle) {
    // Zero is a valid index and would count as taken, so free records need -1.
    h.own = -1;
    h.flag = 0;
  }
  tSARC_handle_scr = 0;
  tSARC_bup_vol_bgm = tSARC_bup_vol_se = 0.0f;
}

void tSARC_test_reset() {
  // The player was set up on the archive, so it is shut down before the archive closes.
  tSARC_ap.dat.Shutdown();
  tSARC_dvd_data.Close();
  tSARC_Init();
}

int tSARC_OpenDvdData() {
  if (!tSARC_dvd_data.Open("/sound/tavrin.brsar")) return -1;
  const u32 hsize = tSARC_dvd_data.GetHeaderSize();
  tSARC_dvd_header = _OSAlloc(hsize);
  if (!tSARC_dvd_header || !tSARC_dvd_data.LoadHeader(tSARC_dvd_header, hsize)) return -1;
  snd::SoundArchivePlayerInfo info{};
  tSARC_dvd_data.ReadSoundArchivePlayerInfo(&info);
  for (u32 i = 0; i < info.playerCount; ++i) {
    snd::PlayerInfo pi{};
    tSARC_dvd_data.ReadPlayerInfo(i, &pi);
  }
  const u32 need = snd::SoundArchivePlayer::GetRequiredMemSize(&tSARC_dvd_data);
  tSARC_ap.play_buf = _OSAlloc(need);
  tSARC_ap.strm_buf = _vq_malloc(TSARC_STRM_BUF_SIZE);
  if (!tSARC_ap.play_buf ||
      !tSARC_ap.dat.Setup(&tSARC_dvd_data, tSARC_ap.play_buf, need, tSARC_ap.strm_buf, TSARC_STRM_BUF_SIZE))
    return -1;
  // Group 1 goes into heap 0, and the wait below holds the caller until the load queue is empty,
  // so its data is there on return.
  tSLOD_RegLoadSlot(1, tSSYS_GetHeap(0));
  while (tSLOD_GetQueNodeNumInList() != 0) VIWaitForRetrace();
  return 0;
}

int tSARC_SearchListReadWX() {
  s32 size = 0;
  tSARC_search_list = static_cast<tSARC_SEARCH_DAT*>(FsAllocWX("/sound/sound_id.bin", &size));
  // Entries are 8 bytes and a partial one at the end is dropped: 4100 bytes give 512 entries. A
  // missing table gives 0, and lookups then return -1.
  tSARC_search_num = tSARC_search_list ? size / 8 : 0;
  // Without the table no sound is found by its name (the parameter sheets').
  if (!tSARC_search_list) debug_print_add("sound/sound_id.bin is missing: no sound is found by its name");
  return 0;
}

// Compares instead of subtracting, because the difference of two u32 values can lose its sign in
// an int.
int tSARC_CompareSearch(const void* a, const void* b) {
  const u32 x = static_cast<const tSARC_SEARCH_DAT*>(a)->crc;
  const u32 y = static_cast<const tSARC_SEARCH_DAT*>(b)->crc;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The binary search needs the table in ascending crc order; nothing here sorts it, so the file
// must already be in that order.
int tSARC_FindIdFromCrc(u32 crc) {
  if (!tSARC_search_list || tSARC_search_num <= 0) return -1;
  tSARC_SEARCH_DAT key;
  key.crc = crc;
  key.id = 0;
  const void* hit = std::bsearch(&key, tSARC_search_list, static_cast<size_t>(tSARC_search_num),
                                 sizeof(tSARC_SEARCH_DAT), tSARC_CompareSearch);
  return hit ? static_cast<const tSARC_SEARCH_DAT*>(hit)->id.get() : -1;
}

// Blocks frame by frame until the whole queue is empty, including requests made earlier by others.
// tSARC_LoadSlotNoWait queues the same request, to be followed with tSARC_IsLoadingSlot.
int tSARC_LoadSlot(int slot, int group_no) {
  tSLOD_RegLoadSlot(static_cast<u32>(group_no), tSSYS_GetHeap(slot));
  while (tSLOD_GetQueNodeNumInList() != 0) VIWaitForRetrace();
  return 1;
}

int tSARC_LoadSlotNoWait(int slot, int group_no) {
  tSLOD_RegLoadSlot(static_cast<u32>(group_no), tSSYS_GetHeap(slot));
  return 1;
}

int tSARC_IsLoadingSlot() { return tSLOD_GetQueNodeNumInList() != 0 ? 1 : 0; }

void tSARC_ClearSlot(int slot) { tSSYS_ClearHeap(slot); }

// Searches round the pool from just after the record taken last, so a freshly freed number is not
// reused at once. After taking 191 the next search starts at 0. Records with bit 0 of flag set are
// passed over even when free, and null means a full turn found nothing.
tSARC_HANDLE* tSARC_ScrHandle() {
  int i = tSARC_handle_scr;
  do {
    tSARC_HANDLE& h = tSARC_handle[i];
    i = (i + 1) % TSARC_HANDLE_MAX;
    if (h.own < 0 && (h.flag & 1) == 0) {
      h.own = static_cast<int>(&h - tSARC_handle);
      tSARC_handle_scr = i;
      return &h;
    }
  } while (i != tSARC_handle_scr);
  return nullptr;
}

void tSARC_RelHandle(tSARC_HANDLE* h) {
  if (!h) return;
  h->ctl.DetachSound();
  h->own = -1;
}

// Leaves flag alone, so a record someone is polling stays reserved until tSARC_CheckSeEnd has
// reported its end.
void tSARC_ChkHandle() {
  for (tSARC_HANDLE& h : tSARC_handle)
    if (h.own >= 0 && !h.ctl.IsAttachedSound()) h.own = -1;
}

int tSARC_PlaySound(int sound_id) {
  tSARC_HANDLE* h = tSARC_ScrHandle();
  if (!h) return -1;
  if (sound_id < 0) return -1;  // the handle taken goes back at the next check
  if (tSARC_ap.dat.StartSound(&h->ctl, static_cast<u32>(sound_id))) return h->own;
  tSARC_RelHandle(h);
  return -1;
}

int tSARC_PlaySoundFadein(int sound_id, int frame) {
  tSARC_HANDLE* h = tSARC_ScrHandle();
  if (!h) return -1;
  if (sound_id >= 0 && tSARC_ap.dat.PrepareSound(&h->ctl, static_cast<u32>(sound_id))) {
    // The fade is set between preparing and starting, so the sound does not begin at full volume.
    h->ctl.FadeIn(frame);
    h->ctl.StartPrepared();
    return h->own;
  }
  tSARC_RelHandle(h);
  return -1;
}

// Returns -1 in every case, the same value the play calls use for no handle, so a caller can store
// it over the old number.
int tSARC_StopSound(int handle, int frame) {
  if (valid(handle)) stop_record(tSARC_handle[handle], frame);
  return -1;
}

// Gives -1 when no sound is attached, its info cannot be read or its player lies outside the class
// table; -1 then matches neither class 0 nor 1.
int tSARC_HandleClass(const tSARC_HANDLE& h) {
  snd::SoundInfo si{};
  if (!h.ctl.IsAttachedSound() || !tSARC_dvd_data.ReadSoundInfo(h.ctl.GetId(), &si) || si.playerId >= 7)
    return -1;
  return tSOUND_player2class[si.playerId];
}

void tSARC_StopSoundByClass(int sound_class, int frame_cnt) {
  for (tSARC_HANDLE& h : tSARC_handle)
    if (h.own >= 0 && tSARC_HandleClass(h) == sound_class) stop_record(h, frame_cnt);
}

// Polling a held record sets bit 0 of flag, which keeps the number from going to another sound
// before the caller learns of the end. The poll that sees own negative clears the bit and returns
// 1. A caller that stops polling early leaves the record reserved until tSARC_StopSound clears it.
int tSARC_CheckSeEnd(int handle) {
  if (!valid(handle)) return 1;
  tSARC_HANDLE& h = tSARC_handle[handle];
  if (h.own < 0) {
    h.flag &= ~1;
    return 1;
  }
  h.flag |= 1;
  return 0;
}

float tSARC_GetVolume(int handle) {
  tSARC_HANDLE* h = bound(handle);
  return h ? h->ctl.GetVolume() : 0.0f;
}

void tSARC_SetVolume(int handle, float volume, int frame) {
  if (tSARC_HANDLE* h = bound(handle)) h->ctl.SetVolume(volume, frame);
}

void tSARC_SetVolumeByClass(int sound_class, float volume, int frame_cnt) {
  for (tSARC_HANDLE& h : tSARC_handle)
    if (h.own >= 0 && tSARC_HandleClass(h) == sound_class) h.ctl.SetVolume(volume, frame_cnt);
}

void tSARC_SetPan(int handle, float pan) {
  if (tSARC_HANDLE* h = bound(handle)) h->ctl.SetPan(pan);
}

void tSARC_Pause(int handle, int pause, int frame) {
  if (tSARC_HANDLE* h = bound(handle)) h->ctl.Pause(pause != 0, frame);
}

float tSARC_GetBgmMasterVolume() { return tSARC_ap.dat.GetSoundPlayer(first_player_of(0)).GetVolume(); }
void tSARC_SetBgmMasterVolume(float volume) { set_class_volume(0, volume); }
void tSARC_SetSeMasterVolume(float volume) { set_class_volume(1, volume); }

void tSARC_SetAllVolumeWithBup(float in_vol) {
  // One player stands for its whole class in the backup. Restore before calling this again, or the
  // second backup is taken from the volumes already changed.
  tSARC_bup_vol_bgm = tSARC_ap.dat.GetSoundPlayer(first_player_of(0)).GetVolume();
  tSARC_bup_vol_se = tSARC_ap.dat.GetSoundPlayer(first_player_of(1)).GetVolume();
  set_class_volume(0, in_vol);
  set_class_volume(1, in_vol);
}

void tSARC_RestoreAllVolume() {
  set_class_volume(0, tSARC_bup_vol_bgm);
  set_class_volume(1, tSARC_bup_vol_se);
}

snd::SoundArchivePlayer* tSARC_GetApPtr() { return &tSARC_ap.dat; }
void tSARC_UpdateAp() { tSARC_ap.dat.Update(); }
