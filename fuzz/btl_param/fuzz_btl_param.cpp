// Fuzzes the damage calculation: the input's bytes become three force rows
// (ranges either way round, any target type, state kind, element powers,
// force_pow_r, state times; the first a type-19 row followed by its partner,
// the last a type-19 row as the sheet's last), an item row with its
// force_pow range and enemy rows (defence and stagger ranges), written by
// the sheet writer and prepared as the game prepares them. Combatants (two
// enemies, two members, their stats, control bits, HP, FP, resistances and
// stages) and the work's counters (target count and targets, strikes, tempo,
// portion, gauge, flags, computed results, the damage-number record's count)
// come from the input too; the work is computed by every type, then applied
// several times; the states run out, tick and swap over those
// combatants (their counters and visual slots fuzzed too). Then one table
// of works damaged past their bounds. Last,
// the aim and the target lists: a grid of combatants on any cells (S slots,
// the aura, cells past the rows), the aim on any cell, pad bits, charge and
// party from the input; target_select, the queries and the three target
// lists by any type must stay within the records. Then forces over fuzzed
// rows and timing arguments (fuzz_force.h). Last, the contact
// handlers over a fuzzed enemy (avoid class, guards, graze factor, control
// and state bits), shot (flags, hit direction, positions, user record and
// attack values) and either thrower. Then the bonbon parts' item hits
// over the fuzzed attachments (fuzz_item_hits.h). Reads
// and writes outside the records are caught by the sanitizers; results are
// checked for what only a fault could put there.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "battle/bhit.h"
#include "battle/btl_if.h"
#include "battle/btl_line.h"
#include "battle/btl_shot.h"
#include "battle/btl_state.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_rand.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/debug_menu.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "platform/snd_if.h"
#include "tools/lib/param_writer.h"

#include "fuzz/param_stubs.h"
#include "fuzz/gh_fuzz_sheets.h"

// What the application reaches beyond the calculation: no effects, sounds,
// texts or models here.
_MPAD_DATA MPadData[4];
void TargetCurOn() {}
void SetTargetCur(_BATTLE_OBJECT*, s32) {}
void SubTargetCurOffAll() {}
void SetSubTargetCur(_BATTLE_OBJECT* o) {
  if (!o || !o->bw || o->bw->hp == 0) std::abort();  // marks go to targets only
}
void u_CalcVecRotate(s32 rot[3], const float*) { rot[0] = rot[1] = rot[2] = 0; }
_RESOURCE_WORK* effect_pac;
_EFFECT_PLAY_WORK* effect_play_pac(_RESOURCE_WORK*, const f32*, const s32*, s32, const char*, s32) { return nullptr; }
// A player that has ended is freed: fading it would write into freed memory.
void effect_fade_stop(_EFFECT_PLAY_WORK* w, s32) {
  if (!w || (w->eff_back && *w->eff_back != 0)) std::abort();
  w->fade_end_val = 1.0f;
}
int PlaySe(int, int) { return 0; }
void PlaySe3DPc(s32, s32, const f32*) {}
void battle_num(const f32*, s32, s32, s32) {}
_DMY_TEXT* dmy_text_set(const char*, s32, s32, s32, s32, s32, f32, f32, f32) { return nullptr; }
s32 GetModelObjID(_PS2_MODEL*, const char*) { return -1; }
void SetDamageModel(_PS2_MODEL*, s32 type) {
  if (type < 1 || type > 3) std::abort();
}
void u_CalcLwApply(_PS2_MODEL*, s32, float ov[3], const float iv[3]) { std::memcpy(ov, iv, 3 * sizeof(float)); }
void scp_hover_off() {}
void party_change_end() {}
void party_full_hpfp() {}
s32 scp_item_check_all(const char*) { return 0; }
_SPARK_WORK* spark_effect(const f32*, f32, const _SPARK_PARAM* p, s32) {
  if (p->line_c > kSparkLineMax) std::abort();
  return nullptr;
}
void call_hit_effect(const f32*, s32, s32, s32) {}
void bhit_get_pos(f32 out[4], const _BHIT_INFO* bh) { std::memcpy(out, bh->now_pos, sizeof bh->now_pos); }
// The shaped forces' sound, direction and throw: no sound, a unit vector
// as the game's, and a throw that never flies (the force sees it ended).
int PlaySe3D(int, float, float, float) { return 0; }
void _NormalizeXYZ(float dst[3], const float src[3]) {
  const float l = std::sqrt(src[0] * src[0] + src[1] * src[1] + src[2] * src[2]);
  for (int i = 0; i < 3; ++i) dst[i] = l > 0 ? src[i] / l : 0.0f;
}
void bonbon_shot(_BONBON_SHOT_ETC* req) { req->end = 1; }

namespace {
using Bytes = GhFuzzBytes;

std::string pair(const char* name, Bytes& b, int lo, int hi) {
  return std::string(name) + "_2 = " + std::to_string(b.in(lo, hi)) + "\n" + name + "_3 = " + std::to_string(b.in(lo, hi)) + "\n";
}

std::string text(Bytes& b) {
  std::string s = "[force_param.bin]\n";
  for (int i = 1; i <= 3; ++i) {
    s += "row\nid = " + std::to_string(i == 3 ? (b.next() & 1 ? 123 : 124) : i) + "\nname = f" + std::to_string(i) +
         "\nmotnum = idle\n";
    s += "target_type = " + std::to_string(i == 2 ? b.in(-3, 30) : 19) + "\n";
    s += "state_type = " + std::to_string(b.in(-128, 127)) + "\n";
    for (const char* f : {"force_pow_r", "hp_val", "fp_val", "hpD_val", "fpD_val", "stiff_atk", "power_atk",
                          "normal_atk", "look_attack"})
      s += pair(f, b, -40, 300);
    s += pair("state_actc", b, -5, 40) + pair("state_time", b, -5, 32767);
    s += "force_atk_tbl =";
    for (int k = 0; k < 24; ++k) s += " " + std::to_string(b.next() & 3 ? 0 : b.in(-50, 250));
    s += "\n";
  }
  s += "[item_param.bin]\nrow\nid = 0\nname = none\nrow\nid = 1\nname = it\nforce = f1\n";
  s += "target_type = " + std::to_string(b.in(0, 30)) + "\n" + pair("force_pow", b, 0, 400);
  // The bonbon's attachments: any energy cost and effect id, a force row
  // or none (item 75 draws one of its own).
  for (const char* id : {"1", "2", "75"}) {
    if (id[0] != '1') {
      s += std::string("row\nid = ") + id + "\nname = it" + id + "\n";
      if (b.next() & 1) s += std::string("force = f") + (b.next() & 1 ? "1" : "2") + "\n";
      s += "target_type = " + std::to_string(b.in(0, 30)) + "\n" + pair("force_pow", b, 0, 400);
    }
    s += "energy = " + std::to_string(b.next() & 1 ? 255 : b.in(0, 255)) + "\ntype_arg = " + std::to_string(b.in(0, 255)) + "\n";
  }
  s += "[enemy_param.bin]\n";
  for (int i = 1; i <= 2; ++i) {
    s += "row\nid = " + std::to_string(i) + "\n" + pair("defense", b, 0, 300) + pair("stiff_def", b, -5, 20) +
         pair("attack", b, 0, 300);
  }
  return s;
}

_PC_PARAM_WORK g_pc[2];
_BATTLE_OBJECT g_obj[2];
_BTL_CHARA_STATE g_pcst[2];
_BTL_DMG_NUM_WORK g_num;
_BTL_TGT_WORK g_work;

void combatant(Bytes& b, _BTL_CHARA_STATE& c) {
  c.stat = b.word() & ~s32(btl_stat::ENEMY);
  c.ctrl = b.next() & 1 ? b.word() : 0;
  c.hp_max = b.val(-2, 400);
  c.hp = b.val(-2, 400);
  c.fp_max = b.val(-2, 100);
  c.fp = b.val(-2, 100);
  c.force_lock_smf = b.in(-1, 2);
}

void combatants(Bytes& b) {
  for (int i = 0; i < 2; ++i) {
    _BATTLE_OBJECT& o = g_obj[i];
    std::memset(&o, 0, sizeof o);
    o.bw = &o._bw;
    combatant(b, o._bw);
    o._bw.stat |= btl_stat::ENEMY;
    o._bw.obj = b.next() & 1 ? &o : nullptr;
    o._bw.param = b.next() & 7 ? &o.ene_param_work : nullptr;
    _ENE_PARAM& now = o.ene_param_work.now;
    now.attack = b.val(0, 300), now.defense = b.val(0, 300), now.stiff_def = b.val(-5, 20);
    for (s32& r : now.force) r = b.next() & 1 ? 0 : b.val(-50, 200);
    for (s32& t : now.trans) t = b.val(0, 100);
    now.dmg_posY = b.val(-100, 100);
    o.ene_param_work.tag = find_ENEMY_PARAM_SHEET(b.in(0, 3));
    _PC_PARAM_WORK& pc = g_pc[i];
    std::memset(&pc, 0, sizeof pc);
    _BTL_CHARA_STATE& m = g_pcst[i];
    std::memset(&m, 0, sizeof m);
    combatant(b, m);
    m.param = b.next() & 7 ? &pc : nullptr;
    pc.now.power = u16(b.next() * 3), pc.now.health = u16(b.next() * 3), pc.now.stiff_def = s16(b.in(-5, 20));
    pc.now.force13 = s16(b.val(-50, 200)), pc.now.force14 = s16(b.val(-50, 200));
  }
}

_BTL_CHARA_STATE* pick(Bytes& b) {
  switch (b.in(0, 5)) {
    case 0: return nullptr;
    case 1: return &g_obj[0]._bw;
    case 2: return &g_obj[1]._bw;
    case 3: return &g_pcst[0];
    default: return &g_pcst[1];
  }
}

void work(Bytes& b) {
  _BTL_TGT_WORK& w = g_work;
  std::memset(&w, 0, sizeof w);
  w.bw = b.next() == 0xfe ? nullptr : pick(b);
  if (!w.bw) w.bw = &g_pcst[0];
  w.tgt_c = b.val(0, 40);
  for (auto*& t : w.tgt) t = pick(b);
  FORCE_PARAM_SHEET_TAG* rows = force_param_sheet ? param_rows<FORCE_PARAM_SHEET_TAG>(force_param_sheet) : nullptr;
  const s32 nrows = force_param_sheet ? force_param_sheet->tag_max : 0;
  w.force = rows && nrows > 0 ? &rows[b.in(0, 2) % nrows] : nullptr;
  w.item = find_ITEM_PARAM_SHEET(b.in(0, 1));
  const f32 gauges[] = {-1.0f, 0.0f, 1.0f, 1.15f, 1.3f, 1.5f, 40.0f, NAN};
  w.gauge = gauges[b.in(0, 7)];
  w.hit_per = gauges[b.in(0, 7)];
  w.flag = b.next() & 0x143;
  w.dmg_tempo = b.val(-1, 3);
  const f32 pers[] = {0.0f, -1.0f, 0.3f, 0.5f, 1.0f, 2.5f, 1e-30f, INFINITY};
  w.dmg_set_per = pers[b.in(0, 7)];
  w.num = b.next() & 1 ? &g_num : nullptr;
  g_num.dmg_num_c = b.val(0, 40);
  for (s32 i = 0; i < BTL_TGT_MAX; ++i) w.dmg_c[i] = b.in(-1, 3);
}

// What only a fault could leave: a damage portion past the damage.
void check() {
  for (s32 i = 0; i < BTL_TGT_MAX; ++i)
    if (g_work.dmg[i] >= 0 && g_work.dmg[i] < (1 << 24) && g_work.dmg_use[i] > g_work.dmg[i]) std::abort();
}

// The works damaged past their bounds, one table: each must compute and
// apply within the records.
void damaged_cases() {
  struct Case {
    s32 tgt_c, num_c, state_time, hp_max;
  };
  static const Case cases[] = {{40, 0, 10, 100}, {INT32_MAX, 36, 2000, 100}, {-3, 900, 0, 0}, {33, -7, 32767, -5}};
  for (const Case& c : cases) {
    _BTL_TGT_WORK& w = g_work;
    std::memset(&w, 0, sizeof w);
    w.bw = &g_pcst[0];
    w.tgt_c = c.tgt_c;
    for (auto*& t : w.tgt) t = &g_obj[0]._bw;
    g_obj[0]._bw.hp_max = c.hp_max;
    g_obj[0]._bw.hp = 50;
    g_num.dmg_num_c = c.num_c;
    w.num = &g_num;
    w.dmg[0] = 10;
    w.state_on[1] = 33;
    w.state_time[1] = s16(c.state_time);
    FORCE_PARAM_SHEET_TAG* rows = force_param_sheet ? param_rows<FORCE_PARAM_SHEET_TAG>(force_param_sheet) : nullptr;
    w.force = rows ? &rows[force_param_sheet->tag_max - 1] : nullptr;
    force_param_calc(1, &w, 0);
    param_calc_set(&w);
    param_calc_set(&w);
    f32 centre[3];
    param_calc_center_pos(centre, &w);
    if (g_num.dmg_num_c > BTL_DMG_NUM_MAX && c.num_c <= BTL_DMG_NUM_MAX) std::abort();
  }
}

// The states' countdown over the combatants as the work left them (their
// counters set by the fuzzed rows' state times, either way round), with
// stat bits, counters, kept overlimit values and visual slots of the
// input's: some slots hold a player record of the target's own, running or
// already ended. No slot may end up pointing anywhere else (no player is
// made here), and every end word stays 0 or 1.
constexpr int kPlayers = 4 * 8;  // a record for each combatant's slot
_EFFECT_PLAY_WORK g_players[kPlayers];
bool slot_ok(const _EFFECT_PLAY_WORK* p) { return !p || (p >= g_players && p < g_players + kPlayers); }
void states(Bytes& b) {
  using C = _BTL_CHARA_STATE;
  _EFFECT_PLAY_WORK* C::*const slots[] = {&C::eff_shield, &C::eff_poison, &C::eff_seal, &C::eff_confusion,
                                          &C::eff_overlimit, &C::eff_speed_down, &C::eff_atk_up, &C::eff_def_all};
  s32 C::*const ends[] = {&C::_eff_shield, &C::_eff_poison, &C::_eff_seal, &C::_eff_confusion,
                          &C::_eff_overlimit, &C::_eff_speed_down, &C::_eff_atk_up, &C::_eff_def_all};
  C* const all[] = {&g_obj[0]._bw, &g_obj[1]._bw, &g_pcst[0], &g_pcst[1]};
  std::memset(g_players, 0, sizeof g_players);
  for (int i = 0; i < 4; ++i) {
    C* c = all[i];
    if (b.next() & 1) c->stat ^= b.word() & ~s32(btl_stat::ENEMY);
    for (const BtlCountedKind& k : btl_counted_kinds)
      for (s32 C::*v : {k.time, k.actc})
        if (!(b.next() & 3)) c->*v = b.val(-2, 3);
    for (s32 C::*v : {&C::s_overlimit_time_keep, &C::s_overlimit_actc_keep, &C::s_poison_dmg, &C::hp_max})
      if (!(b.next() & 3)) c->*v = b.val(-2, 300);
    for (size_t k = 0; k < 8; ++k) {
      c->*slots[k] = nullptr, c->*ends[k] = 0;
      if (b.next() & 3) continue;
      _EFFECT_PLAY_WORK* p = &g_players[i * 8 + int(k)];
      c->*slots[k] = p;
      c->*ends[k] = b.next() & 1;
      p->eff_back = &(c->*ends[k]);
    }
  }
  GameFlag ^= b.next() & 1 ? GAME_FLAG_BATTLE : 0;
  for (int f = b.in(1, 40); f > 0; --f) {
    C* c = all[b.in(0, 3)];
    if (b.next() & 3) battle_state_update(c, b.in(0, 1));
    else battle_state_action_end_update(c, b.next() & 1);
    for (size_t k = 0; k < 8; ++k)
      if (!slot_ok(c->*slots[k]) || (c->*ends[k] != 0 && c->*ends[k] != 1)) std::abort();
  }
  battle_state_update(nullptr, 0);
  battle_state_action_end_update(nullptr, 1);
}

// An object of the table (the grid, S, the aura, a party slot) or null.
bool in_table(const _BATTLE_OBJECT* o) {
  const auto* base = reinterpret_cast<const char*>(&battle_obj_tbl);
  const auto* p = reinterpret_cast<const char*>(o);
  return !o || (p >= base && p < base + sizeof battle_obj_tbl);
}
bool work_ok(const _BTL_TGT_WORK& w) { return w.tgt_c >= 0 && w.tgt_c <= BTL_TGT_MAX; }

void targeting(Bytes& b) {
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&battle_obj_tbl, 0, sizeof battle_obj_tbl);
  btl_obj_ring_reset();
  const int n = b.in(0, 40);
  for (int k = 0; k < n && b.at < b.n; ++k) {
    _BATTLE_OBJECT* o = battle_obj_at(b.in(-2, 14), b.in(-1, 5), b.in(-1, 3));
    if (!o || o->bw) continue;
    btl_obj_ring_init(o);
    btl_obj_ring_add(o);
    o->bw = &o->_bw;
    o->_bw.obj = o;
    o->_bw.stat = btl_stat::ENEMY | (b.next() & 1 ? 0 : b.word());
    o->_bw.ctrl = b.next() & 1 ? 0 : b.word();
    o->_bw.hp = b.val(-1, 5);
    o->x = b.val(-2, 14), o->y = b.val(-1, 5), o->z = b.val(-1, 3);
    o->model_id = b.in(0, 3);
    for (int i = 0; i < 3; ++i) o->pos[i] = o->pos_tmp[i] = o->tgt_pos[i] = f32(b.in(0, 255)) - 128.0f;
  }
  for (int i = 0; i < BTL_PC_MAX; ++i) {
    GameEnv.party_id[i] = b.in(0, 2);
    _BTL_CHARA_STATE& m = bsys.pc_stat[i];
    m.ctrl = b.next() & 1 ? 0 : b.word();
    m.stat = b.next() & 3 ? 0 : b.word();
    m.hp = b.val(0, 5);
    m.param = &g_pc[i % 2];
    m.lock_pc = nullptr;
  }
  bsys.tgt = b.next() & 1 ? battle_obj_at(b.in(-1, 14), b.in(-1, 5), b.in(0, 2)) : nullptr;
  bsys.tgt_x = b.val(-2, 14), bsys.tgt_y = b.val(-2, 5), bsys.tgt_z = b.val(-2, 3);
  bsys.bonbon_pow = b.next() & 1 ? ACTION_ENERGY_MAX : b.val(0, 1000);
  bsys.bonbon_y = b.val(-100, 100);
  bsys.active_pc = b.val(-1, 3);
  for (int k = b.in(1, 4); k > 0; --k) {
    MPadData[0].cnt = u32(b.word()), MPadData[0].trg = u32(b.word()), MPadData[0].rpt = u32(b.word());
    const s32 r = target_select(b.in(0, 2));
    if (r < 0 || r > 2 || !in_table(bsys.tgt) || !in_table(target_obj_get())) std::abort();
  }
  _BATTLE_OBJECT* some = battle_obj_at(b.in(-1, 14), b.in(-1, 5), b.in(-1, 3));
  if (!in_table(target_get_near(some, b.in(-2, 2), b.next() & 1))) std::abort();
  if (!in_table(find_fs_obj(b.val(-2, 14), b.val(-2, 6), b.val(-2, 4), b.in(-1, 1), b.next() & 1, b.next() & 1)))
    std::abort();
  if (!in_table(target_obj_get_shot(b.next() & 1 ? &bsys.pc_stat[0] : nullptr))) std::abort();
  bsys.pc_stat[0].stat |= 0x20000;  // confused
  if (!in_table(target_obj_get_shot(&bsys.pc_stat[0]))) std::abort();
  _BTL_CHARA_STATE* actor = some ? some->bw : nullptr;
  for (int k = 0; k < 3 && b.at < b.n; ++k) {
    const s32 type = b.in(-3, 25);
    _BTL_TGT_WORK& w = g_work;
    if (actor) battle_target_enum(&w, actor, type);
    if (!work_ok(w)) std::abort();
    pc_battle_target_enum_pc(&w, &bsys.pc_stat[b.in(0, 2)], type, actor);
    if (!work_ok(w)) std::abort();
    pc_battle_target_enum_aura(&w, &bsys.pc_stat[b.in(0, 2)], type, battle_obj_tbl.aura.bw);
    if (!work_ok(w)) std::abort();
  }
  battle_enemy_find_near(some, actor);
}
f32 any_f32(Bytes& b) {
  static const f32 odd[] = {0.0f, -1.0f, 1e30f, -1e30f, NAN, INFINITY};
  return b.next() & 7 ? f32(b.in(0, 64)) / 16.0f - 1.0f : odd[b.in(0, 5)];
}
void handlers(Bytes& b) {
  _BATTLE_OBJECT& e = g_obj[0];
  _ENE_PARAM& now = e.ene_param_work.now;
  e._bw.param = &e.ene_param_work;
  now.avoid = b.val(-8, 8);
  for (f32 _ENE_PARAM::*g : {&_ENE_PARAM::f_gurad, &_ENE_PARAM::u_gurad, &_ENE_PARAM::d_gurad, &_ENE_PARAM::l_gurad,
                             &_ENE_PARAM::r_gurad, &_ENE_PARAM::etc_gurad})
    now.*g = any_f32(b);
  e.ene_param_work.lv_up.kasuri = any_f32(b);
  e._bw.ctrl = b.word();
  e._bw.stat = btl_stat::ENEMY | (b.word() & ~btl_stat::AURA) | (b.next() & 1 ? btl_stat::AURA : 0);
  for (f32& v : e.obj_pos[1]) v = any_f32(b);
  static _BHIT_INFO shot, body;
  static _BONBON_HIT_USER user;
  static _BHIT_ATTACK at;
  shot = {}, body = {}, user = {};
  at = {0, b.val(-2, 12), any_f32(b)};
  shot.flag = u32(b.word()) | BHIT_ATTACK;
  shot.shot_dir = u16(b.word());
  for (s32 k = 0; k < 3; ++k) shot.now_pos[k] = any_f32(b), shot.prev_pos[k] = any_f32(b);
  shot.btl_state = b.next() & 1 ? &g_pcst[0] : &g_obj[1]._bw;
  shot.btl_obj = b.next() & 7 ? &g_obj[1] : nullptr;
  shot.user = b.next() & 3 ? &user : nullptr;
  shot.at = b.next() & 3 ? &at : nullptr;
  user.flag = b.word();
  user.tgt = b.next() & 1 ? &e : nullptr;
  user.hit_per = any_f32(b);
  body.btl_state = b.next() & 7 ? &e._bw : nullptr;
  body.btl_obj = b.next() & 7 ? &e : nullptr;
  const BhitCallback cbs[] = {BHIT_DEF_CALL_BACK, BHIT_DEF_CALL_BACK2, BHIT_DEF_CALL_BACK3,
                              BHIT_DEF_CALL_BACK4, BHIT_DEF_CALL_BACK5, BHIT_DEF_CALL_BACK6};
  for (int k = b.in(1, 6); k > 0 && b.at < b.n; --k) {
    const s32 r = cbs[b.in(0, 5)](&shot, &body);
    if (r != 0 && r != 1) std::abort();
    if (e._bw.bon_catch && e._bw.bon_catch != shot.btl_state) std::abort();
  }
  _BTL_TGT_WORK& w = g_work;
  if (body.btl_state) {
    bhit_damage_calc(&w, &body, &shot);
    if (w.tgt_c != 1 || w.tgt[0] != body.btl_state || !(w.hit_per >= 0.0f || std::isnan(w.hit_per))) std::abort();
  }
}
}  // namespace

#include "fuzz/btl_param/fuzz_force.h"
#include "fuzz/btl_param/fuzz_item_hits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes b{data, size};
  if (!gh_fuzz_sheets_from_text(text(b))) return 0;
  std::memset(&GameEnv, 0, sizeof GameEnv);
  GameFlag = b.next() & 1 ? GAME_FLAG_BATTLE_SCENE | GAME_FLAG_BATTLE : 0;
  if (b.next() & 1) flag_bit_set(BTL_NO_PC_DAMAGE_SWITCH);
  game_srand(b.next());
  combatants(b);
  work(b);
  const s32 type = b.in(0, 5);
  if (type == 5) force_param_calc(b.in(1, 2), &g_work, b.next() & 1);
  else param_calc(type, &g_work);
  // Results the computation does not make: kinds and drains of any value.
  for (s32 i = 0; i < BTL_TGT_MAX && b.at < b.n; ++i) {
    if (b.next() & 1) continue;
    g_work.state_on[i] = b.val(-2, 50), g_work.state_off[i] = b.next() & 3 ? 0 : b.val(-2, 50);
    g_work.hpD[i] = b.val(-5, 300), g_work.fpD[i] = b.val(-5, 100), g_work.hp[i] = b.val(-5, 300);
  }
  const int calls = b.in(1, 6);
  for (int k = 0; k < calls; ++k) param_calc_set(&g_work);
  f32 centre[3];
  param_calc_center_pos(centre, &g_work);
  param_damage_num_get_inc(&g_work, pick(b));
  check();
  states(b);
  damaged_cases();
  targeting(b);
  fuzz_force::forces(b);
  handlers(b);
  fuzz_items::hits(b);
  return 0;
}
