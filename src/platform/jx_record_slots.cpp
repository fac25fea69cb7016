// The slot table of the save layer and what the pages ask of it: the table
// built from the home directory's listing, each slot's state and headline,
// the newest save, whether saving is possible.
#include "menu/ruv_if.h"
#include "platform/jx_record.h"

// Builds a state and headline for the eight slots, and a state for the banner, from the home
// directory's listing, and answers the pages from that table. The start-up check fills the list
// globals first and then calls tRECORD_GetSlotListFromFileList, so the queries mean something once
// that has run. The check later changes NOFILE entries to EMPTY or NOROOM in place.
tRECORD_SLOT tRECORD_slot_tbl[TRECORD_SLOT_NUM];
s32 tRECORD_banner_lv;
s32 tRECORD_save_enable_flg;
char* tRECORD_flist_buf;
tNAND_FLIST_INFO* tRECORD_flist_info;
s32 tRECORD_flist_num;

namespace {
bool slot_ok(s32 slot) { return slot >= 0 && slot < TRECORD_SLOT_NUM; }
}  // namespace

s32 tRECORD_GetSlotListFromFileList(s32* err_no) {
  for (auto& s : tRECORD_slot_tbl) s = {};
  tRECORD_banner_lv = TRECORD_NOFILE;
  if (err_no) *err_no = -1;
  s32 ret = 0;
  for (s32 i = 0; i < tRECORD_flist_num && tRECORD_flist_info; ++i) {
    const tNAND_FLIST_INFO& e = tRECORD_flist_info[i];
    s32 id = e.record_id;
    if (!slot_ok(id) && id != TNAND_RECORD_BANNER) continue;
    // Broken unless the entry read cleanly. A returned NAND_RESULT_CORRUPT halts the start-up
    // check, while other errors leave a broken entry that it offers to delete.
    s32 lv = TRECORD_BROKEN;
    if (e.err_no == 0) {
      lv = TRECORD_VALID;
    } else if (e.err_no == NAND_RESULT_CORRUPT) {
      ret = NAND_RESULT_CORRUPT;
      if (err_no) *err_no = id;
    } else if (e.err_no == NAND_RESULT_AUTHENTICATION || e.err_no == NAND_RESULT_ECC_CRIT) {
      ret = NAND_RESULT_ECC_CRIT;
      if (err_no) *err_no = id;
    }
    if (id == TNAND_RECORD_BANNER) {
      tRECORD_banner_lv = lv;
    } else {
      tRECORD_slot_tbl[id].lv = lv;
      if (lv == TRECORD_VALID) tRECORD_slot_tbl[id].headline = e.headline;
    }
  }
  return ret;
}

tRECORD_SLOT* tRECORD_GetSlotDat(s32 slot) { return slot_ok(slot) ? &tRECORD_slot_tbl[slot] : nullptr; }

s32 tRECORD_GetSlotState(s32 slot) {
  if (!slot_ok(slot)) return TRECORD_NOFILE;
  const tRECORD_SLOT& s = tRECORD_slot_tbl[slot];
  // A file with no play time is reported as empty, though the table still says valid; the save
  // machine reads the table itself and accepts both.
  if (s.lv == TRECORD_VALID && s.headline.playtime == 0) return TRECORD_EMPTY;
  return s.lv;
}

s32 tRECORD_GetSaveDataPresence() {
  for (s32 i = 0; i < TRECORD_SLOT_NUM; ++i) {
    s32 st = tRECORD_GetSlotState(i);
    if (st == TRECORD_VALID || st == TRECORD_BROKEN) return 1;
  }
  return 0;
}

// The strict comparison keeps the lowest slot on a tie: counts 3, 7, 7 in slots 0 to 2 give slot
// 1. With no saves it also returns 0, so presence has to be asked separately.
s32 tRECORD_GetNewSaveDataCount() {
  s32 best = 0;
  u32 max = 0;
  for (s32 i = 0; i < TRECORD_SLOT_NUM; ++i) {
    if (tRECORD_slot_tbl[i].headline.save_cnt > max) {
      max = tRECORD_slot_tbl[i].headline.save_cnt;
      best = i;
    }
  }
  set_save_count(max);
  return best;
}

s32 tRECORD_GetSavePossible() { return tRECORD_save_enable_flg; }
