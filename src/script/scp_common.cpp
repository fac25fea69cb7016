// The built-in common map objects: chests, hidden keys, ore deposits,
// rubbish and plain signs, the open models they leave, and the restore of
// what is opened when a map is set up.
#include "script/scp_common.h"
#include <cstdio>
#include <cstring>
#include "base/dev_line.h"
#include "base/trace.h"
#include "effect/eff_if.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fld.h"
#include "engine/vq_fld_run.h"
#include "engine/vq_sys.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/fy_atb.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "engine/vq_gs_mdl.h"
#include "platform/snd_if.h"
#include "script/scp_event.h"
#include "script/scp_hover.h"
#include "script/scp_minigame.h"
#include "script/scp_state.h"
#include "script/scp_subfld.h"
#include "script/scp_talk.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kSeChest = 91, kSeOre = 99, kSeSuck = 100, kSeSuckEnd = 101;
constexpr s32 kEffDrill = 203, kEffSuck = 209, kEffOreHit = 509, kEffJewel = 511;
// Set on ore and rubbish parts once they are taken; chests and hidden keys are given kPartOpened
// instead.
constexpr s32 kPartHidden = FOBJ_HIDDEN;
// Value slots for messages: a handler fills the slot before it starts the message that goes with
// it.
constexpr s32 kValueMoney = 10, kValueItem = 5, kValueKey = 28, kValueOre = 34, kValueFinds = 12;

_FLD_ENV* field() { return CurrentFld ? CurrentFld->fld : nullptr; }

// The save bit of a uid, -1 outside 1000..7975 (a development line).
s32 open_bit(s32 uid) {
  // uid 1000 gives bit 0 and uid 7975 gives bit 6975, the last one in the 218 words.
  if (uid >= kCommonUidFirst && uid < kCommonUidEnd) return uid - kCommonUidFirst;
  gh_dev_line("common object uid %d has no opened mark", uid);
  return -1;
}
// The sign is tested before the cast, since -1 as u32 would index far outside the words. A uid
// without a bit therefore reads as not opened.
bool opened(s32 bit) { return bit >= 0 && word_bit(GameEnv.common_open, u32(bit)); }
void mark_opened(s32 bit) {
  if (bit >= 0) word_bit_set(GameEnv.common_open, u32(bit), true);
}

// The part of the uid on the current field, or null.
_FLD_OBJ* part_of(s32 uid) {
  _SCP_FLD_FIND f{};
  return scp_fld_find_id(&f, uid) ? f.obj : nullptr;
}

// Pairs with event_end. An early return between the two would leave the player held in event mode,
// so the conditions in common_obj_func that refuse come before it.
void event_begin() { scp_event_mode_set(Player1); }
void event_end() {
  _scp_event_end_ex(Player1, nullptr);
  TsWait(10);
}
void wait_close() {
  scp_message_wait();
  scp_message_close();
}

// A row's text field as a string of its own.
template <size_t N>
void text_of(char (&out)[N + 1], const char (&field)[N]) {
  // The field may fill all N bytes without a terminator, so out has one byte more for the zero.
  std::memcpy(out, field, N);
  out[N] = 0;
}

// The drilling or suction effect at the player, following it; done is set
// when it ends. Null when the pack has no such effect or there is no
// player (a scene without one calling the deposit's handler).
_EFFECT_PLAY_WORK* hover_effect(s32 index, s32* done) {
  if (!Player1) return nullptr;
  const f32 pos[4] = {Player1->pos[0], Player1->pos[1], Player1->pos[2], 1.0f};
  _EFFECT_PLAY_WORK* e = effect_play_pac(effect_pac, pos, Player1->rot, 0, nullptr, index);
  if (!e) return nullptr;
  e->user = Player1;
  for (int i = 0; i < 3; ++i) e->shadow_pos[i] = Player1->pos[i];
  e->shadow_pos[3] = 3.0f;
  e->ctrl = hover_ctrl3;
  // The effect writes through this pointer when it ends. Both callers pass a local variable, so
  // they must stay in their function until it is set; that is why each waits on done before
  // returning.
  e->eff_back = done;
  return e;
}

// An effect at a part, its rotation turned from radians.
void part_effect(s32 index, const _FLD_OBJ& part) {
  const f32 pos[4] = {part.pos[0], part.pos[1], part.pos[2], 1.0f};
  s32 rot[4] = {};
  // A full turn is 65536 units against 2 pi radians, so a quarter turn of 1.5707964 becomes 16384.
  for (int i = 0; i < 3; ++i) rot[i] = f2i_sat(part.rot[i] * 65536.0f / 6.2831855f);
  effect_play_pac(effect_pac, pos, rot, 0, nullptr, index);
}

void sign(const CMN_PARAM_SHEET_TAG& row) {
  // A row with a single message carries the same id in msg and msg2.
  if (row.msg == row.msg2)
    scp_message(s32(row.msg));
  else
    scp_message2(s32(row.msg), s32(row.msg2));
}

// The ore money's milestones: job record, total reached, flag.
struct Milestone {
  s32 job, total;
  u32 flag;
};
// The rows stand in rising order of total, and the payout takes the first one that still
// qualifies.
constexpr Milestone kOreMoney[] = {{24, 1, 601}, {25, 1000, 602}, {26, 3000, 603}, {27, 10000, 604}};
struct FindCount {
  s32 job, count;
};
// Unlike the money totals, these counts must be met exactly: find 30 can trigger the row for job
// 20, find 31 triggers none.
constexpr FindCount kOreFinds[] = {{12, 10}, {20, 30}, {21, 60}, {22, 100}};
}  // namespace


// Writes the player's near_alpha as the fourth colour component of each model argument, so the
// effect fades together with the player. Without a player the colours stay as they were.
void hover_ctrl3(_EFFECT_PLAY_WORK* eff) {
  if (!eff || !Player1) return;
  for (_EFFECT_ARG& m : eff->model_arg) m.col[3] = Player1->near_alpha;
}

// Opens a chest once. A uid without a save bit ends it before anything is shown or paid, and a
// second visit only gets the empty message. Needs a row that is not null.
void treasure_open_func(const CMN_PARAM_SHEET_TAG* row) {
  const s32 bit = open_bit(row->id);
  if (bit < 0) return;
  if (opened(bit)) {
    scp_message2(770001, 770002);
    return;
  }
  // Only the visible change depends on the part; the mark and the reward follow even if the field
  // has none with this uid.
  if (_FLD_OBJ* part = part_of(row->id)) {
    common_open_model(treasure_open_fld, treasure_open_fld_size, *part, 0);
    PlaySe(0, kSeChest);
    part->flag |= kPartOpened;
  }
  mark_opened(bit);
  gh_trace("common opened %d", row->id);
  // The sign picks the content: 0 is an empty chest, a positive value is money, and a negative one
  // means the item named in item_name.
  const s32 v = money_check_CMN_PARAM_SHEET_TAG(row);
  if (v == 0) {
    scp_message2(770001, 770002);
  } else if (v > 0) {
    // The message shows what scp_money_calc returned, which need not be the v that was asked for.
    const s32 a = scp_money_calc(v);
    gh_trace("common paid %d", a);
    scp_message_val_int_set(kValueMoney, a);
    scp_message2(770004, 770005);
  } else {
    char name[sizeof row->item_name + 1];
    text_of(name, row->item_name);
    scp_item_calc(name, 1);
    scp_message_val_str_set(kValueItem, name);
    scp_message2(770008, 770009);
  }
}

void hkey_open(const CMN_PARAM_SHEET_TAG* row) {
  // The map viewer may open keys without the story flag.
  if (!(GameFlag & GAME_FLAG_MAP_VIEWER) && !flag_bit(kFlagKeysFindable)) return;
  const s32 bit = open_bit(row->id);
  if (bit < 0) return;
  // Tested before the mark is read or set, so a key met while the posts are closed can still be
  // taken later.
  if (flag_bit(kFlagPostsClosed)) {
    scp_message(93208);
    return;
  }
  if (opened(bit)) {
    scp_message(770018);
    return;
  }
  if (_FLD_OBJ* part = part_of(row->id)) {
    common_open_model(hkey_open_fld, hkey_open_fld_size, *part, 0);
    part->flag |= kPartOpened;
  }
  mark_opened(bit);
  gh_trace("common opened %d", row->id);
  char name[sizeof row->item_name + 1];
  text_of(name, row->item_name);
  // The row's item_name is looked up in the code sheet; the message takes the sheet's own name and
  // the key is recorded by the sheet's id.
  if (const CODE_PARAM_SHEET_TAG* code = find_name_CODE_PARAM_SHEET(name)) {
    char key[sizeof code->name + 1];
    text_of(key, code->name);
    scp_message_val_str_set(kValueKey, key);
    scp_secret_key_set(code->id);
  } else {
    char text[32];
    // With no code row the message shows the uid's bit number where the key's name would stand:
    // uid 1128 gives 128.
    std::snprintf(text, sizeof text, "配置エラー %d", row->id - kCommonUidFirst);
    scp_message_val_str_set(kValueKey, text);
  }
  scp_message2(770015, 770016);
}

// Breaks a deposit when both tools are owned. The animation runs only if the part is on the field;
// the mark and the payout come after it in either case.
void kouseki_open_func(const CMN_PARAM_SHEET_TAG* row) {
  if (scp_item_check_all("ロックドリル") <= 0 || scp_item_check_all("ホバージェット") <= 0) return;
  const s32 bit = open_bit(row->id);
  if (bit < 0) return;
  if (_FLD_OBJ* part = part_of(row->id)) {
    // The hint is shown at the first deposit only, as its flag is set along with it.
    if (!flag_bit(kFlagOreHint)) {
      flag_bit_set(kFlagOreHint);
      scp_message(770039);
      scp_message_close();
    }
    s32 done = 0;
    // The jet's own drilling is the fill's step (203 -> 208). A null effect counts as ended.
    if (!hover_effect(scp_hover_fill(kEffDrill), &done)) done = 1;
    part_effect(kEffOreHit, *part);
    TsWait(9);
    // Two models take the part's place. The first is left standing, while the second is kept in
    // breaking so that it can be faded and freed below.
    common_open_model(rock_aft_fld, rock_aft_fld_size, *part, 0);
    _SCP_SUBFLD* breaking = common_open_model(rock_open_fld, rock_open_fld_size, *part, 0);
    PlaySe(0, kSeOre);
    // The part is hidden by flag, scale and alpha with no wait since the new models were opened,
    // so the old rock does not stand among them for a frame.
    part->flag |= kPartHidden;
    for (f32& s : part->scl) s = 0.0f;
    part->alpha = 0;
    fld_obj_disp_by_uid(field(), row->id, 0);
    fld_delete_atb(part);
    while (!done) TsWait(1);
    if (breaking) {
      for (s32 i = 0; i < 15; ++i) {
        // Fifteen steps, one per frame: i = 0 gives alpha 1, i = 7 gives 0.5 and i = 14 gives 0.
        // Dividing by 14 lets the fade reach 0 before the model is freed.
        fld_obj_alpha_all(breaking->fld, 1.0f - f32(i) / 14.0f);
        TsWait(1);
      }
      scp_subfld_free(breaking);
    }
  }
  mark_opened(bit);
  gh_trace("common opened %d", row->id);
  const s32 v = money_check_CMN_PARAM_SHEET_TAG(row);
  if (v == 0) {
    scp_message(770041);
  } else if (v > 0) {
    const s64 total = s64(flag_int(kIntOreMoney)) + v;
    scp_money_calc(v);
    flag_int_set(kIntOreMoney, s16(total));  // kept in 16 bits, as it is saved
    gh_trace("common paid %d total %lld", v, static_cast<long long>(total));
    scp_message_val_int_set(kValueMoney, v);
    scp_message_val_int_set(kValueOre, s32(total));
    scp_message(770046);
    for (const Milestone& m : kOreMoney) {
      // A milestone needs a job record of 0, its total reached and its flag unset. Going from 900
      // to 3200 with no flag set and all records 0 sets only 601; the break leaves 602 and 603 to
      // later payouts.
      if (scp_work_info_get(m.job) != 0 || total < m.total || flag_bit(m.flag)) continue;
      flag_bit_set(m.flag);
      wait_close();
      TsWait(10);
      scp_message(770096);
      break;
    }
  } else {
    const s32 c = flag_int(kIntOreFinds) + 1;
    flag_int_set(kIntOreFinds, s16(c));
    scp_message_val_int_set(kValueFinds, c);
    scp_message(770043);
    for (const FindCount& f : kOreFinds) {
      if (scp_work_info_get(f.job) != 0 || c != f.count) continue;
      wait_close();
      TsWait(10);
      scp_message(770093);
      break;
    }
  }
}

void gomi_open_func(s32 uid) {
  if (!flag_bit(kFlagHoverRide) || !Player1) return;
  _FLD_OBJ* part = part_of(uid);
  // The uid leads to a part whose user pointer holds the piece that is moved, shrunk and hidden.
  // Without that piece nothing happens.
  auto* g = part ? static_cast<_FLD_OBJ*>(part->user) : nullptr;
  if (!g) return;
  const s32 hd = PlaySe(0, kSeSuck);
  s32 done = 0;
  _EFFECT_PLAY_WORK* e = hover_effect(kEffSuck, &done);
  if (!e) done = 1;
  // The loop lasts as long as the effect: the piece is pulled in on counts 10 to 19 and the
  // closing sound plays on 20. With no effect it is skipped and the piece is hidden at once.
  for (s32 t = 0; !done; ++t) {
    if (t == 20) PlaySe(0, kSeSuckEnd);
    if (t >= 10 && t < 20 && e && e->model[0]) {
      f32 d[4] = {};
      const s32 node = GetModelObjID(e->model[0], "Frame_gomi");
      if (node >= 0 && node < e->model[0]->nobj)
        for (int i = 0; i < 3; ++i) d[i] = e->model[0]->root_obj[node].lw_mtx[i][3];
      // Each step closes 14.5% of the sideways gap to the nozzle node: a gap of 100 becomes 85.5,
      // and about 21 after ten steps if the node stays still.
      g->pos[0] = 0.855f * g->pos[0] + 0.145f * d[0];
      g->pos[2] = 0.855f * g->pos[2] + 0.145f * d[2];
      // The height first moves away from the node, a gap of 100 growing to 101.3 per step; from
      // count 15 on each step leaves 64.4% of it.
      g->pos[1] = t < 15 ? 1.013f * g->pos[1] - 0.013f * d[1] : 0.644f * g->pos[1] + 0.356f * d[1];
      // All axes follow scl[2], which loses 0.1 per step, so a piece of scale 1 has shrunk to
      // about 0 after the ten steps.
      f32 s = g->scl[2] - 0.1f;
      s = s < 0.0f ? 0.0f : s > 1.0f ? 1.0f : s;
      for (f32& c : g->scl) c = s;
    }
    TsWait(1);
  }
  g->flag |= kPartHidden;
  // Pieces count for the litter game only while its timer is running.
  if (scp_timer_get() != 0) scp_gomi_get(g->common_id);
  StopSe(hd, 8);
  if (g->common_id == kCommonJewel) {
    const f32 pos[4] = {Player1->pos[0], Player1->pos[1], Player1->pos[2], 1.0f};
    effect_play_pac(effect_pac, pos, Player1->rot, 0, nullptr, kEffJewel);
    obj_motion_linkf(Player1, 178, 0.0f);
    TsWait(60);
    obj_motion_linkf(Player1, OBJ_MOTNUM_STAND, 0.0f);
  }
  fld_delete_atb(g);
  atb_delete_common_wall(g->id + 1);
}

// Picks the handler by the row's filename, and any other name is treated as a sign. Rubbish
// branches off first because it needs no row and runs without the event hold.
void common_obj_func(s32 uid, s32 id) {
  if (uid == 0) return;
  if (id == kCommonRubbish) {
    gomi_open_func(uid);
    return;
  }
  const CMN_PARAM_SHEET_TAG* row = find_CMN_PARAM_SHEET(uid);
  if (!row) return;
  const bool ore = param_util::text_eq(row->filename, "kouseki");
  if (ore && !flag_bit(kFlagHoverRide)) return;
  event_begin();
  if (param_util::text_eq(row->filename, "t_box01"))
    treasure_open_func(row);
  else if (param_util::text_eq(row->filename, "hkey01"))
    hkey_open(row);
  else if (ore)
    kouseki_open_func(row);
  else
    sign(*row);
  event_end();
}
