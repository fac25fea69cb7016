// Row layouts of the parameter sheets of "system/param.bin".
//
// Each row is described once, as a list of (offset, type, name, file type,
// dimensions). From that list come the row struct (host order, used in place
// after loading), a static_assert of every field offset and of the row size,
// and the row's Layout that converts it from the file's big-endian order and
// drives the sheet writer. See docs/formats/param.md.
//
// Byte fields are never converted. Fields addressed by bit stay bytes in the
// struct and the Layout (a Bytes field covering them); their bits are
// described by the ParamBits tables below and read with param_bits_get.
#pragma once
#include <cstddef>
#include "engine/layout.h"

// A fixed-width text inside a row array (`regional` of the TV and
// single-word sheets): one element of a Record field.
using param_text16 = char[16];
// An R entry finds the layout of its element type by pasting "_layout" onto the type's name. The
// other element types get that declaration from PARAM_ROW_STRUCT, but param_text16 is an alias for
// a char array and not a struct built from a list, so its layout has to be declared by hand under
// the matching name. The TV sheet uses 16 of these texts (72 + 16 * 16 = 328, where timezone
// starts) and the single-word sheet uses 8 (12 + 8 * 16 = 140, where message starts).
extern const Layout param_text16_layout;

// List entry forms: X(offset, C++ type, name, LayoutType, dimensions...) for
// a field; R(offset, element type, name, count) for an array of records
// described by <element type>_layout.
#define PARAM_DECL_X_(off, T, m, LT, ...) T m __VA_ARGS__;
// The records are held by value, so the element struct must be complete before the row that uses
// it: ENCOUNTER_PER comes before the encounter row and GPS_MARKER before the GPS row. With
// param_text16 as T the result is a two-dimensional char array whose first index picks the text.
// As in PARAM_DECL_X_, the offset argument is dropped, so a field's position follows from its
// place in the list and the compiler's alignment.
#define PARAM_DECL_R_(off, T, m, n) T m[n];
// LIST is the name of a list macro, expanded here with the two declaring handlers. No packing is
// requested, so gaps must be spelled out as fields and entries must stay in offset order. The size
// check alone can't prove that: dropping dmy from the SHOPP list would move name from 4 to 2, yet
// point would still be aligned to 36 and the total would stay 40. S is pasted into the layout's
// name, so it must be a plain identifier. The expansion ends in its own semicolon, so uses need
// none.
#define PARAM_ROW_STRUCT(S, SIZE, LIST)           \
  struct S {                                      \
    LIST(PARAM_DECL_X_, PARAM_DECL_R_)            \
  };                                              \
  static_assert(sizeof(S) == (SIZE), #S " size"); \
  extern const Layout S##_layout;

// The 12-byte header at the start of every sheet entry.
struct PARAM_SHEET;
// The three entries fill the header without padding: six raw bytes, a 16-bit number at 6 and a
// 4-byte address at 8, 12 bytes in all. pass is a Bytes field and keeps its file order, while
// tag_max and tag are multi-byte values that have to be converted before host code reads them.
// Nothing in the layout reserves a terminator in pass, so handle it by its width of six and not as
// a C string.
#define PARAM_ROW_HEADER(X, R)            \
  X(0, char, pass, Bytes, [6])            \
  X(6, s16, tag_max, S16)                 \
  X(8, ptr32<void>, tag, Addr32)
// This completes the type declared ahead of the list. tag points to void because each sheet has
// its own row struct, and nothing in the header records which one. The reader has to supply it, as
// find_GPS_PARAM_SHEET does when it names GPS_PARAM_SHEET_TAG together with gps_param_sheet. A
// wrong row type would still compile but would step through the rows by the wrong size.
PARAM_ROW_STRUCT(PARAM_SHEET, 12, PARAM_ROW_HEADER)

// ---- character sheet: header rows (tag_id 0) and level rows (tag_id 1) ----
#define PARAM_ROW_PC_HEAD(X, R)                                         \
  X(0, u16, tag_id, U16) X(2, u16, id, U16) X(4, char, name, Bytes, [32]) \
  X(36, char, name2, Bytes, [32]) X(68, char, belonging, Bytes, [32])     \
  X(100, char, job, Bytes, [32]) X(132, char, personality, Bytes, [32])   \
  X(164, u16, eb_type, U16) X(166, s16, stiff_atk, S16)                   \
  X(168, char, situation, Bytes, [32])
PARAM_ROW_STRUCT(PC_PARAM_SHEET_HEAD_TAG, 200, PARAM_ROW_PC_HEAD)

#define PARAM_ROW_PC_LV(X, R)                                                        \
  X(0, u16, tag_id, U16) X(2, u16, lv, U16) X(4, u32, experience, U32)                 \
  X(8, u16, eb_size_2, U16) X(10, u16, eb_size_3, U16)                                 \
  X(12, u16, eb_hard_2, U16) X(14, u16, eb_hard_3, U16)                                \
  X(16, u16, eb_weight_2, U16) X(18, u16, eb_weight_3, U16)                            \
  X(20, u16, eb_gloss_2, U16) X(22, u16, eb_gloss_3, U16)                              \
  X(24, u16, hp_max_2, U16) X(26, u16, hp_max_3, U16)                                  \
  X(28, u16, force_max_2, U16) X(30, u16, force_max_3, U16)                            \
  X(32, s16, stiff_def_2, S16) X(34, s16, stiff_def_3, S16)                            \
  X(36, u16, power_2, U16) X(38, u16, power_3, U16)                                    \
  X(40, u16, speed_2, U16) X(42, u16, speed_3, U16)                                    \
  X(44, u16, health_2, U16) X(46, u16, health_3, U16)                                  \
  X(48, u16, attention_2, U16) X(50, u16, attention_3, U16)                            \
  X(52, u16, intelligent_2, U16) X(54, u16, intelligent_3, U16)                        \
  X(56, u16, luck_2, U16) X(58, u16, luck_3, U16)                                      \
  X(60, u16, affection_2, U16) X(62, u16, affection_3, U16)                            \
  X(64, u16, sincerity_2, U16) X(66, u16, sincerity_3, U16)                            \
  X(68, u16, celebrity_2, U16) X(70, u16, celebrity_3, U16)                            \
  X(72, u16, artistic_2, U16) X(74, u16, artistic_3, U16)                              \
  /* force01_2, force01_3 … force28_3 */                                               \
  X(76, s16, force_tbl, S16, [28][2]) X(188, char, force_get, Bytes, [32])
PARAM_ROW_STRUCT(PC_PARAM_SHEET_LV_TAG, 220, PARAM_ROW_PC_LV)

// ---- item sheet ----
struct FORCE_PARAM_SHEET_TAG;
// Odd widths here keep later fields aligned: name has 31 bytes because icon_no takes the byte
// before it, so buy lands on 36, and dmy fills 51 to 53. force_tbl is indexed by force number
// minus one, then 0 for the _2 value and 1 for the _3 value, so force28_3 is [27][1] at 160 + 27 *
// 2 + 1 = 215, just before text. Its entries are single signed bytes, -128 to 127, where the
// character sheet's table of the same shape holds 16-bit values.
#define PARAM_ROW_ITEM(X, R)                                                            \
  X(0, u16, id, U16) X(2, u16, next_id, U16) X(4, u8, icon_no, U8)                        \
  X(5, char, name, Bytes, [31]) X(36, u32, buy, U32) X(40, u32, sell, U32)                \
  X(44, u8, type, U8) X(45, u8, type_arg, U8) X(46, u8, use_type, U8)                     \
  X(47, u8, target_type, U8) X(48, s8, lost_rate_2, S8) X(49, s8, lost_rate_3, S8)        \
  X(50, u8, energy, U8) X(51, char, dmy, Bytes, [3]) X(54, u8, etc, U8)                   \
  X(55, u8, belonging, U8) X(56, u8, job, U8) X(57, u8, personality, U8)                  \
  X(58, u8, lv_up_2, U8) X(59, u8, lv_up_3, U8)                                           \
  X(60, u32, experience_2, U32) X(64, u32, experience_3, U32)                             \
  X(68, u16, state_type, U16) X(70, u16, state_per_2, U16) X(72, u16, state_per_3, U16)   \
  X(74, u16, dmy3, U16) X(76, char, force, Bytes, [32])                                   \
  X(108, u16, force_pow_2, U16) X(110, u16, force_pow_3, U16)                             \
  X(112, s16, eb_rank_2, S16) X(114, s16, eb_rank_3, S16)                                 \
  X(116, s16, eb_size_2, S16) X(118, s16, eb_size_3, S16)                                 \
  X(120, s16, eb_hard_2, S16) X(122, s16, eb_hard_3, S16)                                 \
  X(124, s16, eb_weight_2, S16) X(126, s16, eb_weight_3, S16)                             \
  X(128, s16, eb_gloss_2, S16) X(130, s16, eb_gloss_3, S16)                               \
  X(132, s16, hp_max_2, S16) X(134, s16, hp_max_3, S16)                                   \
  X(136, s16, force_max_2, S16) X(138, s16, force_max_3, S16)                             \
  X(140, s8, power_2, S8) X(141, s8, power_3, S8)                                         \
  X(142, s8, speed_2, S8) X(143, s8, speed_3, S8)                                         \
  X(144, s8, health_2, S8) X(145, s8, health_3, S8)                                       \
  X(146, s8, attention_2, S8) X(147, s8, attention_3, S8)                                 \
  X(148, s8, intelligent_2, S8) X(149, s8, intelligent_3, S8)                             \
  X(150, s8, luck_2, S8) X(151, s8, luck_3, S8)                                           \
  X(152, s8, affection_2, S8) X(153, s8, affection_3, S8)                                 \
  X(154, s8, sincerity_2, S8) X(155, s8, sincerity_3, S8)                                 \
  X(156, s8, celebrity_2, S8) X(157, s8, celebrity_3, S8)                                 \
  X(158, s8, artistic_2, S8) X(159, s8, artistic_3, S8)                                   \
  /* force01_2, force01_3 … force28_3 */                                                  \
  X(160, s8, force_tbl, S8, [28][2]) X(216, char, text, Bytes, [32])                      \
  X(248, char, text2, Bytes, [32]) X(280, char, text3, Bytes, [32])                       \
  X(312, char, text4, Bytes, [32]) X(344, char, text5, Bytes, [32])                       \
  X(376, char, text6, Bytes, [32])                                                        \
  /* 0 in the file; the force row named by `force` after loading */                       \
  X(408, ptr32<FORCE_PARAM_SHEET_TAG>, ftag, Addr32)
// FORCE_PARAM_SHEET_TAG is still incomplete at this point. That is enough for ftag, which takes
// four bytes whatever it points to, but the declaration above the list must stay. Rows are used in
// place, so 412 is also the distance from one row to the next: row 3 starts 1236 bytes after row
// 0. Adding or widening a field would shift each later row, so it needs a matching change in the
// data. ftag still holds the file's 0 until the load step fills it.
PARAM_ROW_STRUCT(ITEM_PARAM_SHEET_TAG, 412, PARAM_ROW_ITEM)

// ---- force sheet ----
#define PARAM_ROW_FORCE(X, R)                                                           \
  X(0, u16, id, U16) X(2, char, name, Bytes, [32]) X(34, s16, energy, S16)                \
  X(36, s16, fp_use, S16) X(38, s16, hp_use, S16)                                         \
  X(40, s16, force_pow_r_2, S16) X(42, s16, force_pow_r_3, S16) X(44, s16, eb_type, S16)  \
  X(46, s8, use_type, S8) X(47, s8, target_type, S8)                                      \
  X(48, s16, hp_val_2, S16) X(50, s16, hp_val_3, S16)                                     \
  X(52, s16, fp_val_2, S16) X(54, s16, fp_val_3, S16)                                     \
  X(56, s16, hpD_val_2, S16) X(58, s16, hpD_val_3, S16)                                   \
  X(60, s16, fpD_val_2, S16) X(62, s16, fpD_val_3, S16)                                   \
  X(64, s8, state_type, S8) X(65, s8, act_type, S8)                                       \
  X(66, s16, state_actc_2, S16) X(68, s16, state_actc_3, S16)                             \
  X(70, s16, state_time_2, S16) X(72, s16, state_time_3, S16)                             \
  X(74, s16, stiff_atk_2, S16) X(76, s16, stiff_atk_3, S16)                               \
  X(78, s16, power_atk_2, S16) X(80, s16, power_atk_3, S16)                               \
  X(82, s16, normal_atk_2, S16) X(84, s16, normal_atk_3, S16)                             \
  /* force_atk1_2, force_atk1_3 … force_atk12_3 */                                        \
  X(86, s16, force_atk_tbl, S16, [12][2])                                                 \
  X(134, s16, normal_def_2, S16) X(136, s16, normal_def_3, S16)                           \
  X(138, s16, force_def_2, S16) X(140, s16, force_def_3, S16)                             \
  X(142, s16, force_stdef_2, S16) X(144, s16, force_stdef_3, S16)                         \
  X(146, s16, effect_id_2, S16) X(148, s16, effect_id_3, S16)                             \
  X(150, s16, look_attack_2, S16) X(152, s16, look_attack_3, S16)                         \
  /* name_print, seal, dmy55: bits (FORCE_BITS) */                                        \
  X(154, u8, bits154, Bytes, [2])                                                         \
  /* a motion name in the file; its number in byte 0 after loading */                     \
  X(156, u8, motnum, Bytes, [16]) X(172, char, supple, Bytes, [32])                       \
  X(204, char, text, Bytes, [32]) X(236, char, text2, Bytes, [32])                        \
  X(268, char, text3, Bytes, [32]) X(300, char, text4, Bytes, [32])                       \
  X(332, char, text5, Bytes, [32]) X(364, char, text6, Bytes, [32])
PARAM_ROW_STRUCT(FORCE_PARAM_SHEET_TAG, 396, PARAM_ROW_FORCE)

// ---- enemy sheet ----
#define PARAM_ROW_ENEMY(X, R)                                                           \
  X(0, u16, id, U16) X(2, u16, model_id, U16) X(4, char, name, Bytes, [32])               \
  X(36, char, name2, Bytes, [32]) X(68, s8, characteristic, S8) X(69, s8, height, S8)     \
  X(70, s8, target_type, S8) X(71, s8, dmy1_2, S8)                                        \
  X(72, u16, experience_2, U16) X(74, u16, experience_3, U16)                             \
  X(76, u16, money_2, U16) X(78, u16, money_3, U16) X(80, char, item1, Bytes, [32])       \
  X(112, s8, item1_p_2, S8) X(113, s8, item1_p_3, S8) X(114, s16, dmy2, S16)              \
  X(116, char, item2, Bytes, [32]) X(148, s8, item2_p_2, S8) X(149, s8, item2_p_3, S8)    \
  X(150, s16, dmy3, S16)                                                                  \
  X(152, u16, hp_max_2, U16) X(154, u16, hp_max_3, U16)                                   \
  X(156, u16, force_max_2, U16) X(158, u16, force_max_3, U16)                             \
  X(160, u16, speed_2, U16) X(162, u16, speed_3, U16)                                     \
  X(164, u16, attack_2, U16) X(166, u16, attack_3, U16)                                   \
  X(168, u16, defense_2, U16) X(170, u16, defense_3, U16)                                 \
  X(172, s16, stiff_atk_2, S16) X(174, s16, stiff_atk_3, S16)                             \
  X(176, s16, stiff_def_2, S16) X(178, s16, stiff_def_3, S16)                             \
  X(180, u16, avoid_2, U16) X(182, u16, avoid_3, U16)                                     \
  X(184, u16, escape_per_2, U16) X(186, u16, escape_per_3, U16)                           \
  X(188, u16, escape_val_2, U16) X(190, u16, escape_val_3, U16)                           \
  X(192, u16, recovery_2, U16) X(194, u16, recovery_3, U16)                               \
  X(196, u16, initial_state_2, U16) X(198, u16, initial_state_3, U16)                     \
  X(200, u16, initial_state_p_2, U16) X(202, u16, initial_state_p_3, U16)                 \
  X(204, u16, crossfire_attack_2, U16) X(206, u16, crossfire_attack_3, U16)               \
  X(208, u16, multi_attack_2, U16) X(210, u16, multi_attack_3, U16)                       \
  X(212, u16, action_type_2, U16) X(214, u16, action_type_3, U16)                         \
  /* texts in the file; ENEMY_ACTION records once resolved at load */                    \
  X(216, char, action1, Bytes, [32]) X(248, char, action2, Bytes, [32])                   \
  X(280, char, action3, Bytes, [32]) X(312, char, action4, Bytes, [32])                   \
  X(344, char, action5, Bytes, [32]) X(376, char, action6, Bytes, [32])                   \
  X(408, s16, action1_v, S16) X(410, s16, action2_v, S16) X(412, s16, action3_v, S16)     \
  X(414, s16, action4_v, S16) X(416, s16, action5_v, S16) X(418, s16, action6_v, S16)     \
  /* group1..group6, dmy4: bits (ENEMY_BITS) */                                           \
  X(420, u8, bits420, Bytes, [2])                                                         \
  X(422, s16, trans1, S16) X(424, s16, trans2, S16) X(426, s16, trans3, S16)              \
  /* force01_2, force01_3 … force28_3 */                                                  \
  X(428, s16, force_tbl, S16, [28][2])                                                    \
  /* cam_type, gimmick, turn, dmg_posY: bits (ENEMY_BITS) */                              \
  X(540, u8, bits540, Bytes, [2]) X(542, u16, dmy5, U16)                                  \
  X(544, u8, f_gurad, U8) X(545, u8, u_gurad, U8) X(546, u8, d_gurad, U8)                 \
  X(547, u8, l_gurad, U8) X(548, u8, r_gurad, U8) X(549, u8, etc_gurad, U8)               \
  X(550, u16, dmy6, U16) X(552, s16, box_x, S16) X(554, s16, box_y, S16)                  \
  X(556, s16, box_z, S16) X(558, u8, kasuri, U8) X(559, u8, dmy9, U8)                     \
  X(560, s16, scale_xz, S16) X(562, s16, scale_y, S16)
PARAM_ROW_STRUCT(ENEMY_PARAM_SHEET_TAG, 564, PARAM_ROW_ENEMY)

// An enemy action text resolved at load, written over the 32-byte text.
struct ENEMY_ACTION {
  // Decides how the rest of the record is to be read, so test it before using work or work2. The
  // record shares its bytes with the action text of the enemy row, and nothing in it tells whether
  // the text has been resolved yet. Read too early, these four bytes are letters: a text starting
  // with "AAAA" would give 0x41414141, which is none of the listed types. The row declares the
  // actions as char arrays, so reaching this field takes a cast.
  s32 type;          // 0..5 built-in, 101 item, 102 force
  // Untyped because the target depends on type: cast it to ITEM_PARAM_SHEET_TAG for 101 and to
  // FORCE_PARAM_SHEET_TAG for 102. The two rows share few offsets (energy is at 50 in an item and
  // at 34 in a force), so the wrong cast reads unrelated fields. The 4-byte pointer form matters
  // too: with plain 8-byte pointers, val would move from 12 to 24 and the record would outgrow the
  // 32-byte text it replaces.
  ptr32<void> work;  // force or item row
  // Has a meaning for type 101, where work is already taken by the item row. Code that wants the
  // force behind an action must therefore choose the field by type: work2 for an item, work for a
  // force. Reading work2 for type 102 would miss the row.
  ptr32<void> work2; // an item's force row
  // Signed 16 bits, the same type as the row's action1_v to action6_v columns. In the row, action
  // N has its text at 216 + 32 * (N - 1) and its value at 408 + 2 * (N - 1), so action 3 pairs 280
  // with 412. Those columns lie outside the overlaid texts, so writing a record leaves them as
  // they were.
  s16 val;           // the action value
  // Fills the record from 14 up to 32 so that it covers the whole text. Without clearing it, the
  // tail of a long text would remain: of a 20-letter name, letters 15 to 20 would still be here. A
  // new field has to be taken out of this space, with the array shortened by the same amount plus
  // any alignment gap, or the size check below fails.
  u8 data[18];       // zero
};
// The record must be exactly as wide as the text it overwrites. Four bytes more on action6, which
// ends at 408, would destroy action1_v and action2_v. The val check confirms that the three
// members before it take four bytes each. The record needs 4-byte alignment, while the enemy row
// itself holds nothing wider than 16 bits. It works out because 216, 32 and the row size 564 are
// all multiples of 4, provided that the first row starts on such a boundary.
static_assert(sizeof(ENEMY_ACTION) == 32 && offsetof(ENEMY_ACTION, val) == 12);

// ---- encounter sheet ----
#define PARAM_ROW_ENCOUNTER_PER(X, R) \
  X(0, s16, per, S16) X(2, s16, ene, S16) X(4, s16, c, S16) X(6, s16, dmy, S16)
// Needed as a full type before the encounter row, which embeds 11 of these records. Record k
// starts at 64 + 8 * k, so the last one, k = 10, starts at 144 and ends at 152, the end of the
// row. A twelfth would run into the next row. The array in the row and the first member here are
// both called per, so the expression for that value is per[k].per.
PARAM_ROW_STRUCT(ENCOUNTER_PER, 8, PARAM_ROW_ENCOUNTER_PER)

#define PARAM_ROW_ENCOUNTER(X, R)                                                     \
  X(0, s16, id, S16) X(2, char, floor_name, Bytes, [16]) X(18, s16, dmy, S16)           \
  /* a sound CRC in the file, a sound id after loading */                               \
  X(20, s32, bgm_crc, S32) X(24, s16, encount_par, S16) X(26, s16, encount_time, S16)   \
  X(28, s16, sp_battle, S16) X(30, s16, tile_id, S16) X(32, u8, lv, U8)                 \
  X(33, u8, init_per, U8) X(34, char, map_name, Bytes, [14]) X(48, u16, timer, U16)     \
  /* area1 .. area10 */                                                                 \
  X(50, u8, area, U8, [10]) X(60, u8, aura, U8) X(61, u8, group_per, U8)                \
  X(62, s16, dmy2, S16) R(64, ENCOUNTER_PER, per, 11)
PARAM_ROW_STRUCT(ENEMY_ENCOUNTER_SHEET_TAG, 152, PARAM_ROW_ENCOUNTER)

// ---- enemy-area sheet (pattern letters encoded in place at load) ----
#define PARAM_ROW_ENEMY_AREA(X, R)                                                  \
  X(0, s16, id, S16) X(2, char, b_tbl, Bytes, [14]) X(16, char, c_tbl, Bytes, [9])    \
  X(25, char, f_tbl, Bytes, [10]) X(35, s8, dmy, S8)
PARAM_ROW_STRUCT(ENEMY_AREA_PARAM_SHEET_TAG, 36, PARAM_ROW_ENEMY_AREA)

// ---- status-condition sheet ----
#define PARAM_ROW_CONDITION(X, R)                                                        \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, name, Bytes, [32])                     \
  X(36, char, txt, Bytes, [32]) X(68, char, txt2, Bytes, [32])                             \
  X(100, s16, time_2, S16) X(102, s16, time_3, S16) X(104, s16, hp_2, S16)                 \
  X(106, s16, hp_3, S16) X(108, s16, force_2, S16) X(110, s16, force_3, S16)               \
  X(112, s16, power_2, S16) X(114, s16, power_3, S16) X(116, s16, speed_2, S16)            \
  X(118, s16, speed_3, S16) X(120, s16, health_2, S16) X(122, s16, health_3, S16)          \
  X(124, s16, attention_2, S16) X(126, s16, attention_3, S16)                              \
  X(128, s16, intelligent_2, S16) X(130, s16, intelligent_3, S16)                          \
  X(132, s16, luck_2, S16) X(134, s16, luck_3, S16)                                        \
  X(136, s16, affection_2, S16) X(138, s16, affection_3, S16)                              \
  X(140, s16, sincerity_2, S16) X(142, s16, sincerity_3, S16)                              \
  X(144, s16, celebrity_2, S16) X(146, s16, celebrity_3, S16)                              \
  X(148, s16, artistic_2, S16) X(150, s16, artistic_3, S16)                                \
  /* force01_2, force01_3 … force20_3 */                                                   \
  X(152, s16, force_tbl, S16, [20][2])
PARAM_ROW_STRUCT(CONDITION_PARAM_SHEET_TAG, 232, PARAM_ROW_CONDITION)

// ---- licence sheet ----
#define PARAM_ROW_LICENSE(X, R)                                                          \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, name, Bytes, [32])                     \
  X(36, char, lv_name, Bytes, [32]) X(68, char, txt, Bytes, [64])                          \
  X(132, char, txt2, Bytes, [64]) X(196, s16, dmy2, S16) X(198, s16, eb_size, S16)         \
  X(200, s16, eb_hard, S16) X(202, s16, eb_weight, S16) X(204, s16, eb_gloss, S16)         \
  X(206, s16, hp_max, S16) X(208, s16, force_max, S16) X(210, s8, power, S8)               \
  X(211, s8, speed, S8) X(212, s8, health, S8) X(213, s8, attention, S8)                   \
  X(214, s8, intelligent, S8) X(215, s8, luck, S8) X(216, s8, affection, S8)               \
  X(217, s8, sincerity, S8) X(218, s8, celebrity, S8) X(219, s8, artistic, S8)             \
  /* force01 .. force28 */                                                                 \
  X(220, s8, force_tbl, S8, [28])
PARAM_ROW_STRUCT(LICENSE_PARAM_SHEET_TAG, 248, PARAM_ROW_LICENSE)

// ---- world and menu sheets ----
#define PARAM_ROW_JOB(X, R) X(0, u16, dmy, U16) X(2, u16, id, U16) X(4, char, name, Bytes, [32])
PARAM_ROW_STRUCT(JOB_PARAM_SHEET_TAG, 36, PARAM_ROW_JOB)

#define PARAM_ROW_PERSONALITY(X, R)                                                      \
  X(0, u16, dmy, U16) X(2, u16, id, U16) X(4, char, name, Bytes, [32])                     \
  X(36, u16, hp_max, U16) X(38, u16, force_max, U16) X(40, u16, power, U16)                \
  X(42, u16, speed, U16) X(44, u16, health, U16) X(46, u16, attention, U16)                \
  X(48, u16, intelligent, U16) X(50, u16, luck, U16) X(52, u16, affection, U16)            \
  X(54, u16, sincerity, U16) X(56, u16, celebrity, U16) X(58, u16, artistic, U16)          \
  /* force01 .. force20 */                                                                 \
  X(60, s16, force_tbl, S16, [20])
PARAM_ROW_STRUCT(PERSONALITY_PARAM_SHEET_TAG, 100, PARAM_ROW_PERSONALITY)

#define PARAM_ROW_CODE(X, R)                                                             \
  X(0, u16, id, U16) X(2, u16, dmy, U16) X(4, char, name, Bytes, [32])                     \
  X(36, char, gift1, Bytes, [32]) X(68, s32, gift1_c, S32)                                 \
  X(72, char, gift2, Bytes, [32]) X(104, s32, gift2_c, S32)                                \
  X(108, char, gift3, Bytes, [32]) X(140, s32, gift3_c, S32)
PARAM_ROW_STRUCT(CODE_PARAM_SHEET_TAG, 144, PARAM_ROW_CODE)

#define PARAM_ROW_SITUATION(X, R)                                                        \
  X(0, u16, id, U16) X(2, u16, dmy, U16) X(4, char, txt, Bytes, [32])                      \
  X(36, char, txt2, Bytes, [32])
PARAM_ROW_STRUCT(SITUATION_PARAM_SHEET_TAG, 68, PARAM_ROW_SITUATION)

#define PARAM_ROW_KEY(X, R)                                                              \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, area_name, Bytes, [32])                \
  X(36, char, key_name, Bytes, [32])
PARAM_ROW_STRUCT(KEY_PARAM_SHEET_TAG, 68, PARAM_ROW_KEY)

#define PARAM_ROW_TV(X, R)                                                               \
  X(0, u16, id, U16) X(2, u16, type, U16) X(4, char, actor_name, Bytes, [32])              \
  X(36, u16, link_id, U16) X(38, u16, dmy, U16) X(40, char, name, Bytes, [32])             \
  R(72, param_text16, regional, 16) X(328, u8, timezone, U8) X(329, u8, story_num, U8)    \
  X(330, u8, flag, U8) X(331, u8, end_link, U8) X(332, char, txt, Bytes, [64])             \
  X(396, char, txt2, Bytes, [64])
PARAM_ROW_STRUCT(TV_PARAM_SHEET_TAG, 460, PARAM_ROW_TV)

#define PARAM_ROW_ENEMY_BOOK(X, R) \
  X(0, u16, id, U16) X(2, u16, enemy_id, U16) X(4, f32, scale, F32) X(8, f32, updown, F32)
PARAM_ROW_STRUCT(ENEMY_BOOK_PARAM_SHEET_TAG, 12, PARAM_ROW_ENEMY_BOOK)

#define PARAM_ROW_CATALOG(X, R)                                                          \
  X(0, u16, id, U16) X(2, u16, dmy, U16) X(4, char, name, Bytes, [32])                     \
  X(36, u32, msg_id, U32) X(40, char, author, Bytes, [32]) X(72, char, year, Bytes, [32])  \
  X(104, char, txt, Bytes, [32]) X(136, char, txt2, Bytes, [32])                           \
  X(168, char, txt3, Bytes, [32]) X(200, char, txt4, Bytes, [32])                          \
  X(232, char, txt5, Bytes, [32]) X(264, char, txt6, Bytes, [32])                          \
  X(296, char, txt7, Bytes, [32])
PARAM_ROW_STRUCT(CATALOG_PARAM_SHEET_TAG, 328, PARAM_ROW_CATALOG)

#define PARAM_ROW_WORK(X, R)                                                             \
  X(0, u16, id, U16) X(2, u16, dmy, U16) X(4, char, license_type, Bytes, [32])             \
  X(36, char, license_lv, Bytes, [32]) X(68, char, name, Bytes, [32])                      \
  X(100, s32, day_money, S32) X(104, s32, money, S32) X(108, char, client, Bytes, [32])    \
  X(140, char, c_text, Bytes, [32]) X(172, char, c_text2, Bytes, [32])                     \
  X(204, char, text, Bytes, [32]) X(236, char, text2, Bytes, [32])                         \
  X(268, char, text3, Bytes, [32]) X(300, char, text4, Bytes, [32])                        \
  X(332, char, text5, Bytes, [32])
PARAM_ROW_STRUCT(WORK_PARAM_SHEET_TAG, 364, PARAM_ROW_WORK)

#define PARAM_ROW_COLONY(X, R)                                                           \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, name, Bytes, [32])                     \
  X(36, char, place, Bytes, [32]) X(68, char, txt, Bytes, [64])                            \
  X(132, char, txt2, Bytes, [64]) X(196, char, type, Bytes, [20])                          \
  X(216, s16, param_type, S16) X(218, s16, param_up, S16)
PARAM_ROW_STRUCT(COLONY_PARAM_SHEET_TAG, 220, PARAM_ROW_COLONY)

#define PARAM_ROW_PEOPLE_RANK(X, R)                                                      \
  X(0, u8, id, U8) X(1, char, name, Bytes, [32]) X(33, u8, rank, U8) X(34, s16, dmy, S16)
PARAM_ROW_STRUCT(PEOPLE_RANK_PARAM_SHEET_TAG, 36, PARAM_ROW_PEOPLE_RANK)

#define PARAM_ROW_STYLE(X, R) \
  X(0, u16, id, U16) X(2, u8, tile, U8, [2]) X(4, char, name, Bytes, [32])
PARAM_ROW_STRUCT(STYLE_PARAM_SHEET_TAG, 36, PARAM_ROW_STYLE)

#define PARAM_ROW_SHOPP(X, R) \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, name, Bytes, [32]) X(36, s32, point, S32)
PARAM_ROW_STRUCT(SHOPP_PARAM_SHEET_TAG, 40, PARAM_ROW_SHOPP)
PARAM_ROW_STRUCT(BONBON_RANK_PARAM_SHEET_TAG, 40, PARAM_ROW_SHOPP)

#define PARAM_ROW_NETSHOP(X, R)                                                          \
  X(0, u16, id, U16) X(2, u8, type, U8) X(3, u8, lv, U8) X(4, u16, item_id, U16, [12])     \
  X(28, char, news, Bytes, [64]) X(92, char, news2, Bytes, [64])                           \
  X(156, char, news3, Bytes, [64]) X(220, char, cm, Bytes, [64])                           \
  X(284, char, cm2, Bytes, [64])
PARAM_ROW_STRUCT(NETSHOP_PARAM_SHEET_TAG, 348, PARAM_ROW_NETSHOP)

#define PARAM_ROW_SINGLE(X, R)                                                           \
  X(0, u16, id, U16) X(2, u16, days, U16) X(4, u16, affection, U16)                        \
  X(6, u16, sincerity, U16) X(8, u16, celebrity, U16) X(10, u16, artistic, U16)            \
  R(12, param_text16, regional, 8) X(140, u32, message, U32)
PARAM_ROW_STRUCT(SINGLE_PARAM_SHEET_TAG, 144, PARAM_ROW_SINGLE)

// group and play1..play4: sound CRCs in the file, sound ids after loading.
#define PARAM_ROW_MSG_SE(X, R)                                                           \
  X(0, s32, id, S32) X(4, s32, group, S32) X(8, s32, play1, S32) X(12, s32, play2, S32)    \
  X(16, s32, play3, S32) X(20, s32, play4, S32)
PARAM_ROW_STRUCT(MSG_SE_PARAM_SHEET_TAG, 24, PARAM_ROW_MSG_SE)

#define PARAM_ROW_WORD(X, R)                                                             \
  X(0, u16, id, U16) X(2, u16, dmy, U16) X(4, char, word, Bytes, [32])                     \
  X(36, u32, msg_id, U32) X(40, char, text1, Bytes, [56]) X(96, char, text2, Bytes, [64])  \
  X(160, char, text3, Bytes, [64]) X(224, char, text4, Bytes, [64])                        \
  X(288, char, text5, Bytes, [64]) X(352, char, text6, Bytes, [64])                        \
  X(416, char, text7, Bytes, [64]) X(480, char, text8, Bytes, [64])                        \
  X(544, char, text9, Bytes, [64]) X(608, char, text10, Bytes, [64])
PARAM_ROW_STRUCT(WORD_PARAM_SHEET_TAG, 672, PARAM_ROW_WORD)

#define PARAM_ROW_SWEEPER(X, R)                                                          \
  X(0, s16, id, S16) X(2, s16, time, S16, [2]) X(6, s16, norma, S16, [2])                  \
  X(10, s16, kami, S16, [2]) X(14, s16, kan, S16, [2]) X(18, s16, jewel, S16, [2])         \
  X(22, s16, st, S16) X(24, s16, ed, S16) X(26, s16, sp, S16, [2]) X(30, s16, dmy, S16)
PARAM_ROW_STRUCT(SWEEPER_PARAM_SHEET_TAG, 32, PARAM_ROW_SWEEPER)

// ---- map sheets ----
#define PARAM_ROW_MAPLINK_WORLD(X, R)                                                    \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, name, Bytes, [24])                     \
  X(28, char, name2, Bytes, [24]) X(52, u32, name_crc, U32) X(56, u32, name2_crc, U32)     \
  /* 0 in the file; the next map row after loading (0 ends the chain) */                  \
  X(60, ptr32<void>, next, Addr32)
PARAM_ROW_STRUCT(MAPLINK_PARAM_SHEET_WORLD_TAG, 64, PARAM_ROW_MAPLINK_WORLD)

#define PARAM_ROW_MAPLINK_LINK(X, R)                                                     \
  X(0, u16, id, U16) X(2, u8, exit, U8) X(3, u8, flag, U8) X(4, char, name, Bytes, [24])   \
  X(28, char, name2, Bytes, [48]) X(76, u32, name_crc, U32) X(80, u32, name2_crc, U32)
PARAM_ROW_STRUCT(MAPLINK_PARAM_SHEET_LINK_TAG, 84, PARAM_ROW_MAPLINK_LINK)

// bgm_id .. fld_se_foot: sound CRCs in the file, sound ids after loading.
#define PARAM_ROW_MAPFLAG(X, R)                                                          \
  X(0, char, type2, Bytes, [24]) X(24, char, type3, Bytes, [8])                            \
  X(32, char, fld_file, Bytes, [32]) X(64, char, fld_name, Bytes, [48])                    \
  X(112, char, fld_name2, Bytes, [48]) X(160, s32, bgm_id, S32)                            \
  X(164, s32, fld_se_gruop, S32) X(168, s32, fld_se_gruop2, S32)                           \
  X(172, s32, fld_se_id, S32) X(176, s32, fld_se_foot, S32) X(180, s32, gps_flag_no, S32)  \
  /* f_hover .. dmy: bits of the big-endian word at 184 (MAPFLAG_BITS); bytes only */     \
  X(184, u8, bits184, Bytes, [2]) X(186, char, tv_name, Bytes, [15])                       \
  X(201, char, single_name, Bytes, [15])
PARAM_ROW_STRUCT(MAPFLAG_PARAM_SHEET_TAG, 216, PARAM_ROW_MAPFLAG)

#define PARAM_ROW_MOVEPACK(X, R)                                                         \
  X(0, s32, id, S32) X(4, char, fld_name, Bytes, [64]) X(68, char, fld_file, Bytes, [32])  \
  X(100, s32, z_exit, S32)
PARAM_ROW_STRUCT(MOVEPACK_PARAM_SHEET_TAG, 104, PARAM_ROW_MOVEPACK)

#define PARAM_ROW_GPS_MARKER(X, R)                                                       \
  X(0, s16, range, S16, [2][2]) X(8, s16, ofs, S16, [2]) X(12, s16, ofs2, S16, [2])        \
  X(16, char, marker_txt, Bytes, [16])
PARAM_ROW_STRUCT(GPS_MARKER, 32, PARAM_ROW_GPS_MARKER)

#define PARAM_ROW_GPS(X, R)                                                              \
  X(0, char, id, Bytes, [30]) X(30, u16, flag_no, U16) X(32, char, name, Bytes, [32])      \
  X(64, char, base_txt, Bytes, [16]) X(80, f32, base_scale, F32)                           \
  X(84, u8, coordinate_flg, U8) X(85, u8, dmy, U8) X(86, u16, marker_type, U16)            \
  R(88, GPS_MARKER, marker, 5)
PARAM_ROW_STRUCT(GPS_PARAM_SHEET_TAG, 248, PARAM_ROW_GPS)

#define PARAM_ROW_GPS_PLUS(X, R)                                                         \
  X(0, u16, flag_no, U16) X(2, u16, flag_no2, U16) X(4, s8, type, S8)                      \
  X(5, char, marker_tex, Bytes, [31]) X(36, u16, ofs, U16, [2][2])
PARAM_ROW_STRUCT(GPS_PLUS_PARAM_SHEET_TAG, 44, PARAM_ROW_GPS_PLUS)

#define PARAM_ROW_CMN(X, R)                                                              \
  X(0, u16, id, U16) X(2, s16, dmy, S16) X(4, char, filename, Bytes, [32])                 \
  X(36, u8, per, U8) X(37, u8, dmy2, U8, [3]) X(40, char, item_name, Bytes, [32])          \
  X(72, u32, msg, U32) X(76, u32, msg2, U32)
PARAM_ROW_STRUCT(CMN_PARAM_SHEET_TAG, 80, PARAM_ROW_CMN)

// ---- fields addressed by bit ----
// A field of `width` bits starting `bit` bits into the bytes from `offset`,
// counted from the top bit of the first byte (the big-endian bit string), so
// a field may run from one byte into the next.
struct ParamBits {
  // A label that goes with the entry, not the way code picks it: f_movepack2() in
  // p_param_mapflag.cpp takes MAPFLAG_BITS[4] by position. Inserting or reordering entries before
  // that one would make it read a different field without any compile error, so check such indexes
  // whenever a table changes.
  const char* name;
  // Counted from the start of the row, not from the bitsNNN member that covers the bytes. The
  // accessors take a void pointer, so a table used with another sheet's row would compile and read
  // whatever lies at that offset. Keep this equal to the offset of the covering Bytes field in the
  // row's list.
  u16 offset;
  // May go past 7, in which case the field starts in a later byte: divide by 8 for the byte and
  // take the remainder as the position from its top. f_pet has offset 184 and bit 10, so it is in
  // byte 185, two places below the top, mask 0x20. Counting from the low end, as shifts on a host
  // integer do, would pick the wrong bits.
  u8 bit;
  // An unsigned field of w bits holds 0 to 2^w - 1. For f_movepack2, 5 bits give 0 to 31, which
  // keeps the shift 1u << n in learn() within a 32-bit word. Because learn() skips 0, it leaves
  // bit 0 of movepack_flag alone. In each table the fields of one offset add up to 16 bits, the
  // size of the two-byte member that covers them, so widening one means narrowing a neighbour.
  u8 width;
  // Tells whether the top bit of the field is a sign. Of the tables below, dmg_posY alone sets it:
  // its 10 bits then span -512 to 511, and all ones mean -1 where an unsigned reading would give
  // 1023.
  bool is_signed;
};
// Both work on the raw bytes in file order, which is why the covering members must stay Bytes in
// the Layout: swapping them would move the fields. Example for f_movepack2, bits 5 to 9 from byte
// 184: with the bytes 0x05 and 0x40, the low three bits of the first are 101 and the top two of
// the second are 01. Together they give 10101, or 21, and learn() would then set bit 21 of
// movepack_flag.
s32 param_bits_get(const void* row, const ParamBits& b);
void param_bits_set(void* row, const ParamBits& b, s32 value);

// Covers the two bytes of bits154 in the force row. name_print is the mask 0x80 of byte 154 and
// seal is 0x40, so a first byte of 0xC0 has both set. dmy55 takes the remaining six bits of that
// byte and all of byte 155. A new flag would have to come out of dmy55, with its start and width
// adjusted so that the entries neither overlap nor leave a gap.
inline constexpr ParamBits FORCE_BITS[] = {
  {"name_print", 154, 0, 1, false}, {"seal", 154, 1, 1, false}, {"dmy55", 154, 2, 14, false},
};
// Describes two separate byte pairs, bits420 and bits540, and the bit count starts again at 0 for
// the second. The groups take two bits each, 0 to 3, from the top down: a byte 420 of 0x1B gives
// group1 to group4 the values 0, 1, 2 and 3. dmg_posY crosses a byte border, with its two high
// bits at the bottom of byte 540 and the other eight in 541. The bytes 0x03 and 0xF0 make 0x3F0,
// or 1008, which as a signed 10-bit value is 1008 - 1024 = -16.
inline constexpr ParamBits ENEMY_BITS[] = {
  {"group1", 420, 0, 2, false}, {"group2", 420, 2, 2, false}, {"group3", 420, 4, 2, false},
  {"group4", 420, 6, 2, false}, {"group5", 420, 8, 2, false}, {"group6", 420, 10, 2, false},
  {"dmy4", 420, 12, 4, false},  {"cam_type", 540, 0, 2, false}, {"gimmick", 540, 2, 2, false},
  {"turn", 540, 4, 2, false},   {"dmg_posY", 540, 6, 10, true},
};
// Bits 31..16 of the big-endian word at 184; only bytes 184 and 185 hold them
// (the word overlaps tv_name).
inline constexpr ParamBits MAPFLAG_BITS[] = {
  {"f_hover", 184, 0, 2, false},     {"f_eve_save", 184, 2, 1, false}, {"f_netshop", 184, 3, 1, false},
  {"f_movepack", 184, 4, 1, false},  {"f_movepack2", 184, 5, 5, false}, {"f_pet", 184, 10, 1, false},
  {"dmy", 184, 11, 5, false},
};
