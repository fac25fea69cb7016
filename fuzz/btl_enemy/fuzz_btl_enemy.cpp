// Fuzzes the enemies' decisions: the input's bytes become force and item
// rows and enemy rows whose six action words are built-in words, forces,
// items, unknown words or texts the loader leaves as they are ("e", "f",
// bytes after them), with any values; the enemies placed from them take any
// rule, slot classes, flee row, actions per turn and encounter group
// (-1, 11 and beyond too), any cool-down counters and party level. Then
// choices and the dispatcher's new-action steps (once, no routine run).
// Nothing outside the records may change, every call must return, and a
// record handed on must be one the loader wrote.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "battle/btl_ene.h"
#include "battle/btl_sys.h"
#include "engine/vq_rand.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "tools/lib/param_writer.h"

#include "fuzz/btl_param_stubs.h"
#include "fuzz/param_stubs.h"
#include "fuzz/gh_fuzz_sheets.h"

float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }
float float_rand2(float lo, float hi) { return lo + (hi - lo) * (static_cast<float>(game_rand()) / 32767.0f); }
static s32 g_level;
s32 scp_pc_lv_get_top() { return g_level; }
void battle_state_action_end_update(_BTL_CHARA_STATE*, s32) {}
// The routines: the fuzzed steps only begin actions (once), never run them.
static void no_routine(_BATTLE_OBJECT*) { std::abort(); }
void ene_action_damage(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_die(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_escape(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_guard(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_avoid(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_bon_catch(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_sleep(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_paralysis(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_force(_BATTLE_OBJECT* w) { no_routine(w); }
void ene_action_item(_BATTLE_OBJECT* w) { no_routine(w); }
// Waiting with nothing to wait for only clears the wait bit.
void ene_action_wait(_BATTLE_OBJECT* w) { w->bw->ctrl &= ~btl_ctrl::WAIT; }
void TsWait(s32) { std::abort(); }
void battle_equip_break_add(ITEM_PARAM_SHEET_TAG*) {}

namespace {
using Bytes = GhFuzzBytes;

const char* const kWords[] = {"待機", "逃げる", "防御", "寝る", "身かわし", "ボンボンキャッチ", "ファイア",
                              "自爆待機大", "薬草", "e", "f", "ない", "", "efgh", "f\x01"};

std::string text(Bytes& b) {
  std::string s = "[force_param.bin]\nrow\nid = 1\nname = ファイア\nrow\nid = 2\nname = 自爆待機大\n";
  s += "row\nid = 3\nname = ボンボンキャッチ\n";
  s += "[item_param.bin]\nrow\nid = 0\nrow\nid = 1\nname = 薬草\nforce = ファイア\n";
  s += "[enemy_param.bin]\n";
  for (int i = 1; i <= 3; ++i) {
    s += "row\nid = " + std::to_string(i) + "\n";
    for (int k = 1; k <= 6; ++k) {
      s += "action" + std::to_string(k) + " = " + kWords[b.next() % std::size(kWords)] + "\n";
      s += "action" + std::to_string(k) + "_v = " + std::to_string(b.in(-200, 300)) + "\n";
    }
  }
  return s;
}

constexpr int kEnemies = 6;

void enemies(Bytes& b) {
  for (int i = 0; i < kEnemies; ++i) {
    _BATTLE_OBJECT* o = &battle_obj_tbl.tbl[0].F[i];
    std::memset(o, 0, sizeof *o);
    btl_obj_ring_init(o);
    btl_obj_ring_add(o);
    o->bw = &o->_bw;
    _BTL_CHARA_STATE& c = o->_bw;
    c.stat = btl_stat::ENEMY | (b.next() & 1 ? b.word() & ~btl_stat::STOPPED : 0);
    c.ctrl = b.next() & 3 ? 0 : b.word() & (btl_ctrl::NPC | btl_ctrl::DOWN | btl_ctrl::NO_TARGET);
    c.hp = b.val(-1, 50);
    c.energy = b.next() & 1 ? ACTION_ENERGY_MAX : b.val(-2000, 2000);
    c.obj = o;
    c.param = b.next() & 15 ? &o->ene_param_work : nullptr;
    c.encount_group = b.val(-2, 12);
    c.action_proc = b.val(-8, 8);
    c.multi_attack_c = b.val(-1, 3);
    _ENE_PARAM& now = o->ene_param_work.now;
    ENEMY_PARAM_SHEET_TAG* row = find_ENEMY_PARAM_SHEET(b.in(1, 4));
    char* texts[6] = {};
    if (row) {
      char* t[6] = {row->action1, row->action2, row->action3, row->action4, row->action5, row->action6};
      std::memcpy(texts, t, sizeof t);
    }
    for (int k = 0; k < 6; ++k) {
      now.action[k] = texts[k];
      now.group[k] = b.next() & 1 ? b.in(0, 3) : b.val(-1, 9);
    }
    now.action_type = b.val(-1, 9);
    now.escape_per = b.val(-2, 6);
    now.escape_val = b.val(-5, 60);
    now.multi_attack = b.val(-1, 6);
  }
}

void check_record(const _BTL_ENE_ACTION* a) {
  if (!a) return;
  bool slot = false;
  for (int i = 0; i < kEnemies; ++i)
    for (void* p : battle_obj_tbl.tbl[0].F[i].ene_param_work.now.action) slot = slot || p == a;
  if (!slot) std::abort();  // only a slot's record is handed on
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes b{data, size};
  if (!gh_fuzz_sheets_from_text(text(b))) return 0;
  std::memset(&GameEnv, 0, sizeof GameEnv);
  std::memset(&bsys, 0, sizeof bsys);
  btl_obj_ring_reset();
  GameFlag = GAME_FLAG_BATTLE;
  GameEnv.energy_timer = b.next() & 7 ? 100 : 0;
  g_level = b.val(0, 99);
  game_srand(u32(b.word()));
  for (auto& row : bsys.ene_stop_action)
    for (s32& c : row) c = b.next() & 3 ? 0 : b.val(-3, 20);
  enemies(b);
  const _BTL_SYS before = bsys;
  for (int step = 0; step < 24 && b.at < b.n; ++step) {
    _BATTLE_OBJECT* o = &battle_obj_tbl.tbl[0].F[b.in(0, kEnemies - 1)];
    _BTL_CHARA_STATE* c = o->bw;
    if (b.next() & 1) {
      check_record(battle_get_ene_action(c));
    } else {
      // Only new actions: the bits of running actions and reactions cleared.
      c->ctrl &= btl_ctrl::NPC | btl_ctrl::NO_TARGET;
      c->stat &= ~(btl_stat::SLEEP | btl_stat::PARALYSIS | btl_stat::WATING | btl_stat::FATAL);
      ene_action_func(o, 1, b.next() & 1);
      const auto* a = static_cast<const _BTL_ENE_ACTION*>(c->action_p);
      check_record(a);
      if ((c->ctrl & (btl_ctrl::FORCE_ACT | btl_ctrl::ITEM_ACT | btl_ctrl::GUARD)) && !ene_action_valid(a)) std::abort();
    }
  }
  // The choices change the cool-downs and the combatants, nothing else of
  // the battle's record.
  _BTL_SYS after = bsys;
  std::memcpy(after.ene_stop_action, before.ene_stop_action, sizeof after.ene_stop_action);
  if (std::memcmp(&after, &before, sizeof after) != 0) std::abort();
  return 0;
}
