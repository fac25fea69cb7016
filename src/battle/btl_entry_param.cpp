// An enemy's work from its sheet row, its combatant record and the motion
// names of enemy actions.
#include <cstring>
#include "base/dev_line.h"
#include "battle/btl_entry.h"
#include "battle/btl_entry_impl.h"
#include "battle/btl_param.h"
#include "engine/vq_rand.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"

using namespace btl_entry_impl;

// Turns an enemy's sheet row into its battle numbers and maps motion names to motion numbers.
// enemy_param_init draws the ranged values once into lv_up, enemy_param_update makes now from
// lv_up plus btl_up, and battle_chara_state_set fills a cleared combatant record from now and the
// row's ranges, so they run in that order. After a change to btl_up the update alone is enough,
// and the values drawn at init stay.
const EnemyMotion enemy_motnum_tbl[] = {
    {"idle", 1},   {"hit", 2},    {"deth", 3},   {"deth2", 4},  {"piece", 5},  {"nige1", 6},  {"nige2", 7},
    {"gard1", 8},  {"gard2", 9},  {"gard3", 10}, {"gard4", 11}, {"neru1", 12}, {"neru2", 13}, {"neru3", 14},
    {"at", 15},    {"at2", 16},   {"at3", 17},   {"ju", 18},    {"tu", 19},    {"br", 20},    {"beam", 21},
    {"yoke", 22},  {"get1", 23},  {"get2", 24},  {"get3", 25},  {"sp", 26},    {"sp2", 27},   {"sp3", 28},
    {"sp4", 29},   {"sp5", 30},   {"morph", 31}, {"sp6", 32},   {"sp7", 33},   {"sp8", 34},   {"sp9", 35},
    {"sp10", 36},  {"sp11", 37},  {"sp12", 38},  {"sp13", 39},  {"sp14", 40},  {"sp15", 41},  {"sp16", 42},
    {"sp17", 43},  {"sp18", 44},  {"sp19", 45},  {"sp20", 46},  {"", -1},
};

// The closing entry serves as the answer for an unknown name: the loop stops there and its -1 is
// returned. Case counts in the comparison; "yoke" gives 22.
s32 enemy_motnum_find(const char* name) {
  if (!name) return -1;
  const EnemyMotion* m = enemy_motnum_tbl;
  for (; m->name[0]; ++m)
    if (std::strcmp(m->name, name) == 0) break;
  return m->motnum;
}

namespace {
// low + rand() % (high - low + 1); a range whose high end lies below its
// low end counts as its low end.
s32 pick(s32 low, s32 lo2, s32 hi3) {
  // The range sets only the spread, which is added to low. With low 10 and a range of 10 to 14 the
  // result is 10 to 14; battle_chara_state_set passes the value in now as low, so 110 with a range
  // of 100 to 120 gives 110 to 130.
  const s32 span = hi3 - lo2 + 1;
  return span > 0 ? low + game_rand() % span : low;
}

using Field = s32 _ENE_PARAM::*;
// The fields of `now` that are lv_up + btl_up; force01..force28 and the
// guards follow.
constexpr Field kSummed[] = {
    &_ENE_PARAM::experience, &_ENE_PARAM::money,      &_ENE_PARAM::hp_max,      &_ENE_PARAM::force_max,
    &_ENE_PARAM::speed,      &_ENE_PARAM::attack,     &_ENE_PARAM::defense,     &_ENE_PARAM::stiff_atk,
    &_ENE_PARAM::stiff_def,  &_ENE_PARAM::avoid,      &_ENE_PARAM::escape_per,  &_ENE_PARAM::escape_val,
    &_ENE_PARAM::recovery,   &_ENE_PARAM::initial_state, &_ENE_PARAM::initial_state_p, &_ENE_PARAM::multi_attack,
    &_ENE_PARAM::box_x,      &_ENE_PARAM::box_y,      &_ENE_PARAM::box_z,       &_ENE_PARAM::scale_xz,
    &_ENE_PARAM::scale_y,
};
// A list of its own because these fields are floats. etc_gurad is in neither list, so now keeps
// its lv_up value and btl_up has no effect on it.
constexpr f32 _ENE_PARAM::*kSummedGuards[] = {&_ENE_PARAM::f_gurad, &_ENE_PARAM::u_gurad, &_ENE_PARAM::d_gurad,
                                              &_ENE_PARAM::l_gurad, &_ENE_PARAM::r_gurad};

// Sheet guards count in sixteenths and kasuri in sixty-fourths: a guard of 8 becomes 0.5, a kasuri
// of 16 becomes 0.25.
constexpr f32 kGuardUnit = 0.0625f, kGrazeUnit = 0.015625f;

// Initial states: kind -> stat bits (the state kinds of the action work).
struct InitialState {
  s32 kind, bits;
};
// Kinds 31 and 32 share one bit, and 33 sets the bits of kinds 1, 2 and 3 together (0x20, 0x40 and
// 0x80). A kind without an entry, such as 7, sets nothing and is reported by a development line.
constexpr InitialState kInitialStates[] = {
    {1, 0x20},        {2, 0x40},        {3, 0x80},        {4, 0x100},       {5, 0x20000},    {6, 0x400000},
    {8, 0x40000},     {9, 0x80000},     {10, 0x100000},   {11, 0x200000},   {12, 0x800000},  {13, 0x1000000},
    {14, 0x1000},     {30, 0x200},      {31, 0x400},      {32, 0x400},      {33, 0xE0},      {34, 0x2000},
    {35, 0x4000},     {36, 0x8000},     {37, 0x10000},    {38, 0x2000000},  {39, 0x4000000}, {40, 0x8000000},
    {41, 0x10000000}, {42, 0x20000000}, {43, 0x40000000},
};
constexpr s32 kChance[4] = {0, 250, 500, 1000};  // per mille
constexpr s32 kDancing = 14, kFatalFirst = 8, kFatalLast = 11;
constexpr s32 kSurpriseFirst = 100, kSurpriseLast = 102;
constexpr s32 kRevive = 31, kChanceRevive = 32;

// An entering state comes without a time or a count: like a state put on
// with neither, its counters start unlimited (-1), so that it lasts until
// something takes it off (a hit wakes a sleeper). Kind 32 gives revive
// here, so it takes revive's pair.
void enter_unlimited(_BTL_CHARA_STATE* bw, s32 kind) {
  const BtlStateKind* sk = btl_state_kind(kind == kChanceRevive ? kRevive : kind);
  if (!sk) return;
  for (const BtlTimerPair& p : sk->pair)
    if (p.time) bw->*p.time = bw->*p.actc = -1;
}
}  // namespace

void enemy_param_init(_ENE_PARAM_WORK* work, s32) {
  const ENEMY_PARAM_SHEET_TAG* r = work->tag;
  _ENE_PARAM& p = work->lv_up;
  p = {};
  // Without a row lv_up stays all zero.
  if (!r) return;
  p.id = r->id;
  p.model_id = r->model_id;
  std::memcpy(p.name, r->name, sizeof p.name);
  std::memcpy(p.name2, r->name2, sizeof p.name2);
  p.characteristic = r->characteristic;
  p.height = r->height;
  p.target_type = r->target_type;
  p.dmy1 = r->dmy1_2;
  p.experience = r->experience_2;
  p.money = r->money_2;
  std::memcpy(p.item1, r->item1, sizeof p.item1);
  p.item1_p = r->item1_p_2;
  p.dmy2 = r->dmy2;
  std::memcpy(p.item2, r->item2, sizeof p.item2);
  p.item2_p = r->item2_p_2;
  p.dmy3 = r->dmy3;
  p.hp_max = pick(r->hp_max_2, r->hp_max_2, r->hp_max_3);
  p.force_max = pick(r->force_max_2, r->force_max_2, r->force_max_3);
  p.speed = pick(r->speed_2, r->speed_2, r->speed_3);
  p.attack = r->attack_2;
  p.defense = r->defense_2;
  p.stiff_atk = r->stiff_atk_2;
  p.stiff_def = r->stiff_def_2;
  p.avoid = r->avoid_2;
  p.escape_per = r->escape_per_2;
  p.escape_val = r->escape_val_2;
  p.recovery = r->recovery_2;
  p.initial_state = r->initial_state_2;
  p.initial_state_p = r->initial_state_p_2;
  p.crossfire_attack = pick(r->crossfire_attack_2, r->crossfire_attack_2, r->crossfire_attack_3);
  p.multi_attack = pick(r->multi_attack_2, r->multi_attack_2, r->multi_attack_3);
  p.action_type = pick(r->action_type_2, r->action_type_2, r->action_type_3);
  // The action texts were turned into action records in place at load.
  const char* actions[6] = {r->action1, r->action2, r->action3, r->action4, r->action5, r->action6};
  const s16 values[6] = {r->action1_v, r->action2_v, r->action3_v, r->action4_v, r->action5_v, r->action6_v};
  for (s32 k = 0; k < 6; ++k) {
    // The pointers lead into the sheet row itself, and now copies them, so every enemy of this row
    // shares the same action records: they are not an enemy's own to free or alter.
    p.action[k] = const_cast<char*>(actions[k]);
    p.action_v[k] = values[k];
    p.group[k] = param_bits_get(r, ENEMY_BITS[k]);
  }
  p.trans[0] = r->trans1, p.trans[1] = r->trans2, p.trans[2] = r->trans3;
  for (s32 k = 0; k < 28; ++k) p.force[k] = r->force_tbl[k][0];
  p.cam_type = param_bits_get(r, ENEMY_BITS[7]);
  p.gimmick = param_bits_get(r, ENEMY_BITS[8]);
  // The same bit that keeps take_up from facing the enemy toward the party; as now.turn it also
  // stops the turn before a force.
  p.turn = param_bits_get(r, ENEMY_BITS[9]);
  p.dmg_posY = param_bits_get(r, ENEMY_BITS[10]);
  p.dmy5 = r->dmy5;
  p.f_gurad = kGuardUnit * r->f_gurad;
  p.u_gurad = kGuardUnit * r->u_gurad;
  p.d_gurad = kGuardUnit * r->d_gurad;
  p.l_gurad = kGuardUnit * r->l_gurad;
  p.r_gurad = kGuardUnit * r->r_gurad;
  p.etc_gurad = kGuardUnit * r->etc_gurad;
  p.box_x = r->box_x, p.box_y = r->box_y, p.box_z = r->box_z;
  p.kasuri = kGrazeUnit * r->kasuri;
  p.scale_xz = r->scale_xz, p.scale_y = r->scale_y;
}

void enemy_param_update(_ENE_PARAM_WORK* work, s32) {
  _ENE_PARAM& now = work->now;
  const _ENE_PARAM &base = work->lv_up, &up = work->btl_up;
  // now is overwritten as a whole, so a value written straight into it lasts only until the next
  // update; a lasting change belongs in btl_up.
  now = base;
  // Added as unsigned, so an overflow wraps instead of being undefined, and a negative btl_up
  // still lowers the value: 50 and -20 give 30.
  for (Field f : kSummed) now.*f = s32(u32(base.*f) + u32(up.*f));
  for (s32 k = 0; k < 28; ++k) now.force[k] = s32(u32(base.force[k]) + u32(up.force[k]));
  for (auto g : kSummedGuards) now.*g = base.*g + up.*g;
}

void battle_chara_state_set(_BATTLE_OBJECT* w, _BTL_CHARA_STATE* bw, _ENE_PARAM_WORK* work, s32 group) {
  // Clears flags, counters and visual pointers alike, so a caller must save what it still needs,
  // such as the group, beforehand.
  std::memset(bw, 0, sizeof *bw);
  bw->obj = w;
  bw->param = work;
  bw->stat = btl_stat::ENEMY;
  bw->encount_group = group;
  const _ENE_PARAM& now = work->now;
  const ENEMY_PARAM_SHEET_TAG* r = work->tag;
  if (!r) return;
  bw->hp = bw->hp_max = pick(now.hp_max, r->hp_max_2, r->hp_max_3);
  bw->fp = bw->fp_max = pick(now.force_max, r->force_max_2, r->force_max_3);
  bw->energy_add = pick(now.speed, r->speed_2, r->speed_3);
  // Starts somewhere in the lower half of the energy scale: a maximum of 1000 would give 0 to 499.
  // The inner test keeps the modulo from being 0.
  bw->energy = (rand30() >> 8) % (ACTION_ENERGY_MAX / 2 > 0 ? ACTION_ENERGY_MAX / 2 : 1);
  // The drawn value is an index into kChance: 2 gives 500, a state in half of the entries. The
  // unsigned modulo holds even a negative value within 0 to 3.
  const s32 c = kChance[u32(pick(now.initial_state_p, r->initial_state_p_2, r->initial_state_p_3)) % 4];
  const s32 k = pick(now.initial_state, r->initial_state_2, r->initial_state_3);
  if (rand30() % 1000 < c) {
    const InitialState* s = nullptr;
    for (const InitialState& e : kInitialStates)
      if (e.kind == k) s = &e;
    if (s) {
      bw->stat |= s->bits;
      enter_unlimited(bw, k);
      if (k == kDancing) w->dance_f = 0.0f;
      // These kinds also raise DEAD, so the enemy enters already down.
      if (k >= kFatalFirst && k <= kFatalLast) bw->ctrl |= btl_ctrl::DEAD;
    } else {
      gh_dev_line("%s %d", "btl", __LINE__);
      gh_dev_line("未対応状態異常！");
    }
  }
  // Kinds 100 to 102 store a first attack type of 1 to 3 for the whole group, with the chance
  // beside it, whatever the roll above gave. A later enemy of the group with such a kind
  // overwrites both; the bounds test keeps the aura's group -1 out of the arrays.
  if (k >= kSurpriseFirst && k <= kSurpriseLast && group >= 0 && group < BTL_GROUP_MAX) {
    def_btl_entry.first_attack_type[group] = k - (kSurpriseFirst - 1);
    def_btl_entry.first_attack_par[group] = c;
  }
}
