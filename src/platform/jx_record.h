// Save slots and banner: eight slot files of the game-state record and the
// banner of the console's data-management screen, kept in flash memory
// through the flash-memory service. Three per-frame machines (start-up
// check, save, load) are stepped by the save and load pages inside a task.
#pragma once
#include "base/types.h"
#include "game/game_env.h"
#include "platform/jx_nand.h"
#include "sdk/nand.h"

inline constexpr s32 TRECORD_SLOT_NUM = 8;
inline constexpr u32 TRECORD_SLOT_FILE_SIZE = GAME_ENV_SIZE;  // 17408
inline constexpr char TRECORD_BANNER_SOURCE[] = "nandbanner/Tavrin_banner.bin";

// Slot states (the banner's state uses the same codes).
enum : s32 {
  TRECORD_NOFILE = 0,  // no file, not yet classified by the space check
  TRECORD_EMPTY = 1,   // no file, room to create one (banner: to be written)
  TRECORD_VALID = 2,   // listed and its headline read without error
  TRECORD_BROKEN = 3,  // listing, opening or reading failed
  TRECORD_NOROOM = 4,  // no file and no room for one
};

struct tRECORD_SLOT {
  s32 lv;                   // slot state
  _GAME_HEADLINE headline;  // host order; zero unless the state is valid
};

extern tRECORD_SLOT tRECORD_slot_tbl[TRECORD_SLOT_NUM];
extern s32 tRECORD_banner_lv;
extern s32 tRECORD_save_enable_flg;
extern s32 tRECORD_SaveStat;
extern s32 tRECORD_banner_org_size;
extern s32 tRECORD_save_slot_no;
extern s32 tRECORD_load_slot_no;
extern s32 tRECORD_sttup_exe_lv;
extern s32 tRECORD_save_exe_lv;
extern s32 tRECORD_load_exe_lv;
extern s32 tRECORD_banner_exe_lv;
extern s32 tRECORD_sttup_fade_in;
extern NANDBanner tRECORD_banner_data;
extern char* tRECORD_flist_buf;
extern tNAND_FLIST_INFO* tRECORD_flist_info;
extern s32 tRECORD_flist_num;

void tRECORD_Init();
void tRECORD_StartSttup();
void tRECORD_StartSttup2();
s32 tRECORD_check_exec_fade();
s32 tRECORD_ExeSttup();
void tRECORD_StartSave2(s32 slot);
s32 tRECORD_ExeSave();
void tRECORD_StartLoad2(s32 slot);
s32 tRECORD_ExeLoad();
// The load machine's step that shows the failure notice (999032), reached
// when the read failed; and the read's result: the bytes read (17408 for a
// slot that loaded), or a flash error code.
inline constexpr s32 TRECORD_LOAD_NOTICE_LV = 7;
s32 tRECORD_load_result();
s32 tRECORD_ExeBannerSave();
tRECORD_SLOT* tRECORD_GetSlotDat(s32 slot);
s32 tRECORD_GetSlotState(s32 slot);
s32 tRECORD_GetSaveDataPresence();
s32 tRECORD_GetNewSaveDataCount();
s32 tRECORD_GetSavePossible();
s32 tRECORD_Saving();
s32 tRECORD_RemoveSaveData(s32 slot_no);
s32 tRECORD_RemoveSaveDataAll();
s32 tRECORD_GetSlotListFromFileList(s32* err_no);

// Icons in a banner source of `size` bytes: 1..8 when the file holds the
// banner image and that many whole icons, else 0 (not written).
s32 tRECORD_BannerIcons(s32 size);
// Fills the texts, image, icons and icon speed of `b` from a banner source of
// `size` bytes at `src` (null: none); the icon count, 0 when the source is
// not written (nothing changed then).
s32 tRECORD_BannerFromSource(NANDBanner& b, const u8* src, s32 size);
