// The game-state test scene, entered as "scp_src/tsstate": it calls the
// scripts' game-state operations by name through the export list (a name
// the list lacks fails this module's build), one group on each fixed frame
// of its main task:
//   5  pays 500 and charges 200, gives 3 coupons, gives two "ミネラルウォーター"
//      and one item of a name no row carries (the sheet's first row);
//   6  characters 2 and 3 join; 7 the party splits (mode 0: goods put
//      aside); 8 it rejoins (mode 2) and 2 and 3 join again;
//   9  the pet of kind 1 joins; 10 a one-word box is given, word 2 stored
//      and shown (the task waits there until the player has acknowledged
//      the messages, so later passes come that much later); 11 the
//      full-friendship set-up.
// Every other operation is called once on frame 12 with arguments that
// change nothing the transcript follows.
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "script/scp_state.h"

namespace {
void read_main() {}

void calls_that_change_nothing_followed() {
  f32 pos[4];
  scp_get_party_num(2);
  scp_get_party_pet();
  scp_get_party_name(0);
  scp_party_move_insert(nullptr);
  scp_party_move_delete(nullptr);
  scp_party_move_reset();
  scp_get_new_party_pos(pos);
  scp_poreena_change();
  scp_get_money();
  scp_get_coupon();
  scp_level_get(1);
  scp_level_calc(1, 1);
  scp_pc_lv_get_top();
  scp_get_medical_money();
  scp_fld_name_get();
  scp_item_check("ミネラルウォーター");
  scp_item_check_all("ミネラルウォーター");
  scp_item_sub_all("ミネラルウォーター", 0);
  scp_equip_check(-1, "ミネラルウォーター");
  scp_item_use_var("ミネラルウォーター", 0);
  scp_item_use_check(nullptr);
  scp_item_use_all(1, "なし");
  scp_pc_param_get(1, 6, 0);
  scp_pc_param_set(1, 6, 0, 0);
  scp_pc_param_get_stat(nullptr, 0, 0);
  scp_pc_param_up_sincerity(1, 0);
  scp_pc_param_up_affection(1, 0);
  scp_pc_param_up_luck(1, 0);
  scp_party_full_hp();
  scp_party_full_fp();
  scp_party_full_hpfp();
  scp_party_full_hpfp_ex(1, 0);
  scp_people_rank_id_get(1);
  scp_today_job_id_set(1, 2);
  scp_ruv_photo_get(1);
  scp_ruv_photo_set(1, 1);
  scp_treasure_open_set(1000, 1);
  scp_catalog_set(1);
  scp_catalog_get(1);
  scp_word_set(1);
  scp_license_get(1);
  scp_license_off(11);
  scp_tv_look_flg_get(0);
  scp_tv_story_islook(0, 0);
  scp_secret_key_set(0);
  scp_secret_key_get(0);
  scp_situation_set(1);
  scp_situation_get();
  scp_1day_salary_get();
  scp_work_info_get(1);
  scp_work_info_off(99);
  scp_movepack_learning("t01");
  scp_movepack_onoff(1);
  scp_movepack_check();
  scp_movepack_flag_operation(1);
  scp_single_word_param_check();
  scp_single_word_check();
  scp_single_word_get();
  scp_timer_start(5);
  scp_timer_pause();
  scp_timer_depause();
  scp_timer_get();
  scp_timer_end();
  scp_strlist_add("tsstate", 30);
  scp_strlist_sub("tsstate");
  scp_strlist_end();
  scp_friend_point_get(1);
  friend_point(2, 1, 0);
  scp_friend_name_get(1);
  scp_friend_type_get(1);
  scp_get_friend_type(1);
  scp_friend_param_up_get(1);
  scp_get_friend_pride_up(1);
  scp_friend_param_type_get(1);
  scp_friend_param_name_get(1);
  scp_get_friend_pride(1);
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  for (int frame = 1;; ++frame) {
    switch (frame) {
      case 5:
        scp_money_calc(500);
        scp_money_calc(-200);
        scp_coupon_calc(3);
        scp_item_calc("ミネラルウォーター", 2);
        scp_item_calc("どこにもない物", 1);
        break;
      case 6:
        scp_party_set_add(2, 0);
        scp_party_set_add(3, 0);
        break;
      case 7: scp_party_set_new(1, 0); break;
      case 8:
        scp_party_set_new(1, 2);
        scp_party_set_add(2, 0);
        scp_party_set_add(3, 0);
        break;
      case 9:
        GameEnv.int_flag[53] = 1;
        scp_party_set_add(-1, 1);
        break;
      case 10:
        scp_item_calc("ひとことボックス", 1);
        stock_id = 2;
        scp_single_word_set();
        scp_single_word_start();
        break;
      case 11: set_tomo5_sub(); break;
      case 12: calls_that_change_nothing_followed(); break;
      default: break;
    }
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
