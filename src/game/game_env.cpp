/*
 * Fixes the saved game record's byte layout at compile time, converts it to and from its
 * big-endian save image, and holds the run-time state words with their resets. The asserts pin
 * offsets and sizes, and the field tables below describe the same members by type. Both conversion
 * directions copy the whole record first and then reorder its fields in place, driven by one
 * table, so writing and reading cannot disagree. The globals start as the initialisers say. After
 * that, a new game, a scene change and a test each have their own reset, and each clears a
 * different part.
 */
#include "game/game_env.h"
#include <cstring>

// ---------------------------------------------------------------------------
// The byte layout is the save format and the modules' interface: every
// member is pinned. Offsets that run on without a gap and the total sizes
// together prove that the compiler added no padding of its own.

#define GH_AT(S, m, off) static_assert(offsetof(S, m) == (off), #S "." #m " moved")

// The byte members from 16 to 23 fill two whole words, so the name starts at 24 with no padding,
// and 24 + 32 gives the 56 bytes a slot listing reads.
GH_AT(_GAME_HEADLINE, save_data_ver, 0);
GH_AT(_GAME_HEADLINE, playtime, 4);
GH_AT(_GAME_HEADLINE, save_cnt, 8);
GH_AT(_GAME_HEADLINE, day_time, 12);
GH_AT(_GAME_HEADLINE, party_id, 16);
GH_AT(_GAME_HEADLINE, party_lv, 19);
GH_AT(_GAME_HEADLINE, dmy, 22);
GH_AT(_GAME_HEADLINE, situation_id, 23);
GH_AT(_GAME_HEADLINE, fld_fname, 24);
static_assert(sizeof(_GAME_HEADLINE) == GAME_HEADLINE_SIZE);

// rot and uid share the word at 12. The pad words run from 20 to 32, which keeps an array of these
// records at a 32-byte stride.
GH_AT(_SAVE_OBJ_POS, x, 0);
GH_AT(_SAVE_OBJ_POS, y, 4);
GH_AT(_SAVE_OBJ_POS, z, 8);
GH_AT(_SAVE_OBJ_POS, rot, 12);
GH_AT(_SAVE_OBJ_POS, uid, 14);
GH_AT(_SAVE_OBJ_POS, stat, 16);
GH_AT(_SAVE_OBJ_POS, pad, 20);
static_assert(sizeof(_SAVE_OBJ_POS) == 32);

// From offset 8 on there are only 16-bit members, 46 of them, so 8 + 46 * 2 = 100. The forceNN
// members follow 44 + 2 * (NN - 1), which puts force28 at 98. A member inserted anywhere shifts
// all that follow and breaks existing saves.
GH_AT(_PC_PARAM_BLOCK, tag_id, 0);
GH_AT(_PC_PARAM_BLOCK, lv, 2);
GH_AT(_PC_PARAM_BLOCK, experience, 4);
GH_AT(_PC_PARAM_BLOCK, eb_size, 8);
GH_AT(_PC_PARAM_BLOCK, eb_hard, 10);
GH_AT(_PC_PARAM_BLOCK, eb_weight, 12);
GH_AT(_PC_PARAM_BLOCK, eb_gloss, 14);
GH_AT(_PC_PARAM_BLOCK, hp_max, 16);
GH_AT(_PC_PARAM_BLOCK, force_max, 18);
GH_AT(_PC_PARAM_BLOCK, stiff_def, 20);
GH_AT(_PC_PARAM_BLOCK, dmy, 22);
GH_AT(_PC_PARAM_BLOCK, power, 24);
GH_AT(_PC_PARAM_BLOCK, speed, 26);
GH_AT(_PC_PARAM_BLOCK, health, 28);
GH_AT(_PC_PARAM_BLOCK, attention, 30);
GH_AT(_PC_PARAM_BLOCK, intelligent, 32);
GH_AT(_PC_PARAM_BLOCK, luck, 34);
GH_AT(_PC_PARAM_BLOCK, affection, 36);
GH_AT(_PC_PARAM_BLOCK, sincerity, 38);
GH_AT(_PC_PARAM_BLOCK, celebrity, 40);
GH_AT(_PC_PARAM_BLOCK, artistic, 42);
GH_AT(_PC_PARAM_BLOCK, force01, 44);
GH_AT(_PC_PARAM_BLOCK, force02, 46);
GH_AT(_PC_PARAM_BLOCK, force03, 48);
GH_AT(_PC_PARAM_BLOCK, force04, 50);
GH_AT(_PC_PARAM_BLOCK, force05, 52);
GH_AT(_PC_PARAM_BLOCK, force06, 54);
GH_AT(_PC_PARAM_BLOCK, force07, 56);
GH_AT(_PC_PARAM_BLOCK, force08, 58);
GH_AT(_PC_PARAM_BLOCK, force09, 60);
GH_AT(_PC_PARAM_BLOCK, force10, 62);
GH_AT(_PC_PARAM_BLOCK, force11, 64);
GH_AT(_PC_PARAM_BLOCK, force12, 66);
GH_AT(_PC_PARAM_BLOCK, force13, 68);
GH_AT(_PC_PARAM_BLOCK, force14, 70);
GH_AT(_PC_PARAM_BLOCK, force15, 72);
GH_AT(_PC_PARAM_BLOCK, force16, 74);
GH_AT(_PC_PARAM_BLOCK, force17, 76);
GH_AT(_PC_PARAM_BLOCK, force18, 78);
GH_AT(_PC_PARAM_BLOCK, force19, 80);
GH_AT(_PC_PARAM_BLOCK, force20, 82);
GH_AT(_PC_PARAM_BLOCK, force21, 84);
GH_AT(_PC_PARAM_BLOCK, force22, 86);
GH_AT(_PC_PARAM_BLOCK, force23, 88);
GH_AT(_PC_PARAM_BLOCK, force24, 90);
GH_AT(_PC_PARAM_BLOCK, force25, 92);
GH_AT(_PC_PARAM_BLOCK, force26, 94);
GH_AT(_PC_PARAM_BLOCK, force27, 96);
GH_AT(_PC_PARAM_BLOCK, force28, 98);
static_assert(sizeof(_PC_PARAM_BLOCK) == 100);

// Byte arrays only, so the alignment is 1 and the odd size of 78 is not rounded up: 32 + 36 + 4 +
// 6.
GH_AT(_PC_EQUIP, force, 0);
GH_AT(_PC_EQUIP, btl_item, 32);
GH_AT(_PC_EQUIP, bonbon_coating, 68);
GH_AT(_PC_EQUIP, bonbon_parts, 72);
static_assert(sizeof(_PC_EQUIP) == 78);

// equip ends at 224 + 78 = 302. The two named pad bytes bring the record to 304, a multiple of 4,
// so the compiler has nothing to add at the end.
GH_AT(_PC_SAVE, lv_up, 0);
GH_AT(_PC_SAVE, etc_up, 100);
GH_AT(_PC_SAVE, lv, 200);
GH_AT(_PC_SAVE, hp, 204);
GH_AT(_PC_SAVE, fp, 208);
GH_AT(_PC_SAVE, exp, 212);
GH_AT(_PC_SAVE, exp2, 216);
GH_AT(_PC_SAVE, state, 220);
GH_AT(_PC_SAVE, equip, 224);
GH_AT(_PC_SAVE, pad, 302);
static_assert(sizeof(_PC_SAVE) == 304);

GH_AT(_PC_SAVE_SLOT, save, 0);
GH_AT(_PC_SAVE_SLOT, unused, 304);
static_assert(sizeof(_PC_SAVE_SLOT) == 320);

// Array sizes can be checked from neighbouring offsets: four player records take 68 to 196,
// sixty-four others take 196 to 2244, and the 12-byte gap then lifts the trail to 2256, which is
// 16 * 141.
GH_AT(_GAME_ENV, headline, 0);
GH_AT(_GAME_ENV, flag, 56);
GH_AT(_GAME_ENV, opt_snd_mode, 60);
GH_AT(_GAME_ENV, opt_vol_bgm, 61);
GH_AT(_GAME_ENV, opt_vol_se, 62);
GH_AT(_GAME_ENV, opt_msg_spd, 63);
GH_AT(_GAME_ENV, opt_item_sort, 64);
GH_AT(_GAME_ENV, opt_stat_draw, 65);
GH_AT(_GAME_ENV, opt_bg_type, 66);
GH_AT(_GAME_ENV, opt_key, 67);
GH_AT(_GAME_ENV, player_obj, 68);
GH_AT(_GAME_ENV, other_obj, 196);
GH_AT(_GAME_ENV, move_pos_gap, 2244);
GH_AT(_GAME_ENV, move_pos, 2256);
GH_AT(_GAME_ENV, move_pos_max, 6352);
GH_AT(_GAME_ENV, camera_y, 6356);
GH_AT(_GAME_ENV, pad, 6360);
GH_AT(_GAME_ENV, bgm_no, 6364);
GH_AT(_GAME_ENV, random_seed_i, 6368);
GH_AT(_GAME_ENV, random_seed_f, 6372);
GH_AT(_GAME_ENV, money, 6376);
GH_AT(_GAME_ENV, money2, 6380);
GH_AT(_GAME_ENV, bank, 6384);
GH_AT(_GAME_ENV, bank2, 6388);
GH_AT(_GAME_ENV, coupon, 6392);
GH_AT(_GAME_ENV, coupon2, 6396);
GH_AT(_GAME_ENV, item, 6400);
GH_AT(_GAME_ENV, item2, 6656);
GH_AT(_GAME_ENV, license, 6912);
GH_AT(_GAME_ENV, work, 6928);
GH_AT(_GAME_ENV, enemy, 7440);
GH_AT(_GAME_ENV, catalog, 7952);
GH_AT(_GAME_ENV, word, 8016);
GH_AT(_GAME_ENV, friend_level, 8048);
GH_AT(_GAME_ENV, secret_key, 8112);
GH_AT(_GAME_ENV, tv_info, 8176);
GH_AT(_GAME_ENV, gps_dungeon_flag, 8432);
GH_AT(_GAME_ENV, single_word_c, 8624);
GH_AT(_GAME_ENV, use_btlcmd_no, 8625);
GH_AT(_GAME_ENV, single_word, 8628);
GH_AT(_GAME_ENV, single_word2, 8756);
GH_AT(_GAME_ENV, single_word3, 8772);
GH_AT(_GAME_ENV, common_open, 8788);
GH_AT(_GAME_ENV, today_job_id, 9660);
GH_AT(_GAME_ENV, people_rank_id, 9672);
GH_AT(_GAME_ENV, ruv_photo_no, 9684);
GH_AT(_GAME_ENV, party_id, 9696);
// The slot of character n starts at 9712 + 320 * n, so character 19 is at 15792 and the array ends
// at 16112, where tv_update_day begins.
GH_AT(_GAME_ENV, pc_param_work, 9712);
GH_AT(_GAME_ENV, tv_update_day, 16112);
GH_AT(_GAME_ENV, energy_timer, 16116);
GH_AT(_GAME_ENV, battle_win_c, 16120);
GH_AT(_GAME_ENV, battle_lose_c, 16124);
GH_AT(_GAME_ENV, encount_off, 16128);
GH_AT(_GAME_ENV, use_force_no, 16132);
GH_AT(_GAME_ENV, use_item_no51_day, 16138);
GH_AT(_GAME_ENV, movepack_flag, 16140);
GH_AT(_GAME_ENV, movepack_flag2, 16144);
GH_AT(_GAME_ENV, enemy2, 16148);
GH_AT(_GAME_ENV, keep, 16404);
GH_AT(_GAME_ENV, int_flag, 16608);
GH_AT(_GAME_ENV, bit_flag, 16864);
static_assert(sizeof(_GAME_ENV) == GAME_ENV_SIZE);
static_assert(sizeof(_GAME_ENV::pc_param_work) == 20 * 80 * 4);
// Ties the flag helpers' range check to the real array: 544 bytes * 8 = 4352 bits. If either
// changed alone, flag_bit_set could write past the array or refuse valid numbers.
static_assert(sizeof(_GAME_ENV::bit_flag) * 8 == FLAG_BIT_NUM);
static_assert(sizeof(_GAME_ENV::int_flag) / 2 == FLAG_INT_NUM);

// The four party pointers must take 4 bytes each for next_read_id to land on 16; ordinary 64-bit
// pointers would move it to 32.
GH_AT(_GAME_ENV2, party_pc, 0);
GH_AT(_GAME_ENV2, next_read_id, 16);
static_assert(sizeof(_GAME_ENV2) == 20);

// The image functions move the record with memcpy, which needs a trivially copyable type, and
// offsetof is only guaranteed for standard-layout types. A virtual function or a member with its
// own copy constructor would fail here.
static_assert(std::is_trivially_copyable_v<_GAME_ENV> && std::is_standard_layout_v<_GAME_ENV>);
#undef GH_AT

// ---------------------------------------------------------------------------
// Layouts of the save image

namespace {
// Each multi-byte member needs an entry of its true width, since bytes without one are copied
// unchanged and would stay in host order. day_time is converted as one word, so the day, time and
// tick shifts keep working on its value. The name is text and keeps its byte order.
constexpr LayoutField kHeadlineFields[] = {
    GH_FIELD(_GAME_HEADLINE, save_data_ver, F32), GH_FIELD(_GAME_HEADLINE, playtime, S32),
    GH_FIELD(_GAME_HEADLINE, save_cnt, U32),      GH_FIELD(_GAME_HEADLINE, day_time, U32),
    GH_FIELD(_GAME_HEADLINE, party_id, S8),       GH_FIELD(_GAME_HEADLINE, party_lv, S8),
    GH_FIELD(_GAME_HEADLINE, dmy, S8),            GH_FIELD(_GAME_HEADLINE, situation_id, S8),
    GH_FIELD(_GAME_HEADLINE, fld_fname, Bytes),
};

// rot and uid are separate 16-bit entries; converting them as one 32-bit word would also exchange
// the two values.
constexpr LayoutField kObjPosFields[] = {
    GH_FIELD(_SAVE_OBJ_POS, x, F32),   GH_FIELD(_SAVE_OBJ_POS, y, F32),    GH_FIELD(_SAVE_OBJ_POS, z, F32),
    GH_FIELD(_SAVE_OBJ_POS, rot, U16), GH_FIELD(_SAVE_OBJ_POS, uid, U16), GH_FIELD(_SAVE_OBJ_POS, stat, U32),
    GH_FIELD(_SAVE_OBJ_POS, pad, U32),
};

// Every member by name: signed and unsigned halves differ only in meaning,
// but a tool that fills fields by name needs each one.
#define GH_B16(m, T) GH_FIELD(_PC_PARAM_BLOCK, m, T)
constexpr LayoutField kParamBlockFields[] = {
    GH_B16(tag_id, U16),      GH_B16(lv, U16),        GH_FIELD(_PC_PARAM_BLOCK, experience, U32),
    GH_B16(eb_size, U16),     GH_B16(eb_hard, U16),   GH_B16(eb_weight, U16),
    GH_B16(eb_gloss, U16),    GH_B16(hp_max, U16),    GH_B16(force_max, U16),
    GH_B16(stiff_def, S16),   GH_B16(dmy, S16),       GH_B16(power, U16),
    GH_B16(speed, U16),       GH_B16(health, U16),    GH_B16(attention, U16),
    GH_B16(intelligent, U16), GH_B16(luck, U16),      GH_B16(affection, U16),
    GH_B16(sincerity, S16),   GH_B16(celebrity, U16), GH_B16(artistic, U16),
    GH_B16(force01, S16),     GH_B16(force02, S16),   GH_B16(force03, S16),
    GH_B16(force04, S16),     GH_B16(force05, S16),   GH_B16(force06, S16),
    GH_B16(force07, S16),     GH_B16(force08, S16),   GH_B16(force09, S16),
    GH_B16(force10, S16),     GH_B16(force11, S16),   GH_B16(force12, S16),
    GH_B16(force13, S16),     GH_B16(force14, S16),   GH_B16(force15, S16),
    GH_B16(force16, S16),     GH_B16(force17, S16),   GH_B16(force18, S16),
    GH_B16(force19, S16),     GH_B16(force20, S16),   GH_B16(force21, S16),
    GH_B16(force22, S16),     GH_B16(force23, S16),   GH_B16(force24, S16),
    GH_B16(force25, S16),     GH_B16(force26, S16),   GH_B16(force27, S16),
    GH_B16(force28, S16),
};
#undef GH_B16

// Item entries are byte pairs: never converted.
constexpr LayoutField kEquipFields[] = {
    GH_FIELD(_PC_EQUIP, force, Bytes),
    GH_FIELD(_PC_EQUIP, btl_item, Bytes),
    GH_FIELD(_PC_EQUIP, bonbon_coating, Bytes),
    GH_FIELD(_PC_EQUIP, bonbon_parts, Bytes),
};
}  // namespace

// The header declares these layouts extern, which gives them external linkage; a namespace-scope
// constexpr object is otherwise local to its source file. The field tables stay in the unnamed
// namespace and are reached through the layouts.
constexpr Layout kGameHeadlineLayout{"_GAME_HEADLINE", sizeof(_GAME_HEADLINE), kHeadlineFields};
constexpr Layout kSaveObjPosLayout{"_SAVE_OBJ_POS", sizeof(_SAVE_OBJ_POS), kObjPosFields};
constexpr Layout kPcParamBlockLayout{"_PC_PARAM_BLOCK", sizeof(_PC_PARAM_BLOCK), kParamBlockFields};
constexpr Layout kPcEquipLayout{"_PC_EQUIP", sizeof(_PC_EQUIP), kEquipFields};

namespace {
// Layouts are built from the inner records outwards: this table refers to the two defined above,
// and the slot and game tables refer to this one in turn. lv_up and etc_up have the same type and
// share one layout.
constexpr LayoutField kPcSaveFields[] = {
    GH_FIELD_REC(_PC_SAVE, lv_up, _PC_PARAM_BLOCK, kPcParamBlockLayout),
    GH_FIELD_REC(_PC_SAVE, etc_up, _PC_PARAM_BLOCK, kPcParamBlockLayout),
    GH_FIELD(_PC_SAVE, lv, S32),
    GH_FIELD(_PC_SAVE, hp, S32),
    GH_FIELD(_PC_SAVE, fp, S32),
    GH_FIELD(_PC_SAVE, exp, S32),
    GH_FIELD(_PC_SAVE, exp2, S32),
    GH_FIELD(_PC_SAVE, state, S32),
    GH_FIELD_REC(_PC_SAVE, equip, _PC_EQUIP, kPcEquipLayout),
    GH_FIELD(_PC_SAVE, pad, Bytes),
};
}  // namespace
constexpr Layout kPcSaveLayout{"_PC_SAVE", sizeof(_PC_SAVE), kPcSaveFields};

namespace {
constexpr LayoutField kPcSaveSlotFields[] = {
    GH_FIELD_REC(_PC_SAVE_SLOT, save, _PC_SAVE, kPcSaveLayout),
    GH_FIELD(_PC_SAVE_SLOT, unused, Bytes),
};
}  // namespace
constexpr Layout kPcSaveSlotLayout{"_PC_SAVE_SLOT", sizeof(_PC_SAVE_SLOT), kPcSaveSlotFields};

namespace {
#define GH_E(m, T) GH_FIELD(_GAME_ENV, m, T)
// An array member has one entry, typed by its element. The type must match how the code reads the
// data: common_open and the single_word2 words are tested as 32-bit values through word_bit, so
// they are U32, while bit_flag is addressed byte by byte and must keep its order.
constexpr LayoutField kGameEnvFields[] = {
    GH_FIELD_REC(_GAME_ENV, headline, _GAME_HEADLINE, kGameHeadlineLayout),
    GH_E(flag, U32),
    GH_E(opt_snd_mode, S8), GH_E(opt_vol_bgm, S8), GH_E(opt_vol_se, S8), GH_E(opt_msg_spd, S8),
    GH_E(opt_item_sort, S8), GH_E(opt_stat_draw, S8), GH_E(opt_bg_type, S8), GH_E(opt_key, S8),
    GH_FIELD_REC(_GAME_ENV, player_obj, _SAVE_OBJ_POS, kSaveObjPosLayout),
    GH_FIELD_REC(_GAME_ENV, other_obj, _SAVE_OBJ_POS, kSaveObjPosLayout),
    GH_E(move_pos_gap, Bytes),
    GH_E(move_pos, F32),
    GH_E(move_pos_max, S32), GH_E(camera_y, S32), GH_E(pad, S32), GH_E(bgm_no, S32),
    GH_E(random_seed_i, S32), GH_E(random_seed_f, S32),
    GH_E(money, S32), GH_E(money2, S32), GH_E(bank, S32), GH_E(bank2, S32),
    GH_E(coupon, S32), GH_E(coupon2, S32),
    GH_E(item, S8), GH_E(item2, S8),
    GH_E(license, Bytes),
    GH_E(work, S8),
    GH_E(enemy, U16),
    GH_E(catalog, Bytes), GH_E(word, Bytes),
    GH_E(friend_level, S8), GH_E(secret_key, S8),
    GH_E(tv_info, U32),
    GH_E(gps_dungeon_flag, S16),
    GH_E(single_word_c, U8), GH_E(use_btlcmd_no, Bytes), GH_E(single_word, Bytes),
    GH_E(single_word2, U32), GH_E(single_word3, U32), GH_E(common_open, U32),
    GH_E(today_job_id, S32), GH_E(people_rank_id, S32), GH_E(ruv_photo_no, S32), GH_E(party_id, S32),
    GH_FIELD_REC(_GAME_ENV, pc_param_work, _PC_SAVE_SLOT, kPcSaveSlotLayout),
    GH_E(tv_update_day, S32), GH_E(energy_timer, S32), GH_E(battle_win_c, S32),
    GH_E(battle_lose_c, S32), GH_E(encount_off, S32),
    GH_E(use_force_no, Bytes),
    GH_E(use_item_no51_day, S16),
    GH_E(movepack_flag, U32), GH_E(movepack_flag2, U32),
    GH_E(enemy2, Bytes),
    GH_E(keep, S32),
    GH_E(int_flag, S16),
    GH_E(bit_flag, Bytes),
};
#undef GH_E
}  // namespace
constexpr Layout kGameEnvLayout{"_GAME_ENV", sizeof(_GAME_ENV), kGameEnvFields};

// Works on the copy in out, so env stays in host order and the game can go on using it. The two
// buffers must not overlap.
void game_env_to_image(const _GAME_ENV& env, u8* out) {
  std::memcpy(out, &env, sizeof env);
  // On a little-endian host, money = 1000 is copied to offset 6376 as E8 03 00 00 and becomes 00
  // 00 03 E8 here; a big-endian host already has that order.
  layout_host_to_be(kGameEnvLayout, out);
}

void game_env_from_image(const u8* in, _GAME_ENV& env) {
  // Until the conversion on the next line has run, env holds big-endian values, so nothing may
  // read its numbers in between.
  std::memcpy(&env, in, sizeof env);
  layout_be_to_host(kGameEnvLayout, &env);
}

// The headline sits at offset 0 of the game record and both conversions use the same headline
// layout, so these 56 bytes equal the start of a full image made from the same headline.
void game_headline_to_image(const _GAME_HEADLINE& h, u8* out) {
  std::memcpy(out, &h, sizeof h);
  layout_host_to_be(kGameHeadlineLayout, out);
}

void game_headline_from_image(const u8* in, _GAME_HEADLINE& h) {
  std::memcpy(&h, in, sizeof h);
  layout_be_to_host(kGameHeadlineLayout, &h);
}

// ---------------------------------------------------------------------------
// Globals

_GAME_ENV GameEnv;
// Separate from GameEnv so that a loaded slot does not disturb the running game before it is taken
// over. game_param_init leaves it alone.
_GAME_ENV LoadGameEnv;
_GAME_ENV2 GameEnv2;

u32 GameFlag;
s32 MainFuncInitFlag;
s32 PauseFlag;
s32 PauseFlagB;
s32 SysStopFlag;
s32 SysStopWait;
s32 GameInitFlag;
namespace {
// Shared by the initialisers and game_env_test_reset, so the two cannot drift apart.
constexpr u8 kExecSpeedStart = 1;
constexpr s32 kBattleSpeedStart = 100;
}  // namespace
u8 ExecSpeed = kExecSpeedStart;
// 0 means no loader task exists yet; global_data_read sets 1 when it creates one. The loader then
// stores 2, 3 and 4 as it finishes each stage, so with stage 2 wanted, global_data_read_wait goes
// on while this is 2 and returns once it is 3.
s32 system_data_init;
u32 FrameCtrlCount;
s32 BattleCtrl;
s32 BattleCtrlTime;
s32 BattleSpeed = kBattleSpeedStart;
// The three speed values belong together: a BattleSpeed of 200 goes with a scale of 2.0 and a
// reciprocal of 0.5. Change one and the others must follow.
f32 BattleSpeedScale = 1.0f;
f32 BattleSpeedScale2 = 1.0f;

// Unlike game_param_init this leaves party slot 0 empty and also clears LoadGameEnv. With
// system_data_init back at 0, the next global_data_read creates a loader task again.
void game_env_test_reset() {
  GameEnv = LoadGameEnv = {};
  GameEnv2 = {};
  GameFlag = 0;
  MainFuncInitFlag = PauseFlag = PauseFlagB = SysStopFlag = SysStopWait = GameInitFlag = 0;
  ExecSpeed = kExecSpeedStart;
  system_data_init = 0;
  FrameCtrlCount = 0;
  BattleCtrl = BattleCtrlTime = 0;
  BattleSpeed = kBattleSpeedStart;
  BattleSpeedScale = BattleSpeedScale2 = 1.0f;
}

// Zeroes the option bytes too, including both volumes, so game_env_options_default has to run
// after this or its values are lost.
_GAME_ENV* game_param_init() {
  std::memset(&GameEnv, 0, sizeof GameEnv);
  std::memset(&GameEnv2, 0, sizeof GameEnv2);
  // Only the live party list is filled. The headline's own party_id stays 0, and party_pc[0] stays
  // cleared, so the character's run-time record has to be attached elsewhere.
  GameEnv.party_id[0] = 1;
  return &GameEnv;
}

void game_state_scene_reset() {
  // These switches are bits of GameEnv and so part of the saved record, unlike the words reset
  // below. Number 3850 is byte 481, mask 4; 3843 is byte 480, mask 8.
  flag_bit_clr(3850);
  flag_bit_clr(3843);
  // For example 0x80052 (load, battle, battle scene and menu) becomes 0x80000: only the load mark
  // survives, so the next scene can still tell that it was entered from a save.
  GameFlag &= GAME_FLAG_SCENE_KEEP_MASK;
  MainFuncInitFlag = 0;
  PauseFlagB = 0;
}

// Writes just the eight option bytes at 60 to 67 of the record it is given, and stores snd_mode as
// passed. A volume of 5 is the middle of the 0 to 10 range.
void game_env_options_default(_GAME_ENV& env, s8 snd_mode) {
  env.opt_snd_mode = snd_mode;
  env.opt_vol_bgm = 5;
  env.opt_vol_se = 5;
  env.opt_msg_spd = 5;
  env.opt_item_sort = 1;
  env.opt_stat_draw = 2;
  env.opt_bg_type = 0;
  env.opt_key = 0;
}
