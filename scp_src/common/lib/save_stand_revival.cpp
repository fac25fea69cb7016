// The save stand's row and the revival at scene start after the party was
// wiped out: the fee, the night, the payment, the wake-up place.
#include <algorithm>
#include <cstring>
#include "scp_src/common/scene.h"
#include "script/scp_chapter.h"

// Never found by the talk search (talk_r -1); it starts its own event when
// a revival talk is due.
SCP_LIB chara_list_tag save_stand_entry = {
    .uid = 2400, .name = "セーブスタンド", .type = 1, .model = -1, .func = save_stand_func,
    .pos = {0.0f, 0.0f, 0.0f, 0.0f}, .talk_r = -1.0f};

SCP_LIB void scp_chara_list_add_save_stand(struct chara_list* list) { scp_chara_list_add(list, -1, &save_stand_entry); }
SCP_LIB void scp_read_main_a() { scp_chara_list_add_save_stand(&chara_list); }

namespace {
constexpr u32 kFlagWoke = 3, kFlagRevivalPoint = 39, kFlagFixedBed = 40;
constexpr u32 kIntDebt = 4;
constexpr s64 kMoneyMax = 999999999, kDebtMax = 32767;
constexpr s32 kChapterEarly = 50;
// The fixed beds of the story's two parts: x, y, z, facing.
constexpr f32 kBedEarly[4] = {14.228f, 0.0f, -16.303f, 283.0f};
constexpr f32 kBedLate[4] = {-67.169f, 0.0f, -187.336f, 49391.0f};

s64 balance(s32 v) { return std::clamp<s64>(v, 0, kMoneyMax); }
}  // namespace

// Money and the bank from a save may hold any word: both are taken within
// 0..999999999 first, and the sums are made in 64 bits. The debt is a 16-bit
// word: it stops at 32767, and a negative one from a save counts as none.
SCP_LIB void scp_revival_pay(s32 fee) {
  zenmetsu_tiryoudai = fee;
  const s64 money = balance(GameEnv.money), bank = balance(GameEnv.bank);
  zenmetsu_genYokin = s32(money + bank);
  const char* field = scp_fld_name_get();
  if (field && std::strcmp(field, "scene094") == 0) {
    const s64 debt = std::max<s64>(0, flag_int(kIntDebt)) + fee;
    flag_int_set(kIntDebt, s16(std::clamp<s64>(debt, 0, kDebtMax)));
    return;
  }
  const s64 d = money - fee;
  GameEnv.money = s32(std::clamp<s64>(d, 0, kMoneyMax));
  GameEnv.bank = s32(d < 0 ? std::clamp<s64>(bank + d, 0, kMoneyMax) : bank);
}

SCP_LIB void scp_revival_night() {
  const s32 fee = scp_get_medical_money();  // counted before the night restores the party
  sleep_sub();
  scp_revival_pay(fee);
}

SCP_LIB void scp_init_func_save_stand() {
  s32 mode = 0;
  if (flag_bit(kFlagRevivalPoint)) {
    flag_bit_clr(kFlagRevivalPoint);
    mode = 1;
  } else if (flag_bit(kFlagFixedBed)) {
    flag_bit_clr(kFlagFixedBed);
    mode = 2;
  }
  if (!flag_bit(kFlagWoke) || mode == 0) return;
  flag_bit_clr(kFlagWoke);
  if (Player1) scp_event_mode_set(Player1);
  scp_revival_night();
  scp_hover_off();
  if (mode == 1) {
    scp_revival_pos_set();
  } else {
    const f32* p = get_chapter() <= kChapterEarly ? kBedEarly : kBedLate;
    if (Player1) scp_obj_posi(Player1, s32(p[3]), p[0], p[1], p[2]);
  }
  if (Player1) scp_cam_set(s32(u32(Player1->rot[1]) + 0x8000u), 0);
  stand_start = 1;
}
