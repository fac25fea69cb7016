/*
 * Fills _GAME_ENV with one of three sample states and turns a state into its save image. Each
 * state begins by zeroing the whole struct and setting default options, then sets its own values,
 * and ends with save_headline_fill, which copies party ids and levels out of the rest of env and
 * so has to run after they are set.
 */
#include "tools/lib/save_writer.h"
#include <cstring>

// Leaves playtime and the other headline members alone; the caller sets those.
void save_headline_fill(_GAME_ENV& env, u32 save_cnt, const char* fld_fname) {
  _GAME_HEADLINE& h = env.headline;
  h.save_data_ver = GAME_SAVE_DATA_VER;
  h.save_cnt = save_cnt;
  // The members packed from entry 0, empty party slots left out.
  std::memset(h.party_id, 0, sizeof h.party_id);
  std::memset(h.party_lv, 0, sizeof h.party_lv);
  // i walks the party slots and k the headline's, so a party of 1, 0, 3 is stored as 1, 3, 0.
  for (int i = 0, k = 0; i < 3; ++i) {
    s32 id = env.party_id[i];
    if (!id) continue;
    h.party_id[k] = static_cast<s8>(id);
    // Only ids 1 to 19 are looked up in pc_param_work; another non-zero id is still listed, with
    // level 0.
    h.party_lv[k++] = id > 0 && id < 20 ? static_cast<s8>(env.pc_param_work[id].save.lv) : 0;
  }
  std::memset(h.fld_fname, 0, sizeof h.fld_fname);
  // Copies at most size - 1 bytes into the zeroed field, so a long name is cut and still ends in a
  // zero.
  std::strncpy(h.fld_fname, fld_fname, sizeof h.fld_fname - 1);
}

namespace {

// Current hp and fp equal their maxima, as the same arguments fill both, and experience is 1000 a
// level: level 12 gets 12000.
void character(_GAME_ENV& env, int id, s32 lv, s32 hp, s32 fp) {
  _PC_SAVE& s = env.pc_param_work[id].save;
  s.lv = lv;
  s.hp = hp;
  s.fp = fp;
  s.exp = lv * 1000;
  s.lv_up.tag_id = static_cast<u16>(id);
  s.lv_up.lv = static_cast<u16>(lv);
  s.lv_up.hp_max = static_cast<u16>(hp);
  s.lv_up.force_max = static_cast<u16>(fp);
  s.lv_up.sincerity = -3;
  s.lv_up.force28 = -1;
  byte_bit_set(s.equip.force, 5, true);
  s.equip.btl_item[0][0] = 40;    // item id
  s.equip.btl_item[0][1] = 0x81;  // type 1, attached to the bonbon
  s.equip.bonbon_parts[0][0] = 40;
}
}  // namespace

void save_env_fresh(_GAME_ENV& env) {
  std::memset(&env, 0, sizeof env);
  game_env_options_default(env, 1);
  env.party_id[0] = 1;
  env.people_rank_id[0] = 1;
  character(env, 1, 1, 30, 10);
  env.headline.playtime = 300;
  save_headline_fill(env, 1, "scene001");
}

// Sets the level record by hand instead of through character, which would also give experience, an
// item and equipment.
void save_env_started(_GAME_ENV& env, const char* scene, u32 leader_stat) {
  std::memset(&env, 0, sizeof env);
  game_env_options_default(env, 0);
  for (u32 f : {0u, 1u, 3844u, 3869u, 3878u}) flag_bit_set(f, env);
  env.party_id[0] = 1;
  _PC_SAVE& s = env.pc_param_work[1].save;
  s.lv = 1;
  s.hp = 30;
  s.fp = 10;
  s.lv_up.tag_id = 1;
  s.lv_up.lv = 1;
  s.lv_up.hp_max = 30;
  s.lv_up.force_max = 10;
  env.player_obj[0].stat = leader_stat;
  env.headline.playtime = 60;
  save_headline_fill(env, 1, scene);
}

void save_env_mid_game(_GAME_ENV& env) {
  std::memset(&env, 0, sizeof env);
  game_env_options_default(env, 1);
  env.opt_vol_bgm = 8;
  env.party_id[0] = 1;
  env.party_id[1] = 2;
  env.party_id[2] = 3;
  env.people_rank_id[0] = 3;
  character(env, 1, 12, 180, 40);
  character(env, 2, 11, 150, 60);
  character(env, 3, 9, 120, 80);
  env.headline.playtime = 216000;
  env.headline.day_time = game_day_time_pack(12, 0, 27000);
  env.headline.situation_id = 4;
  env.money = 12345;
  env.bank = 50000;
  env.coupon = 120;
  env.item[1] = 5;
  env.item[40] = 2;
  env.item[255] = 99;
  byte_bit_set(env.license, 3, true);
  byte_bit_set(env.word, 200, true);
  env.work[0][0] = 7;
  env.work[0][1] = 2;
  env.enemy[17] = 300;
  env.friend_level[0] = 4;
  env.tv_info[2][0] = 3;
  word_bit_set(env.tv_info[2], 1, true);
  env.gps_dungeon_flag[0] = 21;
  word_bit_set(env.common_open, 0, true);    // uid 1000
  word_bit_set(env.common_open, 234, true);  // uid 1234
  env.movepack_flag = 1u << 3;
  // The battle window's last commands: the leader "アイテム", member 2
  // "ボンボン", member 3 "フォース".
  env.use_btlcmd_no[0] = 2;
  env.use_btlcmd_no[1] = 1;
  env.battle_win_c = 42;
  env.battle_lose_c = 1;
  env.bgm_no = 13;
  env.camera_y = -16384;
  for (int i = 0; i < 3; ++i) {
    _SAVE_OBJ_POS& p = env.player_obj[i];
    p.x = 100.0f * static_cast<float>(i);
    p.y = -25.5f;
    p.z = 640.25f;
    // Gives 0, 0x4000 and 0x8000 for the three objects, all within 16 bits.
    p.rot = static_cast<u16>(0x4000 * i);
    p.uid = static_cast<u16>(i);
    p.stat = 0x2000000;
  }
  env.other_obj[0].x = 12.0f;
  env.other_obj[0].uid = 1000;
  env.move_pos_max = 8;
  for (int i = 0; i < 8; ++i) {
    env.move_pos[i][0] = static_cast<float>(i);
    env.move_pos[i][2] = -static_cast<float>(i);
    env.move_pos[i][3] = 1.0f;
  }
  flag_bit_set(48, env);
  flag_bit_set(1855, env);
  flag_bit_set(4351, env);
  flag_int_set(0, 2, env);
  flag_int_set(123, -1, env);
  save_headline_fill(env, 2, "scene020");
}

std::vector<u8> save_image(const _GAME_ENV& env) {
  std::vector<u8> out(GAME_ENV_SIZE);
  game_env_to_image(env, out.data());
  return out;
}

// Keeps just the first half of a full image, its bytes unchanged; what differs is the length.
std::vector<u8> save_image_corrupt(const _GAME_ENV& env) {
  std::vector<u8> out = save_image(env);
  out.resize(GAME_ENV_SIZE / 2);
  return out;
}
