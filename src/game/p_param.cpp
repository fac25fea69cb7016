// Loading "system/param.bin": the pack is prepared in place once, sheet by
// sheet in the fixed load order, and every sheet is then used where it lies.
#include "game/p_param.h"
#include "game/p_param_util.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "engine/endian.h"
#include "game/debug_print.h"
#include "game/game_env.h"
#include "game/pc_param.h"
#include "base/trace.h"

// Finds each sheet of the parameter pack by name, converts it from big-endian to host order where
// it lies and publishes it through a global pointer. game_param_load reads the image,
// param_data_prepare walks param_sheet_order, and each init opens its entry with sheet_open before
// doing its own fix-ups. Those fix-ups turn texts into numbers and into pointers between sheets,
// so the image must stay in memory while any sheet is in use. Conversion overwrites the source
// bytes, so no entry may go through it twice. A refused or absent sheet leaves its global
// untouched, which after a reset means null.
PARAM_SHEET* pc_param_sheet;
PARAM_SHEET* enemy_area_param_sheet;
PARAM_SHEET* enemy_encounter_sheet;
PARAM_SHEET* job_param_sheet;
PARAM_SHEET* personality_param_sheet;
PARAM_SHEET* code_param_sheet;
PARAM_SHEET* condition_param_sheet;
PARAM_SHEET* situation_param_sheet;
PARAM_SHEET* force_param_sheet;
PARAM_SHEET* item_param_sheet;
PARAM_SHEET* license_param_sheet;
PARAM_SHEET* bonbon_rank_param_sheet;
PARAM_SHEET* key_param_sheet;
PARAM_SHEET* tv_param_sheet;
PARAM_SHEET* enemy_book_param_sheet;
PARAM_SHEET* catalog_param_sheet;
PARAM_SHEET* work_param_sheet;
PARAM_SHEET* colony_param_sheet;
PARAM_SHEET* maplink_param_sheet;
PARAM_SHEET* people_rank_param_sheet;
PARAM_SHEET* style_param_sheet;
PARAM_SHEET* shopp_param_sheet;
PARAM_SHEET* netshop_param_sheet;
PARAM_SHEET* single_param_sheet;
PARAM_SHEET* mapflag_param_sheet;
PARAM_SHEET* gps_param_sheet;
PARAM_SHEET* gps_plus_param_sheet;
PARAM_SHEET* msg_se_param_sheet;
// Filled by init_CMN_PARAM_SHEET in load order. The slot depends on which inits succeeded before,
// not on the file name, so the order of the five cmn entries in the table matters.
PARAM_SHEET* cmn_param_sheet[5];
PARAM_SHEET* movepack_param_sheet;
PARAM_SHEET* word_param_sheet;
PARAM_SHEET* sweeper_param_sheet;
PARAM_SHEET* enemy_param_sheet;

// The loaded image that the sheet pointers lead into. Null makes the next game_param_load read the
// pack again.
void* param_data;
// Item rows by id, filled only when the sheet holds exactly the ids 0 to 255 in order.
// item_tbl_fst is 1 in that case, and otherwise the pointers are all null.
ITEM_PARAM_SHEET_TAG* item_tbl[256];
s32 item_tbl_fst;

// The order carries dependencies: item rows look up forces, and enemy rows look up both forces and
// items, so force_param comes before item_param and enemy_param comes last. The number in each
// entry divides the row count of the header, and a second layout marks a sheet with mixed rows.
const ParamSheetEntry param_sheet_order[37] = {
  {"pc_param.bin", init_PC_PARAM_SHEET, &PC_PARAM_SHEET_HEAD_TAG_layout, &PC_PARAM_SHEET_LV_TAG_layout, 1, {}},
  {"enemy_area_param.bin", init_ENEMY_AREA_PARAM_SHEET, &ENEMY_AREA_PARAM_SHEET_TAG_layout, nullptr, 3, {}},
  {"encounter.bin", init_ENEMY_ENCOUNTER_SHEET, &ENEMY_ENCOUNTER_SHEET_TAG_layout, nullptr, 1, {}},
  {"job_param.bin", init_JOB_PARAM_SHEET, &JOB_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"personality_param.bin", init_PERSONALITY_PARAM_SHEET, &PERSONALITY_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"code_param.bin", init_CODE_PARAM_SHEET, &CODE_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"condition_param.bin", init_CONDITION_PARAM_SHEET, &CONDITION_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"situation_param.bin", init_SITUATION_PARAM_SHEET, &SITUATION_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"force_param.bin", init_FORCE_PARAM_SHEET, &FORCE_PARAM_SHEET_TAG_layout, nullptr, 1, FORCE_BITS},
  {"item_param.bin", init_ITEM_PARAM_SHEET, &ITEM_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"license_param.bin", init_LICENSE_PARAM_SHEET, &LICENSE_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"bonbon_rank_param.bin", init_BONBON_RANK_PARAM_SHEET, &BONBON_RANK_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"key_param.bin", init_KEY_PARAM_SHEET, &KEY_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"tv_param.bin", init_TV_PARAM_SHEET, &TV_PARAM_SHEET_TAG_layout, nullptr, 2, {}},
  {"enemy_book_param.bin", init_ENEMY_BOOK_PARAM_SHEET, &ENEMY_BOOK_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"catalog_param.bin", init_CATALOG_PARAM_SHEET, &CATALOG_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"work_param.bin", init_WORK_PARAM_SHEET, &WORK_PARAM_SHEET_TAG_layout, nullptr, 5, {}},
  {"colony_param.bin", init_COLONY_PARAM_SHEET, &COLONY_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"map_link_param.bin", init_MAPLINK_PARAM_SHEET, &MAPLINK_PARAM_SHEET_WORLD_TAG_layout, &MAPLINK_PARAM_SHEET_LINK_TAG_layout, 1, {}},
  {"people_rank_param.bin", init_PEOPLE_RANK_PARAM_SHEET, &PEOPLE_RANK_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"style_param.bin", init_STYLE_PARAM_SHEET, &STYLE_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"shopp_param.bin", init_SHOPP_PARAM_SHEET, &SHOPP_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"net_shop_param.bin", init_NETSHOP_PARAM_SHEET, &NETSHOP_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"single_word_param.bin", init_SINGLE_PARAM_SHEET, &SINGLE_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"map_flag_param.bin", init_MAPFLAG_PARAM_SHEET, &MAPFLAG_PARAM_SHEET_TAG_layout, nullptr, 1, MAPFLAG_BITS},
  {"gps_param.bin", init_GPS_PARAM_SHEET, &GPS_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"gps_plus_param.bin", init_GPS_PLUS_PARAM_SHEET, &GPS_PLUS_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"msg_se_param.bin", init_MSG_SE_PARAM_SHEET, &MSG_SE_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"cmn_city_param.bin", init_CMN_PARAM_SHEET, &CMN_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"cmn_world_param.bin", init_CMN_PARAM_SHEET, &CMN_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"cmn_dungeon_param.bin", init_CMN_PARAM_SHEET, &CMN_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"cmn_hkey_param.bin", init_CMN_PARAM_SHEET, &CMN_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"cmn_rock_param.bin", init_CMN_PARAM_SHEET, &CMN_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"movepack_param.bin", init_MOVEPACK_PARAM_SHEET, &MOVEPACK_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"word_param.bin", init_WORD_PARAM_SHEET, &WORD_PARAM_SHEET_TAG_layout, nullptr, 10, {}},
  {"sweeper_param.bin", init_SWEEPER_PARAM_SHEET, &SWEEPER_PARAM_SHEET_TAG_layout, nullptr, 1, {}},
  {"enemy_param.bin", init_ENEMY_PARAM_SHEET, &ENEMY_PARAM_SHEET_TAG_layout, nullptr, 1, ENEMY_BITS},
};

using namespace param_util;

// Where the map-link rows the load accepted end (the lookups stop there).
namespace param_util {
u8* maplink_rows_end;
}

namespace {
const char* g_cur_file = "";  // entry being prepared, for developer messages

void refuse(const char* why) {
  debug_print_addf("param.bin %s: %s", g_cur_file, why);
}

// The common part of every init: the header to host order, `tag` to the
// first row, the count divided. Rows of a fixed size are checked to lie
// inside the entry and converted. Null when the sheet is refused.
PARAM_SHEET* sheet_open(void* entry, u32 size, const ParamSheetEntry& d) {
  const Layout* row = d.row2 ? nullptr : d.row;  // mixed rows are walked by their init
  // An absent entry arrives as null and is passed over without a message.
  if (!entry) return nullptr;
  // Header and rows are used in place as structures, so the entry must start on a 4-byte boundary
  // as well as be long enough for the header.
  if (size < sizeof(PARAM_SHEET) || (reinterpret_cast<std::uintptr_t>(entry) & 3)) {
    refuse("header outside the file");
    return nullptr;
  }
  auto* sh = static_cast<PARAM_SHEET*>(entry);
  layout_be_to_host(PARAM_SHEET_layout, sh);
  // Possible only after the header conversion above, since the count is stored in file byte order.
  // For a sheet with divisor 10, a stored 50 becomes 5 rows.
  sh->tag_max = static_cast<s16>(sh->tag_max / d.div);
  u8* rows = static_cast<u8*>(entry) + sizeof(PARAM_SHEET);
  sh->tag = rows;
  if (row && sh->tag_max > 0) {
    // Summed in 64 bits so that a large count cannot wrap round and pass the check. No row is
    // converted until all of them are known to fit; a count of 0 or less skips this and returns a
    // sheet without converted rows.
    u64 need = sizeof(PARAM_SHEET) + static_cast<u64>(sh->tag_max) * row->size;
    if (need > size) {
      refuse("rows outside the file");
      return nullptr;
    }
    layout_be_to_host(*row, rows, static_cast<u32>(sh->tag_max));
  }
  return sh;
}

// The init function itself is the key. The five cmn entries share one init, so the first of them
// is returned for each; that works because their layouts and divisors are equal.
const ParamSheetEntry& desc_of(void (*init)(void*, u32)) {
  for (const ParamSheetEntry& e : param_sheet_order)
    if (e.init == init) return e;
  std::abort();  // every init is in the table
}

// Replaces the stored value with the id the sound service returns for it. A second pass would feed
// that id back in as if it were the stored value, so each field is converted once.
void convert_sound(s32& v) { v = param_services.sound_id(static_cast<u32>(v)); }
}  // namespace

// ---- loading ----

void param_data_reset() {
  // Every sheet global must be listed here, or it would keep pointing into an image that has been
  // given up. The cmn slots matter twice: their init takes the first null one, so a reload depends
  // on their being cleared.
  PARAM_SHEET** all[] = {
    &pc_param_sheet, &enemy_area_param_sheet, &enemy_encounter_sheet, &job_param_sheet,
    &personality_param_sheet, &code_param_sheet, &condition_param_sheet, &situation_param_sheet,
    &force_param_sheet, &item_param_sheet, &license_param_sheet, &bonbon_rank_param_sheet,
    &key_param_sheet, &tv_param_sheet, &enemy_book_param_sheet, &catalog_param_sheet,
    &work_param_sheet, &colony_param_sheet, &maplink_param_sheet, &people_rank_param_sheet,
    &style_param_sheet, &shopp_param_sheet, &netshop_param_sheet, &single_param_sheet,
    &mapflag_param_sheet, &gps_param_sheet, &gps_plus_param_sheet, &msg_se_param_sheet,
    &cmn_param_sheet[0], &cmn_param_sheet[1], &cmn_param_sheet[2], &cmn_param_sheet[3],
    &cmn_param_sheet[4], &movepack_param_sheet, &word_param_sheet, &sweeper_param_sheet,
    &enemy_param_sheet,
  };
  for (PARAM_SHEET** p : all) *p = nullptr;
  maplink_rows_end = nullptr;
  std::memset(item_tbl, 0, sizeof item_tbl);
  item_tbl_fst = 0;
  pc_param_build_end(false);  // the records pointed into the sheet
  param_data = nullptr;
}

void param_data_prepare(void* image, u32 size) {
  auto* base = static_cast<u8*>(image);
  // The pack directory is little-endian and read where it lies; every entry
  // it names is checked against the image before its init sees it.
  u32 nfile = 0, loc = 0;
  // The pack begins with the record count in four bytes and the record length in two, and the
  // records start at byte 8. A record holds offset, size and then a name that fills the rest.
  if (size >= 8) {
    nfile = load_le32(base);
    loc = load_le16(base + 4);
  }
  // A record needs 8 bytes for offset and size and at least one for the name, hence the 9. With 37
  // records of 40 bytes the image must hold at least 1488 bytes.
  if (size < 8 || loc < 9 || 8 + static_cast<u64>(nfile) * loc > size) {
    g_cur_file = "";
    refuse("broken pack directory");
    // With no records each init below still runs, with a null entry, so the sheets end up absent
    // in the usual way.
    nfile = 0;
  }
  // Each init converts its entry in place: an entry that shares bytes with
  // the directory or with an entry given out before would be converted twice
  // (or change the directory still being read), so it is refused.
  struct Extent { u64 lo, hi; };
  // Room for the directory and one extent per table entry. Each entry adds at most one, because
  // the search stops at the first match.
  Extent given[std::size(param_sheet_order) + 1];
  size_t ngiven = 0;
  given[ngiven++] = {0, 8 + static_cast<u64>(nfile) * loc};
  for (const ParamSheetEntry& s : param_sheet_order) {
    g_cur_file = s.file;
    void* entry = nullptr;
    u32 avail = 0;
    for (u32 i = 0; i < nfile; ++i) {
      const u8* e = base + 8 + static_cast<size_t>(i) * loc;
      const char* name = reinterpret_cast<const char*>(e + 8);
      // strcmp may run only once a terminator is known to lie inside the record; a name without
      // one is skipped.
      if (!std::memchr(name, 0, loc - 8) || std::strcmp(name, s.file) != 0) continue;
      u32 off = load_le32(e), esize = load_le32(e + 4);
      if (esize == 0) break;  // an absent entry
      if (off >= size) {
        refuse("entry outside the file");
        break;
      }
      // An entry that runs past the image is cut at its end and not refused here. In an image of
      // 1000 bytes, offset 900 with size 300 gives 900 to 1000, and the init gets 100 bytes and
      // decides whether its rows fit.
      const Extent x{off, static_cast<u64>(off) + std::min(size - off, esize)};
      // The ends are exclusive, so an entry from 200 to 300 may follow directly on one from 100 to
      // 200.
      if (std::any_of(given, given + ngiven, [&](const Extent& g) { return x.lo < g.hi && g.lo < x.hi; })) {
        refuse("entry overlaps another");
        break;
      }
      given[ngiven++] = x;
      entry = base + off;
      avail = static_cast<u32>(x.hi - x.lo);
      break;
    }
    // Called even when nothing was found: the character init has to close its build in that case
    // too.
    s.init(entry, avail);
  }
  g_cur_file = "";
}

namespace {
// `say`: a table that is missing or empty is said (by the start-up's load;
// the parameter load tries again quietly).
void msg_load(bool say) {
  u32 size = 0;
  void* image = param_services.load_file("system/msg.bin", &size);
  // Without the table only the built-in texts exist: every message of the
  // scenes would show nothing.
  if (say && !image) debug_print_add("system/msg.bin is missing: messages have no text");
  else if (say && size >= 4 && load_le32(image) == 0) debug_print_add("system/msg.bin holds no messages");
  // A refused table is given back; the built-in table goes on serving.
  if (image && !param_services.msg_prepare(image, size)) {
    param_services.free_file(image);
    image = nullptr;
  }
  // Null after a missing or refused table, so a later load call tries the file again.
  message_data = image;
}
}  // namespace

void game_msg_load() {
  if (message_data) return;
  msg_load(true);
  // Set whether or not a table was found, so the bit tells that the load was tried and not that
  // texts exist.
  GameInitFlag |= 2;
}

void game_param_load() {
  static s32 busy;
  // A call that comes in while a load is still running returns at once, without waiting for the
  // sheets.
  if (busy) return;
  busy = 1;
  if (!message_data) msg_load(false);  // this path leaves GameInitFlag alone
  if (!param_data) {
    u32 size = 0;
    void* image = param_services.load_file("system/param.bin", &size);
    if (image) {
      // The image is kept and not freed, because the sheets are used inside it. If the file is
      // missing param_data stays null, and the next call reads again.
      param_data = image;
      param_data_prepare(image, size);
    } else {
      debug_print_add("param.bin: missing");  // every sheet stays absent
    }
    gh_trace("param_init_end");
  }
  // Runs on each call that gets past the busy check, also when the pack was already in memory.
  param_services.party_refresh();
  busy = 0;
  gh_trace("param_init_func_end");
}

// ---- sheet inits ----

#define PARAM_PLAIN_INIT(fn, global) \
  void fn(void* entry, u32 size) { if (PARAM_SHEET* sh = sheet_open(entry, size, desc_of(fn))) global = sh; }

// The plain sheets need no fix-up after sheet_open. The macro passes the function's own name to
// desc_of, so a new sheet also needs its row in param_sheet_order, or desc_of aborts.
PARAM_PLAIN_INIT(init_JOB_PARAM_SHEET, job_param_sheet)
PARAM_PLAIN_INIT(init_PERSONALITY_PARAM_SHEET, personality_param_sheet)
PARAM_PLAIN_INIT(init_CODE_PARAM_SHEET, code_param_sheet)
PARAM_PLAIN_INIT(init_CONDITION_PARAM_SHEET, condition_param_sheet)
PARAM_PLAIN_INIT(init_SITUATION_PARAM_SHEET, situation_param_sheet)
PARAM_PLAIN_INIT(init_LICENSE_PARAM_SHEET, license_param_sheet)
PARAM_PLAIN_INIT(init_BONBON_RANK_PARAM_SHEET, bonbon_rank_param_sheet)
PARAM_PLAIN_INIT(init_KEY_PARAM_SHEET, key_param_sheet)
void init_TV_PARAM_SHEET(void* entry, u32 size) {
  // The check sees only an accepted sheet, after its rows have been converted.
  if (PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_TV_PARAM_SHEET))) tv_sheet_check(tv_param_sheet = sh);
}
PARAM_PLAIN_INIT(init_ENEMY_BOOK_PARAM_SHEET, enemy_book_param_sheet)
PARAM_PLAIN_INIT(init_CATALOG_PARAM_SHEET, catalog_param_sheet)
PARAM_PLAIN_INIT(init_WORK_PARAM_SHEET, work_param_sheet)
PARAM_PLAIN_INIT(init_COLONY_PARAM_SHEET, colony_param_sheet)
PARAM_PLAIN_INIT(init_PEOPLE_RANK_PARAM_SHEET, people_rank_param_sheet)
PARAM_PLAIN_INIT(init_STYLE_PARAM_SHEET, style_param_sheet)
PARAM_PLAIN_INIT(init_SHOPP_PARAM_SHEET, shopp_param_sheet)
PARAM_PLAIN_INIT(init_NETSHOP_PARAM_SHEET, netshop_param_sheet)
PARAM_PLAIN_INIT(init_SINGLE_PARAM_SHEET, single_param_sheet)
PARAM_PLAIN_INIT(init_GPS_PARAM_SHEET, gps_param_sheet)
PARAM_PLAIN_INIT(init_GPS_PLUS_PARAM_SHEET, gps_plus_param_sheet)
PARAM_PLAIN_INIT(init_MOVEPACK_PARAM_SHEET, movepack_param_sheet)
PARAM_PLAIN_INIT(init_WORD_PARAM_SHEET, word_param_sheet)
PARAM_PLAIN_INIT(init_SWEEPER_PARAM_SHEET, sweeper_param_sheet)

// The sheets that mix two row kinds (told apart by the first u16 of a row)
// are walked row by row, each row converted by its kind and checked to lie
// inside the entry. visit(kind, row) sees every converted row; a row of
// another kind ends the walk after visit(-1, row). False when a row lies
// outside the entry: the sheet is then refused.
template <class F>
bool walk_mixed(PARAM_SHEET* sh, void* entry, u32 size, const ParamSheetEntry& d, F visit) {
  u8* p = static_cast<u8*>(entry) + sizeof(PARAM_SHEET);
  u8* end = static_cast<u8*>(entry) + size;
  for (s32 i = 0; i < sh->tag_max; ++i) {
    // At least the two bytes of the kind must be there before they are read.
    if (end - p < 2) return refuse("rows outside the file"), false;
    // Read as big-endian because the row is still in file order; the conversion below needs the
    // kind to choose the layout.
    u16 kind = load_be16(p);
    const Layout* l = kind == 0 ? d.row : kind == 1 ? d.row2 : nullptr;
    if (!l) {
      // An unknown kind is not a refusal: the walk ends, the rows before it stay valid and the
      // result is true.
      visit(-1, p);
      break;
    }
    // When this fails, earlier rows have already been converted and visited. The callers must
    // therefore undo or hold back what visit built: the character init reports false to
    // pc_param_build_end, and the map-link init does not publish the sheet.
    if (static_cast<u32>(end - p) < l->size) return refuse("rows outside the file"), false;
    layout_be_to_host(*l, p);
    visit(kind, p);
    p += l->size;
  }
  return true;
}

// Character sheet: header rows and level rows; the run-time character
// records are built from them by the party unit as the rows are walked.
void init_PC_PARAM_SHEET(void* entry, u32 size) {
  const ParamSheetEntry& d = desc_of(init_PC_PARAM_SHEET);
  // Begun before the entry is opened, so that the pc_param_build_end below has its counterpart
  // even if the sheet is absent or refused.
  pc_param_build_begin();
  PARAM_SHEET* sh = sheet_open(entry, size, d);
  bool ok = sh && walk_mixed(sh, entry, size, d, [](int kind, u8* p) {
    if (kind >= 0) pc_param_build_row(kind, p);
  });
  pc_param_build_end(ok);
  if (ok) pc_param_sheet = sh;
}

// Turns a pattern letter into a number: '0' and '1' stand for themselves and a to j give 2 to 11
// in either case, so 'c' is 4 and 'J' is 11. Anything else is reported and gives -1.
s32 posi_enc(char letter) {
  u8 c = static_cast<u8>(letter);
  if (c == '0') return 0;
  if (c == '1') return 1;
  if (c >= 'a' && c <= 'j') return c - 'a' + 2;
  if (c >= 'A' && c <= 'J') return c - 'A' + 2;
  debug_print_addf("enemy_area_param.xls パターンエラー [%c]\n", letter);
  return -1;
}

void init_ENEMY_AREA_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_ENEMY_AREA_PARAM_SHEET));
  if (!sh) return;
  enemy_area_param_sheet = sh;
  for (ENEMY_AREA_PARAM_SHEET_TAG& r : rows_of<ENEMY_AREA_PARAM_SHEET_TAG>(sh)) {
    // The three pattern fields with their lengths. marks has room for the longest, 13, and a
    // terminator.
    struct { char* s; int n; char marks[14]; } tbl[3] = {{r.b_tbl, 13, {}}, {r.c_tbl, 8, {}}, {r.f_tbl, 9, {}}};
    bool bad = false;
    for (auto& t : tbl) {
      for (int i = 0; i < t.n; ++i) {
        s32 v = posi_enc(t.s[i]);
        // The number replaces the letter in the row itself, so from here on the fields are no
        // longer text.
        t.s[i] = static_cast<char>(v);
        // Builds a line that shows where the bad letters are: a field starting 0, a, ? gives 00x.
        // Rows without a bad letter print nothing.
        t.marks[i] = v < 0 ? 'x' : '0';
        bad |= v < 0;
      }
      t.marks[t.n] = 0;
    }
    if (!bad) continue;
    debug_print_addf("ID: %d\n", r.id);
    for (auto& t : tbl) debug_print_add(t.marks);
  }
}

void init_ENEMY_ENCOUNTER_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_ENEMY_ENCOUNTER_SHEET));
  if (!sh) return;
  enemy_encounter_sheet = sh;
  auto rows = rows_of<ENEMY_ENCOUNTER_SHEET_TAG>(sh);
  for (size_t i = 0; i < rows.size(); ++i) {
    convert_sound(rows[i].bgm_crc);
    // A floor name of "0" repeats the row above. Going downwards carries a name through a whole
    // run: A, 0, 0 becomes A, A, A. The first row has nothing above it and keeps its text.
    if (i > 0 && text_eq(rows[i].floor_name, "0"))
      std::memcpy(rows[i].floor_name, rows[i - 1].floor_name, sizeof rows[i].floor_name);
  }
}

void init_FORCE_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_FORCE_PARAM_SHEET));
  if (!sh) return;
  force_param_sheet = sh;
  for (FORCE_PARAM_SHEET_TAG& r : rows_of<FORCE_PARAM_SHEET_TAG>(sh)) {
    // The motion name has to be taken out first, because its first byte is overwritten with the
    // number below.
    FieldText<sizeof r.motnum> mot(reinterpret_cast<const char*>(r.motnum));
    s32 n = param_services.motion_number(mot.s);
    if (n < 0) {
      debug_print_addf("force_param.xls 対応外モーション　%s", mot.s);
      // An unknown motion is reported and replaced by motion 1, so the row stays usable.
      n = 1;
    }
    r.motnum[0] = static_cast<u8>(n);
    // Three exact names give the types 1 to 3, and other names give 0.
    r.act_type = text_eq(r.name, "自爆待機小") ? 1 : text_eq(r.name, "自爆待機大") ? 2
               : text_eq(r.name, "セルフボム") ? 3 : 0;
  }
}

void init_ITEM_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_ITEM_PARAM_SHEET));
  if (!sh) return;
  item_param_sheet = sh;
  auto rows = rows_of<ITEM_PARAM_SHEET_TAG>(sh);
  // Needs the force sheet to be loaded already; ftag then points straight at the force row whose
  // name the item gives.
  const NameIndex forces(force_param_sheet, &FORCE_PARAM_SHEET_TAG::name);
  for (ITEM_PARAM_SHEET_TAG& r : rows) r.ftag = forces.find(FieldText<32>(r.force).s);
  // Direct indexing needs 256 rows with each id equal to its position. A single row out of place,
  // such as id 8 in row 7, switches it off for the whole sheet.
  bool direct = rows.size() == 256;
  for (size_t i = 0; direct && i < rows.size(); ++i) direct = rows[i].id == i;
  std::memset(item_tbl, 0, sizeof item_tbl);
  item_tbl_fst = direct ? 1 : 0;
  if (direct) {
    for (size_t i = 0; i < 256; ++i) item_tbl[i] = &rows[i];
  } else {
    debug_print_add("item_param.xls");
    debug_print_add("リストの歯抜け又は書式を間違えています");
  }
}

// Map rows (kind 0) are chained through `next` and `tag` points at the
// first; link rows (kind 1) take "-" names from the link row before them.
void init_MAPLINK_PARAM_SHEET(void* entry, u32 size) {
  const ParamSheetEntry& d = desc_of(init_MAPLINK_PARAM_SHEET);
  PARAM_SHEET* sh = sheet_open(entry, size, d);
  if (!sh) return;
  // sheet_open pointed tag at the first row, which may be a link row. Cleared here, it ends up at
  // the first map row, or null if there is none.
  sh->tag = nullptr;
  MAPLINK_PARAM_SHEET_WORLD_TAG* prev_map = nullptr;
  MAPLINK_PARAM_SHEET_LINK_TAG* prev_link = nullptr;
  u8* end = static_cast<u8*>(entry) + sizeof(PARAM_SHEET);
  bool ok = walk_mixed(sh, entry, size, d, [&](int kind, u8* p) {
    // Moves past each accepted row, so lookups stop before a row of unknown kind. With no rows it
    // stays right behind the header and the range is empty.
    if (kind >= 0) end = p + (kind == 0 ? d.row->size : d.row2->size);
    if (kind == 0) {
      auto* m = reinterpret_cast<MAPLINK_PARAM_SHEET_WORLD_TAG*>(p);
      m->next = nullptr;
      if (!sh->tag) sh->tag = m;
      if (prev_map) prev_map->next = m;
      prev_map = m;
      // In a map row "-" means no name, unlike in a link row, where it repeats the one before.
      if (m->name[0] == '-') m->name[0] = 0;
      if (m->name2[0] == '-') m->name2[0] = 0;
    } else if (kind == 1) {
      auto* l = reinterpret_cast<MAPLINK_PARAM_SHEET_LINK_TAG*>(p);
      // The previous link is kept across map rows, so the first link of one map can take its name
      // from the last link of the map before.
      if (prev_link) {
        if (l->name[0] == '-') std::memcpy(l->name, prev_link->name, sizeof l->name);
        if (l->name2[0] == '-') std::memcpy(l->name2, prev_link->name2, sizeof l->name2);
      }
      // Done after the copy, so an exit such as 150 loses a copied name too. A following link with
      // "-" then copies the empty name.
      if (l->exit >= 100 && l->exit <= 199) l->name2[0] = 0;
      prev_link = l;
    } else {
      debug_print_add("マップつながりデータに問題があります");
    }
  });
  if (!ok) return;
  maplink_param_sheet = sh;
  maplink_rows_end = end;
}

void init_MAPFLAG_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_MAPFLAG_PARAM_SHEET));
  if (!sh) return;
  mapflag_param_sheet = sh;
  for (MAPFLAG_PARAM_SHEET_TAG& r : rows_of<MAPFLAG_PARAM_SHEET_TAG>(sh)) {
    // The music and the four field sound values are converted in place, each once per load.
    for (s32* v : {&r.bgm_id, &r.fld_se_gruop, &r.fld_se_gruop2, &r.fld_se_id, &r.fld_se_foot})
      convert_sound(*v);
  }
}

void init_MSG_SE_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_MSG_SE_PARAM_SHEET));
  if (!sh) return;
  msg_se_param_sheet = sh;
  for (MSG_SE_PARAM_SHEET_TAG& r : rows_of<MSG_SE_PARAM_SHEET_TAG>(sh)) {
    for (s32* v : {&r.group, &r.play1, &r.play2, &r.play3, &r.play4}) convert_sound(*v);
  }
}

void init_CMN_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_CMN_PARAM_SHEET));
  if (!sh) return;
  // One init serves five files: each accepted sheet takes the first null slot, and with none left
  // it is dropped.
  for (PARAM_SHEET*& slot : cmn_param_sheet) {
    if (!slot) {
      slot = sh;
      return;
    }
  }
}

namespace {
// The position in this list becomes the action type 0 to 5, so reordering the names would change
// the stored types.
const char* const kBuiltinActions[6] = {"待機", "逃げる", "防御", "寝る", "身かわし", "ボンボンキャッチ"};
}

void init_ENEMY_PARAM_SHEET(void* entry, u32 size) {
  PARAM_SHEET* sh = sheet_open(entry, size, desc_of(init_ENEMY_PARAM_SHEET));
  if (!sh) return;
  enemy_param_sheet = sh;
  // Both name lists are built from sheets loaded earlier, which is why the enemy sheet stands last
  // in the load order.
  const NameIndex forces(force_param_sheet, &FORCE_PARAM_SHEET_TAG::name);
  // Rows of id 0 are no items.
  const NameIndex items(item_param_sheet, &ITEM_PARAM_SHEET_TAG::name, +[](const ITEM_PARAM_SHEET_TAG& it) { return it.id != 0; });
  for (ENEMY_PARAM_SHEET_TAG& r : rows_of<ENEMY_PARAM_SHEET_TAG>(sh)) {
    char* texts[6] = {r.action1, r.action2, r.action3, r.action4, r.action5, r.action6};
    const s16 vals[6] = {r.action1_v, r.action2_v, r.action3_v, r.action4_v, r.action5_v, r.action6_v};
    for (int k = 0; k < 6; ++k) {
      // A copy of the text, since the resolved action is written over the same bytes further down.
      FieldText<32> name(texts[k]);
      ENEMY_ACTION act{};
      act.val = vals[k];
      // An empty slot names nothing (not a nameless item row): reported as
      // unresolved.
      bool done = name.s[0] == 0;
      // The first match wins: built-in actions, then forces, then items. A name that is both a
      // force and an item therefore resolves to the force.
      for (s32 b = 0; b < 6 && !done; ++b) {
        if (std::strcmp(name.s, kBuiltinActions[b]) != 0) continue;
        act.type = b;
        // A built-in action still takes along the force row of the same name, if there is one.
        act.work = forces.find(name.s);
        done = true;
      }
      if (!done) {
        if (FORCE_PARAM_SHEET_TAG* f = forces.find(name.s)) {
          act.type = 102;
          act.work = f;
          done = true;
        }
      }
      if (!done) {
        if (ITEM_PARAM_SHEET_TAG* it = items.find(name.s)) {
          act.type = 101;
          act.work = it;
          // An item action carries the item row in work and the force that item names in work2.
          act.work2 = forces.find(FieldText<32>(it->force).s);
          done = true;
        }
      }
      // An empty slot counts as done only to skip the lookups; it is reported here like an unknown
      // name. In both cases the field keeps its original bytes.
      if (!done || name.s[0] == 0) {
        debug_print_addf("[%s]の行動%d[%s]\n", FieldText<32>(r.name).s, k, name.s);
        continue;
      }
      // Copied bytewise because the field is declared as text. From here on it holds an
      // ENEMY_ACTION and can no longer be read as a name.
      std::memcpy(texts[k], &act, sizeof act);
    }
  }
}
