// Fades, stage sound and the calendar of the script interface.
#include "script/scp_fade.h"
#include <algorithm>
#include "base/trace.h"
#include "engine/vq_disp.h"
#include "engine/vq_fb.h"
#include "engine/vq_pkt.h"
#include "game/game_env.h"
#include "platform/snd_if.h"

// Handle of the ambient sound now playing, with -1 for none. scp_stop_stage_se puts -1 back, so a
// second stop returns -1 without calling StopSe.
s32 stage_se_hd = -1;
s32 _stage_bgm_no = -1, _stage_se_grp = -1, _stage_se_grp2 = -1, _stage_se_id = -1;

namespace {
constexpr s32 kBankMax = 999999999;
constexpr u32 kDayCounterFlag = 6;  // the scripts' per-day counter

s32 fill_bits(s32 fill) {
  switch (fill) {
    case 1: return FADE_PLIST;
    case 2: return FADE_GAME;
    case 3: return FADE_WHITE_UNDER;
    default: return 0;
  }
}

// Only the three ambient words pass through here: scp_set_stage_sound stores bgm as given, so a
// bgm of 0 stays 0.
s32 none_if_zero(s32 v) { return v == 0 ? -1 : v; }

// Interest compounds a day at a time, each day cut to a whole number: 5000 becomes 5050, then
// 5100. A count of 0 or less runs no round.
void interest_days(s32 days) {
  for (s32 i = 0; i < days; ++i) {
    GameEnv.bank = bank_interest_day(GameEnv.bank);
    GameEnv.bank2 = bank_interest_day(GameEnv.bank2);
  }
}

void calendar_trace(const char* what) {
  gh_trace("%s %u tick %u bank %d %d", what, game_day(GameEnv.headline), game_tick(GameEnv.headline), GameEnv.bank,
           GameEnv.bank2);
}
}  // namespace

void scp_fade_set(s32 type, s32 frames, s32 fill) {
  FadeSet(type | fill_bits(fill), frames);
  if (fill == 1) FadePlist(PostEffectPrim);
  gh_trace("fade %d %d %d", type, frames, fill);
}

s32 scp_fade_is_end() { return IsFadeEnd(); }

void scp_back_color_set(u32 colour) { SetBkColor(colour); }

void scp_set_stage_sound(s32 bgm, s32 grp, s32 grp2, s32 se) {
  stage_bgm_no = bgm;
  stage_se_grp = none_if_zero(grp);
  stage_se_grp2 = none_if_zero(grp2);
  stage_se_id = none_if_zero(se);
  gh_trace("stage sound set %d %d %d %d", stage_bgm_no, stage_se_grp, stage_se_grp2, stage_se_id);
}

s32 scp_get_stage_bgm() { return stage_bgm_no; }

void scp_push_stage_sound() {
  _stage_bgm_no = stage_bgm_no;
  _stage_se_grp = stage_se_grp;
  _stage_se_grp2 = stage_se_grp2;
  _stage_se_id = stage_se_id;
  gh_trace("stage sound push %d %d %d %d", _stage_bgm_no, _stage_se_grp, _stage_se_grp2, _stage_se_id);
}

s32 scp_stop_stage_se() {
  if (stage_se_hd == -1) return -1;
  gh_trace("stage se stop %d", stage_se_hd);
  StopSe(stage_se_hd, 0);
  stage_se_hd = -1;
  return 0;
}

s32 scp_days_get() { return static_cast<s32>(game_day(GameEnv.headline)); }

// The two limits cross at 10000: 5000 grows by 1% to 5050, while 20000 gets the flat 100 and
// becomes 20100. Below 100 the cut removes the whole gain (50 stays 50), and a negative balance
// comes out as 0.
s32 bank_interest_day(s32 v) {
  const s64 plus = static_cast<s64>(v) + 100;
  const float grown = static_cast<float>(v) * 1.01f;
  // The product of an int and 1.01 stays well inside the s64 range.
  const s64 rate = static_cast<s64>(grown);
  s64 r = std::min(plus, rate);
  r = std::clamp<s64>(r, 0, INT32_MAX);
  return static_cast<s32>(r);
}

void bank_clamp() {
  GameEnv.bank = std::clamp(GameEnv.bank, 0, kBankMax);
  GameEnv.bank2 = std::clamp(GameEnv.bank2, 0, kBankMax);
}

void scp_event_day_pass() {
  const u32 d = game_day(GameEnv.headline);
  flag_int_set(kDayCounterFlag, 0);
  // On day 999 next equals d, so the difference below is 0 and no interest is paid.
  const u32 next = std::min(d + 1, GAME_DAY_MAX);
  GameEnv.headline.day_time = game_day_time_pack(next, 0, 0);
  interest_days(static_cast<s32>(next) - static_cast<s32>(d));
  // bank_interest_day limits only to the int range, so a balance of 999999999 would stand at
  // 1000000099 here without this clamp.
  bank_clamp();
  calendar_trace("day passed");
}

void scp_game_time_set(s32 day, s32, s32 tick) {
  const u32 d = game_day(GameEnv.headline);
  if (static_cast<s64>(day) != static_cast<s64>(d)) flag_int_set(kDayCounterFlag, 0);
  const u32 nd = static_cast<u32>(std::clamp<s32>(day, 0, static_cast<s32>(GAME_DAY_MAX)));
  const u32 nt = static_cast<u32>(std::clamp<s32>(tick, 0, static_cast<s32>(GAME_TICK_MAX)));
  GameEnv.headline.day_time = game_day_time_pack(nd, 0, nt);
  // d was read before day_time was overwritten, so this is new day minus old: 10 to 13 pays three
  // rounds, 10 to 7 gives -3 and pays none.
  interest_days(static_cast<s32>(nd) - static_cast<s32>(d));
  bank_clamp();
  calendar_trace("time set");
}
