// The game's sound service over the sound library: start-up and per-frame
// update (jx_sound), sound heaps (jx_ssys), the archive with its 192 sound
// handles (jx_sarc), 3D sound (jx_s3d) and group loads (jx_slod).
#pragma once
#include "engine/endian.h"
#include "base/types.h"
#include "sdk/snd.h"

// ---- jx_sound ----
void tSOUND_Init();
void tSOUND_CallbackAudioFrame();
void tSOUND_Update();
extern const char tSOUND_player2class[7];   // 0: music, 1: effects

// ---- jx_ssys ----
inline constexpr u32 TSSYS_HEAP_SIZE = 2949120;   // the platform sound heap
inline constexpr int TSSYS_HEAP_NUM = 4;          // heap slots
inline constexpr int SNDHEAP_BLOCK_MAX = 32;

class SndHeap : public snd::SoundMemoryAllocatable {
 public:
  ~SndHeap() override = default;
  void* Alloc(u32 size) override;
  void* m_addr[SNDHEAP_BLOCK_MAX] = {};
  int m_num = 0;
};

extern snd::SoundHeap tSSYS_heapSyay;
extern SndHeap tSSYS_heapWork[3];
extern snd::SoundMemoryAllocatable* tSSYS_heap[TSSYS_HEAP_NUM];

void tSSYS_Init();
int tSSYS_GetOutPutMode();
void tSSYS_SetOutPutMode(int mode);
void tSSYS_SetMasterVolume(float volume, int frame);
void tSSYS_SetMasterVolume2(float volume, int msec);
void tSSYS_ClearEffect(int ms);
void tSSYS_ClearHeap(int slot);
// Test hook: the slot heaps' blocks forgotten, not freed (they lay in game
// memory that a test after this one finds mapped anew).
void tSSYS_test_reset();
snd::SoundMemoryAllocatable* tSSYS_GetHeap(int slot);

// ---- jx_sarc ----
inline constexpr int TSARC_HANDLE_MAX = 192;
inline constexpr u32 TSARC_STRM_BUF_SIZE = 524288;

struct tSARC_AP {
  snd::SoundArchivePlayer dat;
  void* play_buf;
  void* strm_buf;
};
struct tSARC_HANDLE {
  int own;                // own index while in use, -1 when free
  int flag;               // bit 0: watched through tSARC_CheckSeEnd
  snd::SoundHandle ctl;
};
// One record of "/sound/sound_id.bin" (big-endian in the file).
struct tSARC_SEARCH_DAT {
  be_u32 crc;             // name hash of the sound's name; sorted ascending, unsigned
  be_s32 id;              // sound id in the archive
};
static_assert(sizeof(tSARC_SEARCH_DAT) == 8);

extern snd::DvdSoundArchive tSARC_dvd_data;
extern void* tSARC_dvd_header;
extern tSARC_AP tSARC_ap;
extern tSARC_HANDLE tSARC_handle[TSARC_HANDLE_MAX];
extern int tSARC_handle_scr;
extern float tSARC_bup_vol_bgm, tSARC_bup_vol_se;
extern tSARC_SEARCH_DAT* tSARC_search_list;
extern int tSARC_search_num;

void tSARC_Init();
// For the test entry only: the archive player shut down (its sounds end, so
// every handle comes loose), the archive closed, the handles free.
void tSARC_test_reset();
int tSARC_OpenDvdData();
int tSARC_SearchListReadWX();
int tSARC_CompareSearch(const void* a, const void* b);
int tSARC_FindIdFromCrc(u32 crc);
int tSARC_LoadSlot(int slot, int group_no);
int tSARC_LoadSlotNoWait(int slot, int group_no);
int tSARC_IsLoadingSlot();
void tSARC_ClearSlot(int slot);
tSARC_HANDLE* tSARC_ScrHandle();
void tSARC_RelHandle(tSARC_HANDLE* handle);
void tSARC_ChkHandle();
int tSARC_PlaySound(int sound_id);
int tSARC_PlaySoundFadein(int sound_id, int frame);
int tSARC_StopSound(int handle, int frame);
void tSARC_StopSoundByClass(int sound_class, int frame_cnt);
int tSARC_CheckSeEnd(int handle);
float tSARC_GetVolume(int handle);
void tSARC_SetVolume(int handle, float volume, int frame);
void tSARC_SetVolumeByClass(int sound_class, float volume, int frame_cnt);
void tSARC_SetPan(int handle, float pan);
void tSARC_Pause(int handle, int pause, int frame);
float tSARC_GetBgmMasterVolume();
void tSARC_SetBgmMasterVolume(float volume);
void tSARC_SetSeMasterVolume(float volume);
void tSARC_SetAllVolumeWithBup(float in_vol);
void tSARC_RestoreAllVolume();
snd::SoundArchivePlayer* tSARC_GetApPtr();
void tSARC_UpdateAp();
// Class (0 music, 1 effects) of a handle's sound; -1 when it has none.
int tSARC_HandleClass(const tSARC_HANDLE& h);

// ---- jx_s3d ----
inline constexpr int TS3D_ACTOR_MAX = 128;
struct tS3D_ACTOR {
  int own;                // index while in use, -1 when free
  snd::Sound3DActor* ctl;
};
extern snd::Sound3DManager tS3D_manager;
extern void* tS3D_buffer;
extern snd::Sound3DListener tS3D_listener;
extern snd::Mtx34 tS3D_ls_mtx;
extern tS3D_ACTOR tS3D_actor[TS3D_ACTOR_MAX];

void tS3D_Init();
void tS3D_Open();
void tS3D_SetListenerAll(const float pos[3], const float dir[3], float max_vol_size, float unit_size,
                         float interior_size);
int tS3D_SecureActor();
void tS3D_ReleaseActor(int n);
int tS3D_SetActorPos(int n, const float pos[3]);
int tS3D_PlayActorSound(int n, int sound_no);

// ---- jx_slod ----
inline constexpr u32 TSLOD_BLOCK_SIZE = 262144;
struct tSLOD_CMD_EXE {
  u32 group_no;
  ptr32<snd::SoundMemoryAllocatable> allocater;
};
static_assert(sizeof(tSLOD_CMD_EXE) == 8, "8-byte argument block");
int tSLOD_RegLoadSlot(u32 group_no, snd::SoundMemoryAllocatable* allocater);
void tSLOD_Main(void* param);
int tSLOD_GetQueNodeNumInList();
