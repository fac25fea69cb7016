// The tent: the party gathers, the tent unfolds, the screen goes dark, a
// night passes and the one-word box may find a new word.
#include <algorithm>
#include "base/trace.h"
#include "engine/vq_fb.h"
#include "engine/vq_rand.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "menu/ruv_pages.h"
#include "platform/snd_if.h"
#include "script/scp_chara.h"
#include "script/scp_elv.h"
#include "script/scp_event.h"
#include "script/scp_fade.h"
#include "script/scp_shop.h"
#include "script/scp_state.h"
#include "script/scp_subfld.h"
#include "ui/scp_msg.h"

namespace {
// Plays the camping scene and applies what a night changes in the saved game. The scene locks the
// controls, shows its message and, if the tent check passes, unfolds the model, fades out, runs
// the day pass in the dark, fades in and offers the new word. The day pass works on GameEnv and
// the event flags: salary first, then a gift and a TV mark under their conditions, and last a
// table of condition and action rows walked in order.
constexpr s32 kMsgTent = 760014, kMsgWordStored = 810001, kMsgWordFull1 = 810003, kMsgWordFull2 = 810004;
constexpr s32 kSeNight = 1070;
constexpr s32 kFadeOut = 10, kFadeIn = 6, kFadeFrames = 30;
constexpr s32 kHold = 10, kNightWait = 60;
constexpr f32 kNightVolume = 0.3f;
constexpr s32 kMoneyMax = 999999999;
constexpr s32 kWaterGift = 5;
constexpr u32 kFlagNight = 210, kFlagTvAsked = 943, kFlagTvMarked = 944;
constexpr u32 kIntDebt = 4, kIntTvMark = 38;
constexpr s32 kTvProgramme = 2;

// Holds the task until the fade has ended, so the steps after a fade out start with the screen
// already dark.
void fade_wait(s32 mode) {
  scp_fade_set(mode, kFadeFrames, 0);  // fill 0 adds no bits: FadeSet(mode, 30)
  while (!scp_fade_is_end()) TsWait(1);
}

// ---- the night's story updates ----
enum class Cond : u8 { Flag, AnyFlag, FriendIs, FriendAtLeast, Licence, Always };
enum class IntOp : u8 { None, Add1, Zero, Rand80To500 };
struct NightRow {
  const char* no;
  bool otherwise;  // only when the row before did not hold
  Cond cond;
  s16 a, b, c;     // flag(s), friend and point, or licence
  s16 set, clr, clr2;  // -1 none
  // Read only when op is not None, so -1 is harmless in the rows that change no counter.
  s8 int_no;
  IntOp op;
};
// No row's condition flag is changed by another row, so only the pairs 18/18b and 28/28b depend on
// their place: the second must directly follow the first. With friend 6 at 3 points row 28 sets
// 1322 and 28b is skipped; at 2 points 28b sets 1321. Rows 10, 17 and 27 clear their own flag and
// so act once per setting, while 33 and 36 leave theirs set and act every night.
constexpr NightRow kNight[] = {
    {"1", false, Cond::Flag, 950, 0, 0, 951, -1, -1, -1, IntOp::None},
    {"2", false, Cond::Flag, 957, 0, 0, 958, -1, -1, -1, IntOp::None},
    {"3", false, Cond::Flag, 962, 0, 0, 963, -1, -1, -1, IntOp::None},
    {"4", false, Cond::Flag, 964, 0, 0, 965, -1, -1, -1, IntOp::None},
    {"5", false, Cond::FriendIs, 3, 2, 0, 966, -1, -1, -1, IntOp::None},
    {"6", false, Cond::FriendIs, 3, 3, 0, 967, -1, -1, -1, IntOp::None},
    {"7", false, Cond::Flag, 981, 0, 0, 982, -1, -1, -1, IntOp::None},
    {"8", false, Cond::Flag, 407, 0, 0, 408, -1, -1, -1, IntOp::None},
    {"9", false, Cond::FriendIs, 11, 0, 0, 476, -1, -1, -1, IntOp::None},
    {"10", false, Cond::Flag, 756, 0, 0, -1, 756, -1, -1, IntOp::None},
    {"11", false, Cond::AnyFlag, 1096, 1097, 1098, 1099, -1, -1, -1, IntOp::None},
    {"12", false, Cond::Flag, 628, 0, 0, 631, -1, -1, -1, IntOp::None},
    {"13", false, Cond::Flag, 577, 0, 0, 578, -1, -1, -1, IntOp::None},
    {"14", false, Cond::Flag, 1141, 0, 0, 1161, -1, -1, -1, IntOp::None},
    {"15", false, Cond::Flag, 1142, 0, 0, 1162, -1, -1, -1, IntOp::None},
    {"16", false, Cond::Flag, 1163, 0, 0, 1164, -1, -1, -1, IntOp::None},
    {"17", false, Cond::Flag, 1151, 0, 0, -1, 1151, -1, 52, IntOp::Add1},
    {"18", false, Cond::Flag, 972, 0, 0, 973, 971, -1, -1, IntOp::None},
    {"18b", true, Cond::Flag, 970, 0, 0, 971, -1, -1, -1, IntOp::None},
    {"19", false, Cond::Flag, 1197, 0, 0, 1198, -1, -1, -1, IntOp::None},
    {"20", false, Cond::Flag, 745, 0, 0, 1251, -1, -1, -1, IntOp::None},
    {"21", false, Cond::FriendAtLeast, 18, 1, 0, 992, -1, -1, -1, IntOp::None},
    {"22", false, Cond::Flag, 993, 0, 0, 994, -1, -1, -1, IntOp::None},
    {"23", false, Cond::Licence, 65, 0, 0, 1002, -1, -1, -1, IntOp::None},
    {"24", false, Cond::FriendAtLeast, 11, 2, 0, 1008, -1, -1, -1, IntOp::None},
    {"25", false, Cond::FriendAtLeast, 11, 4, 0, 1297, -1, -1, -1, IntOp::None},
    {"26", false, Cond::Flag, 1421, 0, 0, 1422, -1, -1, -1, IntOp::None},
    {"27", false, Cond::Flag, 1309, 0, 0, -1, 1309, -1, -1, IntOp::None},
    {"28", false, Cond::FriendAtLeast, 6, 3, 0, 1322, -1, -1, -1, IntOp::None},
    {"28b", true, Cond::FriendAtLeast, 6, 2, 0, 1321, -1, -1, -1, IntOp::None},
    {"29", false, Cond::Flag, 1327, 0, 0, 1328, -1, -1, -1, IntOp::None},
    {"30", false, Cond::Flag, 1329, 0, 0, 1330, -1, -1, -1, IntOp::None},
    {"31", false, Cond::Flag, 1331, 0, 0, 1332, -1, -1, -1, IntOp::None},
    {"32", false, Cond::Flag, 1426, 0, 0, 1427, -1, -1, -1, IntOp::None},
    {"33", false, Cond::Flag, 1429, 0, 0, -1, -1, -1, 54, IntOp::Add1},
    {"34", false, Cond::Flag, 681, 0, 0, 682, -1, -1, -1, IntOp::None},
    {"35", false, Cond::Flag, 1565, 0, 0, 1566, -1, -1, -1, IntOp::None},
    {"36", false, Cond::Flag, 1569, 0, 0, -1, -1, -1, 55, IntOp::Rand80To500},
    {"37", false, Cond::Always, 0, 0, 0, -1, -1, -1, 8, IntOp::Zero},
    {"38", false, Cond::Always, 0, 0, 0, -1, 1682, 1683, -1, IntOp::None},
};

// The meaning of a, b and c depends on cond: for the friend conditions a is the friend and b the
// points compared with; for AnyFlag all three are flags.
bool holds(const NightRow& r) {
  switch (r.cond) {
    case Cond::Flag: return flag_bit(u32(r.a));
    case Cond::AnyFlag: return flag_bit(u32(r.a)) || flag_bit(u32(r.b)) || flag_bit(u32(r.c));
    case Cond::FriendIs: return scp_friend_point_get(r.a) == r.b;
    case Cond::FriendAtLeast: return scp_friend_point_get(r.a) >= r.b;
    case Cond::Licence: return scp_license_get(r.a) != 0;
    case Cond::Always: return true;
  }
  return false;
}

// Flags are set before any are cleared; row 18 uses both, setting 973 and clearing 971.
void apply(const NightRow& r) {
  if (r.set >= 0) flag_bit_set(u32(r.set));
  if (r.clr >= 0) flag_bit_clr(u32(r.clr));
  if (r.clr2 >= 0) flag_bit_clr(u32(r.clr2));
  switch (r.op) {
    case IntOp::None: break;
    case IntOp::Add1: flag_int_set(u32(r.int_no), s16(flag_int(u32(r.int_no)) + 1)); break;
    case IntOp::Zero: flag_int_set(u32(r.int_no), 0); break;
    // The remainder runs from 0 to 420, which gives 80 to 500 with both ends included.
    case IntOp::Rand80To500: flag_int_set(u32(r.int_no), s16(80 + game_rand() % 421)); break;
  }
  gh_trace("night row %s", r.no);
}

// The salary against the carried deduction (a negative one counts as none).
void salary() {
  const s64 s = get_1day_salary();
  const s64 debt = std::max<s64>(0, flag_int(kIntDebt));
  // With a salary of 800 and a debt of 500, money grows by 300 and the debt ends. With 300 against
  // 500, money stays as it is and 200 is carried to the next night.
  if (s >= debt) {
    // Summed in 64 bits and then held to the range: 999999900 plus a surplus of 300 ends at
    // 999999999.
    GameEnv.money = s32(std::clamp<s64>(s64(GameEnv.money) + s - debt, 0, kMoneyMax));
    flag_int_set(kIntDebt, 0);
  } else {
    flag_int_set(kIntDebt, s16(debt - s));
  }
  gh_trace("night salary %lld money %d debt %d", static_cast<long long>(s), GameEnv.money, flag_int(kIntDebt));
}

// The episode mark of TV programme 2: the first byte (memory order) with a
// bit set, 8 x its index + its highest bit; 0 without one.
s32 tv_mark() {
  // Example: if byte 0 is empty and byte 1 has bits 2 and 4 set, the result is 8 + 4 = 12 and
  // later bytes are not looked at. A result of 0 can mean either no bit or bit 0 of byte 0.
  const u32* w = &GameEnv.tv_info[kTvProgramme][1];
  for (u32 byte = 0; byte < 4; ++byte)
    for (s32 bit = 7; bit >= 0; --bit)
      if (word_bit(w, byte * 8 + u32(bit))) return s32(byte * 8) + bit;
  return 0;
}
}  // namespace

void scp_night_single_word() {
  if (!scp_single_word_check()) return;
  const s32 r = scp_single_word_set();
  if (r == 1) {
    scp_message(kMsgWordStored);
  } else if (r == 2) {
    scp_message(kMsgWordFull1);
    scp_message(kMsgWordFull2);
  } else {
    // No message was opened for other results, so the close below is skipped.
    return;
  }
  scp_message_close();
}

void scp_tent_day_pass() {
  flag_bit_set(kFlagNight);
  scp_event_day_pass();
  salary();
  // Holding licence 1 without licence 2 brings the gift every night, until licence 2 is gained.
  if (scp_license_get(1) && !scp_license_get(2)) {
    scp_item_calc("ミネラルウォーター", kWaterGift);  // held at 99
  }
  // The second flag makes this a single event: the mark is taken on the first night after the
  // first flag is set and then stays.
  if (flag_bit(kFlagTvAsked) && !flag_bit(kFlagTvMarked)) {
    flag_bit_set(kFlagTvMarked);
    const s32 m = tv_mark();
    gh_trace("tvbit 0x%x --> %d", GameEnv.tv_info[kTvProgramme][1], m);
    flag_int_set(kIntTvMark, s16(m));
  }
  bool before = false;
  for (const NightRow& r : kNight) {
    // A skipped row resets before, which closes the pair. A third row marked otherwise would be
    // tested again, so the scheme serves pairs, not longer chains.
    if (r.otherwise && before) {
      before = false;
      continue;
    }
    before = holds(r);
    if (before) apply(r);
  }
}

// When the tent check fails, only the message is shown. Both outcomes reach the end, where the
// event bit and the control lock are released; an early return in between would leave the player
// locked.
void _scp_tent_event(_OBJECT* player, s32) {
  if (!player) return;
  gh_trace("tent start");
  scp_event_mode_set(player);
  GameFlag |= GAME_FLAG_CTRL_LOCK;
  scp_message(kMsgTent);
  scp_message_close();
  if (scp_tent_check()) {
    // Without its model (missing or refused) the model's steps are skipped.
    _SCP_SUBFLD* tent = scp_subfld_entry(kTentModel);
    // The mask brings a negative facing into one circle before the change to radians: -16384
    // becomes 49152, about 4.71.
    const f32 rot[3] = {0.0f, f32(player->rot[1] & 0xFFFF) * 6.2831855f / 65536.0f, 0.0f};
    if (tent) {
      scp_subfld_pos_rot(tent, player->pos, rot);
      scp_subfld_flag(tent, 1, 1);
    }
    f32 pos[4] = {player->pos[0], player->pos[1], player->pos[2], player->pos[3]};
    scp_elv_move_party(player, pos, player->rot[1], 0, -1);
    if (tent) {
      // The track steps by two and stops once played: an odd end frame is
      // never met, so a frame that went back (wrapped past the end) ends it too.
      for (s32 last = scp_subfld_frame(tent);;) {
        const s32 f = scp_subfld_frame(tent);
        // With an end frame of 61 the track goes from 60 back to 0, and 0 < 60 ends the wait. A
        // frame equal to the last one keeps waiting.
        if (f >= scp_subfld_endframe(tent) || f < last) break;
        last = f;
        TsWait(1);
      }
      gh_trace("tent unfolded");
      TsWait(kHold);
      scp_subfld_flag(tent, 0, 1);
    }
    // Read before the volume is lowered to 30 percent, so the same level can be put back as the
    // screen returns.
    const f32 volume = GetBgmVolume();
    SetBgmVolume(kNightVolume * volume, kFadeFrames);
    fade_wait(kFadeOut);
    // Done only for the character that works on the shared pc_work; another object's scene leaves
    // its counters alone.
    if (player->scp_work == &pc_work) pc_work.tmp_pos_c = pc_work.tmp_pos_max = 0;
    if (tent) scp_subfld_flag(tent, 0, 0);
    gh_trace("tent night");
    scp_tent_day_pass();
    PlaySe(0, kSeNight);
    TsWait(kNightWait);
    SetBgmVolume(volume, kFadeFrames);
    fade_wait(kFadeIn);
    // Comes after the fade in so the messages appear on a lit screen, with the controls still
    // locked.
    scp_night_single_word();
  }
  player->stat &= ~u32(OBJ_STAT_EVENT);
  GameFlag &= ~GAME_FLAG_CTRL_LOCK;
  gh_trace("tent end");
}
