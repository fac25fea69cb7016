// The battle's per-frame cost: one frame of the battle task (clock, the
// enemy side's energy, regeneration and states, the camera) with 30 enemies
// and the party side's energy step (target: under 20 us a frame); and one
// fill of the battle entry from a random encounter row over the sheets'
// finders (target: under 50 us); the battle objects' two hooks with 30
// enemies and 3 members, each a figure of its own in its idle motion,
// outlined with a shadow (target: under 1 ms a frame), and the same frame
// sent through the packet lists headless; the records of 30 entering
// enemies (their work from the row, their combatants with initial states)
// and the two target lists over 30 enemies and 3 members, once a frame; the
// damage calculation of a twelve-element force on 33 targets, computed,
// and computed and applied (target: under 30 us); the heads-up display's
// frame: three shown gauges, the cursor on an enemy with 37 marks and a
// script clock, control and drawing, the lists sent headless (target:
// under 0.2 ms a frame); the aim and each side's target list over 33
// enemies on the grid (target: under 5 us each); one charging frame of the
// player's turn (target: under 5 us) and 33 damage numbers' steps with
// their drawing, the lists sent headless (target: under 0.1 ms); the
// ally's nearest enemy among 33 (target: under 2 us) and its frame while
// it charges and leaps.
#include <benchmark/benchmark.h>
#include <cstring>
#include "battle/btl_bonbon.h"
#include "battle/btl_cmd.h"
#include "battle/btl_encount.h"
#include "battle/btl_hud.h"
#include "battle/btl_if.h"
#include "battle/btl_npc.h"
#include "battle/btl_obj.h"
#include "battle/btl_pc.h"
#include "battle/btl_sys.h"
#include "bench/bench_figures.h"
#include "bench/bench_main.h"
#include "bench/bench_setup.h"
#include "engine/mainloop.h"
#include "engine/vq_gs.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_mot.h"
#include "engine/vq_mtx.h"
#include "engine/vq_pkt.h"
#include "engine/vq_sdw.h"
#include "engine/vq_sys.h"
#include "game/cam.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/p_param_rows.h"
#include "game/u_pad.h"
#include "sdk/gx.h"
#include "tools/lib/mdl_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/param_writer.h"

namespace {
constexpr int kEnemies = 30;

ENEMY_PARAM_SHEET_TAG g_row;

void battle_field() {
  bench_setup::machine();
  InitMatrixSystem();
  btl_test_reset();
  g_row.recovery_2 = g_row.recovery_3 = 3;
  for (s32 i = 0; i < 3; ++i) {
    GameEnv.party_id[i] = i + 1;
    bsys.pc_stat[i].hp = 100;
    bsys.pc_stat[i].energy_add = 5;
  }
  int n = 0;
  for (_BATTLE_OBJECT_ROW& t : battle_obj_tbl.tbl)
    for (_BATTLE_OBJECT* row : {t.F, t.C}) {
      for (int x = 0; x < 5 && n < kEnemies; ++x, ++n) {
        _BATTLE_OBJECT* o = &row[x];
        o->bw = &o->_bw;
        o->_bw.stat = btl_stat::ENEMY;
        o->_bw.hp = o->_bw.hp_max = 50;
        o->_bw.energy_add = 3 + x;
        o->_bw.param = &o->ene_param_work;
        o->ene_param_work.tag = &g_row;
        o->stat = 1;
        btl_obj_ring_init(o);
        btl_obj_ring_add(o);
      }
    }
  bsys.init = 1;
  bsys.tgt_x = 0, bsys.tgt_y = 0, bsys.tgt_z = 0;
  bsys.cam.fov = 19.5f;
  GameEnv.energy_timer = 1 << 30;
  GameFlag |= GAME_FLAG_BATTLE;
}

void BM_BattleFrame(benchmark::State& state) {
  battle_field();
  bsys.tp = _TsCreate(&TsCtrlGrp1, battle_sys_ctrl, 0x4000);
  for (auto _ : state) {
    TsGrpExec(&TsCtrlGrp1);
    battle_pc_energy_update();
    for (_BTL_CHARA_STATE& b : bsys.pc_stat) b.energy = 0;
  }
  TsDoneOne(bsys.tp);
}
BENCHMARK(BM_BattleFrame);

void BM_EntryFill(benchmark::State& state) {
  bench_setup::machine();
  InitMatrixSystem();
  static std::vector<u8> pack;
  static void* image = nullptr;
  if (!image) {
    std::string s = "[enemy_param.bin]\n";
    for (int i = 1; i <= 4; ++i)
      s += "row\nid = " + std::to_string(i) + "\nmodel_id = " + std::to_string(100 + i) + "\nheight = " +
           std::to_string(1 + i % 3) + "\nbox_x = 6\nbox_z = 6\n";
    s += "[enemy_area_param.bin]\nrow\nid = 1\nb_tbl = 1111111111111\nc_tbl = 11111111\nf_tbl = 111111111\n";
    s += "[encounter.bin]\nrow\nid = 1\nfloor_name = f\nmap_name = btl01\ngroup_per = 6\n";
    for (int k = 0; k < 4; ++k)
      s += "per[" + std::to_string(k) + "].per = 10\nper[" + std::to_string(k) + "].ene = " + std::to_string(k + 1) +
           "\nper[" + std::to_string(k) + "].c = 4\n";
    pack = param_pack_build(param_parse(s, "bench"));
    image = bench_setup::heap_copy(pack);
    param_data_prepare(image, u32(pack.size()));
  }
  ENEMY_ENCOUNTER_SHEET_TAG* row = find_ENEMY_ENCOUNTER_SHEET(1);
  ENEMY_AREA_PARAM_SHEET_TAG* area = find_ENEMY_AREA_PARAM_SHEET(1);
  for (auto _ : state) {
    battle_entry_info_init(&def_btl_entry, 0);
    entry_set_ENEMY_ENCOUNTER_SHEET(&def_btl_entry, row, area, 0);
    benchmark::DoNotOptimize(def_btl_entry.flag);
  }
}
BENCHMARK(BM_EntryFill);

// The packet lists and a camera 300 before the field, once.
void object_scene() {
  static const bool done = [] {
    static u8* fifo = static_cast<u8*>(_vq_malloc(1 << 20));
    GXInit(fifo, 1 << 20);
    InitPktSystem(_vq_malloc(2 * (2 << 20)), 2 << 20, _vq_malloc(2 * 65536), 65536, 2);
    InitPacket();
    const Mtx44 view = {{1, 0, 0, 0}, {0, -1, 0, -30}, {0, 0, -1, -150}, {0, 0, 0, 1}};
    bench_figure_scene(view);
    static _CAMERA cam{};
    cam.view[1] = -30.0f;
    cam.view[2] = -150.0f;
    CurrentCamera = &cam;
    return true;
  }();
  (void)done;
}

// Every enemy of battle_field and the three members get a figure with the
// battle nodes, a motion list of the idle motion and the reset's drawing
// state (outline, shadow).
void battle_objects() {
  battle_field();
  object_scene();
  MdlDesc d = mdl_figure();
  for (const char* n : {"Frame_a", "Frame_b", "Frame_c", "Frame_root"}) {
    MdlObject o;
    o.name = n;
    o.parent = 0;
    d.objects.push_back(o);
  }
  static const std::vector<u8> model = mdl_build(d);
  MotDesc idle;
  idle.end_frame = 40;
  static const std::vector<u8> motions = mot_list_build({mot_build(idle), mot_build(idle)});
  auto dress = [](_BATTLE_OBJECT* o, s32 x, s32 y, s32 z) {
    _BTL_CHARA_STATE* bw = o->bw;
    const s32 stat = o->stat;
    btl_obj_clear(o, stat);
    o->bw = bw;
    o->mdl = InitModelData(bench_setup::heap_copy(model));
    o->mol = InitMotionListSize(static_cast<_PS2_MOTION_LIST*>(bench_setup::heap_copy(motions)), motions.size());
    const char* nodes[4] = {"Frame_a", "Frame_b", "Frame_c", "Frame_root"};
    for (s32 k = 0; k < 4; ++k) o->obj_id[k] = GetModelObjID(o->mdl, nodes[k]);
    battle_pos_get(o->pos, x, y, z);
    btl_obj_motion_set(o, 1);
  };
  for (s32 y = 0; y < BTL_TIERS; ++y) {
    _BATTLE_OBJECT_ROW& t = battle_obj_tbl.tbl[y];
    for (s32 x = 0; x < BTL_ROW_F; ++x)
      if (t.F[x].stat & 1) dress(&t.F[x], x, y, 0);
    for (s32 x = 0; x < BTL_ROW_C; ++x)
      if (t.C[x].stat & 1) dress(&t.C[x], x, y, 1);
  }
  for (s32 i = 0; i < BTL_PC_MAX; ++i) {
    _BATTLE_OBJECT* o = &battle_obj_tbl.pc[i];
    o->bw = &bsys.pc_stat[i];
    o->stat = 1;
    dress(o, 0, 0, 0);
    battle_pos_get_pc(o->pos, i);
  }
  MainFuncInitFlag = 1;
}

void battle_objects_frame(u32 frame) {
  PktSwap(s32(frame & 1));
  FrameIndex = frame & 1;
  FrameCount2 = frame;
  ClearScene();
  btl_obj_ctrl_update();
  btl_obj_draw_update();
}

void BM_BattleObjectHooks(benchmark::State& state) {
  battle_objects();
  u32 frame = 0;
  for (auto _ : state) {
    battle_objects_frame(++frame);
    DrawShadowReset();
  }
  MainFuncInitFlag = 0;
}
BENCHMARK(BM_BattleObjectHooks)->Unit(benchmark::kMicrosecond);

// The same frame with its shadow pass, the lists sent headless.
void BM_BattleObjectFrameHeadless(benchmark::State& state) {
  battle_objects();
  u32 frame = 0;
  for (auto _ : state) {
    battle_objects_frame(++frame);
    DrawShadowAll();
    PktSend();
    GXDrawDone();
  }
  MainFuncInitFlag = 0;
}
BENCHMARK(BM_BattleObjectFrameHeadless)->Unit(benchmark::kMicrosecond);
void BM_EnemyRecords(benchmark::State& state) {
  battle_field();
  g_row.hp_max_2 = 40, g_row.hp_max_3 = 90;
  g_row.speed_2 = 3, g_row.speed_3 = 9;
  g_row.initial_state_2 = g_row.initial_state_3 = 1;
  g_row.initial_state_p_2 = 1, g_row.initial_state_p_3 = 3;
  for (auto _ : state) {
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next) {
      enemy_param_init(&o->ene_param_work, 0);
      enemy_param_update(&o->ene_param_work, 0);
      battle_chara_state_set(o, o->bw, &o->ene_param_work, 0);
    }
    benchmark::DoNotOptimize(battle_obj_tbl.tbl[0].F[0]._bw.hp);
  }
}
BENCHMARK(BM_EnemyRecords);

void BM_TargetLists(benchmark::State& state) {
  battle_field();
  for (auto _ : state) {
    battle_ene_enum(nullptr, 0, 1);
    battle_pc_enum(0);
    benchmark::DoNotOptimize(btl_obj_enum_c + pc_stat_enum_c);
  }
}
BENCHMARK(BM_TargetLists);

// The aim and the target lists over a full list: the 30 enemies of the
// field and three more in the back rows (33, as many as a list holds), the
// party of three; one aim a frame moving right, down, up and left in turn
// (the stick with the aim button), and each side's list by its types
// (goal under 5 us each).
_BTL_TGT_WORK g_tgt_work;
void full_grid() {
  battle_field();
  for (s32 y = 0; y < BTL_TIERS; ++y) {
    _BATTLE_OBJECT* o = &battle_obj_tbl.tbl[y].B[2 + 4 * y];
    o->bw = &o->_bw;
    o->_bw.stat = btl_stat::ENEMY;
    o->_bw.hp = o->_bw.hp_max = 50;
    o->stat = 1;
    o->x = 2 + 4 * y, o->y = y, o->z = 2;
    btl_obj_ring_init(o);
    btl_obj_ring_add(o);
  }
  for (s32 y = 0; y < BTL_TIERS; ++y)
    for (s32 z = 0; z < 3; ++z)
      for (s32 x = 0; x < BTL_ROW_LEN[z]; ++x) {
        _BATTLE_OBJECT* o = battle_obj_at(x, y, z);
        o->x = x, o->y = y, o->z = z;
        o->_bw.obj = o;
        battle_pos_get(o->pos, x, y, z);
        std::memcpy(o->pos_tmp, o->pos, sizeof o->pos);
        std::memcpy(o->tgt_pos, o->pos, sizeof o->pos);
      }
  for (s32 i = 0; i < 3; ++i) bsys.pc_stat[i].party_id = i;
}

void BM_TargetSelect(benchmark::State& state) {
  full_grid();
  const u32 moves[] = {MPAD_RIGHT, MPAD_DOWN, MPAD_STICK_UP, MPAD_LEFT};
  MPadData[0].cnt = MPAD_BTL_HOLD;
  size_t i = 0;
  for (auto _ : state) {
    MPadData[0].trg = moves[i++ % 4];
    benchmark::DoNotOptimize(target_select(0));
  }
  MPadData[0] = {};
}
BENCHMARK(BM_TargetSelect);

void BM_TargetEnumEnemySide(benchmark::State& state) {
  full_grid();
  _BTL_CHARA_STATE* actor = battle_obj_tbl.tbl[0].F[0].bw;
  s32 type = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(battle_target_enum(&g_tgt_work, actor, type));
    type = (type + 1) % (BTL_TGT_TYPE_MAX + 1);
  }
}
BENCHMARK(BM_TargetEnumEnemySide);

const s32 kPartyTypes[] = {0, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18, 20};
void BM_TargetEnumPartySide(benchmark::State& state) {
  full_grid();
  _BTL_CHARA_STATE* tgt = battle_obj_tbl.tbl[1].C[2].bw;
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(pc_battle_target_enum_pc(&g_tgt_work, &bsys.pc_stat[0], kPartyTypes[i++ % 13], tgt));
}
BENCHMARK(BM_TargetEnumPartySide);

void BM_TargetEnumAura(benchmark::State& state) {
  full_grid();
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(pc_battle_target_enum_aura(&g_tgt_work, &bsys.pc_stat[0], kPartyTypes[i++ % 13], nullptr));
}
BENCHMARK(BM_TargetEnumAura);

// One force of a member on 33 targets (the 30 enemies, three of them
// twice): power, fixed and twelve element parts computed, then computed and
// applied on targets made whole again each time.
void damage_work(_BTL_TGT_WORK& w, _BTL_CHARA_STATE& m, FORCE_PARAM_SHEET_TAG& force) {
  std::memset(&w, 0, sizeof w);
  w.bw = &m;
  w.force = &force;
  for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root && w.tgt_c < BTL_TGT_MAX; o = o->next)
    w.tgt[w.tgt_c++] = o->bw;
  for (s32 i = 0; w.tgt_c < BTL_TGT_MAX; ++i) w.tgt[w.tgt_c++] = w.tgt[i];
}
FORCE_PARAM_SHEET_TAG& twelve_element_force() {
  static FORCE_PARAM_SHEET_TAG f{};
  for (auto& e : f.force_atk_tbl) e[0] = 5, e[1] = 9;
  f.power_atk_2 = 80, f.power_atk_3 = 120;
  f.normal_atk_2 = 10, f.normal_atk_3 = 20;
  f.force_pow_r_2 = f.force_pow_r_3 = 1;
  return f;
}
_BTL_CHARA_STATE& attacker() {
  static _PC_PARAM_WORK pc{};
  pc.now.power = 80;
  _BTL_CHARA_STATE& m = bsys.pc_stat[0];
  m.param = &pc;
  return m;
}

void BM_DamageCalc(benchmark::State& state) {
  battle_field();
  _BTL_CHARA_STATE& m = attacker();
  FORCE_PARAM_SHEET_TAG& force = twelve_element_force();
  for (auto _ : state) {
    damage_work(m.t, m, force);
    param_calc(1, &m.t);
    benchmark::DoNotOptimize(m.t.dmg[BTL_TGT_MAX - 1]);
  }
}
BENCHMARK(BM_DamageCalc);

void BM_DamageCalcAndApply(benchmark::State& state) {
  battle_field();
  _BTL_CHARA_STATE& m = attacker();
  FORCE_PARAM_SHEET_TAG& force = twelve_element_force();
  for (auto _ : state) {
    for (_BATTLE_OBJECT* o = btl_obj_root.next; o != &btl_obj_root; o = o->next)
      o->bw->hp = o->bw->hp_max = 5000, o->bw->ctrl = 0, o->bw->stat = btl_stat::ENEMY;
    damage_work(m.t, m, force);
    param_calc(1, &m.t);
    param_calc_set(&m.t);
    benchmark::DoNotOptimize(m.t.dmg_use[BTL_TGT_MAX - 1]);
  }
}
BENCHMARK(BM_DamageCalcAndApply);

void BM_HudFrame(benchmark::State& state) {
  battle_field();
  object_scene();
  Btl2DDrawFlg = -1;
  GameFlag |= 0x40;
  n_Init_Gauge();
  for (s32 i = 0; i < 3; ++i) {
    _BTL_CHARA_STATE& st = bsys.pc_stat[i];
    st.hp_max = 100, st.fp = st.fp_max = 40;
    n_SetGaugeCmd(n_InitGaugeUser(i + 1, &st), GAUGE_CMD_SHOW);
  }
  TargetCurOn();
  SetTargetCur(btl_obj_root.next, 0);
  // The 30 enemies after the target and spare back-row objects: 37 marks.
  s32 marks = 0;
  for (_BATTLE_OBJECT* o = btl_obj_root.next->next; o != &btl_obj_root; o = o->next) SetSubTargetCur(o), ++marks;
  for (s32 y = 0; y < BTL_TIERS && marks < TARGET_SUB_NUM; ++y)
    for (s32 x = 0; x < BTL_ROW_B && marks < TARGET_SUB_NUM; ++x) {
      _BATTLE_OBJECT* o = &battle_obj_tbl.tbl[y].B[x];
      o->bw = &o->_bw;
      SetSubTargetCur(o), ++marks;
    }
  StartBattleTimer2(90, 90, TIMER_SCRIPT);
  u32 frame = 0;
  for (auto _ : state) {
    ++frame;
    PktSwap(s32(frame & 1));
    FrameIndex = frame & 1;
    bsys.pc_stat[frame % 3].hp = s32(50 + frame % 50);  // values on the move
    TsGrpExec(&TsCtrlGrp0);
    TsGrpExec(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[1]);
    TsGrpExecDraw(&TsCtrlGrp0);
    TsGrpExecDraw(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[16]);
    PktSend();
    GXDrawDone();
  }
  EndBattleTimer2();
  n_Dest_Gauge();
  GameFlag &= ~0x40u;
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The leader charging with the stick held right (its gauge filled again
// whenever the charge is full): one frame of its turn's task.
_BONBON_WORK g_bon;
_PS2_MODEL g_ball;
void charge_task(_TsSys*) {
  for (;;) {
    bonbon_input(&bsys.pc_stat[0]);
    TsWait(1);
  }
}
void BM_ChargeFrame(benchmark::State& state) {
  full_grid();
  _BTL_CHARA_STATE& m = bsys.pc_stat[0];
  m.obj = &battle_obj_tbl.pc[0];
  battle_obj_tbl.pc[0].bw = &m;
  g_bon = {};
  g_bon.bon_c = 1;
  g_bon.bon[0] = &g_ball;
  m.bonwork = &g_bon;
  m.energy = ACTION_ENERGY_MAX;
  _TsSys* t = _TsCreate(&TsCtrlGrp1, charge_task, 0x4000);
  MPadData[0].stick[1][2] = 127;
  for (auto _ : state) {
    if (m.energy == 0) m.energy = ACTION_ENERGY_MAX, bsys.bonbon_pow = 1;
    TsGrpExec(&TsCtrlGrp1);
    benchmark::DoNotOptimize(bsys.bonbon_pow);
  }
  MPadData[0] = {};
  TsDoneOne(t);
}
BENCHMARK(BM_ChargeFrame);

// 33 numbers of three digits over the enemies, kept on screen (their count
// held back): argument 0 the steps and the easy objects' control, 1 with
// their drawing, 2 with the lists sent headless.
void BM_DamageNumbers(benchmark::State& state) {
  battle_field();
  object_scene();
  u32 frame = 0;
  _BATTLE_OBJECT* o = btl_obj_root.next;
  for (s32 i = 0; i < BTL_TGT_MAX; ++i, o = o->next == &btl_obj_root ? btl_obj_root.next : o->next)
    battle_num(o->pos, 100 + i, i % 3, i % 3 == 1 ? btl_num_opt::DRAIN : 0);
  for (auto _ : state) {
    ++frame;
    PktSwap(s32(frame & 1));
    FrameIndex = frame & 1;
    for (_QNODE* n = TsCtrlGrp1_Dest->child.next; n != qlist_end(&TsCtrlGrp1_Dest->child); n = n->next)
      if (auto* w = static_cast<_BTL_NUM_WORK*>(reinterpret_cast<_TsSys*>(n)->work)) w->count = 5;
    TsGrpExec(&TsCtrlGrp1);
    ExecPrgList(&gSystemGrp[1]);
    if (state.range(0)) ExecPrgList(&gSystemGrp[16]);
    if (state.range(0) > 1) PktSend(), GXDrawDone();
  }
}
BENCHMARK(BM_DamageNumbers)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The ally over the full grid: the nearest enemy for it among 33 (goal
// under 2 us), and one frame of its task while it charges, leaps, strikes
// and leaps back (its gauge filled again and its place put back after
// each action), its motions each a length of its own.
void ally_on_grid() {
  full_grid();
  bsys.tgt_x = bsys.tgt_y = bsys.tgt_z = -1;
  _BTL_CHARA_STATE& m = bsys.pc_stat[2];
  m = {};
  m.party_id = 2;
  m.hp = m.hp_max = 30;
  m.ctrl = btl_ctrl::NPC;
  m.energy = ACTION_ENERGY_MAX;
  m.obj = &battle_obj_tbl.pc[2];
  btl_obj_clear(m.obj, 0);
  battle_obj_tbl.pc[2].bw = &m;
  battle_pos_get_pc(battle_obj_tbl.pc[2].pos, 2);
  std::vector<std::vector<u8>> entries(1003);
  for (auto [n, len] : {std::pair{0, 1}, {601, 20}, {612, 22}, {641, 9}, {642, 11}, {643, 13}, {644, 15},
                        {701, 21}, {702, 22}, {703, 23}, {704, 24}, {901, 25}}) {
    MotDesc d;
    d.end_frame = f32(len);
    entries[size_t(n)] = mot_build(d);
  }
  static const std::vector<u8> list = mot_list_build(entries);
  m.obj->mol = InitMotionListSize(static_cast<_PS2_MOTION_LIST*>(bench_setup::heap_copy(list)), list.size());
  btl_obj_motion_set(m.obj, 601);
  BattleSpeedScale = 1.0f;
}
void BM_AllyNearestTarget(benchmark::State& state) {
  ally_on_grid();
  for (auto _ : state) benchmark::DoNotOptimize(pc_find_tgt_near(&battle_obj_tbl.pc[2], 0));
}
BENCHMARK(BM_AllyNearestTarget);
void BM_AllyActionFrame(benchmark::State& state) {
  ally_on_grid();
  _BTL_CHARA_STATE& m = bsys.pc_stat[2];
  _BATTLE_OBJECT* o = m.obj;
  f32 home[4];
  std::memcpy(home, o->pos, sizeof home);
  _PC_TASK_WORK work{2, o};
  _TsSys* t = _TsCreate(&TsCtrlGrp2, npc_task_ctrl, 0x4000);
  t->work = &work;
  s64 actions = 0;
  for (auto _ : state) {
    if (!(m.ctrl & btl_ctrl::NO_ENERGY) && m.energy < ACTION_ENERGY_MAX) {
      ++actions;
      m.energy = ACTION_ENERGY_MAX;
      std::memcpy(o->pos, home, sizeof home);
    }
    TsGrpExec(&TsCtrlGrp2);
    btl_obj_motion_update(o);
    benchmark::DoNotOptimize(o->pos[1]);
  }
  state.counters["frames_per_action"] = actions ? f64(state.iterations()) / f64(actions) : 0.0;
  t->work = nullptr;
  TsDoneOne(t);
}
BENCHMARK(BM_AllyActionFrame);
}  // namespace
GH_BENCHMARK_MAIN_WITH_MEMORY();
