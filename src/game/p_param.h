// The parameter database: the 37 sheets of "system/param.bin", used in place
// after one preparation at load, their finders, and the message texts of the
// message window. Row layouts: game/p_param_rows.h; file format:
// docs/formats/param.md.
#pragma once
#include "base/types.h"
#include "game/p_param_rows.h"
#include "engine/vq_msg.h"

// ---- sheet globals (null until loaded, and null for a sheet that is missing
// from the pack or was refused at load) ----
extern PARAM_SHEET* pc_param_sheet;
extern PARAM_SHEET* enemy_area_param_sheet;
extern PARAM_SHEET* enemy_encounter_sheet;
extern PARAM_SHEET* job_param_sheet;
extern PARAM_SHEET* personality_param_sheet;
extern PARAM_SHEET* code_param_sheet;
extern PARAM_SHEET* condition_param_sheet;
extern PARAM_SHEET* situation_param_sheet;
extern PARAM_SHEET* force_param_sheet;
extern PARAM_SHEET* item_param_sheet;
extern PARAM_SHEET* license_param_sheet;
extern PARAM_SHEET* bonbon_rank_param_sheet;
extern PARAM_SHEET* key_param_sheet;
extern PARAM_SHEET* tv_param_sheet;
extern PARAM_SHEET* enemy_book_param_sheet;
extern PARAM_SHEET* catalog_param_sheet;
extern PARAM_SHEET* work_param_sheet;
extern PARAM_SHEET* colony_param_sheet;
extern PARAM_SHEET* maplink_param_sheet;
extern PARAM_SHEET* people_rank_param_sheet;
extern PARAM_SHEET* style_param_sheet;
extern PARAM_SHEET* shopp_param_sheet;
extern PARAM_SHEET* netshop_param_sheet;
extern PARAM_SHEET* single_param_sheet;
extern PARAM_SHEET* mapflag_param_sheet;
extern PARAM_SHEET* gps_param_sheet;
extern PARAM_SHEET* gps_plus_param_sheet;
extern PARAM_SHEET* msg_se_param_sheet;
extern PARAM_SHEET* cmn_param_sheet[5];  // city, world, dungeon, hidden key, rock
extern PARAM_SHEET* movepack_param_sheet;
extern PARAM_SHEET* word_param_sheet;
extern PARAM_SHEET* sweeper_param_sheet;
extern PARAM_SHEET* enemy_param_sheet;

extern void* param_data;    // the loaded "system/param.bin"
// message_data, the loaded "system/msg.bin": engine/vq_msg.h

// Item lookups by id use this table when the sheet holds ids 0..255 in order.
extern ITEM_PARAM_SHEET_TAG* item_tbl[256];
extern s32 item_tbl_fst;

// First row of a sheet (the header's `tag`), as the row type.
template <class T>
inline T* param_rows(const PARAM_SHEET* sheet) { return static_cast<T*>(sheet->tag.get()); }

// ---- loading ----
void game_msg_load();
void game_param_load();
// Prepares a loaded "system/param.bin" image of `size` bytes in place: every
// sheet's init runs in load order and the globals are set. A sheet whose
// header, rows or entry lie outside the image is refused with a developer
// message and stays null. The image must lie in game memory and stay there.
void param_data_prepare(void* image, u32 size);
// Clears every global (the image itself is not touched); for tests.
void param_data_reset();

// Sheet inits, run by the loader in this order with the sheet's entry (null
// when missing) and the bytes available from the entry's start.
void init_PC_PARAM_SHEET(void* entry, u32 size);
void init_ENEMY_AREA_PARAM_SHEET(void* entry, u32 size);
void init_ENEMY_ENCOUNTER_SHEET(void* entry, u32 size);
void init_JOB_PARAM_SHEET(void* entry, u32 size);
void init_PERSONALITY_PARAM_SHEET(void* entry, u32 size);
void init_CODE_PARAM_SHEET(void* entry, u32 size);
void init_CONDITION_PARAM_SHEET(void* entry, u32 size);
void init_SITUATION_PARAM_SHEET(void* entry, u32 size);
void init_FORCE_PARAM_SHEET(void* entry, u32 size);
void init_ITEM_PARAM_SHEET(void* entry, u32 size);
void init_LICENSE_PARAM_SHEET(void* entry, u32 size);
void init_BONBON_RANK_PARAM_SHEET(void* entry, u32 size);
void init_KEY_PARAM_SHEET(void* entry, u32 size);
void init_TV_PARAM_SHEET(void* entry, u32 size);
// The TV rows the schedule could not follow taken out (id cleared, with a
// development line): ids outside 1..31, episodes 0 or above 20, links
// outside the ids or to no kept row, series heads whose chain does not
// lead back to them (game/p_param_tv.cpp).
void tv_sheet_check(PARAM_SHEET* sh);
void init_ENEMY_BOOK_PARAM_SHEET(void* entry, u32 size);
void init_CATALOG_PARAM_SHEET(void* entry, u32 size);
void init_WORK_PARAM_SHEET(void* entry, u32 size);
void init_COLONY_PARAM_SHEET(void* entry, u32 size);
void init_MAPLINK_PARAM_SHEET(void* entry, u32 size);
void init_PEOPLE_RANK_PARAM_SHEET(void* entry, u32 size);
void init_STYLE_PARAM_SHEET(void* entry, u32 size);
void init_SHOPP_PARAM_SHEET(void* entry, u32 size);
void init_NETSHOP_PARAM_SHEET(void* entry, u32 size);
void init_SINGLE_PARAM_SHEET(void* entry, u32 size);
void init_MAPFLAG_PARAM_SHEET(void* entry, u32 size);
void init_GPS_PARAM_SHEET(void* entry, u32 size);
void init_GPS_PLUS_PARAM_SHEET(void* entry, u32 size);
void init_MSG_SE_PARAM_SHEET(void* entry, u32 size);
void init_CMN_PARAM_SHEET(void* entry, u32 size);
void init_MOVEPACK_PARAM_SHEET(void* entry, u32 size);
void init_WORD_PARAM_SHEET(void* entry, u32 size);
void init_SWEEPER_PARAM_SHEET(void* entry, u32 size);
void init_ENEMY_PARAM_SHEET(void* entry, u32 size);

// The description of one sheet, in load order: its pack entry name, its
// init, its row layout (two for the sheets that mix two row kinds, told apart
// by the first u16 of a row: 0 = `row`, 1 = `row2`), the factor of its stored
// count, and its fields addressed by bit. The loader and the sheet writer
// both work from this table.
struct ParamSheetEntry {
  const char* file;
  void (*init)(void* entry, u32 size);
  const Layout* row;
  const Layout* row2;
  s16 div;
  std::span<const ParamBits> bits;
};
extern const ParamSheetEntry param_sheet_order[37];

// ---- finders: the first row whose key equals `id` (compared in full with the
// key loaded at its width and signedness), null when the sheet is missing,
// empty or has no such row; name finders compare the whole text ----
ENEMY_AREA_PARAM_SHEET_TAG* find_ENEMY_AREA_PARAM_SHEET(s32 id);
ENEMY_ENCOUNTER_SHEET_TAG* find_ENEMY_ENCOUNTER_SHEET(s32 id);
CODE_PARAM_SHEET_TAG* find_CODE_PARAM_SHEET(s32 id);
CODE_PARAM_SHEET_TAG* find_name_CODE_PARAM_SHEET(const char* name);
SITUATION_PARAM_SHEET_TAG* find_SITUATION_PARAM_SHEET(s32 id);
FORCE_PARAM_SHEET_TAG* find_FORCE_PARAM_SHEET(s32 id);
FORCE_PARAM_SHEET_TAG* find_name_FORCE_PARAM_SHEET(const char* name);
ITEM_PARAM_SHEET_TAG* find_ITEM_PARAM_SHEET(s32 id);
ITEM_PARAM_SHEET_TAG* find_name_ITEM_PARAM_SHEET(const char* name);
LICENSE_PARAM_SHEET_TAG* find_LICENSE_PARAM_SHEET(s32 id);
BONBON_RANK_PARAM_SHEET_TAG* find_BONBON_RANK_PARAM_SHEET(s32 id);
TV_PARAM_SHEET_TAG* find_TV_PARAM_SHEET(s32 id);
ENEMY_BOOK_PARAM_SHEET_TAG* find_ENEMY_BOOK_PARAM_SHEET(s32 id);
CATALOG_PARAM_SHEET_TAG* find_CATALOG_PARAM_SHEET(s32 id);
WORK_PARAM_SHEET_TAG* find_WORK_PARAM_SHEET(s32 id);
COLONY_PARAM_SHEET_TAG* find_COLONY_PARAM_SHEET(s32 id);
COLONY_PARAM_SHEET_TAG* find_name_COLONY_PARAM_SHEET_uni(const char16_t* name16);
PEOPLE_RANK_PARAM_SHEET_TAG* find_PEOPLE_RANK_PARAM_SHEET(s32 id);
SHOPP_PARAM_SHEET_TAG* find_SHOPP_PARAM_SHEET(s32 id);
NETSHOP_PARAM_SHEET_TAG* find_NETSHOP_PARAM_SHEET(s32 id);
SINGLE_PARAM_SHEET_TAG* find_SINGLE_PARAM_SHEET(s32 id);
MSG_SE_PARAM_SHEET_TAG* find_MSG_SE_PARAM_SHEET(s32 id);
CMN_PARAM_SHEET_TAG* find_CMN_PARAM_SHEET(s32 id);
MOVEPACK_PARAM_SHEET_TAG* find_MOVEPACK_PARAM_SHEET(s32 id);
WORD_PARAM_SHEET_TAG* find_WORD_PARAM_SHEET(s32 id);
SWEEPER_PARAM_SHEET_TAG* find_SWEEPER_PARAM_SHEET(s32 id);
ENEMY_PARAM_SHEET_TAG* find_ENEMY_PARAM_SHEET(s32 id);
// The map-flag row of a map path: the key is component 3 of the path when
// not empty, else component 2, else component 1 ('/' or '\\' separate).
// Null for a path of 128 bytes or more.
MAPFLAG_PARAM_SHEET_TAG* find_MAPFLAG_PARAM_SHEET(const char* path);

// ---- map sheets: links between maps, map flags, move packs, GPS ----
// Path buffers given to these hold 128 bytes; what is written is bounded by
// them and sheet texts are read only within their widths.
// The map-flag row of the current map (a copy).
extern MAPFLAG_PARAM_SHEET_TAG cur_mapflag;
// Opens every exit again: clears the run-time `flag` byte of every link row.
void init_work_maplink();
// The link row of exit exit_id of the current field's map, or null (with
// developer lines when the data has no way out). path_out gets the
// destination's map path, name_out its local name (either may be null).
MAPLINK_PARAM_SHEET_LINK_TAG* find_maplink(char* path_out, char* name_out, s32 exit_id);
// The same row, found without developer lines (the exit switches).
MAPLINK_PARAM_SHEET_LINK_TAG* maplink_exit_row(s32 exit_id);
// A special link's partner and the map row holding it.
struct MAPLINK_PAIR {
  MAPLINK_PARAM_SHEET_WORLD_TAG* map;
  MAPLINK_PARAM_SHEET_LINK_TAG* link;
};
// The partner of a special link (exits 100..299), searched from
// first_map_row along the chain; pair_out (cleared first) gets {its map row,
// itself}. Null when there is none.
MAPLINK_PARAM_SHEET_LINK_TAG* find_tag_pair(MAPLINK_PAIR* pair_out, MAPLINK_PARAM_SHEET_WORLD_TAG* first_map_row,
                                            MAPLINK_PARAM_SHEET_LINK_TAG* link);
// 1 and out = "world/[area/]local" for the local map name (component 1 of
// name) found in a link row; 0 when none.
s32 get_fld_name_local(char* out, const char* name);
// The map-flag row whose `fld_file` is name, or null.
MAPFLAG_PARAM_SHEET_TAG* find2_MAPFLAG_PARAM_SHEET(const char* name);
// Copies row into cur_mapflag; null copies nothing.
void curset_MAPFLAG_PARAM_SHEET(const MAPFLAG_PARAM_SHEET_TAG* row);
// Learns the row's move pack (`f_movepack2` n > 0: bit n of movepack_flag);
// movepack_learning skips the three maps that must not teach one.
void movepack_learning(const MAPFLAG_PARAM_SHEET_TAG* row);
void movepack_learning2(const MAPFLAG_PARAM_SHEET_TAG* row);
// Sets story flag 3647 + `gps_flag_no` (1..128; a larger number is refused).
void gps_map_point_record(const MAPFLAG_PARAM_SHEET_TAG* row);
// The first GPS row of a map name available by its story flag, or null; the
// ...2 form its 1-based index, 0 when none.
GPS_PARAM_SHEET_TAG* find_GPS_PARAM_SHEET(const char* name);
s32 find_GPS_PARAM_SHEET2(const char* name);
// Move-pack travel, inside a task: fade, sound, then the jump to the pack's
// map (no jump when no row has the id).
void movepack_func(s32 id);

// The money amount of a common object (its leading digits, saturated at
// 0x7fffffff), or -1 when `item_name` names an item.
s32 money_check_CMN_PARAM_SHEET_TAG(const CMN_PARAM_SHEET_TAG* row);

// ---- small helpers ----
const char* colony_pride_id2char(s32 n);
s32 posi_enc(char letter);
s32 check_text_start(const char16_t* text16);

// ---- message texts for the message window ----
inline constexpr int kTextLines = 3;
inline constexpr int kTextLineUnits = 24;  // 23 characters and the terminator
struct TEXT_LINE {
  u8 dmy;
  u8 pad;
  char16_t str[kTextLineUnits];
};
static_assert(sizeof(TEXT_LINE) == 50);
struct TEXT_SHEET_TAG {
  u8 dmy;
  u8 se_id;
  u8 pad[2];
  char code[120];
  ptr32<TEXT_LINE> txt[kTextLines];  // null for unused lines
  ptr32<TEXT_SHEET_TAG> next;
};
static_assert(sizeof(TEXT_SHEET_TAG) == 140 && offsetof(TEXT_SHEET_TAG, txt) == 124);

// Message number to a text block newly allocated in the current heap (null
// only when the heap is full); the caller frees it with _vq_free.
TEXT_SHEET_TAG* find_TEXT_SHEET(s32 id);
// Fills a text block's lines from a decoded UTF-16 message: at most three
// lines split at code 10, each cut to 23 characters. `block` has room for
// three line records after its head.
void text_sheet_fill(TEXT_SHEET_TAG* block, const char16_t* decoded);

// ---- services this unit uses that other units provide ----
// Each defaults to a stand-in until its owner lands (see p_param_deps.cpp);
// tests may replace them.
struct ParamServices {
  // Whole-file load of a disc file into game memory; null when absent.
  void* (*load_file)(const char* path, u32* size);
  // Sound id of a sound-name CRC, -1 when none.
  s32 (*sound_id)(u32 crc);
  // Battle motion number of a motion name, negative when unknown.
  s32 (*motion_number)(const char* name);
  // 1 when a disc file exists.
  s32 (*file_exists)(const char* path);
  // Message record {flag, se_id, UTF-16 text} of a number, or null.
  const u8* (*msg_get)(s32 id);
  // Decodes a message record into `dst` (codes expanded).
  void (*msg_decode)(const u8* record, char16_t* dst, u32 dst_units);
  // Checks and prepares a loaded message table of `size` bytes in place:
  // 1 ready, 0 refused (then the built-in table keeps serving).
  s32 (*msg_prepare)(void* table, u64 size);
  // Gives back a loaded file that was refused.
  void (*free_file)(void* image);
  // Shift-JIS to UTF-16 (terminator included, at most dst_units units).
  void (*sjis_to_utf16)(char16_t* dst, u32 dst_units, const char* src);
  // Recomputes the party characters' parameters after loading.
  void (*party_refresh)();
};
extern ParamServices param_services;
extern const ParamServices param_services_default;
