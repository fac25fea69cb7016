// Fuzzes the encounters: the input's bytes become the fields of encounter,
// area and enemy rows (any id, floor, time, chance, rare code, group code,
// area ids, group weights, enemies and counts; slot codes; heights, rows,
// sizes and gimmick marks), written by the sheet writer and prepared as the
// game prepares them. Then the field's rows are taken, the next row chosen
// and every row's entry filled. The entry and the fill state are checked
// for values only the sheets could have put there. Last the enemies enter
// slots of every tier (their rows' ranges, heights, initial states and
// scales fuzzed, over a model pack without nodes or motions, or no model),
// their combatants are drawn again in fuzzed groups and they are released:
// counts, states and surprise records are checked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "battle/bhit.h"
#include "battle/btl_encount.h"
#include "battle/btl_obj.h"
#include "battle/btl_sys.h"
#include "effect/eff_if.h"
#include "engine/vq_alloc.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sys.h"
#include "game/u_etc.h"
#include "platform/snd_if.h"
#include "engine/vq_rand.h"
#include "fuzz/gh_fuzz_image.h"
#include "game/game_env.h"
#include "game/map_data.h"
#include "game/p_param.h"
#include "game/p_param_util.h"
#include "tools/lib/param_writer.h"

#include "fuzz/param_stubs.h"
#include "fuzz/gh_fuzz_sheets.h"
#include "fuzz/btl_param_stubs.h"

// The float generator and the sine of the roll.
float float_rand() { return static_cast<float>(game_rand()) / 32767.0f; }
float SinTbl[10241];
// What the special kinds and formations call: nothing to load here.
void scp_hover_off() {}
void party_change_end() {}
void party_full_hpfp() {}
s32 scp_item_check_all(const char*) { return 0; }
// The entries' model data: one ready pack whose model has no nodes and
// no motions, for every object-data id.
_PS2_MODEL g_model;
_OBJECT_DATA_PACK g_pack;
_OBJECT_DATA_PACK* obj_data_read(s32, s32, s32) { return &g_pack; }
_OBJECT_DATA_PACK* obj_data_find(s32) { return &g_pack; }
_OBJECT_DATA_PACK* obj_data_find_wait(s32) { return &g_pack; }
_PS2_MODEL* CreateCloneModel(_PS2_MODEL* org, s32) { return org; }
s32 GetModelObjID(_PS2_MODEL*, const char*) { return -1; }
void u_mdl_delete(_PS2_MODEL*) {}
int Start3DActor(const float*) { return 0; }
void End3DActor(int) {}
s32 CalcP2PTurn(const float*, const float*, s32 rot) { return rot; }
void* _vq_mallocf(u32 size, u8 fill) {
  void* p = _vq_malloc(size);
  std::memset(p, fill, size);
  return p;
}
void _vq_free(void*) {}
// Tasks: made, never run; an entry here never waits.
_TsGrp TsCtrlGrp2;
_TsSys g_task;
_TsSys* _TsCreate(_TsGrp*, TsFunc, s32) { return &g_task; }
void TsWait(s32) { std::abort(); }
void TsDoneOne(_TsSys*) {}
void ene_action_ctrl(_TsSys*) {}
void ene_action_ctrl_boss(_TsSys*) {}
void ene_action_ctrl_boss_bit(_TsSys*) {}
void boss_work_unbind(_BTL_BOSS_WORK*, bool) {}
void n_InitGaugeEnemy(_BATTLE_OBJECT*) {}
void effect_fade_stop(_EFFECT_PLAY_WORK*, s32) {}
void effect_stop(_EFFECT_PLAY_WORK*) {}
// Hit volumes: a few records, handed out in turn.
_BHIT_INFO g_bh[4];
u32 g_bh_c;
u32 bhit_get_id() { return 0; }
_BHIT_INFO* bhit_cre(u32, s32 group, s32, s32, _PS2_MODEL* obj) {
  _BHIT_INFO* bh = &g_bh[g_bh_c++ % 4];
  *bh = {};
  bh->group = s16(group);
  bh->obj = obj;
  return bh;
}
void bhit_set_pos_world(_BHIT_INFO* bh, const f32 p[3]) { std::memcpy(bh->pos_work, p, 3 * sizeof(f32)); }
void bhit_set_pos_lw(_BHIT_INFO* bh, const f32[3], s32 node, _PS2_MODEL* m) { bh->lw_node = node, bh->lw_mdl = m; }
void bhit_set_shape_box(_BHIT_INFO* bh, f32 x, f32 y, f32 z) { bh->shape_work[0] = x, bh->shape_work[1] = y, bh->shape_work[2] = z; }
void bhit_obj_delete(_PS2_MODEL*) {}
s32 default_damage_callback(_BHIT_INFO*, _BHIT_INFO*) { return 0; }
// The motion steps: without a motion list nothing is set.
void btl_obj_motion_set(_BATTLE_OBJECT* w, s32 n) {
  if (w->mol) std::abort();
  (void)n;
}
void btl_obj_clear(_BATTLE_OBJECT* w, s32 stat) {
  w->mdl = nullptr, w->mot = nullptr, w->mol = nullptr, w->bw = nullptr, w->tp = nullptr, w->bh = nullptr;
  w->stat = stat | 1;
  w->obj_stat = 0x8032b;
  for (s32 k = 0; k < 4; ++k) w->scale[k] = w->scale_tmp[k] = 1.0f;
}

namespace {
using Bytes = GhFuzzBytes;

std::string text(Bytes& b) {
  static const char kCodes[] = "01abcdefghijABC";
  std::string s;
  s += "[enemy_param.bin]\n";
  for (int i = 1; i <= 6; ++i) {
    s += "row\nid = " + std::to_string(i) + "\nmodel_id = " + std::to_string(100 + i) + "\n";
    s += "height = " + std::to_string(b.in(-2, 6)) + "\ncharacteristic = " + std::to_string(b.in(-1, 4)) + "\n";
    s += "box_x = " + std::to_string(b.in(-20, 120)) + "\nbox_z = " + std::to_string(b.in(-20, 120)) + "\n";
    s += "gimmick = " + std::to_string(b.in(0, 3)) + "\n";
    // What the combatants are drawn from: ranges either way round, any
    // initial state and chance code, scales, the turn bit, box heights.
    for (const char* f : {"hp_max", "force_max", "speed", "initial_state_p", "multi_attack"})
      for (const char* end : {"_2", "_3"}) s += std::string(f) + end + " = " + std::to_string(b.in(0, 255) * (b.next() & 1 ? 250 : 1)) + "\n";
    const int kind = b.in(0, 110);
    s += "initial_state_2 = " + std::to_string(kind) + "\ninitial_state_3 = " + std::to_string(kind + b.in(0, 3)) + "\n";
    s += "scale_xz = " + std::to_string(b.in(-200, 400)) + "\nscale_y = " + std::to_string(b.in(-200, 400)) + "\n";
    s += "turn = " + std::to_string(b.in(0, 3)) + "\nbox_y = " + std::to_string(b.in(-20, 120)) + "\n";
  }
  s += "[enemy_area_param.bin]\n";
  for (int i = 1; i <= 3; ++i) {
    s += "row\nid = " + std::to_string(i) + "\n";
    for (auto [name, len] : {std::pair{"b_tbl", 13}, {"c_tbl", 8}, {"f_tbl", 9}}) {
      s += std::string(name) + " = ";
      for (int k = 0; k < len; ++k) s += kCodes[b.next() % (sizeof kCodes - 1)];
      s += "\n";
    }
  }
  s += "[encounter.bin]\n";
  const int rows = b.in(1, 20);
  for (int i = 0; i < rows; ++i) {
    s += "row\nid = " + std::to_string(b.in(0, 300)) + "\nfloor_name = " + (b.next() & 1 ? "f" : "g") + "\n";
    s += "map_name = btl01\nencount_time = " + std::to_string(b.in(-5, 300)) + "\n";
    s += "encount_par = " + std::to_string(b.in(-5, 300)) + "\naura = " + std::to_string(b.in(0, 9)) + "\n";
    s += "group_per = " + std::to_string(b.in(0, 9)) + "\narea =";
    for (int k = 0; k < 10; ++k) s += " " + std::to_string(b.in(0, 4));
    s += "\n";
    for (int k = 0; k < 11; ++k) {
      if (!(b.next() & 1)) continue;
      const std::string g = "per[" + std::to_string(k) + "].";
      s += g + "per = " + std::to_string(b.in(-3, 50)) + "\n" + g + "ene = " + std::to_string(b.in(0, 8)) + "\n";
      s += g + "c = " + std::to_string(b.in(-2, 12)) + "\n";
    }
  }
  return s;
}

void check(const _BTL_ENTRY& e) {
  for (s32 m : e.model_list)
    if (m != 0 && (m < 101 || m > 106) && (m < 191 || m > 194)) std::abort();  // an enemy's model or a rare one
  for (const _BTL_ENTRY_ROW& r : e.tbl) {
    for (s32 v : r.F) if (v < 0 || v > 6) std::abort();
    for (s32 v : r.C) if (v < 0 || v > 6) std::abort();
    for (s32 v : r.B) if (v < 0 || v > 6) std::abort();
  }
  if (encount_entry_work.group_use_c < 0 || encount_entry_work.group_use_c > BTL_GROUP_MAX) std::abort();
}
}  // namespace

namespace {
// Enemies of the fuzzed rows (or an id without one) enter slots of every
// tier and group, are drawn again, and leave.
_BATTLE_OBJECT* slot_object(s32 x, s32 y, s32 z) {
  if (y == 3) return &battle_obj_tbl.S[x];
  _BATTLE_OBJECT_ROW& r = battle_obj_tbl.tbl[y];
  return z == 0 ? &r.F[x] : z == 1 ? &r.C[x] : &r.B[x];
}

void enter_and_release(Bytes& b) {
  std::memset(&bsys, 0, sizeof bsys);
  std::memset(&battle_obj_tbl, 0, sizeof battle_obj_tbl);
  btl_obj_ring_reset();
  def_btl_entry = {};
  g_pack = {};
  g_pack.proc = OBJ_DATA_READY;
  g_pack.mdl = &g_model;
  g_model = {};
  s32 counted = 0;
  _BATTLE_OBJECT* in[8] = {};
  for (s32 i = 0; i < 8; ++i) {
    const s32 y = b.in(0, 3), z = b.in(0, 2);
    const s32 x = b.in(0, y == 3 ? BTL_S_MAX - 1 : BTL_ROW_LEN[z] - 1);
    const s32 id = b.in(0, 7), group = b.in(-1, 11);
    GameFlag = b.next() & 1 ? GAME_FLAG_EVENT_BATTLE : 0;
    _BATTLE_OBJECT* w = slot_object(x, y, z);
    if (w->stat & 1) continue;  // a slot once
    const bool row = find_ENEMY_PARAM_SHEET(id) != nullptr;
    if (battle_ene_entry(w, id, x, y, z, group) != (row ? 1 : 0)) std::abort();
    if (!row || !(w->stat & 1)) continue;
    in[i] = w;
    const _BTL_CHARA_STATE& bw = w->_bw;
    if (bw.energy < 0 || bw.energy >= 500 || !(bw.stat & btl_stat::ENEMY)) std::abort();
    if (bw.hp != bw.hp_max || bw.hp < 0 || bw.fp < 0) std::abort();
    if (!(bw.stat & btl_stat::GIMMICK) && group >= 0) ++counted;
    battle_chara_state_set(w, w->bw, &w->ene_param_work, b.in(-3, 14));
  }
  if (bsys.ene_smf != counted) std::abort();
  for (s32 g = 0; g < BTL_GROUP_MAX; ++g) {
    const s32 t = def_btl_entry.first_attack_type[g], c = def_btl_entry.first_attack_par[g];
    if (t < 0 || t > 3 || (c != 0 && c != 250 && c != 500 && c != 1000)) std::abort();
  }
  GameFlag = 0;
  for (_BATTLE_OBJECT* w : in)
    if (w) {
      battle_ene_release(w, b.next() & 1);
      battle_ene_release(w, 0);
      battle_ene_release(w, 0);
    }
  if (bsys.ene_smf != 0 || btl_obj_root.next != &btl_obj_root) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes b{data, size};
  if (!gh_fuzz_sheets_from_text(text(b))) return 0;
  encount_test_reset();
  game_srand(b.next());
  std::memset(&GameEnv, 0, sizeof GameEnv);
  for (u32 f : {9u, 12u, 15u}) if (b.next() & 1) flag_bit_set(f);
  encount_set_floor(b.next() & 1 ? "f" : "g");
  for (s32 i = 0; i < ENCOUNT_ENEMY_ID_MAX; ++i)
    if (enemy_id_tbl[i] == 0) break;
    else if (enemy_id_tbl[i] < 1000 || enemy_id_tbl[i] > 1008) std::abort();
  for (int i = 0; i < 4; ++i) encount_tile_id_get(0);
  for (ENEMY_ENCOUNTER_SHEET_TAG& row : param_util::rows_of<ENEMY_ENCOUNTER_SHEET_TAG>(enemy_encounter_sheet)) {
    ENEMY_AREA_PARAM_SHEET_TAG* area = find_ENEMY_AREA_PARAM_SHEET(area_id_get_ENEMY_ENCOUNTER_SHEET(&row, 0));
    if (!area) continue;
    battle_entry_info_init(&def_btl_entry, 0);
    entry_set_ENEMY_ENCOUNTER_SHEET(&def_btl_entry, &row, area, 0);
    check(def_btl_entry);
  }
  enter_and_release(b);
  return 0;
}
