/*
 * Pins the saved game record to an exact big-endian image: the layout description is checked
 * first, then whole-record conversion in both directions, then single fields at known offsets. The
 * rest covers the accessors that pack the day and time, story flags and word bits, the start
 * values, the resets and the sample saves of the save writer. Flag calls without a record argument
 * work on the global GameEnv, so those tests call game_param_init before setting flags.
 * Conversions are compared with memcmp, so padding counts as much as named fields.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "engine/endian.h"
#include "game/game_env.h"
#include "tools/lib/save_writer.h"

namespace {
const u8* bytes_of(const _GAME_ENV& env) { return reinterpret_cast<const u8*>(&env); }

// Counts, per byte of a record, how many layout fields cover it.
void cover(const Layout& l, u32 base, std::vector<int>& hits) {
  for (const LayoutField& f : l.fields) {
    for (u32 k = 0; k < f.count; ++k) {
      if (f.type == LayoutType::Record) {
        // Offsets inside a nested record count from that record's own start, so each array element
        // passes its absolute position down as the new base.
        cover(*f.sub, base + f.offset + k * f.sub->size, hits);
      } else {
        u32 w = layout_type_size(f.type);
        // at() throws when a field reaches past the record, so a bad offset fails the test instead
        // of writing outside the vector.
        for (u32 b = 0; b < w; ++b) ++hits.at(base + f.offset + k * w + b);
      }
    }
  }
}

void fill_pattern(void* p, size_t n) {
  auto* b = static_cast<u8*>(p);
  // The i >> 8 term keeps the pattern from repeating every 256 bytes: byte 0 is 7 and byte 256 is
  // 8, so data moved by a whole block is noticed too.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<u8>(i * 131 + 7 + (i >> 8));
}
}  // namespace

TEST(GameEnv, LayoutsAreSoundAndNameEveryByteExactlyOnce) {
  for (const Layout* l : {&kGameHeadlineLayout, &kSaveObjPosLayout, &kPcParamBlockLayout, &kPcEquipLayout,
                          &kPcSaveLayout, &kPcSaveSlotLayout, &kGameEnvLayout})
    EXPECT_EQ(layout_check(*l), nullptr) << l->name;
  EXPECT_EQ(kGameEnvLayout.size, 17408u);
  // A member left out of the description would be saved in host order.
  std::vector<int> hits(kGameEnvLayout.size, 0);
  cover(kGameEnvLayout, 0, hits);
  // A count of 0 is a byte no field names, and 2 or more means fields overlap. Padding must
  // therefore be described as fields as well.
  for (u32 i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i], 1) << "byte " << i;
  // The gap is a named field of 12 bytes, 2244 to 2255, which ends right where move_pos starts at
  // 2256.
  const LayoutField* gap = layout_find(kGameEnvLayout, "move_pos_gap");
  ASSERT_NE(gap, nullptr);
  EXPECT_EQ(gap->offset, 2244u);
  EXPECT_EQ(gap->count, 12u);
  EXPECT_EQ(layout_find(kGameEnvLayout, "pc_param_work")->count, 20u);
  // The count covers both dimensions of the array, in single values rather than rows.
  EXPECT_EQ(layout_find(kGameEnvLayout, "move_pos")->count, 1024u);
}

TEST(GameEnv, ImageRoundTripsByteForByteIncludingPads) {
  static _GAME_ENV env, back;
  // Padding gets the pattern too, so a conversion that skips an unnamed byte fails the final
  // comparison.
  fill_pattern(&env, sizeof env);
  std::vector<u8> image(GAME_ENV_SIZE);
  game_env_to_image(env, image.data());
  EXPECT_NE(std::memcmp(image.data(), &env, sizeof env), 0);  // something was converted
  game_env_from_image(image.data(), back);
  EXPECT_EQ(std::memcmp(&back, &env, sizeof env), 0);

  // And from the other side: any image read and written again is unchanged.
  std::vector<u8> file(GAME_ENV_SIZE), again(GAME_ENV_SIZE);
  fill_pattern(file.data(), file.size());
  // Reversing gives the second pass other data than the first, so what is still in back from
  // before cannot make it succeed.
  std::reverse(file.begin(), file.end());
  game_env_from_image(file.data(), back);
  game_env_to_image(back, again.data());
  EXPECT_EQ(file, again);
  // Unnamed and unused bytes pass unchanged.
  for (u32 off : {2244u, 2255u, 9712u + 302u, 9712u + 319u, 16404u, 17407u}) EXPECT_EQ(again[off], file[off]);
}

TEST(GameEnv, KnownFieldsGiveKnownImageBytes) {
  static _GAME_ENV env;
  std::memset(&env, 0, sizeof env);
  env.headline.save_data_ver = GAME_SAVE_DATA_VER;
  env.headline.playtime = -2;
  // The day sits above bit 22, the time at bits 20 and 21, the tick below: 999 << 22 is
  // 0xF9C00000, and 54000 adds 0xD2F0.
  env.headline.day_time = game_day_time_pack(999, 0, 54000);
  env.headline.party_id[1] = 3;
  std::strcpy(env.headline.fld_fname, "scene020");
  env.money = 0x12345678;
  env.gps_dungeon_flag[1] = -2;
  env.enemy[1] = 0x0102;
  env.move_pos[0][1] = 1.0f;
  env.item[3] = -1;
  env.player_obj[1].rot = 0xC001;
  env.pc_param_work[2].save.lv_up.force28 = -2;
  // An entry is two separate bytes, id then status. Described as one 16-bit value it would come
  // out swapped.
  env.pc_param_work[2].save.equip.btl_item[0][0] = 40;
  env.pc_param_work[2].save.equip.btl_item[0][1] = 0x81;
  word_bit_set(env.common_open, 0, true);    // uid 1000
  word_bit_set(env.common_open, 39, true);   // uid 1039: word 1, byte 0, bit 7
  word_bit_set(env.tv_info[5], 9, true);     // episode 9: byte 1 of the word, bit 1
  // 4351 is 543 * 8 + 7, so this sets the top bit of the record's last byte, 16864 + 543 = 17407.
  flag_bit_set(4351, env);

  std::vector<u8> im(GAME_ENV_SIZE);
  game_env_to_image(env, im.data());
  // Offsets are written as field start plus element step, for example 9712 + 640 + 98: two
  // character records of 320 bytes, then the field within the third.
  struct Case { u32 off; std::vector<u8> bytes; const char* what; };
  const Case cases[] = {
      {0, {0x3E, 0x0F, 0x5C, 0x29}, "version float"},
      {4, {0xFF, 0xFF, 0xFF, 0xFE}, "playtime s32"},
      {12, {0xF9, 0xC0, 0xD2, 0xF0}, "day/time word"},
      {16, {0x00, 0x03, 0x00}, "party ids"},
      {24, {'s', 'c', 'e', 'n', 'e', '0', '2', '0', 0}, "scene name"},
      {6376, {0x12, 0x34, 0x56, 0x78}, "money u32"},
      {8432 + 2, {0xFF, 0xFE}, "gps s16"},
      {7440 + 2, {0x01, 0x02}, "enemy u16"},
      {2256 + 4, {0x3F, 0x80, 0x00, 0x00}, "trail float"},
      {6403, {0xFF}, "bag byte"},
      {68 + 32 + 12, {0xC0, 0x01}, "object rot"},
      {9712 + 640 + 98, {0xFF, 0xFE}, "force28 in character 2"},
      {9712 + 640 + 224 + 32, {40, 0x81}, "item entry stays two bytes"},
      {8788, {0x01, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00}, "common_open bits by byte"},
      {8176 + 5 * 8, {0x00, 0x02, 0x00, 0x00}, "watched-episode bits by byte"},
      {17407, {0x80}, "flag 4351"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::vector<u8>(im.begin() + c.off, im.begin() + c.off + c.bytes.size()), c.bytes) << c.what;
}

TEST(GameEnv, HeadlineConvertsAloneAsTheListingReadsIt) {
  static _GAME_ENV env;
  save_env_mid_game(env);
  std::vector<u8> im = save_image(env);
  u8 head[GAME_HEADLINE_SIZE];
  game_headline_to_image(env.headline, head);
  // The headline is the first part of the image, so its own conversion must equal the leading
  // bytes of the full one.
  EXPECT_EQ(std::memcmp(head, im.data(), sizeof head), 0);
  _GAME_HEADLINE h;
  game_headline_from_image(im.data(), h);
  EXPECT_EQ(std::memcmp(&h, &env.headline, sizeof h), 0);
  EXPECT_EQ(game_day(h), 12u);
  EXPECT_EQ(game_tick(h), 27000u);
  EXPECT_EQ(h.party_lv[1], 11);
  EXPECT_STREQ(h.fld_fname, "scene020");
}

TEST(GameEnv, DayTimeAndTickPackWithExplicitShifts) {
  EXPECT_EQ(game_day_time_pack(999, 0, 54000), 0xF9C0D2F0u);
  EXPECT_EQ(game_day_time_pack(1, 3, 0), 0x00700000u);
  // Each argument is one bit too wide for its field. Without the cut, the tick's 0x100000 would
  // land in the time bits.
  EXPECT_EQ(game_day_time_pack(0x400, 4, 0x100000), 0u);  // too wide: cut to the field
  _GAME_HEADLINE h{};
  game_day_set(h, 999);
  game_tick_set(h, 54000);
  game_time_set(h, 2);
  EXPECT_EQ(h.day_time, 0xF9E0D2F0u);
  // Going from 2 back to 0 shows that the setter clears the old bits before adding new ones, and
  // leaves day and tick alone.
  game_time_set(h, 0);
  EXPECT_EQ(game_day(h), 999u);
  EXPECT_EQ(game_time(h), 0u);
  EXPECT_EQ(game_tick(h), 54000u);
  game_day_set(h, 1000);  // 10 bits: wraps like the bit field it stands for
  EXPECT_EQ(game_day(h), 1000u & GAME_DAY_MASK);
  EXPECT_EQ(game_tick(h), 54000u);
}

TEST(GameEnv, StoryFlagsAreBitsOfBytesAndStayInsideTheRecord) {
  game_param_init();
  const u8* b = bytes_of(GameEnv);
  flag_bit_set(4351);
  EXPECT_EQ(flag_bit_byte(4351), 543u);
  EXPECT_EQ(flag_bit_mask(4351), 0x80);
  EXPECT_EQ(b[16864 + 543], 0x80);
  EXPECT_EQ(b[17407], 0x80);
  EXPECT_TRUE(flag_bit(4351));
  flag_bit_set(0);
  // Flag 11 is bit 3 of byte 1, hence 0x08 in the byte after the one holding flag 0.
  flag_bit_set(11);
  EXPECT_EQ(b[16864], 0x01);
  EXPECT_EQ(b[16865], 0x08);
  flag_bit_clr(0);
  EXPECT_FALSE(flag_bit(0));
  EXPECT_TRUE(flag_bit(11));

  // Numbers past the store read 0 and write nothing.
  static _GAME_ENV2 after_before;
  after_before = GameEnv2;
  // The store holds flags 0 to 4351; 4352 would fall on offset 17408, one byte past the record.
  flag_bit_set(4352);
  flag_bit_set(0xFFFFFFFFu);
  EXPECT_FALSE(flag_bit(4352));
  flag_int_set(128, 77);
  EXPECT_EQ(flag_int(128), 0);
  EXPECT_EQ(std::memcmp(&after_before, &GameEnv2, sizeof GameEnv2), 0);

  // 127 is the last valid index, and a negative value must come back with its sign.
  flag_int_set(127, -5);
  EXPECT_EQ(GameEnv.int_flag[127], -5);
  EXPECT_EQ(flag_int(127), -5);
  // Flags of a record other than GameEnv (the loaded one).
  flag_bit_set(41, LoadGameEnv);
  EXPECT_TRUE(flag_bit(41, LoadGameEnv));
  EXPECT_FALSE(flag_bit(41));
}

TEST(GameEnv, WordBitArraysNumberBitsByTheOriginalBytes) {
  u32 w[2] = {0, 0};
  word_bit_set(w, 0, true);
  word_bit_set(w, 63, true);
  // Bit 0 is the lowest bit of the word's first byte in big-endian order, so it is 0x01000000 and
  // not 1. Bit 63 is the top bit of the second word's last byte, 0x80.
  EXPECT_EQ(w[0], 0x01000000u);
  EXPECT_EQ(w[1], 0x00000080u);
  EXPECT_TRUE(word_bit(w, 63));
  EXPECT_FALSE(word_bit(w, 62));
  word_bit_set(w, 0, false);
  EXPECT_EQ(w[0], 0u);
}

TEST(GameEnv, PowerOnValuesAndGameParamInit) {
  // Each test runs in its own process: these are the program's start values.
  EXPECT_EQ(GameFlag, 0u);
  EXPECT_EQ(MainFuncInitFlag, 0);
  EXPECT_EQ(PauseFlag, 0);
  EXPECT_EQ(PauseFlagB, 0);
  EXPECT_EQ(SysStopFlag, 0);
  EXPECT_EQ(SysStopWait, 0);
  EXPECT_EQ(GameInitFlag, 0);
  EXPECT_EQ(ExecSpeed, 1);
  EXPECT_EQ(system_data_init, 0);
  EXPECT_EQ(FrameCtrlCount, 0u);
  EXPECT_EQ(BattleCtrl, 0);
  EXPECT_EQ(BattleCtrlTime, 0);
  EXPECT_EQ(BattleSpeed, 100);
  EXPECT_EQ(BattleSpeedScale, 1.0f);
  EXPECT_EQ(BattleSpeedScale2, 1.0f);
  static const _GAME_ENV zero{};
  EXPECT_EQ(std::memcmp(&GameEnv, &zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&LoadGameEnv, &zero, sizeof zero), 0);

  // Filling with a non-zero byte first proves that the init clears the records itself instead of
  // relying on their start values.
  std::memset(&GameEnv, 0x5A, sizeof GameEnv);
  std::memset(&GameEnv2, 0x5A, sizeof GameEnv2);
  EXPECT_EQ(game_param_init(), &GameEnv);
  EXPECT_EQ(GameEnv.party_id[0], 1);
  // The first party member is the one value the init leaves non-zero; with it taken out, the whole
  // record can be compared with zero.
  GameEnv.party_id[0] = 0;
  EXPECT_EQ(std::memcmp(&GameEnv, &zero, sizeof zero), 0);
  for (const auto& p : GameEnv2.party_pc) EXPECT_FALSE(p);
  EXPECT_EQ(GameEnv2.next_read_id, 0);
}

TEST(GameEnv, SceneChangeKeepsOnlyItsMaskAndClearsItsWords) {
  game_param_init();
  // With all bits set beforehand, what remains after the reset is exactly the mask of kept flags.
  GameFlag = 0xFFFFFFFFu;
  MainFuncInitFlag = 1;
  PauseFlagB = 1;
  PauseFlag = 1;
  // 3842 and 3844 share a byte with 3843, so they show that the reset clears single flags and not
  // whole bytes.
  for (u32 n : {3842u, 3843u, 3844u, 3850u}) flag_bit_set(n);
  game_state_scene_reset();
  EXPECT_EQ(GameFlag, 0x18802du);
  EXPECT_TRUE(GameFlag & GAME_FLAG_LOAD);  // stays until the restore after load
  EXPECT_EQ(MainFuncInitFlag, 0);
  EXPECT_EQ(PauseFlagB, 0);
  EXPECT_EQ(PauseFlag, 1);  // not the scene change's
  EXPECT_FALSE(flag_bit(3843));
  EXPECT_FALSE(flag_bit(3850));
  EXPECT_TRUE(flag_bit(3842));
  EXPECT_TRUE(flag_bit(3844));
  EXPECT_EQ(GAME_FLAG_BATTLE_EXIT_CLEAR, 0x832001D0u);
  EXPECT_EQ(GAME_FLAG_SCRIPT_BATTLE_CLEAR, 0x10000200u);
}

TEST(SaveWriter, FreshMidGameAndCorruptImages) {
  static _GAME_ENV fresh, mid, back;
  save_env_fresh(fresh);
  save_env_mid_game(mid);
  for (const _GAME_ENV* env : {&fresh, &mid}) {
    std::vector<u8> im = save_image(*env);
    // The reads below go by fixed offsets into the image, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(im.size(), GAME_ENV_SIZE);
    EXPECT_EQ(load_bef32(im.data()), GAME_SAVE_DATA_VER);
    EXPECT_NE(load_be32(im.data() + 4), 0u);  // play time 0 would mark an empty slot
    game_env_from_image(im.data(), back);
    EXPECT_EQ(std::memcmp(&back, env, sizeof back), 0);
  }
  EXPECT_EQ(fresh.headline.save_cnt, 1u);
  EXPECT_EQ(fresh.party_id[0], 1);
  EXPECT_EQ(fresh.opt_vol_bgm, 5);
  EXPECT_LT(fresh.headline.save_cnt, mid.headline.save_cnt);
  EXPECT_EQ(mid.headline.party_id[2], 3);
  EXPECT_EQ(mid.headline.party_lv[0], 12);
  EXPECT_TRUE(flag_bit(4351, mid));
  EXPECT_NE(save_image_corrupt(mid).size(), GAME_ENV_SIZE);
}
