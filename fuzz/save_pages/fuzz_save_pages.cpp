// Fuzzes what the save and load pages read: the input is two bytes (the
// slots holding the file, one bit each; flags: 1 saving possible, 2 a
// current field, 4..0x70 the listing error of the slots) and a slot file.
// Its first 64 bytes give each listed slot's headline as the listing reads
// them (the scene name left unterminated), the slot table is built from
// the listing, and every slot's line and details are made on both pages
// (the save page's current game too) over sheets made once by the sheet
// writer; every text must end inside its buffer. Then the file, padded or
// cut to a save, is the loaded game whose settings the first scene after
// a load re-applies, the bytes past a save (or the whole file when it is
// shorter) being the wallpaper file it reads.
#include <cstdint>
#include <cstring>
#include <string>
#include "engine/vqfa.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_if.h"
#include "menu/ruv_saveload.h"
#include "platform/jx_record.h"
#include "sdk/os_arena.h"
#include "tests/script/state_sheets.h"
#include "tools/lib/param_writer.h"
#include "ui/ruv_common.h"
#include "ui/ruv_data.h"
#include "ui/ruv_main.h"
#include "ui/ruv_pages.h"

#include "fuzz/param_stubs.h"
#include "fuzz/btl_param_stubs.h"
#include "fuzz/state_stubs.h"

_FLD_SLOT* CurrentFld;
_OBJECT* Player1;
void* ruv_wall_data;
u32 ruv_wall_size;
u32 save_count;
s32 Loaded_flag;
void set_save_count(u32 count) { save_count = count; }
#include "fuzz/menu_page_stubs.h"
// What the pages' objects and the sound layer would do: nothing here.
const RuvMember& ruv_member(s32 party_id) {
  static const RuvMember kRows[2] = {{0, "bon_qx.tpl"}, {0, "bon_blue.tpl"}};
  return kRows[party_id == 1 ? 0 : 1];
}
void ruv_spr_tex_name(_EASY_SPR*, const char*) {}
s32 ruv_item_force_use_check(_RUV_WORK*, s32 target_type) { return target_type & 1; }
s32 UseEchoRadar(s32) { return 0; }
void PlaySe(s32, s32) {}
void ExecSettingSoundMode(s32) {}
void ExecSettingBgmVolume(s32) {}
void ExecSettingSeVolume(s32) {}
s32 SndGetOutPutMode() { return 0; }
int PlayBgm(int) { return 0; }
void _vq_free(void*) {}
// The move-pack jump of the map-flag unit: never taken here.
void TsWait(s32) {}
void scp_fade_set(s32, s32, s32) {}
void scp_map_jump2(const char*, s32, s32, s32) {}
void _vq_delay_free(void*, u32, s32) {}
// The wallpaper file: the input's bytes past the save, in a block of
// exactly their size.
namespace {
const u8* g_wall;
size_t g_wall_size;
}  // namespace
void* FsAllocWX(const char*, s32* size) {
  if (!g_wall_size) return nullptr;
  void* p = _vq_malloc(static_cast<u32>(g_wall_size));
  std::memcpy(p, g_wall, g_wall_size);
  *size = static_cast<s32>(g_wall_size);
  return p;
}

namespace {
_FLD_SLOT g_slot;
MAPFLAG_PARAM_SHEET_TAG g_map;
_EASY_FNT g_fnt[25 + 32];
_EASY_SPR g_spr[14];

void load_sheets() {
  OSInitMemory();
  fuzz_sheets_prepare(state_test::sheets());
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (s32 i = 0; i < 3; ++i) GameEnv.party_id[i] = i + 1;
  party_change_end();
  std::memset(g_map.fld_name, 'A', sizeof g_map.fld_name);  // no terminator
  std::memcpy(g_map.fld_file, "tst01", 6);
  g_slot.map_flag = &g_map;
}

void terminated(const char* s, size_t n) {
  if (!std::memchr(s, 0, n)) __builtin_trap();
}
// Every text shown ends: a page buffer within its bytes, anything else
// (literals, character names) within a line's worth.
void texts_end(const RUV_SAVELOAD_WORK& p) {
  for (const _EASY_FNT* f : p.fnt_ctrl)
    if (f && f->str) terminated(f->str, 256);
  for (const _EASY_FNT* f : p.fnt_ctrl2)
    if (f && f->str) terminated(f->str, 256);
  for (auto& t : p.fnt_data) terminated(t, sizeof t);
  for (auto& t : p.fnt_data2) terminated(t, sizeof t);
  for (auto& t : p.situ) terminated(t, sizeof t);
  for (auto& t : p.place) terminated(t, sizeof t);
  for (auto& t : p.cur_place) terminated(t, sizeof t);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (load_sheets(), true);
  (void)ready;
  if (size < 2) return 0;
  const u8 slots = data[0], flags = data[1];
  const u8* file = data + 2;
  const size_t n = size - 2;
  fuzz_param_alloc_reset();
  // The listing: a file of a headline's 64 bytes or more lists its
  // headline, a shorter one fails; the flags may fail every entry.
  static tNAND_FLIST_INFO info[TRECORD_SLOT_NUM];
  static const s32 kErr[8] = {0, 0, 0, NAND_RESULT_CORRUPT, NAND_RESULT_ECC_CRIT, NAND_RESULT_EXISTS, 1, -1};
  s32 num = 0;
  for (s32 s = 0; s < TRECORD_SLOT_NUM; ++s) {
    if (!(slots & (1 << s))) continue;
    tNAND_FLIST_INFO& e = info[num++];
    e = {};
    e.record_id = s;
    e.err_no = n < 64 ? 1 : kErr[(flags >> 4) & 7];
    if (n >= 64) game_headline_from_image(file, e.headline);
  }
  tRECORD_flist_info = info;
  tRECORD_flist_num = num;
  tRECORD_GetSlotListFromFileList(nullptr);
  tRECORD_flist_info = nullptr;
  tRECORD_flist_num = 0;
  tRECORD_save_enable_flg = flags & 1;
  CurrentFld = (flags & 2) ? &g_slot : nullptr;
  _RUV_WORK w{};
  for (s32 i = 0; i < 3; ++i) w.party_id[i] = n > 0 ? s8(file[i % n]) : 0;
  for (s32 o = 0; o <= 1; ++o) {
    static RUV_SAVELOAD_WORK p;
    p = {};
    p.w = &w;
    p.o = o;
    p.page = 45 + o;
    for (s32 k = 0; k < 25; ++k) p.fnt_ctrl[k] = &(g_fnt[k] = {});
    for (s32 k = 0; k < 32; ++k) p.fnt_ctrl2[k] = &(g_fnt[25 + k] = {});
    for (s32 k = 0; k < 14; ++k) p.spr_ctrl[k] = &(g_spr[k] = {});
    for (s32 s = -1; s <= TRECORD_SLOT_NUM; ++s) {
      if (o) {
        set_save_data_info2(&p, s);
        set_save_data_active_info2(&p, s);
      } else {
        set_save_data_info(&p, s);
        set_save_data_active_info(&p, s);
      }
      texts_end(p);
    }
    if (!o) ruv_sl_current_game(&p);
    texts_end(p);
  }
  (void)tRECORD_GetNewSaveDataCount();
  // The loaded game and its wallpaper file.
  static u8 image[GAME_ENV_SIZE];
  std::memset(image, 0, sizeof image);
  std::memcpy(image, file, n < GAME_ENV_SIZE ? n : GAME_ENV_SIZE);
  game_env_from_image(image, GameEnv);
  g_wall = n > GAME_ENV_SIZE ? file + GAME_ENV_SIZE : file;
  g_wall_size = n > GAME_ENV_SIZE ? n - GAME_ENV_SIZE : n;
  Loaded_flag = 1;
  LoadedFirstMapChangeFunc();
  if (Loaded_flag != 0 || GameEnv.bgm_no != 0) __builtin_trap();
  if (ruv_wall_data && !vqfa_check(ruv_wall_data, ruv_wall_size)) __builtin_trap();
  (void)ruv_wall_number();
  ruv_wall_data = nullptr;
  ruv_wall_size = 0;
  party_change_end();
  return 0;
}
