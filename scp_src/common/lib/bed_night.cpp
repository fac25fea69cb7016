// The night in bed: the offer to sleep, the night with its fades, the
// revival after a wipe-out and its talk on waking.
#include "engine/vq_fb.h"
#include "platform/snd_if.h"
#include "scp_src/common/scene.h"

namespace {
constexpr s32 kMsgOffer = 770028, kMsgYes = 770029, kMsgNo = 770031;
constexpr s32 kMsgWake = 770118, kMsgFee = 770035, kMsgShort = 770119, kMsgNothing = 770120;
constexpr s32 kFadeOut = 10, kFadeIn = 6;
constexpr s32 kOutFrames = 30, kNightWait = 90, kInFrames = 15;
constexpr f32 kNightVolume = 0.3f;
}  // namespace

// Mode 0 does the night at once, without fades or waits; any other mode blocks the calling task
// for 30 + 90 + 15 frames.
SCP_LIB void _bed_func_calc(const f32 pos[4], s32 cost, s32 mode, s32 keep_place) {
  if (mode == 0) {
    if (bed_func_st != 0) {
      sleep_sub();
      if (cost) scp_money_calc(-cost);
    } else {
      scp_revival_night();
    }
    bed_func_set(pos);
    return;
  }
  // Read before the fade so the same level can be restored afterwards: 0.5 drops to 0.15, then
  // returns to 0.5.
  const f32 v = GetBgmVolume();
  SetBgmVolume(kNightVolume * v, kOutFrames);
  FadeSet(kFadeOut, kOutFrames);
  TsWait(kOutFrames);
  sleep_sub();
  if (cost) scp_money_calc(-cost);
  // Must precede bed_func_ex, since bed_func_set moves the party members onto the bed and would
  // undo an inn line-up.
  if (keep_place == 0) bed_func_set(pos);
  bed_func_ex();
  TsWait(kNightWait);
  SetBgmVolume(v, kInFrames);
  FadeSet(kFadeIn, kInFrames);
  TsWait(kInFrames);
  scp_night_single_word();
}

SCP_LIB s32 bed_func_start(const f32 pos[4], s32 ask) {
  if (ask) {
    scp_message(kMsgOffer);
    const bool yes = scp_message_YN() > 0;
    scp_message(yes ? kMsgYes : kMsgNo);
    scp_message_wait();
    scp_message_close();
    if (!yes) return 0;
    _bed_func_calc(pos, 0, 1, 0);
    return 1;
  }
  // A pending story kind skips the revival talk. playerBed_func ignores this 0 and wakes the
  // player either way.
  if (bed_func_st != 0) return 0;
  scp_revival_talk({kMsgWake, 0, kMsgFee, kMsgShort, kMsgNothing});
  return 0;
}
