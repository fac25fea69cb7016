// Every game-state operation of the scripts once, with arguments taken from
// bytes within their documented ranges: the hostile-save test and the party
// fuzz target run it over damaged records.
#pragma once
#include <cstddef>
#include "base/types.h"
#include "script/scp_state.h"

struct _OBJECT;

namespace state_test {

// Every game-state operation once, with arguments from the input within
// their documented ranges; the one-word box's start (task code) by its
// record part.
inline void exercise(const u8* data, size_t size, _OBJECT* joining, _OBJECT* leaving) {
  auto byte = [&](size_t i) -> s32 { return size ? data[i % size] : 0; };
  const s32 c = 1 + byte(0) % 3, mode = byte(1) % 4;
  const char* names[] = {"potion", "tonic", "dud", "blank", "key one", "coat", "unknown", "ひとことボックス"};
  const char* item = names[byte(2) % 8];
  scp_party_set_add(byte(3) % 16, byte(4) % 2);
  scp_party_set_del(byte(5) % 16, byte(6) % 2);
  scp_party_item(byte(7) % 6);
  scp_get_party_num(mode);
  scp_get_party_pet();
  scp_get_party_name(byte(8) % 4);
  scp_party_move_insert(joining);
  scp_party_move_reset();
  f32 pos[4];
  scp_get_new_party_pos(pos);
  scp_party_move_delete(leaving);
  scp_poreena_change();
  scp_money_calc((byte(10) << 24) | (byte(11) << 8));
  scp_coupon_calc(s8(byte(12)) * 1000);
  scp_level_get(c);
  scp_level_calc(c, byte(13) % 8);
  scp_pc_lv_get_top();
  scp_get_medical_money();
  scp_fld_name_get();
  scp_item_check(item);
  scp_item_check_all(item);
  scp_item_calc(item, s8(byte(14)));
  scp_item_sub_all(item, byte(15) % 120);
  scp_equip_check(byte(16) % 4 - 1, item);
  scp_item_use_var(item, byte(17) & 1);
  scp_item_use_all(c, item);
  for (s32 stat = 0; stat < kScpStatNum; ++stat) {
    scp_pc_param_get(c, stat, mode);
    scp_pc_param_set(c, stat, s8(byte(18 + stat)), mode);
  }
  scp_pc_param_up_sincerity(c, s8(byte(36)));
  scp_pc_param_up_affection(c, s8(byte(37)));
  scp_pc_param_up_luck(c, s8(byte(38)));
  scp_party_full_hp();
  scp_party_full_fp();
  scp_party_full_hpfp_ex(c, byte(39) % 3);
  scp_people_rank_id_set(c, byte(40) % 8);
  scp_people_rank_get(c);
  scp_today_job_id_set(c, byte(41));
  scp_ruv_photo_set(c, byte(42) % 70);
  scp_treasure_open_set(1000 + (byte(43) << 8 | byte(44)) % 6976, byte(45) & 1);
  scp_catalog_set((byte(46) << 8 | byte(47)) % 512);
  scp_catalog_get(byte(48) * 2);
  scp_word_set(byte(49));
  scp_license_set(byte(50) % 128);
  scp_license_off(byte(51) % 128);
  scp_tv_story_islook(byte(52) % 32, byte(53) % 32);
  scp_tv_look_flg_get(byte(54) % 32);
  scp_secret_key_set(byte(55) % 64);
  scp_situation_set(byte(56));
  scp_1day_salary_get();
  scp_work_info_set(s8(byte(57)), s8(byte(58)));
  scp_work_info_get(s8(byte(59)));
  scp_work_info_off(s8(byte(60)));
  scp_movepack_learning("t01");
  scp_movepack_onoff(byte(61) & 1);
  scp_movepack_flag_operation(byte(62) % 6);
  scp_single_word_check();
  scp_single_word_set();
  // What the box's start does to the records; the start itself then shows
  // messages and waits for the player, which only a task can (callers that
  // stand the window in run it after this).
  scp_single_word_get();
  scp_timer_start(byte(63));
  scp_timer_get();
  scp_strlist_add("s", 1);
  scp_friend_point_add(1 + byte(64) % 64, s8(byte(65)));
  for (s32 k = 0; k < 4; ++k) {
    scp_friend_name_get(k);
    scp_friend_param_type_get(k);
    scp_friend_param_name_get(k);
    scp_get_friend_pride(k);
  }
  if (byte(66) == 0x55) set_tomo5_sub();
  scp_party_set_new(c, byte(67) % 4);
}

}  // namespace state_test
