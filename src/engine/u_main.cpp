#include "engine/u_main.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include "engine/dev.h"
#include "engine/dev_alloc.h"
#include "engine/frame_stubs.h"
#include "ui/ruv_data.h"
#include "game/debug_menu.h"
#include "game/debug_print.h"
#include "platform/jx_home.h"
#include "platform/jx_movie.h"
#include "engine/vq_font.h"
#include "ui/n_easy.h"
#include "ui/n_warning.h"
#include "engine/vq_disp.h"
#include "game/game.h"
#include "game/main_f.h"
#include "engine/vq_pkt.h"
#include "platform/jx_sound.h"
#include "platform/snd_if.h"
#include "engine/mainloop.h"
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_dll.h"
#include "engine/vq_fs.h"
#include "engine/vq_msg.h"
#include "engine/vq_mtx.h"
#include "engine/vq_sys.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/u_effect.h"
#include "game/u_etc.h"
#include "game/u_pad.h"
#include "base/trace.h"
#include "platform/jx_record.h"
#include "sdk/os.h"
#include "sdk/sc.h"

char g_cur_fld[128];
const char* game_first_scene;
s32 InitSystemWXEnd;

namespace {
// Flags the start-up sets in the game-state record.
constexpr u32 kStartFlags[] = {0, 1, 3844, 3869};
constexpr u32 kFlagStartField = 3878;
constexpr const char* kStartFile = "system/start_fld.txt";
bool g_second_stage_started;  // InitSystemWX has begun in this start-up

void* small_back_alloc(u32 size) {
  // The back of the small heap, else the front of the small heap.
  void* p = _vq_xmalloc(size, 1, gSmallHeap);
  return p ? p : _vq_small_alloc(size);
}
}  // namespace

void InitSystem() {
  // The second stage belongs to this start-up: a start-up made again runs
  // it again.
  g_second_stage_started = false;
  InitSystemWXEnd = 0;
  gh_trace("init heaps");
  heap_init();
  SetBkColor(0);
  gh_trace("init video");
  DEMOInit_Real(nullptr);
  OSSetResetCallback(ResetCallback);
  OSSetPowerCallback(PowerCallback);
  reset_called = power_called = 0;
  cpu_timer_start();
  SCInit();
  // Waits sleep on the OS clock: a spinning thread would keep the virtual
  // clock from moving and the other game threads from running.
  while (SCCheckStatus() != SC_STATUS_READY) OSSleepMilliseconds(1);
  // The processor's quantisation registers have no counterpart here: the
  // units that load 8- and 16-bit data as floats convert with plain arithmetic.
  gh_trace("init lists and tasks");
  InitListAll();
  InitVqTsCommonGrp();
  InitMatrixSystem();
  void* pkt = small_back_alloc(0x300000);
  void* fifo = small_back_alloc(0x80000);
  InitPktSystem(pkt, 0x180000, fifo, 0x40000, 2);
  InitPacket();
  msgDataInit(system_msg_data, system_msg_data_size);
  font_init();
  InitWarning();
  gh_trace("init files");
  FsInit();
  dll_heap_set(small_back_alloc(DLL_HEAP_SIZE), DLL_HEAP_SIZE);
  PadInit();
  MPadFuncTbl[0] = tavrin_pad_func;
  stub_set_vtx_attr_fmt7();
  tRECORD_Init();
  game_init();
  u32 tv = Rmode->viTVmode;
  if (vi_progressive_wait && (tv == 2 || tv == 10 || tv == 22)) {
    for (s32 ms; (ms = cpu_timer_get2()) < vi_progressive_wait;) {
      OSSleepMilliseconds(static_cast<u32>(vi_progressive_wait - ms));
    }
  }
  gh_trace("init done");
}

void InitSystemWX() {
  if (g_second_stage_started) {
    // A second caller while the first is still loading waits for the end:
    // everything after this call relies on the export list and the sound
    // archive being in.
    while (!InitSystemWXEnd) TsWait(1);
    return;
  }
  g_second_stage_started = true;
  gh_trace("init second stage");
  tSOUND_Init();
  tMOVIE_Init();
  tHOME_Init();
  InitFont(0);
  game_msg_load();
  s32 snd = SoundLibModeToRuvSoundMode(SndGetOutPutMode());
  SndSetOutPutMode(RuvSoundModeToSoundLibMode(snd));
  game_env_options_default(GameEnv, static_cast<s8>(snd));
  ExecSettingSoundMode(0);
  ExecSettingBgmVolume(0);
  ExecSettingSeVolume(0);
  dll_initWX_file();
  tSARC_SearchListReadWX();
  ruv_data_init(0);
  InitSystemWXEnd = 1;
  gh_trace("init second stage done");
}

bool game_scene_name_ok(const char* scene) {
  if (!main_func_name_ok(scene)) return false;
  const std::string s = scene;
  if (s.back() == '/' || s.find("//") != std::string::npos) return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool game_first_scene_ok(const char* name) { return game_scene_name_ok((std::string("scp_src/") + name).c_str()); }

void game_entry() {
  FsSetType(1);
  InitSystem();
  for (u32 f : kStartFlags) flag_bit_set(f);
  const char* first = kMainFuncStartScene;
  if (file_chk(kStartFile)) {
    s32 size = 0;
    auto* text = static_cast<char*>(FsAlloc(kStartFile, &size, 0));
    global_data_read(2);
    // The text is a name and a line end; it is not terminated.
    start_fld_name(text, text ? size : 0, g_cur_fld, sizeof g_cur_fld);
    if (text) _vq_free(text);
    GameEnv.opt_stat_draw = 2;
    flag_bit_set(kFlagStartField);
    first = "scene268";
    gh_trace("start field \"%s\"", g_cur_fld);
  }
  // A chosen first scene goes through the name check here: a refused one
  // is the fallback scene, with the check's line.
  char scene[kMainFuncNameSize];
  if (game_first_scene) {
    const std::string asked = std::string("scp_src/") + game_first_scene;
    main_func_name_set(scene, asked.c_str());
    gh_trace("start scene \"%s\"", scene);
    first = scene;
  }
  // Only the developer start itself opens with the start-up warning, not a
  // chosen scene nor the map viewer standing in for a missing module.
  g_strap_at_start = first == std::string_view("scene268") && game_first_slot < 0;
  if (game_first_slot >= 0) game_start_saved(game_first_slot);
  else main_func_change2(first, 0, 0, 0, 0);
  game_main();
}

// --- the start-up warning screen

namespace {
// Texture numbers: 1 and 2 the two pictures, 0 none.
constexpr _EASY_SPR_TBL kStrapRows[3] = {
    {320, 240, 640, 480, 0, 0, 640, 480, 0xFFFFFFFFu, 255, 1, 2, 0},  // picture a, opaque
    {320, 240, 640, 480, 0, 0, 640, 480, 0x00FFFFFFu, 0, 2, 3, 0},    // picture b, transparent
    {320, 240, 640, 480, 0, 0, 0, 0, 0xFF000000u, 255, 0, 1, 0},      // backdrop
};
constexpr const char* kStrapPictures[2] = {"strapa_640x480_256.tpl", "strapb_640x480_256.tpl"};
}  // namespace

// A press this frame on the first remote other than HOME (in any sample
// read this frame) or on the first pad other than 0x800 (only when it
// answered this frame: otherwise its words are last frame's).
static bool strap_skip_pressed() {
  constexpr u32 kRemoteHome = 0x8000;
  constexpr u32 kPadIgnored = 0x800;
  u32 remote = 0;
  for (s32 i = 0; i < kpad_ret[0] && i < 16; ++i) remote |= kpad_data[0][i].trig;
  const u32 pad = CnData[0].stat == 255 ? CnData[0].trg : 0;
  return (remote & ~kRemoteHome) || (pad & ~kPadIgnored);
}

StrapWork* StartStrapWarning(s32* done) {
  _TsSys* t = _TsCreate(&TsCtrlGrp0, strap_ctrl, 0x4000);
  auto* w = static_cast<StrapWork*>(_vq_small_alloc(sizeof(StrapWork)));
  *w = StrapWork{};
  w->done = done;
  t->work = w;
  t->done_func = strap_done;
  return w;
}

namespace {
s32 strap_once_done;
bool strap_once_started;
}  // namespace

bool g_strap_at_start;

StrapWork* StartStrapWarningOnce() {
  if (strap_once_started || !g_strap_at_start) return nullptr;
  strap_once_started = true;
  gh_trace("start-up warning");
  return StartStrapWarning(&strap_once_done);
}
// A run that shows no warning counts as one whose warning has gone.
s32 StrapWarningOnceState() {
  if (!g_strap_at_start) return 2;
  return !strap_once_started ? 0 : strap_once_done ? 2 : 1;
}

void strap_ctrl(_TsSys* task) {
  auto* w = static_cast<StrapWork*>(task->work);
  s32 pack_size = 0;
  w->pack = FsAllocWX("menu/strap/strap.dat", &pack_size);
  if (!w->pack) debug_print_add("menu/strap/strap.dat is missing: the start-up warning shows no pictures");
  for (s32 i = 0; i < 2; ++i) {
    s32 size = 0;
    void* tpl = n_vqfa_search(w->pack, u32(pack_size), kStrapPictures[i], &size);
    w->tex[i] = tpl && size > 0 ? _u_tex_cre(WindowPrim, tpl, u32(size)) : nullptr;
  }
  for (s32 i = 0; i < 3; ++i) {
    w->spr[i] = easy_spr_init_one(&kStrapRows[i], 0);
    const s32 tex_no = kStrapRows[i].tex_no;
    if (w->spr[i] && tex_no > 0 && w->tex[tex_no - 1]) w->spr[i]->spr.tex = w->tex[tex_no - 1]->tex;
  }
  for (;;) {
    switch (w->state) {
      case 0:
        w->level = 1.0f;
        w->state = 2;
        break;
      case 2: {
        if (GameDebugMenu) break;
        ++w->count;
        if (w->count >= 600 || (w->count >= 30 && strap_skip_pressed())) {
          w->state = 3;
        } else if (w->count % 150 == 0) {
          // At 150 picture a gives way to b, at 300 b to a, and so on.
          s32 out = ((w->count / 150) & 1) ^ 1;
          easy_spr_ctrl_cmd_set(w->spr, out, EASY_FADE_OUT);
          easy_spr_ctrl_cmd_unset(w->spr, out ^ 1, EASY_FADE_OUT);
        }
        break;
      }
      case 3:
        w->level -= 1.0f / 15.0f;
        if (w->level <= 0.0f) {
          w->level = 0.0f;
          w->state = 4;
          *w->done = 1;
        }
        break;
      default:
        TsDoneOne(task);
    }
    TsWait(1);
  }
}

void strap_done(_TsSys* task) {
  auto* w = static_cast<StrapWork*>(task->work);
  for (_U_TEX_ENTRY* tex : w->tex)
    if (tex) u_tex_del(tex);
  for (s32 i = 0; i < 3; ++i) easy_spr_ctrl_cmd_set(w->spr, i, EASY_DELETE);
  if (w->pack) _vq_free(w->pack);
  _vq_free(w);
  gh_trace("start-up warning done");
}
