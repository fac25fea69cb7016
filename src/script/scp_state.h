// The game-state operations that scene scripts call by name: the party's
// line-up and follower chain, money and levels, items and character
// parameters, the small records of GameEnv, and friendship points.
// Everything here reads and writes GameEnv (and the leader's trail); only
// scp_single_word_start blocks its task. Amounts are summed in 64 bits
// before they are clamped. Indices that come from saves, sheets or maps are
// checked: outside their range a read gives 0 (or the answer named below),
// a write changes nothing, and a development line says so. See docs/party.md.
#pragma once
#include "base/types.h"

struct _OBJECT;
struct _PC_PARAM_WORK;
struct ITEM_PARAM_SHEET_TAG;

// ---- constants ----
// Key items: never pooled away or lost when the party is split.
inline constexpr s32 kScpKeyItems[17] = {1, 120, 121, 224, 238, 239, 240, 241, 242,
                                         243, 244, 245, 246, 247, 248, 249, 250};
// Pet character by int_flag[53] (1..8); higher kinds take the first entry.
inline constexpr s32 kScpPetFlag = 53;
inline constexpr s32 kScpPetChara[8] = {9, 10, 11, 12, 13, 14, 15, 8};
// Bag operations of scp_party_item.
enum ScpBagOp : s32 {
  SCP_BAG_SWAP = 0,      // item <-> item2
  SCP_BAG_SAVE = 1,      // item2 = item
  SCP_BAG_RESTORE = 2,   // item = item2
  SCP_BAG_MERGE = 3,     // item += item2 (99 at most), key items then 1
  SCP_BAG_CLEAR = 4,     // item = 0
  SCP_BAG_KEYS_ONLY = 5  // every count but the key items' 0
};
// Pooling modes of scp_party_set_new.
enum ScpPoolMode : s32 {
  SCP_POOL_STASH = 0,   // goods put aside, the new party keeps key items only
  SCP_POOL_COPY = 1,    // goods copied aside, kept
  SCP_POOL_REJOIN = 2,  // the copies added back
};
// Parameter numbers (stat_no) 0..17: the field and the clamp of a raised
// bonus; 15 and 17 are the current HP and FP, never raised.
struct ScpStat {
  s16 block;   // pc_block numbering of the field, -1 for 15 and 17
  s16 lo, hi;  // clamp of the raised etc_up bonus
};
inline constexpr s32 kScpStatNum = 18;
inline constexpr s32 kScpStatHp = 15, kScpStatFp = 17;
inline constexpr ScpStat kScpStat[kScpStatNum] = {
    {8, 0, 999},  {9, 0, 999},  {10, 0, 999}, {11, 0, 999}, {12, 0, 999}, {13, 0, 999},
    {14, 0, 999}, {15, -5, 999}, {16, 0, 999}, {17, 0, 999}, {0, 0, 999},  {1, 0, 999},
    {2, 0, 999},  {3, 0, 999},  {4, 0, 999},  {-1, 0, 0},   {5, 0, 999},  {-1, 0, 0},
};
// Friend sheet param_type 1..5: the parameter number it improves, its name.
extern const s32 friend_param_type[5];
extern const char* const friend_param_name[5];

// ---- party (script/scp_party.cpp) ----
void scp_party_set_new(s32 id, s32 mode);
// Mode 1: the pet (id -1: from int_flag[53]); answers 0. Otherwise the first
// empty slot of 0..2: 1 placed, 0 full.
s32 scp_party_set_add(s32 id, s32 mode);
void scp_party_set_del(s32 id, s32 mode);
void scp_party_item(s32 mode);
s32 scp_get_party_num(s32 mode);
s32 scp_get_party_pet();
// The slot's character name; "エラー" for an empty slot, a slot outside
// 0..3 or a character without a record.
const char* scp_get_party_name(s32 slot);
// The follower chain: a null object or no Player1 does nothing. Answer 0.
s32 scp_party_move_insert(_OBJECT* obj);
s32 scp_party_move_delete(_OBJECT* obj);
void scp_party_move_reset();
s32 scp_get_new_party_pos(f32 pos[4]);
// Character 3's portrait by the kind of map: -1 not in the party, 1 city, 0.
s32 scp_poreena_change();

// ---- money, coupons, levels (script/scp_money.cpp) ----
s32 scp_get_money();
s32 scp_money_calc(s32 amount);   // the change really applied
s32 scp_get_coupon();
s32 scp_coupon_calc(s32 amount);  // the change really applied
s32 scp_level_get(s32 id);
s32 scp_level_calc(s32 id, s32 lv);
s32 scp_pc_lv_get_top();
s32 scp_get_medical_money();
const char* scp_fld_name_get();

// ---- items and parameters (script/scp_item.cpp) ----
// Items are named by display name. A check of an unknown name reads the
// sheet's first row (the lookup's fallback); a change of one changes nothing
// (a development line); without an item sheet nothing is done (a line too).
s32 scp_item_check(const char* name);
s32 scp_item_check_all(const char* name);
s32 scp_item_calc(const char* name, s32 val);
s32 scp_item_sub_all(const char* name, s32 val);
s32 scp_equip_check(s32 pc_id, const char* name);
s32 scp_item_use_var(const char* name, s32 opt);
s32 scp_item_use_check(ITEM_PARAM_SHEET_TAG* row);
s32 scp_item_use_all(s32 pc_id, const char* name);
s32 scp_pc_param_get(s32 id, s32 stat_no, s32 mode);
void scp_pc_param_set(s32 id, s32 stat_no, s32 add, s32 mode);
s32 scp_pc_param_get_stat(_PC_PARAM_WORK* pc, s32 stat_no, s32 add);
void scp_pc_param_up_sincerity(s32 id, s32 add);
void scp_pc_param_up_affection(s32 id, s32 add);
void scp_pc_param_up_luck(s32 id, s32 add);
void scp_party_full_hp();
void scp_party_full_fp();
void scp_party_full_hpfp();
void scp_party_full_hpfp_ex(s32 id, s32 flag);

// ---- records (script/scp_record.cpp, scp_license.cpp) ----
s32 scp_people_rank_id_set(s32 c, s32 id);
s32 scp_people_rank_id_get(s32 c);
s32 scp_people_rank_get(s32 c);
s32 scp_today_job_id_set(s32 c, s32 job);
s32 scp_ruv_photo_set(s32 c, s32 photo);
s32 scp_ruv_photo_get(s32 c);
void scp_treasure_open_set(s32 uid, s32 sw);
void scp_catalog_set(s32 n);
s32 scp_catalog_get(s32 n);
s32 scp_word_set(s32 id);
// Non-zero (the bit's value) when job licence n (0..127) is held.
s32 scp_license_get(s32 n);
s32 scp_license_set(s32 n);
s32 scp_license_off(s32 n);
u32 scp_tv_look_flg_get(s32 n);
s32 scp_tv_story_islook(s32 n, s32 e);
s32 scp_secret_key_set(s32 k);
s32 scp_secret_key_get(s32 k);
s32 scp_situation_set(s32 id);
s32 scp_situation_get();
s32 scp_1day_salary_get();
s32 scp_work_info_set(s32 job, s32 value);
s32 scp_work_info_get(s32 job);
s32 scp_work_info_off(s32 job);
void scp_movepack_learning(const char* fld_file);
void scp_movepack_onoff(s32 sw);
s32 scp_movepack_check();
void scp_movepack_flag_operation(s32 op);
// The one-word box: the candidate found last, waiting to be stored (never
// saved).
extern s32 stock_id;
s32 scp_single_word_param_check();
s32 scp_single_word_check();
s32 scp_single_word_set();
s32 scp_single_word_get();
// Shows the next word (or that there is none) and waits for the player:
// task code.
void scp_single_word_start();
void scp_timer_start(s32 seconds);
s32 scp_timer_pause();
s32 scp_timer_depause();
s32 scp_timer_get();
void scp_timer_end();
s32 scp_strlist_add(const char* str, s32 erase_time);
s32 scp_strlist_sub(const char* str);
void scp_strlist_end();

// ---- friendship points (script/scp_friend.cpp) ----
// Friend k (1..64) has a point -1..7. A friend id outside 1..64 reads -1
// and is never stored: set and add answer -1 and change nothing.
s32 scp_friend_point_get(s32 k);
// Stores the point clamped to -1..7; answers the clamped point.
s32 scp_friend_point_set(s32 k, s32 point);
// Moves the point by amount within -1..7; answers the new point.
s32 scp_friend_point_add(s32 k, s32 amount);
// Mode 0 set, 1 add, 2 get; -1 for another mode or for id 0, except mode 2
// with id 0: the developer value pending in flag_int 124 (once, when flag_int
// 123 is set, which it clears), else -1.
s32 friend_point(s32 mode, s32 k, s32 value);
// The friend sheet's texts; null, 0 or "デバッグ" without a row, and 0,
// "デバッグ", "" for a param_type outside 1..5.
const char* scp_friend_name_get(s32 k);
const char* scp_friend_type_get(s32 k);
const char* scp_get_friend_type(s32 k);
s32 scp_friend_param_up_get(s32 k);
s32 scp_get_friend_pride_up(s32 k);
s32 scp_friend_param_type_get(s32 k);
const char* scp_friend_param_name_get(s32 k);
const char* scp_get_friend_pride(s32 k);
// The state that full friendships with the whole cast bring.
void set_tomo5_sub();
