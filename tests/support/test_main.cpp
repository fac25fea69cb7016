// Shared test entry: maps game memory before any test runs, and gives every
// test a fresh machine (fresh_machine.h), so that a binary also passes when
// all its tests run in one process.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_fb.h"
#include "engine/vq_msg.h"
#include "engine/vq_pkt.h"
#include "engine/vq_rand.h"
#include "effect/eff_if.h"
#include "effect/effect_bref.h"
#include "game/debug_print.h"
#include "game/fy_atb.h"
#include "game/game.h"
#include "game/game_env.h"
#include "game/main_f.h"
#include "game/map_data.h"
#include "game/obj.h"
#include "game/p_param.h"
#include "game/u_effect.h"
#include "game/u_resource.h"
#include "platform/jx_font.h"
#include "platform/jx_home.h"
#include "platform/jx_sound.h"
#include "battle/btl_aura.h"
#include "battle/btl_if.h"
#include "force/force.h"
#include "script/scp_camera.h"
#include "script/scp_elv.h"
#include "script/scp_hover.h"
#include "script/scp_debug.h"
#include "script/scp_if.h"
#include "ui/ruv_data.h"
#include "ui/n_easy.h"
#include "ui/n_message.h"
#include "ui/n_field.h"
#include "effect/eff_model_find.h"
#include "sdk/dvd.h"
#include "sdk/os_arena.h"
#include "engine/vq_qlist.h"
#include "engine/vq_sys.h"
#include "sdk/pad.h"
#include "fresh_machine.h"
#include "paths.h"
#include "temp_dirs.h"

#if defined(__SANITIZE_ADDRESS__)
// The leak check's tracking of dynamic thread-local blocks misreads glibc's
// block headers depending on where a block lands (the GL driver's, in
// picture tests) and then crashes at exit after a passed test. Dynamic
// thread-local blocks are left out of the leak check's roots.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace {
u64 g_serial = 0;

class FreshMachine : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    ++g_serial;
    // Reads left under way end first: their completions must not land on the
    // next test's records at the same addresses.
    dvd_test_drain();
    // The home-button menu closed, nothing refused, its sounds stopped while
    // the memory they play from is still there.
    tHOME_test_reset();
    // The sound archive's player and handles, likewise.
    tSARC_test_reset();
    // The sound slots' blocks lay in the old memory.
    tSSYS_test_reset();
    OSResetMemoryForTest();
    // The packet lists and buffers lay in the old memory.
    pkt_test_reset();
    gHeapInfoCount = 0;
    gCurHeap = gSmallHeap = gCacheHeap = CacheHeap = g_dll_heap = nullptr;
    g_linear_heap = nullptr;
    delay_free_count = 0;
    // What pointed into the old memory goes back to its state at process
    // start: the program lists and the fade among their cells, the 3D sound
    // actors, the loaded messages, the scene modules.
    std::memset(gSystemGrp, 0, sizeof gSystemGrp);
    FadeEnv = nullptr;
    for (tS3D_ACTOR& a : tS3D_actor) a = {};
    message_data = nullptr;
    message_test_reset();  // the message windows' works lay in the old memory
    for (tFONT_CTL& c : tFONT_ctl) c = {};  // the font slots' data, likewise
    main_func_test_reset();
    // The object packs, the effect models and packs, the parameter data and
    // the global-data loader that fills them (the next start-up loads them
    // again); the game records and state words.
    ObjectDataRoot.next = ObjectDataRoot.prev = &ObjectDataRoot;
    ObjectDataReadSmf = 0;
    obj_data_load_test_reset();
    effect_res_test_reset();
    effect_play_test_reset();
    system_data_init_proc = 0;
    param_data_reset();
    game_env_test_reset();
    // The field objects and the fields and attribute maps they stand on.
    ObjectRoot.next = ObjectRoot.prev = &ObjectRoot;
    Player1 = Player2 = nullptr;  // the leaders were objects of the old ring
    CurrentFld = NextFld = nullptr;
    atb_test_reset();
    scp_stub_test_reset();
    // The elevator kinds held the old map's parts and cars.
    elv_enum_c = 0;
    for (ELV_WORL_TBL& t : elv_worl_tbl) {
      std::memset(t.elv_fld, 0, sizeof t.elv_fld);
      std::memset(t.elv_enum, 0, sizeof t.elv_enum);
      std::memset(t.elv_enum_fld, 0, sizeof t.elv_enum_fld);
      t.elv_enum_c[0] = t.elv_enum_c[1] = 0;
    }
    scp_dbg_test_reset();
    ruv_data_test_reset();
    bref_test_reset();  // the particle sets and the manager's block lay there
    // The easy objects' draw list and the field display's works lay there.
    root.next = root.prev = &root;
    sprite_draw_init = 0;
    str_list_work = nullptr;
    status_work = nullptr;
    btl_test_reset();
    battle_aura_test_reset();  // the bobbing speed a fresh machine starts with
    force_test_reset();  // the running forces' works lay in the old memory
    encount_test_reset();
    // The task groups and their anchors lay there too: empty groups, no
    // anchors, until a test makes them (InitVqTsCommonGrp).
    for (_TsGrp* const* tbl : {TsCtrlGrpTbl, TsCtrlBGrpTbl, TsCtrlB2GrpTbl, TsDrawGrpTbl})
      for (s32 i = 0; i < 4; ++i) init_qlist(tbl[i]);
    init_qlist(&TsDrawGrpFB);
    for (_TsSys** a : {&TsCtrlGrp0_Dest, &TsCtrlGrp1_Dest, &TsCtrlGrp2_Dest, &TsCtrlBtlEff_Dest, &TsCtrlEff_Dest,
                       &TsCtrlGrp3_Dest, &TsCtrlBGrp0_Dest, &TsCtrlBGrp1_Dest, &TsCtrlBGrp2_Dest, &TsCtrlBGrp3_Dest,
                       &TsCtrlB2Grp0_Dest, &TsCtrlB2Grp1_Dest, &TsCtrlB2Grp2_Dest, &TsCtrlB2Grp3_Dest,
                       &TsDrawGrp0_Dest, &TsDrawGrp1_Dest, &TsDrawGrp2_Dest, &TsDrawGrp3_Dest, &TsDrawFB_Dest})
      *a = nullptr;
    // The shared texture table: its records lay in the old memory.
    for (_U_TEX_ENTRY& e : tex_info) e = {};
    tex_info_init = tex_smf = 0;
    game_srand(kGameRandPowerOn);  // the generator's power-on seed
    // The litter game's pieces and the crowd's entries lay in the old
    // memory; the encounter timer lasts the run.
    for (s32 k = 0; k < 3; ++k) gomi_fld[k] = nullptr, gomi_fld_size[k] = 0;
    gomi_start = 0;
    gomi_work = {};
    mob_work_c = 0;
    scp_encount_rate = 0.0f;
    scp_encount_max = scp_encount_time = 0;
    err_print_buf_cur = err_print_buf_max = err_print_chk = 0;
    dvd_test_reset_hooks();
    pad_test_reset_ports();
  }
  // A passed test's own folders go; a failed one's stay to be looked at.
  void OnTestEnd(const testing::TestInfo& info) override {
    auto& dirs = gh_test::dirs_of_this_test();
    for (const auto& d : dirs) {
      std::error_code ec;
      if (info.result()->Passed()) std::filesystem::remove_all(d, ec);
      else std::fprintf(stderr, "kept for a look: %s\n", d.c_str());
    }
    dirs.clear();
  }
};
}  // namespace

u64 fresh_machine_serial() { return g_serial; }

// The start-up loads the party's object modules from the disc, and they
// import the battle objects' draw records, which nothing else in a test
// program names: kept here, as gamehost keeps its whole core.
[[gnu::used]] void* const g_object_module_imports[] = {reinterpret_cast<void*>(&btl_obj_clear),
                                                      reinterpret_cast<void*>(&battle_obj_draw)};
// The map viewer, which many runs enter, holds the room name through the
// script operations while the start-up warning screen shows.
[[gnu::used]] void* const g_viewer_imports[] = {reinterpret_cast<void*>(&scp_roomname_disp_switch),
                                                reinterpret_cast<void*>(&scp_roomname_disp)};

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The pictures of gamehost's runs and of the tests themselves compile the
  // software renderer's shaders: one cache in the build folder serves every
  // test of the build, so that each is compiled once, not once a process
  // (the pixels are the same). A place the user chose stays.
  setenv("MESA_SHADER_CACHE_DIR", (std::string(GH_BINARY_DIR) + "/tests/shader_cache").c_str(), 0);
  OSInitMemory();
  testing::UnitTest::GetInstance()->listeners().Append(new FreshMachine);
  return RUN_ALL_TESTS();
}
