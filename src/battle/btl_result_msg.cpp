// The result messages: each special-battle kind's outcomes as one table of
// rows (which rewards, which result code, which steps), run by one
// sequence runner; the steps themselves; the closing after the window.
#include <algorithm>
#include "base/trace.h"
#include "battle/btl_result.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_fb.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/p_param_util.h"
#include "game/pc_param.h"
#include "script/scp_fade.h"
#include "script/scp_state.h"
#include "ui/scp_msg.h"

namespace {
enum class Op : u8 { End, WaitPcDie, Die, Win, Exp, LvUp, Items, Count, Msg, Code, Broken, Close, Bait };
struct Step {
  // End is the default, so the slots a row leaves unused stop run_steps.
  Op op = Op::End;
  s32 msg = 0, msg2 = 0;
};
constexpr s32 kGradeMsg = -2;  // Win: the kind's message for the grade

// The order is that of the names in kPhase in result_run, which it indexes.
enum class Phase : u8 { Fell, AutoFail, TimeOut, Won };
enum class Type : u8 { Any, Event, NoMoney };
// Kinds: bit 0 kinds 0 and 4, then 1, 2, 3, 5.
constexpr u8 K0 = 1, K1 = 2, K2 = 4, K3 = 8, K5 = 16;
constexpr s8 kAny = -1;
constexpr s32 kKeep = 0, kGradeCode = -1;  // result code left, or the grade
constexpr s32 kNoRewards = -1;

// One outcome. row_for takes the first row that fits, so a row for a special case must stand above
// the general one of the same kinds and phase, as the Event and NoMoney rows do above Any.
struct Row {
  u8 kinds;
  Phase phase;
  // 1 wants the fact true, 0 wants it false, kAny takes both.
  s8 kills, escaped, lvup, dropped;
  Type type;
  s32 rewards;  // battle_result_end opt, or kNoRewards
  s32 code;
  // At most seven steps: run_steps has no count and needs an End in the last slot. The time-out
  // with drops of kind 3 already uses all seven.
  Step steps[8];
};

constexpr s32 kNoWin = BTL_RESULT_CODE_NO_WIN;
constexpr s32 kBroken = 770131, kBanked = 750099;
constexpr s32 kStoryFlag = 324, kCountFlag = 35;
constexpr s32 kEscaped = 0x400;

using O = Op;
// clang-format off
constexpr Row kRows[] = {
  // Kinds 0, 4 and 5. The party fell.
  {K0 | K5, Phase::Fell, kAny, kAny, kAny, kAny, Type::Event, 0, kKeep,
   {{O::WaitPcDie}, {O::Die, 741001}, {O::Exp, 741002}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::Fell, kAny, kAny, kAny, kAny, Type::NoMoney, 0, kKeep,
   {{O::WaitPcDie}, {O::Die, 750053}, {O::Exp, 750054}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::Fell, kAny, kAny, kAny, kAny, Type::Any, 0, kKeep,
   {{O::WaitPcDie}, {O::Die, 750001}, {O::Exp, 750002}, {O::Broken}, {O::Close}}},
  // Time out: what was defeated still gives its experience.
  {K0 | K5, Phase::TimeOut, 1, kAny, kAny, kAny, Type::Any, btl_reward::EXPERIENCE, kNoWin,
   {{O::Die, 750005}, {O::Exp, 750006}, {O::LvUp, 750007, 750008}, {O::Items, 750027}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::TimeOut, 0, kAny, kAny, kAny, Type::Event, btl_reward::EXPERIENCE, kNoWin,
   {{O::Die, 741005}, {O::Exp, 741006}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::TimeOut, 0, kAny, kAny, kAny, Type::NoMoney, btl_reward::EXPERIENCE, kNoWin,
   {{O::Die, 750057}, {O::Exp, 750058}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::TimeOut, 0, kAny, kAny, kAny, Type::Any, btl_reward::EXPERIENCE, kNoWin,
   {{O::Die, 750011}, {O::Exp, 750012}, {O::Broken}, {O::Close}}},
  // Won after the last enemy escaped (kinds 0 and 4 only).
  {K0, Phase::Won, 1, 1, kAny, kAny, Type::Any, btl_reward::ALL, 2,
   {{O::Win, 750089}, {O::Exp, 750090}, {O::LvUp, 750091, 750092}, {O::Items, 750093}, {O::Broken}, {O::Close}}},
  {K0, Phase::Won, 0, 1, kAny, kAny, Type::Any, btl_reward::ALL, kNoWin,
   {{O::Die, 750096}, {O::Exp, 750097}, {O::Broken}, {O::Close}}},
  // Won with a level rise: always the best grade.
  {K0 | K5, Phase::Won, kAny, kAny, 1, kAny, Type::Event, btl_reward::ALL, 8,
   {{O::Win, 741026}, {O::Exp, 741027}, {O::LvUp, 741029, 741030}, {O::Items, 741031}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::Won, kAny, kAny, 1, kAny, Type::Any, btl_reward::ALL, 8,
   {{O::Win, 750019}, {O::Exp, 750020}, {O::LvUp, 750021, 750022}, {O::Items, 750044}, {O::Broken}, {O::Close}}},
  // Won by grade.
  {K0 | K5, Phase::Won, kAny, kAny, kAny, kAny, Type::Event, btl_reward::ALL, kGradeCode,
   {{O::Win, kGradeMsg}, {O::Exp, 741021}, {O::Items, 741023}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::Won, kAny, kAny, kAny, kAny, Type::NoMoney, btl_reward::ALL, kGradeCode,
   {{O::Win, kGradeMsg}, {O::Exp, 750085}, {O::Items, 750086}, {O::Broken}, {O::Close}}},
  {K0 | K5, Phase::Won, kAny, kAny, kAny, kAny, Type::Any, btl_reward::ALL, kGradeCode,
   {{O::Win, kGradeMsg}, {O::Exp, 750016}, {O::Items, 750038}, {O::Broken}, {O::Close}}},

  // Kind 1, the bonbon part-time battle: a loss costs its item.
  {K1, Phase::Fell, kAny, kAny, kAny, kAny, Type::Any, 0, kKeep,
   {{O::Die, 740001}, {O::Exp, 740002}, {O::Close}, {O::Bait}}},
  {K1, Phase::TimeOut, 1, kAny, kAny, kAny, Type::Any, btl_reward::DROPS, kNoWin,
   {{O::Die, 740005}, {O::Items, 740006}, {O::Close}, {O::Bait}}},
  {K1, Phase::TimeOut, 0, kAny, kAny, kAny, Type::Any, btl_reward::DROPS, kNoWin,
   {{O::Msg, 740009}, {O::Die, 740010}, {O::Close}, {O::Bait}}},
  {K1, Phase::Won, kAny, kAny, kAny, kAny, Type::Any, btl_reward::DROPS, kKeep,
   {{O::Win, kGradeMsg}, {O::Exp, 740025}, {O::Items, 740026}, {O::Close}}},

  // Kind 2, the ordered kill.
  {K2, Phase::AutoFail, kAny, kAny, kAny, kAny, Type::Any, kNoRewards, kNoWin,
   {{O::Die, 740046}, {O::Msg, 740047}, {O::Close}}},
  {K2, Phase::Fell, kAny, kAny, kAny, kAny, Type::Any, kNoRewards, kKeep,
   {{O::Die, 740038}, {O::WaitPcDie}, {O::Close}}},
  {K2, Phase::TimeOut, kAny, kAny, kAny, kAny, Type::Any, btl_reward::EXPERIENCE, kNoWin,
   {{O::Die, 740040}, {O::Msg, 740041}, {O::Close}}},
  {K2, Phase::Won, kAny, kAny, kAny, kAny, Type::Any, btl_reward::ALL, 8,
   {{O::Win, 740043}, {O::Msg, 740044}, {O::Close}}},

  // Kind 3.
  {K3, Phase::Fell, kAny, kAny, kAny, kAny, Type::Any, kNoRewards, kKeep,
   {{O::WaitPcDie}, {O::Die, 740049}, {O::Broken}, {O::Msg, 740050}, {O::Close}}},
  // A time out with drops: the drops are counted without texts.
  {K3, Phase::TimeOut, 1, kAny, kAny, 1, Type::Any, btl_reward::DROPS, kNoWin,
   {{O::Msg, 740053}, {O::Close}, {O::Code, BTL_RESULT_CODE_DROPS_ONLY}, {O::Count}, {O::Die, 740084}, {O::Broken},
    {O::Close}}},
  {K3, Phase::TimeOut, 1, kAny, kAny, 0, Type::Any, btl_reward::DROPS, kNoWin,
   {{O::Msg, 740053}, {O::Die, 740087}, {O::Broken}, {O::Close}}},
  {K3, Phase::TimeOut, 0, kAny, kAny, kAny, Type::Any, btl_reward::DROPS, kNoWin,
   {{O::Msg, 740057}, {O::Die, 740058}, {O::Broken}, {O::Close}}},
  {K3, Phase::Won, 1, kAny, kAny, 1, Type::Any, btl_reward::ALL, kKeep,
   {{O::Win, kGradeMsg}, {O::Msg, 740078}, {O::Items, 740081}, {O::Broken}, {O::Close}}},
  {K3, Phase::Won, 1, kAny, kAny, 0, Type::Any, btl_reward::ALL, kKeep,
   {{O::Win, kGradeMsg}, {O::Msg, 740078}, {O::Msg, 740073}, {O::Broken}, {O::Close}}},
  {K3, Phase::Won, 0, kAny, kAny, kAny, Type::Any, kNoRewards, kNoWin,
   {{O::Win, 740090}, {O::Broken}, {O::Close}}},
};
// clang-format on

// Grade messages for grades 8, 4, 2, 1.
s32 grade_msg(u8 kind, s32 grade) {
  // Each table is ordered from the best grade down: grade 4 of kind 1 takes index 1, 740016. Kind
  // 2 would fall to k0, but its rows name their texts outright.
  static constexpr s32 k0[4] = {750060, 750063, 750066, 750069}, k1[4] = {740013, 740016, 740019, 740022},
                       k3[4] = {740061, 740063, 740065, 740067}, k5[4] = {741009, 741012, 741015, 741018};
  const s32 i = grade >= 8 ? 0 : grade >= 4 ? 1 : grade >= 2 ? 2 : 3;
  return (kind == K1 ? k1 : kind == K3 ? k3 : kind == K5 ? k5 : k0)[i];
}

s32 kind_number(u8 kind) { return kind == K1 ? 1 : kind == K2 ? 2 : kind == K3 ? 3 : kind == K5 ? 5 : 0; }

// What a row is matched against. lvup and dropped stay false until the rewards have been paid,
// since paying them decides both.
struct Facts {
  u8 kind;
  Phase phase;
  bool kills, escaped, lvup, dropped;
  Type type;
};

bool fits(s8 want, bool have) { return want == kAny || (want != 0) == have; }
// The first row for these facts; with `rewards_only` only what is known
// before the rewards are given (the rows sharing it give the same rewards).
const Row* row_for(const Facts& f, bool rewards_only) {
  // The kinds are bits, so one row can serve several; the type is compared last, and Any accepts
  // every type.
  for (const Row& r : kRows) {
    if (!(r.kinds & f.kind) || r.phase != f.phase || !fits(r.kills, f.kills) || !fits(r.escaped, f.escaped)) continue;
    if (rewards_only) return &r;
    if (!fits(r.lvup, f.lvup) || !fits(r.dropped, f.dropped)) continue;
    if (r.type == Type::Any || r.type == f.type) return &r;
  }
  return nullptr;
}

Type battle_type() {
  // An event battle counts as Event even when it also pays no money.
  if (GameFlag & GAME_FLAG_EVENT_BATTLE) return Type::Event;
  if (GameFlag & GAME_FLAG_NO_MONEY) return Type::NoMoney;
  return Type::Any;
}

void set_name_slot(s32 slot, const char* field) {
  param_util::FieldText<32> t(field);
  scp_message_val_str_set(slot, t.s);
}
void member_name_slot(s32 slot, const _PC_PARAM_WORK* pc) {
  // Without a member the slot gets an empty text rather than keeping the name shown before.
  set_name_slot(slot, pc && pc->chara_tag ? pc->chara_tag->name : "");
}

// The party part-time item lost with the battle.
void take_bait() {
  static constexpr char kBait[] = "ボンボンバイト", kBaitX[] = "ボンボンバイトＸ";
  scp_item_sub_all((GameFlag & GAME_FLAG_SPECIAL_ITEM) ? kBaitX : kBait, 1);
}

// Shows the outcome text and clears the battle away behind it. With opt 0 it hands back the script
// data and leaves the rest to closing; otherwise it frees the effects and ends the battle itself.
// Win and Die steps both come through here, so the steps after them run with the timer ended and
// the fade finished.
void first_msg(s32 mode, s32 msg, s32 opt, bool lost) {
  scp_message(msg);
  scp_message_wait();
  EndBattleTimer();
  // Under the message window: the texts after the fade stay readable.
  if (_FADE_ENV* fade = FadeSet(10, 30)) fade->plist = PostEffectPrim;
  while (!IsFadeEnd()) TsWait(1);
  GameFlag = (GameFlag & ~GAME_FLAG_BATTLE_EFFECT) | GAME_FLAG_RESULT_FADE;
  if (opt == 0) {
    battle_scp_pop_data(mode, 0);
    return;
  }
  if (lost) scp_back_color_set(0);
  effect_all_free();
  // The waits give the other tasks frames to run between freeing the effects, ending the battle
  // and what follows.
  TsWait(2);
  battle_end(0);
  TsWait(1);
}

// Runs the steps one after another and blocks on the waits inside them. The steps take their
// values from bsys.result, so the rewards have to be paid before.
void run_steps(const Step* steps, u8 kind, s32 grade, s32 mode, s32 opt) {
  for (const Step* s = steps; s->op != Op::End; ++s) {
    switch (s->op) {
      case Op::End: return;
      // Holds the text back until knock_out has lowered the counter for the members still falling,
      // so the loss is not announced over a fall in progress.
      case Op::WaitPcDie:
        while (bsys.pc_die_smf > 0) TsWait(1);
        break;
      case Op::Die: battle_die_msg1(mode, s->msg, opt); break;
      case Op::Win: battle_win_msg1(mode, s->msg == kGradeMsg ? grade_msg(kind, grade) : s->msg, opt); break;
      case Op::Exp: battle_exp_msg1(mode, s->msg); break;
      case Op::LvUp: battle_lvup_msg1(mode, s->msg, s->msg2); break;
      case Op::Items: battle_item_msg1(mode, s->msg); break;
      // -1 suppresses the texts but still runs the story count.
      case Op::Count: battle_item_msg1(mode, -1); break;
      case Op::Msg: scp_message(s->msg); break;
      case Op::Code:
        // Once a result pose has played, pc_task_ctrl compares this word every frame, so the new
        // code makes the members leave the no-win hold for the win pose.
        bsys.result.flag = s->msg;
        gh_trace("battle result code %d", bsys.result.flag);
        break;
      case Op::Broken: battle_break_item_msg(); break;
      case Op::Close: scp_message_close(); break;
      case Op::Bait: take_bait(); break;
    }
  }
}

// The field's positions and camera back, the follow camera aimed again.
void closing() {
  obj_pos_pop_all();
  camera_pop();
  // Looks at the camera that camera_pop has brought back, so it must come last. Only a camera of
  // type 2, with bit 0 of the trace flag clear, is aimed again.
  if (CurrentCamera && CurrentCamera->type == 2 && !(trace_cam.flag & 0x1)) trace_camera_set(CurrentCamera->obj);
}

// The order is fixed by what depends on what: the phase decides the rewards, the rewards decide
// level rises and drops, and these with the phase pick the final row, whose code and steps then
// run.
void result_run(u8 kind, s32 mode, s32 opt) {
  _BTL_RESULT& r = bsys.result;
  const s32 left = GameEnv.energy_timer;
  const bool time_out = left == 0;
  // The grade is fixed here from the time left, before first_msg ends the timer.
  const s32 standing = battle_result_standing(), grade = battle_result_grade(left);
  Facts f{kind, Phase::Won, r.ene_c > 0, (r.flag2 & kEscaped) != 0, false, false, battle_type()};
  // battle_result_standing also gives 0 on a time-out, so this test must come first or the party
  // would seem to have fallen.
  if (time_out) f.phase = Phase::TimeOut;
  else if (standing == 0) f.phase = kind == K2 && bsys.auto_fail ? Phase::AutoFail : Phase::Fell;
  // kNoRewards skips battle_result_end entirely; a rewards value of 0 still calls it.
  if (const Row* pre = row_for(f, true); pre && pre->rewards != kNoRewards) battle_result_end(&r, pre->rewards);
  for (s32 i = 0; i < BTL_PC_MAX; ++i) f.lvup = f.lvup || r.lv_up_no[i];
  f.dropped = r.item_type_c > 0;
  const Row* row = row_for(f, false);
  if (!row) return;  // every kind has a row for every phase
  // Written before the first text, so the members' tasks can take up their end poses while the
  // messages run.
  if (row->code == kGradeCode) r.flag = grade;
  else if (row->code != kKeep) r.flag = row->code;
  static constexpr const char* kPhase[] = {"fell", "failed", "time out", "won"};
  gh_trace("battle result kind %d %s mode %d opt %d: code %d exp %d money %d drops %d", kind_number(kind),
           kPhase[s32(f.phase)], mode, opt, r.flag, r.experience, r.money, r.item_c);
  run_steps(row->steps, kind, grade, mode, opt);
  // Matches the opt 0 path of first_msg, which pops the script data but leaves positions and
  // camera to this call.
  if (opt == 0) closing();
}
}  // namespace

void battle_result_msg_all(s32 mode, s32 opt) { result_run(K0, mode, opt); }
void battle_result_msg_all2(s32 mode, s32 opt) { result_run(K1, mode, opt); }
void battle_result_msg_all3(s32 mode, s32 opt) { result_run(K2, mode, opt); }
void battle_result_msg_all4(s32 mode, s32 opt) { result_run(K3, mode, opt); }
void battle_result_msg_all5(s32 mode, s32 opt) { result_run(K5, mode, opt); }

void battle_result_msg1(s32 mode, s32 opt) {
  // The party-fell texts alone: no rewards are paid and the result code stays as it is. Grade 1 is
  // a filler, since these rows name their messages.
  const Facts f{K0, Phase::Fell, false, false, false, false, battle_type()};
  if (const Row* row = row_for(f, false)) run_steps(row->steps, K0, 1, mode, opt);
}

void battle_die_msg1(s32 mode, s32 msg, s32 opt) { first_msg(mode, msg, opt, true); }
void battle_win_msg1(s32 mode, s32 msg, s32 opt) { first_msg(mode, msg, opt, false); }

void battle_exp_msg1(s32, s32 msg) {
  const _BTL_RESULT& r = bsys.result;
  scp_message_val_int_set(16, r.experience);
  scp_message_val_int_set(10, r.money);
  scp_message(msg);
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    auto* pc = GameEnv.party_id[i] ? static_cast<_PC_PARAM_WORK*>(bsys.pc_stat[i].param) : nullptr;
    if (!pc || !pc->save || pc->save->exp2 == 0) continue;
    // Slot 16 is about to be reused, so the text that shows its present value must be finished
    // first.
    scp_message_wait();
    scp_message_val_int_set(16, pc->save->exp2);
    member_name_slot(23, pc);
    scp_message(kBanked);
    // Cleared last, so the same bank is neither paid nor announced again.
    pc->save->exp2 = 0;
  }
}

// One text per risen member, then one per force learned on the way. Each waits before it fills its
// slots, since the text before it may still be showing.
void battle_lvup_msg1(s32, s32 msg, s32 msg2) {
  const _BTL_RESULT& r = bsys.result;
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    if (!r.lv_up_no[i]) continue;
    const _PC_PARAM_WORK* pc = pc_param_rec(r.lv_up_id[i]);
    scp_message_wait();
    scp_message_val_int_set(17, r.lv_old[i]);
    scp_message_val_int_set(18, r.lv_new[i]);
    member_name_slot(22, pc);
    scp_message(msg);
    if (!pc || !pc->lv_tag_root) continue;
    // The levels passed, as the character's level rows hold them: a
    // damaged saved level costs no more steps than the rows.
    for (s32 k = 0; k < pc->lv_num; ++k) {
      const PC_PARAM_SHEET_LV_TAG& lv = pc->lv_tag_root[k];
      // From level 5 to 8 this takes the rows of 6, 7 and 8. A force name starting with '0' means
      // none is learned.
      if (lv.lv <= r.lv_old[i] || lv.lv > r.lv_new[i] || lv.force_get[0] == '0') continue;
      param_util::FieldText<32> name(lv.force_get);
      const FORCE_PARAM_SHEET_TAG* force = name.s[0] ? find_name_FORCE_PARAM_SHEET(name.s) : nullptr;
      if (!force) continue;
      scp_message_wait();
      set_name_slot(9, force->name);
      scp_message(msg2);
    }
  }
}

void battle_item_msg1(s32, s32 msg) {
  _BTL_RESULT& r = bsys.result;
  const s32 n = std::clamp<s32>(r.item_type_c, 0, BTL_RESULT_MAX);
  for (s32 k = 0; k < n; ++k) {
    if (msg >= 0) scp_message_wait();
    set_name_slot(5, r.item_type_name[k] ? r.item_type_name[k] : "");
    scp_message_val_int_set(12, r.item_type_num[k]);
    const s32 id = r.item_type[k];
    // While this flag is set, three item ids are tallied by quantity, with or without texts.
    if (flag_bit(kStoryFlag) && (id == 232 || id == 234 || id == 236)) {
      s16& c = GameEnv.int_flag[kCountFlag];  // 16 bits: saturates
      // 32760 plus 10 stays at 32767 instead of turning negative.
      c = s16(std::clamp<s32>(s32(c) + r.item_type_num[k], -32768, 32767));
    }
    if (msg >= 0) scp_message(msg);
  }
}

void battle_break_item_msg() {
  const s32 n = std::clamp(bsys.break_item_c, 0, BTL_BREAK_ITEM_COUNT_MAX);
  for (s32 k = 0; k < n; ++k) {
    if (!bsys.break_item[k]) continue;
    // Waits first, as the text before it may still be using its slots; the text of the last broken
    // part stays up for the Close step.
    scp_message_wait();
    set_name_slot(5, bsys.break_item[k]->name);
    scp_message(kBroken);
  }
}
