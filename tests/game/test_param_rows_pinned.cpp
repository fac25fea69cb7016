// The sheet rows of "system/param.bin" against the published file format:
// row sizes, field offsets, types and bit positions written out by hand from
// the format's tables, never from the row descriptions themselves, so a
// wrong offset in a description (which the writer and the loader would both
// follow) is caught here.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/p_param.h"

namespace {

// A field as the format gives it: name (a dotted name reaches into a record
// array's first element), byte offset in the row, and type: "u8", "s8",
// "u16", "s16", "u32", "s32", "f32", "addr" (a word replaced by an address at
// load), "char[N]" or "u8[N]" (unconverted bytes), "u16[N]", "s16[N]",
// "s8[N]" (N elements), "rec[N]xS" (N records of S bytes).
struct Pin {
  const char* name;
  // Counted from the start of the row even for a dotted name, so gps_param.bin's "marker.ofs" is
  // pinned at 96: the record array starts at 88 and the field lies 8 bytes into its first element.
  u32 offset;
  // Parsed at run time by check_pin, so a misspelt type compiles and then shows up as a test
  // failure.
  const char* type;
};

// A field addressed by bit: `top` is the highest bit it occupies in byte
// `byte` (bit 7 = the byte's most significant bit), `width` its bits.
struct BitPin {
  const char* name;
  u32 byte;
  // Numbered as in the format's tables, with 7 as the top bit. ParamBits counts the other way,
  // from the top bit down, and the conversion is made where the two are compared.
  u32 top;
  // May run past the end of `byte` into the next one: "dmy55" has top 5 and width 14, so it takes
  // the low 6 bits of byte 154 and all 8 of byte 155.
  u32 width;
  // Whether the value is sign-extended. Of the pinned bit fields only enemy_param.bin's "dmg_posY"
  // is signed.
  bool is_signed;
};

// The expected shape of one row kind. A file with two kinds of row gets two of these, both
// resolving to the same ParamSheetEntry.
struct Sheet {
  const char* file;
  // Also used as an index into a two-element array in the coverage test, so no other value is
  // allowed.
  int kind;  // 0 = `row`, 1 = `row2` of the sheet's entry
  u32 size;
  // Need not name each field of the row: the pins are looked up one by one and their number is not
  // compared with the layout's. A field left out is covered only through the row size and the
  // offsets of the fields pinned after it.
  std::vector<Pin> pins;
  // Unlike `pins` this list has to be complete, because its length is compared with the entry's.
  // The default lets rows without bit fields leave it out.
  std::vector<BitPin> bits = {};
};

// A bit of the big-endian word at `word`, as "bits hi..lo of the u32".
BitPin word_bits(const char* name, u32 word, u32 hi, u32 width) {
  // Bits of a big-endian word are numbered from 31 at the top of its first byte, so the distance
  // from the top gives both the byte and the place in it. For "f_pet" (word 184, hi 21) the
  // distance is 10: byte 184 + 1 = 185, top bit 7 - 2 = 5. `hi` must not exceed 31, or the
  // unsigned subtraction wraps.
  u32 from_top = 31 - hi;
  // The result is marked unsigned, so a signed field has to be written as a full BitPin instead.
  return {name, word + from_top / 8, 7 - from_top % 8, width, false};
}

// The hand-written table that both coverage directions use. When editing it, check a row by adding
// up its tail: in pc_param.bin's second kind, "force_tbl" at 76 holds 56 values of 2 bytes and
// ends at 188, where "force_get" adds 32 bytes and reaches the row size of 220. Offsets need not
// be aligned for text, as with item_param.bin's "name" at 5, whose 31 bytes end at 36.
const std::vector<Sheet>& sheets() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for both tests.
  static const std::vector<Sheet> all = {
      {"pc_param.bin", 0, 200,
       {{"tag_id", 0, "u16"}, {"id", 2, "u16"}, {"name", 4, "char[32]"}, {"name2", 36, "char[32]"},
        {"belonging", 68, "char[32]"}, {"job", 100, "char[32]"}, {"personality", 132, "char[32]"},
        {"eb_type", 164, "u16"}, {"stiff_atk", 166, "s16"}, {"situation", 168, "char[32]"}}},
      {"pc_param.bin", 1, 220,
       {{"tag_id", 0, "u16"}, {"lv", 2, "u16"}, {"experience", 4, "u32"}, {"eb_size_2", 8, "u16"},
        {"hp_max_2", 24, "u16"}, {"force_max_3", 30, "u16"}, {"stiff_def_2", 32, "s16"},
        {"stiff_def_3", 34, "s16"}, {"power_2", 36, "u16"}, {"artistic_3", 74, "u16"},
        {"force_tbl", 76, "s16[56]"}, {"force_get", 188, "char[32]"}}},
      {"enemy_area_param.bin", 0, 36,
       {{"id", 0, "s16"}, {"b_tbl", 2, "char[14]"}, {"c_tbl", 16, "char[9]"}, {"f_tbl", 25, "char[10]"},
        {"dmy", 35, "s8"}}},
      {"encounter.bin", 0, 152,
       {{"id", 0, "s16"}, {"floor_name", 2, "char[16]"}, {"dmy", 18, "s16"}, {"bgm_crc", 20, "s32"},
        {"encount_par", 24, "s16"}, {"encount_time", 26, "s16"}, {"sp_battle", 28, "s16"},
        {"tile_id", 30, "s16"}, {"lv", 32, "u8"}, {"init_per", 33, "u8"}, {"map_name", 34, "char[14]"},
        {"timer", 48, "u16"}, {"area", 50, "u8[10]"}, {"aura", 60, "u8"}, {"group_per", 61, "u8"},
        {"dmy2", 62, "s16"}, {"per", 64, "rec[11]x8"}, {"per.per", 64, "s16"}, {"per.ene", 66, "s16"},
        {"per.c", 68, "s16"}, {"per.dmy", 70, "s16"}}},
      {"job_param.bin", 0, 36, {{"dmy", 0, "u16"}, {"id", 2, "u16"}, {"name", 4, "char[32]"}}},
      {"personality_param.bin", 0, 100,
       {{"dmy", 0, "u16"}, {"id", 2, "u16"}, {"name", 4, "char[32]"}, {"hp_max", 36, "u16"},
        {"force_max", 38, "u16"}, {"luck", 50, "u16"}, {"artistic", 58, "u16"}, {"force_tbl", 60, "s16[20]"}}},
      {"code_param.bin", 0, 144,
       {{"id", 0, "u16"}, {"dmy", 2, "u16"}, {"name", 4, "char[32]"}, {"gift1", 36, "char[32]"},
        {"gift1_c", 68, "s32"}, {"gift2", 72, "char[32]"}, {"gift2_c", 104, "s32"}, {"gift3", 108, "char[32]"},
        {"gift3_c", 140, "s32"}}},
      {"condition_param.bin", 0, 232,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"name", 4, "char[32]"}, {"txt", 36, "char[32]"},
        {"txt2", 68, "char[32]"}, {"time_2", 100, "s16"}, {"hp_3", 106, "s16"}, {"artistic_3", 150, "s16"},
        {"force_tbl", 152, "s16[40]"}}},
      {"situation_param.bin", 0, 68,
       {{"id", 0, "u16"}, {"dmy", 2, "u16"}, {"txt", 4, "char[32]"}, {"txt2", 36, "char[32]"}}},
      {"force_param.bin", 0, 396,
       {{"id", 0, "u16"}, {"name", 2, "char[32]"}, {"energy", 34, "s16"}, {"fp_use", 36, "s16"},
        {"hp_use", 38, "s16"}, {"eb_type", 44, "s16"}, {"use_type", 46, "s8"}, {"target_type", 47, "s8"},
        {"hp_val_2", 48, "s16"}, {"fpD_val_3", 62, "s16"}, {"state_type", 64, "s8"}, {"act_type", 65, "s8"},
        {"state_actc_2", 66, "s16"}, {"normal_atk_3", 84, "s16"}, {"force_atk_tbl", 86, "s16[24]"},
        {"normal_def_2", 134, "s16"}, {"force_stdef_3", 144, "s16"}, {"look_attack_3", 152, "s16"},
        {"motnum", 156, "u8[16]"}, {"supple", 172, "char[32]"}, {"text", 204, "char[32]"},
        {"text2", 236, "char[32]"}, {"text6", 364, "char[32]"}},
       {{"name_print", 154, 7, 1, false}, {"seal", 154, 6, 1, false}, {"dmy55", 154, 5, 14, false}}},
      {"item_param.bin", 0, 412,
       {{"id", 0, "u16"}, {"next_id", 2, "u16"}, {"icon_no", 4, "u8"}, {"name", 5, "char[31]"},
        {"buy", 36, "u32"}, {"sell", 40, "u32"}, {"type", 44, "u8"}, {"target_type", 47, "u8"},
        {"lost_rate_2", 48, "s8"}, {"lost_rate_3", 49, "s8"}, {"energy", 50, "u8"}, {"dmy", 51, "char[3]"},
        {"etc", 54, "u8"}, {"personality", 57, "u8"}, {"lv_up_3", 59, "u8"}, {"experience_2", 60, "u32"},
        {"experience_3", 64, "u32"}, {"state_type", 68, "u16"}, {"state_per_3", 72, "u16"},
        {"dmy3", 74, "u16"}, {"force", 76, "char[32]"}, {"force_pow_2", 108, "u16"},
        {"eb_rank_2", 112, "s16"}, {"force_max_3", 138, "s16"}, {"power_2", 140, "s8"},
        {"artistic_3", 159, "s8"}, {"force_tbl", 160, "s8[56]"}, {"text", 216, "char[32]"},
        {"text2", 248, "char[32]"}, {"text6", 376, "char[32]"}, {"ftag", 408, "addr"}}},
      {"license_param.bin", 0, 248,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"name", 4, "char[32]"}, {"lv_name", 36, "char[32]"},
        {"txt", 68, "char[64]"}, {"txt2", 132, "char[64]"}, {"dmy2", 196, "s16"}, {"eb_size", 198, "s16"},
        {"force_max", 208, "s16"}, {"power", 210, "s8"}, {"artistic", 219, "s8"},
        {"force_tbl", 220, "s8[28]"}}},
      {"bonbon_rank_param.bin", 0, 40,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"name", 4, "char[32]"}, {"point", 36, "s32"}}},
      {"key_param.bin", 0, 68,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"area_name", 4, "char[32]"}, {"key_name", 36, "char[32]"}}},
      {"tv_param.bin", 0, 460,
       {{"id", 0, "u16"}, {"type", 2, "u16"}, {"actor_name", 4, "char[32]"}, {"link_id", 36, "u16"},
        {"dmy", 38, "u16"}, {"name", 40, "char[32]"}, {"regional", 72, "rec[16]x16"},
        {"timezone", 328, "u8"}, {"story_num", 329, "u8"}, {"flag", 330, "u8"}, {"end_link", 331, "u8"},
        {"txt", 332, "char[64]"}, {"txt2", 396, "char[64]"}}},
      {"enemy_book_param.bin", 0, 12,
       {{"id", 0, "u16"}, {"enemy_id", 2, "u16"}, {"scale", 4, "f32"}, {"updown", 8, "f32"}}},
      {"catalog_param.bin", 0, 328,
       {{"id", 0, "u16"}, {"name", 4, "char[32]"}, {"msg_id", 36, "u32"}, {"author", 40, "char[32]"},
        {"year", 72, "char[32]"}, {"txt", 104, "char[32]"}, {"txt2", 136, "char[32]"},
        {"txt7", 296, "char[32]"}}},
      {"work_param.bin", 0, 364,
       {{"id", 0, "u16"}, {"license_type", 4, "char[32]"}, {"license_lv", 36, "char[32]"},
        {"name", 68, "char[32]"}, {"day_money", 100, "s32"}, {"money", 104, "s32"},
        {"client", 108, "char[32]"}, {"c_text", 140, "char[32]"}, {"c_text2", 172, "char[32]"},
        {"text", 204, "char[32]"}, {"text2", 236, "char[32]"}, {"text5", 332, "char[32]"}}},
      {"colony_param.bin", 0, 220,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"name", 4, "char[32]"}, {"place", 36, "char[32]"},
        {"txt", 68, "char[64]"}, {"txt2", 132, "char[64]"}, {"type", 196, "char[20]"},
        {"param_type", 216, "s16"}, {"param_up", 218, "s16"}}},
      {"map_link_param.bin", 0, 64,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"name", 4, "char[24]"}, {"name2", 28, "char[24]"},
        {"name_crc", 52, "u32"}, {"name2_crc", 56, "u32"}, {"next", 60, "addr"}}},
      {"map_link_param.bin", 1, 84,
       {{"id", 0, "u16"}, {"exit", 2, "u8"}, {"flag", 3, "u8"}, {"name", 4, "char[24]"},
        {"name2", 28, "char[48]"}, {"name_crc", 76, "u32"}, {"name2_crc", 80, "u32"}}},
      {"people_rank_param.bin", 0, 36,
       {{"id", 0, "u8"}, {"name", 1, "char[32]"}, {"rank", 33, "u8"}, {"dmy", 34, "s16"}}},
      {"style_param.bin", 0, 36, {{"id", 0, "u16"}, {"tile", 2, "u8[2]"}, {"name", 4, "char[32]"}}},
      {"shopp_param.bin", 0, 40,
       {{"id", 0, "u16"}, {"dmy", 2, "s16"}, {"name", 4, "char[32]"}, {"point", 36, "s32"}}},
      {"net_shop_param.bin", 0, 348,
       {{"id", 0, "u16"}, {"type", 2, "u8"}, {"lv", 3, "u8"}, {"item_id", 4, "u16[12]"},
        {"news", 28, "char[64]"}, {"news2", 92, "char[64]"}, {"news3", 156, "char[64]"},
        {"cm", 220, "char[64]"}, {"cm2", 284, "char[64]"}}},
      {"single_word_param.bin", 0, 144,
       {{"id", 0, "u16"}, {"days", 2, "u16"}, {"affection", 4, "u16"}, {"sincerity", 6, "u16"},
        {"celebrity", 8, "u16"}, {"artistic", 10, "u16"}, {"regional", 12, "rec[8]x16"},
        {"message", 140, "u32"}}},
      {"map_flag_param.bin", 0, 216,
       {{"type2", 0, "char[24]"}, {"type3", 24, "char[8]"}, {"fld_file", 32, "char[32]"},
        {"fld_name", 64, "char[48]"}, {"fld_name2", 112, "char[48]"}, {"bgm_id", 160, "s32"},
        {"fld_se_gruop", 164, "s32"}, {"fld_se_gruop2", 168, "s32"}, {"fld_se_id", 172, "s32"},
        {"fld_se_foot", 176, "s32"}, {"gps_flag_no", 180, "s32"}, {"tv_name", 186, "char[15]"},
        {"single_name", 201, "char[15]"}},
       {word_bits("f_hover", 184, 31, 2), word_bits("f_eve_save", 184, 29, 1),
        word_bits("f_netshop", 184, 28, 1), word_bits("f_movepack", 184, 27, 1),
        word_bits("f_movepack2", 184, 26, 5), word_bits("f_pet", 184, 21, 1), word_bits("dmy", 184, 20, 5)}},
      {"gps_param.bin", 0, 248,
       {{"id", 0, "char[30]"}, {"flag_no", 30, "u16"}, {"name", 32, "char[32]"}, {"base_txt", 64, "char[16]"},
        {"base_scale", 80, "f32"}, {"coordinate_flg", 84, "u8"}, {"dmy", 85, "u8"},
        {"marker_type", 86, "u16"}, {"marker", 88, "rec[5]x32"}, {"marker.range", 88, "s16[4]"},
        {"marker.ofs", 96, "s16[2]"}, {"marker.ofs2", 100, "s16[2]"}, {"marker.marker_txt", 104, "char[16]"}}},
      {"gps_plus_param.bin", 0, 44,
       {{"flag_no", 0, "u16"}, {"flag_no2", 2, "u16"}, {"type", 4, "s8"}, {"marker_tex", 5, "char[31]"},
        {"ofs", 36, "u16[4]"}}},
      {"msg_se_param.bin", 0, 24,
       {{"id", 0, "s32"}, {"group", 4, "s32"}, {"play1", 8, "s32"}, {"play2", 12, "s32"},
        {"play3", 16, "s32"}, {"play4", 20, "s32"}}},
      {"movepack_param.bin", 0, 104,
       {{"id", 0, "s32"}, {"fld_name", 4, "char[64]"}, {"fld_file", 68, "char[32]"}, {"z_exit", 100, "s32"}}},
      {"word_param.bin", 0, 672,
       {{"id", 0, "u16"}, {"dmy", 2, "u16"}, {"word", 4, "char[32]"}, {"msg_id", 36, "u32"},
        {"text1", 40, "char[56]"}, {"text2", 96, "char[64]"}, {"text3", 160, "char[64]"},
        {"text10", 608, "char[64]"}}},
      {"sweeper_param.bin", 0, 32,
       {{"id", 0, "s16"}, {"time", 2, "s16[2]"}, {"norma", 6, "s16[2]"}, {"kami", 10, "s16[2]"},
        {"kan", 14, "s16[2]"}, {"jewel", 18, "s16[2]"}, {"st", 22, "s16"}, {"ed", 24, "s16"},
        {"sp", 26, "s16[2]"}, {"dmy", 30, "s16"}}},
      {"enemy_param.bin", 0, 564,
       {{"id", 0, "u16"}, {"model_id", 2, "u16"}, {"name", 4, "char[32]"}, {"name2", 36, "char[32]"},
        {"characteristic", 68, "s8"}, {"dmy1_2", 71, "s8"}, {"experience_2", 72, "u16"},
        {"money_3", 78, "u16"}, {"item1", 80, "char[32]"}, {"item1_p_2", 112, "s8"}, {"dmy2", 114, "s16"},
        {"item2", 116, "char[32]"}, {"item2_p_3", 149, "s8"}, {"dmy3", 150, "s16"},
        {"hp_max_2", 152, "u16"}, {"stiff_atk_2", 172, "s16"}, {"escape_val_3", 190, "u16"},
        {"action_type_3", 214, "u16"}, {"action1", 216, "char[32]"}, {"action6", 376, "char[32]"},
        {"action1_v", 408, "s16"}, {"action6_v", 418, "s16"}, {"trans1", 422, "s16"}, {"trans3", 426, "s16"},
        {"force_tbl", 428, "s16[56]"}, {"dmy5", 542, "u16"}, {"f_gurad", 544, "u8"},
        {"etc_gurad", 549, "u8"}, {"dmy6", 550, "u16"}, {"box_x", 552, "s16"}, {"box_z", 556, "s16"},
        {"kasuri", 558, "u8"}, {"dmy9", 559, "u8"}, {"scale_xz", 560, "s16"}, {"scale_y", 562, "s16"}},
       {{"group1", 420, 7, 2, false}, {"group2", 420, 5, 2, false}, {"group3", 420, 3, 2, false},
        {"group4", 420, 1, 2, false}, {"group5", 421, 7, 2, false},
        {"group6", 421, 5, 2, false}, {"dmy4", 421, 3, 4, false}, {"cam_type", 540, 7, 2, false},
        {"gimmick", 540, 5, 2, false}, {"turn", 540, 3, 2, false}, {"dmg_posY", 540, 1, 10, true}}},
  };
  return all;
}

// The five common-object sheets share one row.
const std::vector<Pin> kCommonRow = {
    {"id", 0, "u16"},         {"dmy", 2, "s16"},     {"filename", 4, "char[32]"}, {"per", 36, "u8"},
    {"dmy2", 37, "u8[3]"},    {"item_name", 40, "char[32]"}, {"msg", 72, "u32"}, {"msg2", 76, "u32"}};
// Kept apart from sheets() so the shared row is written once. Both tests therefore walk this list
// as well as sheets(), and a file belongs here only if its row is kCommonRow and it has no second
// row kind.
const char* const kCommonSheets[] = {"cmn_city_param.bin", "cmn_world_param.bin", "cmn_dungeon_param.bin",
                                     "cmn_hkey_param.bin", "cmn_rock_param.bin"};

// Finds the loader's entry for a file by comparing the text of the name, and gives null when the
// load order has no such file. Callers assert on the result before using it.
const ParamSheetEntry* entry_of(const char* file) {
  for (const ParamSheetEntry& e : param_sheet_order)
    if (std::strcmp(e.file, file) == 0) return &e;
  return nullptr;
}

// Checks one field of `l` against its pin; the element types that leave the
// bytes alone (text and byte arrays) are interchangeable.
void check_pin(const Layout& l, const Pin& p) {
  // All pins fail on the same few lines of this helper, so the trace is what tells which layout
  // and field a failure belongs to.
  SCOPED_TRACE(std::string(l.name) + "." + p.name);
  std::string name = p.name;
  u32 base = 0;
  const Layout* in = &l;
  // Only the first dot is split off, so one level of nesting can be reached. The part before it
  // must be a record array; the rest is then looked up in that record's own layout, whose offsets
  // start again from 0.
  if (size_t dot = name.find('.'); dot != std::string::npos) {
    const LayoutField* rec = layout_find(l, name.substr(0, dot).c_str());
    // A failed ASSERT here leaves only this helper. The calling test goes on to the next pin, so
    // one missing field does not hide the others.
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->type, LayoutType::Record);
    base = rec->offset;
    in = rec->sub;
    name = name.substr(dot + 1);
  }
  const LayoutField* f = layout_find(*in, name.c_str());
  ASSERT_NE(f, nullptr) << "no such field";
  // `base` is 0 for a plain name and the record array's offset for a dotted one, which brings the
  // sub-layout's offset back to a row offset.
  EXPECT_EQ(base + f->offset, p.offset);

  std::string t = p.type;
  // A type without brackets is held to a count of 1, so an array described where the format has a
  // single value fails too.
  u32 count = 1;
  if (size_t br = t.find('['); br != std::string::npos) {
    // std::stoul stops at the first character that is not a digit, so "56]" from "s16[56]" gives
    // 56.
    count = static_cast<u32>(std::stoul(t.substr(br + 1)));
    if (t.rfind("rec", 0) == 0) {
      // Has to come before the size check, since `sub` is only meaningful for a record field.
      ASSERT_EQ(f->type, LayoutType::Record);
      EXPECT_EQ(f->count, count);
      // The number after the 'x' is the size of one element: "rec[11]x8" expects 11 records whose
      // layout is 8 bytes each. Fields inside the record are compared only where a dotted pin
      // names them.
      EXPECT_EQ(f->sub->size, static_cast<u32>(std::stoul(t.substr(t.find('x') + 1))));
      return;
    }
    t = t.substr(0, br);
  }
  EXPECT_EQ(f->count, count);
  // Byte arrays need no byte swapping, so either description reads them the same way. A single
  // "u8" has a count of 1, falls through to the table below and must be exactly U8.
  if (t == "char" || (t == "u8" && count > 1)) {
    EXPECT_TRUE(f->type == LayoutType::Bytes || f->type == LayoutType::U8) << "an unconverted byte field";
    return;
  }
  // From here the match is strict, signedness included: a field pinned as "s16" but described as
  // U16 fails even though its offset and size agree.
  const struct { const char* name; LayoutType type; } kTypes[] = {
      {"u8", LayoutType::U8},   {"s8", LayoutType::S8},   {"u16", LayoutType::U16}, {"s16", LayoutType::S16},
      {"u32", LayoutType::U32}, {"s32", LayoutType::S32}, {"f32", LayoutType::F32}, {"addr", LayoutType::Addr32}};
  for (const auto& k : kTypes)
    if (t == k.name) {
      EXPECT_EQ(f->type, k.type) << p.type;
      return;
    }
  // Reached when no table entry matched. Without it a typing error in a pin's type would pass
  // unnoticed.
  ADD_FAILURE() << "unknown type " << p.type;
}

// Goes from the pins to the loader's descriptions. The opposite direction, from the load order to
// the pins, is the next test's part.
TEST(ParamRowsPinned, EverySheetMatchesTheFileFormat) {
  for (const Sheet& s : sheets()) {
    SCOPED_TRACE(std::string(s.file) + " kind " + std::to_string(s.kind));
    const ParamSheetEntry* e = entry_of(s.file);
    // In the test body a failed ASSERT ends the whole test, so the sheets after this one are not
    // checked in that run. It is needed because the entry is dereferenced next.
    ASSERT_NE(e, nullptr);
    const Layout* l = s.kind == 0 ? e->row : e->row2;
    ASSERT_NE(l, nullptr);
    // An EXPECT, so that a wrong size is still followed by the field checks, which show where the
    // row starts to differ.
    EXPECT_EQ(l->size, s.size);
    for (const Pin& p : s.pins) check_pin(*l, p);
    // The bits belong to the entry and not to one row kind, so both kinds of a two-row file are
    // compared with the same list. Comparing the counts finds a described bit field that no pin
    // names; the loop below finds a pin with no description.
    EXPECT_EQ(e->bits.size(), s.bits.size());
    for (const BitPin& b : s.bits) {
      SCOPED_TRACE(b.name);
      const ParamBits* got = nullptr;
      for (const ParamBits& pb : e->bits)
        if (std::strcmp(pb.name, b.name) == 0) got = &pb;
      ASSERT_NE(got, nullptr);
      // Position in the big-endian bit string of the row, from its first byte's top bit.
      EXPECT_EQ(got->offset * 8u + got->bit, b.byte * 8 + (7 - b.top));
      // The position just compared is a single bit number within the row, so it does not matter
      // which byte the description counts from. "f_pet" is 185 * 8 + 2 = 1482, and a description
      // giving offset 184 and bit 10 comes to 1472 + 10, the same bit.
      EXPECT_EQ(got->width, b.width);
      EXPECT_EQ(got->is_signed, b.is_signed);
    }
  }
  // The shared row is checked against each file's own entry, so the five stay covered even if
  // their entries stop pointing at one common layout.
  for (const char* file : kCommonSheets) {
    SCOPED_TRACE(file);
    const ParamSheetEntry* e = entry_of(file);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->row->size, 80u);
    for (const Pin& p : kCommonRow) check_pin(*e->row, p);
  }
}

// Makes a sheet newly added to param_sheet_order fail until its row is pinned in sheets() or
// listed in kCommonSheets.
TEST(ParamRowsPinned, EverySheetOfTheLoadOrderIsPinned) {
  for (const ParamSheetEntry& e : param_sheet_order) {
    // One flag per row kind, both starting false for each entry.
    bool kinds[2] = {};
    for (const Sheet& s : sheets())
      if (std::strcmp(s.file, e.file) == 0) kinds[s.kind] = true;
    for (const char* file : kCommonSheets)
      if (std::strcmp(file, e.file) == 0) kinds[0] = true;
    // An EXPECT, so one run lists each sheet that still lacks pins.
    EXPECT_TRUE(kinds[0]) << e.file;
    // Holds in both directions: a second row without a pin fails, and so does a pin of kind 1 for
    // an entry that has no second row.
    EXPECT_EQ(kinds[1], e.row2 != nullptr) << e.file;
  }
}

// Covers two structures that sheets() does not hold: the header layout, checked with the same pins
// as the rows, and ENEMY_ACTION, a C++ struct whose offsets come from the compiler and so are
// measured with offsetof.
TEST(ParamRowsPinned, SheetHeaderAndEnemyActionRecord) {
  check_pin(PARAM_SHEET_layout, {"pass", 0, "char[6]"});
  check_pin(PARAM_SHEET_layout, {"tag_max", 6, "s16"});
  check_pin(PARAM_SHEET_layout, {"tag", 8, "addr"});
  // The three fields fill the header without a gap: 6 bytes of text, a 2-byte count, then a 4-byte
  // address word at 8 that ends at 12.
  EXPECT_EQ(PARAM_SHEET_layout.size, 12u);
  // Written over each 32-byte action text at load.
  EXPECT_EQ(sizeof(ENEMY_ACTION), 32u);
  EXPECT_EQ(offsetof(ENEMY_ACTION, type), 0u);
  EXPECT_EQ(offsetof(ENEMY_ACTION, work), 4u);
  EXPECT_EQ(offsetof(ENEMY_ACTION, work2), 8u);
  EXPECT_EQ(offsetof(ENEMY_ACTION, val), 12u);
  EXPECT_EQ(offsetof(ENEMY_ACTION, data), 14u);
  // Starting at 14, these 18 bytes end at 32, so the array reaches the end of the struct with no
  // padding after it.
  EXPECT_EQ(sizeof(ENEMY_ACTION::data), 18u);
}

}  // namespace
