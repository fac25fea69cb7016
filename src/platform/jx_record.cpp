// Save slots and banner: the start-up check, the save, load and banner
// machines and the slot table. Each machine is stepped once per frame from
// a task and never blocks the frame; a step that shows a notice or asks a
// question waits in that task, frame by frame, for the message window and
// the player's answer. Flash work runs on the flash-memory thread, and
// buffers and path strings handed to a request stay untouched until the
// queue has been seen empty.
#include "platform/jx_record.h"
#include <cstdio>
#include <cstring>
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_fs.h"
#include "game/u_etc.h"
#include "engine/sjistoucs2.h"
#include "engine/vq_msg.h"
#include "menu/ruv_if.h"
#include "script/scp_talk.h"
#include "ui/scp_msg.h"
#include "engine/frame_stubs.h"
#include "platform/jx_home.h"
#include "engine/vq_sys.h"
#include "sdk/sc.h"

s32 tRECORD_SaveStat;
s32 tRECORD_banner_org_size;
s32 tRECORD_save_slot_no;
s32 tRECORD_load_slot_no;
s32 tRECORD_sttup_exe_lv;
s32 tRECORD_save_exe_lv;
s32 tRECORD_load_exe_lv;
s32 tRECORD_banner_exe_lv;
s32 tRECORD_sttup_fade_in;
NANDBanner tRECORD_banner_data;

namespace {
// Step of a machine that has met a fatal flash error: it shows its notice
// once and then waits for ever (the player must switch the console off).
constexpr s32 kHalted = 100;
// Save machine: ended (the window is closed), reports 1 from now on.
constexpr s32 kSaveEnded = 101;

// Result words of the requests and what they fill.
s32 sttup_result, save_result, load_result, banner_result, delete_result;
s32 banner_able, user_able;
s32 sttup_ret_lv;      // step the start-up check returns to from 18
s32 sttup_delete_id;   // slot (0..7) or 31 (banner) being deleted
s32 save_ret_lv;       // step the save machine returns to from 13
u8* tRECORD_save_buff_addr;
u8* tRECORD_load_buff_addr;
u8* banner_src;
s32 banner_src_size;
char tRECORD_save_path_name[64];
char tRECORD_load_path_name[64];
char tRECORD_banner_path_name[64];
char tRECORD_delete_path_name[64];

// "%s/tavrin_usr%02d" (slot) or "%s/banner.bin" (slot < 0) in the home directory.
void slot_path(char (&out)[64], s32 slot) {
  if (slot < 0) std::snprintf(out, sizeof out, "%s/banner.bin", tNAND_GetHomeDirPath());
  else std::snprintf(out, sizeof out, "%s/tavrin_usr%02d", tNAND_GetHomeDirPath(), slot);
}

bool slot_ok(s32 slot) { return slot >= 0 && slot < TRECORD_SLOT_NUM; }

void fade() {
  if (tRECORD_sttup_fade_in == 0) {
    FadeSet(6, 15);
    tRECORD_sttup_fade_in = 1;
  }
}

void free_file_list() {
  _vq_free(tRECORD_flist_buf);
  _vq_free(tRECORD_flist_info);
  tRECORD_flist_buf = nullptr;
  tRECORD_flist_info = nullptr;
  tRECORD_flist_num = 0;
}

// No blocks (-9) or no files (-11) left while writing: the notice, then a
// wait that never ends. False for any other result.
bool stop_if_full(s32 result, s32& lv) {
  if (result != NAND_RESULT_MAXBLOCKS && result != NAND_RESULT_MAXFILES) return false;
  fade();
  scp_message(result == NAND_RESULT_MAXBLOCKS ? 999034 : 999036);
  lv = kHalted;
  return true;
}

void save_ended_writing() {
  tHOME_SetBanSwitch(0);
  tRECORD_SaveStat = 0;
}

// Start without saving, or back to the console menu.
void start_or_menu(s32 from) {
  // Any answer but the first, a cancel included, leaves the game.
  s32 sel = scp_message_select("セーブなしで始める", "Wiiメニュー画面に戻る", nullptr, nullptr, nullptr, nullptr,
                               nullptr);
  if (sel != 0) OSReturnToMenu();
  sttup_ret_lv = from;
  tRECORD_sttup_exe_lv = 18;
}

}  // namespace

void tRECORD_Init() {
  tNAND_Init();
  tRECORD_banner_org_size = static_cast<s32>(FsGetSize(TRECORD_BANNER_SOURCE));
  tRECORD_save_enable_flg = 1;
  tRECORD_sttup_exe_lv = tRECORD_save_exe_lv = tRECORD_load_exe_lv = tRECORD_banner_exe_lv = 0;
  tRECORD_flist_buf = nullptr;
  tRECORD_flist_info = nullptr;
  tRECORD_flist_num = 0;
}

void tRECORD_StartSttup() {
  tRECORD_sttup_exe_lv = 0;
  tRECORD_sttup_fade_in = 1;
}
void tRECORD_StartSttup2() {
  tRECORD_sttup_exe_lv = 0;
  tRECORD_sttup_fade_in = 0;
}
s32 tRECORD_check_exec_fade() { return tRECORD_sttup_fade_in; }

s32 tRECORD_ExeSttup() {
  switch (tRECORD_sttup_exe_lv) {
    case 0:
      if (tNAND_GetHomeDirPath()[0] == 0 || tNAND_GetOwnerId() == 0xffffffffu || tNAND_GetGroupId() == 0xffff) {
        tNAND_RegGetHomeDirPath(&sttup_result);
        tRECORD_sttup_exe_lv = 1;
      } else {
        tRECORD_sttup_exe_lv = 3;
      }
      return 0;
    case 1:
      if (tNAND_Sync(0)) return 0;
      if (sttup_result == 0)
        tRECORD_sttup_exe_lv = tNAND_GetHomeDirPath()[0] != 0 && tNAND_GetOwnerId() != 0xffffffffu &&
                                       tNAND_GetGroupId() != 0xffff
                                   ? 3
                                   : 20;
      else tRECORD_sttup_exe_lv = sttup_result == NAND_RESULT_CORRUPT ? 19 : 20;
      return 0;
    case 3:
      // A list from an earlier pass (before deleting broken files) is
      // dropped before the next one replaces it.
      free_file_list();
      tNAND_RegGetHomeDirList(&tRECORD_flist_buf, &tRECORD_flist_info, &tRECORD_flist_num, &sttup_result);
      tRECORD_sttup_exe_lv = 2;
      return 0;
    case 2: {
      if (tNAND_Sync(0)) return 0;
      if (sttup_result != 0) {
        tRECORD_sttup_exe_lv = sttup_result == NAND_RESULT_CORRUPT ? 19 : 20;
        return 0;
      }
      if (tRECORD_GetSlotListFromFileList(nullptr) == NAND_RESULT_CORRUPT) {
        tRECORD_sttup_exe_lv = 19;
        return 0;
      }
      u32 max = 0;
      for (const auto& s : tRECORD_slot_tbl) max = s.headline.save_cnt > max ? s.headline.save_cnt : max;
      set_save_count(max);
      tRECORD_sttup_exe_lv = 6;
      return 0;
    }
    case 6: {
      bool broken = tRECORD_banner_lv == TRECORD_BROKEN;
      for (const auto& s : tRECORD_slot_tbl) broken |= s.lv == TRECORD_BROKEN;
      tRECORD_sttup_exe_lv = broken ? 7 : 4;
      return 0;
    }
    case 7:
      fade();
      scp_message(999016);
      tRECORD_sttup_exe_lv = scp_message_YN() == 1 ? 8 : 4;
      return 0;
    case 8: {
      s32 id = -1;
      if (tRECORD_banner_lv == TRECORD_BROKEN) {
        id = TNAND_RECORD_BANNER;
      } else {
        for (s32 i = TRECORD_SLOT_NUM - 1; i >= 0 && id < 0; --i)
          if (tRECORD_slot_tbl[i].lv == TRECORD_BROKEN) id = i;
      }
      if (id < 0) {
        tRECORD_sttup_exe_lv = 3;
        return 0;
      }
      sttup_delete_id = id;
      slot_path(tRECORD_delete_path_name, id == TNAND_RECORD_BANNER ? -1 : id);
      tNAND_RegDelete(tRECORD_delete_path_name, &sttup_result);
      tRECORD_sttup_exe_lv = 9;
      return 0;
    }
    case 9:
      if (tNAND_Sync(0)) return 0;
      if (sttup_result == 0) {
        if (sttup_delete_id == TNAND_RECORD_BANNER) tRECORD_banner_lv = TRECORD_EMPTY;
        else tRECORD_slot_tbl[sttup_delete_id].lv = TRECORD_EMPTY;
        tRECORD_sttup_exe_lv = 8;
      } else {
        tRECORD_sttup_exe_lv = sttup_result == NAND_RESULT_CORRUPT ? 19 : 20;
      }
      return 0;
    case 4: {
      s32 n = 0;
      for (const auto& s : tRECORD_slot_tbl) n += s.lv == TRECORD_NOFILE;
      s32 banner_size = tRECORD_banner_lv == TRECORD_NOFILE ? tRECORD_banner_org_size : 0;
      tNAND_RegCheckEmpty(banner_size, n, static_cast<s32>(TRECORD_SLOT_FILE_SIZE), &banner_able, &user_able,
                          &sttup_result);
      tRECORD_sttup_exe_lv = 5;
      return 0;
    }
    case 5: {
      if (tNAND_Sync(0)) return 0;
      if (sttup_result < 0) {
        tRECORD_sttup_exe_lv = 20;
        return 0;
      }
      s32 valid = 0;
      for (const auto& s : tRECORD_slot_tbl) valid += s.lv == TRECORD_VALID;
      if (sttup_result > 0 && valid == 0) {
        tRECORD_sttup_exe_lv = (sttup_result & (NAND_CHECK_HOME_NOSPACE | NAND_CHECK_SYS_NOSPACE)) ? 21 : 22;
        return 0;
      }
      if (tRECORD_banner_lv == TRECORD_NOFILE) tRECORD_banner_lv = banner_able ? TRECORD_EMPTY : TRECORD_NOROOM;
      s32 room = user_able;
      for (auto& s : tRECORD_slot_tbl) {
        if (s.lv != TRECORD_NOFILE) continue;
        s.lv = room > 0 ? TRECORD_EMPTY : TRECORD_NOROOM;
        --room;
      }
      sttup_ret_lv = 16;
      tRECORD_sttup_exe_lv = 16;
      return 0;
    }
    case 21: {
      // 128 KB blocks to free: the banner and two slot files, rounded up.
      s32 blocks = (tRECORD_banner_org_size + 262144 + 8191) / 131072;
      itoUTF16(gNum[12], blocks);
      fade();
      scp_message2(999006, 999007);
      start_or_menu(21);
      return 0;
    }
    case 22:
      fade();
      scp_message2(999010, 999011);
      start_or_menu(22);
      return 0;
    case 20:
      fade();
      scp_message(999002);
      scp_message_close();
      sttup_ret_lv = 20;
      tRECORD_sttup_exe_lv = 18;
      return 0;
    case 18:
      fade();
      scp_message(999014);
      if (scp_message_YN() == 1) {
        tRECORD_save_enable_flg = 0;
        sttup_ret_lv = 16;
        tRECORD_sttup_exe_lv = 16;
      } else {
        tRECORD_sttup_exe_lv = sttup_ret_lv;
      }
      return 0;
    case 19:
      fade();
      scp_message(999004);
      scp_message_close();
      tRECORD_sttup_exe_lv = kHalted;
      return 0;
    case 16:
      free_file_list();
      return 1;
    default:
      return 0;
  }
}

void tRECORD_StartSave2(s32 slot) {
  tRECORD_save_slot_no = slot;
  tRECORD_save_exe_lv = 0;
}

s32 tRECORD_ExeSave() {
  switch (tRECORD_save_exe_lv) {
    case 0:
      tRECORD_save_exe_lv = tRECORD_save_enable_flg ? 4 : 1;
      return 0;
    case 1:
      scp_message(999020);
      if (scp_message_YN() == 1) {
        tRECORD_save_exe_lv = 2;
      } else {
        save_ret_lv = 1;
        tRECORD_save_exe_lv = 13;
      }
      return 0;
    case 2:
      tRECORD_StartSttup();
      tRECORD_save_exe_lv = 3;
      return 0;
    case 3:
      if (tRECORD_ExeSttup() == 1) tRECORD_save_exe_lv = tRECORD_save_enable_flg ? 4 : 1;
      return 0;
    case 4: {
      s32 lv = slot_ok(tRECORD_save_slot_no) ? tRECORD_slot_tbl[tRECORD_save_slot_no].lv : TRECORD_NOFILE;
      if (lv == TRECORD_EMPTY || lv == TRECORD_VALID) {
        tRECORD_save_exe_lv = 9;
      } else {
        // The check has left no room for this slot (or found it broken):
        // the save cannot be made, so say so and end rather than wait.
        scp_message(999002);
        tRECORD_save_exe_lv = 14;
      }
      return 0;
    }
    case 9:
      tHOME_SetBanSwitch(1);
      tRECORD_SaveStat = 1;
      tRECORD_save_buff_addr = static_cast<u8*>(_vq_malloc(TRECORD_SLOT_FILE_SIZE));
      if (!tRECORD_save_buff_addr) {
        save_ended_writing();
        tRECORD_save_exe_lv = 11;
        return 0;
      }
      game_env_to_image(GameEnv, tRECORD_save_buff_addr);
      slot_path(tRECORD_save_path_name, tRECORD_save_slot_no);
      tNAND_RegSave(tRECORD_save_path_name, NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0, tRECORD_save_buff_addr,
                    TRECORD_SLOT_FILE_SIZE, &save_result);
      tRECORD_save_exe_lv = 10;
      return 0;
    case 10:
      if (tNAND_Sync(0)) return 0;
      _vq_free(tRECORD_save_buff_addr);
      tRECORD_save_buff_addr = nullptr;
      if (save_result == 0) {
        tRECORD_save_exe_lv = 7;
        return 0;
      }
      save_ended_writing();
      tNAND_ErrMsg(save_result);
      if (!stop_if_full(save_result, tRECORD_save_exe_lv)) tRECORD_save_exe_lv = 11;
      return 0;
    case 11:
      // After a failed write the player is asked whether to give up (a
      // flash that keeps refusing would otherwise retry for ever); "no"
      // runs the check again and writes again.
      scp_message(999028);
      scp_message_close();
      save_ret_lv = 2;
      tRECORD_save_exe_lv = 13;
      return 0;
    case 7:
      if (tRECORD_banner_lv == TRECORD_EMPTY) {
        tRECORD_banner_exe_lv = 0;
        if (tRECORD_ExeBannerSave() == 1) {
          save_ended_writing();
          tRECORD_save_exe_lv = 12;
        } else {
          tRECORD_save_exe_lv = 8;
        }
      } else {
        save_ended_writing();
        tRECORD_save_exe_lv = 12;
      }
      return 0;
    case 8:
      if (tRECORD_ExeBannerSave() == 1) {
        save_ended_writing();
        tRECORD_save_exe_lv = 12;
      }
      return 0;
    case 12:
      scp_message(999030);
      scp_message_close();
      tRECORD_save_exe_lv = 14;
      return 0;
    case 13:
      scp_message(999022);
      tRECORD_save_exe_lv = scp_message_YN() == 1 ? 14 : save_ret_lv;
      return 0;
    case 14:
      _vq_free(tRECORD_save_buff_addr);
      tRECORD_save_buff_addr = nullptr;
      scp_message_close();
      tRECORD_save_exe_lv = kSaveEnded;
      return 1;
    case kSaveEnded:
      return 1;
    default:
      return 0;
  }
}

void tRECORD_StartLoad2(s32 slot) {
  tRECORD_load_slot_no = slot;
  tRECORD_load_exe_lv = 0;
}

s32 tRECORD_ExeLoad() {
  switch (tRECORD_load_exe_lv) {
    case 0:
      tRECORD_load_exe_lv = 5;
      return 0;
    case 5:
      // One byte more than a slot file: a longer file reads 17409 bytes and
      // is refused like a shorter one.
      tRECORD_load_buff_addr = static_cast<u8*>(_vq_malloc(TRECORD_SLOT_FILE_SIZE + 1));
      if (!tRECORD_load_buff_addr) {
        load_result = NAND_RESULT_ALLOC_FAILED;
        tRECORD_load_exe_lv = TRECORD_LOAD_NOTICE_LV;
        return 0;
      }
      slot_path(tRECORD_load_path_name, tRECORD_load_slot_no);
      tNAND_RegLoad(tRECORD_load_path_name, tRECORD_load_buff_addr, TRECORD_SLOT_FILE_SIZE + 1, &load_result);
      tRECORD_load_exe_lv = 6;
      return 0;
    case 6:
      if (tNAND_Sync(0)) return 0;
      if (load_result == static_cast<s32>(TRECORD_SLOT_FILE_SIZE)) {
        game_env_from_image(tRECORD_load_buff_addr, LoadGameEnv);
        tRECORD_load_exe_lv = 9;
      } else {
        tNAND_ErrMsg(load_result);
        tRECORD_load_exe_lv = TRECORD_LOAD_NOTICE_LV;
      }
      _vq_free(tRECORD_load_buff_addr);
      tRECORD_load_buff_addr = nullptr;
      return 0;
    case TRECORD_LOAD_NOTICE_LV:
      scp_message(999032);
      scp_message_close();
      tRECORD_load_exe_lv = 10;
      return 0;
    case 9:
      return 1;
    case 10:
      // The failure stays reported: LoadGameEnv does not hold the slot.
      return -1;
    default:
      return 0;
  }
}

s32 tRECORD_load_result() { return load_result; }

s32 tRECORD_ExeBannerSave() {
  switch (tRECORD_banner_exe_lv) {
    case 0:
      std::memset(&tRECORD_banner_data, 0, sizeof tRECORD_banner_data);
      NANDInitBanner(&tRECORD_banner_data, 0, u"Dummy title", u"Dummy comment");
      banner_src = nullptr;
      banner_src_size = 0;
      // A missing source is skipped, not loaded: a load of a missing file
      // stops the program.
      if (tRECORD_banner_org_size > 0)
        banner_src = static_cast<u8*>(FsAlloc(TRECORD_BANNER_SOURCE, &banner_src_size, 2 | 4));
      tRECORD_banner_exe_lv = 1;
      return 0;
    case 1: {
      if (FsSync(0) > 0) return 0;
      NANDBanner& b = tRECORD_banner_data;
      const s32 n = tRECORD_BannerFromSource(b, banner_src, banner_src_size);
      if (n == 0) {
        tRECORD_banner_exe_lv = 3;
        return 0;
      }
      slot_path(tRECORD_banner_path_name, -1);
      tNAND_RegSave(tRECORD_banner_path_name, NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0, &b,
                    NANDBannerSize(static_cast<u32>(n)), &banner_result);
      tRECORD_banner_exe_lv = 2;
      return 0;
    }
    case 2:
      if (tNAND_Sync(0)) return 0;
      if (stop_if_full(banner_result, tRECORD_banner_exe_lv)) return 0;
      if (banner_result != 0) tNAND_ErrMsg(banner_result);
      tRECORD_banner_exe_lv = 3;
      return 0;
    case 3:
      _vq_free(banner_src);
      banner_src = nullptr;
      return 1;
    default:
      return 0;
  }
}

s32 tRECORD_Saving() { return tRECORD_SaveStat; }

s32 tRECORD_RemoveSaveData(s32 slot_no) {
  slot_path(tRECORD_delete_path_name, slot_no < 0 ? -1 : slot_no);
  delete_result = -1;
  tNAND_RegDelete(tRECORD_delete_path_name, &delete_result);
  while (tNAND_Sync(0)) TsWait(1);
  return delete_result == 0 ? 1 : 0;
}

s32 tRECORD_RemoveSaveDataAll() {
  s32 any = 0;
  for (s32 slot = -1; slot < TRECORD_SLOT_NUM; ++slot) any |= tRECORD_RemoveSaveData(slot);
  return any;
}
