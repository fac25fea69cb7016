// Scene modules for the transcript tests, entered as "scp_src/tstr1" and
// "scp_src/tstr2". Everything
// they do happens on fixed frames of their main task, except the jump,
// which waits for the decide button; the game state is written directly,
// as scene scripts do.
//   1 "tstr1": frame 5: story flag 100 set, then a talk of "テスト" (uid 7)
//              begins: message 999302 (in the disc's table) with a yes/no,
//              then again with a list choice (each answered by input);
//              frame 6: money, a bag count, an integer flag,
//              party slot 1, licence 9 and a friendship point change, the
//              talk ends; then, on the first decide press, flag 101 and a
//              jump to tstr2, arrival link 3.
//   2 "tstr2": read_main sets flag 102 and 10 coupons (inside the change);
//              frame 3: flag 100 cleared and message 720053 (not in the
//              table).
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/transcript.h"
#include "game/u_pad.h"
#include "ui/scp_msg.h"
#include "script/scp_if.h"

namespace {
void set_bit(u32 n) { GameEnv.bit_flag[n >> 3] = s8(GameEnv.bit_flag[n >> 3] | (1 << (n & 7))); }

void read_main() {
#if SCENE_VARIANT == 2
  set_bit(102);
  GameEnv.coupon += 10;
#endif
}

void main_ctrl(_TsSys*) {
  MainFuncInitFlag = 1;
  GameFlag |= GAME_FLAG_SCRIPT_RUN | GAME_FLAG_SCENE_CTRL;
  for (int frame = 1;; ++frame) {
#if SCENE_VARIANT == 1
    if (frame == 5) {
      set_bit(100);
      transcript_talk_begin("テスト", 7);
      scp_message(999302);
      scp_message_YN();
      scp_message(999302);
      scp_message_select("はい", "いいえ", nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (frame == 6) {
      GameEnv.money = 1500;
      GameEnv.item[3] = 2;
      GameEnv.int_flag[5] = -7;
      GameEnv.party_id[1] = 2;
      GameEnv.license[1] = 0x2;
      GameEnv.friend_level[2] = 4;
      transcript_talk_end("テスト", 7);
    }
    if (frame > 6 && (MPadData[0].trg & MPAD_DECIDE)) {
      set_bit(101);
      scp_map_jump("tstr2", 3);
    }
#else
    if (frame == 3) {
      GameEnv.bit_flag[100 >> 3] = s8(GameEnv.bit_flag[100 >> 3] & ~(1 << (100 & 7)));
      scp_message(720053);
    }
#endif
    TsWait(1);
  }
}

const _MAIN_FUNC_ENTRY kEntry = {read_main, main_ctrl};
}  // namespace

extern "C" const _MAIN_FUNC_ENTRY* _DLL_ENTRY() { return &kEntry; }
