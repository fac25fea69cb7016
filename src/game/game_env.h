// The game-state record, the story flags and the run-time state words.
//
// `GameEnv` holds everything of a game in progress that survives a save. Its
// byte layout is the save-slot format and the interface of every scene
// module, so every offset is fixed and checked below. In memory the record
// is in host order; a save image is big-endian and is made and read only
// through game_env_to_image / game_env_from_image (one layout description,
// see docs/layout.md).
#pragma once
#include <cstddef>
#include "engine/endian.h"
#include "engine/layout.h"
#include "base/types.h"

struct _PC_PARAM_WORK;  // a character's run-time parameter record (party rules)

// ---------------------------------------------------------------------------
// Records

// Shown in the save-slot list; a directory listing reads only these bytes.
struct _GAME_HEADLINE {
  float save_data_ver;   // save format version (GAME_SAVE_DATA_VER)
  s32 playtime;          // frames played; 0 marks an empty slot
  u32 save_cnt;          // running save counter: the newest slot has the highest
  // The bit fields game_day, game_time and game_tick, most significant first.
  // Kept as one word and reached only through the shifts below, so the
  // packing never depends on how a compiler lays out bit fields.
  u32 day_time;
  s8 party_id[3];        // party slots 0..2 at save time
  s8 party_lv[3];        // their levels
  s8 dmy[1];
  s8 situation_id;       // situation sheet row id
  char fld_fname[32];    // NUL-ended scene module to enter after loading
};

// Position of one object at save time.
struct _SAVE_OBJ_POS {
  float x, y, z;
  u16 rot;               // 65536 per turn
  u16 uid;               // the object's map uid
  u32 stat;              // status bits
  u32 pad[3];
};

// Permanent parameter gains of a character.
struct _PC_PARAM_BLOCK {
  u16 tag_id;
  u16 lv;
  u32 experience;
  u16 eb_size, eb_hard, eb_weight, eb_gloss;
  u16 hp_max, force_max;
  s16 stiff_def;
  s16 dmy;
  u16 power, speed, health, attention, intelligent, luck, affection;
  s16 sincerity;
  u16 celebrity, artistic;
  s16 force01, force02, force03, force04, force05, force06, force07,
      force08, force09, force10, force11, force12, force13, force14,
      force15, force16, force17, force18, force19, force20, force21,
      force22, force23, force24, force25, force26, force27, force28;
};

// Every item entry is two bytes {item id (0 = empty), status byte}. The
// entries were declared as 16-bit values but every user reads and writes the
// two bytes, so here they are bytes: [k][0] = id, [k][1] = status.
struct _PC_EQUIP {
  u8 force[32];              // learned forces: bit (n & 7) of byte n >> 3
  u8 btl_item[18][2];        // battle items carried
  u8 bonbon_coating[2][2];   // coating items
  u8 bonbon_parts[3][2];     // part items attached to the bonbon
};

// A character's saved progress (one per character id 0..19).
struct _PC_SAVE {
  _PC_PARAM_BLOCK lv_up;     // gains from levelling
  _PC_PARAM_BLOCK etc_up;    // gains from other sources
  s32 lv, hp, fp, exp, exp2;
  s32 state;                 // status-condition bits
  _PC_EQUIP equip;
  u8 pad[2];
};

// One 320-byte slot of `pc_param_work`: a _PC_SAVE and 16 unused bytes.
struct _PC_SAVE_SLOT {
  _PC_SAVE save;
  u8 unused[16];
};

struct _GAME_ENV {
  _GAME_HEADLINE headline;
  u32 flag;                      // bit 0: random encounters off
  s8 opt_snd_mode;
  s8 opt_vol_bgm;                // 0..10
  s8 opt_vol_se;                 // 0..10
  s8 opt_msg_spd;
  s8 opt_item_sort;
  s8 opt_stat_draw;
  s8 opt_bg_type;
  s8 opt_key;
  _SAVE_OBJ_POS player_obj[4];   // player and followers
  _SAVE_OBJ_POS other_obj[64];
  u8 move_pos_gap[12];           // the trail starts on a 16-byte boundary
  float move_pos[256][4];        // follower trail (x, y, z, w)
  s32 move_pos_max;
  s32 camera_y;
  s32 pad[1];
  s32 bgm_no;                    // music number + 1
  s32 random_seed_i;
  s32 random_seed_f;
  s32 money;                     // 0..999999999
  s32 money2;
  s32 bank;                      // 0..999999999
  s32 bank2;
  s32 coupon;                    // 0..99999
  s32 coupon2;
  s8 item[256];                  // bag counts by item id, 0..99
  s8 item2[256];
  u8 license[16];                // bit (n & 7) of byte n >> 3
  s8 work[256][2];               // {job id, value}, packed, id 0 = free
  u16 enemy[256];                // monster-book counts
  u8 catalog[64];                // 4 rows of 16 bytes of 128 bits
  u8 word[32];                   // bit (n & 7) of byte n >> 3
  s8 friend_level[64];           // friendship point + 1
  s8 secret_key[64];             // use counts, up to 99
  u32 tv_info[32][2];            // [1]: watched episodes (word_bit numbering)
  s16 gps_dungeon_flag[96];
  u8 single_word_c;
  u8 use_btlcmd_no[3];
  u8 single_word[128];
  u32 single_word2[4];           // word_bit numbering
  u32 single_word3[4];           // word_bit numbering
  u32 common_open[218];          // bit uid - 1000, word_bit numbering
  s32 today_job_id[3];
  s32 people_rank_id[3];
  s32 ruv_photo_no[3];
  s32 party_id[4];               // slots 0..2 characters, 3 the pet; 0 = empty
  _PC_SAVE_SLOT pc_param_work[20];
  s32 tv_update_day;
  s32 energy_timer;
  s32 battle_win_c;
  s32 battle_lose_c;
  s32 encount_off;
  u8 use_force_no[3][2];
  s16 use_item_no51_day;
  u32 movepack_flag;             // bit k (value 1 << k) = move pack k
  u32 movepack_flag2;
  u8 enemy2[256];
  s32 keep[51];
  s16 int_flag[128];             // flag_int
  s8 bit_flag[544];              // flag_bit
};

// Run-time companion of GameEnv, never saved.
struct _GAME_ENV2 {
  ptr32<_PC_PARAM_WORK> party_pc[4];  // run-time record per party slot, null = empty
  s32 next_read_id;                   // exit id of the prefetched next map
};

inline constexpr u32 GAME_ENV_SIZE = 17408;
inline constexpr u32 GAME_HEADLINE_SIZE = 56;
// The version the save page writes (bits 0x3E0F5C29).
inline constexpr float GAME_SAVE_DATA_VER = 0.14f;

// ---------------------------------------------------------------------------
// The records' globals

extern _GAME_ENV GameEnv;
extern _GAME_ENV LoadGameEnv;   // a slot is loaded here, then copied over GameEnv
extern _GAME_ENV2 GameEnv2;

// Clears GameEnv and GameEnv2 and puts character 1 in party slot 0.
_GAME_ENV* game_param_init();

// ---------------------------------------------------------------------------
// Save images (big-endian)

extern const Layout kGameHeadlineLayout;
extern const Layout kSaveObjPosLayout;
extern const Layout kPcParamBlockLayout;
extern const Layout kPcEquipLayout;
extern const Layout kPcSaveLayout;
extern const Layout kPcSaveSlotLayout;
extern const Layout kGameEnvLayout;

// The option bytes as the second start-up stage sets them: `snd_mode` is the
// menu's value of the console's sound output mode; the rest are fixed.
void game_env_options_default(_GAME_ENV& env, s8 snd_mode);

// `out` / `in` hold GAME_ENV_SIZE bytes. Bytes no field names (pads, gaps)
// are copied unchanged, so an image read and written again is identical.
void game_env_to_image(const _GAME_ENV& env, u8* out);
void game_env_from_image(const u8* in, _GAME_ENV& env);
// The same for the headline alone (GAME_HEADLINE_SIZE bytes).
void game_headline_to_image(const _GAME_HEADLINE& h, u8* out);
void game_headline_from_image(const u8* in, _GAME_HEADLINE& h);

// ---------------------------------------------------------------------------
// Day and time of the headline word: game_day bits 31..22 (0..999),
// game_time bits 21..20 (always written 0), game_tick bits 19..0 (0..54000).
// Values wider than their field are cut to it, as a bit-field store does.

inline constexpr u32 GAME_DAY_SHIFT = 22, GAME_DAY_MASK = 0x3ffu;
inline constexpr u32 GAME_TIME_SHIFT = 20, GAME_TIME_MASK = 0x3u;
inline constexpr u32 GAME_TICK_SHIFT = 0, GAME_TICK_MASK = 0xfffffu;
inline constexpr u32 GAME_DAY_MAX = 999;
inline constexpr u32 GAME_TICK_MAX = 54000;

constexpr u32 game_day_time_pack(u32 day, u32 time, u32 tick) {
  return ((day & GAME_DAY_MASK) << GAME_DAY_SHIFT) | ((time & GAME_TIME_MASK) << GAME_TIME_SHIFT) |
         ((tick & GAME_TICK_MASK) << GAME_TICK_SHIFT);
}
constexpr u32 game_day_of(u32 w) { return (w >> GAME_DAY_SHIFT) & GAME_DAY_MASK; }
constexpr u32 game_time_of(u32 w) { return (w >> GAME_TIME_SHIFT) & GAME_TIME_MASK; }
constexpr u32 game_tick_of(u32 w) { return (w >> GAME_TICK_SHIFT) & GAME_TICK_MASK; }

inline u32 game_day(const _GAME_HEADLINE& h) { return game_day_of(h.day_time); }
inline u32 game_time(const _GAME_HEADLINE& h) { return game_time_of(h.day_time); }
inline u32 game_tick(const _GAME_HEADLINE& h) { return game_tick_of(h.day_time); }
inline void game_day_set(_GAME_HEADLINE& h, u32 day) {
  h.day_time = game_day_time_pack(day, game_time(h), game_tick(h));
}
inline void game_time_set(_GAME_HEADLINE& h, u32 time) {
  h.day_time = game_day_time_pack(game_day(h), time, game_tick(h));
}
inline void game_tick_set(_GAME_HEADLINE& h, u32 tick) {
  h.day_time = game_day_time_pack(game_day(h), game_time(h), tick);
}

// ---------------------------------------------------------------------------
// Story flags. flag_bit n is bit n & 7 (value 1 << (n & 7)) of bit_flag[n >> 3],
// n = 0..4351; flag_int n is int_flag[n], n = 0..127. Scene modules test and
// set the byte and mask inline with the same numbering; these helpers give
// the main program the same access. A number outside the range reads 0 and
// is never written (it would land outside the record).

inline constexpr u32 FLAG_BIT_NUM = 4352;
inline constexpr u32 FLAG_INT_NUM = 128;

constexpr u32 flag_bit_byte(u32 n) { return n >> 3; }
constexpr u8 flag_bit_mask(u32 n) { return static_cast<u8>(1u << (n & 7)); }

// Bit n of a byte array (licences, words, catalogue, learned forces, story flags).
inline bool byte_bit(const void* bytes, u32 n) {
  return (static_cast<const u8*>(bytes)[n >> 3] & flag_bit_mask(n)) != 0;
}
inline void byte_bit_set(void* bytes, u32 n, bool on) {
  u8& b = static_cast<u8*>(bytes)[n >> 3];
  b = on ? static_cast<u8>(b | flag_bit_mask(n)) : static_cast<u8>(b & ~flag_bit_mask(n));
}

inline bool flag_bit(u32 n, const _GAME_ENV& env = GameEnv) {
  return n < FLAG_BIT_NUM && byte_bit(env.bit_flag, n);
}
inline void flag_bit_set(u32 n, _GAME_ENV& env = GameEnv) {
  if (n < FLAG_BIT_NUM) byte_bit_set(env.bit_flag, n, true);
}
inline void flag_bit_clr(u32 n, _GAME_ENV& env = GameEnv) {
  if (n < FLAG_BIT_NUM) byte_bit_set(env.bit_flag, n, false);
}

inline s16 flag_int(u32 n, const _GAME_ENV& env = GameEnv) {
  return n < FLAG_INT_NUM ? env.int_flag[n] : 0;
}
inline void flag_int_set(u32 n, s16 v, _GAME_ENV& env = GameEnv) {
  if (n < FLAG_INT_NUM) env.int_flag[n] = v;
}

// Bit n of an array of 32-bit words numbered as bytes: bit n & 7 of byte
// n >> 3 in the original's byte order (common_open, the watched-episode word
// of tv_info, single_word2, single_word3). Computed from the words' values,
// so it holds in host order and lands on the same image bits once saved.
inline bool word_bit(const u32* words, u32 n) { return (words[n >> 5] & be_word_bit_mask(n)) != 0; }
inline void word_bit_set(u32* words, u32 n, bool on) {
  if (on) words[n >> 5] |= be_word_bit_mask(n);
  else words[n >> 5] &= ~be_word_bit_mask(n);
}

// ---------------------------------------------------------------------------
// GameFlag: modes of the running game (0 at start, never saved).

enum : u32 {
  GAME_FLAG_MOVIE = 0x1,               // movie playing
  GAME_FLAG_MENU = 0x2,                // menu open
  GAME_FLAG_SCENE_CTRL = 0x4,          // set with 0x800000 by a module's control start
  GAME_FLAG_DEV_LOCK = 0x8,            // developer menu and free camera locked
  GAME_FLAG_BATTLE_SCENE = 0x10,       // battle scene
  GAME_FLAG_SCENE_CHANGE = 0x20,       // scene change running
  GAME_FLAG_BATTLE = 0x40,             // battle running
  GAME_FLAG_BATTLE_EFFECT = 0x80,      // effects use the battle task group
  GAME_FLAG_RESULT_FADE = 0x100,       // battle result fade ended
  GAME_FLAG_NO_MONEY = 0x200,          // no money from this battle
  GAME_FLAG_CTRL_LOCK = 0x400,         // player control and camera locked (scripted move)
  GAME_FLAG_PARTY_SWAP = 0x800,        // party swapped for a special battle
  GAME_FLAG_VIEWER_CHARA = 0x1000,     // debug viewer characters enter the field
  GAME_FLAG_MAP_VIEWER = 0x2000,       // map-viewer mode
  GAME_FLAG_BATTLE_EXIT = 0x4000,      // battle exit in progress: no motion update
  GAME_FLAG_CAPTURE = 0x8000,          // screen capture running
  GAME_FLAG_PRELOAD = 0x10000,         // module read_main preloading
  GAME_FLAG_DEV_CHAPTER = 0x20000,     // apply developer chapter flags next field frame
  GAME_FLAG_HOVER_REQ = 0x40000,       // hover ride requested
  GAME_FLAG_LOAD = 0x80000,            // entering from a loaded save
  GAME_FLAG_KEEP = 0x100000,           // kept across scene changes
  GAME_FLAG_SPECIAL_ITEM = 0x200000,   // special item choice taken in a battle
  GAME_FLAG_ATTENDANT = 0x400000,      // hotel attendant work running
  GAME_FLAG_SCRIPT_RUN = 0x800000,     // scene scripts may run
  GAME_FLAG_NO_PREFETCH = 0x1000000,   // battle or attendant loading: no next-map prefetch
  GAME_FLAG_BOSS = 0x2000000,          // boss battle
  GAME_FLAG_TENT_REQ = 0x4000000,      // tent event requested
  GAME_FLAG_BONBON_INPUT = 0x8000000,  // transient inside bonbon input
  GAME_FLAG_SCRIPT_BATTLE = 0x10000000,   // scripted battle
  GAME_FLAG_SCRIPT_BATTLE3 = 0x20000000,  // scripted battle of kind 3
  GAME_FLAG_BATTLE_LOST = 0x40000000,     // battle lost
  GAME_FLAG_EVENT_BATTLE = 0x80000000u,   // event battle
};

// Who resets what:
// - every scene change keeps only these bits;
inline constexpr u32 GAME_FLAG_SCENE_KEEP_MASK = GAME_FLAG_MOVIE | GAME_FLAG_SCENE_CTRL | GAME_FLAG_DEV_LOCK |
                                                 GAME_FLAG_SCENE_CHANGE | GAME_FLAG_CAPTURE | GAME_FLAG_LOAD |
                                                 GAME_FLAG_KEEP;
static_assert(GAME_FLAG_SCENE_KEEP_MASK == 0x18802d);
// - battle exit clears these, then sets GAME_FLAG_BATTLE_EXIT (or, on its
//   other path, clears it too);
inline constexpr u32 GAME_FLAG_BATTLE_EXIT_CLEAR = GAME_FLAG_BATTLE_SCENE | GAME_FLAG_BATTLE |
                                                   GAME_FLAG_BATTLE_EFFECT | GAME_FLAG_RESULT_FADE |
                                                   GAME_FLAG_SPECIAL_ITEM | GAME_FLAG_NO_PREFETCH |
                                                   GAME_FLAG_BOSS | GAME_FLAG_EVENT_BATTLE;
// - the scripted battle start clears these before it sets its own bits.
inline constexpr u32 GAME_FLAG_SCRIPT_BATTLE_CLEAR = GAME_FLAG_NO_MONEY | GAME_FLAG_SCRIPT_BATTLE;

extern u32 GameFlag;

// ---------------------------------------------------------------------------
// Run-time state words (not saved). Start values: 0 unless noted.

extern s32 MainFuncInitFlag;  // 1 once the running module's objects exist; 0 at every scene change
extern s32 PauseFlag;         // developer frame pause; cleared every frame by the developer drawing
extern s32 PauseFlagB;        // battle layers paused; 0 at every scene change, nothing sets it
extern s32 SysStopFlag;       // frame stopped by the home menu or a warning
extern s32 SysStopWait;       // frames of stop still to come (5 after the cause ends)
extern s32 GameInitFlag;      // value 1: fonts ready; value 2: message data loaded
extern u8 ExecSpeed;          // control passes per frame; starts at 1
extern s32 system_data_init;  // stage the global-data loader works towards (1..4)
extern u32 FrameCtrlCount;    // logical frame clock
extern s32 BattleCtrl;        // control ticks of the current pass
extern s32 BattleCtrlTime;    // accumulator of BattleSpeed, below 100
extern s32 BattleSpeed;       // world speed in percent, 10..400; starts at 100
extern f32 BattleSpeedScale;  // BattleSpeed x 0.01; starts at 1.0
extern f32 BattleSpeedScale2; // 1 / BattleSpeedScale; starts at 1.0

// The game records (GameEnv, LoadGameEnv, GameEnv2), GameFlag and the
// run-time state words back to their start values: for a test that starts
// after others in the same process.
void game_env_test_reset();

// The scene change's share of these resets: GameFlag keeps only
// GAME_FLAG_SCENE_KEEP_MASK, MainFuncInitFlag and PauseFlagB go to 0, and
// the developer switches 3843 and 3850 are cleared.
void game_state_scene_reset();
